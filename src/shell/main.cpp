// The game's entry point: the command line and the player's folder first, then the game.
#include <allegro.h>

#include "platform/platform.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  int status = plat::begin(argc, argv);
  if (status >= 0) return status;
  return game::gamemain();
}
END_OF_MAIN()
