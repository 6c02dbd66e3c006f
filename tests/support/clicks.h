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
// The centre of the cell of a grid window in column `column` (counted from the window's left;
// past the window's own columns at the same pitch) and row `row`, whose cells are the places
// slot0, slot0 + 1, ... (four a column).
inline std::string cellcentre(places::Id slot0, int column, int row) {
  const places::Place& cell = places::at(slot0, row);
  int columnpitch = places::at(slot0, 4).x0 - places::at(slot0).x0;
  return std::to_string(cell.cx() + columnpitch * column) + " " + std::to_string(cell.cy());
}
// The k-th of a run of places (slot0 + k, ...).
inline std::string click(int p) { return click(static_cast<places::Id>(p)); }

}  // namespace testsupport
