// What the item screens share besides the screens' kit (shell/modal.h): the grid failure, the
// grid pictures' columns, the items in a slot. Private to src/items.
#pragma once

#include <allegro.h>

#include "items/items.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {
namespace kit {

// A grid picture could not be made: say so (play goes on, so the graphics mode stays).
inline void gridfailed() { messagebox("Error creating inventory"); }

// A grid picture: a column of four cells every GRIDCOLUMN pixels (buildItemGrid).
constexpr int GRIDCOLUMN = 60;

// Columns of a grid picture.
inline int gridcolumns(const BITMAP* g) { return g ? g->w / GRIDCOLUMN : 1; }

// The cell of a grid window under (mx, my): its column counted from the window's left and
// its row, where the window's cells are the places slot0, slot0 + 1, ... (four a column);
// columns right of the window's own lie at the same pitch. False between and outside cells.
inline bool windowcell(places::Id slot0, int mx, int my, int* column, int* row) {
  const places::Place& first = places::at(slot0);
  int columnpitch = places::at(slot0, 4).x0 - first.x0;
  if (mx < first.x0) return false;
  int c = (mx - first.x0) / columnpitch;
  if (mx > first.x1 + c * columnpitch) return false;
  for (int r = 0; r < 4; ++r) {
    const places::Place& cell = places::at(slot0, r);
    if (my >= cell.y0 && my <= cell.y1) {
      *column = c;
      *row = r;
      return true;
    }
  }
  return false;
}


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
