// The forge: every weapon the player's Craft can make, for half its value in gold.
#include <cstdio>

#include "items/itemscreens.h"
#include "items/items.h"

namespace game {

namespace {

using namespace kit;

constexpr int OFFERS = 60;  // the weapon frames the forge looks at

// The weapons of frames 0..59 that the Craft skill is high enough to make, in frame order.
// Record 0 is never offered: it is what a frame without a weapon reads, and id 0 is no item.
int offerlist(int* list) {
  int n = 0;
  for (int f = 0; f < OFFERS; ++f) {
    int id = goods.wepnums[f];
    const Item& it = itemat(id);
    if (id != 0 && it.damage != 0 && 6LL * it.damage < data.Players.skills[Craft]) list[n++] = id;
  }
  return n;
}

constexpr int ENTRY = 60;  // pixels an entry of the list picture: its weapon's frame

// The list picture: an entry a row, at least the four rows of the window.
BITMAP* listpicture(const int* list, int n) {
  BITMAP* b = create_bitmap(240, ENTRY * (n > 4 ? n : 4));
  if (!b) return nullptr;
  clear_to_color(b, black());
  for (int k = 0; k < n; ++k)
    if (shell.things)
      masked_blit(shell.things, b, 60 * (list[k] % 4), 60 * (list[k] / 4), 0, 60 * k, 60, 60);
  return b;
}

}  // namespace

namespace {

// The forge screen over the offer list: a click on an entry chooses it (when the gold is
// there), Forge makes it, the arrows scroll the list. The picture follows from the offer
// list, the choice and the pointer: it is drawn again only when the pointer moved or a
// click may have changed something.
struct Forge : Modal {
  const int* list;
  int n;
  int offset = 0, chosen = -1;
  bool refused = false, packnote = false;
  Forge(const int* l, int count) : list(l), n(count) {}
  // closed(): the Escape that leaves must not also close the inventory.
  void draw(int, int) override {
    clearbuffer();
    const places::Place& window = places::at(places::forge_list);
    const places::Panel& pn = places::panel(places::forge_panel);
    part(goods.inventor, shell.craft, 0, offset, window.x0 - pn.x, window.y0 - pn.y, window.w(),
         window.h());
    sprite(shell.backdrop, 0, 0);
    mapview();
    panel(shell.craft, places::forge_panel);
    const places::Place& price = places::at(places::forge_price);
    if (n == 0) {
      write(places::forge_price, "No weapon within your Craft");
    } else if (chosen >= 0) {
      const Item& it = itemat(list[chosen]);
      char s[200];
      std::snprintf(s, sizeof s, "Forge %.*s for %d gold", int(sizeof it.name), it.name,
                    it.value / 2);
      write(places::forge_price, s);
      if (packnote) write(price.x0, price.y0 + places::LINEPITCH, "Your pack is full");
    } else if (refused) {
      write(places::forge_price, "Not enough gold");
    }
  }
  Next click(int mx, int my) override {
    touch();
    for (int r = 0; r < 4; ++r) {
      int k = offset / ENTRY + r;
      // A row below the last entry holds no weapon: the click does nothing.
      if (!places::at(places::forge_entry0, r).holds(mx, my) || k >= n) continue;
      packnote = false;
      // The exact price in gold pays for it, as it does in barter.
      if (itemat(list[k]).value / 2 <= data.Players.gold) {
        chosen = k;
        refused = false;
      } else {
        chosen = -1;
        refused = true;
      }
    }
    if (places::at(places::forge_button).holds(mx, my) && chosen >= 0) {
      if (packfull()) {
        packnote = true;  // nothing is made and nothing is paid
      } else {
        long long price = itemat(list[chosen]).value / 2;
        data.Players.gold = held(data.Players.gold - price);
        addItem(list[chosen]);
        chosen = -1;
      }
    }
    if (places::at(places::forge_up).holds(mx, my) && offset > 0) offset -= ENTRY;
    if (places::at(places::forge_down).holds(mx, my) && offset / ENTRY + 4 < n) offset += ENTRY;
    return Next::stay;
  }
};

}  // namespace

void forge() {
  int list[OFFERS];
  int n = offerlist(list);
  replace(goods.inventor, listpicture(list, n));
  if (!goods.inventor) {
    gridfailed();
    return;
  }
  Forge(list, n).run();
  replace(goods.inventor, nullptr);
}

}  // namespace game
