// The chest screen and the loot screen: a 30-slot container beside the map view; a click
// takes an item into the pack. Taking from a chest that belongs to someone is theft.
#include <cstdio>

#include "items/itemscreens.h"
#include "items/items.h"
#include "people/people.h"

namespace game {

namespace {

using namespace kit;

// A chest belongs to someone outside cells 0 and 12 and outside dungeons.
bool chestowned() { return world.CurCell != 0 && world.CurCell != 12 && curcell().dungeon != 1; }

// The slot of the counting cell under (mx, my), or -1: a drawn column, a filled slot.
int takecell(int mx, int my, int offset) {
  if (!goods.shown) return -1;
  int column, row;
  if (!windowcell(places::chest_slot0, mx, my, &column, &row)) return -1;
  int c = offset / GRIDCOLUMN + column;
  int k = 4 * c + row;
  if (4 * c >= CONTAINER || k >= CONTAINER) return -1;
  return goods.shown[k] != 0 && k <= lastUsedSlot(goods.shown) ? k : -1;
}

// The loot screen shows the panel down to this row: a body's item has no name line.
constexpr int LOOTHEIGHT = 270;

// The chest screen (chestscreen) or the loot screen over `shown`: a click takes the item
// under it into the pack, the arrows scroll. The picture follows from the contents and the
// pointer: it is drawn again only when the pointer moved or a click may have changed
// something; the picture drawn before a click is shown after it.
struct Container : Modal {
  bool chestscreen, theft;
  int offset = 0;
  bool packnote = false;  // the last take found the pack full
  explicit Container(bool chest) : chestscreen(chest), theft(chest && chestowned()) {
    show = Show::afterclick;
  }
  void closed() override {
    plat::rest(70);
    plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu
  }
  void draw(int, int) override {
    clearbuffer();
    sprite(shell.backdrop, 0, 0);
    mapview();
    // The frame's whole width: its line for the item's name holds the longest name.
    const places::Panel& pn = places::panel(places::chest_panel);
    maskedpart(shell.chest, shell.buffer, 0, 0, pn.x, pn.y, shell.chest ? shell.chest->w : 0,
               chestscreen ? pn.h : LOOTHEIGHT);
    const places::Place& grid = places::at(places::chest_grid);
    part(goods.inventor, shell.buffer, offset, 0, grid.x0, grid.y0,
         GRIDCOLUMN * gridcolumns(goods.inventor), grid.h());
  }
  void over(int mx, int my) override {
    int pointed = takecell(mx, my, offset);
    if (chestscreen && pointed >= 0) showcstats(pointed);
    if (packnote) write(places::packfull, "Your pack is full");
  }
  Next click(int mx, int my) override {
    touch();
    int pointed = takecell(mx, my, offset);
    if (pointed >= 0) {
      plat::waitbuttonrelease();
      if (!addItem(goods.shown[pointed])) {
        packnote = true;  // the item stays where it is
      } else {
        packnote = false;
        takeFromContainer(goods.shown, pointed);
        if (chestscreen) {
          goods.useditems = lastUsedSlot(goods.shown);
          refreshchest();
        } else {
          refreshbody();
        }
        if (!goods.inventor) return Next::leave;
        if (theft) {
          data.Players.bounty = held(data.Players.bounty + 100LL);
          showmessage("Your Crimes have been reported!");
        }
      }
    }
    if (places::at(places::chest_left).holds(mx, my) && offset > 0) offset -= GRIDCOLUMN;
    if (places::at(places::chest_right).holds(mx, my) &&
        offset + 4 * GRIDCOLUMN < GRIDCOLUMN * goods.useditems)
      offset += GRIDCOLUMN;
    return Next::stay;
  }
};

void containerscreen(bool chestscreen) { Container(chestscreen).run(); }

}  // namespace

void refreshchest() {
  Chest* c = slot(goods.Chests, goods.chestnum);
  if (!c) return;
  goods.useditems = lastUsedSlot(c->items);
  replace(goods.inventor, buildItemGrid(c->items, true));
  if (!goods.inventor) {
    gridfailed();
    return;
  }
  if (chestowned())
    for (int k = 0; k <= goods.useditems; ++k)
      sprite(goods.inventor, shell.steal, 60 * (k / 4), 62 * (k % 4));
}

void showcstats(int slot) {
  Chest* c = game::slot(goods.Chests, goods.chestnum);
  const Item& it = itemat(c ? containeritem(c->items, slot) : 0);
  char s[160];
  std::snprintf(s, sizeof s, "Name: %.*s", int(sizeof it.name), it.name);
  write(places::chest_itemname, s);
}

void chestload() {
  int ref;
  switch (data.Players.direction) {
    case heading::east: ref = world.aart; break;
    case heading::west: ref = world.aalt; break;
    case heading::south: ref = world.aadt; break;
    case heading::north: ref = world.aaut; break;
    default: return;
  }
  if (!inrange(ref, CHESTS)) return;  // the reference layer names no chest
  goods.chestnum = ref;
  goods.shown = goods.Chests[goods.chestnum].items;
  refreshchest();
  if (goods.inventor) containerscreen(true);
  replace(goods.inventor, nullptr);
  goods.shown = nullptr;
}

void refreshbody() {
  if (!inrange(goods.gnum, PEOPLE) || !inrange(people.Peoples[goods.gnum].npc, npcs)) return;
  int32_t* items = people.NPCs[people.Peoples[goods.gnum].npc].items;
  goods.useditems = lastUsedSlot(items);
  replace(goods.inventor, buildItemGrid(items, true));
  if (!goods.inventor) gridfailed();
}

void lootbody(int body) {
  if (!inrange(body, PEOPLE) || !inrange(people.Peoples[body].npc, npcs)) return;
  goods.gnum = body;
  goods.shown = people.NPCs[people.Peoples[body].npc].items;
  refreshbody();
  if (goods.inventor) containerscreen(false);
  replace(goods.inventor, nullptr);
  goods.shown = nullptr;
}

}  // namespace game
