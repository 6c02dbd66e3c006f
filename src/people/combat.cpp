// Melee and ranged combat, death and levelling. (Not built yet.)
#include "people/people.h"

namespace game {

void pattack() {}
void attackplayer(int) {}
void attackanim(int, int, int) {}
void rangedanim(int, int, int) {}
int checkdead() { return NOBODY; }
void levelup() {}
int round(int a, int b) { return b ? (a - a % b) / b + 1 : 1; }

}  // namespace game
