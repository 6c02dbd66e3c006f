// The spine: start-up in its order, the frame loop's clock, mana, guard rule, mine
// countdowns, welcome entries and death.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using testsupport::TempDir;

namespace {

class SpineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<TempDir>();
    world.Cells[0].width = 8;
    world.Cells[0].height = 7;
    testsupport::writeworldfiles();
    testsupport::makeassets();
    resetall();
  }
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }
  void play() {
    ASSERT_TRUE(startup());
    startplay();
  }
  std::unique_ptr<TempDir> dir_;
};

}  // namespace

TEST_F(SpineTest, StartupRunsTheIntroThenPlacesThePlayer) {
  play();
  EXPECT_EQ(headless::intro_runs(), 1);
  EXPECT_TRUE(headless::graphics_set());
  EXPECT_EQ(data.Players.posX, 25);
  EXPECT_EQ(data.Players.posY, 25);
  EXPECT_EQ(world.hours, 1);
  EXPECT_EQ(world.minutes, 0);
  EXPECT_EQ(world.pm, 1);
  EXPECT_EQ(shell.begining, 1);
  frame();
  EXPECT_EQ(shell.begining, 0);
}

// The splash and the main menu never come back once they are left: what only they show is
// let go, and nothing play shows.
TEST_F(SpineTest, WhatOnlyTheSplashAndTheMenusShowIsLetGoOnceLeft) {
  ASSERT_TRUE(startup());
  for (BITMAP* b : shell.quorvellogo) EXPECT_NE(b, nullptr);  // a missing one ends start-up
  splashs();
  for (BITMAP* b : shell.quorvellogo) EXPECT_EQ(b, nullptr);
  EXPECT_NE(shell.menu, nullptr);
  startplay();
  for (BITMAP* b : {shell.menu, shell.mainbutt, shell.chara, shell.noyes}) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(shell.splash, nullptr);
  for (BITMAP* b : {shell.buffer, shell.loading, shell.backdrop, shell.options, shell.igbutt,
                    shell.pointer, game::shell.pause, shell.book, world.scroll})
    EXPECT_NE(b, nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(shell.music[k] != nullptr, k == world.playingmus) << k;
  EXPECT_EQ(frame(), 0);
}

TEST_F(SpineTest, SoundFailureEndsStartupWithItsMessage) {
  headless::fail_sound(true);
  EXPECT_FALSE(startup());
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error initializing sound system");
  EXPECT_FALSE(headless::graphics_set());
}

TEST_F(SpineTest, GraphicsFailureShowsTheLibraryErrorInTextMode) {
  headless::fail_graphics(true);
  EXPECT_FALSE(startup());
  EXPECT_TRUE(headless::in_text_mode());
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], plat::last_error());
}

TEST_F(SpineTest, MissingDataFileEndsBeforeTheGraphicsMode) {
  std::remove("Magic.ovd");
  EXPECT_FALSE(startup());
  EXPECT_FALSE(headless::graphics_set());
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SpineTest, AGameMinutePassesEveryTenFrames) {
  play();
  for (int f = 0; f < 9; ++f) frame();
  EXPECT_EQ(world.minutes, 0);
  frame();
  EXPECT_EQ(world.minutes, 1);
  for (int f = 0; f < 80; ++f) frame();
  EXPECT_EQ(world.minutes, 9);
}

TEST_F(SpineTest, HourWrapsAndAmPmFlipsAtTwelve) {
  struct Case { int h, m, p, eh, em, ep; } cases[] = {
      {11, 59, 0, 12, 0, 1},  // 11:59 AM -> 12:00 PM
      {12, 59, 1, 1, 0, 1},   // 12:59 PM -> 1:00 PM, flag unchanged
      {11, 59, 1, 12, 0, 0},  // 11:59 PM -> 12:00 AM
      {3, 14, 1, 3, 15, 1},
  };
  play();
  for (auto c : cases) {
    world.hours = c.h;
    world.minutes = c.m;
    world.pm = c.p;
    world.timecount = 9;
    frame();
    EXPECT_EQ(world.hours, c.eh) << c.h << ":" << c.m;
    EXPECT_EQ(world.minutes, c.em) << c.h << ":" << c.m;
    EXPECT_EQ(world.pm, c.ep) << c.h << ":" << c.m;
  }
}

TEST_F(SpineTest, ManaRegainsOnEveryThirdMinuteAndMayPassTheMaximum) {
  play();
  struct Case { int minute_before, mana, max, expect, wisdom = 9; } cases[] = {
      {2, 50, 55, 59},   // minute becomes 3: regained, above the maximum
      {3, 50, 55, 50},   // minute 4: nothing
      {59, 10, 20, 19},  // minute 0 counts as a multiple of 3
      {5, 55, 55, 55},   // at the maximum: nothing
      // A saved wisdom modifier near the int limit: the mana is held, not wrapped round.
      {2, INT32_MAX - 5, INT32_MAX, INT32_MAX, INT32_MAX},
      {2, INT32_MIN + 5, 0, INT32_MIN, INT32_MIN},
  };
  for (auto c : cases) {
    world.minutes = c.minute_before;
    world.timecount = 9;
    data.Players.wisdomMod = c.wisdom;
    data.Players.mana = c.mana;
    data.Players.maxMana = c.max;
    frame();
    EXPECT_EQ(data.Players.mana, c.expect) << "minute " << c.minute_before;
  }
}

TEST_F(SpineTest, GuardRuleTouchesOnlyRecordsBelowOneHundred) {
  play();
  people.NPCs[7].type = 5;
  people.NPCs[8].type = 5;
  people.NPCs[8].hostility = 1;
  people.NPCs[9].type = 4;
  people.NPCs[150].type = 5;
  frame();
  EXPECT_EQ(people.NPCs[7].hostility, 0);  // no bounty owed yet
  data.Players.bounty = 1;
  frame();
  EXPECT_EQ(people.NPCs[7].hostility, 2);
  EXPECT_EQ(people.NPCs[8].hostility, 1);  // already hostile: stays hostile
  EXPECT_EQ(people.NPCs[9].hostility, 0);
  EXPECT_EQ(people.NPCs[150].hostility, 0);
}

TEST_F(SpineTest, MineCountdownsRunInEveryCell) {
  play();
  world.minerest[0] = 3;
  world.minerest[999] = 100;
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(world.minerest[0], 0);
  EXPECT_EQ(world.minerest[999], 97);
  for (int f = 0; f < 97; ++f) frame();
  EXPECT_EQ(world.minerest[999], 0);
  frame();
  EXPECT_EQ(world.minerest[999], 0);
}

TEST_F(SpineTest, ANewGameWritesTheFourWelcomeEntriesOnce) {
  play();
  shell.first = 1;
  testsupport::runscript("300 click 550 650\n+2000 end\n");  // closes the book they open
  frame();
  EXPECT_EQ(shell.first, 0);
  ASSERT_EQ(data.Players.journalCount, 4);
  for (int k = 0; k < 4; ++k) EXPECT_STREQ(story.journal[k], welcome[k]);
  EXPECT_EQ(std::strlen(welcome[3]), 474u);  // the longest built-in entry
  frame();
  EXPECT_EQ(data.Players.journalCount, 4);
}

// A world's own welcome entries (Welcome.ovd, beside the data files) replace the four
// built-in ones; a count below 0 keeps those, one above the record's ten entries is cut to
// them, and an empty list writes nothing and opens no book.
TEST_F(SpineTest, ANewGameWritesTheWorldsOwnWelcomeEntries) {
  struct Case {
    int32_t count;
    int journal;  // entries written
    const char* first;
  };
  for (const Case& c : {Case{2, 2, "Entry 0."}, Case{12, WELCOMES, "Entry 0."}, Case{-1, 4, welcome[0]},
                        Case{0, 0, ""}}) {
    SCOPED_TRACE(c.count);
    resetall();
    Welcome file{c.count, {}};
    for (int k = 0; k < WELCOMES; ++k) std::snprintf(file.entries[k], ENTRYLEN, "Entry %d.", k);
    testsupport::writefile("Welcome.ovd", std::string(reinterpret_cast<const char*>(&file), sizeof file));
    play();
    shell.first = 1;
    // A book that opens is closed by the click; one that does not open waits for nothing.
    testsupport::runscript("300 click 550 650\n+2000 end\n");
    frame();
    EXPECT_EQ(data.Players.journalCount, c.journal);
    EXPECT_STREQ(story.journal[0], c.first);
    std::string last = c.count < 0 ? welcome[3] : "Entry " + std::to_string(c.journal - 1) + ".";
    if (c.journal > 1) {
      EXPECT_EQ(story.journal[c.journal - 1], last);
    }
    EXPECT_EQ(headless::now_ms() >= 300, c.journal > 0) << "whether the book waited for the click";
    quit();
  }
}

TEST_F(SpineTest, DeathShowsItsLinesAndGivingUpEndsTheGame) {
  testsupport::runscript("2000 tap ESC 300\n5000 end\n");
  play();
  data.Players.health = 0;
  EXPECT_EQ(frame(), 1);
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  // The two white lines of the death screen start at (400, 380) and (400, 390).
  int white = makecol(255, 255, 255), lit = 0;
  for (int yy = 380; yy < 398; ++yy)
    for (int xx = 400; xx < 760; ++xx) lit += getpixel(shown, xx, yy) == white;
  EXPECT_GT(lit, 200);
  EXPECT_EQ(getpixel(shown, 100, 100), makecol(0, 0, 0));
}

TEST_F(SpineTest, EscapeInPlayAsksTheInGameMenu) {
  testsupport::runscript("0 down ESC\n5000 end\n");
  play();
  EXPECT_EQ(frame(), IGmenu() ? 1 : 0);
}

// A press of Space, however long it is held, sits the player down or stands them up once:
// the stool they face again on standing must not seat them while the same press lasts.
TEST_F(SpineTest, EachPressOfSpaceSitsOrStandsOnce) {
  constexpr int stooltile = 2;  // (2, 0), east of the player on (1, 0)
  world.Cells[0].width = 8;
  world.Cells[0].height = 7;
  world.Cells[0].activatorMap[stooltile] = act::stool;
  testsupport::writeworldfiles();
  struct Case {
    const char* what;
    int sithold, standhold;  // ms Space is held to sit down, then to stand up
  } cases[] = {
      {"taps seen by one frame", 70, 70},
      {"a normal press to stand", 70, 150},
      {"a long press to stand", 70, 1000},
      {"a long press to sit", 1000, 150},
  };
  play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.sitting = 0;
    world.facing = 0;
    data.Players.posX = TILE + 25;
    data.Players.posY = 25;
    data.Players.direction = 1;
    // A step against the stool faces it; it blocks the way.
    testsupport::runscript("0 tap D 100\n200 tap SPACE " + std::to_string(c.sithold) +
                           "\n1400 tap SPACE " + std::to_string(c.standhold) + "\n2600 end\n");
    auto until = [](long ms) {
      while (headless::now_ms() < ms) frame();
    };
    until(1300);
    EXPECT_EQ(world.sitting, 1);
    EXPECT_EQ(data.Players.posX, stooltile * TILE + 25);
    EXPECT_EQ(data.Players.direction, 2);
    until(2500);
    EXPECT_EQ(world.sitting, 0);
    EXPECT_EQ(data.Players.posX, TILE + 25);
    EXPECT_EQ(data.Players.direction, 1);  // facing the stool again
  }
}

// The window's close button ends the game as leaving it does, whatever screen waits: every
// picture and sound released, and the end of the program (WindowClosed in the headless run).
TEST_F(SpineTest, TheCloseButtonLeavesTheGameFromPlayAndFromEveryKindOfScreen) {
  struct Case {
    const char* what;
    std::function<void()> open;
  } cases[] = {
      {"play", [] { for (;;) frame(); }},
      {"the in-game menu", [] { IGmenu(); }},
      {"the options", [] { goptions(); }},
      {"creation, waiting for a typed name", [] { newgame(); }},
      {"a message box", [] { messagebox("Bad File number, try again"); }},
  };
  for (const Case& c : cases) {
    quit();
    resetall();
    testsupport::runscript("100 move 500 500\n+20000 end\n");
    play();
    headless::close_window_at(800);
    EXPECT_THROW(c.open(), headless::WindowClosed) << c.what;
    EXPECT_LT(headless::now_ms(), 1000) << c.what;
    for (BITMAP* b : {shell.buffer, shell.backdrop, shell.pointer, shell.menu, shell.msgpanel,
                      shell.msgunder, shell.ui, shell.guy})
      EXPECT_EQ(b, nullptr) << c.what << ": a picture left behind";
    EXPECT_EQ(shell.music[0], nullptr) << c.what;
  }
  // From the start: the intro, the splash and the main menu.
  quit();
  resetall();
  testsupport::runscript("100 move 500 500\n+20000 end\n");
  headless::close_window_at(6000);
  EXPECT_THROW(gamemain(), headless::WindowClosed);
  EXPECT_GT(headless::frames(), 0);
  EXPECT_EQ(shell.buffer, nullptr);
}
