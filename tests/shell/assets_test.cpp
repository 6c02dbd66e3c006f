// Asset loading: the load order's failure messages and text-mode rule, the turned and cut
// frame sets, the loading picture, and the start-up defaults.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using testsupport::TempDir;

namespace {

// Each test here gets a folder of its own with a full set of placeholder files and the graphics
// mode set, but init() has not run. A test can therefore first delete or replace a file, or put
// odd values in the game's tables, and then call init() itself and look at what it left behind.
class AssetsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<TempDir>();
    testsupport::makeassets();
    ASSERT_TRUE(plat::set_graphics());
  }
  // The folder goes last, so the placeholder files are still there while GameTest::TearDown()
  // runs.
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }
  // Held by pointer so that the folder is made only after GameTest::SetUp() and dropped at a
  // chosen point in TearDown(); a plain member would exist before the first and outlast the
  // second.
  std::unique_ptr<TempDir> dir_;
};

// One row of the failure table: the file to take away, the exact text init() must then show, and
// how it is shown.
struct Missing {
  const char* file;
  const char* message;
  // True when the failure leaves the graphics mode before the message; false when the message is
  // shown with the graphics mode still on.
  bool textmode;
};

class AssetMissing : public AssetsTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(AssetMissing, EndsWithItsMessage) {
  const Missing& m = GetParam();
  // The result is checked because a row naming a file that makeassets() does not write would
  // otherwise test nothing.
  ASSERT_EQ(std::remove(m.file), 0);
  // A message shown without leaving the graphics mode is the game's own box: Enter closes it.
  testsupport::runscript("300 tap ENTER 50\n+300 end\n");
  EXPECT_EQ(init(), 0);
  // Exactly one message: a second would mean that init() went on loading after the first failure.
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], m.message);
  EXPECT_EQ(headless::in_text_mode(), m.textmode);
}

// Test names may not hold a dot, so the name is cut there: "Loading.bmp" gives "Loading". Sounds
// get a suffix, "footstep.wav" giving "footstep_wav", so that a picture and a sound with the same
// stem would still have different names, which the test framework requires.
std::string missingname(const ::testing::TestParamInfo<Missing>& info) {
  std::string n = info.param.file;
  return n.substr(0, n.find('.')) + (n.find(".wav") != std::string::npos ? "_wav" : "");
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, AssetMissing,
    ::testing::Values(
        Missing{"Loading.bmp", "Error loading bitmap file", true},
        Missing{"Kavrtiles1.bmp", "Error loading tiles.bmp file", true},
        Missing{"Statics.bmp", "Error loading Statics.bmp file", true},
        Missing{"Activates.bmp", "Error loading Activators.bmp file", true},
        Missing{"npcs.bmp", "Error loading npcs.bmp file", false},
        Missing{"Blood.bmp", "Error loading Blood.bmp file", true},
        Missing{"Options.bmp", "Error loading Options.bmp file", true},
        Missing{"Craft.bmp", "Error loading Craft.bmp file", true},
        Missing{"Shields.bmp", "Error loading Shields.bmp file", true},
        Missing{"spellhit.bmp", "Error loading spellhit.bmp file", true},
        Missing{"spells.bmp", "Error loading spells.bmp file", true},
        Missing{"Loadarrow.bmp", "Error loading Loadarrow.bmp file", true},
        Missing{"TestPlayer.bmp", "Error loading TestPlayer.bmp file", true},
        Missing{"mattack.bmp", "Error loading mattack.bmp file", true},
        Missing{"Backdrop.bmp", "Error loading Backdrop.bmp file", true},
        Missing{"Mouse.bmp", "Error loading Pointer.bmp file", true},
        Missing{"Pausemenu.bmp", "Error loading pausemenu.bmp file", true},
        Missing{"Sleepmenu.bmp", "Error loading Sleepmenu.bmp file", true},
        Missing{"Slider.bmp", "Error loading Slider.bmp file", true},
        Missing{"Items.bmp", "Error loading Items.bmp file", true},
        Missing{"Hheads.bmp", "Error loading Hheads.bmp file", true},
        Missing{"Eheads.bmp", "Error loading Eheads.bmp file", true},
        Missing{"Oheads.bmp", "Error loading Oheads.bmp file", true},
        Missing{"Dheads.bmp", "Error loading Dheads.bmp file", true},
        Missing{"GEheads.bmp", "Error loading GEheads.bmp file", true},
        Missing{"Torso.bmp", "Error loading Torso.bmp file", true},
        Missing{"Legs.bmp", "Error loading Legs.bmp file", true},
        Missing{"feet.bmp", "Error loading feet.bmp file", true},
        Missing{"Weapons.bmp", "Error loading Weapons.bmp file", true},
        Missing{"Chest.bmp", "Error loading Chest.bmp file", true},
        Missing{"Health.bmp", "Error loading Health.bmp file", true},
        Missing{"Block.bmp", "Error loading Block.bmp file", true},
        Missing{"Quorvel0.bmp", "Error loading Quorvel0.bmp file", true},
        Missing{"Quorvel4.bmp", "Error loading Quorvel4.bmp file", true},
        Missing{"Menu.bmp", "Error loading Menu.bmp file", true},
        Missing{"noyes.bmp", "Error loading noyes.bmp file", true},
        Missing{"MButtons1.bmp", "Error loading MButtons1.bmp file", true},
        Missing{"MButtons2.bmp", "Error loading MButtons2.bmp file", true},
        Missing{"Chara.bmp", "Error loading Chara.bmp file", true},
        Missing{"ammo.bmp", "Error loading ammo.bmp file", true},
        Missing{"journal.bmp", "Error loading journal.bmp file", true},
        Missing{"steal.bmp", "Error Loading steal.bmp", false},
        Missing{"footstep.wav", "Error loading sounds", false},
        Missing{"mineyay.wav", "Error loading sounds", false},
        Missing{"dungeon.wav", "Error loading sounds", false},
        Missing{"splash.wav", "Error loading sounds", false}),
    missingname);

// The pointers on both sides of the missing sheet show where loading stopped. Health is still 0,
// where a finished init() makes it 30, so the defaults are written only after the loads.
TEST_F(AssetsTest, AFailureStopsAtOnceAndKeepsWhatWasLoaded) {
  std::remove("Weapons.bmp");
  EXPECT_EQ(init(), 0);
  EXPECT_NE(shell.equips[3], nullptr);  // "feet.bmp", the row before
  EXPECT_EQ(shell.equips[4], nullptr);
  EXPECT_EQ(shell.chest, nullptr);      // the row after is not tried
  EXPECT_EQ(shell.sfx[0], nullptr);
  EXPECT_EQ(data.Players.health, 0);   // nor are the defaults written
}

// A picture too large to make ends start-up as a missing one does, with its row's message.
TEST_F(AssetsTest, APictureTooLargeToMakeEndsWithItsRowsMessage) {
  // The header of a 24-bit picture of 32768 x 32768, and a file as long as its pixels.
  std::string head = "BM";
  // With the two letters, these six values make 26 bytes: file size, reserved, offset of the
  // pixels (54), size of the second header (40), width and height. They are copied as they lie in
  // memory, which gives the order the format wants on a little-endian machine.
  for (uint32_t v : {0u, 0u, 54u, 40u, 32768u, 32768u}) head.append(reinterpret_cast<char*>(&v), 4);
  // One plane and 24 bits a pixel, then 24 zero bytes, bring the header to 54. The explicit length
  // 4 is needed because the text holds zero bytes and would otherwise end after its first.
  head += std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0');
  testsupport::writefile("Menu.bmp", head);
  // Lengthens the file to 3,221,225,526 bytes without writing the pixels; the added part reads as
  // zeros. The LL keeps the product in 64 bits, as it does not fit a 32-bit int.
  ASSERT_EQ(truncate("Menu.bmp", 54 + 32768LL * 32768 * 3), 0);
  EXPECT_EQ(init(), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading Menu.bmp file");
  EXPECT_TRUE(headless::in_text_mode());
  EXPECT_EQ(shell.menu, nullptr);
}

// The same failure seen through startup(). The world files are written first, so that the picture
// is the only thing missing, and the single message shows that startup() adds none of its own.
TEST_F(AssetsTest, MissingWeaponsEndsStartup) {
  testsupport::writeworldfiles();
  std::remove("Weapons.bmp");
  EXPECT_FALSE(startup());
  EXPECT_TRUE(headless::in_text_mode());
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading Weapons.bmp file");
}

TEST_F(AssetsTest, TheLoadingPictureShowsWhileTheRestLoads) {
  ASSERT_EQ(init(), 1);
  EXPECT_EQ(headless::frames(), 1);
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  // A point well inside the picture, then one just left of it and one just above: together they
  // fix its top left corner at (105, 80) on a black screen.
  EXPECT_EQ(getpixel(shown, 105 + 400, 80 + 300), makecol(60, 40, 30));
  EXPECT_EQ(getpixel(shown, 104, 80 + 300), makecol(0, 0, 0));
  EXPECT_EQ(getpixel(shown, 105 + 400, 79), makecol(0, 0, 0));
  // The buffer is left black for the first screen.
  EXPECT_EQ(getpixel(shell.buffer, 505, 380), makecol(0, 0, 0));
  EXPECT_EQ(shell.buffer->w, 1024);
  EXPECT_EQ(shell.buffer->h, 768);
}

TEST_F(AssetsTest, ThePlayerIsTurnedClockwiseInEighths) {
  ASSERT_EQ(init(), 1);
  int nose = makecol(240, 120, 40);
  // The placeholder figure's nose points up (x 13..16, y 0..6); a quarter turn clockwise
  // points it right, a half turn down, three quarters left.
  struct Case { int n, x, y; } cases[] = {{0, 14, 2}, {2, 27, 14}, {4, 15, 27}, {6, 2, 15}};
  // In a 30 x 30 picture a quarter turn clockwise takes (x, y) to (29 - y, x), so the nose point
  // (14, 2) goes to (27, 14), then (15, 27), then (2, 15).
  for (auto c : cases) {
    ASSERT_NE(shell.avatar[c.n], nullptr);
    EXPECT_EQ(shell.avatar[c.n]->w, 30);
    EXPECT_EQ(shell.avatar[c.n]->h, 30);
    EXPECT_EQ(getpixel(shell.avatar[c.n], c.x, c.y), nose) << "avatar " << c.n;
  }
  // Rules out a figure that was copied without being turned.
  EXPECT_NE(getpixel(shell.avatar[2], 14, 2), nose);
  // An eighth turn: the nose is up and to the right.
  EXPECT_EQ(getpixel(shell.avatar[1], 24, 5), nose);
  // Turned back by an eighth, this corner falls outside the source picture, so it must hold the
  // mask colour.
  EXPECT_EQ(getpixel(shell.avatar[1], 0, 0), makecol(255, 0, 255));
}

TEST_F(AssetsTest, SwordFramesAreCutThenTurned) {
  ASSERT_EQ(init(), 1);
  // The expected blue parts are 40, 53, 66 and 79, so a frame cut from the wrong place in the
  // sheet shows.
  for (int f = 0; f < 4; ++f) {
    ASSERT_NE(shell.sword[f], nullptr);
    // Frame f of the one-row sheet: its square's colour at the middle.
    EXPECT_EQ(getpixel(shell.sword[f], 40, 40), makecol(200, 200, 40 + f * 13 % 200)) << f;
    EXPECT_EQ(getpixel(shell.sword[f], 2, 2), makecol(255, 0, 255));
    // Turn n of frame f is at n * 4 + f, so turn 1 of frame 0 is sword[4] and the last is
    // sword[31]. The middle stays in place under a turn, so its colour tells which frame was
    // turned.
    for (int n = 1; n < 8; ++n) {
      BITMAP* b = shell.sword[n * 4 + f];
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->w, 80);
      EXPECT_EQ(getpixel(b, 40, 40), getpixel(shell.sword[f], 40, 40)) << n << " " << f;
    }
  }
  // An eighth turn moves the square's corner off the frame's corner area.
  EXPECT_EQ(getpixel(shell.sword[4], 17, 17), makecol(255, 0, 255));
  // The same point lies inside the unturned square; without this check the one above would also
  // pass for a square too small to reach it.
  EXPECT_NE(getpixel(shell.sword[0], 17, 17), makecol(255, 0, 255));
}

TEST_F(AssetsTest, StatusBarsAreCutFromTheHealthSheet) {
  ASSERT_EQ(init(), 1);
  ASSERT_NE(shell.statbar, nullptr);
  EXPECT_EQ(shell.statbar->w, 100);
  EXPECT_EQ(shell.statbar->h, 15);
  for (int k = 0; k < 2; ++k) {
    ASSERT_NE(shell.stream[k], nullptr);
    EXPECT_EQ(shell.stream[k]->w, 1);
    EXPECT_EQ(shell.stream[k]->h, 15);
  }
  // Row 7 is the middle of 15. The two colours also fix the order: red first, blue second.
  EXPECT_EQ(getpixel(shell.stream[0], 0, 7), makecol(200, 0, 0));
  EXPECT_EQ(getpixel(shell.stream[1], 0, 7), makecol(0, 0, 200));
  for (SAMPLE* s : shell.sfx) EXPECT_NE(s, nullptr);
  for (SAMPLE* s : shell.music) EXPECT_NE(s, nullptr);
  EXPECT_NE(shell.splash, nullptr);
}

// The journal count and the selected spell start at wrong values, so the checks show that init()
// writes them and does not merely find zeros.
TEST_F(AssetsTest, StartupDefaults) {
  goods.Items[3].type = itemtype::melee;
  goods.Items[5].type = itemtype::melee;
  data.Players.journalCount = 7;
  data.Players.selectedSpell = 9;
  ASSERT_EQ(init(), 1);
  EXPECT_EQ(data.Players.level, 1);
  EXPECT_EQ(data.Players.health, 30);
  EXPECT_EQ(data.Players.maxHealth, 30);
  EXPECT_EQ(data.Players.torsoFrame, 1);
  EXPECT_EQ(data.Players.legsFrame, 1);
  EXPECT_EQ(data.Players.feetFrame, 1);
  EXPECT_EQ(data.Players.weaponFrame, 0);
  EXPECT_EQ(data.Players.selectedSpell, 1);
  EXPECT_EQ(data.Players.journalCount, 0);
  // The activator names, and nothing for the others (the forge has no name).
  struct Name { int type; const char* name; } names[] = {
      {1, "Bed"},    {2, "Bed"},     {3, "Wooden Stool"}, {4, "Bed"},     {5, "Bed"},
      {10, "Wooden Chest"}, {15, "Iron Ore"}, {18, "Oak Tree"}, {20, "Bedroll"},
      {21, "Bedroll"}, {0, ""},     {19, ""},  {27, ""},     {999, ""}};
  for (auto n : names) EXPECT_STREQ(world.Activators[n.type], n.name) << n.type;
  ASSERT_EQ(goods.Inventorys.count, 3);
  EXPECT_EQ(goods.Inventorys.items[0], 1);
  EXPECT_EQ(goods.Inventorys.items[1], 2);
  EXPECT_EQ(goods.Inventorys.items[2], 4);
  // The equipment frames are numbered.
  EXPECT_EQ(goods.Items[5].frame, 2);
  // The way back from frame to item: item 5 is the second melee item, so it has frame 2, and entry
  // 2 names item 5.
  EXPECT_EQ(goods.wepnums[2], 5);
}

// The count is tried below zero and above the table's size: 5000 marks 1000 people and -3 marks
// none.
TEST_F(AssetsTest, PeopleMarkedAliveUpToTheTable) {
  struct Case { int used, alive; } cases[] = {{0, 0}, {5, 5}, {1000, 1000}, {5000, 1000}, {-3, 0}};
  for (auto c : cases) {
    // Starts each case afresh, so that people marked by one case are not counted in the next. The
    // count is set after the reset and before init(), which reads it.
    quit();
    resetall();
    data.UsedNpcs = c.used;
    ASSERT_EQ(init(), 1);
    // The first counts marks anywhere, the second the unbroken run from entry 0. Only when both
    // equal the expected number are exactly the first entries marked: for 5, entries 0 to 4.
    int alive = 0, leading = 0;
    for (const People& p : people.Peoples) alive += p.state == 1;
    while (leading < PEOPLE && people.Peoples[leading].state == 1) ++leading;
    EXPECT_EQ(alive, c.alive) << "UsedNpcs " << c.used;
    EXPECT_EQ(leading, c.alive) << "UsedNpcs " << c.used;
  }
}

}  // namespace
