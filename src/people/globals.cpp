// The people's state, and the checked lookups of their records.
#include <cstring>
#include <type_traits>

#include "people/people.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
PeopleState::PeopleState() = default;
PeopleState people;
static_assert(std::is_trivially_copyable_v<PeopleState>, "a state is copied as bytes");

NPC& npcat(long long n) {
  if (NPC* p = slot(people.NPCs, n)) return *p;
  std::memset(&people.nobody, 0, sizeof people.nobody);
  return people.nobody;
}

NPC& npcof(const People& p) { return npcat(p.npc); }

void resetpeople() { restart(people); }

}  // namespace game
