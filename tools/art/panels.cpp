// The panels of the screens: each sized for where the game draws it, with every button,
// arrow, row, slot and area laid exactly over the rectangle the game clicks (places.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
  ui::heading(b, b->w / 2, 8, "Options");
  // The game writes each value where it always has, and its arrows lie where they always
  // have, at a different place in every row; so each row is a band of its own, the values
  // in wells of one size, and the names in one column at the right, reached by a dotted
  // line from the row's last arrow.
  struct Row {
    int vx, vy;    // where the value is written
    int arrowend;  // the right end of the row's arrows (0: none)
    int top;       // the band's top edge
    const char* name;
  };
  const Row rows[] = {
      {422, 227, 464, 223, "game speed"},   {378, 243, 421, 238, "sound effects"},
      {388, 257, 431, 254, "music volume"}, {376, 272, 0, 268, "colour depth"},
      {361, 288, 405, 284, "difficulty"},
  };
  const int namex = 474, bandend = 300;
  for (int k = 0; k < 5; ++k) {
    const Row& r = rows[k];
    int top = py(f, r.top), bottom = py(f, k < 4 ? rows[k + 1].top : bandend);
    if (k % 2 == 0)
      for (int y = top + 1; y < bottom; ++y)
        for (int x = 5; x < b->w - 5; ++x) put(b, x, y, darken(get(b, x, y), 0.12));
    for (int x = 5; x < b->w - 5; ++x) put(b, x, top, {64, 56, 66});
    // A well for three digits, short of the arrows that follow it.
    int firstarrow = 0;
    for (const places::Place& p : places::table)
      if (std::strcmp(p.file, f) == 0 && (p.kind == places::Kind::Up || p.kind == places::Kind::Down) &&
          p.y0 <= r.vy + 4 && r.vy + 4 <= p.y1 && (firstarrow == 0 || p.x0 < firstarrow))
        firstarrow = p.x0;
    int wellend = r.vx + 26;
    if (firstarrow) wellend = std::min(wellend, firstarrow - 2);
    ui::well(b, px(f, r.vx) - 3, py(f, r.vy) - 3, px(f, wellend), py(f, r.vy) + 10);
    int from = (r.arrowend ? r.arrowend : wellend) + 5;
    for (int x = from; x < namex - 4; x += 3) put(b, px(f, x), py(f, r.vy) + 5, pal::golddark);
    text(b, px(f, namex), py(f, r.vy), pal::textdim, r.name);
  }
  for (int x = 5; x < b->w - 5; ++x) put(b, x, py(f, bandend), {64, 56, 66});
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
  // The figure's frame (the figure itself covers its inside, and the line under it that says
  // what a click on it does runs a pixel past the figure on either side), the grid window
  // behind the slots.
  ui::well(b, 7, 9, 160, 258, {6, 6, 8});
  ui::well(b, 169, 9, 350, 258, {6, 6, 8});
  // The gold and the item lines under the figure, the pack's name between its arrows.
  ui::well(b, px(f, 14), py(f, 268), px(f, 346), py(f, 330));
  text(b, px(f, 236), py(f, 271), pal::textdim, "your pack");
  // The stats page: parchment that runs on past the panel's bottom edge, where the frame over
  // the map view goes on with it: the last line falls below the panel.
  ui::parchment(b, 6, py(f, 345), 339, b->h - 1 + 16, 62);
  ui::rule(b, 14, 331, py(f, 340));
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
  // The offer runs as long as the longest item's name and price: the panel is wider than
  // the two grids, and a pair of scales stands beside the merchant's goods.
  ui::well(b, 12, 278, 417, 306);
  Bmp l(layer(b->w, b->h));
  int cx = 396;
  rect(l, cx - 1, 60, cx + 1, 200, pal::wood);
  rect(l, cx - 10, 200, cx + 10, 206, pal::wood);
  stroke(l, cx - 22, 70, cx + 22, 70, 1.5, pal::golddark);
  for (int side : {-1, 1}) {
    int px0 = cx + side * 20;
    stroke(l, px0, 70, px0 - 8, 108, 0.6, pal::golddark);
    stroke(l, px0, 70, px0 + 8, 108, 0.6, pal::golddark);
    poly(l, {{px0 - 11.0, 108.0}, {px0 + 11.0, 108.0}, {px0 + 7.0, 114.0}, {px0 - 7.0, 114.0}}, pal::gold);
  }
  disc(l, cx, 58, 3, pal::gold);
  bevel(l, 2, 0.8);
  rim(l, pal::ink);
  stamp(b, l, 0, 0);
  for (int k = 0; k < 5; ++k) disc(b, cx - 6 + 3 * k, 230 - (k % 2) * 2, 4, k % 2 ? pal::goldlit : pal::gold);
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
  // The item's name under the grid, as long as the longest name.
  ui::well(b, 14, 271, 252, 286);
  return finish(b, f);
}

bool craft() {
  const char* f = "Craft.bmp";
  Bmp b(base(f, 5, 91));
  ui::well(b, 8, 8, 251, 251, {6, 6, 8});
  // The scroll groove between the two arrows.
  ui::well(b, px(f, 560), py(f, 222), px(f, 565), py(f, 437), {14, 10, 12});
  // The price line, as long as the longest weapon's name and its price.
  ui::well(b, 6, 247, 323, 272);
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
  // The pages meet under a narrow spine: the right page's lines begin 5 pixels from it.
  ui::parchment(b, 14, 12, 322, p.h - 13, 102);
  ui::parchment(b, 318, 12, p.w - 15, p.h - 13, 103, 6);
  for (int x = 316; x <= 324; ++x)
    for (int y = 12; y < p.h - 12; ++y) {
      double t = std::fabs(x - 320) / 4.0;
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
  ui::heading(b, 354, 8, "Choose a slot");
  textc(b, 354, 26, pal::textdim, "by its number key");
  // The heads of the columns the game writes in each slot's row.
  text(b, px(f, 338), py(f, 178), pal::textdim, "Name");
  text(b, px(f, 600) - textwidth("Level"), py(f, 178), pal::textdim, "Level");
  text(b, px(f, 616), py(f, 178), pal::textdim, "Class");
  text(b, px(f, 712), py(f, 178), pal::textdim, "Place");
  text(b, px(f, 882), py(f, 178), pal::textdim, "Saved");
  ui::places(b, f);
  // The number key of each row, on a key cap at the row's start.
  const char* keys = "1234567890";
  for (int k = 0; k < 10; ++k) {
    int x0 = px(f, 319), y0 = py(f, 192 + 12 * k);
    Bmp l(layer(b->w, b->h));
    rect(l, x0, y0, x0 + 13, y0 + 8, {200, 190, 168});
    bevel(l, 1, 0.6);
    stamp(b, l, 0, 0);
    text(b, x0 + 3, y0 + 1, pal::ink, std::string(1, keys[k]));
  }
  return output(b, f);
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

// The message box: the message in a well of its own, a rule, and below it how to go on.
bool messagepanel() {
  const char* f = "message.bmp";
  Bmp b(base(f, 4, 141));
  ui::well(b, px(f, 288), py(f, 325), px(f, 735), py(f, 400));
  ui::rule(b, 60, b->w - 61, py(f, 412));
  return finish(b, f);
}

}  // namespace

bool panels() {
  return menubuttons("MButtons1.bmp", false) && menubuttons("MButtons2.bmp", true) && options() &&
         chara() && noyes() && sleepmenu() && pausemenu() && barter() && chestpanel() && craft() &&
         journal() && savepanel() && passwordpanel() && leveluppanel() &&
         messagepanel();
}

}  // namespace art
