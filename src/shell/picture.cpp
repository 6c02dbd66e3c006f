// Loading a BMP picture in one read. The library's loader takes every byte through a call
// of its own and then converts the picture to the screen's depth a pixel at a time, which
// made most of the start-up time; uncompressed 24-bit pictures, what the game's pictures
// are, are read here straight into a 32-bit bitmap, with the very pixels the library's
// loader gives. Every other kind of BMP goes to the library, unless it would make the
// library write outside the bitmap it makes: a picture larger than any the game can hold
// (the library works out a bitmap's bytes in an int, and a size that wraps gets a block
// far too small for its rows), or run-length pixels that run past their rows (the library
// checks none). Those are refused before anything is made for them. The library is given a
// cleared palette, so that the colours a file's palette leaves out are black.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"

namespace game {

namespace {

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The largest picture: 16384 pixels a side, 16 M pixels (64 MB in 32-bit colour) in all.
// The game's own pictures are at most 1024 x 768.
constexpr long long MAXSIDE = 16384, MAXPIXELS = 4096LL * 4096;

bool makeable(long long w, long long h) {
  return w > 0 && h > 0 && w <= MAXSIDE && h <= MAXSIDE && w * h <= MAXPIXELS;
}

// Whether the library's run-length reader, fed this stream from the file's current place,
// writes only inside the w x h pixels of the bitmap it makes. It keeps no bounds of its own:
// this follows its steps (a run, the end of a line or of the picture, a jump, literal
// pixels) and says no at the first write outside, and when the stream runs on past the end
// of the file (where the library would go on with whatever its reads give back at the end).
// `four`: 4-bit pixels, literal ones read two bytes for four pixels.
bool runsinside(std::FILE* f, long long w, long long h, bool four) {
  bool past = false;
  auto next = [f, &past]() -> unsigned {
    int c = std::getc(f);
    if (c == EOF) past = true;
    return c == EOF ? 0u : static_cast<unsigned>(c);
  };
  long long line = h - 1;
  for (bool endpicture = false; !endpicture;) {
    long long pos = 0;
    for (bool endline = false; !endline && !endpicture;) {
      unsigned count = next(), val = next();
      unsigned written = count;
      if (count == 0) {
        if (val == 0) {
          endline = true;
        } else if (val == 1) {
          endpicture = true;
        } else if (val == 2) {
          pos += next();
          line -= next();
        } else {
          written = val;
          if (four) {
            for (unsigned j = 0; j < val; j += 4) next(), next();
          } else {
            for (unsigned j = 0; j < val + val % 2; ++j) next();
          }
        }
      }
      if (past) return false;
      if (written > 0 && (line < 0 || line >= h || pos + written > w)) return false;
      pos += written;
      if (pos - 1 > w) endline = true;
    }
    if (--line < 0) endpicture = true;
  }
  return true;
}

// Whether the library can read this file without writing outside what it makes: a size a
// bitmap can be made for, a palette that ends inside the file (the library skips to the
// pixels one byte at a time), and run-length pixels that stay inside their rows. A file
// that is no BMP at all is left to the library, which refuses it.
bool libraryreads(std::FILE* f) {
  unsigned char head[30];
  std::size_t n = std::fread(head, 1, sizeof head, f);
  if (n < 18 || head[0] != 'B' || head[1] != 'M') return true;
  uint32_t infosize = le32(head + 14);
  if (infosize != 12 && infosize != 40) return true;  // the library reads no other header
  if (n < 26 + (infosize == 40 ? 4u : 0u)) return false;
  long long w, h;
  unsigned compression = 0;
  if (infosize == 12) {
    w = le16(head + 18);
    h = le16(head + 20);
  } else {
    w = static_cast<int32_t>(le32(head + 18));
    h = static_cast<int32_t>(le32(head + 22));
    unsigned char more[4];
    if (std::fread(more, 1, 4, f) != 4) return false;
    compression = le32(more);
  }
  // The library makes its bitmap with the height as the file gives it, so a picture stored
  // top-down (a negative height) never loads there; it is not handed over at all.
  if (h < 0 || !makeable(w, h)) return false;
  const long headerend = 14 + static_cast<long>(infosize);
  const uint32_t pixelsat = le32(head + 10);
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  long size = std::ftell(f);
  if (size < 0 || pixelsat > static_cast<uint32_t>(size)) return false;
  constexpr unsigned RLE8 = 1, RLE4 = 2;
  if (compression != RLE8 && compression != RLE4) return true;
  long start = pixelsat > static_cast<uint32_t>(headerend) ? static_cast<long>(pixelsat) : headerend;
  if (std::fseek(f, start, SEEK_SET) != 0) return false;
  return runsinside(f, w, h, compression == RLE4);
}

// One row of 24-bit pixels (blue, green, red) into a row of the 32-bit bitmap.
void convertrow(const unsigned char* p, uint32_t* out, int w) {
  const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
  if (rs == 16 && gs == 8 && bs == 0) {
    // The usual layout is the file's byte order: four bytes read as one little-endian word,
    // less the fourth (the row buffer has a byte to spare after the last pixel).
    for (int k = 0; k < w; ++k, p += 3) {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      out[k] = v & 0xFFFFFFu;
    }
    return;
  }
  if (rs == 0 && gs == 8 && bs == 16) {  // the reverse order: the same word, bytes swapped
    for (int k = 0; k < w; ++k, p += 3) {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      out[k] = __builtin_bswap32(v) >> 8;
    }
    return;
  }
  for (int k = 0; k < w; ++k, p += 3)
    out[k] = static_cast<uint32_t>(p[2]) << rs | static_cast<uint32_t>(p[1]) << gs |
             static_cast<uint32_t>(p[0]) << bs;
}

// A bottom-up, uncompressed, 24-bit picture with a plain 40-byte header and its pixels right
// after it, that the file holds whole, read row by row into a new bitmap of the current
// depth (32); null for anything else.
BITMAP* fromplain24(std::FILE* f) {
  constexpr long FILEHEADER = 14, INFOHEADER = 40;
  unsigned char head[FILEHEADER + INFOHEADER];
  if (std::fread(head, 1, sizeof head, f) != sizeof head || head[0] != 'B' || head[1] != 'M')
    return nullptr;
  const unsigned char* info = head + FILEHEADER;
  int32_t w = static_cast<int32_t>(le32(info + 4)), h = static_cast<int32_t>(le32(info + 8));
  // Pixels right after the headers, as the library reads them.
  if (le32(head + 10) != FILEHEADER + INFOHEADER || le32(info) != INFOHEADER ||
      le16(info + 12) != 1 || le16(info + 14) != 24 || le32(info + 16) != 0 || w <= 0 ||
      h <= 0 || !makeable(w, h))
    return nullptr;
  long stride = (static_cast<long>(w) * 3 + 3) & ~3L;
  if (std::fseek(f, 0, SEEK_END) != 0) return nullptr;
  long size = std::ftell(f);
  if (size < 0 || (size - FILEHEADER - INFOHEADER) / stride < h) return nullptr;
  if (std::fseek(f, FILEHEADER + INFOHEADER, SEEK_SET) != 0) return nullptr;
  if (get_color_depth() != 32) return nullptr;
  BITMAP* bmp = create_bitmap(w, h);
  if (!bmp) return nullptr;
  std::vector<unsigned char> row(static_cast<std::size_t>(stride) + 1);
  bool ok = is_memory_bitmap(bmp) && bitmap_color_depth(bmp) == 32;
  for (int32_t r = h - 1; ok && r >= 0; --r) {
    ok = std::fread(row.data(), 1, static_cast<std::size_t>(stride), f) ==
         static_cast<std::size_t>(stride);
    if (ok) convertrow(row.data(), reinterpret_cast<uint32_t*>(bmp->line[r]), w);
  }
  if (ok) return bmp;
  destroy_bitmap(bmp);
  return nullptr;
}

}  // namespace

BITMAP* loadpicture(const char* file) {
  // Only a regular file of a size the game reads, opened without waiting: a FIFO by the
  // picture's name would hang the start, a huge file would be read whole by the library.
  std::FILE* f = plat::fopenregular(file, plat::filelimit);
  if (!f) return nullptr;
  if (!libraryreads(f)) {
    std::fclose(f);
    return nullptr;
  }
  std::rewind(f);
  BITMAP* b = fromplain24(f);
  std::fclose(f);
  if (b) return b;
  // The library takes the palette entries a file leaves out from the palette it is given,
  // and its own is never cleared: given a cleared one, they are black, never whatever lay in
  // memory.
  PALETTE palette = {};
  return load_bitmap(file, palette);
}

}  // namespace game
