// zedoza-icon OUTDIR: the desktop icon, a moonlit landscape behind a golden Z on a rounded
// square, drawn once at 256 pixels and averaged down to each size desktops use; written as
// OUTDIR/NxN/zedoza.png (RGBA, transparent corners).
#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "canvas.h"
#include "scenery.h"

namespace {

// draw() and shrink() both index the flat pixel vector as y * big + x, so this one number is the
// picture's size and its row stride.
constexpr int big = 256;
constexpr int sizes[] = {16, 32, 48, 64, 128, 256};

// Colour keeps the bitmap's 0 to 255 scale and is not multiplied by a, the coverage from 0 to 1;
// shrink() does that.
struct Rgba {
  double r, g, b, a;
};

// The rounded square's coverage of the pixel (x, y) at 256 pixels: 4 x 4 samples.
double inside(int x, int y) {
  const double r = 44, lo = 8, hi = big - 8;
  int in = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      // The sample is clamped to the square 52..204 and must lie within 44 of the result. Along a
      // straight side that adds nothing to the box test, but near a corner it measures from the
      // arc's centre: (9, 9) is about 61 from (52, 52), so it is out.
      double cx = std::fmin(std::fmax(px, lo + r), hi - r), cy = std::fmin(std::fmax(py, lo + r), hi - r);
      if (px >= lo && px <= hi && py >= lo && py <= hi && std::hypot(px - cx, py - cy) <= r) ++in;
    }
  return in / 16.0;
}

std::vector<Rgba> draw() {
  art::Bmp b(art::make(big, big, art::pal::night));
  art::vista(b, big, big, 7, true);
  art::title(b, "Z", 4, big / 2 + 20, 70, art::pal::goldlit, art::pal::golddark);
  std::vector<Rgba> px(big * big);
  for (int y = 0; y < big; ++y)
    for (int x = 0; x < big; ++x) {
      art::Rgb c = art::get(b, x, y);
      double a = inside(x, y);
      // The rim: the last 7 pixels inside the square, gold lit from the top-left.
      bool rim = a > 0 && (inside(x - 7, y) < 1 || inside(x + 7, y) < 1 || inside(x, y - 7) < 1 ||
                           inside(x, y + 7) < 1);
      // The weight of the lit gold falls from 1 at (0, 0) to 2/512 at (255, 255).
      if (rim) c = art::mix(art::pal::golddark, art::pal::goldlit, (big * 2.0 - x - y) / (big * 2.0));
      px[y * big + x] = {double(c.r), double(c.g), double(c.b), a};
    }
  return px;
}

// Each pixel of the smaller picture averages the part of the big one it covers, weighted by
// cover and alpha.
std::vector<unsigned char> shrink(const std::vector<Rgba>& src, int n) {
  std::vector<unsigned char> out(n * n * 4);
  double f = double(big) / n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double r = 0, g = 0, bl = 0, a = 0, w = 0;
      // At n = 48, f is 5.33, so column 1 covers 5.33 to 10.67 and reads columns 5 to 10: the two
      // ends weigh 0.67 and the four between weigh 1. The test against big stops a rounded-up ceil
      // from reading past the picture.
      for (int sy = int(y * f); sy < std::ceil((y + 1) * f) && sy < big; ++sy)
        for (int sx = int(x * f); sx < std::ceil((x + 1) * f) && sx < big; ++sx) {
          double wx = std::fmin(sx + 1, (x + 1) * f) - std::fmax(sx, x * f);
          double wy = std::fmin(sy + 1, (y + 1) * f) - std::fmax(sy, y * f);
          double k = wx * wy;
          const Rgba& p = src[sy * big + sx];
          r += p.r * p.a * k, g += p.g * p.a * k, bl += p.b * p.a * k, a += p.a * k, w += k;
        }
      unsigned char* o = &out[(y * n + x) * 4];
      // Dividing by the summed alpha undoes the weighting, so edge pixels keep the colour inside
      // the square instead of mixing in the landscape outside it. With no cover at all there is
      // nothing to divide by, and the pixel becomes transparent black.
      o[0] = static_cast<unsigned char>(a > 0 ? std::lround(r / a) : 0);
      o[1] = static_cast<unsigned char>(a > 0 ? std::lround(g / a) : 0);
      o[2] = static_cast<unsigned char>(a > 0 ? std::lround(bl / a) : 0);
      o[3] = static_cast<unsigned char>(std::lround(255 * a / w));
    }
  return out;
}

bool writepng(const std::string& path, const std::vector<unsigned char>& rgba, int n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error jumps back here with a nonzero value, which makes ok false and falls through to
  // the clean-up below.
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, n, n, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < n; ++y) png_write_row(png, &rgba[y * n * 4]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed even after an error; its result counts because
  // buffered bytes may only fail to reach the disk here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) {
    std::fprintf(stderr, "zedoza-icon: Allegro did not start\n");
    return 1;
  }
  set_color_depth(32);
  std::vector<Rgba> px = draw();
  std::string out = argv[1];
  // mkdir makes one level, so the parent must exist. Its result is not checked: an existing folder
  // is fine, and a missing one shows up when writepng() cannot open its file.
  mkdir(out.c_str(), 0755);
  for (int n : sizes) {
    std::string dir = out + "/" + std::to_string(n) + "x" + std::to_string(n);
    mkdir(dir.c_str(), 0755);
    if (!writepng(dir + "/zedoza.png", shrink(px, n), n)) {
      std::fprintf(stderr, "zedoza-icon: could not write %s/zedoza.png\n", dir.c_str());
      return 1;
    }
  }
  allegro_exit();
  return 0;
}
