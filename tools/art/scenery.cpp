// Scenery shared by the generator and the intro.
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace art {

void vista(BITMAP* b, int W, int H, unsigned seed, bool castle) {
  double horizon = H * 0.62;
  for (int y = 0; y < H; ++y) {
    double t = y / horizon;
    Rgb c = t < 1 ? mix(mix({10, 10, 34}, {52, 40, 96}, std::pow(t, 1.3)), {196, 112, 76}, std::pow(t, 5))
                  : Rgb{196, 112, 76};
    rect(b, 0, y, W - 1, y, c);
  }
  unsigned st = seed;
  for (int i = 0; i < W * H / 900; ++i) {
    int x = static_cast<int>(rnd(st) * W), y = static_cast<int>(rnd(st) * horizon * 0.8);
    double v = rnd(st);
    Rgb c = mix(get(b, x, y), {255, 250, 230}, 0.3 + 0.7 * v * (1 - y / horizon));
    put(b, x, y, c);
    if (v > 0.93) put(b, x - 1, y, mix(get(b, x - 1, y), c, 0.5)), put(b, x + 1, y, mix(get(b, x + 1, y), c, 0.5)),
        put(b, x, y - 1, mix(get(b, x, y - 1), c, 0.5)), put(b, x, y + 1, mix(get(b, x, y + 1), c, 0.5));
  }
  // The moon and its halo.
  double mx = W * 0.17, my = H * 0.17, mr = H * 0.06;
  for (int y = 0; y < H * 0.6; ++y)
    for (int x = 0; x < W * 0.5; ++x) {
      double d = std::hypot(x - mx, y - my);
      if (d < mr * 4) blend(b, x, y, {220, 210, 240}, 0.25 * std::pow(1 - d / (mr * 4), 2));
    }
  disc(b, mx, my, mr, {242, 236, 210});
  disc(b, mx + mr * 0.3, my + mr * 0.2, mr * 0.22, {220, 212, 186});
  disc(b, mx - mr * 0.35, my - mr * 0.1, mr * 0.15, {226, 218, 192});
  disc(b, mx + mr * 0.05, my - mr * 0.45, mr * 0.1, {226, 218, 192});
  // Mountains, far to near; slopes facing the moon catch its light.
  struct Range {
    double base, height, cell;
    Rgb c;
  };
  const Range ranges[] = {{horizon + H * 0.02, H * 0.16, W * 0.16, {84, 70, 112}},
                          {horizon + H * 0.1, H * 0.13, W * 0.11, {54, 44, 78}},
                          {horizon + H * 0.2, H * 0.1, W * 0.08, {30, 26, 44}}};
  int k = 0;
  for (const Range& r : ranges) {
    auto height = [&](double x) {
      double n = fbm(x, 0.5, r.cell, seed + 40 + k, 5);
      double ridge = 1 - std::fabs(2 * fbm(x, 7.5, r.cell * 0.5, seed + 90 + k, 3) - 1);
      return r.base - r.height * (0.7 * n + 0.45 * ridge * n);
    };
    for (int x = 0; x < W; ++x) {
      double h = height(x);
      // A slope that rises to the right faces the moon: its upper part is lit, fading downhill;
      // further down the range darkens into the haze of the valley.
      double slope = std::clamp((height(x - 8) - height(x + 8)) / 12.0, -1.0, 1.0);
      for (int y = static_cast<int>(h); y < H; ++y) {
        double fade = std::exp(-(y - h) / 22.0);
        Rgb c = slope > 0 ? lighten(r.c, 0.2 * slope * fade) : darken(r.c, -0.22 * slope * fade);
        put(b, x, y, darken(c, std::min(0.25, (y - h) / 600.0)));
      }
    }
    // Mist in the valley in front of this range, thickest just above its foot.
    for (int y = static_cast<int>(r.base - 40); y < r.base + H * 0.06 && y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double band = std::exp(-std::pow((y - (r.base - 6)) / 16.0, 2));
        double m = fbm(x, y * 4, 140, seed + 70 + k, 3) * band;
        if (m > 0.02) blend(b, x, y, {200, 180, 210}, 0.3 * m);
      }
    ++k;
  }
  if (castle) {
    // A keep on a hill above the mist, its windows lit.
    double cx = W * 0.8, hill = ranges[1].base - H * 0.03;
    Rgb dark{22, 18, 32};
    for (int x = static_cast<int>(cx - W * 0.14); x < cx + W * 0.14; ++x) {
      double u = (x - cx) / (W * 0.14);
      double top = hill - H * 0.06 * (1 - u * u);
      for (int y = static_cast<int>(top); y < ranges[1].base + 10; ++y) put(b, x, y, mix(dark, ranges[1].c, 0.3));
    }
    double base = hill - H * 0.055, top = base - H * 0.09, half = W * 0.04;
    rect(b, static_cast<int>(cx - half), static_cast<int>(top + H * 0.03), static_cast<int>(cx + half), static_cast<int>(base + 4), dark);
    for (int x = static_cast<int>(cx - half); x < cx + half; x += 8)
      rect(b, x, static_cast<int>(top + H * 0.03 - 5), x + 4, static_cast<int>(top + H * 0.03), dark);
    for (int t = -1; t <= 1; ++t) {
      double tx = cx + t * half, tw = W * 0.011, th = top - (t == 0 ? H * 0.035 : 0);
      rect(b, static_cast<int>(tx - tw), static_cast<int>(th), static_cast<int>(tx + tw), static_cast<int>(base + 4), dark);
      poly(b, {{tx - tw * 1.5, th}, {tx + tw * 1.5, th}, {tx, th - H * 0.035}}, dark);
      for (int w = 0; w < 2; ++w) rect(b, static_cast<int>(tx - 1), static_cast<int>(th + 10 + w * 14), static_cast<int>(tx), static_cast<int>(th + 13 + w * 14), {250, 200, 110});
    }
    rect(b, static_cast<int>(cx - 3), static_cast<int>(base - 10), static_cast<int>(cx + 3), static_cast<int>(base + 4), {120, 80, 40});
  }
  // Pines along the bottom, darkest in front.
  for (int row = 0; row < 2; ++row) {
    double base = H * (0.9 + row * 0.06);
    Rgb c = row ? Rgb{8, 8, 14} : Rgb{16, 16, 24};
    for (double x = -20; x < W + 20; x += 14 + rnd(st) * 18) {
      double h = H * (0.06 + rnd(st) * 0.07) * (row ? 1.3 : 1);
      poly(b, {{x - h * 0.28, base}, {x + h * 0.28, base}, {x, base - h}}, c);
    }
    rect(b, 0, static_cast<int>(base), W - 1, H - 1, c);
  }
}

// Large letters with a bevel, an outline and a shadow down-right.
void title(BITMAP* b, const std::string& s, int pow2, int cx, int y, Rgb top, Rgb bottom) {
  Bmp t(bigtext(s, pow2, top, bottom));
  bevel(t, 2 << pow2 >> 1, 0.8);
  rim(t, pal::ink);
  int x = cx - t->w / 2;
  castshadow(b, t, x, y, 4, 5, 0.6);
  stamp(b, t, x, y);
}

}  // namespace art
