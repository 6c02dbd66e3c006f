// The paper-doll sheets: heads of five races and two sexes, torsos, legs, feet, weapons,
// shields and the quiver. Every piece is drawn in the coordinates of the whole 148 x 248
// figure and then cut out at its layer's position, so the pieces line up by construction.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art.h"
#include "gear.h"

namespace art {

namespace {

// Every drawing function below uses pixels of this one figure, with y growing downwards. The
// body's middle axis is x = 71, not GW / 2 = 74, and paired parts are placed at 71 plus or minus
// an offset.
constexpr int GW = 148, GH = 248;
// The rectangle of the figure that one sheet shows; w and h are also the size of a cell in that
// sheet.
struct Layerpos {
  int x, y, w, h;
};
// A frame covers x..x + w - 1 and y..y + h - 1. HEAD ends at row 37 and TORSO starts at row 38,
// while TORSO and LEGS share rows 90 and 91, and LEGS and FEET share 204 and 205. SHIELD reaches
// right to x = 140, further than TORSO at 113, because shields stick out past the left hand.
constexpr Layerpos HEAD{58, 7, 27, 31}, TORSO{29, 38, 85, 54}, LEGS{43, 90, 62, 116},
    FEET{44, 204, 62, 23}, HAND{29, 8, 85, 94}, SHIELD{29, 8, 112, 94}, QUIVER{29, 8, 85, 84};

// The hands, where weapons and shields are held (both sexes).
constexpr P RIGHTHAND{36, 86}, LEFTHAND{106, 86};

using Piece = std::function<void(BITMAP*)>;

// A sheet of frames, each drawn whole-figure and cut at `at`.
bool sheetof(const std::string& name, const Layerpos& at, int frames, const std::vector<Piece>& pieces,
             double radius = 4) {
  // Sheets are always four cells wide, so this rounds up: 2, 3 or 4 frames give one row and 12
  // give three. Cells without a piece stay transparent.
  int rows = (frames + 3) / 4;
  Bmp s(layer(4 * at.w, rows * at.h));
  for (int f = 0; f < static_cast<int>(pieces.size()); ++f) {
    Bmp g(layer(GW, GH));
    // An empty function marks an empty frame, such as "no weapon": its layer stays transparent but
    // still takes up its cell, so the later frame numbers hold.
    if (pieces[f]) pieces[f](g);
    // The light and the outline are applied to the whole figure before the cut. Done after it,
    // they would treat the frame's border as an edge of the shape and draw a dark line across the
    // neck where head and torso meet. The rim comes last so that the bevel does not shade it.
    bevel(g, radius, 0.85);
    rim(g, pal::ink);
    // Frame f goes to column f % 4 and row f / 4: frame 5 of the weapons lands at (85, 94). blit
    // also copies the transparent colour, so the cell becomes an exact copy of the cut.
    blit(g, s, at.x, at.y, (f % 4) * at.w, (f / 4) * at.h, at.w, at.h);
  }
  return output(s, name);
}

// --- heads ---

struct Race {
  Rgb skin, hair;
  // Anything but round is drawn as a pointed ear, and long_ only moves its tip further out. The
  // underscore is there because long is a keyword.
  enum Ears { round, pointed, long_ } ears;
  bool beard, tusks, bigeyes;
};

// Paints from back to front, each part covering the ones before it, so the order of the blocks
// matters. gear 0 is bare hair, 1 a leather cap and anything else the iron helmet.
void head(BITMAP* g, const Race& r, bool female, int gear) {
  Rgb skin = r.skin, shade = darken(skin, 0.25);
  // The neck runs down to row 38, past the frame's last row 37, so it is cut off open and joins
  // the neck in the torso sheet.
  stroke(g, 71, 30, 71, 38, 9, darken(skin, 0.1));  // the neck
  // Long hair falls behind the face.
  if (female && gear != 2) {
    // Left out under the helmet, whose cheek guards take the place at the sides of the face. The
    // cap keeps the long hair, which hangs out below it.
    poly(g, {{60, 12}, {58, 37}, {66, 37}, {64, 16}}, darken(r.hair, 0.1));
    poly(g, {{82, 12}, {84, 37}, {76, 37}, {78, 16}}, darken(r.hair, 0.1));
  }
  // Ears.
  if (r.ears == Race::round) {
    disc(g, 61.5, 22, 2.6, shade);
    disc(g, 80.5, 22, 2.6, shade);
  } else {
    // Pointed ears reach out sideways and a little up (not up, or a cap would grow horns).
    double tip = r.ears == Race::long_ ? 5 : 3;
    // A larger tip moves the point outwards and up: tip 3 puts the left one at (57, 15.2), tip 5
    // at (56, 14). The roots at x = 63 lie inside the face oval, which is painted next and hides
    // them.
    poly(g, {{63, 19}, {58.5 - tip * 0.5, 17 - tip * 0.6}, {63, 25}}, skin);
    poly(g, {{79, 19}, {83.5 + tip * 0.5, 17 - tip * 0.6}, {79, 25}}, skin);
  }
  oval(g, 71, 21.5, 9, 11.5, skin);
  // The face.
  Rgb eye = r.bigeyes ? Rgb{60, 140, 90} : Rgb{60, 50, 40};
  // sx mirrors the eye about x = 71, giving eye centres at 67 and 75.
  for (int sx : {-1, 1}) {
    int ex = 71 + sx * 4;
    rect(g, ex - 1, 21, ex + 1, 22, {240, 240, 236});
    if (r.bigeyes) rect(g, ex - 1, 20, ex + 1, 20, {240, 240, 236});
    put(g, ex, 21, eye);
    put(g, ex, 22, eye);
    Rgb brow = r.tusks ? darken(skin, 0.5) : darken(r.hair, 0.1);
    // k runs from the end near the nose outwards: x = 69 to 66 on the left, 73 to 76 on the right.
    // The condition counts as 0 or 1, so a man's brow lies on row 19, with the k = 0 pixel on row
    // 18 if he has tusks.
    for (int k = -2; k <= 1; ++k) put(g, ex + k * sx, female ? 18 : 19 - (r.tusks && k == 0), brow);
    if (female) put(g, ex + 2 * sx, 20, pal::ink);
  }
  stroke(g, 71, 23, 71, 26, 0.5, darken(skin, 0.3));
  put(g, 72, 26, darken(skin, 0.4));
  Rgb lips = female ? Rgb{190, 70, 70} : darken(skin, 0.35);
  for (int x = 68; x <= 74; ++x) put(g, x, 29, lips);
  if (female) put(g, 70, 30, lighten(lips, 0.2)), put(g, 71, 30, lighten(lips, 0.2)), put(g, 72, 30, lighten(lips, 0.2));
  if (r.tusks) {
    // Painted after the lips, so the tusks rise from below the mouth and stand in front of its
    // ends.
    poly(g, {{67, 30}, {68.5, 30}, {67.5, 26.5}}, {240, 234, 210});
    poly(g, {{74, 30}, {75.5, 30}, {75, 26.5}}, {240, 234, 210});
    rect(g, 64, 18, 78, 18, darken(skin, 0.35));  // the heavy brow
  }
  if (r.bigeyes) {
    put(g, 66, 25, darken(skin, 0.2)), put(g, 76, 25, darken(skin, 0.2)), put(g, 68, 26, darken(skin, 0.2));
  }
  if (r.beard && !female) {
    // The beard covers the mouth drawn on row 29. Its upper edge dips to row 28 in the middle,
    // which leaves the nose free, and the darker moustache then goes over that edge.
    poly(g, {{62, 23}, {64, 31}, {68, 36}, {71, 37}, {74, 36}, {78, 31}, {80, 23}, {76, 27}, {71, 28}, {66, 27}}, r.hair);
    poly(g, {{66, 27}, {71, 26}, {76, 27}, {74, 29}, {71, 28}, {68, 29}}, darken(r.hair, 0.2));
    for (int k = 0; k < 6; ++k) stroke(g, 65 + k * 2.4, 30, 66 + k * 2.2, 35, 0.5, darken(r.hair, 0.25));
  }
  if (r.beard && female) {
    // The same flag gives women braids instead of a beard. They are drawn before the headgear, so
    // the helmet's cheek guards cover their upper part and the ends hang out below.
    stroke(g, 61, 24, 60, 37, 3, r.hair);  // braids
    stroke(g, 81, 24, 82, 37, 3, r.hair);
    for (int y = 26; y < 37; y += 3) put(g, 60, y, darken(r.hair, 0.3)), put(g, 82, y, darken(r.hair, 0.3));
  }
  // Hair, or what is worn over it.
  if (gear == 0) {
    if (r.tusks && !female) {
      poly(g, {{68, 9}, {74, 9}, {73, 16}, {69, 16}}, r.hair);  // a crest of hair
    } else {
      oval(g, 71, 13.5, 10, 6.5, r.hair);
      rect(g, 61, 13, 63, 20, r.hair);
      rect(g, 79, 13, 81, 20, r.hair);
      stroke(g, 64, 15, 69, 13, 1, lighten(r.hair, 0.25));
      if (r.bigeyes)
        for (int k = 0; k < 5; ++k) disc(g, 63 + k * 4, 10 + (k % 2), 2.5, r.hair);
    }
  } else if (gear == 1) {
    Rgb leather{130, 86, 48};
    std::vector<P> cap;
    for (int i = 0; i <= 12; ++i) {
      // Angles from pi to 2 pi have a negative sine, which is up on the screen, so the points run
      // from (60.5, 17.5) over the top at (71, 7.5) to (81.5, 17.5). The band drawn next hides the
      // flat lower edge.
      double a = M_PI + i * M_PI / 12;
      cap.push_back({71 + std::cos(a) * 10.5, 17.5 + std::sin(a) * 10});
    }
    poly(g, cap, leather);
    rect(g, 60, 16, 82, 18, darken(leather, 0.25));
    for (int x = 62; x <= 80; x += 3) put(g, x, 17, lighten(leather, 0.3));
    stroke(g, 71, 8, 71, 16, 0.5, darken(leather, 0.3));
  } else {
    std::vector<P> dome;
    for (int i = 0; i <= 14; ++i) {
      double a = M_PI + i * M_PI / 14;
      // The same half circle as for the cap but wider, from x = 59.5 to 82.5. Its top also stays
      // at 7.5, just inside the frame, which starts at row 7.
      dome.push_back({71 + std::cos(a) * 11.5, 19 + std::sin(a) * 11.5});
    }
    poly(g, dome, pal::iron);
    rect(g, 59, 17, 83, 20, pal::irondark);
    // The guards end at x = 63 and start again at 79, and the nose guard covers 70 to 72, so the
    // eyes at 66 to 68 and 74 to 76 stay visible between them.
    rect(g, 59, 19, 63, 30, pal::iron);   // cheek guards
    rect(g, 79, 19, 83, 30, pal::iron);
    rect(g, 70, 19, 72, 27, pal::iron);   // the nose guard
    stroke(g, 71, 8, 71, 16, 1, pal::ironlit);
  }
}

// The order must match the file names in doll(), which uses the same index for both. The values
// after the two colours are ears, beard, tusks and bigeyes.
const Race races[] = {
    {{226, 178, 134}, {96, 60, 32}, Race::round, false, false, false},   // human
    {{240, 214, 190}, {226, 204, 124}, Race::long_, false, false, false},  // elf
    {{120, 152, 86}, {30, 28, 26}, Race::round, false, true, false},      // orc
    {{216, 152, 112}, {150, 74, 36}, Race::round, true, false, false},    // dwarf
    {{204, 162, 112}, {206, 102, 40}, Race::pointed, false, false, true},  // gnome-elf
};

// --- torso ---

enum class Sex { male, female };

// The outline of the chest and the arm segments for each sex.
std::vector<P> chest(Sex s) {
  // Both outlines are symmetric about x = 71 and end in the same hem from 54 to 88 on row 91. The
  // hips in legs() start with that width, which is why one leg sheet fits both sexes.
  if (s == Sex::male)
    return {{52, 42}, {90, 42}, {98, 48}, {96, 58}, {90, 72}, {88, 91}, {54, 91}, {52, 72}, {46, 58}, {44, 48}};
  return {{55, 42}, {87, 42}, {95, 49}, {92, 58}, {86, 72}, {88, 91}, {54, 91}, {56, 72}, {50, 58}, {47, 49}};
}
struct Arm {
  P shoulder, elbow, wrist;
};
// Only shoulder and elbow depend on the sex. The wrist is always 35 from the axis, at x = 36 or
// 106, right above the shared hand positions, so weapons and shields fit both. A man's right arm
// runs (47, 50), (40.5, 68), (36, 82).
Arm arm(Sex s, int side) {  // side -1: the figure's right (the viewer's left)
  double sh = s == Sex::male ? 24 : 21;
  auto m = [&](double dx, double y) { return P{71 + side * dx, y}; };
  return {m(sh, 50), m(sh + 6.5, 68), m(35, 82)};
}

// The upper arm is 2 wider than the forearm: w = 10 gives 11 and 9. Call it before painting the
// chest, which then covers the inner side of the shoulders.
void arms(BITMAP* g, Sex s, Rgb upper, Rgb fore, double w) {
  for (int side : {-1, 1}) {
    Arm a = arm(s, side);
    stroke(g, a.shoulder.x, a.shoulder.y, a.elbow.x, a.elbow.y, w + 1, upper);
    stroke(g, a.elbow.x, a.elbow.y, a.wrist.x, a.wrist.y, w - 1, fore);
  }
}
void hands(BITMAP* g, Rgb skin) {
  disc(g, RIGHTHAND.x, RIGHTHAND.y, 5.2, skin);
  disc(g, LEFTHAND.x, LEFTHAND.y, 5.2, skin);
}

// kind is the frame number: 0 bare, 1 shirt, 2 jerkin, 3 chain. Each case paints arms, then chest,
// then details, and the bare hands come last for all of them, over the ends of the sleeves.
void torso(BITMAP* g, Sex s, int kind) {
  Rgb skin = pal::skin, skinshade = darken(pal::skin, 0.2);
  double w = s == Sex::male ? 10 : 9;
  stroke(g, 71, 36, 71, 46, 10, darken(pal::skin, 0.08));  // the neck
  std::vector<P> body = chest(s);
  switch (kind) {
    case 0:  // bare
      arms(g, s, skin, skin, w);
      poly(g, body, skin);
      if (s == Sex::male) {
        polyline(g, {{58, 58}, {64, 62}, {70, 60}}, 1, skinshade);
        polyline(g, {{72, 60}, {78, 62}, {84, 58}}, 1, skinshade);
        stroke(g, 71, 66, 71, 84, 0.5, skinshade);
        put(g, 71, 78, darken(skin, 0.4));
      } else {
        rect(g, 52, 50, 90, 62, pal::cloth);  // a linen band
        rect(g, 52, 50, 90, 50, lighten(pal::cloth, 0.2));
        put(g, 71, 76, darken(skin, 0.4));
      }
      break;
    case 1: {  // linen shirt
      arms(g, s, pal::cloth, pal::cloth, w);
      poly(g, body, pal::cloth);
      poly(g, {{66, 42}, {76, 42}, {71, 56}}, skinshade);  // the open collar
      for (int y = 45; y < 55; y += 3) stroke(g, 68, y, 74, y + 2, 0.5, {150, 120, 80});
      for (int side : {-1, 1}) {
        Arm a = arm(s, side);
        stroke(g, a.wrist.x - 4, a.wrist.y - 1, a.wrist.x + 4, a.wrist.y + 1, 1.5, darken(pal::cloth, 0.25));
      }
      stroke(g, 56, 70, 60, 86, 0.5, darken(pal::cloth, 0.15));
      stroke(g, 86, 70, 82, 86, 0.5, darken(pal::cloth, 0.15));
      break;
    }
    case 2: {  // leather jerkin over shirt sleeves
      Rgb leather{128, 82, 44};
      arms(g, s, pal::cloth, pal::cloth, w);
      poly(g, body, leather);
      poly(g, {{66, 42}, {76, 42}, {71, 52}}, pal::cloth);
      stroke(g, 71, 52, 71, 86, 0.8, darken(leather, 0.4));
      for (int y = 56; y < 86; y += 6) put(g, 68, y, {220, 200, 150}), put(g, 74, y, {220, 200, 150});
      rect(g, 53, 84, 89, 89, {80, 50, 28});  // the belt
      rect(g, 68, 84, 74, 89, pal::gold);
      rect(g, 70, 86, 72, 87, {80, 50, 28});
      // Painted after the chest, so these pieces hide the seam between sleeve and jerkin.
      for (int side : {-1, 1}) {  // shoulder pieces
        Arm a = arm(s, side);
        oval(g, a.shoulder.x, a.shoulder.y - 1, 7, 5, darken(leather, 0.1));
      }
      break;
    }
    case 3: {  // chain shirt over a padded coat
      Rgb padded{120, 104, 80};
      arms(g, s, pal::iron, padded, w);
      poly(g, body, pal::iron);
      for (int side : {-1, 1}) {
        Arm a = arm(s, side);
        P mid{(a.shoulder.x + a.elbow.x) / 2, (a.shoulder.y + a.elbow.y) / 2};
        stroke(g, a.shoulder.x, a.shoulder.y, mid.x, mid.y, w + 1, pal::iron);
      }
      // The rings: rows of little arcs.
      for (int y = 42; y < 92; y += 3)
        for (int x = 40 + (y / 3 % 2) * 2; x < 104; x += 4)
          if (get(g, x, y) == pal::iron) {
            // Only pixels that are still exactly pal::iron start a ring, which keeps the pattern
            // off the padded forearms, the neck and the empty ground. This works because the
            // colours are still flat here; the bevel comes later, in sheetof(). Rows are shifted
            // by 2 in turn: row 42 starts at x = 40, row 45 at 42.
            put(g, x, y, pal::irondark);
            put(g, x + 1, y + 1, pal::ironlit);
          }
      // Collar, belt and buckle have to follow the ring loop. The buckle is pal::iron too and
      // would otherwise be covered with rings.
      poly(g, {{66, 42}, {76, 42}, {71, 48}}, padded);
      rect(g, 53, 84, 89, 89, {70, 46, 28});
      rect(g, 68, 84, 74, 89, pal::iron);
      break;
    }
  }
  hands(g, skin);
}

// --- legs and feet ---

struct Leg {
  P hip, knee, ankle;
};
// The leg spreads slightly downwards: for side -1 the hip is at x = 62, the knee at 61 and the
// ankle at 60.
Leg leg(int side) { return {{71 + side * 9.0, 100}, {71 + side * 10.0, 148}, {71 + side * 11.0, 200}}; }

void legs(BITMAP* g, int kind) {
  Rgb skin = pal::skin;
  // Kind 0 uses the skin colour for the legs, so the same strokes give bare legs, and only the hip
  // piece below is linen. Kind 2 is dark cloth that shows between the plates.
  Rgb cloth = kind == 0 ? skin : kind == 1 ? Rgb{104, 88, 70} : Rgb{70, 62, 56};
  for (int side : {-1, 1}) {
    Leg l = leg(side);
    stroke(g, l.hip.x, l.hip.y, l.knee.x, l.knee.y, 16, cloth);
    stroke(g, l.knee.x, l.knee.y, l.ankle.x, l.ankle.y, 12, cloth);
  }
  poly(g, {{54, 90}, {88, 90}, {90, 106}, {71, 112}, {52, 106}}, kind == 0 ? pal::cloth : cloth);
  if (kind == 0) {
    stroke(g, 71, 100, 71, 112, 0.5, darken(pal::cloth, 0.3));  // linen smallclothes
    for (int side : {-1, 1}) {
      Leg l = leg(side);
      stroke(g, l.knee.x - 3, l.knee.y, l.knee.x + 3, l.knee.y + 1, 0.5, darken(skin, 0.2));
    }
  } else {
    for (int side : {-1, 1}) {
      Leg l = leg(side);
      stroke(g, l.hip.x + side * 5, l.hip.y + 4, l.ankle.x + side * 4, l.ankle.y - 4, 0.5, darken(cloth, 0.25));
    }
    rect(g, 54, 90, 88, 93, darken(cloth, 0.2));
  }
  if (kind == 2) {
    for (int side : {-1, 1}) {
      Leg l = leg(side);
      // Shin plates and knee cops.
      poly(g, {{l.knee.x - 7, l.knee.y + 4}, {l.knee.x + 7, l.knee.y + 4}, {l.ankle.x + 6, l.ankle.y - 2},
               {l.ankle.x - 6, l.ankle.y - 2}}, pal::iron);
      stroke(g, l.knee.x - 2, l.knee.y + 6, l.ankle.x - 2, l.ankle.y - 4, 1.5, pal::ironlit);
      // The knee cop goes over the top of the shin plate and hides its straight edge.
      disc(g, l.knee.x, l.knee.y, 8, pal::iron);
      disc(g, l.knee.x - 2, l.knee.y - 2, 3, pal::ironlit);
      poly(g, {{l.hip.x - 8, 112}, {l.hip.x + 8, 112}, {l.knee.x + 7, l.knee.y - 6}, {l.knee.x - 7, l.knee.y - 6}}, pal::irondark);
      for (int y = 118; y < 140; y += 6) stroke(g, l.hip.x - 7, y, l.hip.x + 7, y, 0.6, pal::iron);
    }
  }
}

void feet(BITMAP* g, int kind) {
  for (int side : {-1, 1}) {
    double cx = 71 + side * 14.0;
    if (kind == 0) {
      stroke(g, cx + side * 3, 204, cx + side * 3, 210, 8, darken(pal::skin, 0.1));
      oval(g, cx, 216, 8.5, 5.5, pal::skin);
      // The toes run from the inner side of the foot outwards: the left foot, with cx = 57, has
      // them at x = 62, 59.6, 57.2 and 54.8.
      for (int k = 0; k < 4; ++k) disc(g, cx - side * 5 + side * k * 2.4, 220.5, 1.3, darken(pal::skin, 0.15));
    } else if (kind == 1) {
      Rgb leather{110, 70, 38};
      stroke(g, cx + side * 3, 204, cx + side * 3, 211, 10, leather);
      oval(g, cx, 216, 10, 6, leather);
      rect(g, static_cast<int>(cx - 10), 220, static_cast<int>(cx + 10), 222, {60, 38, 22});
      for (int y = 205; y < 213; y += 3) stroke(g, cx + side * 3 - 3, y, cx + side * 3 + 3, y + 1, 0.5, {200, 170, 120});
    } else {
      stroke(g, cx + side * 3, 204, cx + side * 3, 212, 12, pal::iron);
      oval(g, cx, 216, 11, 6.5, pal::iron);
      for (int k = 0; k < 3; ++k) stroke(g, cx - 9, 210 + k * 4, cx + 9, 210 + k * 4, 0.6, pal::irondark);
      rect(g, static_cast<int>(cx - 11), 221, static_cast<int>(cx + 11), 222, pal::irondark);
    }
  }
}

// --- held and worn gear ---

// Fingers closed over a grip at the right hand.
void grip(BITMAP* g) {
  // Three fingers on rows 83, 85.6 and 88.2, the middle one lighter so that they can be told
  // apart. This must be drawn after the weapon, or the grip would lie on top of the hand.
  for (int k = 0; k < 3; ++k) stroke(g, RIGHTHAND.x - 4, RIGHTHAND.y - 3 + k * 2.6, RIGHTHAND.x + 3, RIGHTHAND.y - 3 + k * 2.6, 2, k % 2 ? pal::skin : darken(pal::skin, 0.12));
}

// A weapon in the right hand. The hand is near the frame's left edge and the head is just
// to its right, so big weapon heads are drawn smaller and held lower, beside the face.
void held(BITMAP* g, gear::Weapon w, double ang, double scale = 1, double gx = RIGHTHAND.x + 1) {
  // gx moves only the weapon; the fingers stay at RIGHTHAND. The wide heads use 40 or 42 together
  // with a smaller scale.
  gear::weapon(g, w, Xf{gx, RIGHTHAND.y, ang, scale});
  grip(g);
}

// A bow slung across the back: the stave shows beyond the body, the string across the chest.
void slung(BITMAP* g, gear::Weapon w) {
  // The bow gets a layer of its own so that each of its pixels can be tested against the body
  // before it is copied to the figure.
  Bmp b(layer(GW, GH));
  double half = w == gear::longbow ? 58 : 46;
  gear::bow(b, Xf{72, 55, 0.66, 1}, half, w == gear::huntingbow, w == gear::longbow ? Rgb{168, 120, 66} : Rgb{120, 70, 36});
  // A mask of chest, head and neck, where only "painted or not" counts and the white has no
  // meaning. It uses the man's chest for everyone, as there is one weapon sheet for both sexes.
  // The head oval is a little larger than the face, to leave room for hair.
  Bmp body(layer(GW, GH));
  poly(body, chest(Sex::male), pal::white);
  oval(body, 71, 21.5, 10, 13, pal::white);
  stroke(body, 71, 30, 71, 46, 12, pal::white);
  for (int y = 0; y < GH; ++y)
    for (int x = 0; x < GW; ++x) {
      if (clear(b, x, y)) continue;
      Rgb c = get(b, x, y);
      // The string is recognised by its exact colour, so this value must stay equal to the one the
      // bow is drawn with. Otherwise the string would vanish across the chest.
      bool string = c == Rgb{236, 228, 206};
      // Over the body only the string is kept: a stave pixel in the middle of the chest is
      // dropped, as if hidden behind the back, while one beyond the outline is copied.
      if (!clear(body, x, y) && !string) continue;
      put(g, x, y, c);
    }
}

void quiver(BITMAP* g) {
  // Fletchings over the shoulder, the quiver's mouth, and the strap across the chest.
  for (int k = 0; k < 4; ++k) {
    double x = 44 + k * 3.6, y = 20 + (k % 2) * 3;
    stroke(g, x + 3, y + 16, x, y + 2, 1.4, {150, 104, 56});
    // The two vanes of an arrow differ in colour, and odd arrows swap them, so neighbouring arrows
    // stay distinct.
    poly(g, {{x - 3, y + 1}, {x, y - 4}, {x, y + 8}}, k % 2 ? Rgb{214, 60, 50} : Rgb{236, 232, 220});
    poly(g, {{x + 3, y + 2}, {x, y - 4}, {x, y + 8}}, k % 2 ? Rgb{236, 232, 220} : Rgb{214, 60, 50});
  }
  // Painted after the arrows, so the mouth covers the lower ends of the shafts and they seem to
  // stand in it.
  oval(g, 50, 38, 8, 4, {96, 62, 34});
  stroke(g, 50, 42, 92, 88, 4.5, {104, 66, 36});
  stroke(g, 50, 42, 92, 88, 1, {150, 104, 60});
  rect(g, 69, 62, 74, 67, pal::gold);
}

}  // namespace

// Writes the sheets one after another and stops at the first that fails; those already written
// stay.
bool doll() {
  const char* male[] = {"Hheads.bmp", "Eheads.bmp", "Oheads.bmp", "Dheads.bmp", "GEheads.bmp"};
  const char* female[] = {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp", "FGEheads.bmp"};
  for (int r = 0; r < 5; ++r)
    for (int sex = 0; sex < 2; ++sex) {
      std::vector<Piece> p;
      // The captures must be by value: the pieces run inside sheetof(), after this loop has ended
      // and gearf no longer exists.
      for (int gearf = 0; gearf < 3; ++gearf)
        p.push_back([r, sex, gearf](BITMAP* g) { head(g, races[r], sex == 1, gearf); });
      if (!sheetof(sex ? female[r] : male[r], HEAD, 3, p, 3)) return false;
    }
  for (int sex = 0; sex < 2; ++sex) {
    std::vector<Piece> p;
    Sex s = sex ? Sex::female : Sex::male;
    for (int k = 0; k < 4; ++k) p.push_back([s, k](BITMAP* g) { torso(g, s, k); });
    if (!sheetof(sex ? "FTorso.bmp" : "Torso.bmp", TORSO, 4, p)) return false;
  }
  {
    std::vector<Piece> p;
    for (int k = 0; k < 3; ++k) p.push_back([k](BITMAP* g) { legs(g, k); });
    if (!sheetof("Legs.bmp", LEGS, 3, p)) return false;
  }
  {
    std::vector<Piece> p;
    for (int k = 0; k < 3; ++k) p.push_back([k](BITMAP* g) { feet(g, k); });
    if (!sheetof("feet.bmp", FEET, 3, p, 3)) return false;
  }
  {
    // Frame 0 empty; 1 dagger, 2 short sword, 3 hunting bow, 4 pickaxe, 5 axe, 6 longsword,
    // 7 battle axe, 8 war hammer, 9 longbow; 10 and 11 spare (a cudgel and a spear).
    std::vector<Piece> p{
        nullptr,
        [](BITMAP* g) { held(g, gear::dagger, 0); },
        [](BITMAP* g) { held(g, gear::shortsword, -0.03); },
        [](BITMAP* g) { slung(g, gear::huntingbow); },
        [](BITMAP* g) { held(g, gear::pickaxe, 0, 0.75, 40); },
        [](BITMAP* g) { held(g, gear::axe, -0.04, 0.72, 40); },
        [](BITMAP* g) { held(g, gear::longsword, -0.05); },
        [](BITMAP* g) { held(g, gear::battleaxe, 0, 0.6, 42); },
        [](BITMAP* g) { held(g, gear::warhammer, 0, 0.72, 40); },
        [](BITMAP* g) { slung(g, gear::longbow); },
        [](BITMAP* g) {
          // The two spare weapons are drawn here directly instead of through held(), so they have
          // to call grip() themselves, and last.
          stroke(g, RIGHTHAND.x, RIGHTHAND.y + 8, RIGHTHAND.x + 6, 30, 5, {120, 84, 46});
          disc(g, RIGHTHAND.x + 6, 28, 7, {110, 74, 40});
          grip(g);
        },
        [](BITMAP* g) {
          stroke(g, RIGHTHAND.x, RIGHTHAND.y + 14, RIGHTHAND.x + 8, 20, 3, {140, 96, 56});
          poly(g, {{RIGHTHAND.x + 8.6, 8}, {RIGHTHAND.x + 12.0, 22}, {RIGHTHAND.x + 5.0, 22}}, pal::ironlit);
          grip(g);
        },
    };
    // The smaller radius suits thin blades and shafts, where a deep rounding would leave no flat
    // middle. The 12 frames fill three rows, a sheet of 340 x 282.
    if (!sheetof("Weapons.bmp", HAND, 12, p, 2)) return false;
  }
  {
    std::vector<Piece> p{
        nullptr,
        [](BITMAP* g) { gear::shield(g, gear::woodenshield, Xf{110, 70, 0, 1}, 26); },
        [](BITMAP* g) { gear::shield(g, gear::ironshield, Xf{112, 62, 0, 1}, 24); },
        [](BITMAP* g) {
          // The ring repaints the outer 3 pixels of the disc as a dark band, and the small disc
          // forms the boss in the middle.
          disc(g, 108, 78, 16, pal::iron);
          ring(g, 108, 78, 13, 16, pal::irondark);
          disc(g, 108, 78, 5, pal::ironlit);
        },
    };
    // Shields are broad, so they get the deepest rounding of all the sheets.
    if (!sheetof("Shields.bmp", SHIELD, 4, p, 6)) return false;
  }
  // Frame 0 is empty and frame 1 the quiver, as in the weapon and shield sheets, where 0 also
  // means nothing worn.
  return sheetof("ammo.bmp", QUIVER, 2, {nullptr, [](BITMAP* g) { quiver(g); }}, 2);
}

}  // namespace art
