// Operations of the world that are not built yet; each is replaced by its own file
// (cellbuild.cpp, collision.cpp, status.cpp, activators.cpp) as it is built.
#include "world/world.h"
#include "shell/shell.h"

namespace game {

void loadcell() {
  Cell& c = curcell();
  if (scroll) destroy_bitmap(scroll);
  int w = c.width > 0 ? c.width : 1, h = c.height > 0 ? c.height : 1;
  scroll = create_bitmap(w * TILE, h * TILE);
  if (scroll) clear_to_color(scroll, 0);
  Players.direction = 1;
}
void updatetile() {}
void placeview() {}
int collision(int) { return 0; }
void checkinput() {}
void checkinputa() {}
void changefacing() {
  switch (Players.direction) {
    case 1: Players.direction = 2; break;
    case 2: Players.direction = 1; break;
    case 3: Players.direction = 4; break;
    case 4: Players.direction = 3; break;
    default: break;
  }
}
int findtarget() { return 1000; }
void gametext() {}
void statbars() {}
int roundstat(int value, int maximum) { return maximum ? value * 100 / maximum + 1 : 0; }
void activate() {}
void sleepact() {}
void openPDoor() {}
void updatehorses() {}

}  // namespace game
