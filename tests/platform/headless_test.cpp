// The headless backend: the script format, the virtual clock and what it records.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "support/fixture.h"

namespace {

class HeadlessTest : public GameTest {};

// A waiting screen that shows a count of clicks as a shade of red; `touches` says whether a
// click asks for a repaint. The checkpoints of two clicks and an Escape.
std::vector<headless::Checkpoint> clickcounter(bool touches, bool everypass) {
  testsupport::runscript("100 click 10 10\n+200 click 10 10\n+200 tap ESC\n+100 end\n");
  headless::keep_checkpoints(true);
  headless::set_repaint_every_pass(everypass);
  BITMAP* screen = create_bitmap(1024, 768);
  plat::Repaint repaint;
  int count = 0;
  while (!plat::key(KEY_ESC)) {
    plat::poll_mouse();
    bool down = (plat::mouse_b() & 1) != 0;
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      clear_to_color(screen, makecol(40 * count, 0, 0));
      plat::present(screen);
    }
    if (down) {
      ++count;
      if (touches) repaint.touch();
      plat::waitbuttonrelease();
    }
    plat::pace();
  }
  destroy_bitmap(screen);
  headless::set_repaint_every_pass(false);
  return headless::checkpoints();
}

}  // namespace

// A screen that asks for a repaint after each click shows the same frames at every input
// change whether it draws on change or in every pass; one that forgets to shows the old
// count, and the checkpoints tell the two apart.
TEST_F(HeadlessTest, CheckpointsFindAScreenThatKeepsAnOldPicture) {
  for (bool touches : {true, false}) {
    std::vector<headless::Checkpoint> once = clickcounter(touches, false);
    std::vector<headless::Checkpoint> every = clickcounter(touches, true);
    ASSERT_EQ(once.size(), every.size());
    bool same = true;
    for (std::size_t k = 0; k < once.size(); ++k) {
      EXPECT_EQ(once[k].t_us, every[k].t_us);
      EXPECT_EQ(once[k].input, every[k].input);
      same = same && once[k].frame == every[k].frame;
    }
    EXPECT_EQ(same, touches) << (touches ? "asks for a repaint" : "forgets to");
  }
  // The frame at a checkpoint is the one on the screen: at the Escape, two clicks' red.
  std::vector<headless::Checkpoint> seen = clickcounter(true, false);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().input, "k " + std::to_string(KEY_ESC) + " 1");
  BITMAP* two = create_bitmap(1024, 768);
  clear_to_color(two, makecol(80, 0, 0));
  EXPECT_EQ(seen.back().frame, rec::framehash(two));
  destroy_bitmap(two);
}

TEST_F(HeadlessTest, ScriptFaultsNameTheirLine) {
  struct Case { const char* text; const char* error; } cases[] = {
      {"0 down Q\nx up Q\n", "line 2: bad time 'x'"},
      {"100 down Q\n50 up Q\n", "line 2: time goes backwards"},
      {"0 down NOKEY\n", "line 1: unknown key"},
      {"0 jump\n", "line 1: unknown event 'jump'"},
      {"0 press 3\n", "line 1: button is 1 (left) or 2 (right)"},
      {"0 move 5\n", "line 1: move X Y"},
  };
  for (auto c : cases) {
    std::string error;
    EXPECT_FALSE(headless::load_script(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(HeadlessTest, KeysAreLevelsOnTheVirtualClock) {
  testsupport::runscript("# walk east for a third of a second\n100 down D\n+300 up D\n1000 end\n");
  EXPECT_FALSE(plat::key(KEY_D));
  plat::rest(100);
  EXPECT_TRUE(plat::key(KEY_D));
  plat::rest(250);
  EXPECT_TRUE(plat::key(KEY_D));
  plat::rest(50);
  EXPECT_FALSE(plat::key(KEY_D));
}

TEST_F(HeadlessTest, ABusyWaitForAReleaseEnds) {
  testsupport::runscript("0 down SPACE\n50 up SPACE\n1000 end\n");
  int polls = 0;
  while (plat::key(KEY_SPACE)) ++polls;
  EXPECT_NEAR(polls, 50000 / headless::poll_step_us, 1);
  EXPECT_GE(headless::now_ms(), 50);
}

TEST_F(HeadlessTest, ReadkeyWaitsForTypedKeysAndEndsWithTheScript) {
  testsupport::runscript("500 type ab 1\n600 tap ENTER\n700 end\n");
  int k = plat::readkey();
  EXPECT_EQ(k, (KEY_A << 8) | 'a');
  EXPECT_GE(headless::now_ms(), 500);
  EXPECT_EQ(plat::readkey() & 0xff, 'b');
  EXPECT_EQ(plat::readkey() & 0xff, ' ');
  EXPECT_EQ(plat::readkey(), (KEY_1 << 8) | '1');
  EXPECT_EQ(plat::readkey() >> 8, KEY_ENTER);
  EXPECT_THROW(plat::readkey(), headless::ScriptEnd);
}

TEST_F(HeadlessTest, ReinstallingTheKeyboardDropsWhatWasTyped) {
  testsupport::runscript("0 type xyz\n100 type q\n200 end\n");
  plat::rest(1);
  EXPECT_TRUE(plat::keypressed());
  plat::reinstall_keyboard();
  EXPECT_EQ(plat::readkey() & 0xff, 'q');
}

TEST_F(HeadlessTest, ClicksAndTheSecondsClock) {
  testsupport::runscript("2000 click 500 360 150\n2500 press 2\n3000 end\n");
  headless::start(77);
  EXPECT_EQ(plat::time_seconds(), 77);
  plat::rest(2000);
  plat::poll_mouse();
  EXPECT_EQ(plat::mouse_x(), 500);
  EXPECT_EQ(plat::mouse_y(), 360);
  EXPECT_EQ(plat::mouse_b(), 1);
  plat::rest(200);
  EXPECT_EQ(plat::mouse_b(), 0);
  plat::rest(400);
  EXPECT_EQ(plat::mouse_b(), 2);
  EXPECT_EQ(plat::time_seconds(), 79);
  EXPECT_THROW(plat::rest(1000), headless::ScriptEnd);
}

TEST_F(HeadlessTest, RecordsMessagesPrintsAndFrames) {
  BITMAP* b = create_bitmap(1024, 768);
  clear_to_color(b, makecol(1, 2, 3));
  plat::message("hello");
  plat::print("out");
  plat::present(b);
  EXPECT_EQ(headless::messages(), std::vector<std::string>{"hello"});
  EXPECT_EQ(headless::printed(), std::vector<std::string>{"out"});
  EXPECT_EQ(headless::frames(), 1);
  EXPECT_EQ(getpixel(headless::last_frame(), 10, 10), makecol(1, 2, 3));
  headless::set_frame_limit(2);
  EXPECT_THROW(plat::present(b), headless::ScriptEnd);
  headless::set_frame_limit(0);
  destroy_bitmap(b);
}
