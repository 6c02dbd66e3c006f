// The forge. (Not built yet.)
#include "items/items.h"

namespace game {

void forge() {}

}  // namespace game
