// The real game under a real (virtual) display, played as a player would.
#include <gtest/gtest.h>

#include "e2e/driver.h"

namespace {

struct Library {
  Library() {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
  }
};
Library library;

}  // namespace

TEST(EndToEnd, TheMainMenuAppears) {
  e2e::Display display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  e2e::Game game(display, ZEDOZA_RUNDIR, ZEDOZA_SHOTDIR);
  ASSERT_TRUE(game.start());
  BITMAP* menu = load_bitmap((game.folder() + "/Menu.bmp").c_str(), nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(game.waitfor("main-menu", 30, [&](BITMAP* s) { return e2e::shows(s, menu, 0, 0, 0.8); }));
  destroy_bitmap(menu);
  game.click(510, 412);  // Quit
  EXPECT_TRUE(game.waitexit(10));
}
