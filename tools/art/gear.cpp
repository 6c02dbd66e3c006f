// Weapons, bows, arrows and shields in their own coordinates (grip at the origin, pointing up).
#include "gear.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace art::gear {

namespace {

constexpr Rgb grip{86, 54, 34};
constexpr Rgb haft{140, 96, 56};
constexpr Rgb haftdark{96, 62, 34};

// A straight blade from the guard up to its point, lit along its left half.
void blade(BITMAP* l, const Xf& t, double len, double w, bool fuller) {
  // In weapon units the foot is at -3, the tip at -len, and the taper starts 1.4 widths short of
  // the tip. For the longsword, len 72 and w 7, the edges run straight to -62.2 and the last 9.8
  // units narrow to the point.
  double h = w / 2;
  polyxf(l, t, {{-h, -3}, {h, -3}, {h, -len + w * 1.4}, {0, -len}, {-h, -len + w * 1.4}}, pal::iron);
  polyxf(l, t, {{-h, -3}, {0, -3}, {0, -len}, {-h, -len + w * 1.4}}, pal::ironlit);
  if (fuller) strokexf(l, t, 0.5, -8, 0.5, -len * 0.72, 1.2, pal::irondark);
}

void hilt(BITMAP* l, const Xf& t, double guard, double gl, Rgb metal) {
  strokexf(l, t, 0, 1, 0, gl, 4, grip);
  for (double y = 3; y < gl - 1; y += 3) strokexf(l, t, -2, y, 2, y + 1, 1, darken(grip, 0.4));
  // disc takes pixels, so the pommel's centre goes through t and its radius is multiplied by t.s
  // by hand.
  P p = t(0, gl + 2);
  disc(l, p.x, p.y, 3 * t.s, metal);
  strokexf(l, t, -guard / 2, -1, guard / 2, -1, 4, metal);
  strokexf(l, t, -guard / 2, -2, guard / 2, -2, 1.2, lighten(metal, 0.45));
}

void shaft(BITMAP* l, const Xf& t, double bottom, double top, double w, Rgb c) {
  strokexf(l, t, 0, bottom, 0, top, w, c);
  strokexf(l, t, -w / 4, bottom, -w / 4, top, w / 3, lighten(c, 0.25));
}

// A curved edge's outline: the points of an axe blade from the haft outwards.
std::vector<P> mirrored(const std::vector<P>& pts) {
  std::vector<P> m;
  for (const P& p : pts) m.push_back({-p.x, p.y});
  return m;
}

void axeblade(BITMAP* l, const Xf& t, const std::vector<P>& pts, bool left) {
  std::vector<P> q = left ? mirrored(pts) : pts;
  polyxf(l, t, q, pal::iron);
  // The sharpened edge: the outer third of the blade is brighter.
  std::vector<P> edge;
  double xmax = 0;
  for (const P& p : pts) xmax = std::max(xmax, p.x);
  // The threshold comes from the unmirrored points and is compared with the absolute x, so both
  // sides pick the same corners. For the battleaxe xmax is 30, so corners beyond 21 stay: those at
  // 25, 30, 29 and 24, still in outline order.
  for (const P& p : q)
    if (std::fabs(p.x) > xmax * 0.7) edge.push_back(p);
  if (edge.size() >= 3) polyxf(l, t, edge, pal::ironlit);
}

}  // namespace

// The shaft starts at the origin and runs to -len, but the head adds 6 units, so an arrow of len
// 40 has its tip at -46.
void arrow(BITMAP* l, const Xf& t, double len, Rgb head) {
  strokexf(l, t, 0, 0, 0, -len, 1.6, haft);
  polyxf(l, t, {{0, -len - 6}, {3, -len + 1}, {-3, -len + 1}}, head);
  polyxf(l, t, {{0, -1}, {-3, 2}, {-3, -6}, {0, -9}}, {214, 60, 50});
  polyxf(l, t, {{0, -1}, {3, 2}, {3, -6}, {0, -9}}, {236, 232, 220});
}

void bow(BITMAP* l, const Xf& t, double half, bool recurved, Rgb wood) {
  double depth = half * 0.28;
  // One curve serves the limbs and the string's ends. u goes from -1 at the top to 1 at the
  // bottom, and x grows with u * u, so the grip stays at x = 0 and the tips lie to the right. With
  // recurved, the outer 22 percent bends back: for half = 44, the tip moves from 12.32 to about
  // 5.54.
  auto at = [&](double u) {
    double x = depth * u * u;
    if (recurved) {
      double k = std::max(0.0, std::fabs(u) - 0.78) / 0.22;
      x -= depth * 0.55 * k * k;
    }
    return P{x, u * half};
  };
  P top = at(-1), bot = at(1);
  strokexf(l, t, top.x, top.y, bot.x, bot.y, 1.0, {236, 228, 206});  // the string
  const int n = 28;
  for (int i = 0; i < n; ++i) {
    double u0 = -1 + 2.0 * i / n, u1 = -1 + 2.0 * (i + 1) / n;
    P a = at(u0), b = at(u1);
    double w = 2.2 + 2.4 * (1 - std::fabs((u0 + u1) / 2));
    strokexf(l, t, a.x, a.y, b.x, b.y, w, wood);
    strokexf(l, t, a.x - w * 0.25, a.y, b.x - w * 0.25, b.y, w * 0.3, lighten(wood, 0.3));
  }
  strokexf(l, t, 0, -half * 0.12, 0, half * 0.12, 5.5, grip);
  for (double y = -half * 0.1; y < half * 0.12; y += 2.5) strokexf(l, t, -2.5, y, 2.5, y, 0.8, darken(grip, 0.45));
}

// Each weapon has its grip at the origin, so one can replace another without moving the hand;
// place, size and turn come from t. At the 0.4 scale of the sword's swing the 72-unit blade
// reaches 28.8 pixels, just inside the 29 where the sweep behind it ends.
void weapon(BITMAP* l, Weapon w, const Xf& t) {
  switch (w) {
    case dagger:
      blade(l, t, 26, 5, false);
      hilt(l, t, 11, 8, pal::iron);
      break;
    case shortsword:
      blade(l, t, 46, 6, true);
      hilt(l, t, 15, 9, pal::iron);
      break;
    case longsword:
      blade(l, t, 72, 7, true);
      hilt(l, t, 22, 12, pal::gold);
      break;
    case pickaxe: {
      shaft(l, t, 12, -62, 4, haft);
      // The head: a curved bar with two points.
      std::vector<P> top, bottom;
      for (int i = 0; i <= 20; ++i) {
        // u runs from -1 to 1 across the head. The centre line drops from -62 in the middle to -55
        // at the points, and the half thickness shrinks from 4 to 0.6.
        double u = -1 + i / 10.0;
        double cy = -62 + 7 * u * u;
        double hw = 3.4 * (1 - std::pow(std::fabs(u), 1.6)) + 0.6;
        top.push_back({u * 25, cy - hw});
        bottom.push_back({u * 25, cy + hw});
      }
      std::vector<P> head = top;
      for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) head.push_back(*it);
      polyxf(l, t, head, pal::iron);
      polyxf(l, t, std::vector<P>(top.begin(), top.end()), pal::iron);
      for (size_t i = 0; i + 1 < top.size(); ++i)
        strokexf(l, t, top[i].x, top[i].y + 1, top[i + 1].x, top[i + 1].y + 1, 1.0, pal::ironlit);
      polyxf(l, t, {{-4, -68}, {4, -68}, {4, -56}, {-4, -56}}, pal::irondark);
      break;
    }
    case axe:
      shaft(l, t, 12, -62, 4, haft);
      axeblade(l, t, {{1, -64}, {10, -67}, {19, -73}, {24, -62}, {24, -52}, {19, -42}, {10, -48}, {1, -51}}, false);
      polyxf(l, t, {{-3, -66}, {3, -66}, {3, -49}, {-3, -49}}, pal::irondark);
      break;
    case battleaxe: {
      shaft(l, t, 14, -70, 5, haftdark);
      std::vector<P> b{{2, -72}, {13, -76}, {25, -84}, {30, -68}, {29, -54}, {24, -42}, {13, -52}, {2, -56}};
      axeblade(l, t, b, false);
      axeblade(l, t, b, true);
      polyxf(l, t, {{-2, -70}, {2, -70}, {0, -84}}, pal::iron);
      // Painted after the blades and the spike, so the socket hides the inner ends of both blades
      // and the spike's foot.
      polyxf(l, t, {{-4, -74}, {4, -74}, {4, -54}, {-4, -54}}, pal::irondark);
      for (double y = -40; y < 10; y += 12) strokexf(l, t, -3, y, 3, y, 1.5, pal::irondark);
      break;
    }
    case warhammer:
      shaft(l, t, 14, -58, 4, haftdark);
      polyxf(l, t, {{-15, -72}, {-2, -74}, {-2, -54}, {-15, -56}}, pal::iron);
      polyxf(l, t, {{-15, -72}, {-9, -73}, {-9, -55}, {-15, -56}}, pal::ironlit);
      polyxf(l, t, {{2, -70}, {22, -64}, {2, -58}}, pal::iron);
      polyxf(l, t, {{-3, -76}, {3, -76}, {3, -52}, {-3, -52}}, pal::irondark);
      polyxf(l, t, {{-2, -76}, {2, -76}, {0, -84}}, pal::iron);
      break;
    case huntingbow:
      bow(l, t, 44, true, {120, 70, 36});
      break;
    case longbow:
      bow(l, t, 60, false, {168, 120, 66});
      break;
  }
}

void shield(BITMAP* l, Shield s, const Xf& t, double r) {
  // The wooden shield is drawn in pixels round c and takes only place and scale from t, so turning
  // t does not turn its planks. The other shield is built in units and does turn, except for its
  // boss and the side the light falls on.
  P c = t(0, 0);
  double R = r * t.s;
  if (s == woodenshield) {
    disc(l, c.x, c.y, R, pal::wood);
    // Planks, then the iron rim, the rivets and the boss.
    for (int k = -3; k <= 3; ++k) {
      double x = c.x + k * R / 3.5;
      for (int y = static_cast<int>(c.y - R); y <= c.y + R; ++y)
        if (std::hypot(x - c.x, y - c.y) < R) put(l, static_cast<int>(x), y, pal::wooddark);
    }
    for (int y = static_cast<int>(c.y - R); y <= c.y + R; ++y)
      for (int x = static_cast<int>(c.x - R); x <= c.x + R; ++x) {
        double d = std::hypot(x - c.x, y - c.y);
        if (d < R && !clear(l, x, y)) {
          double g = fbm(x * 0.5, y * 2.0, 6, 71, 2);
          // Only pixels still exactly the plain wood colour are changed, so the dark seams keep
          // theirs.
          if (get(l, x, y) == pal::wood) put(l, x, y, scale(pal::wood, 0.85 + 0.35 * g));
        }
      }
    ring(l, c.x, c.y, R * 0.86, R, pal::irondark);
    ring(l, c.x, c.y, R * 0.86, R * 0.9, pal::iron);
    for (int k = 0; k < 10; ++k) {
      double a = k * M_PI / 5;
      disc(l, c.x + std::cos(a) * R * 0.93, c.y + std::sin(a) * R * 0.93, std::max(1.0, R * 0.04), pal::ironlit);
    }
    disc(l, c.x, c.y, R * 0.24, pal::iron);
    disc(l, c.x - R * 0.06, c.y - R * 0.06, R * 0.1, pal::ironlit);
  } else {
    std::vector<P> outline;
    for (int i = 0; i <= 12; ++i) outline.push_back({-r + 2 * r * i / 12.0, -r + 0.08 * r * std::sin(M_PI * i / 12)});
    // The right side curves from (r, -0.1r) to the bottom point (0, 1.3r); the loop after it walks
    // the mirrored curve back up the left, keeping the outline in one continuous order.
    for (int i = 0; i <= 16; ++i) {
      double u = i / 16.0;
      outline.push_back({r * (1 - u * u), -r * 0.1 + u * r * 1.4});
    }
    for (int i = 16; i >= 0; --i) {
      double u = i / 16.0;
      outline.push_back({-r * (1 - u * u), -r * 0.1 + u * r * 1.4});
    }
    // Rim, then the face, then a blue field with a gold band.
    polyxf(l, t, outline, pal::irondark);
    std::vector<P> face, field;
    for (const P& p : outline) face.push_back({p.x * 0.86, p.y * 0.88 + r * 0.02});
    for (const P& p : outline) field.push_back({p.x * 0.72, p.y * 0.76 + r * 0.04});
    polyxf(l, t, face, pal::iron);
    polyxf(l, t, field, pal::blue);
    polyxf(l, t, {{-r * 0.72, -r * 0.5}, {-r * 0.5, -r * 0.7}, {r * 0.72, r * 0.5}, {r * 0.5, r * 0.7}}, pal::gold);
    // The light falls on the left half.
    Bmp m(layer(l->w, l->h));
    // The mask holds the shield's shape alone, so the lightening leaves anything else already on
    // the layer as it was. It comes after the paint, whose colours it reads back, and before the
    // boss, which has its own highlight.
    polyxf(m, t, outline, {255, 255, 255});
    for (int y = 0; y < l->h; ++y)
      for (int x = 0; x < l->w && x < c.x; ++x)
        if (!clear(m, x, y)) put(l, x, y, lighten(get(l, x, y), 0.18));
    disc(l, c.x, c.y - R * 0.05, R * 0.16, pal::iron);
    disc(l, c.x - R * 0.04, c.y - R * 0.09, R * 0.07, pal::ironlit);
  }
}

}  // namespace art::gear
