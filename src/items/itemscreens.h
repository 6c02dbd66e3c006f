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
