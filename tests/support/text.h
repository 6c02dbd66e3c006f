// The one check that a text is drawn at a place of a bitmap or of the last presented frame.
#pragma once

#include <allegro.h>

#include <string>

namespace testsupport {

// Whether `frame` shows `text` in the built-in font with its top-left at (x, y) in `colour`:
// every pixel of its glyphs has that colour, and no other pixel of the text's box (its
// width in characters by the font's height) has it. So a plain area of the colour, another
// text or the same text moved by a pixel is no match. A text without a glyph pixel (empty,
// or only spaces) is never shown; ask blank() whether a place is empty.
bool textdrawn(BITMAP* frame, int x, int y, const std::string& text, int colour);
// The same in white.
bool textdrawn(BITMAP* frame, int x, int y, const std::string& text);
// textdrawn() on the last frame the headless backend presented (false before the first).
bool textshown(int x, int y, const std::string& text, int colour);
bool textshown(int x, int y, const std::string& text);
// Whether no pixel from (x0, y0) to (x1, y1) has `colour`.
bool blank(BITMAP* frame, int x0, int y0, int x1, int y1, int colour);

}  // namespace testsupport
