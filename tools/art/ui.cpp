// The look of the panels: ground, frames, wells, parchment and the clickable places.
#include "ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace art::ui {

using places::Kind;

void ground(BITMAP* b, int x0, int y0, int x1, int y1, unsigned seed) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double n = fbm(x, y, 32, seed, 3) - 0.5;
      double v = (hash(x, y, seed) & 15) / 15.0 - 0.5;
      put(b, x, y, scale(pal::slate, 1 + 0.22 * n + 0.05 * v));
    }
}

void frame(BITMAP* b, int x0, int y0, int x1, int y1, int w) {
  for (int k = 0; k < w; ++k) {
    // Across the border the wood rises and falls: light on the outer top-left, dark inside.
    double t = w == 1 ? 0.5 : double(k) / (w - 1);
    Rgb wood = mix(pal::woodlit, pal::wooddark, t);
    for (int x = x0 + k; x <= x1 - k; ++x) {
      double g = fbm(x, y0, 6, 11, 2) * 0.25 + 0.88;
      put(b, x, y0 + k, scale(lighten(wood, 0.12), g));
      put(b, x, y1 - k, scale(darken(wood, 0.35), g));
    }
    for (int y = y0 + k; y <= y1 - k; ++y) {
      double g = fbm(x0, y, 6, 12, 2) * 0.25 + 0.88;
      put(b, x0 + k, y, scale(lighten(wood, 0.06), g));
      put(b, x1 - k, y, scale(darken(wood, 0.3), g));
    }
  }
  if (w >= 3) {
    int k = w - 1;
    for (int x = x0 + k; x <= x1 - k; ++x) put(b, x, y0 + k, pal::gold), put(b, x, y1 - k, pal::golddark);
    for (int y = y0 + k; y <= y1 - k; ++y) put(b, x0 + k, y, pal::gold), put(b, x1 - k, y, pal::golddark);
  }
  put(b, x0, y0, pal::ink), put(b, x1, y0, pal::ink), put(b, x0, y1, pal::ink), put(b, x1, y1, pal::ink);
}

void well(BITMAP* b, int x0, int y0, int x1, int y1, Rgb fill) {
  rect(b, x0, y0, x1, y1, fill);
  Rgb shade = darken(fill, 0.6), lit = lighten(fill, 0.18);
  for (int x = x0; x <= x1; ++x) put(b, x, y0, shade), put(b, x, y1, lit);
  for (int y = y0; y <= y1; ++y) put(b, x0, y, shade), put(b, x1, y, lit);
  for (int x = x0 + 1; x < x1; ++x) put(b, x, y0 + 1, darken(fill, 0.3));
}

void parchment(BITMAP* b, int x0, int y0, int x1, int y1, unsigned seed, int edge) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double n = fbm(x, y, 40, seed, 4);
      // Darker towards the edges, as old paper is.
      double ex = std::min(x - x0, x1 - x) / double(edge), ey = std::min(y - y0, y1 - y) / double(edge);
      double in = std::min(1.0, std::min(ex, ey));
      Rgb c = mix(pal::parchmentdark, pal::parchment, 0.35 + 0.65 * in);
      c = scale(c, 0.93 + 0.12 * n);
      if ((hash(x, y, seed + 5) & 255) < 3) c = darken(c, 0.12);  // flecks
      put(b, x, y, c);
    }
  for (int x = x0; x <= x1; ++x) put(b, x, y0, darken(pal::parchmentdark, 0.2)), put(b, x, y1, darken(pal::parchmentdark, 0.35));
  for (int y = y0; y <= y1; ++y) put(b, x0, y, darken(pal::parchmentdark, 0.2)), put(b, x1, y, darken(pal::parchmentdark, 0.35));
}

void rule(BITMAP* b, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) put(b, x, y, pal::golddark), put(b, x, y - 1, pal::gold);
  int cx = (x0 + x1) / 2;
  poly(b, {{double(cx), y - 5.0}, {cx + 5.0, double(y)}, {double(cx), y + 5.0}, {cx - 5.0, double(y)}}, pal::gold);
  put(b, cx - 1, y - 2, pal::goldlit), put(b, cx, y - 3, pal::goldlit);
}

void heading(BITMAP* b, int cx, int y, const std::string& s) { labelc(b, cx, y, pal::gold, s); }

namespace {

// The border of a clickable place: its outer pixels, lit along the top and left.
void edges(BITMAP* b, int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x) put(b, x, y0, pal::edgelit), put(b, x, y1, pal::edgedark);
  for (int y = y0 + 1; y < y1; ++y) put(b, x0, y, pal::edgelit), put(b, x1, y, pal::edgedark);
}

}  // namespace

void button(BITMAP* b, int x0, int y0, int x1, int y1, const std::string& text) {
  Rgb top{124, 84, 48}, bot{70, 42, 24};
  vgrad(b, x0, y0, x1, y1, top, bot);
  for (int y = y0 + 1; y < y1; ++y)
    for (int x = x0 + 1; x < x1; ++x) {
      double g = fbm(x * 0.3, y * 3.0, 8, 21, 2) - 0.5;  // wood grain along the button
      put(b, x, y, scale(get(b, x, y), 1 + 0.16 * g));
    }
  // A bevel just inside the border.
  for (int x = x0 + 1; x < x1; ++x) put(b, x, y0 + 1, lighten(top, 0.3)), put(b, x, y1 - 1, darken(bot, 0.35));
  for (int y = y0 + 1; y < y1; ++y) put(b, x0 + 1, y, lighten(top, 0.2)), put(b, x1 - 1, y, darken(bot, 0.3));
  edges(b, x0, y0, x1, y1);
  if (!text.empty()) labelc(b, (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2 - 4, pal::text, text);
}

void arrow(BITMAP* b, int x0, int y0, int x1, int y1, Kind dir) {
  rect(b, x0, y0, x1, y1, {70, 44, 26});
  edges(b, x0, y0, x1, y1);
  // The glyph: a triangle pointing the arrow's way, row by row so small ones stay sharp.
  int m = (x1 - x0 >= 9 && y1 - y0 >= 9) ? 2 : 1;  // margin inside the border
  int ix0 = x0 + m, iy0 = y0 + m, ix1 = x1 - m, iy1 = y1 - m;
  bool vertical = dir == Kind::Up || dir == Kind::Down;
  int len = vertical ? iy1 - iy0 : ix1 - ix0;        // from the base to the tip
  double across = vertical ? (ix1 - ix0) / 2.0 : (iy1 - iy0) / 2.0;
  double mid = vertical ? (ix0 + ix1) / 2.0 : (iy0 + iy1) / 2.0;
  // In a small box the triangle is as deep as it is half wide, centred along its axis with
  // dark space before its tip and behind its base, so it does not run into the lit border
  // and still reads as an arrow in 7 pixels; a wide, flat one keeps a triangle of its height.
  if (m == 1) {
    if (across > len) across = len;
    int depth = std::min(len, static_cast<int>(std::ceil(across)));
    int lead = (len - depth + 1) / 2;
    if (vertical) iy0 += lead, iy1 = iy0 + depth;
    else ix0 += lead, ix1 = ix0 + depth;
    len = depth;
  }
  for (int k = 0; k <= len; ++k) {
    double half = len == 0 ? across : across * k / len;  // k from the tip
    int a = static_cast<int>(std::floor(mid - half + 0.5)), b2 = static_cast<int>(std::ceil(mid + half - 0.5));
    for (int u = a; u <= b2; ++u) {
      switch (dir) {
        case Kind::Up: put(b, u, iy0 + k, pal::goldlit); break;
        case Kind::Down: put(b, u, iy1 - k, pal::goldlit); break;
        case Kind::Left: put(b, ix0 + k, u, pal::goldlit); break;
        default: put(b, ix1 - k, u, pal::goldlit); break;
      }
    }
  }
}

void track(BITMAP* b, int x0, int y0, int x1, int y1) {
  rect(b, x0, y0, x1, y1, {20, 16, 20});
  for (int x = x0 + 1; x < x1; ++x) put(b, x, y0 + 1, {8, 6, 10});
  // A groove along the middle the knob slides in.
  int cy = (y0 + y1) / 2;
  for (int x = x0 + 3; x <= x1 - 3; ++x) put(b, x, cy - 1, {8, 6, 8}), put(b, x, cy, {52, 44, 40}), put(b, x, cy + 1, {72, 62, 54});
  edges(b, x0, y0, x1, y1);
}

void area(BITMAP* b, int x0, int y0, int x1, int y1) { edges(b, x0, y0, x1, y1); }

void row(BITMAP* b, int x0, int y0, int x1, int y1) {
  rect(b, x0, y0, x1, y1, {30, 24, 30});
  box(b, x0, y0, x1, y1, pal::rowedge);
}

void slot(BITMAP* b, int x0, int y0, int x1, int y1) {
  rect(b, x0, y0, x1, y1, {10, 8, 12});
  for (int x = x0 + 1; x < x1; ++x) put(b, x, y0 + 1, {4, 4, 6});
  box(b, x0, y0, x1, y1, pal::rowedge);
}

const places::Panel& panel(const char* file) {
  for (const places::Panel& p : places::panels)
    if (std::strcmp(p.file, file) == 0) return p;
  std::abort();  // a panel the table does not know: a fault of the generator itself
}

void places(BITMAP* b, const char* file) {
  const places::Panel& pn = panel(file);
  for (const places::Place& p : places::table) {
    if (std::strcmp(p.file, file) != 0) continue;
    int x0 = p.x0 - pn.x, y0 = p.y0 - pn.y, x1 = p.x1 - pn.x, y1 = p.y1 - pn.y;
    switch (p.kind) {
      case Kind::Button: button(b, x0, y0, x1, y1, p.label); break;
      case Kind::Up: case Kind::Down: case Kind::Left: case Kind::Right: arrow(b, x0, y0, x1, y1, p.kind); break;
      case Kind::Track: track(b, x0, y0, x1, y1); break;
      case Kind::Area: area(b, x0, y0, x1, y1); break;
      case Kind::Row: row(b, x0, y0, x1, y1); break;
      case Kind::Slot: slot(b, x0, y0, x1, y1); break;
      default: break;
    }
  }
}

}  // namespace art::ui
