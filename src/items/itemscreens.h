// What the item screens share: drawing that skips a picture that is missing, the map view,
// white text, the grid failure, the wait for the left button's release. Private to src/items.
#pragma once

#include <allegro.h>

#include "items/items.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {
namespace kit {

inline int white() { return makecol(255, 255, 255); }
inline int black() { return makecol(0, 0, 0); }

inline void sprite(BITMAP* dst, BITMAP* src, int dx, int dy) {
  if (dst && src) draw_sprite(dst, src, dx, dy);
}
inline void part(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (src && dst) blit(src, dst, sx, sy, dx, dy, w, h);
}
inline void maskedpart(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (src && dst) masked_blit(src, dst, sx, sy, dx, dy, w, h);
}
inline void text(BITMAP* dst, int tx, int ty, int colour, const char* s) {
  if (dst) textprintf_ex(dst, font, tx, ty, colour, -1, "%s", s);
}

// The world's view as the world left it: `height` rows of the cell picture at (360, 50).
inline void mapview(int height) {
  part(world.scroll, shell.buffer, world.x, world.y, 360, 50, 640, height);
}

// The pointer picture at the mouse position.
inline void drawpointer(int mx, int my) { sprite(shell.buffer, shell.pointer, mx, my); }

// A grid picture could not be made: say so (play goes on, so the graphics mode stays).
inline void gridfailed() { messagebox("Error creating inventory"); }

// Frees the picture held in b and holds n instead.
inline void replace(BITMAP*& b, BITMAP* n) {
  if (b) destroy_bitmap(b);
  b = n;
}

// Columns of a grid picture (60 pixels each).
inline int gridcolumns(const BITMAP* g) { return g ? g->w / 60 : 1; }


// The item id in an inventory slot; 0 for a slot outside the used ones.
inline int packitem(int slot) {
  return (slot >= 0 && slot < goods.Inventorys.count && slot < PACK) ? goods.Inventorys.items[slot]
                                                                     : 0;
}

// The item id in a slot of a 30-slot container; 0 outside it.
inline int containeritem(const int32_t* items, int slot) {
  return (slot >= 0 && slot < CONTAINER) ? items[slot] : 0;
}

}  // namespace kit

// The barter screen with the merchant standing in Peoples slot `person` (barternow passes
// the person faced). Returns at once, with a screen message, when that slot is no live
// person with an NPC record.
void barterwith(int person);

}  // namespace game
