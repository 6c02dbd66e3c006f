// The item screens that are not built yet; each is replaced by its own file
// (inventoryscreen.cpp, barter.cpp, chests.cpp, forge.cpp) as it is built.
#include "items/items.h"

namespace game {

void pausegame() {}
void clickonitem(int) {}
void viewitemstats(int) {}
void checkeq(int) {}
void drawPaperDoll() {}
void barternow() {}
void rebarter() {}
void chestload() {}
void refreshchest() {}
void showcstats(int) {}
void lootbody(int) {}
void refreshbody() {}
void forge() {}

}  // namespace game
