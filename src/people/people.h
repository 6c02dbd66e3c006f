// People and combat: the NPC, people and spell records; what the people of the current cell
// do; melee and ranged combat, death and levelling; spell casting.
//
// Owns: its state `people` (NPCs, Peoples, Spells, combat, the people who fell).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

// --- records ---

struct NPC {
  char name[100];
  int32_t health;        // alive while > 0
  int32_t hostility;     // 0 peaceful, 1 hostile, 2 guard hunting a bounty
  int32_t reserved108;
  int32_t faction;       // faction "join" enrols in; 0 = none
  int32_t level;
  int32_t reserved120;
  int32_t items[30];     // carried items: stock of a merchant, loot of a body
  uint8_t reserved244[80];
  int32_t disposition;   // attitude to the player; chooses the greeting
  int32_t type;          // picture, topic key and role (3 beggar, 4 merchant, 5 guard)
};
static_assert(sizeof(NPC) == 332, "NPC record is a file format");
static_assert(offsetof(NPC, health) == 100);
static_assert(offsetof(NPC, hostility) == 104);
static_assert(offsetof(NPC, faction) == 112);
static_assert(offsetof(NPC, level) == 116);
static_assert(offsetof(NPC, items) == 124);
static_assert(offsetof(NPC, reserved244) == 244);
static_assert(offsetof(NPC, disposition) == 324);
static_assert(offsetof(NPC, type) == 328);

namespace npctype {
constexpr int beggar = 3, merchant = 4, guard = 5;
}
constexpr int BOUNTYGUARD = 5;  // the NPC record whose conversation every bounty opens

// The way a person faces (People.facing), also the row of their strike's and the arrow's
// frames: quadrantof() and directionof() turn it into a heading and back.
namespace quadrant {
constexpr int up = 0, right = 1, down = 2, left = 3;
}

struct People {
  int32_t x, y;       // tile origin in the cell bitmap
  int32_t state;      // 1 alive and acting, 0 body or unused
  int32_t lastMove;   // direction of the last step, 0 = none
  int32_t facing;     // a quadrant: 0 up, 1 right, 2 down, 3 left
  int32_t npc;        // NPC record
  int32_t tile;       // placement tile when the cell was built
};
static_assert(sizeof(People) == 28);
static_assert(offsetof(People, npc) == 20);
static_assert(offsetof(People, tile) == 24);

constexpr int PEOPLE = 1000;     // slots of Peoples
constexpr int CELLPEOPLE = 100;  // slots that take part in the game
constexpr int NOBODY = 1000;     // what the people lookups return for nobody

struct Spell {
  char name[100];
  int32_t graphic;    // animation row in `spells` and `spellhit`
  int32_t kind;       // 1 damage, 2 heal, 3/5/6/7/8 no effect, others always fail
  int32_t magnitude;
  int32_t target;     // 1 the caster, 2 a projectile at the first person in line
};
static_assert(sizeof(Spell) == 116, "Spell record is a file format");
static_assert(offsetof(Spell, graphic) == 100);
static_assert(offsetof(Spell, kind) == 104);
static_assert(offsetof(Spell, magnitude) == 108);
static_assert(offsetof(Spell, target) == 112);

// The NPC record of a person slot (an empty record when its index is out of range).
NPC& npcof(const People& p);
// NPC record n, or an empty scratch record when n is out of range.
NPC& npcat(long long n);

// --- people who fell where no body could lie (memory only, like the cells' changes) ---

// A placement a death took out of a cell (the person fell on a tile holding another
// activator, so no body could be left there): where it was and what it was.
struct Fallen {
  int32_t cell, tile;   // the cell and the placement tile
  int32_t type, npc;    // the placement type and its NPC record (the refMap entry)
};
static_assert(sizeof(Fallen) == 16);
constexpr int FALLEN = 1000;

// --- the state of the people (one object, `people`) ---

struct PeopleState {
  PeopleState();

  // The tables.
  // From PEOPLE.ovd; live game state (deaths, stock, dispositions), saved whole.
  NPC NPCs[npcs];
  People Peoples[PEOPLE];  // the people of the current cell, rebuilt with the cell
  Spell Spells[spellnums];  // from Magic.ovd

  // Combat (combat.cpp, spells.cpp, the people's pass).
  int32_t attackcount = 0;  // frames since the last strike by any person
  int32_t pdamage = 0;    // damage of the player's current attack
  int32_t hitdie = 0;     // the attacker's roll of the current strike
  int32_t blockdiet = 0;  // the target's defence roll against the player's melee strike
  int32_t blockdie = 0;   // the player's defence roll against a person's strike
  int32_t agnum = NOBODY;  // the person struck by the player's melee attack; NOBODY = none
  int32_t clevel = 0;     // the level of the person striking the player
  int32_t counter = 0;    // the animation frame counter of spells
  // The slot the people's pass is handling (or whose strike runs); NOBODY outside the pass.
  int32_t npcturn = NOBODY;

  // The people who fell where no body could lie: written by the people's pass, read back
  // after a load (memory only, like the cells' changes).
  Fallen fallen[FALLEN];
  int32_t fallencount = 0;  // records in use

  // What npcat() gives for a number outside the table: an empty record, cleared before
  // each use.
  NPC nobody;
};
extern PeopleState people;

// After a load: every person who fell where no body could lie, and who is alive in the
// loaded game, stands in their cell again, on their placement tile (or, when something has
// been put there since, the nearest tile holding no activator). Nothing else changes.
void standfallen();

// --- operations ---

void updatenpcs();
void drawnpc(int except);
int seenpc();
int peoplecol(int direction);
void pattack();
void attackplayer(int slot);
void attackanim(int x, int y, int direction);
void rangedanim(int damage, int x, int y);
int checkdead();
void levelup();
int round(int a, int b);
int castspell(int spell);

void resetpeople();

}  // namespace game
