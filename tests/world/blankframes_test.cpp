// The cell builder leaves out what cannot show: frames wholly of the mask colour are not
// drawn, and the ground is not cleared first. What the cell bitmap shows must not change:
// a frame with a single visible pixel is still drawn, and a ground frame the sheet does not
// hold leaves its tile black, however the bitmap was filled before.
#include <memory>
#include <utility>

#include "world/worldtest.h"

using namespace game;
using testsupport::staticcolour;
using testsupport::tilecolour;

namespace {

class BlankFramesTest : public WorldTest {};

TEST_F(BlankFramesTest, OnlyFramesThatShowNothingAreLeftOut) {
  // Static frame 5 and activator frame 20 become blank but for their bottom-right pixel.
  const int mark = makecol(1, 2, 3), magenta = makecol(255, 0, 255);
  for (BITMAP* sheet : {shell.statics, shell.activators}) {
    int f = sheet == shell.statics ? 5 : 20;
    int sx = f % 4 * TILE, sy = f / 4 * TILE;
    rectfill(sheet, sx, sy, sx + TILE - 1, sy + TILE - 1, magenta);
    putpixel(sheet, sx + TILE - 1, sy + TILE - 1, mark);
  }
  Cell& c = makecell(1, 4, 2, 3);
  c.staticMap[1] = 5;        // one pixel to show
  c.activatorMap[2] = 20;    // one pixel to show
  c.staticMap[3] = 2;        // a whole square
  c.tileMap[4] = 999;        // no such ground frame
  c.tileMap[5] = -1;         // nor this
  enter(1, 0, 0);
  ASSERT_NE(world.scroll, nullptr);
  auto at = [](int tile, int px, int py) {
    return getpixel(world.scroll, tile % 4 * TILE + px, tile / 4 * TILE + py);
  };
  EXPECT_EQ(at(1, 79, 79), mark);
  EXPECT_EQ(at(1, 40, 40), tilecolour(3));
  EXPECT_EQ(at(2, 79, 79), mark);
  EXPECT_EQ(at(3, 20, 20), staticcolour(2));
  EXPECT_EQ(at(0, 20, 20), tilecolour(3));  // static and activator frame 0 show nothing
  for (int tile : {4, 5})
    for (auto [px, py] : {std::pair{0, 0}, {40, 40}, {79, 79}})
      EXPECT_EQ(at(tile, px, py), 0) << "tile " << tile;
}

// A cell built after a larger one reuses memory that held the old cell's pictures; a tile
// without a ground frame is still black.
TEST_F(BlankFramesTest, ATileWithoutGroundIsBlackAfterAnotherCell) {
  makecell(1, 10, 10, 7);
  enter(1, 0, 0);
  Cell& c = makecell(2, 10, 10, 7);
  for (int k = 0; k < 100; ++k) c.tileMap[k] = 500;
  enter(2, 0, 0);
  int coloured = 0;
  for (int py = 0; py < world.scroll->h; py += 37)
    for (int px = 0; px < world.scroll->w; px += 41)
      coloured += getpixel(world.scroll, px, py) != 0;
  EXPECT_EQ(coloured, 0);
}

}  // namespace
