// What the fuzz targets and the sweeps found, kept as cases: values from a data file or a
// save far outside anything the game makes, each of which used to overflow an int (and then
// crash in the library's drawing, or read outside a picture). Each must now be handled: the
// game goes on for a frame, and what it shows or holds stays inside the map.
#include <allegro.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "dialogue/dialogue.h"
#include "people/people.h"
#include "story/story.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "robustness/refworld.h"
#include "robustness/refworldtest.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"
#include "jsonlines.h"

using namespace game;
using testsupport::readfile;
using testsupport::runscript;
using testsupport::writefile;

namespace {

class FindingTest : public RefWorldTest {
 protected:
  // Plays frames under `script` until it ends; false if the game ended instead.
  static void play(const char* script) {
    runscript(script);
    try {
      for (int k = 0; k < 40; ++k)
        if (frame()) break;
    } catch (const headless::ScriptEnd&) {
    }
    headless::clear_script();
  }

  // Play starts in `cell` on tile (col, row), its track playing.
  static void enter(int cell, int col, int row) {
    world.CurCell = cell;
    data.Players.posX = col * TILE + 25;
    data.Players.posY = row * TILE + 25;
    world.x = world.y = 0;
    runscript("50 tap ENTER 40\n");  // closes the message box of a cell not built whole
    loadcell();
    headless::clear_script();
    placeview();
    startplay();
  }

};

// The save fuzz target and the byte sweep of a save found these: a save of the older layout
// (no checksum) whose position or view lies far outside its cell.
TEST_F(FindingTest, ASaveWithThePlayerFarOutsideTheCellLoadsWithThePlayerOnTheMap) {
  enter(1, 3, 3);  // the cellar: 11 x 9 tiles, 880 x 720 pixels
  runscript("0 down 2\n+40 up 2\n+300 end\n");
  savegame();
  std::string ref = readfile("Save2.svg");
  ASSERT_EQ(static_cast<long>(ref.size()), SAVESIZE);
  std::memset(&ref[100], 0, 8);  // the older layout, read unchecked
  struct Case {
    int32_t posx, posy, vx, vy;
  } cases[] = {
      {265, INT_MIN + 395, 0, 0},  // the input the fuzzer found: the figure's row overflowed
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {-1, -80, -640, -560},
      {5000, 100, 4000, 0},
  };
  for (const Case& c : cases) {
    std::string save = ref;
    std::memcpy(&save[200], &c.posx, 4);
    std::memcpy(&save[204], &c.posy, 4);
    std::memcpy(&save[472780], &c.vx, 4);
    std::memcpy(&save[472784], &c.vy, 4);
    writefile("Save2.svg", save);
    runscript("0 down 2\n+40 up 2\n+300 end\n");
    ASSERT_EQ(loadgame(), 1);
    EXPECT_TRUE(inrange(data.Players.posX, 880) && inrange(data.Players.posY, 720))
        << data.Players.posX << "," << data.Players.posY;
    EXPECT_TRUE(inrange(world.x, 880) && inrange(world.y, 720)) << world.x << "," << world.y;
    play("0 down W\n+200 up W\n+100 end\n");
  }
}

// The byte sweep of a save found this under the sanitizers: a mine countdown of INT_MIN,
// which the frame's countdown took one further, past the int range.
TEST_F(FindingTest, ASaveWithANegativeMineCountdownLoadsItAsReady) {
  enter(1, 3, 3);
  runscript("0 down 2\n+40 up 2\n+300 end\n");
  savegame();
  std::string save = readfile("Save2.svg");
  std::memset(&save[100], 0, 8);  // the older layout, read unchecked
  for (int32_t m : {INT_MIN, -1}) {
    std::memcpy(&save[472788 + 4 * 1], &m, 4);  // cell 1's countdown
    writefile("Save2.svg", save);
    runscript("0 down 2\n+40 up 2\n+300 end\n");
    ASSERT_EQ(loadgame(), 1);
    EXPECT_EQ(world.minerest[1], 0) << m;
    play("0 down S\n+100 up S\n+100 end\n");
    EXPECT_EQ(world.minerest[1], 0);
  }
}

// The save-play target found this once it checked the invariants of play: a save whose view
// does not show the player (who stood on their tile, unseen).
TEST_F(FindingTest, ASaveWhoseViewMissesThePlayerLoadsWithTheViewOnThem) {
  enter(1, 3, 3);  // the cellar: 11 x 9 tiles, the view at most (240, 160)
  runscript("0 down 2\n+40 up 2\n+300 end\n");
  savegame();
  std::string ref = readfile("Save2.svg");
  std::memset(&ref[100], 0, 8);  // the older layout, read unchecked
  struct Case {
    int32_t col, row, vx, vy;
  } cases[] = {{5, 1, 0, 160}, {10, 8, 0, 0}, {0, 0, 240, 160}, {3, 3, 0, 0}};
  for (const Case& c : cases) {
    std::string save = ref;
    int32_t px = c.col * TILE + 25, py = c.row * TILE + 25;
    std::memcpy(&save[200], &px, 4);
    std::memcpy(&save[204], &py, 4);
    std::memcpy(&save[472780], &c.vx, 4);
    std::memcpy(&save[472784], &c.vy, 4);
    writefile("Save2.svg", save);
    runscript("0 down 2\n+40 up 2\n+300 end\n");
    ASSERT_EQ(loadgame(), 1);
    EXPECT_TRUE(c.col * TILE >= world.x && c.col * TILE + TILE <= world.x + 640 &&
                c.row * TILE >= world.y && c.row * TILE + TILE <= world.y + 560)
        << c.col << "," << c.row << ": view " << world.x << "," << world.y;
    if (c.col == 3) {
      EXPECT_EQ(world.x, 0);  // a view that shows the player stays
      EXPECT_EQ(world.y, 0);
    }
    play("0 tap S 50\n+100 end\n");
  }
}

// The save-play target found this once it checked the invariants of play: a save whose gold
// or bounty is below nothing (a count of coins never is).
TEST_F(FindingTest, ASaveWithNegativeGoldOrBountyLoadsThemAsNone) {
  enter(1, 3, 3);
  runscript("0 down 2\n+40 up 2\n+300 end\n");
  savegame();
  std::string save = readfile("Save2.svg");
  std::memset(&save[100], 0, 8);  // the older layout, read unchecked
  for (int32_t v : {INT_MIN, -1}) {
    std::memcpy(&save[200 + offsetof(Player, gold)], &v, 4);
    std::memcpy(&save[200 + offsetof(Player, bounty)], &v, 4);
    writefile("Save2.svg", save);
    runscript("0 down 2\n+40 up 2\n+300 end\n");
    ASSERT_EQ(loadgame(), 1);
    EXPECT_EQ(data.Players.gold, 0) << v;
    EXPECT_EQ(data.Players.bounty, 0) << v;
    play("0 down S\n+100 up S\n+100 end\n");
  }
}

// The people fuzz target found these: an NPC record whose picture number (its type) is far
// past the people sheet. The person is drawn as nothing, and the frame goes on.
TEST_F(FindingTest, APersonWhosePictureIsFarPastTheSheetIsNotDrawn) {
  for (int32_t type : {408768968, INT_MAX, INT_MIN}) {
    people.NPCs[1].type = type;  // the merchant standing on tile (1, 3) of cell 0
    enter(0, 1, 4);
    play("0 tap SPACE 50\n+100 end\n");
    BITMAP* shown = headless::last_frame();
    ASSERT_NE(shown, nullptr);
    // The merchant's picture would cover the 30 x 30 square 25 pixels into its tile; the
    // ground shows there.
    int px = 1 * TILE + 40 - world.x + 360, py = 3 * TILE + 40 - world.y + 50;
    int ground = world.Cells[0].tileMap[3 * 8 + 1];
    EXPECT_EQ(getpixel(shown, px, py), testsupport::tilecolour(ground)) << type;
  }
}

// The save fuzz target found these: a player record (as a save of the older layout may hold
// it) whose level, armour and attribute modifiers are near the int limit, struck by a
// person and striking back; and a person whose level is as large. The save-play target
// found a strength as far out: the wait between the player's strikes overflowed.
TEST_F(FindingTest, StrikesBetweenRecordsNearTheIntLimitDoNotWrap) {
  struct Case {
    int32_t level, armor, mod, npclevel;
  } cases[] = {
      {1862271032, 0, 0, 2},  // the input the fuzzer found: twice the level overflowed
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    data.Players.level = c.level;
    data.Players.armorClass = c.armor;
    data.Players.agilityMod = data.Players.strengthMod = data.Players.strength = c.mod;
    data.Players.health = data.Players.maxHealth = 30;
    people.NPCs[3].level = c.npclevel;
    people.NPCs[3].health = INT_MAX;
    people.NPCs[3].hostility = 1;
    enter(1, 4, 4);  // beside the cellar rat on tile (5, 4)
    play("0 click 720 400 60\n+300 click 720 400 60\n+2000 end\n");
    EXPECT_LE(data.Players.health, 30);
    EXPECT_GE(data.Players.health, 0);
  }
}

// The save-play target found this: a save whose cell is one the world cannot build (255, of
// no tiles) shows an empty view of 640 x 560, where a load keeps the player; walking took
// them on past its bottom edge, so the game saved there loaded back elsewhere.
TEST_F(FindingTest, WalkingInACellThatCannotBeBuiltStaysInItsEmptyView) {
  ASSERT_FALSE(buildable(255));
  enter(255, 3, 5);
  play("0 down S\n+3000 up S\n+10 down D\n+3000 up D\n+100 end\n");
  EXPECT_EQ(world.CurCell, 255);
  EXPECT_LE(data.Players.posY, 559);
  EXPECT_LE(data.Players.posX, 639);
  EXPECT_EQ(world.x, 0);
  EXPECT_EQ(world.y, 0);
}

// Data reaching past what any cell holds: a door whose destination lies beyond the int
// range in tiles, a neighbour cell a million rows tall, a spell whose animation row and
// magnitude are past any sheet or purse. Each used to overflow; now each is taken at the
// bound and the game goes on. A door's destination is taken inside its cell (the checks of
// play found it left the player far outside the map).
TEST_F(FindingTest, DataFarPastEveryBoundIsTakenAtTheBound) {
  // The door on tile (7, 5) of cell 0 (record 1), into the cellar of 11 x 9 tiles.
  struct Door {
    int32_t x, y, col, row;
  } doors[] = {{INT_MAX, INT_MIN, 10, 0}, {0, 9, 0, 8}, {12, 10, 10, 8}, {4, 3, 3, 2}};
  for (const Door& d : doors) {
    world.Doors[1] = {d.x, d.y, 1};
    enter(0, 6, 5);
    play("0 down D\n+100 up D\n+50 tap SPACE 80\n+200 end\n");
    EXPECT_EQ(world.CurCell, 1);
    EXPECT_EQ(data.Players.posX, d.col * TILE + 25) << d.x;
    EXPECT_EQ(data.Players.posY, d.row * TILE + 25) << d.y;
  }

  // Cell 0's north neighbour: one column, 2^31 - 1 rows (built with the 1000 that fit).
  world.Cells[5] = world.Cells[2];
  world.Cells[5].width = 1;
  world.Cells[5].height = INT_MAX;
  world.Cells[0].north = 5;
  std::memset(world.Cells[0].staticMap, 0, sizeof world.Cells[0].staticMap);
  enter(0, 0, 0);
  play("0 down W\n+30 up W\n+100 tap ENTER 40\n+100 end\n");  // Enter: the message box
  EXPECT_EQ(world.CurCell, 5);
  EXPECT_NE(world.scroll, nullptr);
  EXPECT_EQ(data.Players.posY, 1000 * TILE - 55);

  // Casting: a damage spell at the caster with a huge row and magnitude.
  people.Spells[0] = Spell{"Ruin", INT_MAX / 2, 1, INT_MIN, 1};
  data.Players.mana = data.Players.maxMana = 100;
  data.Players.skills[Destruction] = 100;
  enter(0, 2, 4);
  runscript("3000 end\n");
  int cast = 0;
  try {
    cast = castspell(0);  // a Destruction of 80 and more never fails
  } catch (const headless::ScriptEnd&) {
  }
  headless::clear_script();
  EXPECT_EQ(cast, 1);
  EXPECT_EQ(data.Players.health, INT_MAX) << "a negative magnitude heals, without wrapping";
}

// The script fuzz target found this in its hour: a displayed text holding the byte 0xFF
// and seven bytes of 0x80..0xBF, which the library took for one UTF-8 character and drew
// for ever (the game hung in the conversation). The game's texts are bytes.
TEST_F(FindingTest, ATextOfBytesThatAreNoUtf8IsDrawn) {
  EXPECT_EQ(get_uformat(), U_ASCII);
  const char text[] = "Hello \xff\xb1\xb1\xb1\xb1\xb1\xb1\xb1 there";
  EXPECT_EQ(drawanswer(text, ANSWERTOP), 1);
  std::strcpy(story.scripts[3], "display \xff\xb1\xb1\xb1\xb1\xb1\xb1\xb1; ");
  runscript("100 click 600 700 40\n+400 end\n");
  try {
    doscript(3);
  } catch (const headless::ScriptEnd&) {
  }
  headless::clear_script();
}

// The source fuzz target found this in the world toolkit: a number in a source file too
// large for any number type (the library refuses it with an error of another kind than a
// parse error) ended the program; it is a fault at its line like any other bad JSON.
TEST(ToolkitFinding, ANumberTooLargeForAnyTypeIsAFaultAtItsLine) {
  for (const char* text : {"[\n1e400\n]", "{\"a\":\n  -1e99999}", "[1, 2,\n\n 9e999999999]"}) {
    worldkit::JsonDoc doc;
    std::string error;
    int line = 0;
    EXPECT_FALSE(worldkit::parsejson(text, "items.json", &doc, &error, &line)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_GE(line, 2) << text;
    EXPECT_LE(line, 3) << text;
  }
}

}  // namespace
