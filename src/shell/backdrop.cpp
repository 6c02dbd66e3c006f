// The screen frame over the view ("Backdrop.bmp") drawn by copying only its visible parts,
// and the end of a frame of play, which makes black only what the next frame does not draw
// over anyway.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int SCREENW = 1024, SCREENH = 768;
using places::VIEWX, places::VIEWY, places::VIEWW, places::VIEWH;  // where the view is shown

// The spans of one row: [from, to) pairs.
struct Spans {
  static constexpr int MOST = 8;
  int n = 0;
  int from[MOST], to[MOST];
  bool add(int a, int b) {
    if (a >= b) return true;
    if (n == MOST) return false;
    from[n] = a;
    to[n++] = b;
    return true;
  }
  bool operator==(const Spans& o) const {
    return n == o.n && std::memcmp(from, o.from, sizeof(int) * n) == 0 &&
           std::memcmp(to, o.to, sizeof(int) * n) == 0;
  }
};

// Rows of spans made into rectangles: a run of rows with the same spans is one rectangle
// a span. False when there are more than the table holds.
struct Rects {
  Rects(int32_t* c, ScreenRect* r) : count(c), into(r) {}
  int32_t* count;
  ScreenRect* into;
  Spans open;
  int top = 0;
  bool close(int row) {
    for (int k = 0; k < open.n; ++k) {
      if (*count == ScreenFrame::RECTS) return false;
      into[(*count)++] = ScreenRect{open.from[k], top, open.to[k] - open.from[k], row - top};
    }
    return true;
  }
  bool row(int r, const Spans& spans) {
    if (r > 0 && spans == open) return true;
    if (!close(r)) return false;
    open = spans;
    top = r;
    return true;
  }
};

// Whether the next frame's view copy covers the whole view: the view lies inside the cell's
// picture on whole tiles. A step scrolls it a tile at a time and never past the picture's
// edge, and a new cell's picture comes with a clear of the whole buffer.
bool viewcovered() {
  return world.scroll && world.x >= 0 && world.y >= 0 && world.x % TILE == 0 &&
         world.y % TILE == 0 && static_cast<long long>(world.x) + VIEWW <= world.scroll->w &&
         static_cast<long long>(world.y) + VIEWH <= world.scroll->h;
}

void clear(BITMAP* b, const ScreenRect& r, int colour) {
  rectfill(b, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, colour);
}

// Whether the rectangles found are those of the backdrop (init() loads it once; quit() and
// a reset forget them).
bool found() {
  const ScreenFrame& f = shell.screenframe;
  return f.found && shell.backdrop && shell.backdrop->w == f.w && shell.backdrop->h == f.h;
}

}  // namespace

void findbackdrop() {
  ScreenFrame& f = shell.screenframe;
  f.found = false;
  f.shown = f.holes = 0;
  BITMAP* b = shell.backdrop;
  if (!b || bitmap_color_depth(b) != 32 || !is_memory_bitmap(b) || is_sub_bitmap(b)) return;
  const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(b));
  Rects shown(&f.shown, f.visible), holes(&f.holes, f.hole);
  for (int r = 0; r < SCREENH; ++r) {
    // The row's visible spans (inside the picture, not the mask colour), and the rest of the
    // screen's row outside the view: what draw_sprite leaves as it was.
    const uint32_t* row = r < b->h ? reinterpret_cast<const uint32_t*>(b->line[r]) : nullptr;
    int w = row ? std::min(b->w, SCREENW) : 0;
    Spans visible;
    bool fits = true;
    for (int c = 0; c < w && fits;) {
      while (c < w && row[c] == mask) ++c;
      int s = c;
      while (c < w && row[c] != mask) ++c;
      fits = visible.add(s, c);
    }
    bool inview = r >= VIEWY && r < VIEWY + VIEWH;
    Spans rest;
    auto outside = [&](int a, int e) {
      if (!inview) return rest.add(a, e);
      return rest.add(a, std::min(e, VIEWX)) && rest.add(std::max(a, VIEWX + VIEWW), e);
    };
    int at = 0;
    for (int k = 0; k < visible.n && fits; ++k) {
      fits = outside(at, visible.from[k]);
      at = visible.to[k];
    }
    fits = fits && outside(at, SCREENW);
    if (!fits || !shown.row(r, visible) || !holes.row(r, rest)) {
      f.shown = f.holes = 0;
      return;
    }
  }
  if (!shown.close(SCREENH) || !holes.close(SCREENH)) {
    f.shown = f.holes = 0;
    return;
  }
  f.found = true;
  f.w = b->w;
  f.h = b->h;
}

void drawbackdrop(BITMAP* to) {
  if (!to || !shell.backdrop) return;
  if (to == shell.buffer) shell.screenframe.kept = false;
  const ScreenFrame& f = shell.screenframe;
  if (!found() || bitmap_color_depth(to) != 32 || !is_memory_bitmap(to)) {
    draw_sprite(to, shell.backdrop, 0, 0);
    return;
  }
  for (int k = 0; k < f.shown; ++k) {
    const ScreenRect& r = f.visible[k];
    blit(shell.backdrop, to, r.x, r.y, r.x, r.y, r.w, r.h);
  }
}

void endframe() {
  if (!shell.buffer) return;
  ScreenFrame& f = shell.screenframe;
  int black = makecol(0, 0, 0);
  if (!found()) {
    clear_to_color(shell.buffer, black);
    f.kept = false;
    return;
  }
  for (int k = 0; k < f.holes; ++k) clear(shell.buffer, f.hole[k], black);
  if (!viewcovered()) clear(shell.buffer, ScreenRect{VIEWX, VIEWY, VIEWW, VIEWH}, black);
  f.kept = true;
  f.presented = plat::presents();
}

void settlebuffer() {
  ScreenFrame& f = shell.screenframe;
  if (f.kept && shell.buffer && f.presented == plat::presents())
    clear_to_color(shell.buffer, makecol(0, 0, 0));
  f.kept = false;
}

}  // namespace game
