// The drawing kit of the artwork generator and the intro: colours of the one palette, flat
// shapes on Allegro memory bitmaps, surface effects lit from the top-left, tileable noise,
// and text (the built-in font, and large letters smoothed from it).
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace art {

struct Rgb {
  int r, g, b;
};
inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }

// The transparent colour of every sprite.
constexpr Rgb MAGENTA{255, 0, 255};

// The palette: every picture takes its colours from here (or mixes of them).
namespace pal {
constexpr Rgb ink{22, 18, 26};         // outlines
constexpr Rgb night{12, 12, 24};       // deepest background
constexpr Rgb slate{40, 34, 44};       // panel ground
constexpr Rgb slatelit{66, 58, 70};
constexpr Rgb wood{104, 68, 40};
constexpr Rgb woodlit{150, 104, 62};
constexpr Rgb wooddark{62, 38, 22};
constexpr Rgb gold{214, 172, 82};
constexpr Rgb goldlit{250, 226, 150};
constexpr Rgb golddark{128, 92, 40};
constexpr Rgb parchment{228, 212, 172};
constexpr Rgb parchmentdark{186, 160, 116};
constexpr Rgb stone{120, 120, 128};
constexpr Rgb stonelit{170, 170, 176};
constexpr Rgb stonedark{62, 62, 72};
constexpr Rgb grass{74, 120, 50};
constexpr Rgb grassdark{46, 84, 36};
constexpr Rgb leaf{58, 110, 44};
constexpr Rgb dirt{128, 96, 60};
constexpr Rgb sand{210, 186, 130};
constexpr Rgb water{34, 72, 128};
constexpr Rgb waterlit{86, 140, 196};
constexpr Rgb lava{240, 110, 20};
constexpr Rgb ember{255, 200, 80};
constexpr Rgb blood{136, 16, 20};
constexpr Rgb skin{226, 178, 134};
constexpr Rgb skindark{176, 122, 86};
constexpr Rgb iron{150, 154, 164};
constexpr Rgb ironlit{214, 218, 226};
constexpr Rgb irondark{76, 80, 92};
constexpr Rgb cloth{222, 214, 190};    // linen
constexpr Rgb red{168, 40, 36};
constexpr Rgb blue{50, 82, 160};
constexpr Rgb green{52, 120, 60};
constexpr Rgb purple{104, 56, 140};
constexpr Rgb white{255, 255, 255};
constexpr Rgb text{246, 234, 204};     // light text on the panels
constexpr Rgb textdim{190, 164, 110};  // labels
// Borders of everything that can be clicked: lit top and left, dark bottom and right; rows
// and slots of lists have a quieter border. These three are used for nothing else.
constexpr Rgb edgelit{236, 200, 112};
constexpr Rgb edgedark{150, 108, 44};
constexpr Rgb rowedge{112, 94, 62};
}  // namespace pal

int col(Rgb c);
Rgb rgb(int c);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb lighten(Rgb c, double t);     // towards white
Rgb darken(Rgb c, double t);      // towards black
Rgb scale(Rgb c, double f);       // each channel times f, clamped
double luma(Rgb c);               // 0..255

// --- bitmaps ---

BITMAP* make(int w, int h, Rgb fill);
BITMAP* layer(int w, int h);  // cleared to the transparent colour
bool clear(BITMAP* b, int x, int y);  // transparent or outside
Rgb get(BITMAP* b, int x, int y);
void put(BITMAP* b, int x, int y, Rgb c);
void blend(BITMAP* b, int x, int y, Rgb c, double a);  // a = 0 keeps, 1 replaces
// Makes pixels transparent (put() never writes the transparent colour itself).
void erase(BITMAP* b, int x, int y);
void eraserect(BITMAP* b, int x0, int y0, int x1, int y1);
bool save(BITMAP* b, const std::string& path);

// Owns a bitmap for the length of a scope.
class Bmp {
 public:
  Bmp() = default;
  explicit Bmp(BITMAP* b) : b_(b) {}
  ~Bmp() { if (b_) destroy_bitmap(b_); }
  Bmp(const Bmp&) = delete;
  Bmp& operator=(const Bmp&) = delete;
  Bmp(Bmp&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  Bmp& operator=(Bmp&& o) noexcept { std::swap(b_, o.b_); return *this; }
  operator BITMAP*() const { return b_; }
  BITMAP* operator->() const { return b_; }
  BITMAP* get() const { return b_; }

 private:
  BITMAP* b_ = nullptr;
};

// --- flat shapes ---

struct P {
  double x, y;
};
// A placement: local point p goes to (ox, oy) + rotation by ang (radians, clockwise on
// screen) of p scaled by s.
struct Xf {
  double ox = 0, oy = 0, ang = 0, s = 1;
  P operator()(P p) const;
  P operator()(double x, double y) const { return (*this)(P{x, y}); }
};

void rect(BITMAP* b, int x0, int y0, int x1, int y1, Rgb c);  // filled, inclusive
void box(BITMAP* b, int x0, int y0, int x1, int y1, Rgb c);   // outline, inclusive
void disc(BITMAP* b, double cx, double cy, double r, Rgb c);
void oval(BITMAP* b, double cx, double cy, double rx, double ry, Rgb c);
void ovalxf(BITMAP* b, const Xf& t, double cx, double cy, double rx, double ry, Rgb c);
void poly(BITMAP* b, const std::vector<P>& pts, Rgb c);
void polyxf(BITMAP* b, const Xf& t, const std::vector<P>& pts, Rgb c);
void stroke(BITMAP* b, double x0, double y0, double x1, double y1, double w, Rgb c);
void strokexf(BITMAP* b, const Xf& t, double x0, double y0, double x1, double y1, double w,
              Rgb c);
void polyline(BITMAP* b, const std::vector<P>& pts, double w, Rgb c);
void ring(BITMAP* b, double cx, double cy, double r0, double r1, Rgb c);
void vgrad(BITMAP* b, int x0, int y0, int x1, int y1, Rgb top, Rgb bottom);

// --- surfaces (they work on the non-transparent pixels of a layer) ---

// Rounded light from the top-left: `radius` sets how far the rounding reaches in from the
// edge, `strength` how bright the lit side and how dark the shaded side gets.
void bevel(BITMAP* l, double radius, double strength);
// A line of `c` just outside the shape.
void rim(BITMAP* l, Rgb c);
// Grain: brightness varied by noise of the given feature size (sx, sy pixels).
void grain(BITMAP* l, unsigned seed, double amount, double sx, double sy);
// Darkens `dst` where the shape of `l` (placed at x, y) falls when moved by (dx, dy).
void castshadow(BITMAP* dst, BITMAP* l, int x, int y, int dx, int dy, double dark);
// The same for a sprite: a checkered shadow only where `dst` is still transparent.
void dithershadow(BITMAP* dst, BITMAP* l, int x, int y, int dx, int dy);
void stamp(BITMAP* dst, BITMAP* l, int x, int y);  // draw_sprite

// --- noise ---

unsigned hash(int x, int y, unsigned seed);
double rnd(unsigned& state);  // 0..1
// Value noise in 0..1 with features of `cell` pixels; tileable with period `period` pixels
// when period > 0 (period must be a multiple of cell).
double noise(double x, double y, double cell, unsigned seed, int period = 0);
double fbm(double x, double y, double cell, unsigned seed, int octaves, int period = 0);

// --- text ---

constexpr int GLYPH = 8;  // the built-in font: 8 x 8
void text(BITMAP* b, int x, int y, Rgb c, const std::string& s);
void textc(BITMAP* b, int cx, int y, Rgb c, const std::string& s);  // centred on cx
// Light text with a one-pixel shadow down and right (the light comes from the top-left).
void label(BITMAP* b, int x, int y, Rgb c, const std::string& s);
void labelc(BITMAP* b, int cx, int y, Rgb c, const std::string& s);
int textwidth(const std::string& s);
// Large letters: the built-in font scaled by 2^pow2 with corners smoothed, in a new layer,
// filled with a gradient from `top` to `bottom`.
BITMAP* bigtext(const std::string& s, int pow2, Rgb top, Rgb bottom);

}  // namespace art
