// Definitions of the people tables and combat globals, and their program-start values.
#include <cstring>

#include "people/people.h"

namespace game {

NPC NPCs[npcs];
People Peoples[PEOPLE];
Spell Spells[spellnums];

int32_t attackcount, pdamage, hitdie, blockdiet, blockdie, agnum = NOBODY, clevel, counter,
    npcturn = NOBODY;

Fallen fallen[FALLEN];
int32_t fallencount;

NPC& npcat(long long n) {
  static NPC scratch;
  if (NPC* p = slot(NPCs, n)) return *p;
  std::memset(&scratch, 0, sizeof scratch);
  return scratch;
}

NPC& npcof(const People& p) { return npcat(p.npc); }

void resetpeople() {
  std::memset(NPCs, 0, sizeof NPCs);
  std::memset(Peoples, 0, sizeof Peoples);
  std::memset(Spells, 0, sizeof Spells);
  attackcount = pdamage = hitdie = blockdiet = blockdie = clevel = counter = 0;
  agnum = npcturn = NOBODY;
  std::memset(fallen, 0, sizeof fallen);
  fallencount = 0;
}

}  // namespace game
