// Waiting screens left alone show their picture once instead of drawing and presenting the
// same picture 60 times a second; a moved pointer, or a screen opened from them, makes them
// draw again.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

using namespace game;
using screens::colours;
using screens::shown;
using testsupport::runscript;

namespace {

class WaitingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writepanels();
    std::ofstream f("real.ovd", std::ios::binary);
    char record[104] = {};
    std::strcpy(record + 4, "A banner");
    f.write(record, sizeof record);
  }
  // Runs a screen on a script; the presented pictures it made.
  int presents(const std::string& script, const std::function<void()>& screen) {
    runscript(script);
    try {
      screen();
    } catch (const headless::ScriptEnd&) {
      ADD_FAILURE() << "the screen was still open when the script ended";
    }
    return headless::frames();
  }
};

struct Screen {
  const char* name;
  std::function<void()> open;
  int pictures;  // presented while left alone
};

const Screen screensleftalone[] = {
    {"main menu", [] { mainmenu(); }, 1},
    {"in-game menu", [] { IGmenu(); }, 1},
    {"options", [] { goptions(); }, 1},
    {"journal", [] { open_journal(0); }, 1},
    // The panel is shown once before the wait for a digit and once as the wait begins.
    {"load panel", [] { loadgame(); }, 2},
};

TEST_F(WaitingTest, AScreenLeftAloneShowsItsPictureOnce) {
  for (const Screen& s : screensleftalone) {
    // A second and a half without input is about ninety passes.
    int n = presents("0 move 700 650\n+1500 down ESC\n+300 up ESC\n+300 end\n", s.open);
    EXPECT_EQ(n, s.pictures) << s.name;
  }
}

TEST_F(WaitingTest, APointerThatMovesIsDrawnAtEachNewPlace) {
  int n = presents(
      "0 move 700 650\n+300 move 720 650\n+300 move 740 660\n+300 down ESC\n+300 up ESC\n"
      "+300 end\n",
      [] { goptions(); });
  EXPECT_EQ(n, 3);
  EXPECT_EQ(shown(741, 661), colours().pointer);
  EXPECT_NE(shown(721, 651), colours().pointer);
}

// The options screen draws over the main menu; back on the menu, the menu is drawn again
// though the pointer has not moved since.
TEST_F(WaitingTest, TheMenuIsDrawnAgainAfterAScreenItOpened) {
  runscript(
      "0 move 500 360\n+300 press\n+100 release\n+600 down ESC\n+100 up ESC\n+800 down ESC\n"
      "+300 up ESC\n+300 end\n");
  int shownafter = -1;
  try {
    mainmenu();
    shownafter = shown(20, 400);
  } catch (const headless::ScriptEnd&) {
    ADD_FAILURE() << "the main menu was still open";
  }
  EXPECT_EQ(shownafter, colours().menu);
}

}  // namespace
