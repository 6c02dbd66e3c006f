// The drawing kit: colours, shapes, surfaces lit from the top-left, noise and text.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace art {

namespace {
// Adding 0.5 before the cast rounds to the nearest whole number: 99.6 becomes 100.
int clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v + 0.5); }
}  // namespace

int col(Rgb c) { return makecol32(c.r, c.g, c.b); }
Rgb rgb(int c) { return {getr32(c), getg32(c), getb32(c)}; }
// t is not limited to 0..1: beyond it the result runs past a or b, and clamp255 cuts each channel
// off. Going from 100 to 200 with t 0.25 gives 125.
Rgb mix(Rgb a, Rgb b, double t) {
  return {clamp255(a.r + (b.r - a.r) * t), clamp255(a.g + (b.g - a.g) * t),
          clamp255(a.b + (b.b - a.b) * t)};
}
Rgb lighten(Rgb c, double t) { return mix(c, {255, 255, 255}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
Rgb scale(Rgb c, double f) { return {clamp255(c.r * f), clamp255(c.g * f), clamp255(c.b * f)}; }
double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// --- bitmaps ---

BITMAP* make(int w, int h, Rgb fill) {
  // The depth is fixed at 32 bits because row() reads each pixel as a uint32_t. A failed creation
  // is returned as null, and the caller owns the bitmap otherwise.
  BITMAP* b = create_bitmap_ex(32, w, h);
  if (b) clear_to_color(b, col(fill));
  return b;
}
BITMAP* layer(int w, int h) { return make(w, h, MAGENTA); }

// No bounds check here: callers test x and y first.
static inline uint32_t* row(BITMAP* b, int y) { return reinterpret_cast<uint32_t*>(b->line[y]); }

// Everything outside the bitmap counts as transparent, so rim, castshadow and bevel may ask about
// neighbours past the border.
bool clear(BITMAP* b, int x, int y) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return true;
  return row(b, y)[x] == static_cast<uint32_t>(col(MAGENTA));
}
Rgb get(BITMAP* b, int x, int y) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return MAGENTA;
  return rgb(static_cast<int>(row(b, y)[x]));
}
void put(BITMAP* b, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return;
  // Drawn colours never become the transparent colour by accident.
  if (c == MAGENTA) c = {254, 0, 254};
  row(b, y)[x] = static_cast<uint32_t>(col(c));
}
// Transparent pixels stay transparent, so a tint never spreads outside the shape already drawn.
void blend(BITMAP* b, int x, int y, Rgb c, double a) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h || clear(b, x, y)) return;
  put(b, x, y, mix(get(b, x, y), c, a));
}
void erase(BITMAP* b, int x, int y) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return;
  // Written directly, since put would turn the transparent colour into a visible near-magenta.
  row(b, y)[x] = static_cast<uint32_t>(col(MAGENTA));
}
void eraserect(BITMAP* b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) erase(b, x, y);
}
bool save(BITMAP* b, const std::string& path) { return save_bmp(path.c_str(), b, nullptr) == 0; }

// --- flat shapes ---

P Xf::operator()(P p) const {
  // Turns about the local origin, then scales by s, then moves by (ox, oy). With y pointing down,
  // a positive angle turns clockwise: at a quarter turn, s 2 and offset (10, 10), the point (1, 0)
  // lands on (10, 12).
  double c = std::cos(ang), s_ = std::sin(ang);
  return {ox + (p.x * c - p.y * s_) * s, oy + (p.x * s_ + p.y * c) * s};
}

// Both corners are included, and a rectangle with its corners swapped draws nothing. Clipping the
// loops here keeps large off-screen rectangles cheap.
void rect(BITMAP* b, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y <= std::min(b->h - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(b->w - 1, x1); ++x) put(b, x, y, c);
}
void box(BITMAP* b, int x0, int y0, int x1, int y1, Rgb c) {
  for (int x = x0; x <= x1; ++x) put(b, x, y0, c), put(b, x, y1, c);
  for (int y = y0; y <= y1; ++y) put(b, x0, y, c), put(b, x1, y, c);
}
void disc(BITMAP* b, double cx, double cy, double r, Rgb c) { oval(b, cx, cy, r, r, c); }
void oval(BITMAP* b, double cx, double cy, double rx, double ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= std::ceil(cy + ry); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= std::ceil(cx + rx); ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry;
      // The test is made at whole pixel coordinates, edge included: radius 1 around a
      // whole-numbered centre gives five pixels, a plus sign.
      if (dx * dx + dy * dy <= 1.0) put(b, x, y, c);
    }
}
// A turned ellipse has no simple row test, so its outline is sampled every 9 degrees, each point
// is transformed, and poly fills the result.
void ovalxf(BITMAP* b, const Xf& t, double cx, double cy, double rx, double ry, Rgb c) {
  std::vector<P> pts;
  for (int k = 0; k < 40; ++k) {
    double a = k * 2 * M_PI / 40;
    pts.push_back(t(cx + rx * std::cos(a), cy + ry * std::sin(a)));
  }
  poly(b, pts, c);
}
// Scanline fill by the even-odd rule: where an outline crosses itself, an area enclosed twice
// stays empty. The outline closes itself from the last point to the first.
void poly(BITMAP* b, const std::vector<P>& pts, Rgb c) {
  if (pts.size() < 3) return;
  double ymin = pts[0].y, ymax = pts[0].y;
  for (const P& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  std::vector<double> xs;
  for (int y = static_cast<int>(std::ceil(ymin)); y <= std::floor(ymax); ++y) {
    xs.clear();
    double yc = y + 0.0001;  // rows through a vertex count once
    for (size_t i = 0; i < pts.size(); ++i) {
      P a = pts[i], q = pts[(i + 1) % pts.size()];
      // One end of the edge is included and the other is not, so a shared vertex is not counted by
      // both edges running through it. Horizontal edges never pass, which also keeps the division
      // below from dividing by zero.
      if ((a.y <= yc && q.y > yc) || (q.y <= yc && a.y > yc))
        xs.push_back(a.x + (yc - a.y) / (q.y - a.y) * (q.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit. Each span is widened by half a pixel on both
    // sides: crossings at 2.3 and 5.6 fill columns 2 to 6.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= std::floor(xs[i + 1] + 0.5);
           ++x)
        put(b, x, y, c);
  }
}
void polyxf(BITMAP* b, const Xf& t, const std::vector<P>& pts, Rgb c) {
  std::vector<P> q;
  for (const P& p : pts) q.push_back(t(p));
  poly(b, q, c);
}
void stroke(BITMAP* b, double x0, double y0, double x1, double y1, double w, Rgb c) {
  double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  double h = w / 2;
  // Widths under 1.5 are plotted pixel by pixel, as a polygon that thin could miss whole pixels.
  if (h < 0.75) {
    // One step more than the longer axis leaves no gaps, and n is at least 1, so a line of no
    // length still plots its point.
    int n = static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))) + 1;
    for (int i = 0; i <= n; ++i)
      put(b, static_cast<int>(std::lround(x0 + dx * i / n)),
          static_cast<int>(std::lround(y0 + dy * i / n)), c);
    return;
  }
  // A line of no length has no direction to take a normal from; the discs below then draw it as a
  // dot.
  if (len > 0.001) {
    double nx = -dy / len * h, ny = dx / len * h;
    poly(b, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
  }
  // Round caps; in polyline they also fill the wedge between two segments that meet at an angle.
  disc(b, x0, y0, h, c);
  disc(b, x1, y1, h, c);
}
void strokexf(BITMAP* b, const Xf& t, double x0, double y0, double x1, double y1, double w,
              Rgb c) {
  P a = t(x0, y0), q = t(x1, y1);
  stroke(b, a.x, a.y, q.x, q.y, w * t.s, c);
}
void polyline(BITMAP* b, const std::vector<P>& pts, double w, Rgb c) {
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    stroke(b, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, w, c);
}
void ring(BITMAP* b, double cx, double cy, double r0, double r1, Rgb c) {
  for (int y = static_cast<int>(std::floor(cy - r1)); y <= std::ceil(cy + r1); ++y)
    for (int x = static_cast<int>(std::floor(cx - r1)); x <= std::ceil(cx + r1); ++x) {
      double d = std::hypot(x - cx, y - cy);
      if (d >= r0 && d <= r1) put(b, x, y, c);
    }
}
void vgrad(BITMAP* b, int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
  // A single row takes the top colour, avoiding a division by zero.
  for (int y = y0; y <= y1; ++y)
    rect(b, x0, y, x1, y, mix(top, bottom, y1 == y0 ? 0.0 : double(y - y0) / (y1 - y0)));
}

// --- surfaces ---

namespace {
// A separable box blur of a w x h field, radius r.
void boxblur(std::vector<float>& f, int w, int h, int r) {
  // The horizontal pass writes to a second buffer and the vertical pass reads it back, because
  // averaging in place would mix in values already blurred. Past the edge the border value
  // repeats.
  std::vector<float> t(f.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int k = -r; k <= r; ++k) s += f[y * w + std::clamp(x + k, 0, w - 1)];
      t[y * w + x] = s / (2 * r + 1);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int k = -r; k <= r; ++k) s += t[std::clamp(y + k, 0, h - 1) * w + x];
      f[y * w + x] = s / (2 * r + 1);
    }
}
}  // namespace

// Treats the shape as a plateau of height 1, blurs it so the edges slope, and shades each pixel by
// its slope. Flat interior pixels keep their colour.
void bevel(BITMAP* l, double radius, double strength) {
  int w = l->w, h = l->h;
  // The field is padded so that shapes touching the border still round off there.
  int pad = static_cast<int>(radius * 2) + 2, W = w + 2 * pad, H = h + 2 * pad;
  std::vector<float> f(static_cast<size_t>(W) * H, 0.f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[(y + pad) * W + x + pad] = clear(l, x, y) ? 0.f : 1.f;
  // Two passes of half the radius reach about the full radius: radius 4 gives r 2, which spreads
  // each edge over 4 pixels.
  int r = std::max(1, static_cast<int>(radius / 2 + 0.5));
  boxblur(f, W, H, r);
  boxblur(f, W, H, r);
  // A wider blur makes a gentler slope; multiplying by the window width evens that out, so
  // strength acts alike at different radii.
  double norm = (2 * r + 1) * 1.2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (clear(l, x, y)) continue;
      int i = (y + pad) * W + x + pad;
      double gx = (f[i + 1] - f[i - 1]) / 2, gy = (f[i + W] - f[i - W]) / 2;
      // The slope along the down-right diagonal: height rises that way at the top-left edges,
      // which become lighter, and falls at the bottom-right ones, which become darker.
      double d = std::clamp(0.7071 * (gx + gy) * norm, -1.0, 1.0) * strength;
      Rgb c = get(l, x, y);
      put(l, x, y, d > 0 ? lighten(c, d * 0.5) : darken(c, -d * 0.55));
    }
}

void rim(BITMAP* l, Rgb c) {
  // Pixels are collected first and painted afterwards; painting during the scan would make each
  // new rim pixel look like part of the shape and the rim would spread.
  std::vector<std::pair<int, int>> at;
  for (int y = 0; y < l->h; ++y)
    for (int x = 0; x < l->w; ++x)
      if (clear(l, x, y) && (!clear(l, x - 1, y) || !clear(l, x + 1, y) || !clear(l, x, y - 1) ||
                             !clear(l, x, y + 1)))
        at.push_back({x, y});
  for (auto [x, y] : at) put(l, x, y, c);
}

// sx and sy are the size in pixels of the coarsest noise cell, so unequal values give streaks. An
// amount of 0.1 scales brightness between 0.9 and 1.1.
void grain(BITMAP* l, unsigned seed, double amount, double sx, double sy) {
  for (int y = 0; y < l->h; ++y)
    for (int x = 0; x < l->w; ++x) {
      if (clear(l, x, y)) continue;
      double n = fbm(x * 8.0 / sx, y * 8.0 / sy, 8, seed, 2) - 0.5;
      Rgb c = get(l, x, y);
      put(l, x, y, scale(c, 1 + amount * n * 2));
    }
}

// Darkens opaque pixels of dst only, and skips those the layer itself covers, so it gives the same
// result before or after stamping the layer at (x, y).
void castshadow(BITMAP* dst, BITMAP* l, int x, int y, int dx, int dy, double dark) {
  for (int j = 0; j < l->h; ++j)
    for (int i = 0; i < l->w; ++i)
      if (!clear(l, i, j)) {
        int px = x + i + dx, py = y + j + dy;
        if (px < 0 || py < 0 || px >= dst->w || py >= dst->h || clear(dst, px, py)) continue;
        // Each shadow pixel darkens once, however many shape pixels fall on it.
        if (!clear(l, i + dx, j + dy)) continue;
        put(dst, px, py, darken(get(dst, px, py), dark));
      }
}

void dithershadow(BITMAP* dst, BITMAP* l, int x, int y, int dx, int dy) {
  for (int j = 0; j < l->h; ++j)
    for (int i = 0; i < l->w; ++i)
      if (!clear(l, i, j)) {
        int px = x + i + dx, py = y + j + dy;
        // The counterpart for transparent ground, where darkening is impossible: every second
        // pixel is painted. The pattern follows dst's coordinates, so overlapping shadows share
        // one checkerboard.
        if (((px + py) & 1) == 0 && clear(dst, px, py)) put(dst, px, py, {16, 14, 20});
      }
}

void stamp(BITMAP* dst, BITMAP* l, int x, int y) { draw_sprite(dst, l, x, y); }

// --- noise ---

unsigned hash(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same input
  // gives the same value on each run.
  unsigned h = seed * 374761393u + static_cast<unsigned>(x) * 668265263u +
               static_cast<unsigned>(y) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double rnd(unsigned& state) {
  state = state * 1664525u + 1013904223u;
  // Uses the upper 24 bits, since the low bits of such a generator repeat quickly. The result is
  // at least 0 and below 1.
  return ((state >> 8) & 0xFFFFFF) / double(0x1000000);
}
double noise(double x, double y, double cell, unsigned seed, int period) {
  double gx = x / cell, gy = y / cell;
  // floor rather than a plain cast, which would round towards zero and fold the cells on both
  // sides of 0 together.
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  double fx = gx - ix, fy = gy - iy;
  // The period is in the units of x and y and becomes a count of cells: period 80 with cell 8
  // wraps after 10. It needs to be a whole multiple of the cell to repeat exactly.
  int p = period > 0 ? std::max(1, static_cast<int>(period / cell + 0.5)) : 0;
  auto v = [&](int a, int c) {
    // The second remainder brings negative cells into range: with p 10, cell -1 becomes 9.
    if (p) a = ((a % p) + p) % p, c = ((c % p) + p) % p;
    return (hash(a, c, seed) & 0xFFFF) / 65535.0;
  };
  // Easing flattens the blend at the cell borders, which would otherwise show as creases.
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  double bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return top + (bot - top) * sy;
}
// Needs at least one octave, or the final division is 0 by 0. Dividing by the sum of the weights
// keeps the result within 0..1.
double fbm(double x, double y, double cell, unsigned seed, int octaves, int period) {
  double s = 0, a = 1, t = 0;
  for (int o = 0; o < octaves; ++o) {
    s += a * noise(x, y, cell, seed + o * 977u, period);
    t += a;
    a *= 0.5;
    // The cell halves while the period stays, so the octaves repeat together.
    cell /= 2;
  }
  return s / t;
}

// --- text ---

void text(BITMAP* b, int x, int y, Rgb c, const std::string& s) {
  // Background -1 leaves the pixels between the strokes untouched.
  textout_ex(b, font, s.c_str(), x, y, col(c), -1);
}
void textc(BITMAP* b, int cx, int y, Rgb c, const std::string& s) {
  text(b, cx - textwidth(s) / 2, y, c, s);
}
void label(BITMAP* b, int x, int y, Rgb c, const std::string& s) {
  // The dark copy goes first so that the coloured text covers it.
  text(b, x + 1, y + 1, pal::ink, s);
  text(b, x, y, c, s);
}
void labelc(BITMAP* b, int cx, int y, Rgb c, const std::string& s) {
  label(b, cx - textwidth(s) / 2, y, c, s);
}
int textwidth(const std::string& s) { return text_length(font, s.c_str()); }

// Works on a mask of ones and zeros, enlarges that, and colours it only at the end, so the
// gradient runs smoothly over the final height. The caller owns the returned layer.
BITMAP* bigtext(const std::string& s, int pow2, Rgb top, Rgb bottom) {
  // An empty string still gets a width of 1, and so a valid, fully transparent layer.
  int w = std::max(1, textwidth(s)), h = GLYPH;
  std::vector<unsigned char> m(static_cast<size_t>(w) * h, 0);
  {
    Bmp t(make(w, h, {0, 0, 0}));
    text(t, 0, 0, {255, 255, 255}, s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m[y * w + x] = get(t, x, y).r > 128;
  }
  // The built-in V is a U with a narrow foot, which rounds into a U when smoothed: large
  // letters use a V with straight arms.
  static const unsigned char vee[8] = {0xC3, 0xC3, 0x66, 0x66, 0x3C, 0x3C, 0x18, 0x00};
  int cx = 0;
  for (char ch : s) {
    int cw = text_length(font, std::string(1, ch).c_str());
    // The replacement fits only a glyph of the full cell width; its highest bit is the leftmost
    // pixel.
    if ((ch == 'V' || ch == 'v') && cw == GLYPH)
      for (int y = 0; y < GLYPH; ++y)
        for (int x = 0; x < GLYPH; ++x) m[y * w + cx + x] = (vee[y] >> (7 - x)) & 1;
    cx += cw;
  }
  // Each doubling rounds the staircase of diagonal strokes (the scale2x rule).
  for (int k = 0; k < pow2; ++k) {
    std::vector<unsigned char> n(static_cast<size_t>(w) * h * 4, 0);
    auto at = [&](int x, int y) {
      return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[y * w + x];
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char E = at(x, y), B = at(x, y - 1), D = at(x - 1, y), F = at(x + 1, y),
                      H = at(x, y + 1);
        unsigned char e0 = E, e1 = E, e2 = E, e3 = E;
        // A quarter takes its two neighbours' value when they agree. For an empty pixel with only
        // the upper and left neighbours set, e0 alone is filled, which bevels the step. Equal
        // opposite neighbours leave the pixel as it is.
        if (B != H && D != F) {
          e0 = D == B ? D : E;
          e1 = B == F ? F : E;
          e2 = D == H ? D : E;
          e3 = H == F ? F : E;
        }
        int W2 = w * 2;
        n[(2 * y) * W2 + 2 * x] = e0;
        n[(2 * y) * W2 + 2 * x + 1] = e1;
        n[(2 * y + 1) * W2 + 2 * x] = e2;
        n[(2 * y + 1) * W2 + 2 * x + 1] = e3;
      }
    // The swap and the new sizes belong together after the loops: at() reads m, w and h by
    // reference.
    m.swap(n);
    w *= 2;
    h *= 2;
  }
  BITMAP* l = layer(w, h);
  for (int y = 0; y < h; ++y) {
    Rgb c = mix(top, bottom, double(y) / std::max(1, h - 1));
    for (int x = 0; x < w; ++x)
      if (m[y * w + x]) put(l, x, y, c);
  }
  return l;
}

}  // namespace art
