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
  for (int c = 0; 4 * c < CONTAINER; ++c) {
    int left = 60 * c - offset;
    if (left < 0 || !(172 + left < mx && mx < 232 + left)) continue;
    for (int r = 0; r < 4; ++r) {
      int k = 4 * c + r;
      if (k < CONTAINER && 10 + 62 * r < my && my < 70 + 62 * r && goods.shown[k] != 0 &&
          k <= lastUsedSlot(goods.shown))
        return k;
    }
  }
  return -1;
}

// Runs the chest screen (chestscreen) or the loot screen over `shown`.
void containerscreen(bool chestscreen) {
  bool theft = chestscreen && chestowned();
  int offset = 0;
  bool packnote = false;  // the last take found the pack full
  // The picture follows from the contents and the pointer: it is drawn again only when the
  // pointer moved or a click may have changed something.
  plat::Repaint repaint;
  for (;;) {
    if (plat::key(KEY_ESC)) break;
    plat::poll_mouse();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    bool draw = repaint.due(mx, my);
    int pointed = takecell(mx, my, offset);
    if (draw) {
      clear_to_color(shell.buffer, black());
      sprite(shell.buffer, shell.backdrop, 0, 0);
      mapview(560);
      // The frame's whole width: its line for the item's name holds the longest name.
      maskedpart(shell.chest, shell.buffer, 0, 0, 164, 4, shell.chest ? shell.chest->w : 0,
                 chestscreen ? 289 : 270);
      part(goods.inventor, shell.buffer, offset, 0, 170, 10, 60 * gridcolumns(goods.inventor), 248);
      drawpointer(mx, my);
      if (chestscreen && pointed >= 0) showcstats(pointed);
      if (packnote) text(shell.buffer, 170, 300, white(), "Your pack is full");
    }

    if (plat::mouse_b() & 1) {
      repaint.touch();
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
          if (!goods.inventor) return;
          if (theft) {
            data.Players.bounty = held(data.Players.bounty + 100LL);
            showmessage("Your Crimes have been reported!");
          }
        }
      }
      if (165 < mx && mx <= 174 && 263 < my && my <= 273 && offset > 0) offset -= 60;
      if (331 < mx && mx <= 341 && 262 < my && my <= 273 && offset + 240 < 60 * goods.useditems)
        offset += 60;
    }
    if (draw) plat::present(shell.buffer);
    plat::pace();
  }
  plat::rest(70);
  plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu
}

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
  text(shell.buffer, 182, 276, white(), s);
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
