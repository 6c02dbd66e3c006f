// The items' state, and the checked lookups of their records.
#include <type_traits>

#include "items/items.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
ItemsState::ItemsState() = default;
ItemsState goods;
static_assert(std::is_trivially_copyable_v<ItemsState>, "a state is copied as bytes");

bool isweapon(const Item& it) {
  return it.type == itemtype::melee || it.type == itemtype::ranged ||
         it.type == itemtype::handitem || it.type == itemtype::melee2;
}

const Item& itemat(long long id) {
  const Item* it = slot(goods.Items, id);
  return it ? *it : goods.Items[0];
}

void resetitems() { restart(goods); }

}  // namespace game
