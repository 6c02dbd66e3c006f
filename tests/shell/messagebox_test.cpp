// The message box in the game's own screen: closed by each of its keys and a click, none of
// which reaches the screen under it; drawn with its artwork or without; the messages of play
// shown in it; the system's box before the graphics mode is set.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "world/world.h"

using namespace game;
using testsupport::runscript;

namespace {

const char* const badslot = "Bad File number, try again";

// The panel and its two text places.
constexpr const places::Panel& box = places::panel(places::message_panel);
constexpr int PANELX0 = box.x, PANELY0 = box.y, PANELX1 = box.x + box.w - 1,
              PANELY1 = box.y + box.h - 1;
constexpr const places::Place& lines = places::at(places::message_lines);
constexpr int TEXTX0 = lines.x0, TEXTX1 = lines.x1, TEXTY0 = lines.y0, TEXTY1 = lines.y1;

// Where a message of one line is written: centred on the text place, in its middle line
// (the third of five lines of 12 pixels).
int linex(const std::string& text) {
  return TEXTX0 + (TEXTX1 - TEXTX0 + 1 - 8 * static_cast<int>(text.size())) / 2;
}
constexpr int LINEY = TEXTY0 + 2 * 12;

// White pixels of the last frame outside the text place, and inside it.
struct Ink {
  int inside = 0, outside = 0;
};
Ink ink() {
  Ink n;
  BITMAP* f = headless::last_frame();
  int white = makecol(255, 255, 255);
  for (int y = 0; f && y < f->h; ++y)
    for (int x = 0; x < f->w; ++x) {
      if (getpixel(f, x, y) != white) continue;
      bool in = x >= TEXTX0 && x <= TEXTX1 && y >= TEXTY0 && y <= TEXTY1;
      ++(in ? n.inside : n.outside);
    }
  return n;
}

class MessageBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    under = makecol(30, 110, 40);
    clear_to_color(shell.buffer, under);
  }
  // The input, in a run with the graphics mode set (a start of the run leaves none).
  static void script(const std::string& text) {
    runscript(text);
    ASSERT_TRUE(plat::set_graphics());
  }
  // The box left open when the script ends, as the last frame shows it.
  static void opened(const char* text) {
    script("100 move 900 700\n+300 end\n");
    EXPECT_THROW(messagebox(text), headless::ScriptEnd) << "the box closed by itself";
  }
  int under = 0;  // what the screen under the box shows
};

}  // namespace

TEST_F(MessageBoxTest, EachKeyAndAClickClosesItAndNothingOfItReachesTheScreenUnder) {
  struct Case {
    const char* what;
    const char* press;
    int scancode;  // the key it presses (0: the mouse)
  } cases[] = {
      {"Enter", "tap ENTER 80", KEY_ENTER},
      {"Space", "tap SPACE 80", KEY_SPACE},
      {"Escape", "tap ESC 80", KEY_ESC},
      {"a click", "click 700 600 80", 0},
  };
  for (const Case& c : cases) {
    clear_to_color(shell.buffer, under);
    script(std::string("100 move 700 600\n+300 ") + c.press + "\n+40 type ab\n+1000 end\n");
    messagebox(badslot);
    ASSERT_EQ(headless::messages().size(), 1u) << c.what;
    EXPECT_EQ(headless::messages()[0], badslot) << c.what;
    // The box waited for the press and for its release, and took the typed keys with it.
    EXPECT_GE(headless::now_ms(), 480) << c.what;
    EXPECT_LT(headless::now_ms(), 1000) << c.what;
    if (c.scancode) {
      EXPECT_FALSE(plat::key(c.scancode)) << c.what;
    }
    plat::poll_mouse();
    EXPECT_EQ(plat::mouse_b() & 1, 0) << c.what;
    EXPECT_FALSE(plat::keypressed()) << c.what << ": a typed key was left for the screen under";
    // The screen under it is on the screen again.
    EXPECT_EQ(screens::shown(PANELX0 + 100, PANELY0 + 50), under) << c.what;
    EXPECT_EQ(getpixel(shell.buffer, PANELX0 + 100, PANELY0 + 50), under) << c.what;
  }
}

TEST_F(MessageBoxTest, AKeyOrButtonHeldWhenItOpensDoesNotCloseIt) {
  // A strike that levelled up the player, the Enter of a typed command: let go, it stays.
  for (const char* held : {"0 down ENTER\n+300 up ENTER\n", "0 press 1\n+300 release 1\n"}) {
    script(std::string(held) + "+600 end\n");
    EXPECT_THROW(messagebox(badslot), headless::ScriptEnd) << held;
    EXPECT_TRUE(testsupport::textshown(linex(badslot), LINEY, badslot)) << held;
  }
}

TEST_F(MessageBoxTest, ItShowsTheMessageInsideItsPlaceWithItsArtworkOrWithout) {
  // Without its picture (the message may be about a missing picture): a plain frame.
  opened(badslot);
  EXPECT_TRUE(testsupport::textshown(linex(badslot), LINEY, badslot));
  EXPECT_NE(screens::shown(PANELX0 + 100, PANELY0 + 5), under) << "no panel under the text";
  EXPECT_NE(screens::shown(100, 100), under) << "the screen under the box is not dimmed";
  EXPECT_EQ(ink().outside, 0);

  // With the generated picture, the same text in the same place.
  BITMAP* art = load_bitmap(ZEDOZA_RUNDIR "/message.bmp", nullptr);
  ASSERT_NE(art, nullptr);
  ASSERT_EQ(art->w, PANELX1 - PANELX0 + 1);
  ASSERT_EQ(art->h, PANELY1 - PANELY0 + 1);
  screens::writebmp("message.bmp", art);
  destroy_bitmap(art);
  opened(badslot);
  EXPECT_TRUE(testsupport::textshown(linex(badslot), LINEY, badslot));

  // A long message is broken at spaces into lines that all stay inside the place; one longer
  // than five lines ends in "...".
  std::remove("message.bmp");
  std::string longest = "Zedoza.ovd not found. Visit https://zedoza.example.org for file";
  opened(longest.c_str());
  Ink two = ink();
  EXPECT_EQ(two.outside, 0);
  EXPECT_GT(two.inside, 0);
  EXPECT_TRUE(
      testsupport::textshown(linex("Zedoza.ovd not found. Visit https://zedoza.example.org"), 351,
                             "Zedoza.ovd not found. Visit https://zedoza.example.org"));
  EXPECT_TRUE(testsupport::textshown(linex("for file"), 363, "for file"));
  std::string endless;
  for (int k = 0; k < 60; ++k) endless += "word ";
  endless += std::string(200, 'x');
  opened(endless.c_str());
  EXPECT_EQ(ink().outside, 0);
  EXPECT_EQ(headless::messages().back(), endless) << "the record holds the whole text";
}

TEST_F(MessageBoxTest, WithoutAGraphicsModeTheSystemsBoxShowsItAndNothingWaits) {
  headless::start();  // no graphics mode set in this run
  messagebox(badslot);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], badslot);
  EXPECT_EQ(headless::frames(), 0);
}

// The boxes a player meets in play, each shown in the game's own screen and closed.
TEST_F(MessageBoxTest, TheMessagesOfPlayAreShownInTheGamesScreen) {
  writepanels();
  makecell(7);
  struct Case {
    const char* what;
    const char* message;
    std::function<void()> setup;
    std::function<void()> open;
  } cases[] = {
      {"an empty slot on the load screen", badslot, nullptr, [] { loadgame(); }},
      {"a save that cannot be written", "Error saving file. Please try again",
       [] { data.savefault = [](int) { return true; }; }, [] { savegame(); }},
      {"the save panel missing", "Bitmap not found", [] { std::remove("saveg.bmp"); },
       [] { loadgame(); }},
      {"the password panel missing", "Bitmap not found", [] { std::remove("pword.bmp"); },
       [] { openPDoor(); }},
      {"the level-up panel missing", "You have risen to level 2", [] { data.Players.level = 1; },
       [] { levelup(); }},
  };
  for (const Case& c : cases) {
    writepanels();
    if (c.setup) c.setup();
    // The slot key, then the box on the screen (shot), then Enter.
    script("100 tap 6 60\n+300 shot box.bmp\n+100 tap ENTER 60\n+300 end\n");
    c.open();
    data.savefault = nullptr;
    ASSERT_FALSE(headless::messages().empty()) << c.what;
    EXPECT_EQ(headless::messages().back(), c.message) << c.what;
    BITMAP* shot = load_bitmap("box.bmp", nullptr);
    ASSERT_NE(shot, nullptr) << c.what;
    int white = makecol(255, 255, 255), lit = 0;
    std::string m = c.message;
    for (int x = linex(m); x < linex(m) + 8 * static_cast<int>(m.size()); ++x)
      for (int y = LINEY; y < LINEY + 8; ++y) lit += getpixel(shot, x, y) == white;
    EXPECT_GT(lit, 8 * static_cast<int>(m.size())) << c.what << ": the box was not on the screen";
    destroy_bitmap(shot);
    std::remove("box.bmp");
  }
}
