// The headless backend: the script format, the virtual clock and what it records.
#include <cstddef>
#include <memory>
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
      // Times and holds within 30 days of play: a hold of 2^63 - 1 ms used to overflow.
      {"0 tap D 9223372036854775807\n",
       "line 1: hold '9223372036854775807' is past 30 days of play (2592000000 ms)"},
      {"0 click 5 5 2592000001\n",
       "line 1: hold '2592000001' is past 30 days of play (2592000000 ms)"},
      {"0 tap D -5\n", "line 1: tap KEY [hold_ms]"},
      {"99999999999999999999 end\n",
       "line 1: time '99999999999999999999' is past 30 days of play (2592000000 ms)"},
      {"2592000000 down D\n+1 up D\n", "line 2: time '+1' is past 30 days of play (2592000000 ms)"},
      {"0 move 4294967296 5\n", "line 1: move X Y"},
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

// Alt+Enter is the real game's switch between window and full screen and reaches no screen:
// while Alt is held, Enter is neither down nor typed.
TEST_F(HeadlessTest, AltEnterReachesTheGameAsNoKey) {
  testsupport::runscript("0 down ALT\n+10 tap ENTER 50\n+100 up ALT\n+10 tap ENTER 50\n+200 end\n");
  plat::rest(30);
  EXPECT_FALSE(plat::key(KEY_ENTER));
  EXPECT_TRUE(plat::key(KEY_ALT));
  plat::rest(100);
  EXPECT_TRUE(plat::key(KEY_ENTER));
  EXPECT_EQ(plat::readkey() >> 8, KEY_ALT);
  EXPECT_EQ(plat::readkey() >> 8, KEY_ENTER) << "only the Enter typed without Alt";
  EXPECT_FALSE(plat::keypressed());
}

// A run goes on from where it is with another script; the script as the run has it, written
// out, gives the same run from the start.
TEST_F(HeadlessTest, ARunGoesOnWithAnotherScriptAndWritesTheWholeOut) {
  testsupport::runscript("100 down D\n+300 up D\n+50 click 300 200 120\n+100 type hi\n+900 end\n");
  plat::rest(200);
  EXPECT_TRUE(plat::key(KEY_D));
  std::string error;
  EXPECT_FALSE(headless::continue_script("100 tap W\n", &error));
  EXPECT_EQ(error, "an event before the clock now");
  ASSERT_TRUE(headless::continue_script("250 tap S 40\n300 move 7 8\n400 end\n", &error)) << error;
  EXPECT_EQ(headless::script_text(),
            "100 down D\n250 down S\n290 up S\n300 move 7 8\n400 end\n");
  plat::rest(60);
  EXPECT_TRUE(plat::key(KEY_S));
  EXPECT_TRUE(plat::key(KEY_D)) << "the old script's release of D was dropped";
  plat::rest(100);
  EXPECT_EQ(plat::mouse_x(), 7);
  EXPECT_THROW(plat::rest(200), headless::ScriptEnd);
}

// Every reading of input or time is one seam call, counted as a recording numbers them.
TEST_F(HeadlessTest, SeamCallsAreCountedAsARecordingNumbersThem) {
  testsupport::TempDir dir;
  testsupport::runscript("100 down D\n+100 up D\n+300 end\n");
  ASSERT_TRUE(headless::record_to("count.rec"));
  (void)plat::key(KEY_D);
  plat::rest(150);
  (void)plat::key(KEY_D);
  (void)plat::mouse_x();
  (void)plat::time_seconds();
  (void)plat::keypressed();
  headless::stop_recording();
  EXPECT_EQ(headless::seam_calls(), 5u);
  EXPECT_NE(testsupport::readfile("count.rec").find("\n5 e 0\n"), std::string::npos);
}
