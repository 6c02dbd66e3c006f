// The full screens: the frame over the map view, the main menu, the maker's logo in its
// five stages, and the loading picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "scenery.h"
#include "ui.h"

namespace art {

namespace {

bool backdrop() {
  const int W = 1024, H = 768;
  Bmp b(make(W, H, pal::slate));
  // Carved stone all round.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int u = x % 64, v = (y + (x / 64 % 2) * 16) % 32;
      double g = fbm(x, y, 32, 141, 3);
      Rgb c = scale({52, 48, 56}, 0.8 + 0.35 * g);
      if (u == 0 || v == 0) c = {26, 24, 30};
      else if (u == 1 || v == 1) c = lighten(c, 0.1);
      put(b, x, y, c);
    }
  // The left column: crest, the talking panel, a card of the controls, a strip of hints.
  ui::frame(b, 2, 2, 347, 765, 6);
  ui::ground(b, 8, 8, 341, 759, 142);
  Bmp crest(layer(W, H));
  disc(crest, 36, 34, 20, pal::wood);
  ring(crest, 36, 34, 16, 20, pal::golddark);
  stroke(crest, 22, 20, 50, 48, 3, pal::iron);
  stroke(crest, 50, 20, 22, 48, 3, pal::iron);
  disc(crest, 36, 34, 5, pal::gold);
  bevel(crest, 3, 0.8);
  rim(crest, pal::ink);
  stamp(b, crest, 0, 0);
  title(b, "ZEDOZA", 2, 180, 18, pal::goldlit, pal::golddark);
  ui::well(b, 40, 62, 216, 733, {14, 12, 16});
  // A faint compass rose engraved in the talking panel, for when nobody talks.
  for (int r : {46, 52, 70}) ring(b, 128, 398, r, r + 1, {26, 22, 30});
  for (int k = 0; k < 8; ++k) {
    double a = k * M_PI / 4, len = k % 2 ? 44 : 66;
    poly(b, {{128 + std::cos(a) * len, 398 + std::sin(a) * len}, {128 + std::cos(a + 0.25) * 12, 398 + std::sin(a + 0.25) * 12},
             {128.0, 398.0}, {128 + std::cos(a - 0.25) * 12, 398 + std::sin(a - 0.25) * 12}}, k % 2 ? Rgb{24, 20, 28} : Rgb{30, 26, 34});
  }
  ui::parchment(b, 224, 330, 339, 600, 143);
  const char* help[] = {"W A S D  walk", "", "Space  talk,", " use, loot,", " stand up", "", "Tab     pack",
                        "J    journal", "C       cast", "", "Mouse:", " left  strike", " right  block",
                        "", "Esc     menu"};
  int hy = 344;
  textc(b, 281, hy, pal::wooddark, "- Controls -");
  hy += 18;
  for (const char* line : help) text(b, 230, hy, pal::ink, line), hy += 12;
  // The strip of hints; under the pack's screen, the last line of the stats page falls on it.
  ui::parchment(b, 8, 740, 341, 767, 144, 6);
  text(b, 14, 746, pal::ink, "Say: ask (topic), barter, bribe $, join");
  // The view: a carved frame, the hole, the health and mana bars, the message panel.
  ui::frame(b, 352, 42, 1007, 617, 8);
  eraserect(b, 360, 50, 999, 609);
  // The game clears the status line and the conversation's lines to black.
  ui::well(b, 352, 620, 1007, 763, {0, 0, 0});
  ui::well(b, 892, 2, 1005, 42, {10, 8, 12});
  text(b, 836, 9, pal::textdim, "Health");
  text(b, 852, 29, pal::textdim, "Mana");
  ui::rule(b, 420, 800, 24);
  return output(b, "Backdrop.bmp");
}

bool menu() {
  const int W = 1024, H = 768;
  Bmp b(make(W, H, pal::night));
  vista(b, W, H, 7, true);
  title(b, "ZEDOZA", 3, W / 2, 60, pal::goldlit, {176, 120, 40});
  labelc(b, W / 2, 142, pal::text, "~  a tale of swords, spells and trade  ~");
  // The buttons' panel sits here: a soft shadow under it, down and to the right.
  for (int y = 252; y < 500; ++y)
    for (int x = 432; x < 612; ++x) put(b, x, y, darken(get(b, x, y), 0.5));
  // A dark strip for the banner and the credit line.
  for (int y = 742; y < H; ++y)
    for (int x = 0; x < W; ++x) put(b, x, y, darken(get(b, x, y), 0.7));
  rect(b, 0, 742, W - 1, 742, pal::golddark);
  return output(b, "Menu.bmp");
}

bool logos() {
  const int W = 640, H = 200;
  for (int stage = 1; stage <= 5; ++stage) {
    // Stage 5 is the finished logo, file 0; files 1..4 build it up.
    Bmp b(make(W, H, {0, 0, 0}));
    double cx = 96, cy = 100;
    Bmp e(layer(W, H));
    Rgb ringc = stage == 1 ? pal::golddark : pal::gold;
    ring(e, cx, cy, 62, 74, ringc);
    if (stage >= 2) {
      // A crescent moon and a star inside the ring.
      disc(e, cx - 6, cy, 44, {236, 226, 190});
      disc(e, cx + 14, cy - 10, 40, {0, 0, 0});
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (get(e, x, y) == Rgb{0, 0, 0}) erase(e, x, y);
      std::vector<P> star;
      for (int k = 0; k < 10; ++k) {
        double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 6 : 15;
        star.push_back({cx + 26 + std::cos(a) * r, cy - 16 + std::sin(a) * r});
      }
      poly(e, star, pal::goldlit);
    }
    bevel(e, 6, 0.9);
    stamp(b, e, 0, 0);
    if (stage >= 3) {
      std::string word = stage == 3 ? "QUOR" : "QUORVEL";
      Bmp t(bigtext(word, 3, stage >= 5 ? pal::goldlit : pal::gold, stage >= 5 ? Rgb{180, 120, 40} : pal::golddark));
      bevel(t, 4, stage >= 5 ? 0.9 : 0.6);
      stamp(b, t, 184, 44);
    }
    if (stage == 5) {
      Bmp sub(bigtext("G A M E S", 1, pal::text, pal::textdim));
      rim(sub, pal::ink);
      stamp(b, sub, 184 + 224 - sub->w / 2, 132);
      // A glint at the top of the ring.
      for (int k = -10; k <= 10; ++k) {
        put(b, static_cast<int>(cx) + k, static_cast<int>(cy - 68), lighten(pal::goldlit, 0.6 - std::abs(k) * 0.05));
        put(b, static_cast<int>(cx), static_cast<int>(cy - 68) + k, lighten(pal::goldlit, 0.6 - std::abs(k) * 0.05));
      }
    }
    if (!output(b, "Quorvel" + std::to_string(stage % 5) + ".bmp")) return false;
  }
  return true;
}

bool loading() {
  const int W = 814, H = 608;
  Bmp b(make(W, H, pal::night));
  vista(b, W, H, 23, false);
  ui::frame(b, 0, 0, W - 1, H - 1, 8);
  title(b, "Loading...", 2, W - 180, H - 80, pal::goldlit, pal::golddark);
  return output(b, "Loading.bmp");
}

}  // namespace

bool screens() { return backdrop() && menu() && logos() && loading(); }

}  // namespace art
