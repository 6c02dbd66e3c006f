// Items and trade: item, chest and inventory records and the container operations; the
// inventory screen and equipment; barter; chests, looting and theft; the forge.
//
// Owns: its state `goods` (Items, Chests, Inventorys, the equipment frame tables and the
// item screens' state).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

// --- records ---

struct Item {
  int32_t value;      // price in gold
  int32_t health;     // shown only
  int32_t damage;     // weapon damage; also what the forge offers
  int32_t armor;      // added to the armour class while worn
  char name[100];
  int32_t weight;     // shown only
  int32_t type;       // item kind (itemtype below)
  int32_t reserved1, reserved2;
  int32_t subtype;    // armour: body slot 0 head .. 3 feet; scroll: spell number
  int32_t frame;      // equipment frame; records 0..99 are renumbered at start-up
};
static_assert(sizeof(Item) == 140, "Item record is a file format");
static_assert(offsetof(Item, name) == 16);
static_assert(offsetof(Item, weight) == 116);
static_assert(offsetof(Item, type) == 120);
static_assert(offsetof(Item, subtype) == 132);
static_assert(offsetof(Item, frame) == 136);

namespace itemtype {
constexpr int plain = 0, armour = 1, melee = 2, ranged = 3, ammunition = 4, shield = 7,
              handitem = 9, melee2 = 10, scroll = 12;
}
bool isweapon(const Item& it);  // held in the weapon slot: types 2, 3, 9, 10

constexpr int CONTAINER = 30;   // slots of a chest or of an NPC's items
struct Chest {
  int32_t items[CONTAINER];     // used slots first; the first 0 ends the contents
};
static_assert(sizeof(Chest) == 120, "Chest record is a file format");

constexpr int PACK = 2000;
struct Inventory {
  int32_t items[PACK];          // slots 0..count-1 used, in the order gained
  int32_t count;
};
static_assert(sizeof(Inventory) == 8004, "Inventory is part of the save file");
static_assert(offsetof(Inventory, count) == 8000);

// --- the state of the items (one object, `goods`) ---

struct ItemsState {
  ItemsState();

  // The tables.
  Item Items[ITEMS];     // from Objects.ovd, read by loadmap()
  Chest Chests[CHESTS];  // from Chests.ovd; live game state (what was taken), saved whole
  Inventory Inventorys;  // the player's pack: gained, dropped and saved
  int32_t wepnums[256];   // weapon frame -> item record (assignItemFrames())
  int32_t ammonums[250];  // ammunition frame -> item record (assignItemFrames())

  // The item screens.
  int32_t useditems = 0;  // the last used slot of the container on screen
  int32_t chestnum = 0;   // the open chest
  int32_t gnum = 0;       // the body being looted (slot of Peoples)
  BITMAP* inventor = nullptr;  // the grid picture on screen
  BITMAP* wares = nullptr;     // the grid picture of the merchant's stock (barter)
  // The NPC record of the merchant on screen (barter.cpp); -1 while no screen is open.
  int32_t trader = -1;
  // The open container (chests.cpp): a chest's slots or a body's NPC items; null while no
  // screen is open.
  int32_t* shown = nullptr;
};
extern ItemsState goods;

// Item record id, or item record 0 when id is out of range.
const Item& itemat(long long id);

// --- container operations ---

// Appends id to the inventory. 0 when the pack is full (nothing is added; the screen
// message says so).
int addItem(int id);
// No room for one more item in the pack (addItem would refuse it).
inline bool packfull() { return goods.Inventorys.count < 0 || goods.Inventorys.count >= PACK; }
void removeItemAt(int slot);
bool hasItem(int id);
// Index of the slot before the first empty one (-1 when empty, 29 when full).
int lastUsedSlot(const int32_t* items);
void takeFromContainer(int32_t* items, int slot);
// Puts id after the last used slot; 0 when all 30 slots are used.
int putIntoContainer(int32_t* items, int id);

// Numbers the equipment frames of item records 0..99 and fills wepnums and ammonums.
void assignItemFrames();

// Grid pictures: floor(n / 4) + 1 columns of 60 x 62 cells, 4 rows, icons from `things`;
// slot k in column k / 4, row k % 4. Each returns a new bitmap (the caller frees the old
// one), or null when it cannot be created.
// The inventory: n = count; it pauses 70 ms as the item screens do.
BITMAP* buildItemGrid(const Inventory& inv);
// A 30-slot container: n = lastUsedSlot; pause for chests and bodies, not for a merchant.
BITMAP* buildItemGrid(const int32_t* items, bool pause);

// --- the item screens ---

void pausegame();
void clickonitem(int slot);
void viewitemstats(int slot);
void checkeq(int id);
void drawPaperDoll();
void barternow();
void rebarter();
void chestload();
void refreshchest();
void showcstats(int slot);
void lootbody(int body);
void refreshbody();
void forge();

// Puts the items' state back to its program-start value.
void resetitems();

}  // namespace game
