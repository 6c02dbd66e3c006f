// The status line, screen message, clock display and health and mana bars. (Not built yet.)
#include "world/world.h"

namespace game {

void gametext() {}
void statbars() {}
int roundstat(int value, int maximum) { return maximum ? value * 100 / maximum + 1 : 0; }

}  // namespace game
