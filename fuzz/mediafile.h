// What the picture and sound fuzz targets share: a small setup of their own (the library
// with no system driver, in 32-bit colour, and none of the world) and the input written to a
// file in a folder of the process's own, for the readers that take a file's name.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/platform.h"

namespace mediafile {

// Writes the input as the file `name` (e.g. "fuzz.bmp") in the process's folder, made and
// the library brought up on the first call; the file's path.
inline const std::string& write(const char* name, const uint8_t* data, std::size_t size) {
  static std::string folder, file;
  if (folder.empty()) {
    char tmpl[] = "/tmp/zedoza-fuzz-media-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    folder = tmpl;
    file = folder + "/" + name;
    std::atexit([] {
      std::remove(file.c_str());
      rmdir(folder.c_str());
    });
    if (!plat::init_system()) std::abort();
    set_color_depth(32);
  }
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return file;
}

}  // namespace mediafile
