// The drawing kit of the screens and the loop every waiting screen runs (modal.h).
#include "shell/modal.h"

#include <cstdio>

#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace kit {

void clearbuffer() {
  if (shell.buffer) clear_to_color(shell.buffer, black());
}

// The null checks are left to the overload below, so either bitmap may be missing.
void sprite(BITMAP* src, int dx, int dy) { sprite(shell.buffer, src, dx, dy); }

void sprite(BITMAP* dst, BITMAP* src, int dx, int dy) {
  if (dst && src) draw_sprite(dst, src, dx, dy);
}

void panel(BITMAP* src, places::PanelId p) { sprite(src, places::panel(p).x, places::panel(p).y); }

void part(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (src && dst) blit(src, dst, sx, sy, dx, dy, w, h);
}

void maskedpart(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (src && dst) masked_blit(src, dst, sx, sy, dx, dy, w, h);
}

// textout_ex, not textprintf_ex: the library's formatting takes heap memory on every call.
void text(BITMAP* dst, int tx, int ty, int colour, const char* s) {
  // A background of -1 leaves the pixels around the letters as they were.
  if (dst && s) textout_ex(dst, font, s, tx, ty, colour, -1);
}

void write(int tx, int ty, const char* s) { text(shell.buffer, tx, ty, white(), s); }

void write(places::Id at, const char* s) { write(places::at(at).x0, places::at(at).y0, s); }

void writenumber(int tx, int ty, int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 hold any.
  char number[16];
  std::snprintf(number, sizeof number, "%d", value);
  write(tx, ty, number);
}

void writenumber(places::Id at, int value) {
  writenumber(places::at(at).x0, places::at(at).y0, value);
}

void mapview(int height) {
  part(world.scroll, shell.buffer, world.x, world.y, places::VIEWX, places::VIEWY, places::VIEWW,
       height);
}

void clipview() {
  const places::Place& v = places::at(places::view);
  set_clip_rect(shell.buffer, v.x0, v.y0, v.x1, v.y1);
}

void drawpointer(int mx, int my) { sprite(shell.pointer, mx, my); }

void replace(BITMAP*& b, BITMAP* n) {
  // The old bitmap is destroyed before n is stored, so n must not be the one b already holds; a
  // null n just empties b.
  if (b) destroy_bitmap(b);
  b = n;
}

}  // namespace kit

int Modal::finish(Next n) {
  // Next::leave skips closed(), so a handler that answers it must itself wait for any key or
  // button to be let go.
  if (n == Next::close || n == Next::endpass) closed();
  return result;
}

int Modal::run() {
  bool unshown = true;  // Show::nextpass: the buffer holds a picture not presented yet
  for (;;) {
    // A close key already down on the first pass ends the screen before it is ever drawn.
    if (!closelate && closes()) return finish(Next::close);
    if (show == Show::nextpass) {
      if (unshown && shell.buffer) plat::present(shell.buffer);
      unshown = false;
    }
    int mx = 0, my = 0;
    bool down = false;
    if (mouse) {
      plat::poll_mouse();
      if (buttonfirst) down = pressed();
      mx = plat::mouse_x();
      my = plat::mouse_y();
    }
    // Without a back buffer (before the graphics mode) there is no picture to show.
    bool drawn = shell.buffer && repaint_.due(mx, my);
    // With `mouse` off the position stays 0, 0, so after the first pass only touch() makes the
    // picture due.
    if (drawn) {
      draw(mx, my);
      if (mouse) pointer(mx, my);
      over(mx, my);
      if (show == Show::drawn) plat::present(shell.buffer);
    }
    Next n = keys();
    // Leave and close return at once: the button is not read, the pass is not paced, and an
    // afterkeys picture is not presented. Next::endpass only sets `ending`.
    if (n != Next::stay && n != Next::endpass) return finish(n);
    bool ending = n == Next::endpass;
    if (drawn && show == Show::afterkeys) plat::present(shell.buffer);
    if (drawn && show == Show::nextpass) unshown = true;
    if (closelate && closes()) ending = true;
    if (mouse) {
      if (!buttonfirst) down = pressed();
      Next b = button(down, mx, my);
      // This answer wins over an `ending` set earlier in the pass, so a leave here still skips
      // closed().
      if (b != Next::stay && b != Next::endpass) return finish(b);
      ending = ending || b == Next::endpass;
    }
    if (drawn && show == Show::afterclick) {
      last(mx, my);
      plat::present(shell.buffer);
    }
    plat::pace();
    // Passing Next::close makes closed() run for endpass and closelate too, after the pace.
    if (ending) return finish(Next::close);
  }
}

}  // namespace game
