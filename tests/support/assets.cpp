// Placeholder pictures and sounds for tests, written into the working folder.
#include "support/assets.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "world/world.h"

namespace testsupport {

int tilecolour(int f) { return makecol(64 + f % 4 * 40, 64 + f / 4 % 4 * 40, 64 + f / 16 % 4 * 40); }
int staticcolour(int f) { return makecol(40 + f % 4 * 40, 220, 20 + f / 4 % 8 * 25); }
int activatorcolour(int t) { return makecol(220, 40 + t % 4 * 40, 20 + t / 4 % 10 * 20); }

namespace {

int magenta() { return makecol(255, 0, 255); }

// Writes a picture and releases it.
void save(const char* file, BITMAP* b) {
  save_bitmap(file, b, nullptr);
  destroy_bitmap(b);
}

// A flat panel with its file name on it.
void panel(const char* file, int w, int h, int r, int g, int b) {
  BITMAP* p = create_bitmap(w, h);
  clear_to_color(p, makecol(r, g, b));
  rect(p, 0, 0, w - 1, h - 1, makecol(230, 230, 230));
  textprintf_ex(p, font, 4, 4, makecol(230, 230, 230), -1, "%s", file);
  save(file, p);
}

// A sheet of `frames` frames of fw x fh, 4 a row, each a coloured square on the transparent
// colour (frame 0 left empty when `emptyzero`).
void sheet(const char* file, int fw, int fh, int frames, bool emptyzero, int r, int g) {
  int rows = (frames + 3) / 4;
  BITMAP* s = create_bitmap(4 * fw, rows * fh);
  clear_to_color(s, magenta());
  for (int f = emptyzero ? 1 : 0; f < frames; ++f) {
    int x0 = f % 4 * fw, y0 = f / 4 * fh;
    rectfill(s, x0 + fw / 5, y0 + fh / 5, x0 + fw - 1 - fw / 5, y0 + fh - 1 - fh / 5,
             makecol(r, g, 40 + f * 13 % 200));
  }
  save(file, s);
}

void tilesheet() {
  BITMAP* s = create_bitmap(320, 14 * game::TILE);
  int dark = makecol(30, 30, 30);
  for (int f = 0; f < 56; ++f) {
    int x0 = f % 4 * game::TILE, y0 = f / 4 * game::TILE, x1 = x0 + 79, y1 = y0 + 79;
    rectfill(s, x0, y0, x1, y1, tilecolour(f));
    if (game::groundsolid(f)) line(s, x0, y0, x1, y1, dark);
    if (game::groundwalls(f, 1)) rectfill(s, x1 - 5, y0, x1, y1, dark);
    if (game::groundwalls(f, 2)) rectfill(s, x0, y0, x0 + 5, y1, dark);
    if (game::groundwalls(f, 3)) rectfill(s, x0, y1 - 5, x1, y1, dark);
    if (game::groundwalls(f, 4)) rectfill(s, x0, y0, x1, y0 + 5, dark);
  }
  save("Kavrtiles1.bmp", s);
}

// A sheet of 80 x 80 frames with a square of frame f's colour at (a..b, a..b).
void squaresheet(const char* file, int frames, int a, int b, int (*colour)(int)) {
  BITMAP* s = create_bitmap(320, (frames + 3) / 4 * game::TILE);
  clear_to_color(s, magenta());
  for (int f = 1; f < frames; ++f) {
    int x0 = f % 4 * game::TILE, y0 = f / 4 * game::TILE;
    rectfill(s, x0 + a, y0 + a, x0 + b, y0 + b, colour(f));
  }
  save(file, s);
}

// The player: a yellow figure on the transparent colour, its nose pointing up.
void player() {
  BITMAP* p = create_bitmap(30, 30);
  clear_to_color(p, magenta());
  circlefill(p, 15, 16, 11, makecol(240, 210, 40));
  rectfill(p, 13, 0, 16, 6, makecol(240, 120, 40));
  save("TestPlayer.bmp", p);
}

// The screen frame: opaque except for the view window.
void backdrop() {
  BITMAP* b = create_bitmap(1024, 768);
  clear_to_color(b, makecol(50, 50, 70));
  rectfill(b, 360, 50, 999, 609, magenta());
  save("Backdrop.bmp", b);
}

// The bar frame (100 x 15, hollow) and the health and mana columns at x 101 and 102.
void health() {
  BITMAP* h = create_bitmap(103, 15);
  clear_to_color(h, magenta());
  rect(h, 0, 0, 99, 14, makecol(180, 180, 180));
  vline(h, 101, 0, 14, makecol(200, 0, 0));
  vline(h, 102, 0, 14, makecol(0, 0, 200));
  save("Health.bmp", h);
}

void put32(std::ofstream& f, uint32_t v) {
  for (int k = 0; k < 4; ++k) f.put(static_cast<char>(v >> (8 * k) & 0xff));
}
void put16(std::ofstream& f, uint16_t v) {
  f.put(static_cast<char>(v & 0xff));
  f.put(static_cast<char>(v >> 8));
}

// A short silent 8-bit mono sound.
void wav(const char* file) {
  const uint32_t n = 64, rate = 11025;
  std::ofstream f(file, std::ios::binary);
  f.write("RIFF", 4);
  put32(f, 36 + n);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, rate);
  put32(f, rate);
  put16(f, 1);
  put16(f, 8);
  f.write("data", 4);
  put32(f, n);
  for (uint32_t k = 0; k < n; ++k) f.put(static_cast<char>(128));
}

// Writes every file into the working folder.
void writeall() {
  panel("Loading.bmp", 800, 600, 60, 40, 30);
  tilesheet();
  squaresheet("Statics.bmp", 24, 8, 31, staticcolour);
  squaresheet("Activates.bmp", 40, 56, 71, activatorcolour);
  sheet("npcs.bmp", 30, 30, 16, false, 90, 160);
  sheet("Blood.bmp", 80, 80, 4, false, 200, 20);
  panel("Options.bmp", 400, 150, 40, 60, 90);
  panel("Craft.bmp", 600, 400, 80, 60, 40);
  sheet("Shields.bmp", 112, 94, 3, true, 120, 120);
  sheet("spellhit.bmp", 80, 80, 16, false, 250, 150);
  sheet("spells.bmp", 20, 20, 16, false, 250, 200);
  sheet("Loadarrow.bmp", 30, 30, 7, false, 150, 100);
  player();
  sheet("mattack.bmp", 80, 80, 4, false, 200, 200);
  backdrop();
  sheet("Mouse.bmp", 20, 20, 1, false, 255, 255);
  panel("Pausemenu.bmp", 1024, 768, 40, 40, 60);
  panel("Sleepmenu.bmp", 400, 200, 30, 30, 80);
  panel("Slider.bmp", 20, 20, 150, 150, 150);
  sheet("Items.bmp", 60, 60, 44, true, 160, 120);
  for (const char* f : {"Hheads.bmp", "Eheads.bmp", "Oheads.bmp", "Dheads.bmp", "GEheads.bmp"})
    sheet(f, 27, 31, 3, false, 210, 170);
  sheet("Torso.bmp", 85, 54, 4, false, 100, 140);
  // The female sheets, which creation and loading a woman's game put in place of the male ones.
  for (const char* f : {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp", "FGEheads.bmp"})
    sheet(f, 27, 31, 3, false, 170, 210);
  sheet("FTorso.bmp", 85, 54, 4, false, 140, 100);
  sheet("Legs.bmp", 62, 116, 3, false, 80, 80);
  sheet("feet.bmp", 62, 23, 3, false, 110, 70);
  sheet("Weapons.bmp", 85, 94, 10, true, 170, 170);
  panel("Chest.bmp", 600, 450, 90, 60, 30);
  health();
  sheet("Block.bmp", 30, 30, 1, false, 140, 140);
  for (const char* f :
       {"Quorvel0.bmp", "Quorvel1.bmp", "Quorvel2.bmp", "Quorvel3.bmp", "Quorvel4.bmp"})
    panel(f, 640, 200, 20, 20, 40);
  panel("Menu.bmp", 1024, 768, 30, 20, 40);
  panel("noyes.bmp", 152, 30, 90, 90, 90);
  panel("MButtons1.bmp", 176, 300, 70, 70, 110);
  panel("MButtons2.bmp", 176, 300, 70, 110, 70);
  panel("Chara.bmp", 500, 450, 50, 40, 40);
  sheet("ammo.bmp", 85, 84, 2, true, 130, 90);
  panel("journal.bmp", 640, 600, 200, 180, 140);
  sheet("steal.bmp", 60, 62, 1, false, 230, 30);
  for (const char* f : {"footstep.wav", "spellcast.wav", "hit.wav", "swing.wav", "door.wav",
                        "armor.wav", "dmgspell.wav", "mine.wav", "mineyay.wav", "yinyang.wav",
                        "dungeon.wav", "kesh.wav", "splash.wav"})
    wav(f);
}

// The files are drawn once per test program into a folder of their own and copied from
// there: drawing them is much slower than copying.
struct Cache {
  std::string dir;
  ~Cache() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

const std::string& cachedir() {
  static Cache cache;
  if (cache.dir.empty()) {
    char tmpl[] = "/tmp/zedoza-assets-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    std::string here = std::filesystem::current_path();
    std::filesystem::current_path(tmpl);
    writeall();
    std::filesystem::current_path(here);
    cache.dir = tmpl;
  }
  return cache.dir;
}

}  // namespace

void makeassets() {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(cachedir()))
    fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace testsupport
