// The animated effects and small pieces: the sword swing, blood, spell projectiles and
// impacts, the status-bar sheet, the mouse pointer, the theft mark and the slider's knob.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "art.h"
#include "gear.h"

namespace art {

namespace {

// A speckled, see-through look on a sprite: `c` on every other pixel of the shape.
void dither(BITMAP* l, double cx, double cy, double r0, double r1, Rgb c, int phase = 0) {
  for (int y = static_cast<int>(cy - r1); y <= cy + r1; ++y)
    for (int x = static_cast<int>(cx - r1); x <= cx + r1; ++x) {
      double d = std::hypot(x - cx, y - cy);
      if (d >= r0 && d <= r1 && ((x + y + phase) & 1) == 0 && clear(l, x, y)) put(l, x, y, c);
    }
}

// A ball of layered colours, hottest in the middle.
void glowball(BITMAP* l, double cx, double cy, double r, const std::vector<Rgb>& layers, unsigned seed, double wobble) {
  for (size_t i = 0; i < layers.size(); ++i) {
    double rr = r * (1 - double(i) / layers.size());
    for (int y = static_cast<int>(cy - rr - 3); y <= cy + rr + 3; ++y)
      for (int x = static_cast<int>(cx - rr - 3); x <= cx + rr + 3; ++x) {
        // Noise round the edge, taken on the circle so it has no seam where the angle wraps.
        double d = std::max(1e-6, std::hypot(x - cx, y - cy));
        double ux = (x - cx) / d, uy = (y - cy) / d;
        double edge = rr * (1 + wobble * (noise(ux * 2.2 + 20 + i * 3.0, uy * 2.2 + 20, 1, seed) - 0.5));
        if (std::hypot(x - cx, y - cy) <= edge) put(l, x, y, layers[i]);
      }
  }
}

void bolt(BITMAP* l, P from, P to, unsigned seed, double w, Rgb c) {
  std::vector<P> pts{from};
  unsigned st = seed;
  const int n = 7;
  for (int i = 1; i < n; ++i) {
    double t = double(i) / n;
    double nx = -(to.y - from.y), ny = to.x - from.x, len = std::hypot(nx, ny);
    double off = (rnd(st) - 0.5) * 0.35 * len;
    pts.push_back({from.x + (to.x - from.x) * t + nx / len * off, from.y + (to.y - from.y) * t + ny / len * off});
  }
  pts.push_back(to);
  polyline(l, pts, w + 2, {90, 140, 255});
  polyline(l, pts, w, c);
}

const std::vector<Rgb> fire{{150, 30, 10}, {230, 90, 20}, {255, 170, 40}, {255, 240, 160}};
const std::vector<Rgb> holy{{200, 150, 40}, {250, 210, 90}, {255, 240, 170}, {255, 255, 240}};
const std::vector<Rgb> frost{{60, 110, 200}, {130, 190, 250}, {210, 240, 255}, {255, 255, 255}};

void projectile(BITMAP* l, int g, int f) {
  const double c = 10;
  unsigned seed = 500 + g * 10 + f;
  switch (g) {
    case 0:
      glowball(l, c, c, 7.5 + (f % 2), fire, seed, 0.6);
      break;
    case 1:
      for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + f * 0.2;
        stroke(l, c, c, c + std::cos(a) * 9, c + std::sin(a) * 9, 1, {255, 230, 140});
      }
      glowball(l, c, c, 5 + (f % 2), holy, seed, 0.1);
      break;
    case 2: {
      double a = f * M_PI / 8;
      Xf t{c, c, a, 1};
      polyxf(l, t, {{0, -9}, {3.5, 0}, {0, 9}, {-3.5, 0}}, {150, 200, 250});
      polyxf(l, t, {{0, -9}, {3.5, 0}, {0, 0}}, {230, 246, 255});
      polyxf(l, t, {{-7, 0}, {0, -2}, {7, 0}, {0, 2}}, {190, 224, 255});
      put(l, static_cast<int>(c), static_cast<int>(c), pal::white);
      break;
    }
    case 3:
      glowball(l, c, c, 4.5, frost, seed, 0.3);
      for (int k = 0; k < 3; ++k) {
        double a = (f * 3 + k) * 2.1;
        bolt(l, {c, c}, {c + std::cos(a) * 9.5, c + std::sin(a) * 9.5}, seed + k, 0.6, pal::white);
      }
      break;
  }
}

void impact(BITMAP* l, int g, int f) {
  const double c = 40;
  unsigned seed = 700 + g * 10 + f;
  double grow = 0.55 + 0.22 * f;
  switch (g) {
    case 0:  // a burst of fire with smoke at its edge
      dither(l, c, c, 0, 34 * grow + 4, {70, 60, 60}, f);
      glowball(l, c, c, 30 * grow, fire, seed, 0.55);
      for (int k = 0; k < 10; ++k) {
        unsigned st = seed + k;
        double a = rnd(st) * 2 * M_PI, r = 30 * grow + rnd(st) * 8;
        disc(l, c + std::cos(a) * r, c + std::sin(a) * r, 1.5 + rnd(st) * 2, k % 2 ? pal::ember : pal::lava);
      }
      break;
    case 1: {  // a column of warm light with sparkles rising
      double w = 12 + 4 * f;
      for (int y = 0; y < 80; ++y)
        for (int x = static_cast<int>(c - w); x <= c + w; ++x) {
          double t = std::fabs(x - c) / w;
          if (t < 0.45) put(l, x, y, {255, 250, 210});
          else if (t < 0.75) put(l, x, y, {250, 220, 120});
          else if (((x + y + f) & 1) == 0) put(l, x, y, {230, 180, 70});
        }
      ring(l, c, c + 24, 18 + f * 3, 20 + f * 3, {255, 240, 170});
      unsigned st = seed;
      for (int k = 0; k < 14; ++k) {
        double x = c - 30 + rnd(st) * 60, y = 70 - std::fmod(rnd(st) * 70 + f * 12, 70);
        stroke(l, x - 2, y, x + 2, y, 0.5, pal::white);
        stroke(l, x, y - 2, x, y + 2, 0.5, pal::white);
      }
      break;
    }
    case 2: {  // ice crystals bursting outwards in a frost ring
      dither(l, c, c, 10, 30 * grow + 6, {200, 230, 255}, f);
      for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + f * 0.12;
        double len = 14 + 22 * grow * (k % 2 ? 0.75 : 1);
        Xf t{c, c, a, 1};
        polyxf(l, t, {{0, -len}, {4, -len * 0.35}, {0, 0}, {-4, -len * 0.35}}, {150, 200, 250});
        polyxf(l, t, {{0, -len}, {4, -len * 0.35}, {0, -len * 0.2}}, {235, 248, 255});
      }
      glowball(l, c, c, 9, frost, seed, 0.2);
      break;
    }
    case 3: {  // a bolt from above and its flash
      dither(l, c, c + 10, 0, 14 + f * 6, {200, 220, 255}, f);
      bolt(l, {c + (f % 2 ? 6 : -6), 0}, {c, c + 8}, seed, 2.2, pal::white);
      bolt(l, {c, c + 8}, {c - 20 + f * 3, c + 26}, seed + 1, 1, {220, 230, 255});
      bolt(l, {c, c + 8}, {c + 22 - f * 2, c + 22}, seed + 2, 1, {220, 230, 255});
      glowball(l, c, c + 8, 6 + f, frost, seed, 0.3);
      break;
    }
  }
}

void bloodframe(BITMAP* l, int f) {
  unsigned st = 900;
  const double c = 40;
  double reach = 10 + f * 8;
  if (f >= 2) {
    std::vector<P> pool;
    for (int i = 0; i < 14; ++i) {
      double a = i * 2 * M_PI / 14, r = (f == 2 ? 9 : 15) * (0.8 + rnd(st) * 0.4);
      pool.push_back({c + std::cos(a) * r, c + 4 + std::sin(a) * r * 0.7});
    }
    poly(l, pool, darken(pal::blood, 0.2));
  }
  for (int k = 0; k < 16 + f * 6; ++k) {
    double a = rnd(st) * 2 * M_PI, r = rnd(st) * reach, sz = 1 + rnd(st) * (3.2 - f * 0.4);
    double x = c + std::cos(a) * r, y = c + std::sin(a) * r;
    disc(l, x, y, sz, pal::blood);
    if (sz > 2) put(l, static_cast<int>(x - 1), static_cast<int>(y - 1), {210, 60, 60});
    if (f >= 1 && k % 4 == 0) stroke(l, x, y, x + std::cos(a) * 5, y + std::sin(a) * 5, 1, pal::blood);
  }
  if (f == 0) disc(l, c, c, 5, {200, 40, 40});
}

}  // namespace

bool effects() {
  // The sword's swing over the striker's tile, pointing up: 0 raised to the left, 1 coming
  // across, 2 straight ahead at full reach, 3 carried through to the right.
  {
    Bmp s(layer(320, 80));
    const double angles[] = {-0.95, -0.45, 0.0, 0.7};
    for (int f = 0; f < 4; ++f) {
      Bmp l(layer(80, 80));
      P hand{47, 36};
      if (f >= 1) {
        // The blade's sweep, speckled behind it.
        double from = angles[f] - (f == 3 ? 0.7 : 0.5);
        for (double a = from; a < angles[f]; a += 0.02)
          for (double r = 10; r < 29; r += 1) {
            int x = static_cast<int>(hand.x + std::sin(a) * r), y = static_cast<int>(hand.y - std::cos(a) * r);
            if (((x + y) & 1) == 0) put(l, x, y, {220, 226, 236});
          }
      }
      Bmp w(layer(80, 80));
      // Short enough that every turned copy stays inside its 80 x 80 square.
      gear::weapon(w, gear::longsword, Xf{hand.x, hand.y, angles[f], 0.4});
      bevel(w, 1, 0.6);
      rim(w, pal::ink);
      stamp(l, w, 0, 0);
      blit(l, s, 0, 0, f * 80, 0, 80, 80);
    }
    if (!output(s, "mattack.bmp")) return false;
  }
  {
    Bmp s(layer(320, 80));
    for (int f = 0; f < 4; ++f) {
      Bmp l(layer(80, 80));
      bloodframe(l, f);
      blit(l, s, 0, 0, f * 80, 0, 80, 80);
    }
    if (!output(s, "Blood.bmp")) return false;
  }
  {
    Bmp p(layer(80, 80)), h(layer(320, 320));
    for (int g = 0; g < 4; ++g)
      for (int f = 0; f < 4; ++f) {
        Bmp a(layer(20, 20)), b(layer(80, 80));
        projectile(a, g, f);
        impact(b, g, f);
        blit(a, p, 0, 0, f * 20, g * 20, 20, 20);
        blit(b, h, 0, 0, f * 80, g * 80, 80, 80);
      }
    if (!output(p, "spells.bmp") || !output(h, "spellhit.bmp")) return false;
  }
  {
    // The bar frame, then the health and mana columns that fill it (full height, so a
    // filled bar keeps the frame's top and bottom edge).
    Bmp s(layer(103, 15));
    rect(s, 0, 0, 99, 14, {26, 18, 22});
    box(s, 0, 0, 99, 14, pal::golddark);
    box(s, 1, 1, 98, 13, pal::ink);
    for (int x = 2; x < 98; x += 10) put(s, x + 9, 7, {44, 34, 38});  // faint marks every tenth
    auto column = [&](int x, Rgb c) {
      put(s, x, 0, pal::golddark);
      put(s, x, 1, pal::ink);
      for (int y = 2; y <= 12; ++y) put(s, x, y, y <= 4 ? lighten(c, 0.35 - (y - 2) * 0.1) : darken(c, (y - 5) * 0.06));
      put(s, x, 13, pal::ink);
      put(s, x, 14, pal::golddark);
    };
    column(101, {200, 36, 36});
    column(102, {50, 96, 220});
    if (!output(s, "Health.bmp")) return false;
  }
  {
    // The pointer: its tip is the picture's top-left pixel, where the game puts the mouse.
    Bmp m(layer(20, 20));
    std::vector<P> arrow{{0, 0}, {0, 15}, {4, 11.5}, {7, 18}, {10, 16.8}, {7.2, 10.4}, {12, 10.4}};
    poly(m, arrow, pal::gold);
    poly(m, {{0.8, 2}, {0.8, 12}, {3, 9.5}, {7, 9.5}}, pal::goldlit);
    rim(m, pal::ink);
    put(m, 0, 0, pal::goldlit);
    if (!output(m, "Mouse.bmp")) return false;
  }
  {
    // The theft mark over an item of someone else's chest: a red edge and a red seal.
    Bmp t(layer(60, 62));
    for (int k = 0; k < 2; ++k) box(t, k, k, 59 - k, 61 - k, {190, 30, 30});
    disc(t, 50, 52, 7, {190, 30, 30});
    ring(t, 50, 52, 6, 7.5, {250, 200, 80});
    rect(t, 49, 47, 51, 53, pal::white);
    rect(t, 49, 55, 51, 57, pal::white);
    if (!output(t, "steal.bmp")) return false;
  }
  {
    Bmp k(layer(10, 20));
    rect(k, 1, 0, 8, 19, pal::gold);
    for (int y = 5; y < 16; y += 3) rect(k, 2, y, 7, y, pal::golddark);
    bevel(k, 2, 0.9);
    box(k, 1, 0, 8, 19, pal::ink);
    return output(k, "Slider.bmp");
  }
}

}  // namespace art
