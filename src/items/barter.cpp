// The barter screen. (Not built yet.)
#include "items/items.h"

namespace game {

void barternow() {}
void rebarter() {}

}  // namespace game
