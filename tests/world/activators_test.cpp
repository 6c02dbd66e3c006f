// Activators: the sleep screen and its clock, the stool, doors (the house door, the password
// door, the quest door), ore and its counter, trees, and the horses.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "items/items.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "support/clicks.h"
#include "world/world.h"

using namespace game;
using testsupport::runscript;

namespace {

// Fixture for calling activator code directly, without the game loop: each test begins in a fresh
// cell 2, sets the shared world, data and goods records by hand, calls activate() or a screen
// function, and reads the same records back. Time, input, sounds and messages come from the
// headless platform.
class ActivatorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writepanels();
    makecell(2);
  }
  // The player stands on tile `tile` of the current cell, which holds activator `type`
  // referring to record `ref`.
  void standon(int tile, int type, int ref) {
    // makecell() must have chosen the current cell first, since both maps written here belong to
    // it. facing is set by hand because no frame runs before activate().
    world.curtile = tile;
    world.Cells[world.CurCell].activatorMap[tile] = type;
    world.Cells[world.CurCell].refMap[tile] = ref;
    world.facing = type;
  }
  int played(const char* name) const {
    // Counts the play events of one sound since the log was last restarted; other kinds of event
    // do not count.
    int n = 0;
    for (const auto& e : headless::sounds()) n += e.what == 'p' && e.name == name;
    return n;
  }
};

}  // namespace

TEST_F(ActivatorTest, SleepingPassesTheChosenHoursAndTurnsAmPmAtTwelve) {
  // h, m and p are the clock before, eh and ep the hour and half of the day after. The minutes
  // have no expected value of their own: they must stay as they were.
  struct Case {
    const char* what;
    int h, m, p;
    std::string script;  // after the screen opens
    int eh, ep, slept;
  };
  // The half of the day turns on reaching 12, not on leaving it: two hours from 11:20 PM pass
  // 12:20 AM and end at 1:20 AM. 25 hours are a full day back to 11:20 PM and one more to 12:20
  // AM. The sleep button sets sleeped even when no hours were chosen, whereas cancel and Escape
  // drop hours already chosen. The last click, at x 410, falls one pixel left of the slider's left
  // end at 411.
  const Case cases[] = {
      {"two hours from 11:20 PM", 11, 20, 1,
       "10 click 423 270 30\n60 " + testsupport::click(places::sleep_sleep, 30) + "\n", 1, 0, 1},
      {"25 hours, the slider's right end", 11, 20, 1,
       "10 click 729 270 30\n60 " + testsupport::click(places::sleep_sleep, 30) + "\n", 12, 0, 1},
      {"one hour at the slider's left end", 11, 20, 0,
       "10 click 411 270 30\n60 " + testsupport::click(places::sleep_sleep, 30) + "\n", 12, 1, 1},
      {"the sleep button alone passes no time", 4, 20, 1,
       "10 " + testsupport::click(places::sleep_sleep, 30) + "\n", 4, 1, 1},
      {"cancel", 4, 20, 1,
       "10 click 423 270 30\n60 " + testsupport::click(places::sleep_cancel, 30) + "\n", 4, 1, 0},
      {"escape", 4, 20, 1, "10 click 423 270 30\n60 tap ESC 30\n", 4, 1, 0},
      {"a click beside the track", 4, 20, 1, "10 click 410 270 30\n60 " + testsupport::click(places::sleep_sleep, 30) + "\n", 4, 1, 1},
  };
  for (const Case& c : cases) {
    world.hours = c.h;
    world.minutes = c.m;
    world.pm = c.p;
    // The cases share one world, so a 1 left by an earlier case would hide a sleep that was not
    // recorded.
    world.sleeped = 0;
    runscript(c.script + "+100 end\n");
    sleepact();
    EXPECT_EQ(world.hours, c.eh) << c.what;
    EXPECT_EQ(world.minutes, c.m) << c.what;
    EXPECT_EQ(world.pm, c.ep) << c.what;
    EXPECT_EQ(world.sleeped, c.slept) << c.what;
    // The click or the Escape that closed the screen has been let go.
    EXPECT_FALSE(plat::mouse_b() & 1) << c.what;
    EXPECT_FALSE(plat::key(KEY_ESC)) << c.what;
  }
}

TEST_F(ActivatorTest, TheSleepScreenShowsTheHoursOverTheView) {
  runscript("100 click 440 270\n400 move 300 300\n500 tap ESC\n700 end\n");
  sleepact();
  EXPECT_TRUE(testsupport::textshown(570, 300, "3"));
  EXPECT_EQ(screens::shown(405, 155), screens::colours().sleep);
  EXPECT_EQ(screens::shown(380, 70), screens::colours().view);
  EXPECT_EQ(screens::shown(10, 700), screens::colours().backdrop);
  // x is 442, two pixels right of the click at 440, so the slider's colour is looked for where the
  // hours were chosen.
  EXPECT_EQ(screens::shown(410 + 30 + 2, 262), screens::colours().slider);
}

TEST_F(ActivatorTest, BedsOpenTheSleepScreen) {
  standon(10, 4, 0);
  // The script presses only the sleep button; sleeped is then enough to show that activate()
  // opened the screen.
  runscript("100 " + testsupport::click(places::sleep_sleep) + "\n400 end\n");
  activate();
  EXPECT_EQ(world.sleeped, 1);
}

TEST_F(ActivatorTest, TheStoolSeatsThePlayerFacingBack) {
  data.Players.posX = 105;
  data.Players.posY = 105;
  data.Players.direction = 1;
  // The faced point is one 80-pixel tile east of the player, 105 + 80 = 185. Sitting moves the
  // player onto it and turns them from direction 1 to 2.
  world.facingx = 185;
  world.facingy = 105;
  world.facing = act::stool;
  activate();
  EXPECT_EQ(world.sitting, 1);
  EXPECT_EQ(data.Players.posX, 185);
  EXPECT_EQ(data.Players.posY, 105);
  EXPECT_EQ(data.Players.direction, 2);
}

TEST_F(ActivatorTest, DoorsLeadWhereTheirRecordsSay) {
  struct Case {
    const char* what;
    int type, ref;
    std::vector<int> quests;
    // Kept apart from the length of quests, so that a slot beyond the count can hold a number, as
    // in the case {1, 9} with a count of 1.
    int questcount;
    int doorcell;
    int ecell, ex, ey;  // where the player ends (cell 2 and (100, 100): stayed)
  };
  // Door records count tiles from 1 and put the player 25 pixels into the tile: column 3 gives 3 *
  // 80 - 55 = 185, which is 2 * 80 + 25. The house door is held shut by quest 1 in the first slot
  // only. The quest door takes the first slot that matches, so {4, 3} leads to cell 16 and {3, 4}
  // to cell 14. A reference or destination outside its table leaves the player in place.
  const Case cases[] = {
      {"a plain door", 6, 5, {2}, 1, 9, 9, 3 * 80 - 55, 2 * 80 - 55},
      {"stairs", 23, 5, {1}, 1, 9, 9, 3 * 80 - 55, 2 * 80 - 55},
      {"the house door during quest 1", 8, 5, {1, 2}, 2, 9, 2, 100, 100},
      {"the house door with quest 1 later", 8, 5, {2, 1}, 2, 9, 9, 3 * 80 - 55, 2 * 80 - 55},
      {"the quest door with quests 4 and 3", 27, 5, {4, 3}, 2, 9, 16, 4 * 80 - 55, 8 * 80 - 55},
      {"the quest door with quests 3 and 4", 27, 5, {3, 4}, 2, 9, 14, 4 * 80 - 55, 8 * 80 - 55},
      {"the quest door with none of its quests", 27, 5, {1, 2}, 2, 9, 2, 100, 100},
      {"the quest door reads one slot past the last", 27, 5, {1, 9}, 1, 9, 32, 3 * 80 - 55,
       10 * 80 - 55},
      {"a reference past the door table", 6, 1000, {2}, 1, 9, 2, 100, 100},
      {"a negative reference", 6, -1, {2}, 1, 9, 2, 100, 100},
      {"a destination past the cell table", 6, 5, {2}, 1, 1000, 2, 100, 100},
      {"the quest door with a reference past the table", 27, 1000, {4}, 1, 9, 2, 100, 100},
  };
  for (const Case& c : cases) {
    makecell(2);
    // The cells the doors lead to hold the tiles they lead to (the quest door's rows 8
    // and 10 too); a destination outside its cell is taken at its nearest tile.
    for (int d : {9, 14, 16, 32}) world.Cells[d].width = world.Cells[d].height = 12;
    // Passing a door writes 2 here, so starting from 0 tells a passed door from a refused one.
    world.oldcell = 0;
    data.Players.posX = data.Players.posY = 100;
    // The quest lists are shorter than the array; without clearing, quests of the previous case
    // would stay in the later slots.
    std::memset(data.Players.activeQuests, 0, sizeof data.Players.activeQuests);
    for (std::size_t k = 0; k < c.quests.size(); ++k)
      data.Players.activeQuests[k] = c.quests[k];
    data.Players.questCount = c.questcount;
    // Written anew for every case because the quest door overwrites the record it goes through.
    world.Doors[5] = {3, 2, c.doorcell};
    standon(12, c.type, c.ref);
    // Restarts the sound log, so that played() counts this case alone.
    headless::start();
    activate();
    EXPECT_EQ(world.CurCell, c.ecell) << c.what;
    EXPECT_EQ(data.Players.posX, c.ex) << c.what;
    EXPECT_EQ(data.Players.posY, c.ey) << c.what;
    // No case has a door leading to cell 2, so ending there means the door was refused.
    bool passed = c.ecell != 2;
    EXPECT_EQ(world.oldcell, passed ? 2 : 0) << c.what;
    EXPECT_EQ(played("door.wav"), passed ? 1 : 0) << c.what;
    if (c.type == act::questdoor) {
      EXPECT_EQ(world.pwrd, passed ? 1 : 0) << c.what;
    }
  }
  // The quest door keeps the destination it last wrote.
  EXPECT_EQ(world.Doors[5].cell, 9);
  makecell(2);
  data.Players.activeQuests[0] = 4;
  standon(12, act::questdoor, 5);
  activate();
  EXPECT_EQ(world.Doors[5].x, 4);
  EXPECT_EQ(world.Doors[5].y, 8);
  EXPECT_EQ(world.Doors[5].cell, 16);
}

TEST_F(ActivatorTest, ThePasswordDoorOpensOnlyForTheWord) {
  struct Case {
    const char* what;
    std::string keys;  // typed after the box has opened
    int pass;
  };
  // Only the beginning of what was typed has to match, so extra letters after the word do no harm.
  // Digits are dropped before the comparison, and small and capital letters differ. Escape refuses
  // even the right word, and keys sent at time 0 are lost because the box does not take them yet.
  const Case cases[] = {
      {"the word", "300 type moonlake\n+10 tap ENTER\n", 1},
      {"the word and more letters", "300 type moonlake shore\n+10 tap ENTER\n", 1},
      {"in capitals", "300 type MOONLAKE\n+10 tap ENTER\n", 0},
      {"one letter short", "300 type moonlak\n+10 tap ENTER\n", 0},
      {"mended with backspace",
       "300 type moonlakx\n+10 tap BACKSPACE\n+200 type e\n+10 tap ENTER\n", 1},
      {"digits are not typed", "300 type moon1lake\n+10 tap ENTER\n", 1},
      {"escape", "300 type moonlake\n+10 tap ESC\n", 0},
      {"typed before the box was ready", "0 type moonlake\n300 tap ENTER\n", 0},
  };
  for (const Case& c : cases) {
    makecell(2);
    world.Doors[3] = {2, 2, 11};
    standon(20, act::passworddoor, 3);
    runscript(c.keys + "+300 end\n");
    activate();
    EXPECT_EQ(world.pwrd, c.pass) << c.what;
    EXPECT_EQ(world.CurCell, c.pass ? 11 : 2) << c.what;
    EXPECT_FALSE(plat::key(KEY_ESC)) << c.what;
  }
}

TEST_F(ActivatorTest, ThePasswordBoxShowsWhatIsTyped) {
  runscript("300 type moon\n1000 end\n");
  // Nothing presses Enter or Escape, so the box is still open when the script runs out, and the
  // exception ends the call. The checks below therefore see the box with its text.
  EXPECT_THROW(openPDoor(), headless::ScriptEnd);
  EXPECT_EQ(screens::shown(315, 137), screens::colours().pword);
  EXPECT_TRUE(testsupport::textshown(332, 164, "moon"));
}

TEST_F(ActivatorTest, AMissingPasswordBoxKeepsTheDoorShut) {
  std::remove("pword.bmp");
  standon(20, act::passworddoor, 3);
  // The record is a valid one, so staying in cell 2 comes from the missing picture and not from a
  // refused destination.
  world.Doors[3] = {2, 2, 11};
  activate();
  EXPECT_EQ(world.CurCell, 2);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Bitmap not found");
}

TEST_F(ActivatorTest, OreNeedsAPickaxeAndComesBackAfterItsCountdown) {
  data.Players.skills[Mine] = 60;
  world.facing = act::ore;
  activate();
  EXPECT_STREQ(world.screenmessage, "Need a Pickaxe equiped");
  EXPECT_EQ(goods.Inventorys.count, 0);

  data.Players.weaponFrame = 4;
  long t0 = headless::now_ms();
  activate();
  // The waits in these tests fit 40 ms for each point of skill below 100: skill 60 gives 40 * 40 =
  // 1600 ms, 75 gives 1000 and 50 gives 2000.
  EXPECT_GE(headless::now_ms() - t0, 1600);
  EXPECT_LT(headless::now_ms() - t0, 1610);
  EXPECT_EQ(goods.Inventorys.count, 1);
  EXPECT_EQ(goods.Inventorys.items[0], 10);
  // The countdown is indexed by cell, and ore is refused while it runs.
  EXPECT_EQ(world.minerest[2], 100);
  EXPECT_EQ(played("mine.wav"), 1);
  EXPECT_EQ(played("mineyay.wav"), 1);

  // Clears the old text, so the message checked next must come from this attempt.
  showmessage("");
  activate();
  EXPECT_STREQ(world.screenmessage, "No Ore in this mine");
  EXPECT_EQ(goods.Inventorys.count, 1);

  // Every vein of another cell has its own counter; a skill of 100 or more does not wait.
  makecell(3);
  data.Players.skills[Mine] = 120;
  t0 = headless::now_ms();
  activate();
  EXPECT_LT(headless::now_ms() - t0, 5);
  EXPECT_EQ(goods.Inventorys.count, 2);
  EXPECT_EQ(world.minerest[3], 100);
  EXPECT_EQ(world.minerest[2], 100);
}

TEST_F(ActivatorTest, TreesNeedAnAxeAndNeverRunOut) {
  world.facing = act::tree;
  data.Players.weaponFrame = 4;
  activate();
  EXPECT_STREQ(world.screenmessage, "Need an Axe equiped");
  data.Players.weaponFrame = 5;
  data.Players.skills[Lumberjack] = 75;
  // Three attempts in a row with no reset between them: a countdown like that of ore would refuse
  // the second.
  for (int k = 0; k < 3; ++k) {
    long t0 = headless::now_ms();
    activate();
    EXPECT_GE(headless::now_ms() - t0, 1000);
  }
  EXPECT_EQ(goods.Inventorys.count, 3);
  EXPECT_EQ(goods.Inventorys.items[2], 11);
  EXPECT_TRUE(headless::sounds().empty());
}

// With the pack full nothing is worked and nothing is spent: the vein stays ready, no time
// passes, and the item comes as soon as there is room.
TEST_F(ActivatorTest, AFullPackLeavesOreAndWoodWhereTheyAre) {
  struct Case {
    const char* what;
    int type, weapon, item;
  } cases[] = {
      {"ore", act::ore, 4, 10},
      {"wood", act::tree, 5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.minerest[2] = 0;
    data.Players.weaponFrame = c.weapon;
    // Both skills are set so that either kind of work takes the same 2000 ms.
    data.Players.skills[Mine] = data.Players.skills[Lumberjack] = 50;
    for (int k = 0; k < PACK; ++k) goods.Inventorys.items[k] = 1;
    goods.Inventorys.count = PACK;
    world.facing = c.type;
    showmessage("");
    // Restarts the clock as well as the sound log; the times below are read straight from now_ms()
    // without a start value.
    headless::start();
    activate();
    EXPECT_STREQ(world.screenmessage, "Your pack is full");
    EXPECT_EQ(goods.Inventorys.count, PACK);
    EXPECT_EQ(world.minerest[2], 0);
    EXPECT_LT(headless::now_ms(), 5);
    EXPECT_TRUE(headless::sounds().empty());

    // The slot and the count change together: 0 marks the slot as empty, and the new item is
    // expected in exactly that slot.
    goods.Inventorys.items[PACK - 1] = 0;
    goods.Inventorys.count = PACK - 1;
    activate();
    EXPECT_EQ(goods.Inventorys.count, PACK);
    EXPECT_EQ(goods.Inventorys.items[PACK - 1], c.item);
    // The refused attempt took under 5 ms of this clock, so the rest is the work of the second
    // one.
    EXPECT_GE(headless::now_ms(), 2000);
    EXPECT_EQ(world.minerest[2], c.type == act::ore ? 100 : 0);
  }
}

TEST_F(ActivatorTest, HorsesAreDrawnOnlyInTheirOwnCellAndNeverInCellZero) {
  const int view = screens::colours().view;
  makecell(5);
  // A horse is two tiles wide: from x 160 its left half covers 160 to 239 and its right half
  // starts at 240, hence the probes at 170 and 250.
  world.Horses[0] = {160, 80, 5};
  world.Horses[1] = {320, 320, 6};
  updatehorses();
  EXPECT_NE(getpixel(world.scroll, 170, 100), view);  // left half
  EXPECT_NE(getpixel(world.scroll, 250, 100), view);  // right half
  EXPECT_EQ(getpixel(world.scroll, 330, 330), view);  // the horse of cell 6

  makecell(0);
  // Cell 0 marks a free slot, so even a horse with a real position there must not be drawn.
  world.Horses[2] = {160, 80, 0};
  updatehorses();
  EXPECT_EQ(getpixel(world.scroll, 170, 100), view);
  EXPECT_EQ(getpixel(world.scroll, 10, 10), view);  // free slots stand at (0, 0) of cell 0
}
