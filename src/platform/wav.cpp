// WAV sounds read in one go. The library's loader takes every 16-bit value through a call
// of its own, which made most of the start-up time once the game had its real music; plain
// PCM files are read here into the very sample the library's loader makes (16-bit values
// stored unsigned, as the library keeps them). Anything else goes to the library.
#include "platform/wav.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

namespace {

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The whole file, when it is a regular file of a size the game reads (a FIFO would hang the
// start, and a huge file would be more memory than there is); empty otherwise.
std::vector<unsigned char> readall(const char* file) {
  std::vector<unsigned char> bytes;
  std::FILE* f = fopenregular(file, filelimit);
  if (!f) return bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long n = std::ftell(f);
    if (n > 0 && n <= filelimit && std::fseek(f, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<std::size_t>(n));
      if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
  }
  std::fclose(f);
  return bytes;
}

// "RIFF", "WAVE", then a 16-byte PCM "fmt " chunk and a "data" chunk that the file holds
// whole, with nothing but other whole chunks between or after them; null for anything else.
SAMPLE* plainpcm(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  int channels = 0, bits = 0;
  long freq = 0;
  const unsigned char* data = nullptr;
  std::size_t datalen = 0, at = 12;
  int datachunks = 0;
  while (at + 8 <= b.size()) {
    const unsigned char* chunk = b.data() + at;
    std::size_t len = le32(chunk + 4);
    if (len > b.size() - at - 8) return nullptr;  // a chunk the file does not hold whole
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len != 16 || le16(chunk + 8) != 1 || data) return nullptr;
      channels = le16(chunk + 10);
      freq = static_cast<long>(le32(chunk + 12));
      bits = le16(chunk + 22);
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return nullptr;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (channels == 0 || ++datachunks > 1) return nullptr;
      data = chunk + 8;
      datalen = len;
    }
    if (len % 2 != 0) return nullptr;  // a padded chunk: left to the library
    at += 8 + len;
  }
  if (at != b.size() || !data || freq <= 0 || freq > 1000000) return nullptr;
  std::size_t unit = static_cast<std::size_t>(bits / 8 * channels);
  if (datalen % unit != 0) return nullptr;
  // The library marks a stereo sample with its TRUE, -1.
  SAMPLE* s = create_sample(bits, channels == 2 ? TRUE : FALSE, static_cast<int>(freq),
                            static_cast<int>(datalen / unit));
  if (!s) return nullptr;
  if (bits == 8) {
    std::memcpy(s->data, data, datalen);
  } else {
    uint16_t* out = static_cast<uint16_t*>(s->data);
    for (std::size_t k = 0; k < datalen / 2; ++k) out[k] = le16(data + 2 * k) ^ 0x8000;
  }
  return s;
}

}  // namespace

SAMPLE* readwav(const char* file) {
  std::vector<unsigned char> bytes = readall(file);
  if (bytes.empty()) return nullptr;
  if (SAMPLE* s = plainpcm(bytes)) return s;
  return load_sample(file);
}

}  // namespace plat
