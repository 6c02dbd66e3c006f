// The game's entry point.
#include <allegro.h>

#include "shell/shell.h"

int main() { return game::gamemain(); }
END_OF_MAIN()
