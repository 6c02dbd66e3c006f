// The invariants of play: each one broken by hand is found and named, a frame that breaks one
// ends the run naming it, the frame and the seam call, and the headless runner says so.
#include <climits>
#include <functional>
#include <string>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "robustness/refworldtest.h"
#include "story/story.h"
#include "world/world.h"

using namespace game;

namespace {

class InvariantTest : public RefWorldTest {
 protected:
  // Play under way in the cellar (a dungeon of 11 x 9 tiles), on tile (3, 3).
  static void cellar() {
    world.CurCell = 1;
    data.Players.posX = data.Players.posY = 3 * TILE + 25;
    world.x = world.y = 0;
    loadcell();
    placeview();
    startplay();
    updatetile();
  }
};

}  // namespace

TEST_F(InvariantTest, EachBrokenInvariantIsNamed) {
  cellar();
  ASSERT_EQ(brokeninvariant(), nullptr) << brokeninvariant();
  struct Case {
    const char* said;
    std::function<void()> breakit;
  } cases[] = {
      {"the current cell 1000 is not a cell", [] { world.CurCell = CELLS; }},
      {"outside cell 1 of 11 x 9 tiles", [] { data.Players.posY = -55; }},
      {"outside cell 1 of 11 x 9 tiles", [] { data.Players.posX = 11 * TILE + 25; }},
      {"off the tile grid", [] { data.Players.posX += 40; }},
      {"does not show the player's tile", [] { world.x = 4 * TILE; }},
      {"is not that of cell 1", [] { world.Cells[1].width = 12; }},
      {"track 2 plays in cell 1, a dungeon", [] { world.playingmus = 2; }},
      {"the dungeon track plays in cell 1, which is no dungeon",
       [] { world.Cells[1].dungeon = 0; }},
      {"the figure's direction 8", [] { world.spritedir = 8; }},
      {"person 0 stands at (1, 1)",
       [] {
         people.Peoples[0].x = people.Peoples[0].y = 1;
         people.Peoples[0].state = 1;
       }},
      {"the person struck (100)", [] { people.agnum = CELLPEOPLE; }},
      {"the people's pass left its turn at 4", [] { people.npcturn = 4; }},
      {"the pack holds 2001 (0 to 2000)", [] { goods.Inventorys.count = PACK + 1; }},
      {"the journal holds -1", [] { data.Players.journalCount = -1; }},
      {"the factions joined are 11", [] { data.Players.factionCount = 11; }},
      {"the gold is -1", [] { data.Players.gold = -1; }},
      {"the bounty is -2147483648", [] { data.Players.bounty = INT_MIN; }},
      {"the clock reads 13:00", [] { world.hours = 13; }},
      {"the frames since the last strike are -1", [] { world.attacktimer = -1; }},
      {"the mine of cell 7 is ready in -1 frames", [] { world.minerest[7] = -1; }},
      {"the flags are sitting 2", [] { world.sitting = 2; }},
  };
  for (const Case& c : cases) {
    quit();
    resetall();
    ASSERT_TRUE(loadmap() && init() == 1);
    cellar();
    c.breakit();
    const char* b = brokeninvariant();
    ASSERT_NE(b, nullptr) << c.said;
    EXPECT_NE(std::string(b).find(c.said), std::string::npos) << b;
  }
}

// A frame that breaks an invariant ends the run there, and the message names it, the frames
// presented so far and the seam calls, so that a recording of the run replays to the spot.
TEST_F(InvariantTest, AFrameThatBreaksOneEndsTheRunNamingFrameAndCall) {
  cellar();
  testsupport::runscript("0 down D\n+200 up D\n+2000 end\n");
  for (int k = 0; k < 3; ++k) frame();
  int frames = headless::frames();
  unsigned long long calls = headless::seam_calls();
  EXPECT_GT(calls, 0u);
  data.Players.gold = -5;  // as a frame that took too much would leave it
  try {
    frame();
    FAIL() << "the frame went on";
  } catch (const headless::InvariantBroken& e) {
    EXPECT_EQ(e.frame, frames + 1);
    EXPECT_GT(e.call, calls);
    EXPECT_EQ(e.call, headless::seam_calls());
    EXPECT_EQ(std::string(e.what()), "invariant broken after frame " + std::to_string(e.frame) +
                                         " (seam call " + std::to_string(e.call) +
                                         "): the gold is -5");
  }
  // Without the check the same frame goes on.
  headless::check_each_frame(nullptr);
  EXPECT_NO_THROW(frame());
}
