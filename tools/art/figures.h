// People and creatures seen from above, facing up (the game turns them), and their bodies
// lying on the ground. One drawing serves the small 30 x 30 figures (s = 1) and the large
// 80 x 80 pictures (s = 2.5).
#pragma once

#include "canvas.h"

namespace art::fig {

enum class Hat { none, hood, helmet, straw, pointed, crown, cap, bald, kerchief };
enum class Extra { none, apron, spear, staff, hammer, purse, book, rags, shield, sword, bow };

struct Look {
  Rgb clothes;
  Rgb skin = pal::skin;
  Rgb hair{92, 58, 30};
  Hat hat = Hat::none;
  Rgb hatcolour = pal::iron;
  bool robe = false;     // a long robe or dress spreading behind
  Rgb robecolour{0, 0, 0};  // when different from the clothes
  Extra extra = Extra::none;
  double width = 1.0;    // shoulders
  bool ears = false;     // big pointed ears (goblins)
  bool longhair = false;
  bool arms = true;      // false: the caller draws the arms (a pose)
};

// A person standing at (cx, cy), scale s, facing up.
void person(BITMAP* l, double cx, double cy, double s, const Look& look);
void wolf(BITMAP* l, double cx, double cy, double s, Rgb fur);
void spider(BITMAP* l, double cx, double cy, double s);
void skeleton(BITMAP* l, double cx, double cy, double s, bool armed);
void troll(BITMAP* l, double cx, double cy, double s);

// Bodies, lying across the tile, with the ground stained beneath (`blood`).
void deadperson(BITMAP* l, double cx, double cy, double s, const Look& look, bool blood);
void deadwolf(BITMAP* l, double cx, double cy, double s, Rgb fur);
void bones(BITMAP* l, double cx, double cy, double s, bool scattered);
void deadtroll(BITMAP* l, double cx, double cy, double s);

// Finishing touches for a figure layer: rounded light, an outline, a grain.
void finish(BITMAP* l, double s);

}  // namespace art::fig
