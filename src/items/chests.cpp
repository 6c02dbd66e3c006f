// Chests, looting and theft. (Not built yet.)
#include "items/items.h"

namespace game {

void chestload() {}
void refreshchest() {}
void showcstats(int) {}
void lootbody(int) {}
void refreshbody() {}

}  // namespace game
