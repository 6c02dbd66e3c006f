// Building the current cell into its bitmap and work maps, and the per-frame tile values.
// (Not built yet: a blank cell bitmap of the cell's size.)
#include "shell/shell.h"
#include "world/world.h"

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

}  // namespace game
