// Pictures read by the game's own BMP reader are the library loader's pictures, pixel for
// pixel: every row padding of 24-bit files, and the kinds it hands to the library.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "shell/shell.h"
#include "support/fixture.h"

namespace {

class PictureTest : public GameTest {
 protected:
  testsupport::TempDir dir;
};

// A picture of w x h pixels in colours that differ in every channel from pixel to pixel.
BITMAP* pattern(int w, int h, int depth) {
  BITMAP* b = create_bitmap_ex(depth, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      putpixel(b, x, y,
               depth == 8 ? (x * 7 + y * 3) % 256
                          : makecol_depth(depth, (x * 37 + y) % 256, (y * 53 + 11) % 256,
                                          (x * y + 200) % 256));
  return b;
}

// Loads `file` both ways and counts the pixels that differ (-1: not the same size, or only
// one of them loaded).
int differences(const char* file) {
  BITMAP* ours = game::loadpicture(file);
  BITMAP* theirs = load_bitmap(file, nullptr);
  int diff = 0;
  if (!ours || !theirs) {
    diff = ours == theirs ? 0 : -1;
  } else if (ours->w != theirs->w || ours->h != theirs->h ||
             bitmap_color_depth(ours) != bitmap_color_depth(theirs)) {
    diff = -1;
  } else {
    for (int y = 0; y < ours->h; ++y)
      for (int x = 0; x < ours->w; ++x) diff += getpixel(ours, x, y) != getpixel(theirs, x, y);
  }
  if (ours) destroy_bitmap(ours);
  if (theirs) destroy_bitmap(theirs);
  return diff;
}

TEST_F(PictureTest, TheSamePixelsAsTheLibrarysLoader) {
  struct Case {
    int w, h, depth;  // saved from a bitmap of this depth
  } cases[] = {
      {1, 1, 32}, {2, 3, 32}, {3, 2, 32}, {5, 7, 32}, {80, 80, 32}, {317, 41, 32},
      {33, 9, 8},  // a palette picture: the library reads it
  };
  PALETTE pal;
  for (int i = 0; i < 256; ++i) pal[i] = RGB{static_cast<unsigned char>(i % 64),
                                             static_cast<unsigned char>(63 - i % 64),
                                             static_cast<unsigned char>(i / 4), 0};
  for (const Case& c : cases) {
    BITMAP* b = pattern(c.w, c.h, c.depth);
    ASSERT_EQ(save_bitmap("p.bmp", b, pal), 0);
    destroy_bitmap(b);
    EXPECT_EQ(differences("p.bmp"), 0) << c.w << " x " << c.h << " from depth " << c.depth;
  }
}

// The screen decides where red, green and blue go in a 32-bit pixel: the picture comes out
// as the library's loader makes it for each order.
TEST_F(PictureTest, EveryOrderOfTheColourChannels) {
  BITMAP* b = pattern(13, 5, 32);
  ASSERT_EQ(save_bitmap("p.bmp", b, nullptr), 0);
  destroy_bitmap(b);
  const int saved[3] = {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32};
  const int orders[][3] = {{16, 8, 0}, {0, 8, 16}, {8, 16, 0}};
  for (const auto& o : orders) {
    _rgb_r_shift_32 = o[0];
    _rgb_g_shift_32 = o[1];
    _rgb_b_shift_32 = o[2];
    EXPECT_EQ(differences("p.bmp"), 0) << o[0] << " " << o[1] << " " << o[2];
  }
  _rgb_r_shift_32 = saved[0];
  _rgb_g_shift_32 = saved[1];
  _rgb_b_shift_32 = saved[2];
}

TEST_F(PictureTest, ShortAndMissingFilesLoadAsTheLibraryLoadsThem) {
  BITMAP* b = pattern(20, 10, 32);
  ASSERT_EQ(save_bitmap("whole.bmp", b, nullptr), 0);
  destroy_bitmap(b);
  std::string bytes = testsupport::readfile("whole.bmp");
  testsupport::writefile("short.bmp", bytes.substr(0, bytes.size() - 100));
  testsupport::writefile("header.bmp", bytes.substr(0, 30));
  testsupport::writefile("empty.bmp", "");
  for (const char* f : {"short.bmp", "header.bmp", "empty.bmp", "missing.bmp"})
    EXPECT_EQ(differences(f), 0) << f;
  EXPECT_EQ(game::loadpicture("missing.bmp"), nullptr);
}

// A BMP file whose header gives w x h pixels of `bits` bits, made as long as the pixels need
// (a sparse file: nothing is written past the header). `infosize` 12 is the old header with
// 16-bit sizes.
void bigpicture(const char* file, long long w, long long h, int bits, int infosize = 40) {
  std::string b = "BM";
  auto put = [&b](uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b += static_cast<char>(v >> (8 * k));
  };
  long long palette = bits <= 8 ? (infosize == 12 ? 3 : 4) << bits : 0;
  long long offset = 14 + infosize + palette;
  long long stride = ((w < 0 ? -w : w) * bits / 8 + 3) / 4 * 4;
  long long size = offset + stride * (h < 0 ? -h : h);
  put(static_cast<uint32_t>(size), 4);
  put(0, 4);
  put(static_cast<uint32_t>(offset), 4);
  put(static_cast<uint32_t>(infosize), 4);
  if (infosize == 12) {
    put(static_cast<uint32_t>(w), 2);
    put(static_cast<uint32_t>(h), 2);
    put(1, 2);
    put(static_cast<uint32_t>(bits), 2);
  } else {
    put(static_cast<uint32_t>(w), 4);
    put(static_cast<uint32_t>(h), 4);
    put(1, 2);
    put(static_cast<uint32_t>(bits), 2);
    for (int k = 0; k < 6; ++k) put(0, 4);
  }
  testsupport::writefile(file, b);
  ASSERT_EQ(truncate(file, size), 0);
}

// An 8-bit (or 4-bit) run-length picture of w x h with a palette of four colours and the
// given pixel stream.
std::string runlength(int w, int h, const std::string& stream, int bits = 8) {
  std::string b = "BM";
  auto put = [&b](uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b += static_cast<char>(v >> (8 * k));
  };
  put(static_cast<uint32_t>(70 + stream.size()), 4);
  put(0, 4);
  put(70, 4);  // 14 + 40 + four colours of 4 bytes
  put(40, 4);
  put(static_cast<uint32_t>(w), 4);
  put(static_cast<uint32_t>(h), 4);
  put(1, 2);
  put(static_cast<uint32_t>(bits), 2);
  put(bits == 8 ? 1 : 2, 4);
  for (int k = 0; k < 5; ++k) put(0, 4);
  for (uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) put(c, 4);
  return b + stream;
}

}  // namespace

// The library's run-length reader keeps no bounds: a picture whose runs stay in their rows
// loads as the library loads it, one whose runs would be written past them is refused.
TEST_F(PictureTest, RunLengthPicturesLoadOnlyWhenTheirRunsStayInside) {
  using std::string;
  struct Case {
    const char* what;
    string bytes;
    bool loads;
  } cases[] = {
      {"runs and literals, line by line",
       runlength(4, 2, string("\x04\x01\x00\x00\x00\x03\x01\x02\x03\x00\x00\x00\x00\x01", 14)),
       true},
      {"4-bit runs", runlength(6, 1, string("\x06\x12\x00\x01", 4), 4), true},
      {"a run past the row's end", runlength(4, 2, string("\xff\x01\x00\x01", 4)), false},
      {"a jump above the top row", runlength(4, 2, string("\x00\x02\x00\x05\x02\x01\x00\x01", 8)), false},
      {"literals past the row's end", runlength(4, 1, string("\x00\x09", 2) + string(10, '\x01')), false},
      {"no end mark: the reader goes on past the file's end", runlength(300, 2, ""), false},
      {"stored top-down", runlength(4, -2, string("\x04\x01\x00\x01", 4)), false},
      // Found by the picture fuzz target: 4-bit runs with a bit count of 0, 54 x 40.
      {"runs of 0xca past a row of 54",
       string("BM\x4e\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x36\0\0\0\x28\0\0\0\x03\0\0\0\x02\0\0\0"
              "\x01\x91\0\x18\0\0\0\0\0\x18\0\0\0", 47) +
           string(14, '\xca') + string("\0\0\0\x03\0\0\0\x01\0\x01\0\x6b\x50\x3c\x72\0\0\0", 18),
       false},
  };
  for (const Case& c : cases) {
    testsupport::writefile("rle.bmp", c.bytes);
    BITMAP* b = game::loadpicture("rle.bmp");
    EXPECT_EQ(b != nullptr, c.loads) << c.what;
    if (b) destroy_bitmap(b);
    if (c.loads) {
      EXPECT_EQ(differences("rle.bmp"), 0) << c.what;
    }
  }
}

// A picture whose header truthfully gives a size no bitmap can be made for (the library
// works out the bytes in an int, and 32768 x 32768 x 4 wraps to nothing) is refused by both
// readers, before anything is made for it.
TEST_F(PictureTest, APictureTooLargeToMakeIsRefused) {
  struct Case {
    const char* what;
    long long w, h;
    int bits, infosize;
  } cases[] = {
      {"24-bit, 32768 x 32768", 32768, 32768, 24, 40},
      {"24-bit, stored top-down", 32768, -32768, 24, 40},
      {"8-bit, 32768 x 32768 (the library's reader)", 32768, 32768, 8, 40},
      {"the old header, 65535 x 65535", 65535, 65535, 24, 12},
      {"24-bit, 70000 x 1", 70000, 1, 24, 40},
  };
  for (const Case& c : cases) {
    bigpicture("big.bmp", c.w, c.h, c.bits, c.infosize);
    EXPECT_EQ(game::loadpicture("big.bmp"), nullptr) << c.what;
  }
}

namespace {

// An uncompressed 8-bit picture of 4 x 1 pixels whose palette holds only two colours (red,
// green), the pixels indexes 0, 1, 2 and 255.
std::string shortpalette() {
  std::string b = "BM";
  auto put = [&b](uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b += static_cast<char>(v >> (8 * k));
  };
  put(14 + 40 + 8 + 4, 4);
  put(0, 4);
  put(14 + 40 + 8, 4);
  put(40, 4);
  put(4, 4);
  put(1, 4);
  put(1, 2);
  put(8, 2);
  for (int k = 0; k < 6; ++k) put(0, 4);
  put(0xFF0000, 4);
  put(0x00FF00, 4);
  for (int index : {0, 1, 2, 255}) put(static_cast<uint32_t>(index), 1);
  return b;
}

// Leaves the stack below this frame full of a pattern, as earlier calls leave it full of
// whatever they held.
__attribute__((noinline)) void dirtystack() {
  volatile unsigned char junk[64 * 1024];
  for (std::size_t k = 0; k < sizeof junk; ++k) junk[k] = static_cast<unsigned char>(0x5A ^ k);
}

}  // namespace

// The library's reader takes the palette entries a file does not give from memory it never
// cleared: a pixel of such an index came out in a colour of whatever lay there. Entries the
// file leaves out are black.
TEST_F(PictureTest, PaletteEntriesTheFileLeavesOutAreBlack) {
  testsupport::writefile("short.bmp", shortpalette());
  for (int attempt = 0; attempt < 3; ++attempt) {
    dirtystack();
    BITMAP* b = game::loadpicture("short.bmp");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->w, 4);
    EXPECT_EQ(getpixel(b, 0, 0), makecol(255, 0, 0));
    EXPECT_EQ(getpixel(b, 1, 0), makecol(0, 255, 0));
    EXPECT_EQ(getpixel(b, 2, 0), makecol(0, 0, 0)) << "index 2";
    EXPECT_EQ(getpixel(b, 3, 0), makecol(0, 0, 0)) << "index 255";
    destroy_bitmap(b);
  }
}
