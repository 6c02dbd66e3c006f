// Fuzz target: the picture reader. The input is a BMP file; loadpicture() reads it as the
// game reads every picture (the game's own reader for plain 24-bit files, the library's for
// the rest), and every pixel of a picture it makes is read back. Its own small setup: the
// library with no system driver and 32-bit colour; the input is written to a file in a
// folder of the process's own.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

std::string folder, file;  // the process's own folder, the input's file in it
volatile unsigned long sink;  // what was read, so that the reads stay

void leave() {
  if (folder.empty()) return;
  std::remove(file.c_str());
  rmdir(folder.c_str());
}

void setup() {
  if (!folder.empty()) return;
  char tmpl[] = "/tmp/zedoza-fuzz-picture-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  folder = tmpl;
  file = folder + "/fuzz.bmp";
  std::atexit(leave);
  if (!plat::init_system()) std::abort();
  set_color_depth(32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  setup();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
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
