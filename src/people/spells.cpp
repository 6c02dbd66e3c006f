// Spell casting. (Not built yet.)
#include "people/people.h"

namespace game {

int castspell(int) { return 0; }

}  // namespace game
