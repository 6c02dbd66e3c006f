// The panels of the screens: each sized for where the game draws it, with every button,
// arrow, row, slot and area laid exactly over the rectangle the game clicks (places.h).
#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"
#include "ui.h"

namespace art {

namespace {

using places::Panel;

// A new panel of `file`'s size with the common ground and frame.
BITMAP* base(const char* file, int border, unsigned seed) {
  const Panel& p = ui::panel(file);
  BITMAP* b = make(p.w, p.h, pal::slate);
  ui::ground(b, 0, 0, p.w - 1, p.h - 1, seed);
  if (border > 0) ui::frame(b, 0, 0, p.w - 1, p.h - 1, border);
  return b;
}
// The panel's own pixel of a screen position.
int px(const char* file, int sx) { return sx - ui::panel(file).x; }
int py(const char* file, int sy) { return sy - ui::panel(file).y; }

bool finish(BITMAP* b, const char* file) {
  ui::places(b, file);
  return output(b, file);
}

// A small emblem: two crossed swords over a round shield.
void emblem(BITMAP* b, int cx, int cy, int r) {
  Bmp l(layer(b->w, b->h));
  disc(l, cx, cy, r, pal::wood);
  ring(l, cx, cy, r * 0.8, r, pal::golddark);
  stroke(l, cx - r * 1.1, cy - r * 1.1, cx + r * 1.1, cy + r * 1.1, std::max(2.0, r * 0.18), pal::iron);
  stroke(l, cx + r * 1.1, cy - r * 1.1, cx - r * 1.1, cy + r * 1.1, std::max(2.0, r * 0.18), pal::iron);
  disc(l, cx, cy, r * 0.3, pal::gold);
  bevel(l, 3, 0.8);
  rim(l, pal::ink);
  stamp(b, l, 0, 0);
}

bool menubuttons(const char* file, bool ingame) {
  Bmp b(base(file, 6, ingame ? 12 : 11));
  if (!ingame) emblem(b, 89, 216, 18);
  return finish(b, file);
}

bool options() {
  const char* f = "Options.bmp";
  Bmp b(base(f, 4, 21));
  ui::heading(b, 135, 8, "Options");
  // Each value sits in a well of its own; its name follows the arrows that change it.
  struct Row {
    int vx, vy, wellend, labelx;
    const char* name;
  };
  const Row rows[] = {
      {422, 227, 448, 470, "game speed"}, {378, 243, 402, 428, "sound effects"},
      {388, 257, 412, 438, "music volume"}, {376, 272, 393, 400, "colour depth"},
      {361, 288, 386, 412, "difficulty"},
  };
  for (const Row& r : rows) {
    ui::well(b, px(f, r.vx) - 3, py(f, r.vy) - 3, px(f, r.wellend), py(f, r.vy) + 9);
    text(b, px(f, r.labelx), py(f, r.vy), pal::textdim, r.name);
  }
  // Little pictures before the rows: an hourglass, a bell, a note, a palette, a skull.
  auto icon = [&](int y, int kind) {
    int x = 8;
    switch (kind) {
      case 0: poly(b, {{x + 0.0, y + 0.0}, {x + 8.0, y + 0.0}, {x + 4.0, y + 4.0}}, pal::gold), poly(b, {{x + 4.0, y + 4.0}, {x + 8.0, y + 8.0}, {x + 0.0, y + 8.0}}, pal::gold); break;
      case 1: poly(b, {{x + 2.0, y + 0.0}, {x + 6.0, y + 0.0}, {x + 8.0, y + 7.0}, {x + 0.0, y + 7.0}}, pal::gold), put(b, x + 4, y + 8, pal::gold); break;
      case 2: disc(b, x + 2, y + 6, 2, pal::gold), stroke(b, x + 4, y + 6, x + 4, y, 0.5, pal::gold), stroke(b, x + 4, y, x + 7, y + 2, 0.5, pal::gold); break;
      case 3: disc(b, x + 4, y + 4, 4, pal::gold), put(b, x + 2, y + 3, pal::red), put(b, x + 5, y + 2, pal::blue), put(b, x + 5, y + 5, pal::green); break;
      case 4: disc(b, x + 4, y + 3, 3.5, pal::gold), rect(b, x + 2, y + 6, x + 6, y + 8, pal::gold), put(b, x + 3, y + 3, pal::ink), put(b, x + 5, y + 3, pal::ink); break;
    }
  };
  for (int k = 0; k < 5; ++k) icon(py(f, rows[k].vy), k);
  return finish(b, f);
}

bool chara() {
  const char* f = "Chara.bmp";
  Bmp b(base(f, 4, 31));
  // The preview's frame, just outside where the figure is drawn onto the panel at (10, 10).
  ui::well(b, 8, 8, 159, 259, {6, 6, 8});
  box(b, 7, 7, 160, 260, pal::golddark);
  // The name and prompt lines.
  ui::well(b, px(f, 482), py(f, 154), px(f, 706), py(f, 196));
  ui::heading(b, px(f, 590), 6, "Who are you?");
  // Under the race rows: what a race gives.
  text(b, px(f, 492), py(f, 346), pal::textdim, "Your race sets strength,");
  text(b, px(f, 492), py(f, 356), pal::textdim, "agility, wits and charm.");
  ui::rule(b, 8, 392, 265);
  return finish(b, f);
}

bool noyes() {
  const char* f = "noyes.bmp";
  Bmp b(base(f, 2, 41));
  return finish(b, f);
}

bool sleepmenu() {
  const char* f = "Sleepmenu.bmp";
  Bmp b(base(f, 6, 51));
  ui::heading(b, 175, 14, "Rest a while");
  text(b, 50, 40, pal::textdim, "Drag along the line to choose");
  text(b, 50, 52, pal::textdim, "how many hours to sleep.");
  // A crescent moon at the top-left.
  disc(b, 26, 36, 10, pal::goldlit);
  disc(b, 31, 32, 9, get(b, 40, 20));
  // Hour marks under the track.
  for (int h = 1; h <= 25; ++h) {
    int x = 10 + 13 * (h - 1) + 6;
    if (h == 1 || h % 6 == 0) textc(b, x, py(f, 283), pal::textdim, std::to_string(h));
    else put(b, x, py(f, 284), pal::textdim);
  }
  text(b, px(f, 516), py(f, 300), pal::textdim, "Hours:");
  ui::well(b, px(f, 566), py(f, 296), px(f, 592), py(f, 310));
  return finish(b, f);
}

bool pausemenu() {
  const char* f = "Pausemenu.bmp";
  Bmp b(base(f, 3, 61));
  // The figure's frame (the figure itself covers its inside), the grid window behind the slots.
  ui::well(b, 9, 9, 158, 258, {6, 6, 8});
  ui::well(b, 169, 9, 350, 258, {6, 6, 8});
  // The gold and the item lines under the figure, the pack's name between its arrows.
  ui::well(b, px(f, 14), py(f, 268), px(f, 346), py(f, 330));
  text(b, px(f, 236), py(f, 271), pal::textdim, "your pack");
  // The stats page: parchment down to the panel's bottom edge, where the last lines fall.
  ui::parchment(b, 6, py(f, 345), 349, b->h - 1, 62);
  ui::rule(b, 14, 341, py(f, 340));
  return finish(b, f);
}

bool barter() {
  const char* f = "barter.bmp";
  Bmp b(base(f, 4, 71));
  // Empty cells where a grid has fewer columns than its window.
  for (int side = 0; side < 2; ++side)
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 4; ++r) {
        int x0 = (side ? 185 : 4) + 60 * c, y0 = 4 + 62 * r;
        rect(b, x0 + 2, y0 + 2, x0 + 57, std::min(y0 + 59, 242), {10, 8, 12});
        box(b, x0 + 2, y0 + 2, x0 + 57, std::min(y0 + 59, 242), {64, 54, 42});
      }
  textc(b, 93, 247, pal::textdim, "your pack");
  textc(b, 274, 247, pal::textdim, "for sale");
  ui::well(b, 12, 278, 357, 306);
  return finish(b, f);
}

bool chestpanel() {
  const char* f = "Chest.bmp";
  Bmp b(make(ui::panel(f).w, ui::panel(f).h, pal::wood));
  // An open chest: planks, iron corners, a dark inside under the grid.
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      double g = fbm(x * 0.4, y * 4.0, 10, 81, 3);
      Rgb c = scale(pal::wood, 0.75 + 0.4 * g);
      if (y % 24 == 0) c = pal::wooddark;
      put(b, x, y, c);
    }
  ui::frame(b, 0, 0, b->w - 1, b->h - 1, 2);
  rect(b, 4, 4, b->w - 3, 258, {14, 10, 10});
  for (int c = 3; c < 4; ++c)
    for (int r = 0; r < 4; ++r) ui::slot(b, 9 + 60 * c, 7 + 62 * r, 67 + 60 * c, 65 + 62 * r);
  for (int cx : {2, b->w - 12})
    for (int cy : {2, b->h - 12}) rect(b, cx, cy, cx + 9, cy + 9, pal::irondark), put(b, cx + 4, cy + 4, pal::ironlit);
  ui::well(b, 14, 271, 236, 286);
  return finish(b, f);
}

bool craft() {
  const char* f = "Craft.bmp";
  Bmp b(base(f, 5, 91));
  ui::well(b, 8, 8, 251, 251, {6, 6, 8});
  // The scroll groove between the two arrows.
  ui::well(b, px(f, 560), py(f, 222), px(f, 565), py(f, 437), {14, 10, 12});
  ui::well(b, 6, 247, 283, 272);
  ui::heading(b, 90, 282, "The Forge");
  text(b, 12, 298, pal::textdim, "Choose a weapon,");
  text(b, 12, 308, pal::textdim, "then press Forge;");
  text(b, 12, 318, pal::textdim, "it costs half its");
  text(b, 12, 328, pal::textdim, "worth in gold.");
  // An anvil and a hammer beside the button.
  Bmp l(layer(b->w, b->h));
  poly(l, {{186, 322}, {212, 322}, {208, 328}, {202, 328}, {202, 338}, {208, 342}, {190, 342}, {196, 338}, {196, 328}, {190, 328}}, pal::irondark);
  poly(l, {{180, 322}, {186, 320}, {186, 326}}, pal::irondark);
  stroke(l, 196, 316, 210, 304, 2.5, {120, 84, 46});
  rect(l, 190, 312, 198, 318, pal::iron);
  bevel(l, 2, 0.8);
  rim(l, pal::ink);
  stamp(b, l, 0, 0);
  return finish(b, f);
}

bool journal() {
  const char* f = "journal.bmp";
  const Panel& p = ui::panel(f);
  Bmp b(layer(p.w, p.h));
  // The leather cover with rounded corners, the two pages, the spine.
  Bmp cover(layer(p.w, p.h));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      int cx = std::clamp(x, 14, p.w - 15), cy = std::clamp(y, 14, p.h - 15);
      if (std::hypot(x - cx, y - cy) > 14) continue;
      double g = fbm(x, y, 16, 101, 3);
      put(cover, x, y, scale({104, 52, 34}, 0.8 + 0.35 * g));
    }
  bevel(cover, 8, 0.7);
  stamp(b, cover, 0, 0);
  box(b, 6, 6, p.w - 7, p.h - 7, pal::golddark);
  ui::parchment(b, 14, 12, 318, p.h - 13, 102);
  ui::parchment(b, 322, 12, p.w - 15, p.h - 13, 103);
  for (int x = 312; x <= 328; ++x)
    for (int y = 12; y < p.h - 12; ++y) {
      double t = std::fabs(x - 320) / 8.0;
      put(b, x, y, mix({90, 70, 50}, get(b, x, y), t));
    }
  ui::heading(b, 166, 24, "Journal");
  ui::rule(b, 40, 290, 312);
  ui::rule(b, 350, 600, 312);
  // Page corners.
  for (int k = 0; k < 10; ++k) stroke(b, 14 + k, p.h - 13, 14, p.h - 13 - k, 0.5, darken(pal::parchmentdark, 0.1 * (k % 2)));
  return finish(b, f);
}

bool savepanel() {
  const char* f = "saveg.bmp";
  Bmp b(base(f, 3, 111));
  ui::well(b, 3, 21, 90, 37);
  ui::heading(b, 200, 8, "Choose a slot");
  // The ten slot keys, in the order of the keyboard's number row.
  const char* keys = "1234567890";
  for (int k = 0; k < 10; ++k) {
    int x0 = 26 + k * 36, y0 = 50;
    Bmp l(layer(b->w, b->h));
    rect(l, x0, y0, x0 + 28, y0 + 26, {190, 180, 160});
    rect(l, x0 + 3, y0 + 2, x0 + 25, y0 + 20, {220, 210, 188});
    bevel(l, 2, 0.7);
    rim(l, pal::ink);
    stamp(b, l, 0, 0);
    textc(b, x0 + 14, y0 + 8, pal::ink, std::string(1, keys[k]));
  }
  // Both screens take a number key; only the load screen can be left, and it says so itself
  // on the line below (places.h), so the save screen promises no way out it does not have.
  textc(b, 200, 92, pal::textdim, "Press a number key for the slot");
  return finish(b, f);
}

bool passwordpanel() {
  const char* f = "pword.bmp";
  Bmp b(base(f, 4, 121));
  ui::heading(b, 200, 8, "The door is sealed by runes");
  ui::well(b, px(f, 326), py(f, 157), px(f, 698), py(f, 177));
  textc(b, 200, 58, pal::textdim, "Speak the word and press Enter,");
  textc(b, 200, 70, pal::textdim, "or Esc to step back.");
  const char* runes = "ZRKNTHVXAM";
  for (int k = 0; k < 10; ++k) {
    text(b, 14 + k * 8, 84, {120, 200, 240}, std::string(1, runes[k]));
    text(b, 306 + k * 8, 84, {120, 200, 240}, std::string(1, runes[9 - k]));
  }
  return finish(b, f);
}

bool leveluppanel() {
  const char* f = "levelup.bmp";
  Bmp b(base(f, 3, 131));
  // A gold star at the left.
  std::vector<P> star;
  for (int k = 0; k < 10; ++k) {
    double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 6 : 14;
    star.push_back({20 + std::cos(a) * r, 20 + std::sin(a) * r});
  }
  Bmp l(layer(b->w, b->h));
  poly(l, star, pal::gold);
  bevel(l, 3, 0.9);
  rim(l, pal::ink);
  stamp(b, l, 0, 0);
  return finish(b, f);
}

}  // namespace

bool panels() {
  return menubuttons("MButtons1.bmp", false) && menubuttons("MButtons2.bmp", true) && options() &&
         chara() && noyes() && sleepmenu() && pausemenu() && barter() && chestpanel() && craft() &&
         journal() && savepanel() && passwordpanel() && leveluppanel();
}

}  // namespace art
