// The item grid picture that every item screen shows and hit-tests: columns of four 60 x 62
// cells, filled top to bottom, then left to right.
#include "items/items.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace game {

namespace {

BITMAP* grid(const int32_t* items, int shown, int n, bool pause) {
  int columns = n / 4 + 1;
  BITMAP* g = create_bitmap(columns * 60, 248);
  if (!g) return nullptr;
  clear_to_color(g, makecol(0, 0, 0));
  if (pause) plat::rest(70);
  for (int k = 0; k < shown; ++k) {
    int id = items[k];
    if (id <= 0 || id >= ITEMS || !shell.things) continue;
    masked_blit(shell.things, g, 60 * (id % 4), 60 * (id / 4), 60 * (k / 4), 62 * (k % 4), 60, 60);
  }
  return g;
}

}  // namespace

BITMAP* buildItemGrid(const Inventory& inv) {
  int n = clampto(inv.count, PACK);
  return grid(inv.items, n, n, true);
}

BITMAP* buildItemGrid(const int32_t* items, bool pause) {
  int last = lastUsedSlot(items);
  return grid(items, last + 1, last, pause);
}

}  // namespace game
