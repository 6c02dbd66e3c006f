// People and creatures from above, facing up, and their bodies.
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gear.h"

namespace art::fig {

namespace {

// Drawing in figure units: (x, y) relative to the figure's centre, times the scale.
struct Pen {
  BITMAP* l;
  // cx and cy are in pixels and s is pixels per figure unit. With cx = 40 and s = 2.5, a point at
  // x = -8 lands on pixel 20.
  double cx, cy, s;
  void o(double x, double y, double rx, double ry, Rgb c) const {
    oval(l, cx + x * s, cy + y * s, rx * s, ry * s, c);
  }
  void d(double x, double y, double r, Rgb c) const { o(x, y, r, r, c); }
  // The width never drops below one pixel, so thin details survive at the small scale: 0.7 units
  // is drawn 1 pixel wide at s = 1 and 1.75 at s = 2.5.
  void line(double x0, double y0, double x1, double y1, double w, Rgb c) const {
    stroke(l, cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, std::max(1.0, w * s), c);
  }
  void tri(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c) const {
    poly(l, {{cx + x0 * s, cy + y0 * s}, {cx + x1 * s, cy + y1 * s}, {cx + x2 * s, cy + y2 * s}}, c);
  }
  // A small mark for eyes, noses and jewels: radius 0.55 pixels at s = 1 and 1.375 at s = 2.5,
  // with half a pixel as the floor for smaller scales.
  void dot(double x, double y, Rgb c) const {
    double r = std::max(0.5, 0.55 * s);
    disc(l, cx + x * s, cy + y * s, r, c);
  }
};

// A figure is drawn in parts, each shaded and outlined on its own, so the head stands out
// from the shoulders and what is held from the arm: body first, then held things, the head.
struct Parts {
  // The caller's picture. The three layers reach it only when the destructor runs, so whatever a
  // function paints here directly ends up beneath the whole figure.
  BITMAP* dst;
  Bmp body, held, top;
  double s;
  Parts(BITMAP* l, double scale)
      : dst(l), body(layer(l->w, l->h)), held(layer(l->w, l->h)), top(layer(l->w, l->h)), s(scale) {}
  Pen pen(BITMAP* b, double cx, double cy) const { return Pen{b, cx, cy, s}; }
  // The drawing functions have no visible finishing call: leaving their scope shades, outlines and
  // stamps the layers. Each layer is bevelled before its ink rim goes on, so the outline takes no
  // part in the shading. The body's bevel setting grows with the scale, 3.2 at s = 1 and 6.5 at s
  // = 2.5, while held things keep 1. The stamping order alone decides what covers what, whatever
  // order the strokes were made in.
  ~Parts() {
    bevel(body, 2.2 * s + 1, 0.9);
    rim(body, pal::ink);
    bevel(held, 1, 0.6);
    rim(held, pal::ink);
    bevel(top, 1.6 * s + 1, 1.0);
    rim(top, pal::ink);
    stamp(dst, body, 0, 0);
    stamp(dst, held, 0, 0);
    stamp(dst, top, 0, 0);
  }
};

// Front is towards negative y. In most cases the skin disc is pushed forward and the headgear
// painted over it, so a sliver of face shows ahead: with the helmet, skin reaches -5.8 and metal
// -5.4. The hood goes the other way, cloth first and the face on top.
void head(const Pen& p, const Look& k) {
  auto hair = [&] {
    p.d(0, 0.9, 4.5, k.hair);
    p.d(-1.2, 0.8, 2.2, lighten(k.hair, 0.18));
  };
  switch (k.hat) {
    case Hat::helmet:
      p.d(0, -1.4, 4.4, k.skin);
      p.d(0, -0.2, 5.2, k.hatcolour);
      p.line(0, -5, 0, 4.6, 1.1, lighten(k.hatcolour, 0.5));
      p.line(0, -5.4, 0, -3.6, 1.2, darken(k.hatcolour, 0.3));
      break;
    case Hat::hood:
      p.d(0, 0.5, 5.6, k.hatcolour);
      p.d(0, -2.4, 2.9, k.skin);
      p.o(0, -2.4, 2.9, 1.2, darken(k.skin, 0.25));
      break;
    case Hat::straw:
      p.d(0, -1.2, 4.4, k.skin);
      p.d(0, 0, 8, {214, 180, 92});
      p.d(0, 0, 4.6, {190, 152, 70});
      p.d(0, 0, 3.6, {224, 194, 110});
      for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        p.line(std::cos(a) * 5, std::sin(a) * 5, std::cos(a) * 7.6, std::sin(a) * 7.6, 0.5, {176, 140, 64});
      }
      break;
    case Hat::pointed:
      p.d(0, -1.4, 4.4, k.skin);
      p.d(0, 0, 6.6, darken(k.hatcolour, 0.2));
      p.d(0, 0, 4.2, k.hatcolour);
      p.d(-0.6, -0.6, 1.8, lighten(k.hatcolour, 0.35));
      p.dot(0, 0, pal::goldlit);
      break;
    case Hat::crown:
      p.d(0, -1.2, 4.4, k.skin);
      hair();
      // Pen has no ring, so units are turned into pixels by hand. The jewels below sit at radius
      // 4, the middle of the 3.4 to 4.6 band, and the first one, at -90 degrees, faces forward.
      ring(p.l, p.cx, p.cy + 0.2 * p.s, 3.4 * p.s, 4.6 * p.s, pal::gold);
      for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.dot(std::cos(a) * 4, 0.2 + std::sin(a) * 4, pal::red);
      }
      break;
    case Hat::cap:
      p.d(0, -1.2, 4.4, k.skin);
      p.d(0, 0.3, 4.8, k.hatcolour);
      p.o(0, -4, 3.2, 1.6, darken(k.hatcolour, 0.25));
      break;
    case Hat::bald:
      p.d(-4.5, -0.4, 1.3, darken(k.skin, 0.1));
      p.d(4.5, -0.4, 1.3, darken(k.skin, 0.1));
      p.d(0, -0.2, 4.7, k.skin);
      p.d(-1.4, -1.4, 1.8, lighten(k.skin, 0.25));
      break;
    case Hat::kerchief:
      p.d(0, -1.4, 4.4, k.skin);
      p.d(0, 0.8, 4.8, k.hatcolour);
      p.d(0, 5.2, 1.4, darken(k.hatcolour, 0.2));
      break;
    case Hat::none:
      p.d(0, -1.4, 4.5, k.skin);
      hair();
      break;
  }
  p.dot(0, -5.4, darken(k.skin, 0.2));  // the nose shows which way the figure looks
  if (k.ears) {
    p.tri(-3.8, -1.8, -9.5, -3.6, -3.6, 1.4, k.skin);
    p.tri(3.8, -1.8, 9.5, -3.6, 3.6, 1.4, k.skin);
  }
}

}  // namespace

// The body layer is built up in order: robe, arms and hands, shoulders, then apron, rags and long
// hair. The width spreads the shoulders and carries the hands along but leaves the head alone.
void person(BITMAP* l, double cx, double cy, double s, const Look& k) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), h = parts.pen(parts.held, cx, cy), t = parts.pen(parts.top, cx, cy);
  double w = k.width;
  // Black in robecolour means not set, and the robe then takes the colour of the clothes. The
  // colour counts only when k.robe is true.
  Rgb robe = k.robecolour == Rgb{0, 0, 0} ? k.clothes : k.robecolour;
  if (k.robe) p.o(0, 4.5, 8 * w, 8.2, darken(robe, 0.08));
  // Arms, hands, then the shoulders over them.
  if (k.arms) {
    p.o(-8.3 * w, -0.6, 3, 4.4, darken(k.clothes, 0.15));
    p.o(8.3 * w, -0.6, 3, 4.4, darken(k.clothes, 0.15));
    p.d(-7.6 * w, -4.6, 2.1, k.skin);
    p.d(7.6 * w, -4.6, 2.1, k.skin);
  }
  p.o(0, 1, 9 * w, 5.6, k.clothes);
  p.line(-7 * w, 3.2, 7 * w, 3.2, 0.7, darken(k.clothes, 0.3));  // where the back's fold is
  if (k.extra == Extra::apron) p.o(0, -2.2, 5, 2.6, {236, 234, 226});
  if (k.extra == Extra::rags) {
    for (int i = -3; i <= 3; ++i) p.tri(i * 2.4, 5.5, i * 2.4 + 1.6, 8.2, i * 2.4 + 2.4, 5, darken(k.clothes, 0.2));
  }
  if (k.longhair) p.o(0, 3.6, 3.8, 5.4, k.hair);
  head(t, k);
  // Held things go to their own layer and cross over the hand. A weapon's x scales with w as the
  // hand's does, so it stays in the grip when the shoulders widen.
  switch (k.extra) {
    case Extra::staff:
      h.line(7.8 * w, 5, 8.6 * w, -13, 1.6, {120, 84, 46});
      h.d(8.6 * w, -13.6, 1.6, {120, 200, 255});
      break;
    case Extra::spear:
      h.line(7.8 * w, 5, 7.8 * w, -15, 1.4, {132, 92, 52});
      h.tri(7.8 * w, -18.5, 6.6 * w, -14.5, 9 * w, -14.5, pal::ironlit);
      break;
    case Extra::hammer:
      h.line(7.6 * w, -3, 7.6 * w, -10, 1.4, {120, 84, 46});
      h.o(7.6 * w, -10.6, 2.6, 1.5, pal::irondark);
      break;
    case Extra::purse:
      h.d(-6.2, 4.8, 1.9, {150, 110, 50});
      h.dot(-6.2, 3.2, pal::gold);
      break;
    case Extra::book:
      h.o(0, -6.6, 3.4, 2.2, {120, 40, 40});
      h.line(0, -8.6, 0, -4.6, 0.5, pal::goldlit);
      break;
    case Extra::shield:
      h.d(-9.4 * w, -1.2, 4.6, pal::wood);
      h.d(-9.4 * w, -1.2, 1.6, pal::iron);
      break;
    case Extra::sword:
      h.line(7.6 * w, -5, 8.4 * w, -15, 1.4, pal::ironlit);
      h.line(6.2 * w, -5.4, 9.2 * w, -5, 1.0, pal::gold);
      break;
    case Extra::bow: {
      // The arc is centred on the left hand: u runs from -1 to 1 in eleven points, and 1 - u * u
      // pushes the middle forward, from -5.2 at the ends to -8.4. polyline wants pixels, hence the
      // sums with cx, cy and s and the repeated one-pixel floor.
      std::vector<P> arc;
      for (int i = 0; i <= 10; ++i) {
        double u = -1 + i / 5.0;
        arc.push_back({cx + (-7.6 * w + u * 6.4) * s, cy + (-5.2 - 3.2 * (1 - u * u)) * s});
      }
      polyline(parts.held, arc, std::max(1.0, 1.1 * s), {130, 82, 40});
      break;
    }
    default: break;
  }
}

void wolf(BITMAP* l, double cx, double cy, double s, Rgb fur) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb dark = darken(fur, 0.3);
  // Tail and legs come before the trunk, which then covers their roots so that they seem to grow
  // out from under it.
  p.line(0, 10, 1.6, 15.5, 3, fur);
  p.line(1.6, 15.5, 2.2, 17, 1.6, lighten(fur, 0.3));
  for (int side = -1; side <= 1; side += 2) {
    p.o(side * 5.2, -2.4, 1.9, 2.8, dark);
    p.o(side * 5, 8.4, 1.9, 2.8, dark);
  }
  p.o(0, 3, 5.2, 9.4, fur);
  p.o(0, 2.2, 2.4, 7, darken(fur, 0.18));
  t.d(0, -7, 4.1, fur);
  t.tri(-3.9, -8.4, -2.2, -12.4, -1, -8.6, dark);
  t.tri(3.9, -8.4, 2.2, -12.4, 1, -8.6, dark);
  t.o(0, -11.2, 2.1, 2.7, lighten(fur, 0.15));
  t.dot(0, -13.6, pal::ink);
  t.dot(-1.7, -8.6, {240, 180, 40});
  t.dot(1.7, -8.6, {240, 180, 40});
}

void spider(BITMAP* l, double cx, double cy, double s) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb leg{58, 44, 48};
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 4; ++k) {
      // The legs fan out: from k = 0 to 3 the roots span 6.9 units, the knees 16.5 and the feet
      // 24.6. The front leg runs from y = -4.5 over -9 to -13, the hindmost from 2.4 over 7.5 to
      // 11.6.
      double by = -4.5 + 2.3 * k, ky = -9 + 5.5 * k, fy = -13 + 8.2 * k;
      p.line(side * 2.5, by, side * 8.5, ky, 1.6, leg);
      p.line(side * 8.5, ky, side * 12.4, fy, 1.2, leg);
    }
  p.o(0, 5, 5.8, 7, {48, 34, 42});
  p.tri(-1.8, 3, 1.8, 3, 0, 5.4, pal::red);
  p.tri(-1.8, 7.8, 1.8, 7.8, 0, 5.4, pal::red);
  t.d(0, -4, 3.6, {66, 48, 52});
  t.dot(-1.2, -6.2, {250, 60, 40});
  t.dot(1.2, -6.2, {250, 60, 40});
  t.line(-1, -7.2, -1.4, -8.8, 0.8, pal::ink);
  t.line(1, -7.2, 1.4, -8.8, 0.8, pal::ink);
}

void skeleton(BITMAP* l, double cx, double cy, double s, bool armed) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), h = parts.pen(parts.held, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb bone{224, 216, 192}, dark{120, 108, 90};
  for (int side = -1; side <= 1; side += 2) {
    p.line(side * 6.4, 0, side * 7.4, -4.4, 1.2, bone);
    p.d(side * 7.4, -5, 1.4, bone);
  }
  p.o(0, 1.2, 6.6, 4.4, bone);
  // The ribs are dark gaps on a bone-coloured chest, slightly wider apart at the back, 2.4 against
  // 2.2.
  for (int i = -2; i <= 2; ++i) p.line(i * 2.2, -1.4, i * 2.4, 4, 0.6, dark);
  p.line(0, -2, 0, 5.4, 0.9, darken(bone, 0.25));
  t.d(0, -1.6, 4.2, bone);
  t.d(-1.6, -3.6, 1.05, pal::ink);
  t.d(1.6, -3.6, 1.05, pal::ink);
  t.dot(0, -5.3, dark);
  if (armed) {
    h.line(7.4, -5.4, 8.4, -15, 1.3, {150, 110, 80});
    h.line(6, -5.6, 9, -5.2, 0.9, {110, 80, 50});
  }
}

void troll(BITMAP* l, double cx, double cy, double s) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), h = parts.pen(parts.held, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb hide{112, 132, 96};
  // Drawn first, yet the club lies over the arm and fist: it goes to the held layer, which is
  // stamped after the body.
  h.line(11, -8, 14.6, -17.6, 4, {112, 76, 40});
  h.d(14.8, -18, 2.8, {96, 64, 34});
  for (int side = -1; side <= 1; side += 2) {
    p.o(side * 12, -1.6, 4.2, 6.2, darken(hide, 0.12));
    p.d(side * 11.2, -8, 3.4, darken(hide, 0.05));
  }
  p.o(0, 2.4, 13, 7.6, hide);
  p.o(0, 3.6, 8, 4.8, darken(hide, 0.16));  // the hump of the back
  p.o(0, 6, 9, 3, {96, 70, 44});            // a hide wrap
  t.d(0, -3.6, 4.6, lighten(hide, 0.05));
  t.o(0, -6.4, 3.6, 1.4, darken(hide, 0.3));
  t.dot(-1.4, -8.2, {236, 228, 200});
  t.dot(1.4, -8.2, {236, 228, 200});
}

// Bodies lie along x, the head at the negative end and the feet at the positive one. Of the look,
// only colours, robe, hat and ears count here; shoulder width, extra, long hair and the arms flag
// have no effect.
void deadperson(BITMAP* l, double cx, double cy, double s, const Look& k, bool blood) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  if (blood) {
    // This pen paints straight on the target, so the stain lies under the body and gets neither
    // bevel nor outline.
    Pen g{l, cx, cy, s};
    g.o(1, 2, 11, 7, darken(pal::blood, 0.2));
    g.o(-2, 3.5, 7, 5, pal::blood);
  }
  Rgb legs = darken(k.robe ? (k.robecolour == Rgb{0, 0, 0} ? k.clothes : k.robecolour) : k.clothes, 0.25);
  if (k.robe) {
    p.o(8, 0, 9, 5.8, legs);
  } else {
    p.line(5, -2.4, 15, -3.6, 3.6, legs);
    p.line(5, 2.4, 15, 3.8, 3.6, legs);
    p.d(16, -3.8, 1.8, {60, 40, 30});
    p.d(16, 4, 1.8, {60, 40, 30});
  }
  p.line(-3, -5, -6, -11, 2.6, darken(k.clothes, 0.1));
  p.d(-6.4, -11.6, 1.8, k.skin);
  p.line(-3, 5, 1, 10.6, 2.6, darken(k.clothes, 0.1));
  p.d(1.4, 11.2, 1.8, k.skin);
  p.o(-1, 0, 7.6, 5.4, k.clothes);
  if (k.hat == Hat::helmet) {
    // The helmet has rolled off beside the head.
    t.d(-12, 8, 3.4, k.hatcolour);
    t.d(-12.6, 7.4, 1.2, lighten(k.hatcolour, 0.4));
  }
  t.d(-11, 0, 4.4, k.skin);
  // A fallen helmet bares the hair, so that case shows it too. The hair sits at x = -13, on the
  // side of the head away from the body.
  if (k.hat == Hat::none || k.hat == Hat::crown || k.hat == Hat::helmet) t.o(-13, 0, 2.6, 4.2, k.hair);
  if (k.hat == Hat::hood) t.o(-12.4, 0, 3.4, 5, k.hatcolour);
  t.dot(-10, -1.4, pal::ink);
  t.dot(-10, 1.4, pal::ink);
  if (k.ears) {
    t.tri(-11, -3.6, -13, -9, -9.4, -3.8, k.skin);
    t.tri(-11, 3.6, -13, 9, -9.4, 3.8, k.skin);
  }
}

void deadwolf(BITMAP* l, double cx, double cy, double s, Rgb fur) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb dark = darken(fur, 0.3);
  Pen g{l, cx, cy, s};
  g.o(0, 4, 11, 5, darken(pal::blood, 0.15));
  // The wolf lies on its side, so all four legs point the same way; feet 4.6 apart against 4.2 at
  // the trunk spread them slightly.
  for (int i = 0; i < 4; ++i) p.line(-6 + i * 4.2, 3, -7.5 + i * 4.6, 7.5, 1.8, dark);
  p.line(9, 0, 16, 2.5, 2.6, fur);
  p.o(0, 0, 10, 4.8, fur);
  p.o(0, -1.6, 8, 2, lighten(fur, 0.1));
  t.d(-11, -1, 3.8, fur);
  t.o(-15, 0, 2.8, 1.8, lighten(fur, 0.12));
  t.tri(-11, -4.4, -9, -7.6, -8.4, -3.6, dark);
  t.line(-12.2, -1.8, -10.4, -1.4, 0.6, pal::ink);
}

void bones(BITMAP* l, double cx, double cy, double s, bool scattered) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb bone{214, 206, 180}, dark{110, 100, 84};
  // f multiplies positions, not radii or line widths. Scattered, the skull's centre moves from
  // (-9, -4) to (-12.6, -5.6), and the long bones also get 1.4 times longer because both their
  // ends are scaled.
  double f = scattered ? 1.4 : 1.0;
  auto longbone = [&](double x0, double y0, double x1, double y1) {
    p.line(x0, y0, x1, y1, 1.3, bone);
    p.d(x0, y0, 1.2, bone);
    p.d(x1, y1, 1.2, bone);
  };
  if (!scattered) {
    Pen g{l, cx, cy, s};
    g.o(0, 1, 11, 7, {70, 54, 40});
  }
  longbone(-8 * f, 5 * f, 2 * f, 8 * f);
  longbone(4 * f, -6 * f, 12 * f, -2 * f);
  longbone(-3 * f, -9 * f, 3 * f, -10 * f);
  longbone(6 * f, 6 * f, 12 * f, 9 * f);
  for (int i = 0; i < 4; ++i) {
    std::vector<P> arc;
    for (int j = 0; j <= 6; ++j) {
      // Each rib is an arch of seven points from 27 to 153 degrees; the next one lies 1.8 units
      // further back and 8 percent darker.
      double a = M_PI * (0.15 + 0.7 * j / 6.0);
      arc.push_back({cx + (1 * f + std::cos(a) * 5) * s, cy + (-1 * f + i * 1.8 - std::sin(a) * 2.5) * s});
    }
    polyline(parts.body, arc, std::max(1.0, 0.9 * s), i == 0 ? bone : darken(bone, 0.08 * i));
  }
  t.d(-9 * f, -4 * f, 3.8, bone);
  t.o(-9 * f, -1.6 * f, 2.4, 1.4, darken(bone, 0.12));
  t.d(-10.4 * f, -4.6 * f, 0.95, pal::ink);
  t.d(-7.6 * f, -4.6 * f, 0.95, pal::ink);
  t.dot(-9 * f, -2.8 * f, dark);
}

void deadtroll(BITMAP* l, double cx, double cy, double s) {
  Parts parts(l, s);
  Pen p = parts.pen(parts.body, cx, cy), t = parts.pen(parts.top, cx, cy);
  Rgb hide{104, 122, 90};
  Pen g{l, cx, cy, s};
  g.o(0, 3, 15, 9, darken(pal::blood, 0.25));
  // Limbs come before the trunk, which hides their inner ends. The club lies loose beside the
  // body, so it shares this layer instead of using the held one.
  p.line(-4, -8, 8, -13, 5, darken(hide, 0.1));
  p.line(4, 8, 13, 11, 5, darken(hide, 0.1));
  p.line(-16, 12, -6, 14, 3.5, {112, 76, 40});
  p.o(0, 0, 13, 8, hide);
  p.o(2, 1, 7, 4, {96, 70, 44});
  t.d(-13, -1, 4.8, lighten(hide, 0.05));
  t.dot(-12, -3, pal::ink);
  t.dot(-12, 1, pal::ink);
}

// Grain only, and the scale is ignored: light and outline were already laid on by Parts. It
// belongs after the figure is drawn, since it works on what the layer holds by then.
void finish(BITMAP* l, double) { grain(l, 301, 0.05, 3, 3); }

}  // namespace art::fig
