// Asset loading at start-up. (Not built yet: the back buffer and blank pictures for the
// frame loop.)
#include "shell/shell.h"

namespace game {

int init() {
  buffer = create_bitmap(1024, 768);
  backdrop = create_bitmap(1024, 768);
  block = create_bitmap(30, 30);
  if (!buffer || !backdrop || !block) return 0;
  clear_to_color(buffer, makecol(0, 0, 0));
  clear_to_color(backdrop, makecol(255, 0, 255));
  clear_to_color(block, makecol(255, 0, 255));
  for (BITMAP*& a : avatar) {
    a = create_bitmap(30, 30);
    if (!a) return 0;
    clear_to_color(a, makecol(200, 200, 200));
  }
  Players.level = 1;
  Players.health = Players.maxHealth = 30;
  return 1;
}

}  // namespace game
