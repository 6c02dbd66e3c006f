// Scenery shared by the generator and the intro: the dusk landscape of the menu and the
// loading picture, and large titles.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

// A dusk landscape lit by a moon in the top-left, W x H: sky, stars, three ranges of
// mountains, mist, (a castle on a hill), dark woods in front.
void vista(BITMAP* b, int W, int H, unsigned seed, bool castle);
// Large letters (the built-in font times 2^pow2) with a bevel, an outline and a shadow,
// centred on cx with their top at y.
void title(BITMAP* b, const std::string& s, int pow2, int cx, int y, Rgb top, Rgb bottom);

}  // namespace art
