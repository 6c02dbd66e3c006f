// The item screens' test fixture: placeholder pictures for everything the screens draw
// (each with colours a test can recognise) and a synthetic table of items.
#pragma once

#include <allegro.h>

#include <cstring>
#include <string>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/text.h"
#include "world/world.h"

namespace itemtest {

inline int magenta() { return makecol(255, 0, 255); }
// The colour of item icon `id` (every icon is filled with its own colour).
inline int iconcolour(int id) { return makecol(60 + (id * 37) % 190, 255 - id, 90 + id % 7); }
inline int panelcolour() { return makecol(200, 180, 140); }   // Pausemenu.bmp
inline int backdropcolour() { return makecol(30, 30, 70); }   // Backdrop.bmp
inline int mapcolour() { return makecol(40, 110, 40); }       // the cell picture
inline int chestcolour() { return makecol(120, 70, 30); }     // Chest.bmp
inline int stealcolour() { return makecol(230, 20, 20); }     // steal.bmp's mark
inline int craftcolour() { return makecol(90, 90, 105); }     // Craft.bmp
inline int bartercolour() { return makecol(110, 85, 55); }    // barter.bmp
inline int barterpanelcolour() { return makecol(70, 50, 30); }
inline int spelllistcolour() { return makecol(128, 0, 128); }
// Figure layers: sheet s (0 head .. 6 shield), frame f.
inline int layercolour(int s, int f) { return makecol(20 + 30 * s, 40 + 23 * f, 200 - 20 * s); }
inline int skin() { return makecol(230, 190, 160); }

enum Layer { HEAD, TORSO, LEGS, FEET, WEAPON, QUIVER, SHIELD };

// A sheet of `frames` frames of w x h, 4 a row, each drawn by draw(bitmap, x0, y0, frame).
template <class F>
BITMAP* sheet(int w, int h, int frames, F draw) {
  BITMAP* b = create_bitmap(4 * w, ((frames + 3) / 4) * h);
  clear_to_color(b, magenta());
  for (int f = 0; f < frames; ++f) draw(b, (f % 4) * w, (f / 4) * h, f);
  return b;
}

inline void arrow(BITMAP* b, int x0, int y0, int w, int h, bool left, int colour) {
  if (left)
    triangle(b, x0 + w - 1, y0, x0 + w - 1, y0 + h - 1, x0, y0 + h / 2, colour);
  else
    triangle(b, x0, y0, x0, y0 + h - 1, x0 + w - 1, y0 + h / 2, colour);
}

// Every picture the item screens draw with, and the back buffer. Released by quit().
inline void makepictures() {
  using namespace game;
  shell.buffer = create_bitmap(1024, 768);
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  shell.backdrop = create_bitmap(1024, 768);
  clear_to_color(shell.backdrop, backdropcolour());
  rectfill(shell.backdrop, 360, 50, 999, 609, magenta());  // the window onto the map
  world.scroll = create_bitmap(800, 800);
  clear_to_color(world.scroll, mapcolour());
  for (int t = 0; t < 800; t += 80) {
    hline(world.scroll, 0, t, 799, makecol(30, 90, 30));
    vline(world.scroll, t, 0, 799, makecol(30, 90, 30));
  }
  game::shell.pause = create_bitmap(356, 750);
  clear_to_color(game::shell.pause, panelcolour());
  rect(game::shell.pause, 0, 0, 355, 749, makecol(90, 70, 40));
  arrow(game::shell.pause, 171, 259, 11, 11, true, makecol(90, 70, 40));   // screen (173, 268)
  arrow(game::shell.pause, 337, 259, 11, 11, false, makecol(90, 70, 40));  // screen (339, 268)
  shell.pointer = create_bitmap(7, 7);
  clear_to_color(shell.pointer, magenta());
  triangle(shell.pointer, 0, 0, 6, 3, 3, 6, makecol(255, 255, 0));
  shell.things = sheet(60, 60, 64, [](BITMAP* b, int x0, int y0, int f) {
    rectfill(b, x0 + 4, y0 + 4, x0 + 55, y0 + 55, iconcolour(f));
  });
  for (int r = 0; r < 5; ++r)
    shell.heads[r] = sheet(27, 31, 3, [](BITMAP* b, int x0, int y0, int f) {
      ellipsefill(b, x0 + 13, y0 + 17, 11, 13, skin());
      if (f > 0) rectfill(b, x0 + 1, y0 + 1, x0 + 25, y0 + 12, layercolour(HEAD, f));
    });
  shell.equips[1] = sheet(85, 54, 4, [](BITMAP* b, int x0, int y0, int f) {
    rectfill(b, x0 + 12, y0, x0 + 72, y0 + 53, f ? layercolour(TORSO, f) : skin());
  });
  shell.equips[2] = sheet(62, 116, 3, [](BITMAP* b, int x0, int y0, int f) {
    int c = f ? layercolour(LEGS, f) : skin();
    rectfill(b, x0 + 10, y0, x0 + 25, y0 + 115, c);
    rectfill(b, x0 + 37, y0, x0 + 52, y0 + 115, c);
  });
  shell.equips[3] = sheet(62, 23, 3, [](BITMAP* b, int x0, int y0, int f) {
    int c = f ? layercolour(FEET, f) : skin();
    rectfill(b, x0 + 5, y0 + 4, x0 + 25, y0 + 22, c);
    rectfill(b, x0 + 37, y0 + 4, x0 + 57, y0 + 22, c);
  });
  shell.equips[4] = sheet(85, 94, 10, [](BITMAP* b, int x0, int y0, int f) {
    if (f) rectfill(b, x0 + 70, y0 + 10, x0 + 74, y0 + 80, layercolour(WEAPON, f));
  });
  shell.ammo = sheet(85, 84, 2, [](BITMAP* b, int x0, int y0, int f) {
    if (f) rectfill(b, x0 + 5, y0 + 5, x0 + 15, y0 + 40, layercolour(QUIVER, f));
  });
  shell.shields = sheet(112, 94, 3, [](BITMAP* b, int x0, int y0, int f) {
    if (f) circlefill(b, x0 + 20, y0 + 50, 18, layercolour(SHIELD, f));
  });
  shell.chest = create_bitmap(240, 289);
  clear_to_color(shell.chest, chestcolour());
  rectfill(shell.chest, 6, 6, 233, 253, magenta());
  arrow(shell.chest, 2, 260, 9, 10, true, makecol(240, 220, 120));
  arrow(shell.chest, 168, 259, 10, 11, false, makecol(240, 220, 120));
  shell.steal = create_bitmap(60, 62);
  clear_to_color(shell.steal, magenta());
  rectfill(shell.steal, 46, 2, 57, 13, stealcolour());
  shell.craft = create_bitmap(280, 350);
  clear_to_color(shell.craft, craftcolour());
  arrow(shell.craft, 258, 10, 9, 9, true, makecol(240, 220, 120));
  arrow(shell.craft, 258, 240, 9, 9, false, makecol(240, 220, 120));
  rectfill(shell.craft, 220, 320, 269, 339, makecol(150, 60, 30));
  textprintf_ex(shell.craft, font, 226, 326, makecol(255, 255, 255), -1, "%s", "Forge");
}

// Writes the barter panel picture into the working folder.
inline void writebarterpicture() {
  BITMAP* b = create_bitmap(370, 310);
  clear_to_color(b, bartercolour());
  rectfill(b, 3, 3, 183, 244, barterpanelcolour());
  rectfill(b, 184, 3, 364, 244, barterpanelcolour());
  arrow(b, 5, 244, 11, 12, true, makecol(240, 220, 120));
  arrow(b, 169, 244, 11, 12, false, makecol(240, 220, 120));
  arrow(b, 186, 244, 11, 12, true, makecol(240, 220, 120));
  arrow(b, 350, 244, 11, 12, false, makecol(240, 220, 120));
  save_bitmap("barter.bmp", b, nullptr);
  destroy_bitmap(b);
}

struct ItemRow {
  int id;
  const char* name;
  int type, subtype, value, damage, armor, weight;
};

// A synthetic table of items for the screens' tests, and the start-up state of the pack and
// the clothes (equipment frames numbered as start-up does). The ids name the same things as
// the default world's first items (a shirt, trousers and shoes worn at 1, 2 and 4, weapons,
// ore, a portable forge at 14, armour, scrolls, food, a ring), but the names and numbers are
// the tests' own, fixed here so that the worth, weight and health the tests reckon with stay
// put when the world in content/ is rebalanced; they are not that world's figures. The
// spells' names are the default world's, their magnitudes the tests' (5 + id).
inline void sampleitems() {
  using namespace game;
  static const ItemRow rows[] = {
      {0, "bare hands", 0, 0, 0, 2, 0, 0},       {1, "linen shirt", 1, 1, 4, 0, 1, 2},
      {2, "wool trousers", 1, 2, 4, 0, 1, 2},    {3, "dagger", 2, 0, 12, 3, 0, 2},
      {4, "leather shoes", 1, 3, 5, 0, 1, 2},    {5, "short sword", 2, 0, 30, 5, 0, 5},
      {6, "hunting bow", 3, 0, 40, 4, 0, 4},     {7, "pickaxe", 2, 0, 15, 2, 0, 8},
      {8, "woodcutter's axe", 2, 0, 15, 3, 0, 8}, {9, "arrows", 4, 0, 5, 0, 0, 1},
      {10, "iron ore", 0, 0, 6, 0, 0, 10},       {11, "oak wood", 0, 0, 3, 0, 0, 10},
      {12, "leather cap", 1, 0, 8, 0, 2, 1},     {13, "leather jerkin", 1, 1, 20, 0, 3, 6},
      {14, "portable forge", 5, 0, 100, 0, 0, 30}, {15, "wooden shield", 7, 0, 15, 0, 3, 8},
      {16, "iron helmet", 1, 0, 35, 0, 4, 5},    {17, "chain shirt", 1, 1, 80, 0, 6, 20},
      {18, "iron greaves", 1, 2, 50, 0, 4, 12},  {19, "iron boots", 1, 3, 40, 0, 3, 8},
      {20, "longsword", 2, 0, 90, 8, 0, 9},      {21, "battle axe", 2, 0, 95, 9, 0, 12},
      {22, "war hammer", 2, 0, 85, 8, 0, 14},    {23, "longbow", 3, 0, 100, 6, 0, 5},
      {24, "steel arrows", 4, 0, 12, 0, 0, 1},   {25, "iron shield", 7, 0, 60, 0, 5, 16},
      {26, "scroll of lightning", 12, 6, 50, 0, 0, 1},
      {27, "scroll of healing light", 12, 7, 40, 0, 0, 1},
      {28, "bread", 0, 0, 2, 0, 0, 1},           {29, "apple", 0, 0, 1, 0, 0, 1},
      {30, "ale", 0, 0, 3, 0, 0, 1},             {31, "gold ring", 0, 0, 150, 0, 0, 1},
  };
  for (const ItemRow& r : rows) {
    Item& it = goods.Items[r.id];
    std::memset(&it, 0, sizeof it);
    std::strncpy(it.name, r.name, sizeof it.name - 1);
    it.type = r.type;
    it.subtype = r.subtype;
    it.value = r.value;
    it.damage = r.damage;
    it.armor = r.armor;
    it.weight = r.weight;
    it.health = 10 + r.id;
  }
  assignItemFrames();
  goods.Inventorys.count = 3;
  goods.Inventorys.items[0] = 1;
  goods.Inventorys.items[1] = 2;
  goods.Inventorys.items[2] = 4;
  data.Players.torsoFrame = data.Players.legsFrame = data.Players.feetFrame = 1;
  data.Players.knownSpellCount = 4;
  const int known[] = {0, 1, 4, 5};
  const char* names[] = {"Flame Dart", "Mend", "Fireball", "Ward", "Frost Shard",
                         "Greater Mend", "Lightning", "Healing Light"};
  for (int i = 0; i < 8; ++i) {
    std::strncpy(people.Spells[i].name, names[i], sizeof people.Spells[i].name - 1);
    people.Spells[i].magnitude = 5 + i;
  }
  for (int i = 0; i < 4; ++i) data.Players.knownSpells[i] = known[i];
}

// The pack holds exactly these ids.
inline void setpack(std::initializer_list<int> ids) {
  std::memset(&game::goods.Inventorys, 0, sizeof game::goods.Inventorys);
  for (int id : ids) game::goods.Inventorys.items[game::goods.Inventorys.count++] = id;
}

inline void setcontainer(int32_t* items, std::initializer_list<int> ids) {
  std::memset(items, 0, sizeof(int32_t) * game::CONTAINER);
  int k = 0;
  for (int id : ids) items[k++] = id;
}

using testsupport::textdrawn;

inline int white() { return makecol(255, 255, 255); }
inline int black() { return makecol(0, 0, 0); }
inline int at(int x, int y) { return getpixel(headless::last_frame(), x, y); }

}  // namespace itemtest

// Base of the item screens' tests: the pictures, the sample items, the start-up pack.
class ItemScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    itemtest::makepictures();
    itemtest::sampleitems();
  }
};
