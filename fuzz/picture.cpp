// Fuzz target: the picture reader. The input is a BMP file; loadpicture() reads it as the
// game reads every picture (the game's own reader for plain 24-bit files, the library's for
// the rest), and every pixel of a picture it makes is read back. Its own small setup: the
// library with no system driver and 32-bit colour; the input is written to a file in a
// folder of the process's own.
#include <allegro.h>

#include <cstdint>
#include <string>

#include "mediafile.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

volatile unsigned long sink;  // what was read, so that the reads stay

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& file = mediafile::write("fuzz.bmp", data, size);
  BITMAP* b = game::loadpicture(file.c_str());
  if (!b) return 0;
  // Every row the picture claims is there to be read.
  unsigned long sum = 0;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) sum += static_cast<unsigned long>(getpixel(b, x, y));
  destroy_bitmap(b);
  sink = sum;
  return 0;
}
