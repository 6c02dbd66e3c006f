// The container operations: the player's inventory of 2000 slots and the 30-slot lists of
// chests and NPCs. None of them writes outside its container, whatever a file or save held.
#include "items/items.h"
#include "world/world.h"

namespace game {

namespace {
int usedcount() { return clampto(goods.Inventorys.count, PACK); }
}  // namespace

int addItem(int id) {
  if (packfull()) {
    showmessage("Your pack is full");
    return 0;
  }
  // packfull() has already refused a negative count and one of PACK or more, so this index lies in
  // 0..1999.
  goods.Inventorys.items[goods.Inventorys.count++] = id;
  return 1;
}

void removeItemAt(int slot) {
  int n = usedcount();
  if (slot < 0 || slot >= n) return;
  // Closes the gap and keeps the order gained: removing slot 1 of 5, 8, 9 leaves 5, 9, 0 and a
  // count of 2. Stopping at n - 1 keeps the read of k + 1 inside a full pack.
  for (int k = slot; k < n - 1; ++k) goods.Inventorys.items[k] = goods.Inventorys.items[k + 1];
  goods.Inventorys.items[n - 1] = 0;
  goods.Inventorys.count = n - 1;
}

bool hasItem(int id) {
  int n = usedcount();
  for (int k = 0; k < n; ++k)
    if (goods.Inventorys.items[k] == id) return true;
  return false;
}

// The first 0 ends the scan, so for 5, 0, 7 the result is 0 and the 7 is not seen.
int lastUsedSlot(const int32_t* items) {
  for (int k = 0; k < CONTAINER; ++k)
    if (items[k] == 0) return k - 1;
  return CONTAINER - 1;
}

void takeFromContainer(int32_t* items, int slot) {
  int last = lastUsedSlot(items);
  if (slot < 0 || slot > last) return;
  // Later items move down because a 0 left in the middle would hide everything after it from
  // lastUsedSlot().
  for (int k = slot; k < last; ++k) items[k] = items[k + 1];
  items[last] = 0;
}

int putIntoContainer(int32_t* items, int id) {
  int last = lastUsedSlot(items);
  if (last >= CONTAINER - 1) return 0;
  items[last + 1] = id;
  return 1;
}

void assignItemFrames() {
  // Each counter is raised before use, so frames start at 1 and 0 is left to mean nothing worn.
  int head = 0, torso = 0, legs = 0, feet = 0, weapon = 0, ammunition = 0, shield = 0;
  for (auto& w : goods.wepnums) w = 0;
  for (auto& a : goods.ammonums) a = 0;
  // With 100 records no counter passes 100, which stays inside both wepnums and ammonums.
  for (int r = 0; r < 100; ++r) {
    Item& it = goods.Items[r];
    if (it.type == itemtype::armour && it.subtype == 0) it.frame = ++head;
    if (it.type == itemtype::armour && it.subtype == 1) it.frame = ++torso;
    if (it.subtype == 2) it.frame = ++legs;
    if (it.subtype == 3) it.frame = ++feet;
    // All weapon types share one counter, so a weapon frame leads back to a single record through
    // wepnums.
    if (isweapon(it)) {
      it.frame = ++weapon;
      goods.wepnums[weapon] = r;
    }
    if (it.type == itemtype::ammunition) {
      it.frame = ++ammunition;
      goods.ammonums[ammunition] = r;
    }
    if (it.type == itemtype::shield) it.frame = ++shield;
  }
}

}  // namespace game
