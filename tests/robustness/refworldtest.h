// A test that plays the reference world: a working folder of its own with the placeholder
// pictures and sounds, a save panel, and the reference world's seven files; the graphics
// mode set and init() run.
#pragma once

#include <allegro.h>

#include <memory>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "robustness/refworld.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"

class RefWorldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::makeassets();
    BITMAP* panel = create_bitmap(400, 60);
    clear_to_color(panel, makecol(90, 60, 30));
    save_bitmap("saveg.bmp", panel, nullptr);
    destroy_bitmap(panel);
    refworld::make();
    ASSERT_TRUE(plat::set_graphics());
    ASSERT_EQ(game::init(), 1);
  }
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
};
