// The item icons of "Items.bmp": 60 x 60, four a row, one for every item of the default
// world (ids 0..41) and a plain bundle for every other id up to 99.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "art.h"
#include "gear.h"

namespace art {

namespace {

// The sheet is 4 * 60 = 240 pixels wide and 25 * 60 = 1500 high. ICONS must stay a multiple of 4,
// or the last row would not fit on it.
constexpr int I = 60, ICONS = 100;

using Draw = std::function<void(BITMAP*, const Xf&)>;

// Draws `d` turned by `ang` and scaled to fill the icon, centred.
void fitted(BITMAP* icon, double ang, const Draw& d, double room = 50) {
  Bmp big(layer(300, 300));
  d(big, Xf{150, 150, ang, 1});
  // The bounds start inside out, so the first drawn pixel sets all four; x1 still at -1 afterwards
  // means nothing was drawn, and the icon stays empty.
  int x0 = 300, y0 = 300, x1 = -1, y1 = -1;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if (!clear(big, x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return;
  // The longer side decides the scale, so the shape keeps its proportions and its shorter side
  // stays within room too.
  double s = room / std::max(x1 - x0 + 1, y1 - y0 + 1);
  // The offset from the origin to the middle of the drawing is measured after the turn, so it only
  // needs scaling. Bounds of 140..239 by 100..179 with room 50 give s = 0.5, cx = 39.5 and cy =
  // -10.5, which puts the origin at (10.25, 35.25) and the middle of the shape at (30, 30).
  double cx = (x0 + x1) / 2.0 - 150, cy = (y0 + y1) / 2.0 - 150;
  d(icon, Xf{30 - cx * s, 30 - cy * s, ang, s});
}

// Weapons lie corner to corner; a dagger and a short sword stay smaller than a longsword.
void weaponicon(BITMAP* l, gear::Weapon w) {
  // Room applies to the turned shape's bounding box. 52 leaves four pixels free at either end of
  // the longer side, within which the outline added by icons() has space.
  double room = w == gear::dagger ? 32 : w == gear::shortsword ? 42 : 52;
  fitted(l, M_PI / 4, [w](BITMAP* b, const Xf& t) { gear::weapon(b, w, t); }, room);
}

// A garment with sleeves: body from y0 to y1, shoulders half-width sw.
void shirt(BITMAP* l, Rgb c, bool sleeves, bool mail) {
  std::vector<P> body{{18, 12}, {26, 10}, {30, 14}, {34, 10}, {42, 12}, {44, 50}, {16, 50}};
  // The sleeves go down before the body, which then covers their inner ends and leaves a clean
  // seam.
  if (sleeves) {
    poly(l, {{18, 12}, {6, 24}, {10, 30}, {19, 22}}, darken(c, 0.08));
    poly(l, {{42, 12}, {54, 24}, {50, 30}, {41, 22}}, darken(c, 0.08));
  }
  poly(l, body, c);
  poly(l, {{26, 10}, {34, 10}, {30, 20}}, darken(c, 0.4));
  // Rows are three pixels apart, and y / 3 % 2 shifts every other one by two: y = 12 starts at x =
  // 4, y = 15 at x = 6. Comparing with c keeps the rings off the empty ground and the darker neck
  // opening.
  if (mail)
    for (int y = 12; y < 50; y += 3)
      for (int x = 4 + (y / 3 % 2) * 2; x < 56; x += 4)
        if (get(l, x, y) == c) put(l, x, y, pal::irondark), put(l, x + 1, y + 1, pal::ironlit);
}

void trousers(BITMAP* l, Rgb c) {
  // The point (30, 24) is the crotch; the notch below it parts the two legs.
  poly(l, {{18, 8}, {42, 8}, {45, 52}, {33, 52}, {30, 24}, {27, 52}, {15, 52}}, c);
  rect(l, 18, 8, 42, 11, darken(c, 0.25));
}

// The centres lie nine pixels either side of the icon's middle, so a piece should reach no more
// than nine from cx if the two are not to overlap. Both are drawn alike, not mirrored, so a
// highlight falls on the same side of each.
void pairof(const std::function<void(double cx)>& one) {
  one(21);
  one(39);
}

void scroll(BITMAP* l, Rgb seal, bool bolt) {
  rect(l, 12, 16, 48, 44, pal::parchment);
  for (int y = 22; y < 40; y += 4) rect(l, 17, y, 43, y, pal::parchmentdark);
  // The rolled ends are drawn over the sheet and reach one pixel beyond it above and below, hiding
  // its square edges.
  oval(l, 12, 30, 4, 15, darken(pal::parchment, 0.12));
  oval(l, 48, 30, 4, 15, darken(pal::parchment, 0.12));
  disc(l, 38, 40, 6, seal);
  if (bolt) poly(l, {{38, 34}, {35, 41}, {38, 40}, {37, 46}, {41, 38}, {38, 39}}, {250, 250, 200});
  else disc(l, 38, 40, 2.5, {255, 250, 200});
}

void sack(BITMAP* l) {
  poly(l, {{22, 16}, {38, 16}, {46, 30}, {46, 48}, {14, 48}, {14, 30}}, {170, 140, 90});
  rect(l, 24, 14, 36, 18, {130, 100, 60});
  stroke(l, 22, 18, 38, 18, 1.5, {100, 70, 40});
  text(l, 26, 30, {100, 70, 40}, "?");
}

void icon(BITMAP* l, int id) {
  switch (id) {
    case 0:  // bare hands: a fist
      oval(l, 30, 32, 14, 12, pal::skin);
      for (int k = 0; k < 4; ++k) {
        disc(l, 21 + k * 6, 24, 4, lighten(pal::skin, 0.05));
        put(l, 21 + k * 6, 27, pal::skindark);
      }
      oval(l, 16, 36, 6, 4, pal::skindark);
      break;
    case 1: shirt(l, pal::cloth, true, false); break;
    case 2: trousers(l, {104, 88, 70}); break;
    case 3: weaponicon(l, gear::dagger); break;
    case 4:
      pairof([l](double cx) {
        oval(l, cx, 38, 8, 12, {110, 70, 38});
        rect(l, static_cast<int>(cx - 6), 14, static_cast<int>(cx + 6), 30, {110, 70, 38});
        rect(l, static_cast<int>(cx - 8), 48, static_cast<int>(cx + 8), 50, {60, 38, 22});
      });
      break;
    case 5: weaponicon(l, gear::shortsword); break;
    case 6: weaponicon(l, gear::huntingbow); break;
    case 7: weaponicon(l, gear::pickaxe); break;
    case 8: weaponicon(l, gear::axe); break;
    case 9:
    case 24:
      // Both ids share one bundle of three arrows and differ only in the colour of the heads.
      fitted(l, M_PI / 4, [id](BITMAP* b, const Xf& t) {
        for (int k = -1; k <= 1; ++k) {
          Xf a = t;
          // The spread goes through t, so it turns and scales with the arrows; a fixed shift in
          // pixels would make the second drawing differ from the one fitted() measured. Only the
          // origin changes, and a keeps t's angle and scale.
          P o = t(k * 7.0, k * 4.0);
          a.ox = o.x, a.oy = o.y;
          gear::arrow(b, a, 46, id == 24 ? pal::ironlit : Rgb{150, 150, 156});
        }
        strokexf(b, t, -10, -14, 10, -14, 3, {120, 80, 40});
      });
      break;
    case 10: {
      std::vector<P> r{{14, 30}, {20, 16}, {36, 12}, {48, 22}, {46, 42}, {30, 48}, {16, 42}};
      poly(l, r, {98, 90, 84});
      polyline(l, {{20, 26}, {30, 30}, {40, 24}}, 3, {156, 76, 44});
      polyline(l, {{24, 40}, {34, 36}, {42, 38}}, 3, {156, 76, 44});
      disc(l, 30, 30, 1.5, {220, 210, 200});
      disc(l, 38, 37, 1.5, {220, 210, 200});
      break;
    }
    case 11:
      for (int k = 0; k < 3; ++k) {
        // The three pieces get their (x, y) as (22, 20), (34, 26) and (30, 40): the middle one is
        // pushed right and lifted by 4, so the stack looks uneven.
        double y = 20 + k * 10 + (k == 1 ? -4 : 0), x = k == 1 ? 34 : 22 + k * 4;
        rect(l, static_cast<int>(x - 14), static_cast<int>(y - 5), static_cast<int>(x + 12), static_cast<int>(y + 5), {120, 80, 46});
        disc(l, x + 12, y, 5, {196, 156, 100});
        ring(l, x + 12, y, 2, 2.7, {150, 110, 64});
      }
      break;
    case 12: {
      std::vector<P> cap;
      // Angles from pi to 2 pi give the upper half circle, since y grows downwards: it runs from
      // (10, 38) over (30, 18) to (50, 38). The polygon closes along the flat base, which the band
      // drawn next covers.
      for (int i = 0; i <= 12; ++i) cap.push_back({30 + std::cos(M_PI + i * M_PI / 12) * 20, 38 + std::sin(M_PI + i * M_PI / 12) * 20});
      poly(l, cap, {130, 86, 48});
      rect(l, 9, 36, 51, 41, {100, 64, 34});
      for (int x = 12; x < 50; x += 4) put(l, x, 38, {190, 150, 100});
      break;
    }
    case 13:
      shirt(l, {128, 82, 44}, false, false);
      rect(l, 16, 42, 44, 46, {80, 50, 28});
      rect(l, 27, 42, 33, 46, pal::gold);
      break;
    case 14:  // a small forge: an anvil, a hammer, a pot of coals
      // The discs shrink and rise as they brighten, so the glow sits in the mouth of the dark pot.
      disc(l, 16, 42, 8, {60, 40, 30});
      disc(l, 16, 40, 5, pal::lava);
      disc(l, 16, 39, 2.5, pal::ember);
      poly(l, {{26, 28}, {54, 28}, {50, 34}, {44, 34}, {44, 46}, {50, 50}, {30, 50}, {36, 46}, {36, 34}, {30, 34}}, pal::irondark);
      poly(l, {{20, 28}, {26, 26}, {26, 32}}, pal::irondark);
      rect(l, 27, 28, 53, 29, pal::ironlit);
      stroke(l, 34, 22, 50, 10, 2.5, {120, 84, 46});
      rect(l, 28, 18, 36, 24, pal::iron);
      break;
    case 15: gear::shield(l, gear::woodenshield, Xf{30, 30, 0, 1}, 24); break;
    case 16: {
      std::vector<P> dome;
      // The same half circle as in case 12 with radius 19, so it spans x = 11 to 49, exactly the
      // width of the band and the outer edges of the side pieces below.
      for (int i = 0; i <= 14; ++i) dome.push_back({30 + std::cos(M_PI + i * M_PI / 14) * 19, 34 + std::sin(M_PI + i * M_PI / 14) * 19});
      poly(l, dome, pal::iron);
      rect(l, 11, 32, 49, 37, pal::irondark);
      rect(l, 11, 34, 17, 50, pal::iron);
      rect(l, 43, 34, 49, 50, pal::iron);
      rect(l, 28, 34, 32, 48, pal::iron);
      stroke(l, 30, 15, 30, 30, 1.5, pal::ironlit);
      break;
    }
    case 17: shirt(l, pal::iron, true, true); break;
    case 18:
      pairof([l](double cx) {
        poly(l, {{cx - 7, 18}, {cx + 7, 18}, {cx + 5, 52}, {cx - 5, 52}}, pal::iron);
        disc(l, cx, 16, 7, pal::iron);
        stroke(l, cx - 2, 22, cx - 2, 48, 1.5, pal::ironlit);
      });
      break;
    case 19:
      pairof([l](double cx) {
        oval(l, cx, 40, 9, 12, pal::iron);
        rect(l, static_cast<int>(cx - 7), 12, static_cast<int>(cx + 7), 32, pal::iron);
        for (int y = 16; y < 50; y += 6) stroke(l, cx - 7, y, cx + 7, y, 0.7, pal::irondark);
      });
      break;
    case 20: weaponicon(l, gear::longsword); break;
    case 21: weaponicon(l, gear::battleaxe); break;
    case 22: weaponicon(l, gear::warhammer); break;
    case 23: weaponicon(l, gear::longbow); break;
    case 25: gear::shield(l, gear::ironshield, Xf{30, 27, 0, 1}, 20); break;
    case 26: scroll(l, {60, 90, 200}, true); break;
    case 27: scroll(l, {220, 170, 40}, false); break;
    case 28:
      oval(l, 30, 34, 22, 13, {196, 140, 70});
      for (int k = -1; k <= 1; ++k) stroke(l, 30 + k * 10 - 4, 27, 30 + k * 10 + 4, 33, 1.5, {236, 200, 130});
      break;
    case 29:
      disc(l, 30, 34, 15, {200, 40, 36});
      disc(l, 24, 28, 4, {240, 120, 110});
      stroke(l, 30, 20, 32, 12, 2, {100, 66, 36});
      oval(l, 37, 14, 6, 3, pal::green);
      break;
    case 30:
      rect(l, 16, 18, 40, 50, {150, 110, 64});
      for (int y : {22, 44}) rect(l, 16, y, 40, y + 2, pal::irondark);
      ring(l, 42, 34, 5, 8, {120, 84, 46});
      oval(l, 28, 18, 13, 5, {250, 246, 230});
      disc(l, 22, 16, 3, {250, 246, 230});
      break;
    case 31:
      ring(l, 30, 32, 10, 15, pal::gold);
      // The stone's centre lies on the ring's outer edge, 32 - 15 = 17, so it stands half above
      // the band.
      disc(l, 30, 17, 5, {60, 160, 220});
      break;
    case 32:
      for (int k = 0; k < 14; ++k) {
        // The beads run from 0.1 pi to 0.9 pi, and dividing by 13 puts the fourteenth exactly at
        // the end. They arch from about (47, 20) over a top near y = 10 to (13, 20).
        double a = M_PI * (0.1 + 0.8 * k / 13.0);
        disc(l, 30 + std::cos(a) * 18, 24 - std::sin(a) * 14, 1.6, pal::ironlit);
      }
      poly(l, {{30, 30}, {40, 40}, {30, 52}, {20, 40}}, {200, 204, 214});
      disc(l, 30, 41, 4, {120, 60, 170});
      break;
    case 33:
      ring(l, 18, 30, 5, 9, {150, 100, 60});
      rect(l, 26, 28, 52, 32, {150, 100, 60});
      rect(l, 44, 32, 47, 40, {150, 100, 60});
      rect(l, 50, 32, 52, 38, {150, 100, 60});
      grain(l, 33, 0.3, 3, 3);
      break;
    case 34:
      rect(l, 10, 18, 50, 44, pal::parchment);
      poly(l, {{10, 18}, {50, 18}, {30, 32}}, pal::parchmentdark);
      disc(l, 30, 32, 6, {170, 30, 30});
      break;
    case 35:
      poly(l, {{16, 12}, {30, 16}, {44, 12}, {50, 24}, {46, 40}, {52, 52}, {30, 46}, {8, 52}, {14, 40}, {10, 24}}, {128, 124, 118});
      grain(l, 35, 0.25, 2, 4);
      oval(l, 30, 30, 9, 11, {150, 146, 140});
      break;
    case 36:
      // k takes only -1 and 1, giving two strokes that cross at (30, 30); each end gets two discs,
      // placed with the same k so that they follow their stroke.
      for (int k = -1; k <= 1; k += 2) {
        stroke(l, 16, 30 + k * 12, 44, 30 - k * 12, 4, {224, 216, 192});
        disc(l, 15, 28 + k * 12, 4, {224, 216, 192}), disc(l, 17, 33 + k * 12, 4, {224, 216, 192});
        disc(l, 45, 28 - k * 12, 4, {224, 216, 192}), disc(l, 43, 33 - k * 12, 4, {224, 216, 192});
      }
      break;
    case 37:
      stroke(l, 30, 20, 30, 56, 3, {110, 74, 40});
      disc(l, 30, 18, 10, {220, 210, 186});
      disc(l, 26, 17, 2.5, pal::ink);
      disc(l, 34, 17, 2.5, pal::ink);
      // Writing 30.0 makes these sums doubles; an int sum of k would be a narrowing conversion,
      // which braces do not allow.
      for (int k = -1; k <= 1; k += 2) poly(l, {{30.0 + k * 8, 30}, {30.0 + k * 18, 40}, {30.0 + k * 10, 34}}, k < 0 ? Rgb{200, 60, 40} : Rgb{60, 120, 60});
      break;
    case 38:
      stroke(l, 30, 54, 30, 14, 2, {60, 110, 40});
      // Four pairs, nine pixels apart from y = 20 to 47, mirrored about the stem by s.
      for (int k = 0; k < 4; ++k)
        for (int s = -1; s <= 1; s += 2) oval(l, 30 + s * 8, 20 + k * 9, 7, 3.5, {80, 150, 60});
      break;
    case 39:
      poly(l, {{20, 18}, {40, 18}, {50, 28}, {30, 52}, {10, 28}}, {200, 30, 50});
      poly(l, {{20, 18}, {30, 18}, {26, 28}, {10, 28}}, {250, 110, 120});
      stroke(l, 10, 28, 50, 28, 1, {140, 10, 30});
      break;
    case 40:
      rect(l, 12, 12, 46, 50, {110, 60, 36});
      rect(l, 46, 14, 49, 48, {236, 226, 196});
      // c is the left edge of a six-pixel corner plate, so 12 and 40 meet the cover's sides at 12
      // and 46.
      for (int c : {12, 40}) rect(l, c, 12, c + 6, 16, pal::gold), rect(l, c, 46, c + 6, 50, pal::gold);
      rect(l, 22, 26, 38, 34, pal::gold);
      break;
    case 41: {
      poly(l, {{10, 44}, {10, 22}, {20, 32}, {30, 16}, {40, 32}, {50, 22}, {50, 44}}, pal::gold);
      rect(l, 10, 40, 50, 46, pal::golddark);
      for (int x : {18, 30, 42}) disc(l, x, 43, 2.4, x == 30 ? Rgb{200, 30, 50} : Rgb{40, 90, 200});
      // Each ball is centred one pixel above its point of the crown: 15 over the middle one at 16,
      // 21 over the outer two at 22.
      for (int x : {10, 30, 50}) disc(l, x, x == 30 ? 15 : 21, 3, pal::goldlit);
      break;
    }
    // Ids without a case of their own end here, so a new item shows the sack until it is given
    // one.
    default: sack(l); break;
  }
}

}  // namespace

bool icons() {
  Bmp s(layer(4 * I, (ICONS / 4) * I));
  for (int id = 0; id < ICONS; ++id) {
    // Each icon gets a layer of its own, so the bevel and the outline cannot run into a
    // neighbour's cell.
    Bmp l(layer(I, I));
    icon(l, id);
    // The bevel comes before the outline; the other way round it would shade the ink line as the
    // shape's edge.
    bevel(l, 3, 0.85);
    rim(l, pal::ink);
    // Cells fill row by row: id 41 lands in column 1 of row 10, at (60, 600). blit copies the
    // empty pixels as well, so the sheet keeps the layer's own background.
    blit(l, s, 0, 0, (id % 4) * I, (id / 4) * I, I, I);
  }
  return output(s, "Items.bmp");
}

}  // namespace art
