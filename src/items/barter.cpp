// The barter screen: the player's pack on the left, the merchant's stock on the right; a
// click offers an item, Y trades it at its value, N lets it go.
#include <algorithm>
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

// The slot under (mx, my) in a grid window whose cells are the places cell0, cell0 + 1, ...
// (column k / 4 and row k % 4 of the window), its picture scrolled by `offset`: a point right
// of the grid's last column counts for that column; -1 between rows.
int panelslot(places::Id cell0, const BITMAP* g, int offset, int mx, int my) {
  for (int k = 0; k < 12; ++k) {
    if (!places::at(cell0, k).holds(mx, my)) continue;
    int column = std::min(offset / GRIDCOLUMN + k / 4, gridcolumns(g) - 1);
    return 4 * std::max(column, 0) + k % 4;
  }
  return -1;
}

struct Offer {
  int id = 0;     // item offered; 0 = no offer
  int slot = -1;  // its slot in the pack (sale) or in the stock (purchase)
};

// The offer's two lines.
void line(int n, const char* s) {
  const places::Place& at = places::at(places::barter_offer);
  write(at.x0, at.y0 + places::LINEPITCH * n, s);
}

// The barter screen: a click on an item offers it, Y trades it at its value, N lets it go,
// the arrows scroll either grid. The picture follows from the offers, both stocks and the
// pointer: it is drawn again only when the pointer moved or a key or a click may have
// changed something. Escape closes it after the pass it is seen in.
struct Barter : Modal {
  int poff = 0, moff = 0;
  Offer sale, buy;
  Barter() {
    show = Show::afterkeys;
    closelate = true;
  }
  // closed(): the Escape that closes it must not open the in-game menu.
  void draw(int, int) override {
    clearbuffer();
    sprite(shell.backdrop, 0, 0);
    mapview();
    panel(shell.barter, places::barter_panel);
    const places::Place& pack = places::at(places::barter_packgrid);
    const places::Place& wares = places::at(places::barter_goodsgrid);
    part(goods.inventor, shell.buffer, poff, 0, pack.x0, pack.y0, pack.w(), pack.h());
    part(goods.wares, shell.buffer, moff, 0, wares.x0, wares.y0, wares.w(), wares.h());
    char s[200];
    if (sale.id) {
      const Item& it = itemat(sale.id);
      std::snprintf(s, sizeof s, "Sell %.*s for %dgp(y or n)", int(sizeof it.name), it.name,
                    it.value);
      line(0, s);
      if (merchantfull()) line(1, "He has no room for more goods");
    }
    if (buy.id) {
      const Item& it = itemat(buy.id);
      std::snprintf(s, sizeof s, "Buy %.*s for %dgp(y or n)", int(sizeof it.name), it.name,
                    it.value);
      line(0, s);
      if (data.Players.gold < it.value) line(1, "Not enough gold");
      else if (packfull()) line(1, "Your pack is full");
    }
  }
  // The merchant keeps 30 items at most: with all his slots used he buys nothing.
  static bool merchantfull() { return lastUsedSlot(stock()) >= CONTAINER - 1; }
  Next keys() override {
    if (sale.id) {
      const Item& it = itemat(sale.id);
      bool full = merchantfull();
      if (plat::key(KEY_N)) {
        touch();
        sale = Offer();
      } else if (plat::key(KEY_Y) && !full) {
        touch();
        data.Players.gold = held(static_cast<long long>(data.Players.gold) + it.value);
        putIntoContainer(stock(), sale.id);
        removeItemAt(sale.slot);
        checkeq(sale.id);
        sale = Offer();
        rebarter();
        if (!goods.inventor || !goods.wares) return Next::close;
      }
    }
    if (buy.id) {
      const Item& it = itemat(buy.id);
      bool poor = data.Players.gold < it.value, full = packfull();
      if (plat::key(KEY_N)) {
        touch();
        buy = Offer();
      } else if (plat::key(KEY_Y) && !poor && !full) {
        touch();
        data.Players.gold = held(static_cast<long long>(data.Players.gold) - it.value);
        takeFromContainer(stock(), buy.slot);
        addItem(buy.id);
        buy = Offer();
        rebarter();
        if (!goods.inventor || !goods.wares) return Next::close;
      }
    }
    return Next::stay;
  }
  Next click(int mx, int my) override {
    touch();
    int k = panelslot(places::barter_packslot0, goods.inventor, poff, mx, my);
    if (k >= 0) {
      int id = packitem(k);
      sale = id ? Offer{id, k} : Offer();
      buy = Offer();
    }
    k = panelslot(places::barter_goodsslot0, goods.wares, moff, mx, my);
    if (k >= 0) {
      int id = k <= goods.useditems ? containeritem(stock(), k) : 0;
      buy = id ? Offer{id, k} : Offer();
      sale = Offer();
    }
    int window = places::at(places::barter_packgrid).w();
    if (places::at(places::barter_packleft).holds(mx, my) && poff > 0) poff -= GRIDCOLUMN;
    if (places::at(places::barter_goodsleft).holds(mx, my) && moff > 0) moff -= GRIDCOLUMN;
    if (places::at(places::barter_packright).holds(mx, my) &&
        poff < GRIDCOLUMN * gridcolumns(goods.inventor) - window)
      poff += GRIDCOLUMN;
    if (places::at(places::barter_goodsright).holds(mx, my) &&
        moff < GRIDCOLUMN * gridcolumns(goods.wares) - window)
      moff += GRIDCOLUMN;
    return Next::stay;
  }
};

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

  if (ok) Barter().run();
  else plat::waitkeyrelease(KEY_ESC);  // as the screen does when it closes

  replace(shell.barter, nullptr);
  replace(goods.inventor, nullptr);
  replace(goods.wares, nullptr);
  goods.trader = -1;
}

}  // namespace game
