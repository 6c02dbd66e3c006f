// The CRC-32 of the game's saves, in the fuzz targets: the linker's --wrap hands the game's
// calls to zlib's crc32() to this one, the same checksum by libdeflate, which uses the
// processor's carry-less multiply and is two to three times faster. The save target checks
// a save of a megabyte two or three times an input; how fast the checksum is, is not what it
// tests. Before the first use, both are made to agree on a few lengths.
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" {
uLong __real_crc32(uLong crc, const Bytef* buf, uInt len);

uLong __wrap_crc32(uLong crc, const Bytef* buf, uInt len) {
  static const bool agree = [] {
    static unsigned char test[70001];
    for (unsigned k = 0; k < sizeof test; ++k) test[k] = static_cast<unsigned char>(k * 131 + 7);
    for (uInt n : {0u, 1u, 15u, 64u, 255u, 4096u, 70001u})
      if (libdeflate_crc32(0, test, n) != __real_crc32(0, test, n) ||
          libdeflate_crc32(0x12345678u, test, n) != __real_crc32(0x12345678u, test, n))
        return false;
    return true;
  }();
  if (!agree) std::abort();
  if (!buf) return __real_crc32(crc, buf, len);  // zlib's way of asking for the first value
  return libdeflate_crc32(static_cast<uint32_t>(crc), buf, len);
}
}
