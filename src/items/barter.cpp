// The barter screen: the player's pack on the left, the merchant's stock on the right; a
// click offers an item, Y trades it at its value, N lets it go.
#include <cstdio>

#include "items/itemscreens.h"
#include "items/items.h"
#include "people/people.h"

namespace game {

namespace {

using namespace kit;

// The Peoples slot of a live person with an NPC record, or -1.
int liveperson(int person) {
  if (!inrange(person, CELLPEOPLE)) return -1;
  const People& p = people.Peoples[person];
  if (p.state != 1 || !inrange(p.npc, npcs)) return -1;
  return p.npc;
}

int32_t* stock() { return people.NPCs[goods.trader].items; }

// The slot of the cell under x in a panel whose left edge is `left`: the last column whose
// left edge lies left of x (a point right of the grid's last column counts for that
// column), in the row under y; -1 between rows.
int panelslot(int left, const BITMAP* g, int offset, int mx, int my) {
  int row = -1;
  for (int r = 0; r < 4; ++r)
    if (104 + 62 * r < my && my < 166 + 62 * r) row = r;
  if (row < 0) return -1;
  int column = 0;
  for (int c = 0; c < gridcolumns(g); ++c)
    if (left + 60 * c - offset < mx) column = c;
  return 4 * column + row;
}

struct Offer {
  int id = 0;     // item offered; 0 = no offer
  int slot = -1;  // its slot in the pack (sale) or in the stock (purchase)
};

void line(int ty, const char* s) { text(shell.buffer, 320, ty, white(), s); }

}  // namespace

void rebarter() {
  int found = liveperson(seenpc());
  if (found >= 0) goods.trader = found;
  if (goods.trader < 0) return;
  replace(goods.inventor, buildItemGrid(goods.Inventorys));
  goods.useditems = lastUsedSlot(stock());
  replace(goods.wares, buildItemGrid(stock(), false));
  if (!goods.inventor || !goods.wares) gridfailed();
}

void barternow() { barterwith(seenpc()); }

void barterwith(int person) {
  goods.trader = liveperson(person);
  if (goods.trader < 0) {
    showmessage("There is nobody here to trade with");
    return;
  }
  replace(shell.barter, loadpicture("barter.bmp"));
  if (!shell.barter) {
    goods.trader = -1;
    showmessage("Cannot trade: barter.bmp is missing");
    return;
  }
  replace(goods.inventor, buildItemGrid(goods.Inventorys));
  goods.useditems = lastUsedSlot(stock());
  replace(goods.wares, buildItemGrid(stock(), false));
  bool ok = goods.inventor && goods.wares;
  if (!ok) gridfailed();

  int poff = 0, moff = 0;
  Offer sale, buy;
  // The picture follows from the offers, both stocks and the pointer: it is drawn again
  // only when the pointer moved or a key or a click may have changed something.
  plat::Repaint repaint;
  while (ok) {
    plat::poll_mouse();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    bool draw = repaint.due(mx, my);
    if (draw) {
      clear_to_color(shell.buffer, black());
      sprite(shell.buffer, shell.backdrop, 0, 0);
      mapview(560);
      sprite(shell.buffer, shell.barter, 300, 100);
      part(goods.inventor, shell.buffer, poff, 0, 304, 104, 180, 240);
      part(goods.wares, shell.buffer, moff, 0, 485, 104, 180, 240);
    }

    char s[200];
    if (sale.id) {
      const Item& it = itemat(sale.id);
      std::snprintf(s, sizeof s, "Sell %.*s for %dgp(y or n)", int(sizeof it.name), it.name,
                    it.value);
      if (draw) line(385, s);
      // The merchant keeps 30 items at most: with all his slots used he buys nothing.
      bool full = lastUsedSlot(stock()) >= CONTAINER - 1;
      if (full && draw) line(395, "He has no room for more goods");
      if (plat::key(KEY_N)) {
        repaint.touch();
        sale = Offer();
      } else if (plat::key(KEY_Y) && !full) {
        repaint.touch();
        data.Players.gold = held(static_cast<long long>(data.Players.gold) + it.value);
        putIntoContainer(stock(), sale.id);
        removeItemAt(sale.slot);
        checkeq(sale.id);
        sale = Offer();
        rebarter();
        if (!goods.inventor || !goods.wares) break;
      }
    }
    if (buy.id) {
      const Item& it = itemat(buy.id);
      std::snprintf(s, sizeof s, "Buy %.*s for %dgp(y or n)", int(sizeof it.name), it.name,
                    it.value);
      bool poor = data.Players.gold < it.value, full = packfull();
      if (draw) {
        line(385, s);
        if (poor) line(395, "Not enough gold");
        else if (full) line(395, "Your pack is full");
      }
      if (plat::key(KEY_N)) {
        repaint.touch();
        buy = Offer();
      } else if (plat::key(KEY_Y) && !poor && !full) {
        repaint.touch();
        data.Players.gold = held(static_cast<long long>(data.Players.gold) - it.value);
        takeFromContainer(stock(), buy.slot);
        addItem(buy.id);
        buy = Offer();
        rebarter();
        if (!goods.inventor || !goods.wares) break;
      }
    }
    if (draw) {
      drawpointer(mx, my);
      plat::present(shell.buffer);
    }
    bool leaving = plat::key(KEY_ESC);

    if (plat::mouse_b() & 1) {
      repaint.touch();
      if (304 < mx && mx <= 483 && 104 < my && my <= 343) {
        int k = panelslot(304, goods.inventor, poff, mx, my);
        if (k >= 0) {
          int id = packitem(k);
          sale = id ? Offer{id, k} : Offer();
          buy = Offer();
        }
      }
      if (485 < mx && mx <= 664 && 104 < my && my <= 343) {
        int k = panelslot(485, goods.wares, moff, mx, my);
        if (k >= 0) {
          int id = k <= goods.useditems ? containeritem(stock(), k) : 0;
          buy = id ? Offer{id, k} : Offer();
          sale = Offer();
        }
      }
      if (343 < my && my <= 356) {
        if (304 < mx && mx <= 316 && poff > 0) poff -= 60;
        if (485 < mx && mx <= 497 && moff > 0) moff -= 60;
        if (469 < mx && mx <= 481 && poff < 60 * gridcolumns(goods.inventor) - 180) poff += 60;
        if (650 < mx && mx <= 662 && moff < 60 * gridcolumns(goods.wares) - 180) moff += 60;
      }
    }
    plat::pace();
    if (leaving) break;
  }
  plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu

  replace(shell.barter, nullptr);
  replace(goods.inventor, nullptr);
  replace(goods.wares, nullptr);
  goods.trader = -1;
}

}  // namespace game
