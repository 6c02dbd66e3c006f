// The waiting screens' loop (Modal) and drawing kit: what closes a screen and what it waits
// for after, when a picture is drawn and presented, the order of the reads, the places the
// kit writes at, and that a pass takes no heap memory.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/heapcount.h"  // heap allocations counted, as bench-memory counts them

using namespace game;
using testsupport::runscript;

namespace {

// A screen that writes down what the loop asked of it, pass by pass.
struct Probe : Modal {
  std::vector<std::string> log;  // reserved before the run: the log itself allocates nothing
  int draws = 0, passes = 0;
  Next onclick = Next::stay;    // what a click answers
  int leaveafter = -1;          // keys() ends the screen in this pass (Next::close)
  Next keysanswer = Next::close;

  Probe() { log.reserve(4096); }
  using Modal::buttonfirst;
  using Modal::closelate;
  using Modal::mouse;
  using Modal::show;

  void draw(int, int) override {
    ++draws;
    log.emplace_back("draw");
    kit::clearbuffer();
    kit::write(places::options_done, "Press ESC when done");
  }
  Next keys() override {
    ++passes;
    log.emplace_back("keys");
    return passes == leaveafter ? keysanswer : Next::stay;
  }
  Next click(int, int) override {
    log.emplace_back("click");
    touch();
    return onclick;
  }
};

class ModalTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    shell.buffer = create_bitmap(1024, 768);
    shell.pointer = create_bitmap(8, 8);
    clear_to_color(shell.pointer, makecol(200, 0, 0));
  }
  void TearDown() override {
    destroy_bitmap(shell.buffer);
    destroy_bitmap(shell.pointer);
    shell.buffer = shell.pointer = nullptr;
    GameTest::TearDown();
  }
  // Runs the screen on the script; false when it was still open as the script ended.
  static bool ran(Probe& p, const std::string& script) {
    runscript(script);
    try {
      p.run();
      return true;
    } catch (const headless::ScriptEnd&) {
      return false;
    }
  }
};

TEST_F(ModalTest, EscapeClosesTheScreenAndIsLetGoBeforeItReturns) {
  Probe p;
  ASSERT_TRUE(ran(p, "200 down ESC\n+300 up ESC\n+1000 end\n"));
  // The Escape was still down 300 ms: the screen returned only once it was up.
  EXPECT_GE(headless::now_ms(), 500);
  EXPECT_FALSE(plat::key(KEY_ESC));
}

TEST_F(ModalTest, AHandlersAnswerEndsTheScreenWithOrWithoutTheEscapeRelease) {
  struct Case {
    const char* name;
    Modal::Next answer;
    bool waits;    // for the Escape to go up
    int buttons;   // passes whose button was handled: the last one's too with endpass
  } cases[] = {
      {"leave", Modal::Next::leave, false, 2},
      {"close", Modal::Next::close, true, 2},
      {"endpass", Modal::Next::endpass, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Escape is down from before the screen opens; it is no close key here.
    struct Open : Probe {
      int buttons = 0;
      bool closes() override { return false; }
      Next button(bool, int, int) override {
        ++buttons;
        return Next::stay;
      }
    } p;
    p.leaveafter = 3;
    p.keysanswer = c.answer;
    ASSERT_TRUE(ran(p, "0 down ESC\n+400 up ESC\n+1000 end\n"));
    EXPECT_EQ(p.passes, 3);
    EXPECT_EQ(p.buttons, c.buttons);
    EXPECT_EQ(headless::now_ms() >= 400, c.waits) << headless::now_ms();
  }
}

TEST_F(ModalTest, ThePictureIsDrawnWhenDueAndOnlyThen) {
  struct Open : Probe {
    bool closes() override { return false; }
  };
  {
    Open p;
    p.leaveafter = 40;  // 40 passes with the pointer still: one picture
    ASSERT_TRUE(ran(p, "0 move 100 100\n+2000 end\n"));
    EXPECT_EQ(p.draws, 1);
    EXPECT_EQ(headless::frames(), 1);
  }
  {
    Open p;
    p.leaveafter = 40;  // the pointer moves once, and a click touches: three pictures
    ASSERT_TRUE(ran(p, "0 move 100 100\n+100 move 120 100\n+100 click 120 100 10\n+2000 end\n"));
    EXPECT_EQ(p.draws, 3);
  }
  {
    headless::set_repaint_every_pass(true);
    Open p;
    p.leaveafter = 40;
    ASSERT_TRUE(ran(p, "0 move 100 100\n+2000 end\n"));
    headless::set_repaint_every_pass(false);
    EXPECT_EQ(p.draws, 40);
  }
}

TEST_F(ModalTest, EachShowPresentsThePictureWhereItSays) {
  // The presented frame tells which steps of the pass came before the present: the probe
  // draws the picture, then its keys() and button() each mark the buffer.
  struct Marking : Probe {
    bool closes() override { return false; }
    Next keys() override {
      putpixel(shell.buffer, 0, 0, makecol(0, 255, 0));
      return Probe::keys();
    }
    Next button(bool, int, int) override {
      putpixel(shell.buffer, 1, 0, makecol(0, 0, 255));
      return Next::stay;
    }
    void last(int, int) override { putpixel(shell.buffer, 2, 0, makecol(255, 255, 0)); }
  };
  struct Case {
    Modal::Show show;
    bool keysmark, buttonmark, lastmark;
  } cases[] = {
      {Modal::Show::drawn, false, false, false},
      {Modal::Show::afterkeys, true, false, false},
      {Modal::Show::afterclick, true, true, true},
  };
  for (const Case& c : cases) {
    Marking p;
    p.show = c.show;
    p.leaveafter = 2;
    p.keysanswer = Modal::Next::leave;
    ASSERT_TRUE(ran(p, "0 move 50 50\n+500 end\n"));
    BITMAP* f = headless::last_frame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(getpixel(f, 0, 0) == makecol(0, 255, 0), c.keysmark);
    EXPECT_EQ(getpixel(f, 1, 0) == makecol(0, 0, 255), c.buttonmark);
    EXPECT_EQ(getpixel(f, 2, 0) == makecol(255, 255, 0), c.lastmark);
  }
  // Show::nextpass presents what the buffer holds before the first pass, and each picture
  // at the start of the pass after it is drawn.
  {
    Marking p;
    p.show = Modal::Show::nextpass;
    p.leaveafter = 1;
    p.keysanswer = Modal::Next::leave;
    clear_to_color(shell.buffer, makecol(10, 20, 30));
    ASSERT_TRUE(ran(p, "0 move 50 50\n+500 end\n"));
    EXPECT_EQ(headless::frames(), 1);
    EXPECT_EQ(getpixel(headless::last_frame(), 500, 500), makecol(10, 20, 30));
  }
}

TEST_F(ModalTest, TheCloseKeyReadLateLetsThePassFinishFirst) {
  // The Escape and a click come together: read first, the Escape ends the screen before the
  // click is seen; read late, the pass handles the click, then the screen ends.
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "first");
    struct Clicked : Probe {
      int clicks = 0;
      Next click(int, int) override {
        ++clicks;
        return Next::stay;
      }
    } p;
    p.closelate = late;
    ASSERT_TRUE(ran(p, "0 move 10 10\n100 down ESC\n100 press\n+300 up ESC\n+10 release\n+500 end\n"));
    EXPECT_EQ(p.clicks, late ? 1 : 0);
  }
}

TEST_F(ModalTest, TheKitWritesAtAPlacesCorner) {
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  kit::write(places::options_speed, "8");
  const places::Place& at = places::at(places::options_speed);
  int white = 0, outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (getpixel(shell.buffer, x, y) != makecol(255, 255, 255)) continue;
      (at.holds(x, y) ? white : outside) += 1;
    }
  EXPECT_GT(white, 0);
  EXPECT_EQ(outside, 0);
  // Nothing to draw on, or nothing to draw: no harm.
  BITMAP* b = shell.buffer;
  shell.buffer = nullptr;
  kit::write(10, 10, "x");
  kit::sprite(shell.pointer, 0, 0);
  kit::mapview();
  shell.buffer = b;
  kit::sprite(nullptr, 0, 0);
}

#ifdef HEAPCOUNT_WORKS
TEST_F(ModalTest, APassTakesNoHeapMemory) {
  // Every pass draws (the pointer moves in each) and writes text; from the fifth pass to
  // the fiftieth nothing may allocate.
  struct Counted : Probe {
    bool closes() override { return false; }
    Next keys() override {
      ++passes;
      if (passes == 5) heapcount::counting = true;
      if (passes == 50) heapcount::counting = false;
      return passes == 60 ? Next::leave : Next::stay;
    }
  } p;
  std::string script;
  for (int k = 0; k < 80; ++k) script += "+16 move " + std::to_string(100 + k) + " 100\n";
  script += "+500 end\n";
  heapcount::allocations = 0;
  ASSERT_TRUE(ran(p, script));
  EXPECT_GE(p.draws, 40);
  EXPECT_EQ(heapcount::allocations, 0u);
}
#endif

}  // namespace
