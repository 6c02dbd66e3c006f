// The inventory screen and the equipment rules. (Not built yet.)
#include "items/items.h"

namespace game {

void pausegame() {}
void clickonitem(int) {}
void viewitemstats(int) {}
void checkeq(int) {}
void drawPaperDoll() {}

}  // namespace game
