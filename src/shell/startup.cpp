// The program's spine: start-up in its order, the hand-over to the splash and the main
// menu, the frame loop, and the orderly end.
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

bool startup() {
  int cell, col, row;
  if (!plat::start_place(&cell, &col, &row)) plat::run_intro();  // a world maker's start skips it
  plat::on_close(shutdowngame);  // the window's close button leaves the game as Leave Game does
  if (!plat::init_system()) {
    messagebox(plat::last_error());  // no display to open, or the library refused
    return false;
  }
  if (!plat::init_sound()) {
    messagebox("Error initializing sound system");
    quit();
    plat::shutdown();
    return false;
  }
  seedrnd(static_cast<unsigned>(plat::time_seconds()));
  set_color_depth(32);
  if (!loadmap()) {
    plat::shutdown();
    return false;
  }
  if (!plat::set_graphics()) {
    plat::set_text_mode();
    messagebox(plat::last_error());
    plat::shutdown();
    return false;
  }
  if (!init()) {
    shutdowngame();
    return false;
  }
  plat::set_mouse_focus(20, 20);
  loadcell();
  data.Players.posX = FIGUREINSET;  // tile 0, 0 of the first cell
  data.Players.posY = FIGUREINSET;
  return true;
}

void startplay() {
  releasemenus();
  plat::stop(shell.music[0]);
  // Play starts on the track of the cell the player is in (a game loaded in the main menu
  // may be in a dungeon), and the cell builder knows what plays.
  const Cell* c = slot(world.Cells, world.CurCell);
  world.playingmus = c && c->dungeon == 1 ? 1 : 2;
  plat::play(usetrack(world.playingmus), shell.musicvol, pan, pitch, true);
  for (SAMPLE* m : shell.music) plat::adjust(m, shell.musicvol, pan, pitch, true);
  keeptrack(world.playingmus);
  plat::trim_memory();  // what the menus and the other tracks held goes back
}

void shutdowngame() {
  quit();
  plat::shutdown();
}

int gamemain() {
  if (!startup()) return 1;
  int done, cell, col, row;
  if (plat::start_place(&cell, &col, &row)) {
    if (!startat(cell, col, row)) {
      shutdowngame();
      return 1;
    }
    done = 0;
  } else {
    splashs();
    done = mainmenu() == 0;
  }
  startplay();
  while (!done) done = frame();
  shutdowngame();
  return 0;
}

}  // namespace game
