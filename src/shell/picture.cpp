// Loading a BMP picture in one read. The library's loader takes every byte through a call
// of its own and then converts the picture to the screen's depth a pixel at a time, which
// made most of the start-up time; uncompressed 24-bit pictures, what the game's pictures
// are, are read here straight into a 32-bit bitmap, with the very pixels the library's
// loader gives. Every other kind of BMP goes to the library.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "shell/shell.h"

namespace game {

namespace {

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The whole file, or empty when it cannot be read.
std::vector<unsigned char> readall(const char* file) {
  std::vector<unsigned char> bytes;
  std::FILE* f = std::fopen(file, "rb");
  if (!f) return bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long n = std::ftell(f);
    if (n > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<std::size_t>(n));
      if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
  }
  std::fclose(f);
  return bytes;
}

// A bottom-up, uncompressed, 24-bit picture with a plain 40-byte header and its pixels right
// after it, that the file holds whole, converted into a new bitmap of the current depth (32); null for anything else.
BITMAP* fromplain24(const std::vector<unsigned char>& b) {
  constexpr std::size_t FILEHEADER = 14, INFOHEADER = 40;
  if (b.size() < FILEHEADER + INFOHEADER || b[0] != 'B' || b[1] != 'M') return nullptr;
  const unsigned char* info = b.data() + FILEHEADER;
  uint32_t offset = le32(b.data() + 10);
  int32_t w = static_cast<int32_t>(le32(info + 4)), h = static_cast<int32_t>(le32(info + 8));
  if (le32(info) != INFOHEADER || le16(info + 12) != 1 || le16(info + 14) != 24 ||
      le32(info + 16) != 0 || w <= 0 || h <= 0 || w > 65536 || h > 65536)
    return nullptr;
  std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~static_cast<std::size_t>(3);
  // Pixels right after the headers, as the library reads them.
  if (offset != FILEHEADER + INFOHEADER ||
      (b.size() - offset) / stride < static_cast<std::size_t>(h))
    return nullptr;
  if (get_color_depth() != 32) return nullptr;
  BITMAP* bmp = create_bitmap(w, h);
  if (!bmp) return nullptr;
  if (!is_memory_bitmap(bmp) || bitmap_color_depth(bmp) != 32) {
    destroy_bitmap(bmp);
    return nullptr;
  }
  const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
  for (int32_t row = 0; row < h; ++row) {
    const unsigned char* p = b.data() + offset + stride * static_cast<std::size_t>(h - 1 - row);
    uint32_t* out = reinterpret_cast<uint32_t*>(bmp->line[row]);
    for (int32_t k = 0; k < w; ++k, p += 3)
      out[k] = static_cast<uint32_t>(p[2]) << rs | static_cast<uint32_t>(p[1]) << gs |
               static_cast<uint32_t>(p[0]) << bs;
  }
  return bmp;
}

}  // namespace

BITMAP* loadpicture(const char* file) {
  std::vector<unsigned char> bytes = readall(file);
  if (bytes.empty()) return nullptr;
  if (BITMAP* b = fromplain24(bytes)) return b;
  return load_bitmap(file, nullptr);
}

}  // namespace game
