// The real game's window on a desktop larger and smaller than the game: the intro's and the
// game's window class and title, message boxes closed by each key and a click in full
// screen (where the game holds the keyboard and the pointer) and in a window, the window's
// close button, a window destroyed from outside, and a scale too large for the desktop.
// One session in order: each test starts where the last one left the game.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "e2e/driver.h"

namespace fs = std::filesystem;

namespace {

// A desktop larger than the game (full screen shows it centred) and smaller than twice it.
constexpr const char* SCREEN = "1280x1024x24";
const char* const badslot = "Bad File number, try again";
constexpr int BOXLINEY = 357;  // the message's line in the box, centred at x 296 .. 727
int boxlinex(const std::string& t) { return 296 + (432 - 8 * static_cast<int>(t.size())) / 2; }

std::string output(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string readtext(const std::string& path) {
  std::ifstream f(path);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class Window : public ::testing::Test {
 protected:
  struct Session {
    e2e::Display display{SCREEN};
    e2e::Game game{display, ZEDOZA_RUNDIR, ZEDOZA_SHOTDIR "/window"};
    e2e::Pic menu{e2e::loadpic(ZEDOZA_RUNDIR "/MButtons1.bmp")};
    int ox = 0, oy = 0;  // where the game's picture is on the screen
  };
  static inline std::unique_ptr<Session> s;
  static inline bool broken = false;

  static void SetUpTestSuite() {
    std::string missing = e2e::missingtools();
    if (!missing.empty()) return;
    s = std::make_unique<Session>();
    fs::remove(s->game.folder() + "/zedoza.cfg");  // a fresh player: no display choices yet
  }
  static void TearDownTestSuite() { s.reset(); }
  void SetUp() override {
    std::string missing = e2e::missingtools();
    if (!missing.empty()) GTEST_FAIL() << "missing " << missing << " (tools/deps.sh test)";
    if (!s || !s->display.up()) GTEST_FAIL() << "Xvfb did not start";
    if (broken) GTEST_FAIL() << "not run: an earlier step failed";
  }
  void TearDown() override {
    if (HasFailure()) {
      broken = true;
      std::printf("[ window   ] what the game wrote:\n%s\n", game().log().c_str());
    }
  }

  e2e::Game& game() { return s->game; }
  std::string folder() { return game().folder(); }
  std::string x(const std::string& args) {
    return output("DISPLAY=" + s->display.name() + " " + args + " 2>/dev/null");
  }
  // The game's window: the one of class zedoza with the game's name ("" when none).
  std::string window() {
    std::istringstream ids(x("xdotool search --class zedoza"));
    std::string id, found;
    while (ids >> id) found = id;
    return found;
  }
  // The main menu on the screen, wherever the game's picture is: in the middle of the
  // desktop in full screen, at the window's corner in a window.
  bool atmenu(BITMAP* shot) {
    for (int o : {128, 0})
      if (e2e::shows(shot, s->menu.get(), 424 + o, 244 + o)) {
        s->ox = s->oy = o;
        return true;
      }
    return false;
  }
  bool boxshown(BITMAP* shot) {
    return e2e::showstext(shot, s->ox + boxlinex(badslot), s->oy + BOXLINEY, badslot);
  }
  void click(int gx, int gy) { game().click(s->ox + gx, s->oy + gy); }
  // Asks the window to close, as a window manager's close button does.
  void closebutton() {
    ::Display* d = XOpenDisplay(s->display.name().c_str());
    ASSERT_NE(d, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::stoul(window());
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
  }
  // Load Game, an empty slot: the box; then `close` closes it, and the menu is back.
  void badslotclosedwith(const std::string& close) {
    click(500, 320);
    e2e::sleepms(300);
    game().key("7", 120);
    ASSERT_TRUE(game().waitfor("box-" + close, 5, [&](BITMAP* b) { return boxshown(b); }))
        << "the box for an empty slot did not show";
    if (close == "click")
      click(700, 600);
    else
      game().key(close, 120);
    ASSERT_TRUE(game().waitfor("closed-" + close, 5, [&](BITMAP* b) {
      return atmenu(b) && !boxshown(b);
    })) << close << " did not close the box";
    ASSERT_TRUE(game().running()) << close << " reached the menu under the box";
  }
};

TEST_F(Window, TheIntroAndTheGameHaveTheirOwnClassAndTitle) {
  ASSERT_TRUE(game().start());
  // The intro's window comes first: the game makes its own only once the intro has ended.
  std::string intro;
  for (int k = 0; k < 50 && intro.empty(); ++k, e2e::sleepms(100)) intro = window();
  ASSERT_FALSE(intro.empty()) << "no window of class zedoza while the intro plays";
  std::string props = x("xprop -id " + intro + " WM_CLASS WM_NAME");
  EXPECT_NE(props.find("\"zedoza\", \"zedoza\""), std::string::npos) << props;
  EXPECT_NE(props.find("WM_NAME(STRING) = \"Zedoza\""), std::string::npos) << props;
  ASSERT_TRUE(game().waitfor("main-menu", 25, [&](BITMAP* b) { return atmenu(b); }));
  EXPECT_EQ(s->ox, 128) << "full screen shows the game in the middle of the desktop";
  props = x("xprop -id " + window() + " WM_CLASS WM_NAME");
  EXPECT_NE(props.find("\"zedoza\", \"zedoza\""), std::string::npos) << props;
  EXPECT_NE(props.find("WM_NAME(STRING) = \"Zedoza\""), std::string::npos) << props;
  std::string log = game().log();
  EXPECT_EQ(count(log, "no sound device: playing without sound"), 1) << log;
  EXPECT_EQ(log.find("ALSA"), std::string::npos) << log;
}

TEST_F(Window, AMessageBoxClosesWithEachKeyAndAClickInFullScreenAndInAWindow) {
  for (const char* close : {"Return", "space", "Escape", "click"}) {
    badslotclosedwith(close);
    if (HasFatalFailure()) return;
  }
  game().down("alt");
  game().key("Return", 120);
  game().up("alt");
  ASSERT_TRUE(game().waitfor("window", 5, [&](BITMAP* b) { return atmenu(b) && s->ox == 0; }))
      << "Alt+Enter did not make a window";
  for (const char* close : {"Return", "space", "Escape", "click"}) {
    badslotclosedwith(close);
    if (HasFatalFailure()) return;
  }
}

TEST_F(Window, TheCloseButtonLeavesTheGameAndTheChoiceIsKept) {
  closebutton();
  ASSERT_TRUE(game().waitexit(5)) << "the close button did not end the game";
  EXPECT_EQ(game().status(), 0);
  std::string cfg = readtext(folder() + "/zedoza.cfg");
  EXPECT_NE(cfg.find("window = 1"), std::string::npos) << cfg;
  EXPECT_EQ(game().log().find("X Error"), std::string::npos) << game().log();
}

TEST_F(Window, ARememberedScaleTooLargeForTheDesktopFallsBackAndStaysRemembered) {
  fs::remove(folder() + "/ulvomir.exe");  // seen once is enough
  std::ofstream(folder() + "/zedoza.cfg") << "[display]\nwindow = 1\nscale = 2\n";
  fs::remove(folder() + "/game.log");
  ASSERT_TRUE(game().start());
  ASSERT_TRUE(game().waitfor("remembered-scale", 15, [&](BITMAP* b) { return atmenu(b); }));
  std::string size = x("xwininfo -id " + window());
  EXPECT_NE(size.find("Width: 1024"), std::string::npos) << size;
  EXPECT_NE(size.find("Height: 768"), std::string::npos) << size;
  EXPECT_EQ(count(game().log(), "does not fit the desktop of 1280 x 1024: playing at scale 1"), 1)
      << game().log();
  closebutton();
  ASSERT_TRUE(game().waitexit(5));
  EXPECT_NE(readtext(folder() + "/zedoza.cfg").find("scale = 2"), std::string::npos)
      << "the remembered scale was forgotten";
}

TEST_F(Window, AScaleTooLargeIsNotRememberedAndAWindowClosedFromOutsideEndsPlay) {
  fs::remove(folder() + "/zedoza.cfg");
  fs::remove(folder() + "/game.log");
  ASSERT_TRUE(game().run("./zedoza --window --scale 2", folder()));
  ASSERT_TRUE(game().waitfor("asked-scale", 15, [&](BITMAP* b) { return atmenu(b); }));
  EXPECT_EQ(s->ox, 0);
  std::string log = game().log();
  EXPECT_EQ(count(log, "zedoza: scale 2 (2048 x 1536) does not fit the desktop of 1280 x 1024: "
                       "playing at scale 1"), 1) << log;
  std::string cfg = readtext(folder() + "/zedoza.cfg");
  EXPECT_NE(cfg.find("window = 1"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find("scale"), std::string::npos) << "a scale that could not be set is kept: " << cfg;

  // Into play: a new character, the welcome journal closed.
  auto seetext = [&](const char* name, int gx, int gy, const char* text) {
    return game().waitfor(name, 5, [&](BITMAP* b) { return e2e::showstext(b, gx, gy, text); });
  };
  click(500, 270);
  ASSERT_TRUE(seetext("name", 487, 160, "type name"));
  game().type("Ola");
  game().key("Return", 100);
  ASSERT_TRUE(seetext("sex", 487, 184, "Hit 'm'-male, or 'f'-female"));
  game().type("f");
  ASSERT_TRUE(seetext("race", 487, 184, "Choose Race By Clicking"));
  click(590, 206);  // Human
  ASSERT_TRUE(seetext("sure", 487, 184, "Are you sure?"));
  click(600, 420);  // yes
  ASSERT_TRUE(seetext("class", 487, 184, "Choose Class By Clicking"));
  click(400, 446);  // Knight
  e2e::Pic journal = e2e::loadpic(ZEDOZA_RUNDIR "/journal.bmp");
  ASSERT_TRUE(game().waitfor("journal", 10, [&](BITMAP* b) {
    return e2e::shows(b, journal.get(), 200, 75, 0.6);
  })) << "no new game";
  click(557, 650);
  e2e::Pic backdrop = e2e::loadpic(ZEDOZA_RUNDIR "/Backdrop.bmp");
  ASSERT_TRUE(game().waitfor("play", 5, [&](BITMAP* b) {
    return e2e::shows(b, backdrop.get(), 0, 0, 0.95) && !e2e::shows(b, journal.get(), 200, 75, 0.6);
  }));

  // Destroyed, not asked: the next frame's copy to the window fails.
  x("xdotool windowclose " + window());
  ASSERT_TRUE(game().waitexit(5)) << "the game went on without its window";
  EXPECT_EQ(game().status(), 0);
  log = game().log();
  EXPECT_EQ(log.find("X Error"), std::string::npos) << log;
  EXPECT_NE(log.find("the window was closed from outside: leaving the game"), std::string::npos)
      << log;
}

}  // namespace
