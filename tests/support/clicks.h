// Where the tests point and click: a place of the screens (shell/places.h) by its name, at
// its centre, as the words of an input script's line ("click X Y [HOLD]", "move X Y").
#pragma once

#include <string>

#include "shell/places.h"

namespace testsupport {

// "X Y": the centre of the place.
inline std::string centre(places::Id p) {
  return std::to_string(places::at(p).cx()) + " " + std::to_string(places::at(p).cy());
}
inline std::string click(places::Id p) { return "click " + centre(p); }
inline std::string click(places::Id p, int hold) { return click(p) + " " + std::to_string(hold); }
inline std::string move(places::Id p) { return "move " + centre(p); }
// The k-th of a run of places (slot0 + k, ...).
inline std::string click(int p) { return click(static_cast<places::Id>(p)); }

}  // namespace testsupport
