// Character creation. (Not built yet.)
#include "shell/shell.h"

namespace game {

int newgame() { return 1; }

}  // namespace game
