// Operations of people and combat that are not built yet; each is replaced by its own file
// (behaviour.cpp, combat.cpp, spells.cpp) as it is built.
#include "people/people.h"

namespace game {

void updatenpcs() {}
void drawnpc(int) {}
int seenpc() { return NOBODY; }
int peoplecol(int) { return 0; }
void pattack() {}
void attackplayer(int) {}
void attackanim(int, int, int) {}
void rangedanim(int, int, int) {}
int checkdead() { return NOBODY; }
void levelup() {}
int round(int a, int b) { return b ? (a - a % b) / b + 1 : 1; }
int castspell(int) { return 0; }

}  // namespace game
