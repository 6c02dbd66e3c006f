// The splash, the main menu, the in-game menu and the options screen: their buttons in
// test order, the Escape rules, the options arrows and their bounds, the banner line.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using screens::colours;
using screens::shown;
using testsupport::fileexists;
using places::at;
using testsupport::click;
using testsupport::runscript;
using testsupport::textshown;

namespace {

// Lays the file out as a 4-byte integer followed by a fixed 100-byte line. At most 99 characters
// are copied into the zeroed array, so a longer text is cut and the line still ends in a null
// byte. The path is relative, so the file lands in the current directory, where tests delete it
// again to get the missing-banner case.
void writebanner(const char* text) {
  std::ofstream f("real.ovd", std::ios::binary);
  int32_t skipped = 0;
  char line[100] = {};
  std::strncpy(line, text, sizeof line - 1);
  f.write(reinterpret_cast<const char*>(&skipped), 4);
  f.write(line, sizeof line);
}

constexpr int waiting = -1;  // the screen was still open when the script ended

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writepanels();
    writebanner("A test banner");
  }
  // Turns both ways a screen can end into one value: its own result if it returns, or `waiting` if
  // the script runs out first and ScriptEnd is thrown out of its loop. The menus return 0 or 1, so
  // -1 cannot be mistaken for an answer. Each script needs an "end" line late enough for the
  // screen to have reacted.
  template <class F>
  int run(const std::string& script, F screen) {
    runscript(script);
    try {
      return screen();
    } catch (const headless::ScriptEnd&) {
      return waiting;
    }
  }
  // Counts recorded sound events that match in kind, name and exact volume. A 'p' event counts
  // only when it loops, so a sound played once is not found here; the splash test searches the
  // record itself for that reason.
  int events(char what, const char* name, int vol) const {
    int n = 0;
    for (const auto& e : headless::sounds())
      n += e.what == what && e.name == name && e.volume == vol && (what != 'p' || e.loop);
    return n;
  }
};

// Which of the screens the last frame shows.
enum class Screen { menu, creation, load, options, ingame, other };
// Tells the screens apart by the panel colour at fixed points of the last frame. The backdrop at
// (20, 400) is not enough for the menu, since options opened from it leave that backdrop in place;
// the menu's button panel must show as well.
Screen screenshown() {
  if (shown(315, 137) == colours().chara) return Screen::creation;
  if (shown(315, 137) == colours().saveg) return Screen::load;
  if (shown(305, 205) == colours().options) return Screen::options;
  if (shown(430, 250) == colours().mainbutt && shown(20, 400) == colours().menu)
    return Screen::menu;
  if (shown(430, 250) == colours().igbutt) return Screen::ingame;
  return Screen::other;
}

}  // namespace

// The rectangles include their edges: x hits at 455 and 571 and misses at 454 and 572, and New
// game hits at y 291 but misses at 292. A click that opens another screen gives `waiting`, because
// that screen is still open at the end of the script.
TEST_F(MenuTest, MainMenuButtonsAreTestedByTheirRectangles) {
  struct Case {
    int mx, my;
    int result;
    Screen then;
  } cases[] = {
      {454, 270, waiting, Screen::menu},      // x ranges start at 455
      {571, 291, waiting, Screen::creation},  // the corner of New game
      {455, 255, waiting, Screen::creation},
      {500, 200, waiting, Screen::menu},
      {500, 292, waiting, Screen::menu},      // between New game and Load
      {572, 320, waiting, Screen::menu},
      {500, 300, waiting, Screen::load},
      {500, 338, waiting, Screen::load},
      {500, 360, waiting, Screen::options},
      {500, 384, waiting, Screen::menu},
      {455, 394, 0, Screen::menu},            // Quit
      {571, 430, 0, Screen::menu},
      {500, 431, waiting, Screen::menu},
  };
  for (const Case& c : cases) {
    std::string script = "20 click " + std::to_string(c.mx) + " " + std::to_string(c.my) +
                         " 50\n400 end\n";
    EXPECT_EQ(run(script, mainmenu), c.result) << c.mx << "," << c.my;
    // After Quit the last frame presented is still the menu, so those cases expect Screen::menu
    // too.
    EXPECT_EQ(screenshown(), c.then) << c.mx << "," << c.my;
  }
}

TEST_F(MenuTest, MainMenuShowsTheBannerAndTheCreditLineAndPlaysTheMenuTheme) {
  EXPECT_EQ(run("100 tap ESC\n300 end\n", mainmenu), 0);
  EXPECT_TRUE(textshown(at(places::menu_banner).x0, at(places::menu_banner).y0, "A test banner"));
  EXPECT_TRUE(textshown(at(places::menu_credit).x0, at(places::menu_credit).y0, creditline));
  EXPECT_EQ(events('p', "yinyang.wav", 128), 1);
  EXPECT_EQ(events('a', "dungeon.wav", 128), 1);
  EXPECT_TRUE(headless::printed().empty());

  // Without the banner file the menu must still open and close normally; the error goes to the
  // printed output and the banner line stays blank.
  std::remove("real.ovd");
  EXPECT_EQ(run("100 tap ESC\n300 end\n", mainmenu), 0);
  ASSERT_EQ(headless::printed().size(), 1u);
  EXPECT_EQ(headless::printed()[0], "Error Making or Opening File");
  EXPECT_EQ(shown(12, 752), colours().menu);  // an empty banner line
}

TEST_F(MenuTest, EscapeOnTheLoadScreenGoesBackToTheMenuNotOutOfIt) {
  // Escape held for 400 ms leaves the load screen; the menu waits for it to be let go.
  EXPECT_EQ(run("20 " + click(places::mainmenu_load, 50) + "\n150 tap ESC 300\n600 end\n", mainmenu), waiting);
  EXPECT_EQ(screenshown(), Screen::menu);
  EXPECT_TRUE(headless::messages().empty());
  // A missing slot says so and stays in the menu as well.
  EXPECT_EQ(run("20 " + click(places::mainmenu_load, 50) + "\n150 tap 8\n400 end\n", mainmenu), waiting);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Bad File number, try again");
  EXPECT_EQ(screenshown(), Screen::menu);
}

TEST_F(MenuTest, LoadingFromTheMainMenuStartsPlay) {
  data.Players.gold = 77;
  // savegame takes its slot from a held key, and no script is running here to press it, so the key
  // is set by hand and let go before the menu runs.
  headless::set_key(KEY_3, true);
  savegame();
  headless::set_key(KEY_3, false);
  data.Players.gold = 0;
  // Gold was set to 0 after the save, so 77 can only come from the file. The result 1 means play
  // starts, where Quit and Escape give 0.
  EXPECT_EQ(run("100 " + click(places::mainmenu_load) + "\n300 tap 3\n600 end\n", mainmenu), 1);
  EXPECT_EQ(data.Players.gold, 77);
}

TEST_F(MenuTest, OptionsArrowsStopAtTheirBounds) {
  // The point (394, 290) lies in both difficulty arrows, and the results fix their order: harder
  // acts first, then easier. At 10, harder is stopped by the bound and easier gives 9; at 0,
  // harder gives 1 and easier brings it back to 0. The effects volume has a lower bound of 60,
  // while the music goes down to 0.
  struct Case {
    const char* what;
    int32_t* setting;
    int start;
    int mx, my;
    int expect;
  } cases[] = {
      {"slower at 100", &shell.speed, 100, 460, 229, 100},
      {"faster at 0", &shell.speed, 0, 454, 229, 0},
      {"faster", &shell.speed, 5, 451, 226, 0},
      {"slower", &shell.speed, 95, 464, 232, 100},
      {"effects softer", &shell.volume, 61, 417, 244, 60},
      {"effects louder", &shell.volume, 253, 407, 244, 256},
      {"music softer", &shell.musicvol, 3, 426, 259, 0},
      {"music louder", &shell.musicvol, 253, 417, 259, 256},
      {"easier", &shell.difficulty, 1, 400, 289, 0},
      {"harder", &shell.difficulty, 8, 391, 289, 10},
      {"both difficulty arrows at 5", &shell.difficulty, 5, 394, 290, 5},
      {"both difficulty arrows at 10", &shell.difficulty, 10, 394, 290, 9},
      {"both difficulty arrows at 0", &shell.difficulty, 0, 394, 290, 0},
      {"beside the arrows", &shell.speed, 60, 458, 229, 60},
  };
  for (const Case& c : cases) {
    testsupport::keeppictures(resetshell);
    *c.setting = c.start;
    // Held long enough for the repeat to run each setting into its bound.
    std::string script = "10 click " + std::to_string(c.mx) + " " + std::to_string(c.my) +
                         " 1500\n1600 tap ESC 20\n1700 end\n";
    run(script, [] {
      goptions();
      return 0;
    });
    EXPECT_EQ(*c.setting, c.expect) << c.what;
  }
  // The screen shows the speed as 100 - speed.
  testsupport::keeppictures(resetshell);
  shell.speed = 100;
  // There is no Escape in this script, so the options are still open at its end and the last frame
  // can be read for their texts.
  EXPECT_EQ(run("10 " + click(places::options_slower, 100) + "\n300 end\n", [] {
              goptions();
              return 0;
            }),
            waiting);
  EXPECT_TRUE(textshown(at(places::options_speed).x0, at(places::options_speed).y0, "0"));
  EXPECT_TRUE(textshown(at(places::options_depth).x0, at(places::options_depth).y0, "32"));
  EXPECT_TRUE(textshown(at(places::options_done).x0, at(places::options_done).y0, "Press ESC when done"));
}

TEST_F(MenuTest, AnOptionsArrowStepsOncePerClickAndRepeatsWhenHeld) {
  // One step on the press; a held button repeats after 400 ms, then every 100 ms.
  struct Case {
    int ms;
    // Held for 950 ms, the arrow steps once on the press and again at about 400, 500, 600, 700,
    // 800 and 900 ms, which makes 7. Starting from 0, the difficulty equals the number of steps,
    // and 7 stays below the bound of 10.
    int steps;
  } cases[] = {{20, 1}, {150, 1}, {300, 1}, {950, 7}};
  for (const Case& c : cases) {
    testsupport::keeppictures(resetshell);
    shell.difficulty = 0;
    std::string script = "10 " + click(places::options_harder, c.ms) + "\n" +
                         std::to_string(c.ms + 100) + " tap ESC 20\n" +
                         std::to_string(c.ms + 200) + " end\n";
    run(script, [] {
      goptions();
      return 0;
    });
    EXPECT_EQ(shell.difficulty, c.steps) << c.ms << " ms";
  }
  // Two clicks are two steps.
  testsupport::keeppictures(resetshell);
  shell.difficulty = 5;
  run("10 " + click(places::options_easier, 100) + "\n300 " + click(places::options_easier, 100) + "\n500 tap ESC 20\n600 end\n", [] {
    goptions();
    return 0;
  });
  EXPECT_EQ(shell.difficulty, 3);
}

TEST_F(MenuTest, TheOptionsShowOverTheScreenTheyWereOpenedFrom) {
  // From the main menu, over the menu's backdrop; from the in-game menu, over the game.
  run("20 " + click(places::mainmenu_options, 50) + "\n400 end\n", mainmenu);
  EXPECT_EQ(screenshown(), Screen::options);
  EXPECT_EQ(shown(20, 400), colours().menu);
  testsupport::keeppictures(resetshell);
  // The in-game menu pauses for 200 ms as it opens, so its scripts click only after that.
  run("300 " + click(places::ingame_options, 50) + "\n700 end\n", IGmenu);
  EXPECT_EQ(screenshown(), Screen::options);
  EXPECT_NE(shown(20, 400), colours().menu);
}

TEST_F(MenuTest, LeavingTheOptionsSetsTheMenuMusicToTheNewVolume) {
  shell.musicvol = 10;
  run("10 " + click(places::options_musiclouder, 200) + "\n300 tap ESC\n500 end\n", [] {
    goptions();
    return 0;
  });
  // Without a real change of volume, the counts below could match events made at the old level.
  ASSERT_GT(shell.musicvol, 10);
  EXPECT_EQ(events('a', "yinyang.wav", shell.musicvol), 1);
  EXPECT_EQ(events('a', "dungeon.wav", shell.musicvol), 1);
  EXPECT_EQ(events('a', "kesh.wav", shell.musicvol), 0);
}

TEST_F(MenuTest, InGameMenuButtonsAreTestedByTheirRectangles) {
  struct Case {
    int mx, my;
    // Here 0 goes back to the game and 1 leaves it.
    int result;
  } cases[] = {
      {500, 394, 0}, {571, 429, 0},        // back to the game
      {455, 443, 1}, {500, 479, 1},        // leave
      {500, 436, waiting}, {454, 410, waiting}, {500, 480, waiting},
  };
  for (const Case& c : cases) {
    std::string script = "250 click " + std::to_string(c.mx) + " " + std::to_string(c.my) +
                         " 50\n500 end\n";
    EXPECT_EQ(run(script, IGmenu), c.result) << c.mx << "," << c.my;
  }
  // This relies on the last case being a miss, which leaves the menu open in the last frame.
  EXPECT_EQ(screenshown(), Screen::ingame);
  EXPECT_EQ(shown(380, 70), colours().view);
  EXPECT_EQ(shown(10, 700), colours().backdrop);
}

TEST_F(MenuTest, EscapeHeldWhenTheInGameMenuOpensGoesBackAfterItsPause) {
  EXPECT_EQ(run("0 down ESC\n1000 end\n", IGmenu), 0);
  EXPECT_GE(headless::now_ms(), 200);
  EXPECT_LT(headless::now_ms(), 205);
}

TEST_F(MenuTest, TheInGameMenuSavesAndStaysAndLoadsAndGoesBack) {
  data.Players.gold = 31;
  // Saving keeps the menu open, so the script has to click back to get 0; loading, further down,
  // returns 0 by itself.
  EXPECT_EQ(run("300 " + click(places::ingame_save) + "\n600 tap 3\n900 " + click(places::ingame_back) + "\n1300 end\n", IGmenu), 0);
  EXPECT_TRUE(fileexists("Save3.svg"));
  data.Players.gold = 0;
  EXPECT_EQ(run("300 " + click(places::ingame_load) + "\n600 tap 3\n1000 end\n", IGmenu), 0);
  EXPECT_EQ(data.Players.gold, 31);
  // Save, then Escape held: the save screen closes without saving, and the menu stays until
  // the next Escape.
  data.Players.gold = 5;
  EXPECT_EQ(run("300 " + click(places::ingame_save) + "\n600 down ESC\n+300 up ESC\n1500 end\n", IGmenu), waiting);
  EXPECT_EQ(run("300 " + click(places::ingame_save) + "\n600 down ESC\n+300 up ESC\n+200 down ESC\n1500 end\n", IGmenu), 0);
  // Save3.svg already exists from the first save, so the check looks for the backup file instead.
  EXPECT_FALSE(fileexists("Save3.svg.bak")) << "a save was made";
  // Options, then Escape: the options close and wait for it to be let go, so the menu stays
  // until the next Escape.
  EXPECT_EQ(run("300 " + click(places::ingame_options) + "\n700 down ESC\n+100 up ESC\n1500 end\n", IGmenu), waiting);
  EXPECT_EQ(run("300 " + click(places::ingame_options) + "\n700 down ESC\n+100 up ESC\n+200 down ESC\n1500 end\n", IGmenu), 0);
}

TEST_F(MenuTest, TheSplashShowsTheLogosThenTheBannerForFourSeconds) {
  splashs();
  EXPECT_EQ(headless::frames(), 5);
  EXPECT_GE(headless::now_ms(), 4120);
  EXPECT_EQ(shown(200, 290), colours().logo);
  EXPECT_TRUE(textshown(150, 500, "A test banner"));
  // Records that at least one unlooped play at the music volume was made, not that there was
  // exactly one.
  bool once = false;
  for (const auto& e : headless::sounds())
    once |= e.what == 'p' && e.name == "splash.wav" && !e.loop && e.volume == shell.musicvol;
  EXPECT_TRUE(once);

  std::remove("real.ovd");
  // Starts a fresh run, so the single printed line below belongs to the second splash.
  headless::start();
  splashs();
  ASSERT_EQ(headless::printed().size(), 1u);
  EXPECT_EQ(headless::printed()[0], "Error Making or Opening File");
}

TEST_F(MenuTest, ALongEscapeThatLeavesTheOptionsDoesNotAlsoLeaveTheMainMenu) {
  // Escape held for half a second on the options screen: the main menu stays open.
  EXPECT_EQ(run("300 " + click(places::mainmenu_options) + "\n700 down ESC\n+500 up ESC\n2000 end\n", mainmenu), waiting);
  // The second Escape, at 1500 ms, comes after the first was let go at 1200 ms, and shows that the
  // menu still answers the key.
  EXPECT_EQ(run("300 " + click(places::mainmenu_options) + "\n700 down ESC\n+500 up ESC\n+300 tap ESC\n2000 end\n", mainmenu), 0);
}
