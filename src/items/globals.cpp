// Definitions of the item tables and the item screens' globals.
#include <cstring>

#include "items/items.h"

namespace game {

Item Items[ITEMS];
Chest Chests[CHESTS];
Inventory Inventorys;
int32_t wepnums[256];
int32_t ammonums[250];

int32_t useditems, chestnum, gnum;
BITMAP* inventor;
BITMAP* wares;

bool isweapon(const Item& it) {
  return it.type == itemtype::melee || it.type == itemtype::ranged ||
         it.type == itemtype::handitem || it.type == itemtype::melee2;
}

const Item& itemat(long long id) {
  const Item* it = slot(Items, id);
  return it ? *it : Items[0];
}

void resetitems() {
  std::memset(Items, 0, sizeof Items);
  std::memset(Chests, 0, sizeof Chests);
  std::memset(&Inventorys, 0, sizeof Inventorys);
  std::memset(wepnums, 0, sizeof wepnums);
  std::memset(ammonums, 0, sizeof ammonums);
  useditems = chestnum = gnum = 0;
  inventor = nullptr;
  wares = nullptr;
}

}  // namespace game
