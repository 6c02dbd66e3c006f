// Preview mode: from the generated files, compose what the game would show (paper-doll
// figures, a frame of play, every panel in its place with its click rectangles outlined) and
// labelled copies of the sheets with frame numbers, for looking at and for world makers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "art.h"
#include "shell/places.h"
#include "ui.h"

namespace art {

namespace {

// Reads from the art output folder, not from the folder the previews are saved in. A null result
// has already been reported on stderr, so callers only test it and give up.
BITMAP* load(const std::string& name) {
  std::string path = outdir() + "/" + name;
  BITMAP* b = load_bitmap(path.c_str(), nullptr);
  if (!b) std::fprintf(stderr, "zedoza-art: preview could not read %s\n", path.c_str());
  return b;
}

// Copies cell f of a sheet laid out four to a row: with 80 by 80 cells, f = 6 is column 2, row 1,
// so the source corner is (160, 80). Mask-coloured pixels are skipped, which is what lets the
// callers stack layers. Nothing here checks f against the sheet's size.
void frame(BITMAP* dst, BITMAP* sheet, int fw, int fh, int f, int x, int y) {
  masked_blit(sheet, dst, (f % 4) * fw, (f / 4) * fh, x, y, fw, fh);
}

// A sheet over a grey checkerboard (so transparency shows), each frame numbered.
bool labelled(const std::string& dir, const std::string& name, int fw, int fh, int frames, int zoom) {
  Bmp s(load(name));
  if (!s) return false;
  // Adding 3 before dividing rounds the row count up: 39 frames take 10 rows, the last one part
  // empty.
  int cols = 4, rows = (frames + 3) / 4, pad = 12;
  int cw = fw * zoom + pad;
  Bmp out(make(cols * cw + pad, rows * (fh * zoom + pad + 10) + pad, {30, 30, 34}));
  for (int f = 0; f < frames; ++f) {
    // The extra 10 pixels are a strip above each cell for its number. For 30-pixel frames at zoom
    // 3, frame 5 lands at (114, 134) and its number is written at y = 124.
    int ox = pad + (f % 4) * cw, oy = pad + (f / 4) * (fh * zoom + pad + 10) + 10;
    for (int y = 0; y < fh * zoom; ++y)
      for (int x = 0; x < fw * zoom; ++x) put(out, ox + x, oy + y, ((x / 8 + y / 8) % 2) ? Rgb{96, 96, 100} : Rgb{128, 128, 132});
    // The cell is cut out and enlarged with its magenta intact, and only the last copy masks it,
    // so the checkerboard shows through at full zoom.
    Bmp one(make(fw, fh, MAGENTA));
    blit(s, one, (f % 4) * fw, (f / 4) * fh, 0, 0, fw, fh);
    Bmp big(make(fw * zoom, fh * zoom, MAGENTA));
    stretch_blit(one, big, 0, 0, fw, fh, 0, 0, fw * zoom, fh * zoom);
    masked_blit(big, out, 0, 0, ox, oy, fw * zoom, fh * zoom);
    text(out, ox, oy - 10, pal::text, std::to_string(f));
  }
  return save(out, dir + "/sheet-" + name);
}

// The figure as the inventory composes it, for a few outfits.
struct Outfit {
  // Race picks the column of the heads table and female its row, so race must stay within 0..4.
  // The remaining numbers are frames in their sheets; 0 is drawn like any other frame, not
  // skipped.
  int race;
  bool female;
  int head, torso, legs, quiver, weapon, feet, shield;
};

bool dolls(const std::string& dir) {
  const char* heads[2][5] = {{"Hheads.bmp", "Eheads.bmp", "Oheads.bmp", "Dheads.bmp", "GEheads.bmp"},
                             {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp", "FGEheads.bmp"}};
  const Outfit outfits[] = {
      {0, false, 0, 1, 1, 0, 0, 1, 0}, {3, false, 2, 3, 2, 0, 7, 2, 2}, {1, true, 1, 2, 1, 1, 3, 1, 0},
      {2, true, 0, 0, 0, 0, 4, 0, 0},  {4, false, 0, 1, 1, 0, 6, 1, 1}, {0, true, 0, 1, 1, 1, 9, 1, 0},
      {2, false, 1, 2, 1, 0, 5, 1, 0}, {3, true, 2, 3, 2, 0, 8, 2, 2},  {4, true, 0, 0, 0, 0, 1, 0, 0},
      {1, false, 2, 3, 2, 0, 2, 2, 1},
  };
  const int n = sizeof outfits / sizeof outfits[0];
  // Each figure takes 148 pixels plus a gap of 8, with one more gap at the left: ten outfits make
  // 1568.
  Bmp out(make(n * 156 + 8, 256, {24, 22, 28}));
  Bmp torso(load("Torso.bmp")), ftorso(load("FTorso.bmp")), legs(load("Legs.bmp")), feet(load("feet.bmp")),
      weapons(load("Weapons.bmp")), shields(load("Shields.bmp")), ammo(load("ammo.bmp"));
  if (!torso || !ftorso || !legs || !feet || !weapons || !shields || !ammo) return false;
  for (int i = 0; i < n; ++i) {
    const Outfit& o = outfits[i];
    Bmp head(load(heads[o.female][o.race]));
    if (!head) return false;
    Bmp guy(make(148, 248, {0, 0, 0}));
    // The order of these calls is the layering: each piece covers those before it, so the shield
    // ends up on top and the weapon lies over the quiver. The offsets line the pieces up; the
    // head, 27 wide at x = 58, and the torso, 85 wide at x = 29, both centre on x = 71.
    frame(guy, head, 27, 31, o.head, 58, 7);
    frame(guy, o.female ? ftorso : torso, 85, 54, o.torso, 29, 38);
    frame(guy, legs, 62, 116, o.legs, 43, 90);
    frame(guy, ammo, 85, 84, o.quiver, 29, 8);
    frame(guy, weapons, 85, 94, o.weapon, 29, 8);
    frame(guy, feet, 62, 23, o.feet, 44, 204);
    frame(guy, shields, 112, 94, o.shield, 29, 8);
    blit(guy, out, 0, 0, 8 + i * 156, 4, 148, 248);
  }
  return save(out, dir + "/doll.bmp");
}

// A frame of play: a cell of tiles with statics, activators and people, the player, the
// frame over it, the status texts and the bars.
bool playframe(const std::string& dir) {
  Bmp tiles(load("Kavrtiles1.bmp")), stat(load("Statics.bmp")), act(load("Activates.bmp")),
      npcs(load("npcs.bmp")), back(load("Backdrop.bmp")), player(load("TestPlayer.bmp")), health(load("Health.bmp"));
  if (!tiles || !stat || !act || !npcs || !back || !player || !health) return false;
  Bmp buf(make(1024, 768, {0, 0, 0}));
  // Eight by seven tiles: a room on the left, a yard and a road on the right.
  const int ground[7][8] = {{1, 3, 3, 2, 0, 0, 19, 24}, {6, 9, 9, 8, 0, 11, 0, 24}, {6, 35, 9, 8, 0, 11, 41, 24},
                            {6, 9, 9, 8, 16, 16, 16, 37}, {4, 7, 7, 5, 0, 11, 0, 24}, {0, 0, 42, 0, 0, 11, 12, 25},
                            {34, 50, 51, 34, 43, 11, 12, 26}};
  // Both this map and the activator map are drawn for every tile, so a 0 puts down frame 0 of the
  // sheet.
  const int statmap[7][8] = {{0, 11, 0, 0, 0, 2, 0, 0}, {0, 0, 8, 9, 0, 0, 5, 0}, {0, 3, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 22, 0, 20, 0, 20, 0}, {15, 0, 0, 1, 0, 0, 23, 0},
                             {14, 10, 0, 17, 0, 0, 0, 0}};
  const int actmap[7][8] = {{0, 0, 0, 0, 18, 0, 0, 0}, {4, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 10, 0, 0, 19, 0},
                            {0, 0, 0, 8, 0, 0, 0, 0}, {0, 0, 3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 15, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 8; ++c) {
      // The map starts at (360, 50), and eight by seven tiles of 80 fill exactly the 640 by 560
      // map view in the places table.
      int x = 360 + c * 80, y = 50 + r * 80;
      // The ground is copied unmasked as the base; statics and then activators go over it with
      // their mask colour skipped.
      blit(tiles, buf, (ground[r][c] % 4) * 80, (ground[r][c] / 4) * 80, x, y, 80, 80);
      frame(buf, stat, 80, 80, statmap[r][c], x, y);
      frame(buf, act, 80, 80, actmap[r][c], x, y);
    }
  frame(buf, act, 80, 80, 16, 360 + 4 * 80, 50 + 6 * 80);
  frame(buf, act, 80, 80, 17, 360 + 5 * 80, 50 + 6 * 80);
  // People at the centres of their tiles, a body, the player.
  const int people[][3] = {{2, 1, 2}, {4, 1, 6}, {5, 5, 1}, {10, 6, 4}, {8, 4, 5}};
  // The 25 centres a 30-pixel figure in an 80-pixel tile. {4, 1, 6} is drawn at x = 360 + 480 + 25
  // = 865, y = 50 + 80 + 25 = 155.
  for (const auto& p : people) frame(buf, npcs, 30, 30, p[0], 360 + p[2] * 80 + 25, 50 + p[1] * 80 + 25);
  frame(buf, act, 80, 80, 29, 360 + 7 * 80, 50 + 4 * 80);
  draw_sprite(buf, player, 360 + 1 * 80 + 25, 50 + 3 * 80 + 25);
  // The backdrop goes on after the whole map and before any text or bar, which it would otherwise
  // cover.
  draw_sprite(buf, back, 0, 0);
  text(buf, 500, 480, pal::white, "Your journal has been updated");
  rectfill(buf, 360, 745, 660, 757, 0);
  rectfill(buf, 799, 745, 1000, 757, 0);
  text(buf, 360, 746, pal::white, "Door to: Market Square #3");
  text(buf, 360, 734, pal::white, "1:05 PM");
  for (int bar = 0; bar < 2; ++bar) {
    int top = bar ? 25 : 5;
    masked_blit(health, buf, 0, 0, 900, top, 100, 15);
    // The fill is a single pixel column of Health.bmp repeated: column 101 for the upper bar, 102
    // for the lower. 85 and 60 steps from x = 902 give bars of different lengths.
    for (int k = 0; k < (bar ? 60 : 85); ++k) blit(health, buf, 101 + bar, 0, 902 + k, top, 1, 15);
  }
  return save(buf, dir + "/frame.bmp");
}

// Every panel in its place (over the menu or over a frame of play), its click rectangles
// outlined, so the eye can check that each drawn button lies on the place the game clicks.
bool placed(const std::string& dir) {
  Bmp menu(load("Menu.bmp"));
  // This is the picture playframe saved in dir, so playframe has to run first.
  Bmp framebmp(load_bitmap((dir + "/frame.bmp").c_str(), nullptr));
  if (!menu || !framebmp) return false;
  for (const places::Panel& p : places::panels) {
    // These two fill the screen and already serve as the backgrounds.
    if (std::strcmp(p.file, "Backdrop.bmp") == 0 || std::strcmp(p.file, "Menu.bmp") == 0) continue;
    Bmp panel(load(p.file));
    if (!panel) return false;
    bool menuscreen = std::strcmp(p.file, "MButtons1.bmp") == 0 || std::strcmp(p.file, "Chara.bmp") == 0 ||
                      std::strcmp(p.file, "noyes.bmp") == 0 || std::strcmp(p.file, "saveg.bmp") == 0;
    Bmp shot(make(1024, 768, {0, 0, 0}));
    blit(menuscreen ? menu.get() : framebmp.get(), shot, 0, 0, 0, 0, 1024, 768);
    // The question appears over character creation, so that panel is laid down first at its own
    // place from the panel table.
    if (std::strcmp(p.file, "noyes.bmp") == 0) {
      Bmp chara(load("Chara.bmp"));
      if (chara) draw_sprite(shot, chara, 312, 134);
    }
    draw_sprite(shot, panel, p.x, p.y);
    // What the game writes there: white on the dark places, black on the light ones.
    for (const places::Place& q : places::table) {
      if (std::strcmp(q.file, p.file) != 0) continue;
      // Repeats the label down the place while an 8-pixel line still fits; the second condition
      // gives even a very low place one line. The message lines, 333..392, get five: 333, 345,
      // 357, 369 and 381.
      if (q.kind == places::Kind::Dark || q.kind == places::Kind::Light)
        for (int y = q.y0; y + 7 <= q.y1 || y == q.y0; y += q.kind == places::Kind::Light ? 10 : 12)
          text(shot, q.x0, y, q.kind == places::Kind::Dark ? pal::white : Rgb{0, 0, 0}, q.label);
    }
    // A second pass, so that no sample text covers an outline.
    for (const places::Place& q : places::table) {
      if (std::strcmp(q.file, p.file) != 0) continue;
      Rgb c = places::bordered(q.kind)              ? Rgb{0, 255, 255}
              : q.kind == places::Kind::Dark  ? Rgb{255, 255, 0}
              : q.kind == places::Kind::Spot  ? Rgb{255, 96, 0}
                                              : Rgb{0, 160, 255};
      // The dots lie one pixel outside the inclusive rectangle, leaving the drawn border visible:
      // "New Game", 455..571 by 255..291, is outlined at x = 454 and 572, y = 254 and 292.
      for (int x = q.x0; x <= q.x1; x += 2) put(shot, x, q.y0 - 1, c), put(shot, x, q.y1 + 1, c);
      for (int y = q.y0; y <= q.y1; y += 2) put(shot, q.x0 - 1, y, c), put(shot, q.x1 + 1, y, c);
    }
    // The main menu whole; the other panels with a margin of what lies round them.
    std::string name = p.file;
    if (std::strcmp(p.file, "MButtons1.bmp") == 0) {
      if (!save(shot, dir + "/screen-" + name)) return false;
      continue;
    }
    // The margin is cut off at the screen's edges. Pausemenu.bmp at (2, 9) gives x 0..397 and y
    // 0..767, a part of 398 by 768.
    int x0 = std::max(0, p.x - 40), y0 = std::max(0, p.y - 40);
    int x1 = std::min(1023, p.x + p.w + 39), y1 = std::min(767, p.y + p.h + 39);
    Bmp part(make(x1 - x0 + 1, y1 - y0 + 1, {0, 0, 0}));
    blit(shot, part, x0, y0, 0, 0, part->w, part->h);
    if (!save(part, dir + "/screen-" + name)) return false;
  }
  return true;
}

}  // namespace

bool preview(const std::string& dir) {
  struct S {
    const char* name;
    int w, h, frames, zoom;
  };
  const S sheets[] = {
      {"Kavrtiles1.bmp", 80, 80, 56, 1}, {"Statics.bmp", 80, 80, 24, 1}, {"Activates.bmp", 80, 80, 39, 1},
      {"npcs.bmp", 30, 30, 16, 3},      {"Items.bmp", 60, 60, 44, 1},   {"Weapons.bmp", 85, 94, 12, 2},
      {"Shields.bmp", 112, 94, 4, 2},   {"Torso.bmp", 85, 54, 4, 2},    {"FTorso.bmp", 85, 54, 4, 2},
      {"Legs.bmp", 62, 116, 3, 2},      {"feet.bmp", 62, 23, 3, 3},     {"ammo.bmp", 85, 84, 2, 2},
      {"Hheads.bmp", 27, 31, 3, 4},     {"Eheads.bmp", 27, 31, 3, 4},   {"Oheads.bmp", 27, 31, 3, 4},
      {"Dheads.bmp", 27, 31, 3, 4},     {"GEheads.bmp", 27, 31, 3, 4},  {"FHheads.bmp", 27, 31, 3, 4},
      {"FEheads.bmp", 27, 31, 3, 4},    {"FOheads.bmp", 27, 31, 3, 4},  {"FDheads.bmp", 27, 31, 3, 4},
      {"FGEheads.bmp", 27, 31, 3, 4},   {"mattack.bmp", 80, 80, 4, 2},  {"Blood.bmp", 80, 80, 4, 2},
      {"spells.bmp", 20, 20, 16, 4},    {"spellhit.bmp", 80, 80, 16, 1}, {"Loadarrow.bmp", 30, 30, 7, 4},
      {"TestPlayer.bmp", 30, 30, 1, 4}, {"Block.bmp", 30, 30, 1, 4},    {"Mouse.bmp", 20, 20, 1, 4},
      {"steal.bmp", 60, 62, 1, 2},      {"Slider.bmp", 10, 20, 1, 4},   {"Health.bmp", 103, 15, 1, 3},
  };
  for (const S& s : sheets)
    if (!labelled(dir, s.name, s.w, s.h, s.frames, s.zoom)) return false;
  // The order matters, since placed reads the frame that playframe writes, and the first failure
  // stops the rest.
  return dolls(dir) && playframe(dir) && placed(dir);
}

}  // namespace art
