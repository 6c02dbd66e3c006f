// ulvomir.exe: the self-running intro the game starts before its own start-up. A few seconds
// of animated title over a night sky; any key ends it sooner. It never waits on anything:
// without a display it ends at once, and a watchdog ends it whatever happens. Its window is
// the game's (class zedoza, titled Zedoza), and closing it ends the intro.
#include <allegro.h>
#include <unistd.h>
#include <xalleg.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "scenery.h"

namespace {

using namespace art;

constexpr int W = 1024, H = 768;
constexpr int FRAMEMS = 40;   // 25 frames a second
constexpr int FRAMES = 160;   // 6.4 seconds
constexpr int WATCHDOG = 15;  // seconds, whatever happens

const char* const TITLE = "ZEDOZA";
const char* const SUBTITLE = "a tale of swords, spells and trade";

struct Ember {
  double x, y, speed, bright;
};

// The unchanging back of every frame: the game's landscape at night, a glow where the title
// will stand.
BITMAP* sky() {
  BITMAP* b = make(W, H, pal::night);
  if (!b) return nullptr;
  vista(b, W, H, 31, true);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Rgb c = darken(get(b, x, y), 0.35);
      double d = std::hypot((x - W / 2.0) / 420, (y - 270.0) / 150);
      if (d < 1) c = mix(c, {120, 80, 50}, 0.35 * (1 - d) * (1 - d));
      put(b, x, y, c);
    }
  return b;
}

// The title's letters, each lit and outlined on its own so it can fly in by itself.
std::vector<BITMAP*> letters() {
  std::vector<BITMAP*> v;
  for (const char* p = TITLE; *p; ++p) {
    BITMAP* l = bigtext(std::string(1, *p), 3, pal::goldlit, {176, 120, 40});
    bevel(l, 4, 0.8);
    rim(l, pal::ink);
    v.push_back(l);
  }
  return v;
}

void fade(BITMAP* b, int alpha) {
  if (alpha <= 0) return;
  drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
  set_trans_blender(0, 0, 0, alpha > 255 ? 255 : alpha);
  rectfill(b, 0, 0, W - 1, H - 1, makecol(0, 0, 0));
  solid_mode();
}

void drawframe(BITMAP* buf, BITMAP* back, std::vector<Ember>& stars, const std::vector<BITMAP*>& word, int f) {
  blit(back, buf, 0, 0, 0, 0, W, H);
  double t = f * FRAMEMS / 1000.0;
  // Embers rise from the woods, flickering, and die away as they climb.
  for (Ember& s : stars) {
    s.y -= s.speed;
    s.x += std::sin(s.y * 0.02 + s.bright * 9) * 0.4;
    if (s.y < H * 0.35) s.y = H - 10;
    double life = (s.y - H * 0.35) / (H * 0.65);
    int v = static_cast<int>(255 * life * (0.6 + 0.4 * std::sin(f * 0.7 + s.bright * 40)) * std::min(1.0, t / 1.0));
    if (v > 0) putpixel(buf, static_cast<int>(s.x), static_cast<int>(s.y), makecol(v, v * 6 / 10, v / 5));
  }
  // The letters come in one after another, falling from large to their place.
  int total = 0;
  for (BITMAP* l : word) total += l->w;
  int x = W / 2 - total / 2, y = 200;
  for (size_t i = 0; i < word.size(); ++i) {
    BITMAP* l = word[i];
    double start = 1.0 + 0.28 * i, u = (t - start) / 0.5;
    if (u > 0) {
      double k = u >= 1 ? 1 : 1 - (1 - u) * (1 - u);
      double s = 2.4 - 1.4 * k;
      int w = static_cast<int>(l->w * s), h = static_cast<int>(l->h * s);
      int cx = x + l->w / 2, cy = y + l->h / 2;
      if (k < 1) {
        BITMAP* big = create_bitmap(w, h);
        if (big) {
          clear_to_color(big, makecol(255, 0, 255));
          stretch_sprite(big, l, 0, 0, w, h);
          set_trans_blender(0, 0, 0, static_cast<int>(255 * k));
          draw_trans_sprite(buf, big, cx - w / 2, cy - h / 2);
          destroy_bitmap(big);
        }
      } else {
        draw_sprite(buf, l, x, y);
      }
    }
    x += l->w;
  }
  // A glint runs along the title once it stands, then the subtitle is written out.
  double g = (t - 3.2) / 0.8;
  if (g > 0 && g < 1) {
    int gx = W / 2 - total / 2 + static_cast<int>(g * total);
    for (int k = -60; k <= 60; ++k) {
      int v = 255 - std::abs(k) * 3;
      putpixel(buf, gx + k, y + 70, makecol(v, v, v * 8 / 10));
    }
    for (int k = -20; k <= 20; ++k) putpixel(buf, gx, y + 70 + k, makecol(255, 250, 220));
  }
  if (t > 3.6) {
    std::string sub = SUBTITLE;
    size_t n = std::min(sub.size(), static_cast<size_t>((t - 3.6) * 24));
    textout_centre_ex(buf, font, sub.substr(0, n).c_str(), W / 2 + 1, 301, makecol(0, 0, 0), -1);
    textout_centre_ex(buf, font, sub.substr(0, n).c_str(), W / 2, 300, makecol(246, 234, 204), -1);
  }
  if (t > 5.4) fade(buf, static_cast<int>((t - 5.4) / 1.0 * 255));
}

// The window's close button, or the window taken away by something else (every later X call
// on it fails): the intro ends.
volatile int closed = 0;
void closebutton() { closed = 1; }
END_OF_FUNCTION(closebutton)
int xerror(Display*, XErrorEvent*) {
  closed = 1;
  return 0;
}

}  // namespace

int main() {
  // Whatever the machine does, the game is not kept waiting: the watchdog ends the intro.
  std::signal(SIGALRM, [](int) { _exit(0); });
  alarm(WATCHDOG);
  xwin_set_window_name("zedoza", "zedoza");
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return 0;
  set_window_title("Zedoza");
  LOCK_VARIABLE(closed);
  LOCK_FUNCTION(closebutton);
  set_close_button_callback(closebutton);
  if (_xwin.display) XSetErrorHandler(xerror);
  install_timer();
  bool keys = install_keyboard() == 0;
  set_color_depth(32);
  if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, W, H, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT_WINDOWED, W, H, 0, 0) != 0)
    return 0;  // no display: nothing to show
  BITMAP* back = sky();
  BITMAP* buf = create_bitmap(W, H);
  if (!back || !buf) return 0;
  std::vector<BITMAP*> word = letters();
  std::vector<Ember> stars;
  unsigned st = 77;
  for (int i = 0; i < 160; ++i) stars.push_back({rnd(st) * W, H * 0.35 + rnd(st) * H * 0.65, 0.6 + rnd(st) * 1.8, rnd(st)});
  if (keys) clear_keybuf();
  for (int f = 0; f < FRAMES; ++f) {
    drawframe(buf, back, stars, word, f);
    blit(buf, screen, 0, 0, 0, 0, W, H);
    if ((keys && keypressed()) || closed) break;
    rest(FRAMEMS);
  }
  for (BITMAP* l : word) destroy_bitmap(l);
  destroy_bitmap(buf);
  destroy_bitmap(back);
  return 0;
}
END_OF_MAIN()
