// Helpers shared by behaviour, combat and spells: directions, the tile in front of the
// player, rolls, sounds, and drawing turned sheet frames without allocating.
#include "people/helpers.h"

#include <cstdint>

#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

int quadrantof(int direction) {
  switch (direction) {
    case heading::east: return quadrant::right;
    case heading::west: return quadrant::left;
    case heading::south: return quadrant::down;
    default: return quadrant::up;  // north, and anything that is not a direction
  }
}

int directionof(int quadrant) {
  static const int codes[4] = {heading::north, heading::east, heading::south, heading::west};
  return codes[((quadrant % 4) + 4) % 4];
}

bool fronttile(int* fx, int* fy) {
  int ox = data.Players.posX - FIGUREINSET, oy = data.Players.posY - FIGUREINSET;
  switch (data.Players.direction) {
    case heading::east: ox += TILE; break;
    case heading::west: ox -= TILE; break;
    case heading::south: oy += TILE; break;
    case heading::north: oy -= TILE; break;
    default: return false;
  }
  *fx = ox;
  *fy = oy;
  return true;
}

bool nexttoplayer(int px, int py) {
  int dx = px - (data.Players.posX - FIGUREINSET), dy = py - (data.Players.posY - FIGUREINSET);
  return (dy == 0 && (dx == TILE || dx == -TILE)) || (dx == 0 && (dy == TILE || dy == -TILE));
}

int rollbelow(int n) {
  int r = rnd();  // rolled even for a divisor of 1, so the rolls after it stay in step
  return n > 1 ? r % n : 0;
}

void playsfx(int n) {
  if (n >= 0 && n < 9) plat::play(shell.sfx[n], shell.volume, pan, pitch, false);
}

namespace {

// Source pixel of destination pixel (u, v) of a w x h frame turned clockwise q quarters.
inline void sourceof(int q, int w, int h, int u, int v, int* su, int* sv) {
  switch (q) {
    case 1: *su = v; *sv = h - 1 - u; break;
    case 2: *su = w - 1 - u; *sv = h - 1 - v; break;
    case 3: *su = w - 1 - v; *sv = u; break;
    default: *su = u; *sv = v; break;
  }
}

void drawrect(BITMAP* dest, BITMAP* src, int sx, int sy, int w, int h, int dx, int dy, int q) {
  if (!dest || !src || w <= 0 || h <= 0) return;
  q = ((q % 4) + 4) % 4;
  // A quarter turn swaps the sides; the turned picture keeps the same centre.
  int tw = (q & 1) ? h : w, th = (q & 1) ? w : h;
  int ox = dx + (w - tw) / 2, oy = dy + (h - th) / 2;
  int sdepth = bitmap_color_depth(src), ddepth = bitmap_color_depth(dest);
  int mask = bitmap_mask_color(src);
  bool fast = sdepth == 32 && ddepth == 32 && is_memory_bitmap(src) && is_memory_bitmap(dest);
  for (int v = 0; v < th; ++v) {
    int py = oy + v;
    if (py < dest->ct || py >= dest->cb) continue;
    for (int u = 0; u < tw; ++u) {
      int px = ox + u;
      if (px < dest->cl || px >= dest->cr) continue;
      int su, sv;
      sourceof(q, w, h, u, v, &su, &sv);
      int gx = sx + su, gy = sy + sv;
      if (fast) {
        uint32_t c = reinterpret_cast<uint32_t*>(src->line[gy])[gx];
        if (static_cast<int>(c) != mask) reinterpret_cast<uint32_t*>(dest->line[py])[px] = c;
      } else {
        int c = getpixel(src, gx, gy);
        if (c == mask) continue;
        if (sdepth != ddepth)
          c = makecol_depth(ddepth, getr_depth(sdepth, c), getg_depth(sdepth, c),
                            getb_depth(sdepth, c));
        putpixel(dest, px, py, c);
      }
    }
  }
}

}  // namespace

void drawframe(BITMAP* dest, BITMAP* sheet, int fw, int fh, int frame, int dx, int dy,
               int quarters) {
  if (!sheet || frame < 0 || fw <= 0 || fh <= 0) return;
  // A frame number from the data can be far past the sheet: reckoned wide, it draws nothing.
  long long sx = (frame % 4) * static_cast<long long>(fw);
  long long sy = static_cast<long long>(frame / 4) * fh;
  if (sx + fw > sheet->w || sy + fh > sheet->h) return;
  drawrect(dest, sheet, static_cast<int>(sx), static_cast<int>(sy), fw, fh, dx, dy, quarters);
}

void drawturned(BITMAP* dest, BITMAP* sprite, int dx, int dy, int quarters) {
  if (!sprite) return;
  drawrect(dest, sprite, 0, 0, sprite->w, sprite->h, dx, dy, quarters);
}

void drawbackdropandview() {
  if (!shell.buffer) return;
  drawbackdrop(shell.buffer);
  if (world.scroll) kit::mapview();
}

void drawplayer(int ox, int oy) {
  BITMAP* figure = shell.avatar[world.spritedir & 7];
  if (shell.buffer && figure)
    draw_sprite(shell.buffer, figure, data.Players.posX - world.x + places::VIEWX + ox,
                data.Players.posY - world.y + places::VIEWY + oy);
}

}  // namespace game
