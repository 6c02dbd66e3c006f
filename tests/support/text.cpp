// The text check of the tests.
#include "support/text.h"

#include "platform/headless.h"

namespace testsupport {

// Draws the text on a scratch bitmap of exactly its own box, then compares that box with the frame
// pixel by pixel.
bool textdrawn(BITMAP* frame, int x, int y, const std::string& text, int colour) {
  if (!frame || text.empty()) return false;
  int w = text_length(font, text.c_str()), h = text_height(font);
  BITMAP* glyphs = create_bitmap(w, h);
  if (!glyphs) return false;
  const int ink = makecol(255, 255, 255), paper = makecol(0, 0, 0);
  clear_to_color(glyphs, paper);
  // Background -1 makes textout_ex draw the glyph pixels alone, so the gaps keep the paper colour.
  textout_ex(glyphs, font, text.c_str(), 0, 0, ink, -1);
  bool same = true, inked = false;
  for (int yy = 0; yy < h && same; ++yy)
    for (int xx = 0; xx < w && same; ++xx) {
      bool glyph = getpixel(glyphs, xx, yy) == ink;
      inked = inked || glyph;
      // Comparing the two tests checks both directions: a glyph pixel must have the colour and a
      // gap must not. Allegro's getpixel gives -1 outside a bitmap, so a glyph pixel past the
      // frame's edge is a mismatch.
      same = glyph == (getpixel(frame, x + xx, y + yy) == colour);
    }
  destroy_bitmap(glyphs);
  return same && inked;
}

bool textdrawn(BITMAP* frame, int x, int y, const std::string& text) {
  return textdrawn(frame, x, y, text, makecol(255, 255, 255));
}

bool textshown(int x, int y, const std::string& text, int colour) {
  return textdrawn(headless::last_frame(), x, y, text, colour);
}

bool textshown(int x, int y, const std::string& text) {
  return textdrawn(headless::last_frame(), x, y, text);
}

bool blank(BITMAP* frame, int x0, int y0, int x1, int y1, int colour) {
  if (!frame) return false;
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i)
      if (getpixel(frame, i, j) == colour) return false;
  return true;
}

}  // namespace testsupport
