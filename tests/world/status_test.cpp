// The status display: the screen message's 30 frames, the names in the status line, door
// labels, the clock text, and the health and mana bars.
#include <cstring>
#include <string>

#include "world/worldtest.h"

using namespace game;

namespace {

class StatusTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    makecell(0, 8, 7);
    enter(0, 1, 1);
    world.screenmessage[0] = 0;
    world.scounter = 30;
  }
  // gametext() on a black buffer.
  static void draw() {
    clear_to_color(shell.buffer, makecol(0, 0, 0));
    gametext();
  }
  // The status line shows `text` (nothing, for an empty one).
  static bool statusline(const std::string& text) {
    return text.empty() ? blank(shell.buffer, 360, 746, 659, 753, makecol(255, 255, 255))
                        : textdrawn(shell.buffer, 360, 746, text);
  }
};

TEST_F(StatusTest, AMessageIsShownForThirtyFramesThenCleared) {
  showmessage("Your journal has been updated");
  for (int f = 0; f < 30; ++f) {
    draw();
    ASSERT_TRUE(textdrawn(shell.buffer, 500, 480, "Your journal has been updated")) << "frame " << f;
  }
  draw();
  EXPECT_TRUE(blank(shell.buffer, 500, 480, 739, 487, makecol(255, 255, 255)));
  EXPECT_STREQ(world.screenmessage, "");
  // A new message starts its 30 frames again.
  showmessage("Not enough mana or Skill");
  draw();
  EXPECT_TRUE(textdrawn(shell.buffer, 500, 480, "Not enough mana or Skill"));
}

TEST_F(StatusTest, StatusLineNamesWhatIsFaced) {
  world.Cells[0].refMap[world.curtile] = 3;
  world.Doors[3].cell = 5;
  std::strcpy(world.Cells[5].name, "Cellar");
  std::strcpy(world.Activators[23], "Stairs");
  struct Case { int facing; const char* shown; } cases[] = {
      {20, "Bedroll"},
      {10, "Wooden Chest"},
      {3, "Wooden Stool"},
      {19, ""},                    // the forge has no name
      {27, ""},                    // the quest door: its (empty) name and no label
      {6, "Door to: Cellar #3"},   // a door under the player: its label
      {25, "Door to: Cellar #3"},
      {23, "Door to: Cellar #3"},  // drawn over the activator's own name
      {0, ""},
      {5000, ""},                  // a type outside the name table
      {-1, ""},
  };
  for (auto c : cases) {
    world.facing = c.facing;
    draw();
    if (c.facing == 23) {
      // Both texts lie on top of each other.
      BITMAP* both = create_bitmap(300, 8);
      clear_to_color(both, makecol(0, 0, 0));
      textprintf_ex(both, font, 0, 0, makecol(255, 255, 255), -1, "Stairs");
      textprintf_ex(both, font, 0, 0, makecol(255, 255, 255), -1, "Door to: Cellar #3");
      int diff = 0;
      for (int xx = 0; xx < 300; ++xx)
        for (int yy = 0; yy < 8; ++yy)
          diff += getpixel(both, xx, yy) != getpixel(shell.buffer, 360 + xx, 746 + yy);
      EXPECT_EQ(diff, 0);
      destroy_bitmap(both);
      continue;
    }
    EXPECT_TRUE(statusline(c.shown)) << "facing " << c.facing;
  }
}

TEST_F(StatusTest, DoorLabelNeedsAValidDoorAndCell) {
  world.facing = 7;
  struct Case { int ref, cell; } cases[] = {{-1, 5}, {1000, 5}, {3, -2}, {3, 1000}};
  for (auto c : cases) {
    world.Cells[0].refMap[world.curtile] = c.ref;
    world.Doors[3].cell = c.cell;
    draw();
    EXPECT_TRUE(statusline("")) << c.ref << " " << c.cell;
  }
  world.curtile = 5000;  // a player outside the cell
  draw();
  EXPECT_TRUE(statusline(""));
}

TEST_F(StatusTest, StatusLineIsClearedBlack) {
  clear_to_color(shell.buffer, makecol(255, 255, 255));
  world.facing = 0;
  gametext();
  for (int xx = 360; xx <= 660; xx += 10) EXPECT_EQ(getpixel(shell.buffer, xx, 751), 0) << xx;
  for (int xx = 799; xx <= 1000; xx += 10) EXPECT_EQ(getpixel(shell.buffer, xx, 751), 0) << xx;
  EXPECT_EQ(getpixel(shell.buffer, 700, 751), makecol(255, 255, 255));
}

TEST_F(StatusTest, ClockText) {
  struct Case { int h, m, p; const char* shown; } cases[] = {
      {1, 0, 1, "1:00 PM"}, {1, 9, 1, "1:09 PM"}, {1, 25, 1, "1:25 PM"},
      {11, 30, 0, "11:30 AM"}, {12, 5, 0, "12:05 AM"}};
  for (auto c : cases) {
    world.hours = c.h;
    world.minutes = c.m;
    world.pm = c.p;
    draw();
    EXPECT_TRUE(textdrawn(shell.buffer, 360, 734, c.shown)) << c.shown;
  }
}

// Columns of a bar: the pixels of the bar's colour along its middle row from x = 902.
int barcolumns(int top, int colour) {
  int n = 0;
  for (int xx = 902; xx < 1024; ++xx) n += getpixel(shell.buffer, xx, top + 7) == colour;
  return n;
}

TEST_F(StatusTest, BarsFollowTheValuesAndCapThem) {
  int red = makecol(200, 0, 0), blue = makecol(0, 0, 200);
  struct Case { int value, max, columns, after; } cases[] = {
      {50, 100, 47, 50},   // 51 - 4
      {100, 100, 97, 100}, // a full bar
      {150, 100, 100, 100},  // above the maximum: cut, and the bar at most 100 long
      {3, 100, 0, 3},      // below 4 %: no bar
      {-20, 100, 0, -20},
      {10, 0, 0, 0},       // no maximum: an empty bar, and the value capped to it
      {7, 7, 97, 7},
  };
  for (auto c : cases) {
    data.Players.health = c.value;
    data.Players.maxHealth = c.max;
    data.Players.mana = c.value;
    data.Players.maxMana = c.max;
    clear_to_color(shell.buffer, makecol(0, 0, 0));
    statbars();
    EXPECT_EQ(barcolumns(5, red), c.columns) << c.value << "/" << c.max;
    EXPECT_EQ(barcolumns(25, blue), c.columns) << c.value << "/" << c.max;
    EXPECT_EQ(data.Players.health, c.after);
    EXPECT_EQ(data.Players.mana, c.after);
  }
  // The bars' frame is drawn at (900, 5) and (900, 25).
  EXPECT_EQ(getpixel(shell.buffer, 900, 12), makecol(180, 180, 180));
  EXPECT_EQ(getpixel(shell.buffer, 900, 32), makecol(180, 180, 180));
}

TEST_F(StatusTest, RoundstatDoesNotOverflow) {
  EXPECT_EQ(roundstat(50, 100), 51);
  EXPECT_EQ(roundstat(0, 0), 0);
  EXPECT_GT(roundstat(2000000000, 1), 100);
  EXPECT_LT(roundstat(-2000000000, 1), 0);
}

}  // namespace
