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

// The list picture: 60 pixels an entry, at least the four rows of the window.
BITMAP* listpicture(const int* list, int n) {
  BITMAP* b = create_bitmap(240, 60 * (n > 4 ? n : 4));
  if (!b) return nullptr;
  clear_to_color(b, black());
  for (int k = 0; k < n; ++k)
    if (shell.things)
      masked_blit(shell.things, b, 60 * (list[k] % 4), 60 * (list[k] / 4), 0, 60 * k, 60, 60);
  return b;
}

}  // namespace

void forge() {
  int list[OFFERS];
  int n = offerlist(list);
  replace(goods.inventor, listpicture(list, n));
  if (!goods.inventor) {
    gridfailed();
    return;
  }
  int offset = 0, chosen = -1;
  bool refused = false, packnote = false;
  // The picture follows from the offer list, the choice and the pointer: it is drawn again
  // only when the pointer moved or a click may have changed something.
  plat::Repaint repaint;
  for (;;) {
    if (plat::key(KEY_ESC)) break;
    plat::poll_mouse();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      clear_to_color(shell.buffer, black());
      part(goods.inventor, shell.craft, 0, offset, 10, 10, 240, 240);
      sprite(shell.buffer, shell.backdrop, 0, 0);
      mapview(560);
      sprite(shell.buffer, shell.craft, 300, 200);
      char s[200];
      if (n == 0) {
        text(shell.buffer, 310, 450, white(), "No weapon within your Craft");
      } else if (chosen >= 0) {
        const Item& it = itemat(list[chosen]);
        std::snprintf(s, sizeof s, "Forge %.*s for %d gold", int(sizeof it.name), it.name,
                      it.value / 2);
        text(shell.buffer, 310, 450, white(), s);
        if (packnote) text(shell.buffer, 310, 460, white(), "Your pack is full");
      } else if (refused) {
        text(shell.buffer, 310, 450, white(), "Not enough gold");
      }
      drawpointer(mx, my);
      plat::present(shell.buffer);
    }

    if (plat::mouse_b() & 1) {
      repaint.touch();
      if (310 < mx && mx <= 549 && 210 < my && my <= 449) {
        for (int r = 0; r < 4; ++r) {
          int k = offset / 60 + r;
          // A row below the last entry holds no weapon: the click does nothing.
          if (!(210 + 60 * r < my && my < 270 + 60 * r) || k >= n) continue;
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
      }
      if (520 < mx && mx <= 569 && 520 < my && my <= 539 && chosen >= 0) {
        if (packfull()) {
          packnote = true;  // nothing is made and nothing is paid
        } else {
          long long price = itemat(list[chosen]).value / 2;
          data.Players.gold = held(data.Players.gold - price);
          addItem(list[chosen]);
          chosen = -1;
        }
      }
      if (558 < mx && mx <= 566 && 210 < my && my <= 218 && offset > 0) offset -= 60;
      if (558 < mx && mx <= 566 && 440 < my && my <= 448 && offset / 60 + 4 < n) offset += 60;
    }
    plat::pace();
  }
  plat::waitkeyrelease(KEY_ESC);  // the Escape that leaves must not also close the inventory
  replace(goods.inventor, nullptr);
}

}  // namespace game
