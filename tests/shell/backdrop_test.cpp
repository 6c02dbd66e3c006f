// The screen frame drawn by its visible parts and the back buffer cleared at the end of a
// frame only where the next frame does not draw: every picture presented is the one a
// masked backdrop and a whole clear give, in play, over a cell's edge, after a screen or an
// animation opened on the way there, with a view the cell's picture does not cover, and
// with a backdrop that shows nothing in places outside the view.
#include <string>
#include <vector>

#include "world/worldtest.h"

using namespace game;

namespace {

struct Case {
  const char* name;
  int w0, h0;   // cell 0, where the player starts
  int w1, h1;   // cell 1, east of cell 0 (0: none)
  int col, row;  // the player's tile in cell 0
  int viewx;    // where the view starts (-1: where a load would put it)
  bool holes;   // the backdrop shows nothing in three places outside the view
  const char* script;
  int endcell;  // where the player ends up
};

const Case cases[] = {
    {"an edge walked over", 10, 8, 10, 8, 9, 3, -1, false,
     "100 down D\n+150 up D\n+600 down A\n+100 up A\n1500 end\n", 1},
    {"the inventory, then the edge in the same frame", 10, 8, 10, 8, 9, 3, -1, false,
     "100 down D\n100 down TAB\n+120 up TAB\n+300 tap ESC\n+600 up D\n2000 end\n", 1},
    {"a strike, then the edge in its animation", 10, 8, 10, 8, 8, 3, -1, false,
     "100 down D\n100 press\n+200 up D\n+100 release\n2500 end\n", 1},
    // A save can put the view off the tiles (x 90): a step then scrolls it 10 pixels past
    // the cell's picture, which the view copy no longer covers.
    {"a view off the tiles, scrolled past the picture", 10, 8, 0, 0, 6, 3, 90, false,
     "100 down D\n+100 up D\n+300 down A\n+100 up A\n1500 end\n", 0},
    {"a backdrop with places that show nothing", 10, 8, 10, 8, 8, 3, -1, true,
     "100 down D\n+300 up D\n+300 tap TAB\n+300 tap ESC\n2000 end\n", 1},
};

class BackdropTest : public WorldTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The game as start-up leaves it, with the case's cells and the player placed; `fast`
  // draws the backdrop by its visible parts, otherwise as a masked sprite with a whole
  // clear at the end of every frame, as it always was drawn.
  void begin(const Case& c, bool fast) {
    quit();
    resetall();
    headless::start();
    ASSERT_TRUE(plat::init_system());
    set_color_depth(32);
    ASSERT_TRUE(plat::set_graphics());
    ASSERT_EQ(init(), 1);
    if (c.holes) {
      int mask = makecol(255, 0, 255);
      rectfill(shell.backdrop, 0, 730, 420, 767, mask);    // under the status line and message
      rectfill(shell.backdrop, 890, 5, 1010, 40, mask);    // under the bars
      rectfill(shell.backdrop, 1010, 100, 1023, 700, mask);  // the right edge beside the view
      findbackdrop();
    }
    if (fast) {
      ASSERT_TRUE(shell.screenframe.found);
      EXPECT_EQ(shell.screenframe.holes, c.holes ? 3 : 0);
    } else {
      shell.screenframe.found = false;
    }
    makecell(0, c.w0, c.h0, 0, "Start");
    if (c.w1) {
      makecell(1, c.w1, c.h1, 0, "East");
      world.Cells[0].east = 1;
    }
    data.Players.strength = 60;  // strikes at once
    enter(0, c.col, c.row);
    placeview();
    if (c.viewx >= 0) world.x = c.viewx;
    shell.begining = 0;
  }

  std::vector<unsigned long long> play(const Case& c, bool fast) {
    begin(c, fast);
    testsupport::runscript(c.script);
    headless::keep_frame_hashes(true);
    try {
      for (int f = 0; f < 1000; ++f) frame();
      ADD_FAILURE() << "the script did not end";
    } catch (const headless::ScriptEnd&) {
    }
    headless::keep_frame_hashes(false);
    EXPECT_EQ(world.CurCell, c.endcell);
    return headless::frame_hashes();
  }
};

}  // namespace

TEST_P(BackdropTest, EveryPictureIsTheOneAMaskedBackdropAndAWholeClearGive) {
  const Case& c = GetParam();
  std::vector<unsigned long long> drawn = play(c, false);
  std::vector<unsigned long long> fast = play(c, true);
  ASSERT_GT(drawn.size(), 10u);
  ASSERT_EQ(fast.size(), drawn.size());
  for (std::size_t k = 0; k < drawn.size(); ++k)
    ASSERT_EQ(fast[k], drawn[k]) << "picture " << k << " of " << drawn.size();
}

std::string casename(const ::testing::TestParamInfo<Case>& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p)
    if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) n += *p;
  return n;
}

INSTANTIATE_TEST_SUITE_P(Play, BackdropTest, ::testing::ValuesIn(cases), casename);

// A backdrop that cannot be cut into few rectangles is drawn as a masked sprite, and every
// frame clears the whole buffer, as before.
TEST_F(WorldTest, ABackdropOfManyPiecesIsDrawnAsAMaskedSprite) {
  for (int k = 0; k < 200; ++k) putpixel(shell.backdrop, 5 * k, 700 + k % 7, makecol(255, 0, 255));
  findbackdrop();
  EXPECT_FALSE(shell.screenframe.found);
  makecell(0, 10, 8);
  enter(0, 1, 1);
  frame();
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(getpixel(shown, 5, 701), makecol(0, 0, 0));  // a hole: nothing under it
  EXPECT_EQ(getpixel(shown, 6, 701), getpixel(shell.backdrop, 6, 701));
  EXPECT_EQ(getpixel(shell.buffer, 6, 701), makecol(0, 0, 0));  // cleared whole
}
