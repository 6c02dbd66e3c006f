// A fixture for the modal screens: a scratch folder, placeholder pictures of the right sizes
// (each panel a flat colour with its buttons outlined and labelled) and short sounds, so a
// screen can be driven by a script and what it showed read back from the last frame.
#pragma once

#include <allegro.h>

#include <memory>
#include <string>

#include "support/fixture.h"
#include "support/text.h"

namespace screens {

// Colours of the placeholder pictures, to tell from a frame which screen is up.
struct Colours {
  int menu, mainbutt, igbutt, backdrop, view, options, chara, noyes, saveg, pword, sleep,
      slider, pointer, logo, heads[5], femaleheads[5];
};
const Colours& colours();

// The colour of a pixel of the last presented frame (-1 when nothing was presented).
int shown(int x, int y);
// The white text of the last presented frame in `chars` character cells from (x, y), read
// back glyph by glyph ('?' for a cell that is no glyph of the font), without trailing spaces.
std::string textat(int x, int y, int chars);

// Writes a picture file into the working folder.
void writebmp(const char* name, BITMAP* b);
// A flat panel with a one-pixel outline.
BITMAP* panel(int w, int h, int colour);

}  // namespace screens

class ScreenTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes "saveg.bmp" and "pword.bmp" (the panels the screens load themselves).
  void writepanels();
  // Writes the female sheets ("FHheads.bmp" ... "FGEheads.bmp", "FTorso.bmp"), leaving out
  // the one named.
  void writefemalesheets(const char* leaveout = nullptr);
  // Writes the male sheets ("Hheads.bmp" ... "GEheads.bmp", "Torso.bmp") as the fixture made
  // them, for a run that goes back to them.
  void writemalesheets();
  // The current cell: 8 x 7 tiles, its bitmap built.
  void makecell(int cell);
  std::unique_ptr<testsupport::TempDir> dir;
};
