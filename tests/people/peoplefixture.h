// A small world for the people tests: one 8 x 7 cell of plain ground, placeholder pictures
// in which every frame has its own colour (and a marker pixel in its top-left corner, so a
// turn shows), named sound effects, and helpers to place people and the player.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "world/world.h"

namespace peopletest {

// Colour of frame f of a placeholder sheet (never the mask colour, never black).
inline int framecolour(int sheet, int f) {
  return makecol(40 + (f * 37) % 200, 30 + (sheet * 53) % 200, 20 + (f * 11) % 220);
}
constexpr int MARKER_R = 255, MARKER_G = 255, MARKER_B = 0;  // the top-left marker pixel

// A sheet of `count` frames of fw x fh, 4 a row: frame f filled with framecolour(id, f),
// a 3 x 3 marker in its top-left corner and a magenta border (so the mask shows).
inline BITMAP* makesheet(int id, int fw, int fh, int count) {
  int rows = (count + 3) / 4;
  BITMAP* b = create_bitmap(4 * fw, rows * fh);
  clear_to_color(b, makecol(255, 0, 255));
  for (int f = 0; f < count; ++f) {
    int sx = (f % 4) * fw, sy = (f / 4) * fh;
    rectfill(b, sx + 1, sy + 1, sx + fw - 2, sy + fh - 2, framecolour(id, f));
    rectfill(b, sx + 1, sy + 1, sx + 3, sy + 3, makecol(MARKER_R, MARKER_G, MARKER_B));
  }
  return b;
}

inline void writewav(const std::string& name) {
  std::string w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w += static_cast<char>(v >> (8 * i)); };
  const int n = 16;
  w += "RIFF";
  u32(36 + n);
  w += "WAVEfmt ";
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // rate
  u32(8000);  // bytes a second
  u16(1);     // block align
  u16(8);     // bits
  w += "data";
  u32(n);
  w += std::string(n, static_cast<char>(128));
  testsupport::writefile(name, w);
}

class PeopleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    using namespace game;
    shell.buffer = create_bitmap(1024, 768);
    clear_to_color(shell.buffer, 0);
    shell.backdrop = create_bitmap(1024, 50);  // only the strip above the view: quicker to draw
    clear_to_color(shell.backdrop, makecol(60, 60, 60));
    shell.peoplepx = makesheet(1, 30, 30, 16);
    shell.activators = makesheet(2, 80, 80, 40);
    shell.blood = makesheet(3, 80, 80, 4);
    shell.loada = makesheet(4, 30, 30, 7);
    shell.spells = makesheet(5, 20, 20, 16);
    shell.spellhit = makesheet(6, 80, 80, 16);
    for (int f = 0; f < 4; ++f) {
      shell.sword[f] = create_bitmap(80, 80);
      clear_to_color(shell.sword[f], makecol(255, 0, 255));
      rectfill(shell.sword[f], 38, 0, 42, 40, framecolour(7, f));
    }
    for (BITMAP*& a : shell.avatar) {
      a = create_bitmap(30, 30);
      clear_to_color(a, makecol(0, 0, 250));
    }
    shell.block = create_bitmap(30, 30);
    clear_to_color(shell.block, makecol(255, 0, 255));
    shell.statbar = create_bitmap(100, 15);
    for (BITMAP*& s : shell.stream) s = create_bitmap(1, 15);
    const char* names[9] = {"footstep.wav", "spellcast.wav", "hit.wav",
                            "swing.wav",    "door.wav",      "armor.wav",
                            "dmgspell.wav", "mine.wav",      "mineyay.wav"};
    for (int i = 0; i < 9; ++i) {
      writewav(names[i]);
      shell.sfx[i] = plat::load_sound(names[i]);
    }
    makecell(8, 7);
    data.Players.level = 1;
    data.Players.health = data.Players.maxHealth = 100;
    data.Players.mana = data.Players.maxMana = 100;
    for (int32_t& s : data.Players.skills) s = 10;
    shell.speed = 60;
    standat(0, 0, 1);
  }
  void TearDown() override {
    GameTest::TearDown();  // releases every picture and sample
    dir_.reset();
  }

  // Cell 0 of w x h tiles of plain ground, current, with its cell bitmap.
  void makecell(int w, int h) {
    using namespace game;
    Cell& c = world.Cells[0];
    std::memset(&c, 0, sizeof c);
    c.width = w;
    c.height = h;
    world.CurCell = 0;
    if (world.scroll) destroy_bitmap(world.scroll);
    world.scroll = create_bitmap(w * TILE, h * TILE);
    clear_to_color(world.scroll, makecol(0, 90, 0));
    world.x = world.y = 0;
  }
  // A person placement of `type` for NPC record `npc` at (col, row) of the current cell.
  void place(int col, int row, int type, int npc) {
    game::Cell& c = game::curcell();
    c.activatorMap[row * c.width + col] = type;
    c.refMap[row * c.width + col] = npc;
  }
  // What building the cell does for its people: the work map and the slots in placement
  // order (the cell builder's own rules, repeated here so these tests need no assets).
  void build() {
    using namespace game;
    Cell& c = curcell();
    for (int k = 0; k < CELLPEOPLE; ++k) {
      people.Peoples[k].x = people.Peoples[k].y = 1;
      people.Peoples[k].tile = people.Peoples[k].npc = people.Peoples[k].state = 0;
    }
    std::memset(world.actmap, 0, sizeof world.actmap);
    int k = 0;
    for (int n = 0; n < c.width * c.height; ++n) {
      world.actmap[n] = c.activatorMap[n];
      if (!isplacement(world.actmap[n])) continue;
      People& p = people.Peoples[k++];
      p.x = (n % c.width) * TILE;
      p.y = (n / c.width) * TILE;
      p.tile = n;
      p.npc = c.refMap[n];
      p.state = islivetype(world.actmap[n]) && npcat(p.npc).health > 0 ? 1 : 0;
    }
  }
  // An NPC record.
  game::NPC& npc(int n, int health, int hostility, int level = 1, int type = 0) {
    game::NPC& r = game::people.NPCs[n];
    r.health = health;
    r.hostility = hostility;
    r.level = level;
    r.type = type;
    return r;
  }
  // The player on tile (col, row) facing `direction`.
  void standat(int col, int row, int direction) {
    game::data.Players.posX = col * game::TILE + 25;
    game::data.Players.posY = row * game::TILE + 25;
    game::data.Players.direction = direction;
    game::world.spritedir = direction == 1 ? 2 : direction == 2 ? 6 : direction == 3 ? 4 : 0;
  }
  // How many times a sound has been played since the clock started.
  static int plays(const std::string& name) {
    int n = 0;
    for (const auto& e : headless::sounds())
      if (e.what == 'p' && e.name == name) ++n;
    return n;
  }
  // Colour of a pixel of the back buffer.
  static int at(int px, int py) { return getpixel(game::shell.buffer, px, py); }

  std::unique_ptr<testsupport::TempDir> dir_;
};

}  // namespace peopletest
