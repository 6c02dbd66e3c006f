// The splash screen, the main menu, the in-game menu and the options. (Not built yet: the
// main menu starts play at once, the in-game menu leaves the game.)
#include "shell/shell.h"

namespace game {

void splashs() {}
int mainmenu() { return 1; }
int IGmenu() { return 1; }
void goptions() {}

}  // namespace game
