// Placeholder pictures and sounds for the screen tests.
#include "shell/screenfixture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

using namespace game;

namespace screens {

namespace {

// A function, not a constant: makecol packs for the colour depth in force when it is called.
// Allegro's masked drawing skips this colour, so whatever is left magenta in a picture is
// see-through.
int magenta() { return makecol(255, 0, 255); }

// The default of -2 stands for the pale label colour, which has to be worked out at call time. The
// -1 handed to textprintf_ex leaves the background behind the letters as it was.
void label(BITMAP* b, int x, int y, const char* text, int colour = -2) {
  textprintf_ex(b, font, x, y, colour == -2 ? makecol(230, 230, 200) : colour, -1, "%s", text);
}

// A button outline with its label, in the picture's own coordinates.
void button(BITMAP* b, int x0, int y0, int x1, int y1, const char* text) {
  rect(b, x0, y0, x1, y1, makecol(240, 220, 140));
  // Centres the text at 8 pixels a letter: "New game" is 64 wide, so between 31 and 147 it starts
  // at 31 + (116 - 64) / 2 = 57.
  label(b, x0 + (x1 - x0 - 8 * static_cast<int>(std::strlen(text))) / 2, (y0 + y1) / 2 - 3, text);
}

// A small white triangle: an arrow button.
void arrow(BITMAP* b, int x0, int y0, int x1, int y1, bool up) {
  int mid = (x0 + x1) / 2;
  if (up)
    triangle(b, mid, y0, x0, y1, x1, y1, makecol(255, 255, 255));
  else
    triangle(b, x0, y0, x1, y0, mid, y1, makecol(255, 255, 255));
}

// Frames of one colour; frame 0 left transparent when `emptyfirst` ("nothing worn").
BITMAP* sheet(int fw, int fh, int frames, int colour, bool emptyfirst = false) {
  // Four frames to a row, rounded up: 3 frames take one row, 10 take three.
  int rows = (frames + 3) / 4;
  BITMAP* b = create_bitmap(fw * 4, fh * rows);
  // Cells past the last frame, the margins and a skipped frame 0 keep this colour and so stay
  // transparent.
  clear_to_color(b, magenta());
  for (int f = emptyfirst ? 1 : 0; f < frames; ++f) {
    int x0 = (f % 4) * fw, y0 = (f / 4) * fh;
    // Both corners are included in the fill, so the - 3 leaves a two-pixel margin on the far sides
    // as on the near ones: a frame 27 wide is filled from 2 to 24.
    rectfill(b, x0 + 2, y0 + 2, x0 + fw - 3, y0 + fh - 3, colour);
  }
  return b;
}

// A mono 8-bit WAV of a few samples.
void writewav(const char* name) {
  std::ofstream f(name, std::ios::binary);
  // The numbers go out in the machine's own byte order, and RIFF wants the low byte first, so this
  // relies on a little-endian host.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t n = 64;
  f.write("RIFF", 4);
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples; 100 for 64 samples.
  u32(36 + n);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(11025);
  // Bytes per second, equal to the sample rate because a mono 8-bit sample is one byte.
  u32(11025);
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(n);
  // Samples of 8 bits are unsigned with their middle at 128, so the sound is silence.
  for (uint32_t i = 0; i < n; ++i) f.put(static_cast<char>(128));
}

// Filled in by ScreenTest::SetUp before any picture is drawn; the pictures and the tests'
// expectations both read it, so they cannot drift apart.
Colours made;

}  // namespace

const Colours& colours() { return made; }

// A point outside the frame gives -1 too, since that is what getpixel returns there.
int shown(int x, int y) {
  BITMAP* f = headless::last_frame();
  return f ? getpixel(f, x, y) : -1;
}

// Draws the printable characters one after another into a scratch cell and takes the first whose
// white pixels match the frame's. Only pure white counts: the pale labels of the placeholder
// pictures read as spaces. A real question mark also comes back as '?'.
std::string textat(int x, int y, int chars) {
  BITMAP* f = headless::last_frame();
  if (!f) return "";
  const int white = makecol(255, 255, 255);
  BITMAP* glyph = create_bitmap(8, 8);
  std::string out;
  for (int k = 0; k < chars; ++k) {
    char found = '?';
    for (int c = ' '; c <= '~' && found == '?'; ++c) {
      // The text is drawn without a background, so the previous candidate's pixels would remain
      // without this.
      clear_to_color(glyph, 0);
      char one[2] = {static_cast<char>(c), 0};
      textout_ex(glyph, font, one, 0, 0, white, -1);
      bool same = true;
      for (int yy = 0; yy < 8 && same; ++yy)
        for (int xx = 0; xx < 8 && same; ++xx)
          same = (getpixel(glyph, xx, yy) == white) == (getpixel(f, x + 8 * k + xx, y + yy) == white);
      if (same) found = static_cast<char>(c);
    }
    out += found;
  }
  destroy_bitmap(glyph);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void writebmp(const char* name, BITMAP* b) { save_bitmap(name, b, nullptr); }

// The caller owns the bitmap: SetUp hands it to the shell, writepanels destroys it once saved.
BITMAP* panel(int w, int h, int colour) {
  BITMAP* b = create_bitmap(w, h);
  clear_to_color(b, colour);
  rect(b, 0, 0, w - 1, h - 1, makecol(240, 220, 140));
  return b;
}

}  // namespace screens

using namespace screens;

// The order matters: the scratch folder comes before the sound files, which are written under
// relative names, and the colours come before the pictures painted with them.
void ScreenTest::SetUp() {
  GameTest::SetUp();
  dir = std::make_unique<testsupport::TempDir>();
  made.menu = makecol(60, 20, 20);
  made.mainbutt = makecol(90, 60, 30);
  made.igbutt = makecol(30, 60, 90);
  made.backdrop = makecol(40, 40, 60);
  made.view = makecol(30, 110, 40);
  made.options = makecol(70, 70, 110);
  made.chara = makecol(100, 70, 40);
  made.noyes = makecol(50, 50, 50);
  made.saveg = makecol(20, 90, 90);
  made.pword = makecol(90, 20, 90);
  made.sleep = makecol(20, 30, 80);
  made.slider = makecol(200, 200, 0);
  made.pointer = makecol(250, 250, 250);
  made.logo = makecol(180, 140, 30);
  for (int r = 0; r < 5; ++r) {
    // Green grows with the race, while red and blue change places between the sexes: race 2 is
    // (200, 80, 40) and (40, 80, 200).
    made.heads[r] = makecol(200, 40 * r, 40);
    made.femaleheads[r] = makecol(40, 40 * r, 200);
  }

  shell.buffer = create_bitmap(1024, 768);
  clear_to_color(shell.buffer, 0);

  shell.menu = panel(1024, 768, made.menu);
  textprintf_ex(shell.menu, font, 440, 200, makecol(240, 220, 140), -1, "%s", "ZEDOZA");

  shell.mainbutt = panel(180, 200, made.mainbutt);
  button(shell.mainbutt, 31, 11, 147, 47, "New game");
  button(shell.mainbutt, 31, 56, 147, 94, "Load game");
  button(shell.mainbutt, 31, 103, 147, 139, "Options");
  button(shell.mainbutt, 31, 150, 147, 186, "Quit");

  shell.igbutt = panel(180, 245, made.igbutt);
  button(shell.igbutt, 31, 11, 147, 47, "Save");
  button(shell.igbutt, 31, 56, 147, 94, "Load");
  button(shell.igbutt, 31, 103, 147, 139, "Options");
  button(shell.igbutt, 31, 150, 147, 185, "Back");
  button(shell.igbutt, 31, 199, 147, 235, "Leave");

  shell.backdrop = create_bitmap(1024, 768);
  clear_to_color(shell.backdrop, made.backdrop);
  // A see-through window of 640 x 560, the size of the cell bitmap that makecell builds.
  rectfill(shell.backdrop, 360, 50, 999, 609, magenta());
  label(shell.backdrop, 20, 20, "backdrop");

  shell.options = panel(200, 120, made.options);
  label(shell.options, 5, 27, "Speed");
  label(shell.options, 5, 43, "Sfx");
  label(shell.options, 5, 57, "Music");
  label(shell.options, 5, 72, "Bpp");
  label(shell.options, 5, 88, "Lv");
  arrow(shell.options, 151, 26, 157, 32, true);
  arrow(shell.options, 159, 26, 164, 32, false);
  arrow(shell.options, 104, 41, 110, 47, true);
  arrow(shell.options, 114, 41, 121, 47, false);
  arrow(shell.options, 114, 56, 120, 62, true);
  arrow(shell.options, 122, 56, 131, 62, false);
  arrow(shell.options, 88, 86, 94, 92, true);
  arrow(shell.options, 95, 86, 105, 92, false);

  shell.chara = panel(400, 420, made.chara);
  const char* racenames[5] = {"Human", "Elf", "Orc", "Dwarf", "Gnome-Elf"};
  for (int r = 0; r < 5; ++r) {
    // Rows are 30 apart and 24 high: race 3 has its box from 151 to 174.
    int top = 61 + 30 * r;
    rect(shell.chara, 176, top, 379, top + 23, makecol(240, 220, 140));
    label(shell.chara, 184, top + 8, racenames[r]);
  }
  shell.noyes = panel(155, 32, made.noyes);
  button(shell.noyes, 3, 3, 74, 29, "No");
  button(shell.noyes, 78, 3, 151, 29, "Yes");

  BITMAP* sl = game::shell.sleep = panel(350, 225, made.sleep);
  label(sl, 120, 20, "Sleep for how long?");
  rect(sl, 11, 111, 329, 129, makecol(240, 220, 140));
  button(sl, 191, 191, 249, 209, "Sleep");
  button(sl, 257, 191, 315, 209, "Cancel");
  label(sl, 110, 150, "hours:");
  shell.slider = panel(8, 22, made.slider);

  shell.pointer = create_bitmap(12, 12);
  clear_to_color(shell.pointer, magenta());
  triangle(shell.pointer, 0, 0, 11, 5, 5, 11, made.pointer);

  for (int k = 0; k < 5; ++k) {
    shell.quorvellogo[k] = panel(640, 120, k == 0 ? made.logo : makecol(40 * k, 30 * k, 10));
    label(shell.quorvellogo[k], 280, 56, k == 0 ? "QUORVEL" : "...");
  }

  for (int r = 0; r < 5; ++r) shell.heads[r] = sheet(27, 31, 3, made.heads[r]);
  shell.equips[1] = sheet(85, 54, 4, makecol(150, 150, 220));
  shell.equips[2] = sheet(62, 116, 3, makecol(90, 60, 40));
  shell.equips[3] = sheet(62, 23, 3, makecol(60, 40, 20));
  // Ten frames with the first left empty, so index 0 draws nothing when masked.
  shell.equips[4] = sheet(85, 94, 10, makecol(200, 200, 200), true);
  shell.activators = sheet(80, 80, 28, makecol(150, 100, 60));

  const char* sounds[9] = {"footstep.wav", "spellcast.wav", "hit.wav", "swing.wav", "door.wav",
                           "armor.wav", "dmgspell.wav", "mine.wav", "mineyay.wav"};
  for (int k = 0; k < 9; ++k) {
    // Each file must exist before load_sound is given its name; its place in the list is its index
    // in the shell.
    screens::writewav(sounds[k]);
    shell.sfx[k] = plat::load_sound(sounds[k]);
  }
  const char* tracks[3] = {"yinyang.wav", "dungeon.wav", "kesh.wav"};
  for (int k = 0; k < 3; ++k) {
    screens::writewav(tracks[k]);
    shell.music[k] = plat::load_sound(tracks[k]);
  }
  screens::writewav("splash.wav");
  shell.splash = plat::load_sound("splash.wav");

  makecell(0);
}

void ScreenTest::TearDown() {
  // The base class finishes while the scratch folder still exists; the folder goes last, the
  // reverse of SetUp.
  GameTest::TearDown();
  dir.reset();
}

void ScreenTest::writepanels() {
  BITMAP* s = panel(708, 196, made.saveg);  // the size of the real one: it covers its list
  label(s, 120, 26, "press a digit: slot 0-9");
  screens::writebmp("saveg.bmp", s);
  destroy_bitmap(s);
  BITMAP* p = panel(400, 60, made.pword);
  label(p, 20, 12, "Speak the word:");
  screens::writebmp("pword.bmp", p);
  destroy_bitmap(p);
}

void ScreenTest::writefemalesheets(const char* leaveout) {
  const char* names[5] = {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp",
                          "FGEheads.bmp"};
  for (int r = 0; r < 5; ++r) {
    // A null name leaves nothing out, and is tested first because strcmp must not get one.
    // Skipping does not delete a file written earlier.
    if (leaveout && std::strcmp(leaveout, names[r]) == 0) continue;
    BITMAP* b = sheet(27, 31, 3, made.femaleheads[r]);
    screens::writebmp(names[r], b);
    destroy_bitmap(b);
  }
  if (!leaveout || std::strcmp(leaveout, "FTorso.bmp") != 0) {
    BITMAP* b = sheet(85, 54, 4, makecol(220, 150, 150));
    screens::writebmp("FTorso.bmp", b);
    destroy_bitmap(b);
  }
}

// Uses the same colours and sizes as the sheets SetUp puts in memory, so pixels compare equal
// after a reload.
void ScreenTest::writemalesheets() {
  const char* names[5] = {"Hheads.bmp", "Eheads.bmp", "Oheads.bmp", "Dheads.bmp", "GEheads.bmp"};
  for (int r = 0; r < 5; ++r) {
    BITMAP* b = sheet(27, 31, 3, made.heads[r]);
    screens::writebmp(names[r], b);
    destroy_bitmap(b);
  }
  BITMAP* b = sheet(85, 54, 4, makecol(150, 150, 220));
  screens::writebmp("Torso.bmp", b);
  destroy_bitmap(b);
}

void ScreenTest::makecell(int cell) {
  world.CurCell = cell;
  world.Cells[cell].width = 8;
  world.Cells[cell].height = 7;
  // The world holds one such bitmap at a time, so a repeated call frees the last one; the pointer
  // must be null or live.
  if (world.scroll) destroy_bitmap(world.scroll);
  world.scroll = create_bitmap(640, 560);
  clear_to_color(world.scroll, made.view);
  // Grid lines mark each tile's left and top edge, so a test looking for the view colour must
  // sample inside a tile. The last line, at 640, falls just off the bitmap and is clipped.
  for (int c = 0; c <= 8; ++c) vline(world.scroll, c * 80, 0, 559, makecol(20, 80, 30));
  for (int r = 0; r <= 7; ++r) hline(world.scroll, 0, r * 80, 639, makecol(20, 80, 30));
}
