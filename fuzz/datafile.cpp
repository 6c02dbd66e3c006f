// Fuzz target: one data file (chosen when the target is built, FUZZED_FILE = refworld::File)
// replaced by the input, the other files those of the reference world; then loadmap(),
// every cell that can be built, and a few hundred frames of play across them.
//
// The input is the file's first bytes. For the two files whose tables lie far apart the
// input is split: its first HEAD bytes are the start of the file, the rest is written at
// TAIL, with a hole (zeros) between:
//   world file: the counts and cells 0..15, then the doors, chests and trailing count;
//   TALK.ovd:   the count and topics 0..15, then the script texts.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "harness.h"
#include "robustness/refworld.h"
#include "world/world.h"

#ifndef FUZZED_FILE
#error "FUZZED_FILE names the file this target fuzzes"
#endif

namespace {

struct Split {
  std::size_t head, tail;
};

Split split(int file) {
  switch (file) {
    case refworld::World:
      return {12 + 16 * sizeof(game::Cell), 12 + sizeof game::Cells};
    case refworld::Talk:
      return {4 + 16 * 360, 4 + 360 * 1000};
    default:
      return {SIZE_MAX, SIZE_MAX};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::enter();
  fuzz::begin();
  Split s = split(FUZZED_FILE);
  const char* name = refworld::filename(FUZZED_FILE);
  std::FILE* f = std::fopen(name, "wb");
  if (!f) return 0;
  std::size_t head = size < s.head ? size : s.head;
  (void)std::fwrite(data, 1, head, f);
  if (size > head) {
    (void)std::fseek(f, static_cast<long>(s.tail), SEEK_SET);  // the gap reads as zeros
    (void)std::fwrite(data + head, 1, size - head, f);
  }
  std::fclose(f);
  if (fuzz::startworld()) fuzz::tour(200);
  return 0;
}
