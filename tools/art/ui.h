// The look of every panel and screen: the ground, frames, wells for text, parchment, and the
// clickable places (buttons, arrows, rows, slots, tracks, areas), all lit from the top-left.
#pragma once

#include <string>

#include "canvas.h"
#include "shell/places.h"

namespace art::ui {

// Dark slate with a faint grain: the ground of every panel.
void ground(BITMAP* b, int x0, int y0, int x1, int y1, unsigned seed);
// A carved wooden border `w` pixels wide with a gold line on its inner side.
void frame(BITMAP* b, int x0, int y0, int x1, int y1, int w);
// A sunken well for text: `fill`, shaded along the top and left, lit along the bottom and right.
void well(BITMAP* b, int x0, int y0, int x1, int y1, Rgb fill = {18, 14, 20});
// Parchment for black text, darker over the `edge` pixels along its sides.
void parchment(BITMAP* b, int x0, int y0, int x1, int y1, unsigned seed, int edge = 14);
// A thin gold rule with a diamond at its middle.
void rule(BITMAP* b, int x0, int x1, int y);
// A heading in gold.
void heading(BITMAP* b, int cx, int y, const std::string& s);

// The clickable places; each one's border lies exactly on its rectangle's outer pixels.
void button(BITMAP* b, int x0, int y0, int x1, int y1, const std::string& label);
void arrow(BITMAP* b, int x0, int y0, int x1, int y1, places::Kind dir);
void track(BITMAP* b, int x0, int y0, int x1, int y1);
void area(BITMAP* b, int x0, int y0, int x1, int y1);
void row(BITMAP* b, int x0, int y0, int x1, int y1);
void slot(BITMAP* b, int x0, int y0, int x1, int y1);
// Draws every bordered place of `file` onto b, which the game draws at (ox, oy).
void places(BITMAP* b, const char* file);
// The panel record of `file`.
const places::Panel& panel(const char* file);

}  // namespace art::ui
