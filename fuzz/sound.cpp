// Fuzz target: the sound reader. The input is a WAV file; plat::readwav() reads it as both
// backends' load_sound() do (the game's own reader for plain PCM files, the library's for the
// rest), and every sample value it makes is read back. Its own small setup: the library with
// no system driver; the input is written to a file in a folder of the process's own.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "mediafile.h"
#include "platform/platform.h"
#include "platform/wav.h"

namespace {

volatile unsigned long sink;  // what was read, so that the reads stay

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& file = mediafile::write("fuzz.wav", data, size);
  SAMPLE* s = plat::readwav(file.c_str());
  if (!s) return 0;
  // Every value the sample claims is there to be read.
  std::size_t values = static_cast<std::size_t>(s->len) * (s->stereo ? 2 : 1);
  unsigned long sum = 0;
  if (s->bits == 8) {
    const unsigned char* p = static_cast<const unsigned char*>(s->data);
    for (std::size_t k = 0; k < values; ++k) sum += p[k];
  } else {
    const uint16_t* p = static_cast<const uint16_t*>(s->data);
    for (std::size_t k = 0; k < values; ++k) sum += p[k];
  }
  destroy_sample(s);
  sink = sum;
  return 0;
}
