// The world tests' fixture: placeholder assets loaded by the real loader, small cells made
// in memory.
#pragma once

#include <allegro.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "support/text.h"
#include "world/world.h"

using testsupport::blank;
using testsupport::textdrawn;

class WorldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::makeassets();
    ASSERT_TRUE(plat::set_graphics());
    ASSERT_EQ(game::init(), 1);
    headless::start();  // forget the loading picture's frame
  }
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }

  // Cell n becomes w x h tiles of ground frame `ground`, named `name`, with nothing on it.
  static game::Cell& makecell(int n, int w, int h, int ground = 0, const char* name = "") {
    game::Cell& c = game::world.Cells[n];
    std::memset(&c, 0, sizeof c);
    c.width = w;
    c.height = h;
    std::strncpy(c.name, name, sizeof c.name - 1);
    for (int k = 0; k < w * h && k < game::CELLTILES; ++k) c.tileMap[k] = ground;
    return c;
  }

  // Puts the player on tile (col, row) of cell n, builds it and takes the tile values.
  static void enter(int n, int col, int row) {
    game::world.CurCell = n;
    game::data.Players.posX = col * game::TILE + 25;
    game::data.Players.posY = row * game::TILE + 25;
    game::loadcell();
    game::updatetile();
  }

  // Holds the given keys (and only those) for one call of checkinput().
  static void input(std::initializer_list<int> keys) {
    for (int k : keys) headless::set_key(k, true);
    game::checkinput();
    for (int k : keys) headless::set_key(k, false);
  }

  // One frame's movement: the tile values, then the input with `keys` held.
  static void walk(std::initializer_list<int> keys) {
    game::updatetile();
    input(keys);
  }

  static int col() { return (game::data.Players.posX - 25) / game::TILE; }
  static int row() { return (game::data.Players.posY - 25) / game::TILE; }

  std::unique_ptr<testsupport::TempDir> dir_;
};
