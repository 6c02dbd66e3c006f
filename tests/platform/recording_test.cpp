// Recordings: the format, folding of unchanged readings, and replay in step.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "support/fixture.h"

namespace {

class RecordingTest : public GameTest {};

// Reads input the way a screen does and writes down everything it saw.
std::string probe(int passes) {
  std::string seen;
  for (int i = 0; i < passes; ++i) {
    seen += plat::key(KEY_D) ? 'D' : '.';
    seen += plat::key(KEY_ESC) ? 'E' : '.';
    plat::poll_mouse();
    seen += std::to_string(plat::mouse_x()) + "," + std::to_string(plat::mouse_y()) + "," +
            std::to_string(plat::mouse_b()) + ";";
    while (plat::keypressed()) seen += static_cast<char>(plat::readkey() & 0xff);
    if (i % 50 == 0) seen += "t" + std::to_string(plat::time_seconds());
    plat::rest(10);
  }
  return seen;
}

}  // namespace

TEST_F(RecordingTest, FaultsNameTheirLine) {
  struct Case { const char* text; const char* error; } cases[] = {
      {"hello\n", "line 1: not a recording (first line must be 'zedoza-recording 1')"},
      {"zedoza-recording 1\n5 k 32\n", "line 2: expected: CALL k SCANCODE VALUE"},
      {"zedoza-recording 1\n5 q 1\n", "line 2: unknown kind 'q'"},
      {"zedoza-recording 1\n5 x 1\n3 y 1\n", "line 3: call numbers go backwards"},
      {"zedoza-recording 1\n5 k 200 1\n", "line 2: bad scancode '200'"},
      {"zedoza-recording 1\n0 x 1\n", "line 2: bad call number '0'"},
      {"zedoza-recording 1\n4 x 1\n4 y 2\n", "line 3: two readings for one call"},
      {"zedoza-recording 1\n4 e 0\n5 x 1\n", "line 3: text after the end mark"},
      {"zedoza-recording 1\n4 x 1 9\n", "line 2: too many fields"},
      {"", "line 0: empty recording"},
      // Numbers out of range: the call, the value of each kind, the scancode.
      // A call past ten billion is no real game's: an end mark at 2^63 - 1 replayed for ever.
      {"zedoza-recording 1\n99999999999999999999 x 5\n",
       "line 2: call number 99999999999999999999 is past what days of play reach (at most "
       "10000000000)"},
      {"zedoza-recording 1\n9223372036854775807 e 0\n",
       "line 2: call number 9223372036854775807 is past what days of play reach (at most "
       "10000000000)"},
      {"zedoza-recording 1\n10000000001 x 5\n",
       "line 2: call number 10000000001 is past what days of play reach (at most "
       "10000000000)"},
      {"zedoza-recording 1\n+5 x 5\n", "line 2: bad call number '+5'"},
      {"zedoza-recording 1\n-5 x 5\n", "line 2: bad call number '-5'"},
      {"zedoza-recording 1\n5 x 2147483648\n", "line 2: bad value '2147483648'"},
      {"zedoza-recording 1\n5 r -2147483649\n", "line 2: bad value '-2147483649'"},
      {"zedoza-recording 1\n5 t 99999999999999999999\n", "line 2: bad value '99999999999999999999'"},
      {"zedoza-recording 1\n5 k 32 2\n", "line 2: bad value '2'"},
      {"zedoza-recording 1\n5 p -1\n", "line 2: bad value '-1'"},
      {"zedoza-recording 1\n5 e 7\n", "line 2: bad value '7'"},
      {"zedoza-recording 1\n5 k 4294967328 1\n", "line 2: bad scancode '4294967328'"},
  };
  for (auto c : cases) {
    std::vector<rec::Event> ev;
    std::string error;
    EXPECT_FALSE(rec::parse(c.text, &ev, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The largest numbers each field holds are read as they are.
TEST_F(RecordingTest, NumbersAtTheEndsOfTheirRangesAreRead) {
  const std::string text =
      "zedoza-recording 1\n1 x -2147483648\n2 y 2147483647\n3 t -9223372036854775808\n"
      "4 k 127 1\n10000000000 e 0\n";
  std::vector<rec::Event> ev;
  std::string error;
  ASSERT_TRUE(rec::parse(text, &ev, &error)) << error;
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].v, -2147483648LL);
  EXPECT_EQ(ev[1].v, 2147483647LL);
  EXPECT_EQ(ev[2].v, LLONG_MIN);
  EXPECT_EQ(ev[3].a, 127);
  EXPECT_EQ(ev[4].call, 10000000000ull);
}

TEST_F(RecordingTest, AReplayHandsBackWhatTheRecordingSaw) {
  testsupport::TempDir dir;
  const std::string script =
      "100 down D\n+400 up D\n+50 click 300 200 120\n+100 type hi\n+80 tap ESC 60\n"
      "+300 move 10 700\n+200 end\n";
  testsupport::runscript(script);
  headless::start(5000);
  ASSERT_TRUE(headless::record_to("play.rec"));
  std::string live = probe(100);
  headless::stop_recording();

  std::string text = testsupport::readfile("play.rec");
  std::vector<rec::Event> ev;
  std::string error;
  ASSERT_TRUE(rec::parse(text, &ev, &error)) << error;
  // 100 passes read ~700 values, but only the changes are written.
  EXPECT_LT(ev.size(), 40u);

  std::string error2;
  ASSERT_TRUE(headless::load_recording("play.rec", &error2)) << error2;
  headless::start(0);  // the recorded clock readings win over the run's own
  EXPECT_EQ(probe(100), live);
  EXPECT_THROW(probe(1), headless::ScriptEnd);  // the recording ended there
}

// A recording numbers the seam's calls from its own start: one begun after other reads (a
// second recording in one run, a test after others) replays as well as the first.
TEST_F(RecordingTest, ARecordingBegunLaterInTheRunReplaysToo) {
  testsupport::TempDir dir;
  const std::string script = "100 down D\n+300 up D\n+50 click 300 200 120\n+300 end\n";
  testsupport::runscript(script);
  headless::start(5000);
  ASSERT_TRUE(headless::record_to("first.rec"));
  probe(60);
  headless::stop_recording();
  testsupport::runscript(script);
  headless::start(5000);
  ASSERT_TRUE(headless::record_to("second.rec"));
  std::string live = probe(60);
  headless::stop_recording();
  std::string error;
  ASSERT_TRUE(headless::load_recording("second.rec", &error)) << error;
  headless::start(0);
  EXPECT_EQ(probe(60), live);
}

TEST_F(RecordingTest, AGameThatReadsDifferentlyIsOutOfStep) {
  testsupport::TempDir dir;
  testsupport::runscript("10 type a\n20 down D\n500 end\n");
  ASSERT_TRUE(headless::record_to("r.rec"));
  probe(5);
  headless::stop_recording();
  std::string error;
  ASSERT_TRUE(headless::load_recording("r.rec", &error)) << error;
  headless::start();
  EXPECT_THROW(
      {
        for (int i = 0; i < 20; ++i) {
          plat::poll_mouse();
          (void)plat::readkey();  // the recording did not type here
        }
      },
      headless::ReplayOutOfStep);
}

// A live run and its replay are compared by frame hashes. The real screen may keep red and
// blue the other way round in its pixels: the same picture hashes the same either way, and a
// different colour does not.
TEST_F(RecordingTest, AFrameHashesByItsColoursNotByItsPixelLayout) {
  auto picture = [](int changed) {
    BITMAP* b = create_bitmap_ex(32, 64, 48);
    clear_to_color(b, makecol(10, 20, 30));
    rectfill(b, 5, 5, 40, 30, makecol(200, 120, changed));
    putpixel(b, 63, 47, makecol(255, 0, 255));
    unsigned long long h = rec::framehash(b);
    destroy_bitmap(b);
    return h;
  };
  unsigned long long rgb = picture(7);
  int r = _rgb_r_shift_32, b = _rgb_b_shift_32;
  _rgb_r_shift_32 = b;  // red and blue swapped, as on the X screen of these machines
  _rgb_b_shift_32 = r;
  unsigned long long bgr = picture(7), other = picture(8);
  _rgb_r_shift_32 = r;
  _rgb_b_shift_32 = b;
  EXPECT_EQ(bgr, rgb);
  EXPECT_NE(other, rgb);
}
