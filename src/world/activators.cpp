// Activators: beds and sleep, the stool, doors, the password and quest doors, ore, trees,
// the forge, and the horses. (Not built yet.)
#include "world/world.h"

namespace game {

void activate() {}
void sleepact() {}
void openPDoor() {}
void updatehorses() {}

}  // namespace game
