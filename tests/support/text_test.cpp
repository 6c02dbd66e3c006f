// The tests' text check: it matches the text drawn, and nothing else that could stand there.
#include "support/text.h"

#include <allegro.h>

#include <string>

#include "platform/platform.h"
#include "support/fixture.h"

namespace {

using testsupport::textdrawn;

struct Frame {
  const char* what;
  int paper;          // the frame's colour
  const char* drawn;  // the text drawn in it (null: none)
  int dx, ink;        // drawn that far right of (40, 20), in that colour
  bool shown;         // whether "Save3" in white at (40, 20) is seen
};

class TextCheck : public GameTest {};

TEST_F(TextCheck, MatchesTheTextDrawnAndNothingElse) {
  const int white = makecol(255, 255, 255), black = makecol(0, 0, 0), blue = makecol(30, 30, 90),
            grey = makecol(250, 250, 250);
  const Frame frames[] = {
      {"the text drawn", black, "Save3", 0, white, true},
      {"the text drawn on a panel", blue, "Save3", 0, white, true},
      {"a plain white frame", white, nullptr, 0, white, false},
      {"another text as long", black, "Save4", 0, white, false},
      {"the text a pixel to the right", black, "Save3", 1, white, false},
      {"the text in a near colour", black, "Save3", 0, grey, false},
      {"the text on white", white, "Save3", 0, black, false},
      {"nothing", black, nullptr, 0, white, false},
  };
  for (const Frame& f : frames) {
    BITMAP* b = create_bitmap(200, 60);
    clear_to_color(b, f.paper);
    if (f.drawn) textout_ex(b, font, f.drawn, 40 + f.dx, 20, f.ink, -1);
    EXPECT_EQ(textdrawn(b, 40, 20, "Save3"), f.shown) << f.what;
    destroy_bitmap(b);
  }
}

TEST_F(TextCheck, ATextWithoutInkOrPlaceIsNeverShown) {
  BITMAP* b = create_bitmap(100, 20);
  clear_to_color(b, makecol(0, 0, 0));
  textout_ex(b, font, "Long text", 30, 4, makecol(255, 255, 255), -1);
  EXPECT_FALSE(textdrawn(nullptr, 30, 4, "Long text"));
  EXPECT_FALSE(textdrawn(b, 30, 4, ""));
  EXPECT_FALSE(textdrawn(b, 0, 4, "   "));  // a box without white is no text of spaces
  EXPECT_FALSE(textdrawn(b, 30, 4, "Long text and more"));  // it runs off the frame
  EXPECT_TRUE(textdrawn(b, 30, 4, "Long text"));
  EXPECT_TRUE(testsupport::blank(b, 0, 0, 29, 19, makecol(255, 255, 255)));
  EXPECT_FALSE(testsupport::blank(b, 0, 0, 40, 19, makecol(255, 255, 255)));
  destroy_bitmap(b);
}

TEST_F(TextCheck, ReadsTheLastPresentedFrame) {
  ASSERT_TRUE(plat::set_graphics());
  EXPECT_FALSE(testsupport::textshown(100, 100, "Esc"));  // nothing presented yet
  BITMAP* b = create_bitmap(1024, 768);
  clear_to_color(b, makecol(255, 255, 255));
  plat::present(b);
  EXPECT_FALSE(testsupport::textshown(100, 100, "Esc"));
  clear_to_color(b, makecol(0, 0, 0));
  textout_ex(b, font, "Esc", 100, 100, makecol(230, 220, 140), -1);
  plat::present(b);
  EXPECT_TRUE(testsupport::textshown(100, 100, "Esc", makecol(230, 220, 140)));
  EXPECT_FALSE(testsupport::textshown(100, 100, "Esc"));
  destroy_bitmap(b);
}

}  // namespace
