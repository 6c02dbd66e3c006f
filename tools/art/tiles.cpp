// The ground tiles (their walls taken from the move test's own tables), the statics drawn
// over them, and the activators: furniture, doors, ore, trees, horses, the large pictures of
// people and the bodies they leave.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "figures.h"
#include "world/world.h"

namespace art {

namespace {

// Later drawings rely on 80 in two ways. Repeating patterns use steps that divide it (16 for
// planks, 10 for furrows and bridge boards, 40 for the carpet), and the objects further down use
// plain coordinates from 0 to 79. A new size would need both reworked.
constexpr int T = 80;  // tile size

// Four frames to a row, with the row count rounded up: 56 frames make 14 rows, and 5 frames would
// make 2. The result is a raw bitmap, which the callers hand straight to a Bmp.
BITMAP* sheet(int frames, int w, int h) { return layer(4 * w, ((frames + 3) / 4) * h); }
// Frame f lands in column f % 4 and row f / 4, so with 80-pixel frames number 17 goes to x 80, y
// 320. This must agree with the layout that sheet() sizes.
void place(BITMAP* sheet, BITMAP* frame, int f) {
  blit(frame, sheet, 0, 0, (f % 4) * frame->w, (f / 4) * frame->h, frame->w, frame->h);
}

// --- tileable helpers (everything wraps at the tile's edges, so tiles join seamlessly) ---

void wput(BITMAP* b, int x, int y, Rgb c) { put(b, ((x % T) + T) % T, ((y % T) + T) % T, c); }
// In C++ the remainder of a negative number is negative, hence the added T: -3 gives -3, then 77,
// while 85 gives 5, then 85, then 5 again. wput wraps the same way, so a mark that runs off one
// edge comes back on the opposite one.
Rgb wget(BITMAP* b, int x, int y) { return get(b, ((x % T) + T) % T, ((y % T) + T) % T); }
// A small stone: a disc lit from the top-left with a shadow down-right.
void pebble(BITMAP* b, double cx, double cy, double r, Rgb c) {
  // The shadow goes down before the disc. It reads the ground already drawn and darkens it, so the
  // tile's base colour has to be there first. The margin of 2 leaves room for the 1.2-pixel
  // offset.
  for (int y = static_cast<int>(cy - r - 2); y <= cy + r + 2; ++y)
    for (int x = static_cast<int>(cx - r - 2); x <= cx + r + 2; ++x) {
      double dx = x - cx, dy = y - cy;
      // The shadow is the disc moved by 1.2 both ways, minus the disc itself. With r = 3, the
      // pixel at (3, 3) is 2.55 from the moved centre and 4.24 from the real one, so it is
      // darkened.
      if (std::hypot(dx - 1.2, dy - 1.2) <= r && std::hypot(dx, dy) > r)
        wput(b, x, y, darken(wget(b, x, y), 0.35));
    }
  // The disc is painted as a half sphere over the ground, wrapped at the edges like its shadow.
  for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x) {
      double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
      // Leaving out pixels beyond the unit circle also keeps the square root below from getting a
      // negative number.
      if (d2 > 1) continue;
      // nz is the height of the half sphere at this pixel. At the centre the light is 0.6, which
      // scales the colour by 0.88. Near the top-left rim the scale rises to about 0.98, and near
      // the bottom-right rim it falls to about 0.2.
      double nz = std::sqrt(1 - d2), light = (-dx - dy) * 0.5 + nz * 0.6;
      wput(b, x, y, scale(c, 0.55 + 0.55 * light));
    }
}

// What cells() finds for one pixel: f1 and f2 are the distances to the nearest and second nearest
// points, and id is the nearest point's number. f2 - f1 is 0 on the border between two cells and
// grows inwards, so the textures use it as their distance from a joint or crack.
struct Cellpt {
  double f1, f2;
  int id;
  double dx, dy;  // from the nearest point
};
// Tileable cell pattern: n x n jittered points over the tile.
Cellpt cells(double x, double y, int n, unsigned seed, double jitter = 0.8) {
  // The cell size need not be a whole number. With n = 3 it is 26.67 pixels, and the pattern still
  // repeats after exactly 80.
  double cs = double(T) / n;
  int cx = static_cast<int>(std::floor(x / cs)), cy = static_cast<int>(std::floor(y / cs));
  Cellpt r{1e9, 1e9, 0, 0, 0};
  // A jittered point may lie closer than the one in the pixel's own cell, so the eight cells
  // around it are searched too.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      // The hash takes the wrapped cell number while the position below uses the unwrapped one.
      // With n = 4, column -1 gets the jitter and id of column 3 but sits one tile to the left.
      // That is what makes the pattern join across tile edges.
      int wx = ((gx % n) + n) % n, wy = ((gy % n) + n) % n;
      unsigned h = hash(wx, wy, seed);
      // One byte of the hash moves the point in x and the next byte moves it in y. With n = 4 and
      // jitter 0.8 a cell is 20 pixels wide and the point stays within 8 pixels of its centre. A
      // jitter of at most 1 keeps it inside its own cell.
      double px = (gx + 0.5 + jitter * (((h & 255) / 255.0) - 0.5)) * cs;
      double py = (gy + 0.5 + jitter * ((((h >> 8) & 255) / 255.0) - 0.5)) * cs;
      double d = std::hypot(x - px, y - py);
      if (d < r.f1) {
        // The old nearest distance has to move to f2 before f1 is overwritten, or the second
        // nearest would be lost.
        r.f2 = r.f1;
        r.f1 = d;
        r.id = wy * n + wx;
        r.dx = x - px;
        r.dy = y - py;
      } else if (d < r.f2) {
        // A point exactly as far away as the nearest one ends up here, which makes f2 - f1 zero,
        // as it should be on a border.
        r.f2 = d;
      }
    }
  return r;
}

// Sets every pixel of the tile from a function of its position. Since it overwrites whatever was
// there, the textures call it first and add blades, pebbles or leaves afterwards.
void fill(BITMAP* b, const std::function<Rgb(int, int)>& f) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) put(b, x, y, f(x, y));
}

// --- ground textures ---

void grass(BITMAP* b, unsigned seed) {
  // Noise blends the dark grass colour towards a lightened one; a noise value of 0.5 gives a
  // weight of 0.65.
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 4, T);
    return mix(pal::grassdark, lighten(pal::grass, 0.08), 0.2 + 0.9 * n);
  });
  // A copy for the random draws, so that seed keeps its value.
  unsigned st = seed;
  for (int i = 0; i < 170; ++i) {
    int x = static_cast<int>(rnd(st) * T), y = static_cast<int>(rnd(st) * T);
    int len = 2 + static_cast<int>(rnd(st) * 3);
    bool lit = rnd(st) < 0.55;
    Rgb c = lit ? lighten(pal::grass, 0.25) : darken(pal::grassdark, 0.2);
    // A blade grows upwards from its root, and only the tip of a lit blade leans one pixel to the
    // left. Blades rooted near the top or left edge carry on at the far side through wput.
    for (int k = 0; k < len; ++k) wput(b, x + (k == len - 1 && lit ? -1 : 0), y - k, c);
  }
}

void woodfloor(BITMAP* b, unsigned seed) {
  // 80 / 16 gives five whole planks, so the dark seam in the last row of one tile meets the first
  // plank row of the tile below.
  const int H = 16;
  fill(b, [&](int x, int y) {
    int plank = y / H;
    double tone = 0.86 + 0.2 * ((hash(plank, 0, seed) & 255) / 255.0);
    // Going down the tile, the noise is sampled six times faster than going across, which draws it
    // out into streaks along the board. Adding the plank number gives each board its own grain.
    double g = fbm(x, y * 6.0, 40, seed + plank, 3, T);
    Rgb c = scale(mix({112, 72, 40}, {150, 100, 58}, g), tone);
    int yy = y % H;
    if (yy == H - 1) c = {52, 32, 20};
    else if (yy == 0) c = lighten(c, 0.12);
    // One joint per plank row, where two boards meet end to end.
    int joint = static_cast<int>(hash(plank, 1, seed) % T);
    if (x == joint) c = {58, 36, 22};
    // The remainder matters when the joint falls in the last column: a joint at 79 puts its
    // highlight at 0.
    if (x == (joint + 1) % T) c = lighten(c, 0.08);
    // Nail heads sit three pixels either side of the joint, on rows 4 and 11 of the plank. Adding
    // T before subtracting 3 avoids a negative column: a joint at 1 gives 78 on the left.
    if ((x == (joint + 3) % T || x == (joint + T - 3) % T) && (yy == 4 || yy == 11)) c = {40, 30, 26};
    return c;
  });
}

// Lays n by n jittered stones over the tile, one to each cell. The jitter of 0.5 is lower than in
// the rock textures, so the slabs stay fairly regular.
void flagstone(BITMAP* b, unsigned seed, Rgb base, int n) {
  fill(b, [&](int x, int y) {
    Cellpt c = cells(x, y, n, seed, 0.5);
    double edge = c.f2 - c.f1;
    // The tone, between 0.82 and 1.12, hangs on the stone's wrapped id, so a stone cut by the
    // tile's edge has the same tone on both sides.
    double tone = 0.82 + 0.3 * ((hash(c.id, 7, seed) & 255) / 255.0);
    double g = fbm(x, y, 20, seed + 3, 3, T);
    Rgb s = scale(base, tone * (0.9 + 0.2 * g));
    // The joint is tested before the rim, because a distance under 1.6 would also pass the rim's
    // test.
    if (edge < 1.6) return darken(base, 0.62);
    // The stone's rim: lit where it faces the top-left, shaded where it faces away.
    if (edge < 3.6) {
      // A negative sum means the pixel lies up and left of the stone's point. With dx = -5 and dy
      // = 2 the sum is -3, so the rim is lit there.
      double dl = (c.dx + c.dy);
      return dl < 0 ? lighten(s, 0.16) : darken(s, 0.22);
    }
    return s;
  });
}

void dirt(BITMAP* b, unsigned seed, Rgb base, int stones) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 4, T);
    return scale(base, 0.78 + 0.4 * n);
  });
  unsigned st = seed;
  // The pebbles go on after the fill, which would wipe them out. One that overhangs an edge wraps
  // round, so the neighbouring tile completes it. With stones at 0 the bare earth is left.
  for (int i = 0; i < stones; ++i)
    pebble(b, rnd(st) * T, rnd(st) * T, 0.9 + rnd(st) * 1.6, mix(base, {150, 140, 128}, 0.6));
}

void sand(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 3, T);
    // The ripples make four whole turns down the tile and one across, so the wave has the same
    // phase at both ends and meets itself at the edges. The noise term only bends the lines.
    double ripple = std::sin(2 * M_PI * (y * 4.0 / T + x * 1.0 / T) + n * 3);
    Rgb c = scale(pal::sand, 0.88 + 0.16 * n);
    if (ripple > 0.82) c = lighten(c, 0.15);
    if (ripple < -0.9) c = darken(c, 0.08);
    // A single dark grain wherever the low seven bits of the hash are all zero, roughly one pixel
    // in 128.
    if ((hash(x, y, seed) & 127) == 0) c = darken(c, 0.2);
    return c;
  });
}

void cobbles(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    Cellpt c = cells(x, y, 5, seed, 0.55);
    // On the line between two neighbouring points f1 + f2 is their distance, so half the sum
    // serves as the stone's local radius.
    double r = (c.f1 + c.f2) / 2;
    double edge = c.f2 - c.f1;
    if (edge < 2.2) return Rgb{58, 52, 48};
    double tone = 0.8 + 0.3 * ((hash(c.id, 3, seed) & 255) / 255.0);
    // Points up and left of the stone's centre come out positive and are lit. With dx = dy = -3
    // and r = 9, the light is 6 / 10 = 0.6. The added 1 keeps the divisor above zero.
    double light = std::clamp(-(c.dx + c.dy) / (r + 1), -1.0, 1.0);
    Rgb s = scale(mix({124, 118, 110}, {150, 138, 120}, (hash(c.id, 9, seed) & 255) / 255.0), tone);
    // The relief is at full strength until edge reaches about 4.3 and then weakens; at 10 it is
    // down to 0.6. The division is sound because edges below 2.2 have already returned as gap.
    return scale(s, 0.92 + 0.3 * light * std::min(1.0, 3 / edge + 0.3));
  });
}

void flowers(BITMAP* b, unsigned seed) {
  // The grass has to come first, since its fill covers the whole tile.
  grass(b, seed);
  const Rgb petals[] = {{220, 60, 60}, {240, 210, 70}, {240, 240, 236}, {110, 120, 230}, {220, 120, 200}};
  // A different start from the one grass() used, so the flowers do not follow the same draws as
  // the blades.
  unsigned st = seed + 9;
  for (int i = 0; i < 16; ++i) {
    double x = rnd(st) * T, y = rnd(st) * T;
    Rgb c = petals[static_cast<int>(rnd(st) * 5) % 5];
    // One dark pixel down and to the right as a shadow, placed before the petals so that they lie
    // over it.
    wput(b, static_cast<int>(x) + 1, static_cast<int>(y) + 1, darken(pal::grassdark, 0.4));
    // The comparisons count as 0 or 1, so k = 0 to 3 gives the pixels to the right, left, below
    // and above the flower's middle.
    for (int k = 0; k < 4; ++k)
      wput(b, static_cast<int>(x) + (k == 0) - (k == 1), static_cast<int>(y) + (k == 2) - (k == 3), c);
    wput(b, static_cast<int>(x), static_cast<int>(y), {250, 230, 120});
  }
}

void carpet(BITMAP* b) {
  fill(b, [&](int x, int y) {
    // The motif is 40 pixels square, two each way per tile. It needs no seed, so all carpet tiles
    // are alike.
    int u = x % 40, v = y % 40;
    // Counting steps sideways and down gives diamonds rather than circles. At u = 10, v = 12 the
    // sum is 10 + 8 = 18, which falls on the gold line.
    int d = std::abs(u - 20) + std::abs(v - 20);
    Rgb c{132, 28, 36};
    if (d == 18 || d == 19) c = {208, 160, 72};
    else if (d < 6) c = (d < 3) ? Rgb{224, 184, 90} : Rgb{40, 40, 96};
    else if (d > 18) c = {96, 20, 30};
    // A slight variation from pixel to pixel, a scale of 0.92 to 1.04, that breaks up the flat
    // colours.
    double g = (hash(x, y, 44) & 15) / 15.0;
    return scale(c, 0.92 + 0.12 * g);
  });
}

void tilled(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 20, seed, 3, T);
    // Each furrow takes ten rows: 0 to 2 are the lit ridge, 7 to 9 the shaded trough.
    int v = y % 10;
    Rgb c = scale({110, 74, 44}, 0.85 + 0.25 * n);
    if (v <= 2) c = lighten(c, 0.12);
    else if (v >= 7) c = darken(c, 0.28);
    return c;
  });
  // Seedlings stand on the last lit row of each ridge, with odd rows shifted by 5 so that they
  // alternate. The last one of an odd row is at x = 79, and its right leaf at 80 wraps round to
  // column 0.
  for (int r = 0; r < 8; ++r)
    for (int x = 4; x < T; x += 10) {
      int y = r * 10 + 2;
      wput(b, x + (r % 2) * 5, y, {92, 160, 60});
      wput(b, x + (r % 2) * 5 - 1, y - 1, {120, 190, 80});
      wput(b, x + (r % 2) * 5 + 1, y - 1, {70, 130, 50});
    }
}

void bridge(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    // Here the boards lie side by side in x, eight to a tile, and run from north to south.
    int plank = x / 10, u = x % 10;
    double tone = 0.85 + 0.22 * ((hash(plank, 5, seed) & 255) / 255.0);
    // As in woodfloor but with the axes exchanged: sampling x faster stretches the grain along y.
    double g = fbm(x * 6.0, y, 40, seed + plank, 3, T);
    Rgb c = scale(mix({120, 84, 48}, {162, 118, 70}, g), tone);
    if (u == 9) c = {20, 32, 48};  // water glints between the boards
    else if (u == 0) c = lighten(c, 0.14);
    else if (u == 8) c = darken(c, 0.2);
    // Two nails to a board, in columns 3 and 6, on rows 10 and 69, which are equally far from the
    // top and bottom edges.
    if ((y == 10 || y == 69) && u > 1 && u < 8 && (u == 3 || u == 6)) c = {40, 36, 34};
    if (y == 8 || y == 67) c = darken(c, 0.25);
    return c;
  });
}

void forestfloor(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 4, T);
    double m = fbm(x, y, 20, seed + 7, 2, T);
    Rgb c = mix({66, 52, 30}, {84, 92, 40}, n);
    // Where the second, finer noise is high, the leaf litter turns towards a mossy green.
    if (m > 0.62) c = mix(c, {60, 104, 44}, 0.6);
    return c;
  });
  const Rgb leaves[] = {{168, 96, 36}, {140, 70, 30}, {150, 130, 50}, {100, 70, 36}};
  unsigned st = seed;
  for (int i = 0; i < 40; ++i) {
    double x = rnd(st) * T, y = rnd(st) * T, a = rnd(st) * M_PI;
    Rgb c = leaves[i % 4];
    // A leaf is five pixels along a random direction, centred on its point. The lighter pixel
    // after it is set last so that it stays visible.
    for (int k = -2; k <= 2; ++k) wput(b, static_cast<int>(x + std::cos(a) * k), static_cast<int>(y + std::sin(a) * k), c);
    wput(b, static_cast<int>(x + 1), static_cast<int>(y), lighten(c, 0.2));
  }
  // Twigs come after the leaves and so lie over them. Each is nine pixels long, starting at its
  // point instead of centred on it.
  for (int i = 0; i < 5; ++i) {
    double x = rnd(st) * T, y = rnd(st) * T, a = rnd(st) * M_PI;
    for (int k = 0; k < 9; ++k) wput(b, static_cast<int>(x + std::cos(a) * k), static_cast<int>(y + std::sin(a) * k), {50, 34, 22});
  }
}

void dungeonfloor(BITMAP* b, unsigned seed) { flagstone(b, seed, {72, 70, 78}, 3); }

void water(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 4, T);
    // Two whole turns across and three down, so the waves meet at the tile's edges as the ripples
    // in sand() do. The larger noise factor bends them much more.
    double wave = std::sin(2 * M_PI * (x * 2.0 / T + y * 3.0 / T) + n * 6);
    Rgb c = mix({16, 40, 86}, pal::water, n);
    if (wave > 0.9) c = mix(c, pal::waterlit, 0.7);
    else if (wave > 0.75) c = mix(c, pal::waterlit, 0.3);
    return c;
  });
  unsigned st = seed;
  for (int i = 0; i < 10; ++i) {
    double x = rnd(st) * T, y = rnd(st) * T;
    // A glint six pixels wide that arches upwards: at k = 3 the sine term lifts it by nearly 1.5
    // pixels, and at k = 0 it is flat.
    for (int k = 0; k < 6; ++k) wput(b, static_cast<int>(x + k), static_cast<int>(y - std::sin(k * 0.6) * 1.5), {210, 230, 250});
  }
}

// Rough domed rocks with deep gaps between them: a surface nobody walks on.
void rocks(BITMAP* b, unsigned seed, int n, Rgb lo, Rgb hi, double gap) {
  // Shared by rockface and darkstone. A smaller n gives bigger rocks, lo and hi are the shaded and
  // lit colours, and gap is the width of the black cracks, measured as f2 - f1.
  fill(b, [&](int x, int y) {
    Cellpt c = cells(x, y, n, seed, 0.9);
    double edge = c.f2 - c.f1;
    double r = T / double(n) * 0.62;
    // The dome's radius is 0.62 of a cell, 12.4 pixels when n is 4. Pixels beyond it would give a
    // negative value under the root, so it is held at 0.05 or more.
    double nx = c.dx / r, ny = c.dy / r, nz = std::sqrt(std::max(0.05, 1 - nx * nx - ny * ny));
    double light = (-nx - ny) * 0.55 + nz * 0.45;
    double g = fbm(x, y, 10, seed + 1, 3, T);
    Rgb s = mix(lo, hi, std::clamp(0.15 + 0.85 * light + 0.25 * (g - 0.5), 0.0, 1.0));
    if (edge < gap) return Rgb{12, 10, 12};
    // A band two units wide along each rock's bottom-right side is darkened. With a gap of 2.4, an
    // edge of 3 and dx + dy = 5, the pixel is in that band.
    if (edge < gap + 2 && c.dx + c.dy > 0) s = darken(s, 0.45);
    return s;
  });
}
void rockface(BITMAP* b, unsigned seed) { rocks(b, seed, 4, {58, 50, 44}, {176, 164, 146}, 2.4); }

void mud(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    double n = fbm(x, y, 40, seed, 4, T);
    return scale({92, 66, 42}, 0.75 + 0.4 * n);
  });
  // Puddles: dark and still, their far (bottom-right) rim catching the light.
  unsigned st = seed;
  // The puddles are painted over the finished mud and wrap at the edges.
  for (int i = 0; i < 5; ++i) {
    double cx = rnd(st) * T, cy = rnd(st) * T, rx = 7 + rnd(st) * 8, ry = 4 + rnd(st) * 4;
    for (int y = static_cast<int>(cy - ry - 2); y <= cy + ry + 2; ++y)
      for (int x = static_cast<int>(cx - rx - 2); x <= cx + rx + 2; ++x) {
        // Dividing by the two radii turns the ellipse into a unit circle. With rx = 10 and ry = 5,
        // the offset (4, 2) gives about 0.57 and is dark water, while (-2, -1) gives 0.28 up and
        // to the left, and takes the grey reflection.
        double d = std::hypot((x - cx) / rx, (y - cy) / ry);
        if (d < 1) wput(b, x, y, d < 0.4 && (x - cx) < 0 && (y - cy) < 0 ? Rgb{92, 90, 96} : Rgb{46, 36, 30});
        else if (d < 1.25) wput(b, x, y, (x - cx) + (y - cy) > 0 ? Rgb{128, 100, 70} : Rgb{60, 44, 30});
      }
  }
  for (int i = 0; i < 3; ++i) {  // footprints
    double x = rnd(st) * T, y = rnd(st) * T;
    // Steps are nine pixels apart and swing by six, so the marks fall to the left and right by
    // turns.
    for (int k = 0; k < 3; ++k) pebble(b, x + k * 9, y + (k % 2) * 6, 1.8, {70, 50, 32});
  }
}

void lava(BITMAP* b, unsigned seed) {
  fill(b, [&](int x, int y) {
    Cellpt c = cells(x, y, 4, seed, 0.85);
    double edge = c.f2 - c.f1;
    double g = fbm(x, y, 20, seed + 4, 3, T);
    if (edge < 5) {
      // Heat is 1 in the middle of a crack and is squared, so it drops quickly: at edge 2.5 only
      // 0.25 is left before the noise is added.
      double hot = 1 - edge / 5;
      return mix(pal::lava, pal::ember, hot * hot + 0.3 * g);
    }
    Rgb crust = scale({52, 30, 24}, 0.7 + 0.6 * g);
    // The crust nearest a crack still glows. The share falls from 0.5 at edge 5 to nothing at 8,
    // which softens the step between lava and rock.
    if (edge < 8) crust = mix(crust, {150, 50, 10}, (8 - edge) / 6);
    return crust;
  });
}

void darkstone(BITMAP* b, unsigned seed) { rocks(b, seed, 3, {10, 10, 18}, {70, 66, 92}, 1.6); }

// --- walls ---

enum class Wallstyle { house, stone };
constexpr int W = 14;  // wall thickness

// The top of a wall along side d (1 east, 2 west, 3 south, 4 north), with the shadow it casts
// on the floor when the light from the top-left falls over it (north and west walls).
void wall(BITMAP* b, int d, Wallstyle st) {
  // Tells whether a pixel belongs to the 14-pixel strip along side d. Strips of two sides overlap
  // in a corner, where the wall drawn later wins.
  auto inwall = [&](int x, int y) {
    return (d == 1 && x >= T - W) || (d == 2 && x < W) || (d == 3 && y >= T - W) || (d == 4 && y < W);
  };
  // Shadow first, so the wall of a corner stays lit.
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // Only west and north walls throw a shadow into the room. For the other two sides depth
      // stays -1 and the loop changes nothing.
      int depth = d == 2 ? x - W : d == 4 ? y - W : -1;
      // The shadow fades over seven pixels, from 0.45 next to the wall to about 0.06 at the last.
      // It darkens what is there, so the floor must already be drawn.
      if (depth >= 0 && depth < 7) put(b, x, y, darken(get(b, x, y), 0.45 * (1 - depth / 7.0)));
    }
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      if (!inwall(x, y)) continue;
      int across = d == 1 ? x - (T - W) : d == 2 ? x : d == 3 ? y - (T - W) : y;  // 0..W-1 from the wall's west/north edge
      // Position along the wall's length, so one piece of code can lay posts and bricks on all
      // four sides.
      int along = (d == 1 || d == 2) ? y : x;
      Rgb c;
      if (st == Wallstyle::house) {
        // The noise seed is fixed and does not depend on the side or the frame, so plaster looks
        // the same wherever two walls meet.
        double g = fbm(x, y, 10, 77, 2, T);
        c = scale({216, 202, 172}, 0.93 + 0.12 * g);  // plaster
        // The timber sill on the room's side of the wall.
        bool sill = (d == 1 || d == 3) ? across <= 3 : across >= W - 4;
        if (sill) c = scale({96, 62, 36}, 0.9 + 0.2 * fbm(x * 3.0, y, 20, 5, 2, T));
        if (!sill && along % 40 < 5) c = {100, 66, 38};  // an upright post every half tile
      } else {
        // The 14 pixels hold two courses of 7, the second shifted by half of an 18-pixel brick. At
        // along = 30 in course 1, 39 / 18 gives brick 2, and bu is 3 pixels into it.
        int course = across / 7, brick = (along + course * 9) / 18;
        int bu = (along + course * 9) % 18, bv = across % 7;
        double tone = 0.85 + 0.25 * ((hash(brick, course + d * 7, 31) & 255) / 255.0);
        c = scale({132, 132, 142}, tone * (0.92 + 0.12 * fbm(x, y, 10, 78, 2, T)));
        // Mortar is tested first, then the lit top-left edge, then the dark bottom-right one, so a
        // brick's corners take the first that fits.
        if (bu == 0 || bv == 0) c = {56, 56, 64};
        else if (bu == 1 || bv == 1) c = lighten(c, 0.15);
        else if (bu == 17 || bv == 6) c = darken(c, 0.25);
      }
      // The wall's outer rims: lit on its top-left faces, shaded on its bottom-right faces.
      bool inneredge = (d == 1 && across == 0) || (d == 2 && across == W - 1) || (d == 3 && across == 0) || (d == 4 && across == W - 1);
      // This is the line where the wall meets the room. On east and south walls it faces the
      // light, on west and north walls it faces away.
      if (inneredge) c = (d == 1 || d == 3) ? lighten(c, 0.25) : darken(c, 0.5);
      put(b, x, y, c);
    }
}

// The position of a name in this list feeds the seed in groundtiles(). Adding a kind anywhere but
// at the end changes the look of all the kinds after it.
enum class Base { grass, wood, flag, dirt, sand, cobble, flowers, dungeon, carpet, tilled, bridge,
                  stones, forest, mud, rubble, moss, water, rock, lava, dark };

// What each ground frame shows (docs/artwork.md); frames with walls get theirs from the move
// test's table below, never from this list.
Base baseof(int f, Wallstyle* style) {
  *style = Wallstyle::stone;
  // Single frames return with the stone style set above. Walled frames fall through to the ranges
  // below, and only the wooden ones change the style to house.
  switch (f) {
    case 0: case 55: return Base::grass;
    case 9: return Base::wood;
    case 10: return Base::flag;
    case 11: return Base::dirt;
    case 12: return Base::sand;
    case 16: return Base::cobble;
    case 19: return Base::flowers;
    case 34: return Base::dungeon;
    case 35: return Base::carpet;
    case 36: return Base::tilled;
    case 37: return Base::bridge;
    case 41: return Base::stones;
    case 42: return Base::forest;
    case 43: return Base::mud;
    case 50: return Base::rubble;
    case 51: return Base::moss;
    case 24: return Base::water;
    case 25: return Base::rock;
    case 26: return Base::lava;
    case 27: return Base::dark;
    default: break;
  }
  if ((f >= 1 && f <= 8) || (f >= 13 && f <= 15) || f == 17 || f == 18 || (f >= 20 && f <= 23)) {
    *style = Wallstyle::house;
    return Base::wood;
  }
  if ((f >= 28 && f <= 33) || (f >= 38 && f <= 40) || (f >= 44 && f <= 49) || (f >= 52 && f <= 54))
    return Base::dungeon;
  // The cases and ranges above cover 0 to 55 between them, so this answers only for numbers
  // outside the sheet.
  return Base::grass;
}

// Each kind has a case and there is no default, so a new Base needs its own line here or the tile
// keeps the colour it was created with.
void drawbase(BITMAP* b, Base k, unsigned seed) {
  switch (k) {
    case Base::grass: grass(b, seed); break;
    case Base::wood: woodfloor(b, seed); break;
    case Base::flag: flagstone(b, seed, {150, 146, 134}, 4); break;
    case Base::dirt: dirt(b, seed, {138, 104, 66}, 14); break;
    case Base::sand: sand(b, seed); break;
    case Base::cobble: cobbles(b, seed); break;
    case Base::flowers: flowers(b, seed); break;
    case Base::dungeon: dungeonfloor(b, seed); break;
    case Base::carpet: carpet(b); break;
    case Base::tilled: tilled(b, seed); break;
    case Base::bridge: bridge(b, seed); break;
    // The braces are required, because st is initialised inside the case and later labels may not
    // jump past it.
    case Base::stones: {
      grass(b, seed);
      unsigned st = seed + 1;
      for (int i = 0; i < 7; ++i) pebble(b, rnd(st) * T, rnd(st) * T, 2 + rnd(st) * 3.5, {150, 146, 140});
      break;
    }
    case Base::forest: forestfloor(b, seed); break;
    case Base::mud: mud(b, seed); break;
    // Rubble and moss both start from the plain dungeon floor and add to it, so they match the
    // slabs of the tiles beside them.
    case Base::rubble: {
      dungeonfloor(b, seed);
      unsigned st = seed + 2;
      for (int i = 0; i < 14; ++i) pebble(b, rnd(st) * T, rnd(st) * T, 1 + rnd(st) * 3, {118, 114, 120});
      break;
    }
    case Base::moss: {
      dungeonfloor(b, seed);
      for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
          // Moss gathers in the middle of the slab, not along the tile's edges.
          double edge = std::min(1.0, std::min(std::min(x, T - 1 - x), std::min(y, T - 1 - y)) / 12.0);
          // The factor rises from 0.75 at the tile's border to 1 from 12 pixels inwards.
          double m = fbm(x, y, 20, seed + 8, 3, T) * (0.75 + 0.25 * edge);
          // Moss thickens with the noise: at 0.65 half of the green is mixed in, and from 0.75 on
          // all of it.
          if (m > 0.55) put(b, x, y, mix(get(b, x, y), {70, 118, 52}, std::min(1.0, (m - 0.55) * 5)));
        }
      break;
    }
    case Base::water: water(b, seed); break;
    case Base::rock: rockface(b, seed); break;
    case Base::lava: lava(b, seed); break;
    case Base::dark: darkstone(b, seed); break;
  }
}

}  // namespace

// Builds the sheet of 56 ground frames. Each frame's base is chosen by baseof, replaced by dark
// rock where the move test calls for it, painted, and then given its walls, which lie over the
// floor and so have to come last. The return value is whatever output() reports.
bool groundtiles() {
  const int frames = 56;
  Bmp s(sheet(frames, T, T));
  for (int f = 0; f < frames; ++f) {
    Bmp t(make(T, T, pal::ink));
    Wallstyle style;
    Base k = baseof(f, &style);
    // A ground the move test never lets anyone enter is drawn as one whatever else it is.
    if (game::groundsolid(f) && k != Base::water && k != Base::rock && k != Base::lava) k = Base::dark;
    // Floors of one kind share their seed so neighbouring tiles of it join without seams.
    drawbase(t, k, 1000 + static_cast<unsigned>(k) * 17);
    // Walls on exactly the sides the move test says a step out of this tile is refused.
    const int order[] = {4, 2, 3, 1};  // north and west first: their shadows fall under the others
    // A frame for which no side is refused keeps its bare floor. The style was set by baseof even
    // if the base was replaced afterwards.
    for (int d : order)
      if (game::groundwalls(f, d)) wall(t, d, style);
    place(s, t, f);
  }
  return output(s, "Kavrtiles1.bmp");
}

// ======================= statics =======================

namespace {

// A finished object: rounded light, outline, and (for solid things) a shadow on the ground.
void object(BITMAP* frame, BITMAP* l, double radius, bool shadow, int sx = 4, int sy = 4) {
  // The drawing on l is finished first, since the shadow is made from it. The shadow goes into
  // frame and l is stamped over it, so the object covers its own shadow. Anything a caller put
  // into frame beforehand stays underneath.
  bevel(l, radius, 0.9);
  rim(l, pal::ink);
  if (shadow) dithershadow(frame, l, 0, 0, sx, sy);
  stamp(frame, l, 0, 0);
}

using Drawer = std::function<void(BITMAP* l, BITMAP* f)>;

// A lumpy ring of n points about (40, 42): radius r0 plus up to `jitter`, squashed
// vertically; `seed` picks the lumps.
std::vector<P> lumpy(int n, unsigned seed, double r0, double jitter, double squash) {
  // The seed is passed by value, so the draws below leave the caller's number alone.
  std::vector<P> pts;
  for (int i = 0; i < n; ++i) {
    // The radius lies between r0 and r0 + jitter; for the boulder that is 30 to 35. Angles are
    // evenly spaced, so the outline goes round in order and never crosses itself.
    double a = i * 2 * M_PI / n, r = r0 + rnd(seed) * jitter;
    pts.push_back({40 + std::cos(a) * r, 42 + std::sin(a) * r * squash});
  }
  return pts;
}

void boulder(BITMAP* l) {
  poly(l, lumpy(14, 5, 30, 5, 0.86), {128, 124, 118});
  grain(l, 9, 0.18, 8, 8);
  stroke(l, 30, 30, 44, 46, 1.2, {84, 80, 76});
  stroke(l, 44, 46, 50, 62, 1.2, {84, 80, 76});
  oval(l, 54, 36, 6, 3, {100, 124, 70});  // a patch of lichen
}

void table(BITMAP* l) {
  rect(l, 10, 18, 69, 61, {136, 92, 52});
  // Dark lines between the boards at 18, 29, 40 and 51. The light strip along the top edge, drawn
  // later, covers the first.
  for (int y = 18; y <= 61; y += 11) rect(l, 10, y, 69, y, {92, 60, 34});
  grain(l, 12, 0.12, 20, 3);
  rect(l, 10, 18, 69, 19, {166, 118, 70});
  // A plate, a cup and a candle on it.
  disc(l, 30, 38, 7, {222, 218, 206});
  disc(l, 30, 38, 4.5, {198, 192, 180});
  disc(l, 50, 32, 3.5, {150, 150, 160});
  disc(l, 52, 50, 3, {236, 226, 190});
  disc(l, 52, 48, 1.4, {255, 210, 90});
}

void barrel(BITMAP* l) {
  disc(l, 40, 40, 25, {128, 84, 46});
  for (int k = -3; k <= 3; ++k) stroke(l, 40 + k * 7, 17, 40 + k * 7, 63, 0.8, {90, 58, 32});
  // The hoops come after the staves so that they lie across them.
  ring(l, 40, 40, 22, 25, pal::irondark);
  ring(l, 40, 40, 13, 14.5, pal::irondark);
  disc(l, 34, 34, 3, {70, 46, 28});  // the bung
}

void bookshelf(BITMAP* l) {
  rect(l, 6, 8, 73, 44, {96, 62, 36});
  const Rgb spines[] = {{140, 40, 40}, {50, 80, 140}, {60, 110, 60}, {150, 120, 50}, {90, 50, 110}, {200, 190, 160}};
  // The two shelves start at rows 11 and 28. Each has its own random start, so their books differ.
  for (int shelf = 0; shelf < 2; ++shelf) {
    int y0 = 11 + shelf * 17, y1 = y0 + 13;
    int x = 9;
    unsigned st = 70 + shelf;
    // Books are at least three pixels wide, so the loop always ends, and the last one is trimmed
    // at column 70 to stay inside the case.
    while (x < 70) {
      int w = 3 + static_cast<int>(rnd(st) * 3);
      int top = y0 + static_cast<int>(rnd(st) * 4);
      rect(l, x, top, std::min(70, x + w - 1), y1, spines[static_cast<int>(rnd(st) * 6) % 6]);
      rect(l, x, top + 3, std::min(70, x + w - 1), top + 3, pal::gold);
      // Now and then a gap of two pixels is left between books.
      x += w + (rnd(st) < 0.15 ? 2 : 0);
    }
    rect(l, 6, y1 + 1, 73, y1 + 3, {70, 44, 24});
  }
  rect(l, 6, 44, 73, 50, {120, 80, 46});  // the top seen from above
}

void crates(BITMAP* l) {
  auto crate = [&](int x0, int y0, int s) {
    rect(l, x0, y0, x0 + s, y0 + s, {164, 120, 70});
    box(l, x0, y0, x0 + s, y0 + s, {100, 68, 38});
    box(l, x0 + 3, y0 + 3, x0 + s - 3, y0 + s - 3, {120, 84, 48});
    stroke(l, x0 + 3, y0 + 3, x0 + s - 3, y0 + s - 3, 2, {120, 84, 48});
  };
  // Later crates are drawn over earlier ones where they touch: the second covers a narrow strip of
  // the first.
  crate(8, 24, 34);
  crate(40, 8, 30);
  crate(42, 42, 28);
}

void pillar(BITMAP* l) {
  disc(l, 40, 40, 24, {176, 172, 160});
  ring(l, 40, 40, 19, 24, {150, 146, 136});
  // Twelve grooves, 30 degrees apart, from radius 8 to 18, just inside the outer ring that begins
  // at 19.
  for (int k = 0; k < 12; ++k) {
    double a = k * M_PI / 6;
    stroke(l, 40 + std::cos(a) * 8, 40 + std::sin(a) * 8, 40 + std::cos(a) * 18, 40 + std::sin(a) * 18, 1, {140, 136, 128});
  }
}

void well(BITMAP* l) {
  disc(l, 40, 40, 28, {140, 136, 128});
  disc(l, 40, 40, 17, {20, 30, 50});
  disc(l, 37, 37, 6, {36, 60, 96});
  // Sixteen joints between the stones of the rim. They start at 18 because the water reaches out
  // to 17.
  for (int k = 0; k < 16; ++k) {
    double a = k * M_PI / 8;
    stroke(l, 40 + std::cos(a) * 18, 40 + std::sin(a) * 18, 40 + std::cos(a) * 28, 40 + std::sin(a) * 28, 1, {96, 92, 86});
  }
  stroke(l, 8, 40, 72, 40, 5, {112, 76, 42});  // the winch beam
  disc(l, 40, 40, 4, {150, 110, 60});
}

void statue(BITMAP* l) {
  rect(l, 12, 12, 67, 67, {120, 118, 112});
  rect(l, 16, 16, 63, 63, {150, 148, 140});
  box(l, 16, 16, 63, 63, {100, 98, 94});
  // Skin, clothes and the rest are all greys, so the ordinary figure reads as carved stone on its
  // plinth.
  fig::Look k{{206, 204, 196}, {214, 212, 204}, {180, 178, 170}};
  k.extra = fig::Extra::sword;
  k.hat = fig::Hat::helmet;
  k.hatcolour = {196, 194, 186};
  Bmp f(layer(l->w, l->h));
  fig::person(f, 40, 42, 2.1, k);
  stamp(l, f, 0, 0);
}

void hedge(BITMAP* l) {
  unsigned st = 21;
  for (int i = 0; i < 26; ++i) {
    double x = 8 + rnd(st) * 64, y = 8 + rnd(st) * 64, r = 9 + rnd(st) * 6;
    disc(l, x, y, r, mix({44, 90, 36}, {70, 124, 48}, rnd(st)));
  }
  // The square covers most of the discs drawn before it. What sticks out past its sides gives the
  // hedge its uneven outline.
  rect(l, 6, 6, 73, 73, {52, 100, 40});
  for (int i = 0; i < 260; ++i) {
    int x = 6 + static_cast<int>(rnd(st) * 68), y = 6 + static_cast<int>(rnd(st) * 68);
    put(l, x, y, rnd(st) < 0.5 ? Rgb{96, 150, 64} : Rgb{34, 70, 30});
  }
}

void fence(BITMAP* l) {
  // A rail running from the west edge to the east edge, so fences in a row join up.
  rect(l, 0, 34, 79, 38, {150, 108, 62});
  rect(l, 0, 44, 79, 48, {150, 108, 62});
  rect(l, 0, 34, 79, 34, {186, 140, 84});
  rect(l, 0, 44, 79, 44, {186, 140, 84});
  // Posts go on after the rails, and so stand in front of them.
  for (int x : {8, 38, 68}) {
    rect(l, x, 28, x + 6, 54, {120, 84, 48});
    rect(l, x, 28, x + 6, 29, {160, 118, 70});
  }
}

void torch(BITMAP* l) {
  rect(l, 36, 2, 44, 8, pal::irondark);  // the bracket on the wall
  stroke(l, 40, 8, 40, 26, 4, {110, 74, 40});
  // The flame is three discs, each smaller, brighter and a little higher than the one before, so
  // the order matters.
  disc(l, 40, 24, 5, {240, 120, 30});
  disc(l, 40, 21, 3.5, {255, 200, 80});
  disc(l, 40, 19, 1.8, {255, 250, 200});
}

// Takes the frame as well as the layer: the glow goes straight onto the frame, so that object()
// does not round or outline its speckles. It must run before object(), which stamps the candles on
// top.
void candles(BITMAP* l, BITMAP* frame) {
  const P at[] = {{30, 38}, {46, 30}, {50, 48}, {34, 54}, {40, 42}};
  // The warm light on the floor around them, speckled so the ground shows through.
  for (int y = 14; y < 70; ++y)
    for (int x = 14; x < 70; ++x)
      if (((x + y) & 1) == 0 && std::hypot(x - 40, y - 42) < 24 && (hash(x, y, 22) & 3) == 0) put(frame, x, y, {250, 200, 110});
  for (P p : at) {
    disc(l, p.x + 1, p.y + 1, 5, {160, 150, 120});
    disc(l, p.x, p.y, 5, {240, 232, 206});
    disc(l, p.x - 1, p.y - 1, 2.4, {255, 180, 60});
    disc(l, p.x - 1, p.y - 1, 1.2, {255, 250, 210});
  }
}

void hay(BITMAP* l) {
  unsigned st = 33;
  oval(l, 40, 42, 30, 24, {200, 168, 80});
  for (int i = 0; i < 180; ++i) {
    double a = rnd(st) * M_PI, x = 16 + rnd(st) * 48, y = 22 + rnd(st) * 40;
    // Straws that would begin outside the oval of the heap are dropped, though their ends may
    // still poke out a little.
    if (std::hypot((x - 40) / 30, (y - 42) / 24) > 1) continue;
    stroke(l, x, y, x + std::cos(a) * 5, y + std::sin(a) * 3, 0.8, rnd(st) < 0.5 ? Rgb{236, 206, 110} : Rgb{160, 124, 50});
  }
}

}  // namespace

bool statics() {
  Bmp s(sheet(24, T, T));
  for (int f = 0; f < 24; ++f) {
    Bmp fr(layer(T, T));
    Bmp l(layer(T, T));
    // A static casts a shadow exactly when it stops a step: what stands up from the ground
    // is what is in the way.
    bool solid = false;
    // One blocked side out of four is enough to count as solid.
    for (int d = 1; d <= 4; ++d) solid = solid || game::staticblocks(f, d);
    // Each frame starts its own random sequence, so changing one static leaves the others as they
    // were.
    unsigned st = 100 + f;
    switch (f) {
      // Frame 0 stays an empty layer.
      case 0: break;
      case 1: boulder(l); object(fr, l, 12, solid); break;
      case 2:
        for (int i = 0; i < 9; ++i) {
          double x = 18 + rnd(st) * 44, y = 18 + rnd(st) * 44;
          stroke(l, x, y, x, y + 7, 1, pal::grassdark);
          disc(l, x, y, 3, i % 3 == 0 ? Rgb{220, 60, 70} : i % 3 == 1 ? Rgb{240, 210, 70} : Rgb{170, 120, 230});
          put(l, static_cast<int>(x), static_cast<int>(y), {255, 240, 160});
        }
        object(fr, l, 2, solid);
        break;
      // Flat things such as this rug, the puddle in 7 and the cobweb in 17 are stamped directly,
      // without the rounding, outline and shadow of object().
      case 3:
        rect(l, 10, 16, 69, 63, {130, 40, 40});
        box(l, 14, 20, 65, 59, pal::gold);
        oval(l, 40, 40, 14, 9, {60, 60, 120});
        for (int y = 18; y <= 62; y += 4) put(l, 8, y, pal::cloth), put(l, 71, y, pal::cloth);
        grain(l, 7, 0.08, 3, 3);
        stamp(fr, l, 0, 0);
        break;
      case 4:
        for (int i = 0; i < 9; ++i) disc(l, 16 + rnd(st) * 48, 16 + rnd(st) * 48, 1.5 + rnd(st) * 2.5, {150, 146, 140});
        object(fr, l, 2, solid, 1, 1);
        break;
      case 5:
        for (int i = 0; i < 7; ++i) {
          double x = 14 + rnd(st) * 52, y = 24 + rnd(st) * 44;
          // Seven blades fan out from one root. The middle one rises 18 pixels and the outermost
          // 12.
          for (int k = -3; k <= 3; ++k) stroke(l, x, y, x + k * 2.2, y - 12 - (3 - std::abs(k)) * 2, 1, k % 2 ? Rgb{80, 140, 56} : Rgb{110, 168, 70});
        }
        object(fr, l, 1, solid);
        break;
      case 6: torch(l); object(fr, l, 2, solid, 2, 2); break;
      case 7:
        oval(l, 40, 44, 24, 14, {60, 84, 110});
        oval(l, 34, 40, 9, 4, {130, 160, 190});
        stamp(fr, l, 0, 0);
        break;
      case 8: table(l); object(fr, l, 4, solid); break;
      case 9: barrel(l); object(fr, l, 10, solid); break;
      case 10: fig::bones(l, 40, 42, 2.2, true); object(fr, l, 2, solid); break;
      case 11: bookshelf(l); object(fr, l, 3, solid); break;
      case 12: crates(l); object(fr, l, 4, solid); break;
      case 13:
        for (int i = 0; i < 6; ++i) {
          double x = 20 + rnd(st) * 40, y = 22 + rnd(st) * 40;
          disc(l, x + 1, y + 3, 2, {230, 220, 200});
          disc(l, x, y, 4 + rnd(st) * 2, i % 2 ? Rgb{190, 60, 40} : Rgb{170, 130, 90});
          put(l, static_cast<int>(x - 1), static_cast<int>(y - 1), {250, 240, 230});
        }
        object(fr, l, 3, solid);
        break;
      case 14: pillar(l); object(fr, l, 12, solid, 6, 6); break;
      case 15: well(l); object(fr, l, 6, solid); break;
      case 16:
        disc(l, 40, 54, 3, {110, 74, 40});
        rect(l, 18, 22, 62, 38, {164, 120, 70});
        stroke(l, 24, 30, 54, 30, 1, {80, 54, 30});
        poly(l, {{62, 22}, {70, 30}, {62, 38}}, {164, 120, 70});
        stroke(l, 40, 38, 40, 54, 3, {110, 74, 40});
        object(fr, l, 2, solid, 2, 2);
        break;
      case 17:
        // The web hangs from the top-left corner: six threads, 18 degrees apart, from due east to
        // due south.
        for (int k = 0; k < 6; ++k) {
          double a = k * M_PI / 10;
          stroke(l, 2, 2, 2 + std::cos(a) * 50, 2 + std::sin(a) * 50, 0.6, {226, 226, 232});
        }
        for (int r = 12; r < 50; r += 9) {
          std::vector<P> arc;
          // The points use the same angles as the threads, so each strand is fastened exactly
          // where it crosses one.
          for (int k = 0; k <= 5; ++k) {
            double a = k * M_PI / 10;
            arc.push_back({2 + std::cos(a) * r, 2 + std::sin(a) * r});
          }
          polyline(l, arc, 0.6, {200, 200, 210});
        }
        stamp(fr, l, 0, 0);
        break;
      case 18:
        disc(l, 40, 42, 20, {130, 88, 50});
        disc(l, 40, 42, 16, {196, 156, 100});
        for (int r = 4; r < 16; r += 4) ring(l, 40, 42, r, r + 0.8, {160, 118, 70});
        stroke(l, 22, 52, 12, 60, 4, {110, 74, 40});
        stroke(l, 56, 54, 66, 62, 4, {110, 74, 40});
        object(fr, l, 4, solid);
        break;
      case 19: statue(l); object(fr, l, 4, solid, 5, 5); break;
      case 20: fence(l); object(fr, l, 2, solid, 3, 3); break;
      case 21: hedge(l); object(fr, l, 14, solid); break;
      case 22: candles(l, fr); object(fr, l, 1, solid); break;
      case 23: hay(l); object(fr, l, 8, solid); break;
    }
    place(s, fr, f);
  }
  return output(s, "Statics.bmp");
}

// ======================= activators =======================

namespace {

void bed(BITMAP* l, Rgb blanket, Rgb frame, bool dbl) {
  // A double bed is 64 pixels wide and a single one 44; the rest is measured from these two edges.
  int x0 = dbl ? 8 : 18, x1 = dbl ? 71 : 61;
  rect(l, x0, 4, x1, 76, frame);
  rect(l, x0 + 3, 7, x1 - 3, 73, {236, 232, 220});
  // Pillows at the head, the blanket turned down over the rest.
  if (dbl) {
    oval(l, 26, 16, 12, 6, {250, 248, 240});
    oval(l, 54, 16, 12, 6, {250, 248, 240});
  } else {
    oval(l, 40, 16, 14, 6, {250, 248, 240});
  }
  // The blanket covers the sheet from row 28 down, below the pillows. Its lighter first rows are
  // the fold.
  rect(l, x0 + 3, 28, x1 - 3, 73, blanket);
  rect(l, x0 + 3, 28, x1 - 3, 32, lighten(blanket, 0.3));
  for (int y = 40; y < 72; y += 8) rect(l, x0 + 3, y, x1 - 3, y, darken(blanket, 0.2));
  rect(l, x0, 4, x1, 8, lighten(frame, 0.2));
}

void door(BITMAP* l, Rgb wood, bool studs, bool painted) {
  // A door in its frame, seen from the room: planks, hinges, a ring handle.
  rect(l, 12, 6, 67, 76, {90, 84, 80});
  // The arch leaves the grey frame visible around it, and everything after this is laid on the
  // wood.
  poly(l, {{17, 24}, {17, 76}, {62, 76}, {62, 24}, {56, 13}, {40, 9}, {23, 13}}, wood);
  for (int x = 26; x < 62; x += 9) stroke(l, x, 12, x, 76, 0.8, darken(wood, 0.35));
  if (painted) {
    box(l, 21, 30, 58, 50, lighten(wood, 0.25));
    box(l, 21, 54, 58, 72, lighten(wood, 0.25));
    disc(l, 40, 18, 5, {240, 220, 150});  // a fanlight
  }
  for (int y : {26, 62}) stroke(l, 17, y, 38, y, 3, pal::irondark);
  if (studs)
    for (int y = 20; y < 76; y += 10)
      for (int x = 22; x < 62; x += 10) disc(l, x, y, 1.3, pal::iron);
  // The handle is on the right, opposite the hinges, and is drawn after the studs so none covers
  // it.
  ring(l, 52, 46, 2.5, 4, pal::gold);
  grain(l, 51, 0.12, 3, 20);
}

void stairs(BITMAP* l) {
  for (int k = 0; k < 7; ++k) {
    int y0 = 6 + k * 10;
    // Steps get darker down the picture, from full brightness to 0.4 at the seventh, so the flight
    // seems to descend.
    Rgb c = scale({150, 146, 136}, 1 - k * 0.1);
    rect(l, 10, y0, 69, y0 + 9, c);
    rect(l, 10, y0, 69, y0 + 1, lighten(c, 0.25));
    rect(l, 10, y0 + 8, 69, y0 + 9, darken(c, 0.35));
  }
  rect(l, 6, 4, 9, 76, {96, 92, 88});
  rect(l, 70, 4, 73, 76, {96, 92, 88});
}

void chest(BITMAP* l) {
  rect(l, 10, 18, 69, 64, {140, 90, 46});
  rect(l, 10, 18, 69, 34, {160, 106, 56});  // the lid
  rect(l, 10, 34, 69, 36, {90, 56, 28});
  // The iron bands come after lid and body and run across both; the lock then sits over the seam.
  for (int x : {18, 60}) rect(l, x - 2, 18, x + 2, 64, pal::irondark);
  rect(l, 36, 32, 44, 42, pal::gold);
  rect(l, 39, 36, 41, 40, pal::ink);
  grain(l, 61, 0.12, 20, 3);
}

void ore(BITMAP* l) {
  poly(l, lumpy(12, 15, 28, 7, 0.85), {92, 86, 82});
  grain(l, 15, 0.2, 6, 6);
  // Thick veins of rust-red iron across the rock, with bright metal showing in them.
  const P veins[][4] = {{{16, 34}, {28, 30}, {40, 38}, {58, 30}},
                        {{22, 52}, {34, 46}, {48, 54}, {64, 48}},
                        {{30, 22}, {36, 30}, {34, 42}, {40, 50}}};
  // Each vein is drawn twice, wide and dark and then narrow and bright, which leaves a dark
  // border. Spots of metal mark its four points.
  for (const auto& v : veins) {
    polyline(l, {v[0], v[1], v[2], v[3]}, 5, {150, 70, 40});
    polyline(l, {v[0], v[1], v[2], v[3]}, 2.5, {196, 104, 56});
    for (const P& p : v) disc(l, p.x + 1, p.y, 2, {226, 220, 210}), put(l, static_cast<int>(p.x), static_cast<int>(p.y - 1), pal::white);
  }
  // Chunks already broken loose at its foot.
  disc(l, 62, 66, 4, {150, 70, 40});
  disc(l, 54, 70, 3, {130, 62, 36});
}

void horse(BITMAP* whole) {
  // One horse over two tiles, seen from the side, facing west; the caller cuts it into its
  // front and back halves.
  Bmp l(layer(2 * T, T));
  Rgb coat{132, 84, 48}, dark{70, 42, 24}, leg = darken(coat, 0.12);
  // The far legs first, a shade darker, then the body over them.
  stroke(l, 62, 50, 64, 70, 4.5, darken(leg, 0.2));
  stroke(l, 110, 50, 104, 70, 4.5, darken(leg, 0.2));
  oval(l, 90, 40, 36, 14.5, coat);              // the barrel
  disc(l, 58, 40, 14, coat);                    // chest and shoulder
  disc(l, 120, 37, 15.5, coat);                 // the rump
  poly(l, {{46, 42}, {64, 30}, {46, 8}, {30, 14}}, coat);  // the neck
  ovalxf(l, Xf{22, 20, -0.55, 1}, 0, 0, 14, 6.5, coat);    // the head, muzzle down and forward
  poly(l, {{36, 9}, {38, 0}, {42, 8}}, coat);   // an ear
  disc(l, 27, 16, 1.4, pal::ink);               // the eye
  disc(l, 12, 25, 1.2, dark);                   // the nostril
  polyline(l, {{40, 4}, {48, 12}, {56, 22}, {62, 30}}, 4, dark);  // the mane
  // The near legs, with knees and hocks, and dark hooves.
  polyline(l, {{54, 48}, {53, 62}, {51, 73}}, 5, leg);
  polyline(l, {{124, 46}, {128, 60}, {122, 73}}, 5, leg);
  // A hoof goes under each of the four legs, at the x where its line ends. Moving a leg means
  // changing this list too.
  for (double x : {51.0, 122.0, 64.0, 104.0}) rect(l, static_cast<int>(x) - 3, 72, static_cast<int>(x) + 2, 76, pal::ink);
  // The tail, the saddle on its blanket.
  polyline(l, {{134, 30}, {142, 40}, {146, 56}, {144, 68}}, 5, dark);
  polyline(l, {{142, 40}, {148, 60}}, 2.5, dark);
  oval(l, 90, 29, 15, 6, {150, 36, 36});
  oval(l, 90, 26, 10, 4.5, {96, 60, 32});
  // Rounding and outline are applied to the whole animal before it is cut. Done on each half, they
  // would draw an edge down the middle of the horse.
  bevel(l, 8, 0.9);
  rim(l, pal::ink);
  // A shadow on the ground under the hooves.
  for (int y = 70; y < 80; ++y)
    for (int x = 40; x < 150; ++x)
      if (std::hypot((x - 92) / 56.0, (y - 76) / 4.0) < 1 && ((x + y) & 1) == 0 && clear(l, x, y)) put(whole, x, y, {16, 14, 20});
  stamp(whole, l, 0, 0);
}

void tree(BITMAP* l) {
  unsigned st = 18;
  // The trunk comes first, so the crown hides its upper end.
  stroke(l, 44, 56, 48, 76, 9, {100, 66, 38});
  for (int i = 0; i < 22; ++i) {
    double a = rnd(st) * 2 * M_PI, r = rnd(st) * 22;
    double x = 40 + std::cos(a) * r, y = 36 + std::sin(a) * r * 0.9;
    disc(l, x, y, 11 + rnd(st) * 6, mix({48, 96, 40}, {80, 136, 52}, rnd(st)));
  }
  for (int i = 0; i < 140; ++i) {
    double a = rnd(st) * 2 * M_PI, r = rnd(st) * 32;
    put(l, static_cast<int>(40 + std::cos(a) * r), static_cast<int>(36 + std::sin(a) * r), rnd(st) < 0.5 ? Rgb{110, 168, 70} : Rgb{36, 72, 30});
  }
  for (int i = 0; i < 6; ++i) disc(l, 24 + rnd(st) * 32, 22 + rnd(st) * 30, 1.6, {150, 110, 50});  // acorns
}

void forge(BITMAP* l) {
  rect(l, 6, 10, 52, 62, {112, 106, 100});
  for (int y = 10; y < 62; y += 9) rect(l, 6, y, 52, y, {70, 66, 64});
  rect(l, 13, 18, 45, 54, {40, 24, 18});
  unsigned st = 19;
  for (int i = 0; i < 30; ++i) disc(l, 16 + rnd(st) * 26, 22 + rnd(st) * 28, 2 + rnd(st) * 2, mix(pal::lava, pal::ember, rnd(st)));
  // The white-hot centre goes on last, over the scattered coals.
  disc(l, 29, 36, 5, {255, 240, 170});
  // The anvil beside it.
  poly(l, {{56, 40}, {76, 40}, {74, 46}, {70, 46}, {70, 58}, {62, 58}, {62, 46}, {58, 46}}, pal::irondark);
  poly(l, {{52, 40}, {56, 38}, {56, 44}}, pal::irondark);
  rect(l, 58, 40, 74, 41, pal::ironlit);
  stroke(l, 60, 66, 74, 72, 3, {110, 74, 40});  // the hammer lying by it
  rect(l, 56, 62, 62, 68, pal::iron);
}

void bedroll(BITMAP* l, Rgb c) {
  rect(l, 16, 10, 63, 70, c);
  for (int y = 18; y < 70; y += 10) rect(l, 16, y, 63, y, darken(c, 0.2));
  oval(l, 40, 14, 18, 6, lighten(c, 0.25));  // rolled up at the head
  rect(l, 16, 10, 63, 11, lighten(c, 0.3));
  grain(l, 20, 0.15, 3, 3);
}

void cart(BITMAP* l) {
  stroke(l, 40, 8, 40, 0, 3, {120, 84, 48});
  rect(l, 18, 10, 61, 66, {150, 104, 58});
  for (int x = 18; x < 62; x += 8) stroke(l, x, 10, x, 66, 0.8, {100, 68, 38});
  rect(l, 10, 26, 17, 50, {70, 46, 28});
  rect(l, 62, 26, 69, 50, {70, 46, 28});
  oval(l, 40, 40, 10, 8, {200, 170, 90});  // a sack
}

void runedoor(BITMAP* l) {
  rect(l, 8, 4, 71, 76, {84, 84, 96});
  poly(l, {{14, 24}, {14, 76}, {65, 76}, {65, 24}, {56, 10}, {40, 6}, {23, 10}}, {112, 112, 126});
  stroke(l, 40, 8, 40, 76, 1.5, {60, 60, 70});
  // Glowing runes down both leaves.
  const char* runes[] = {"ZR", "KN", "TH", "VX", "AM"};
  for (int i = 0; i < 5; ++i) {
    // The first letter of each pair goes on the left leaf and the second on the right, in rows 11
    // pixels apart. The string constructor makes a text of one character.
    textc(l, 28, 22 + i * 11, {120, 220, 255}, std::string(1, runes[i][0]));
    textc(l, 52, 22 + i * 11, {120, 220, 255}, std::string(1, runes[i][1]));
  }
}

void gate(BITMAP* l) {
  rect(l, 6, 4, 73, 10, pal::irondark);
  for (int x = 12; x < 72; x += 10) {
    stroke(l, x, 6, x, 74, 3.2, pal::iron);
    // double(x) is needed because braces do not allow an int variable to be narrowed to double; x
    // - 3.0 is a double already.
    poly(l, {{x - 3.0, 74}, {x + 3.0, 74}, {double(x), 79}}, pal::iron);
  }
  for (int y : {26, 52}) stroke(l, 8, y, 72, y, 3, pal::irondark);
}

void cave(BITMAP* l) {
  std::vector<P> rock, mouth;
  unsigned st = 26;
  for (int i = 0; i <= 16; ++i) {
    // Angles from pi to 2 pi have a negative sine, and y grows downwards, so the points run over
    // the top of an arch from left to right. The two points added after the loop close it at the
    // ground.
    double a = M_PI + i * M_PI / 16, r = 36 + rnd(st) * 4;
    rock.push_back({40 + std::cos(a) * r, 70 + std::sin(a) * r * 1.7});
  }
  rock.push_back({76, 78});
  rock.push_back({4, 78});
  poly(l, rock, {112, 100, 88});
  grain(l, 26, 0.2, 6, 6);
  for (int i = 0; i <= 16; ++i) {
    double a = M_PI + i * M_PI / 16;
    mouth.push_back({40 + std::cos(a) * 24, 76 + std::sin(a) * 44});
  }
  // The mouth is filled after the grain, so its darkness stays even.
  poly(l, mouth, {10, 8, 12});
}

void questdoor(BITMAP* l) {
  // The halo must be drawn from the largest disc to the smallest, or the big ones would hide the
  // rest. The colour warms towards the middle: at r = 20 the weight is about 0.47.
  for (int r = 38; r > 0; r -= 2) disc(l, 40, 42, r, mix({60, 40, 10}, {255, 220, 110}, 1 - r / 38.0));
  poly(l, {{16, 30}, {16, 78}, {63, 78}, {63, 30}, {54, 14}, {40, 10}, {25, 14}}, {80, 70, 96});
  poly(l, {{22, 32}, {22, 78}, {57, 78}, {57, 32}, {50, 20}, {40, 16}, {29, 20}}, {250, 220, 120});
  for (int k = 0; k < 3; ++k) ring(l, 40, 46, 5 + k * 6, 6 + k * 6, {255, 250, 220});
  disc(l, 40, 46, 3, pal::white);
}


}  // namespace

bool activators() {
  // Furniture and the rest cast a shadow exactly when they stop a step (as statics do).
  Bmp s(sheet(40, T, T));
  // Gives each picture a fresh frame and layer, draws it at once and places it. The drawing
  // function receives the layer first and the frame second, while object() takes them the other
  // way round.
  auto fr = [&](int f, const std::function<void(BITMAP*, BITMAP*)>& draw) {
    Bmp frame(layer(T, T)), l(layer(T, T));
    draw(l, frame);
    place(s, frame, f);
  };
  // The number given to activatorblocks has to match the frame number, or the shadow would follow
  // another object's rule.
  fr(1, [](BITMAP* l, BITMAP* f) { bed(l, {150, 40, 44}, {110, 72, 40}, false); object(f, l, 4, game::activatorblocks(1)); });
  fr(2, [](BITMAP* l, BITMAP* f) { bed(l, {50, 80, 150}, {90, 58, 32}, false); object(f, l, 4, game::activatorblocks(2)); });
  fr(3, [](BITMAP* l, BITMAP* f) {
    disc(l, 40, 40, 16, {150, 104, 58});
    for (int r = 4; r < 16; r += 5) ring(l, 40, 40, r, r + 0.7, {120, 82, 46});
    object(f, l, 6, game::activatorblocks(3));
  });
  fr(4, [](BITMAP* l, BITMAP* f) { bed(l, {60, 120, 70}, {130, 90, 50}, true); object(f, l, 4, game::activatorblocks(4)); });
  fr(5, [](BITMAP* l, BITMAP* f) { bed(l, {200, 176, 96}, {120, 96, 60}, false); object(f, l, 4, game::activatorblocks(5)); });
  fr(6, [](BITMAP* l, BITMAP* f) { door(l, {132, 88, 50}, false, false); object(f, l, 2, game::activatorblocks(6)); });
  fr(7, [](BITMAP* l, BITMAP* f) { door(l, {96, 62, 36}, true, false); object(f, l, 2, game::activatorblocks(7)); });
  fr(8, [](BITMAP* l, BITMAP* f) { door(l, {46, 92, 60}, false, true); object(f, l, 2, game::activatorblocks(8)); });
  fr(9, [](BITMAP* l, BITMAP* f) {
    rect(l, 14, 14, 65, 65, {120, 82, 46});
    for (int x = 14; x < 66; x += 10) stroke(l, x, 14, x, 65, 0.8, {80, 52, 30});
    box(l, 14, 14, 65, 65, pal::irondark);
    ring(l, 40, 52, 4, 6, pal::iron);
    object(f, l, 2, game::activatorblocks(9));
  });
  fr(10, [](BITMAP* l, BITMAP* f) { chest(l); object(f, l, 4, game::activatorblocks(10)); });
  fr(15, [](BITMAP* l, BITMAP* f) { ore(l); object(f, l, 10, game::activatorblocks(15)); });
  {
    // The horse fills two frames: the left 80 columns become 16 and the right 80 become 17. It
    // brings its own outline and shadow, so object() is not used.
    Bmp both(layer(2 * T, T));
    horse(both);
    Bmp a(layer(T, T)), b(layer(T, T));
    blit(both, a, 0, 0, 0, 0, T, T);
    blit(both, b, T, 0, 0, 0, T, T);
    place(s, a, 16);
    place(s, b, 17);
  }
  fr(18, [](BITMAP* l, BITMAP* f) { tree(l); object(f, l, 14, game::activatorblocks(18), 6, 6); });
  fr(19, [](BITMAP* l, BITMAP* f) { forge(l); object(f, l, 4, game::activatorblocks(19)); });
  fr(20, [](BITMAP* l, BITMAP* f) { bedroll(l, {120, 90, 60}); object(f, l, 3, game::activatorblocks(20)); });
  fr(21, [](BITMAP* l, BITMAP* f) { bedroll(l, {70, 100, 70}); object(f, l, 3, game::activatorblocks(21)); });
  fr(22, [](BITMAP* l, BITMAP* f) {
    cart(l);
    object(f, l, 3, game::activatorblocks(22));
  });
  fr(23, [](BITMAP* l, BITMAP* f) { stairs(l); object(f, l, 2, game::activatorblocks(23)); });
  fr(24, [](BITMAP* l, BITMAP* f) { runedoor(l); object(f, l, 2, game::activatorblocks(24)); });
  fr(25, [](BITMAP* l, BITMAP* f) { gate(l); object(f, l, 1, game::activatorblocks(25)); });
  fr(26, [](BITMAP* l, BITMAP* f) { cave(l); object(f, l, 6, game::activatorblocks(26)); });
  fr(27, [](BITMAP* l, BITMAP* f) { questdoor(l); object(f, l, 2, game::activatorblocks(27)); });

  // People: the large picture of each placement type at its frame, its body at the next.
  using fig::Look;
  Look towns{{120, 84, 50}};
  Look guard{{160, 36, 36}};
  guard.hat = fig::Hat::helmet;
  guard.extra = fig::Extra::shield;
  Look robed{{60, 70, 130}};
  robed.robe = true;
  robed.hat = fig::Hat::hood;
  robed.hatcolour = {48, 56, 110};
  Look goblin{{96, 80, 50}, {110, 150, 70}, {40, 34, 30}};
  goblin.ears = true;
  goblin.width = 0.85;
  goblin.extra = fig::Extra::sword;
  const double S = 3.0, D = 2.4;  // the large pictures fill the tile; bodies lie across it
  // Fills two frames, the living figure at t and the body at t + 1, so the next number must be
  // left free: 11 also takes 12, and 28 also takes 29. Capturing k by reference is fine because fr
  // runs the drawing before it returns.
  auto person = [&](int t, const Look& k) {
    fr(t, [&](BITMAP* l, BITMAP* f) { fig::person(l, 40, 42, S, k); fig::finish(l, S); stamp(f, l, 0, 0); });
    fr(t + 1, [&](BITMAP* l, BITMAP* f) { fig::deadperson(l, 40, 40, D, k, true); fig::finish(l, D); stamp(f, l, 0, 0); });
  };
  person(11, towns);
  fr(13, [&](BITMAP* l, BITMAP* f) { fig::wolf(l, 40, 36, 2.6, {128, 124, 118}); fig::finish(l, 2.6); stamp(f, l, 0, 0); });
  fr(14, [&](BITMAP* l, BITMAP* f) { fig::deadwolf(l, 40, 40, D, {128, 124, 118}); fig::finish(l, D); stamp(f, l, 0, 0); });
  person(28, guard);
  person(30, robed);
  // A skeleton leaves a heap of bones, so it cannot go through person(), though it keeps the same
  // order of picture and then remains.
  fr(32, [&](BITMAP* l, BITMAP* f) { fig::skeleton(l, 40, 42, S, true); fig::finish(l, S); stamp(f, l, 0, 0); });
  fr(33, [&](BITMAP* l, BITMAP* f) { fig::bones(l, 40, 40, D, false); fig::finish(l, D); stamp(f, l, 0, 0); });
  person(34, goblin);
  fr(36, [&](BITMAP* l, BITMAP* f) { fig::troll(l, 38, 46, 2.6); fig::finish(l, 2.6); stamp(f, l, 0, 0); });
  fr(37, [&](BITMAP* l, BITMAP* f) { fig::deadtroll(l, 40, 40, 2.5); fig::finish(l, 2.5); stamp(f, l, 0, 0); });
  fr(38, [&](BITMAP* l, BITMAP* f) { fig::bones(l, 40, 40, 2.2, true); fig::finish(l, 2.2); stamp(f, l, 0, 0); });
  return output(s, "Activates.bmp");
}

}  // namespace art
