// Fuzz target: the save loader. The input changes a reference save (made once from the
// reference world after a little play); the load screen is driven by an input script that
// presses the slot key. A refused file must leave every saved global as it was; an accepted
// one is played for a few frames, saved to another slot, and that save must load again to
// exactly the state that was saved.
//
// Input: a mode byte, then changes, each [block][offset: 4 bytes LE][length][bytes]:
//   block (mod 11): 0 the header, then the ten saved blocks in file order (player, NPCs,
//   inventory, chests, cell, x, y, mine countdowns, journal, main-quest stage); the offset
//   is taken modulo the block's size and the bytes run on into the next block if need be.
//   mode bit 0: the checksum is made right after the changes (else it stays as it was);
//   bit 1: the mark is removed (a file of the older layout, read unchecked);
//   bit 2: the file is cut to the length in the 4 bytes after the mode byte (modulo the
//   full size + 2, so a file one byte too long is possible too).
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/savedstate.h"
#include "world/world.h"

using namespace game;

namespace {

constexpr long HEADER = 200, MARKAT = 100, CHECKAT = 112;

const long blocksizes[] = {HEADER,
                           sizeof(Player),
                           sizeof NPCs,
                           sizeof(Inventory),
                           sizeof Chests,
                           4,
                           4,
                           4,
                           sizeof minerest,
                           sizeof journal,
                           4};

uint32_t crc32(const unsigned char* p, long n) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t k = 0; k < 256; ++k) {
      uint32_t c = k;
      for (int b = 0; b < 8; ++b) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[k] = c;
    }
  uint32_t c = 0xFFFFFFFFu;
  for (long i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

using Saved = testsupport::SavedState;

Saved before, after;
std::string refsave;

[[noreturn]] void fail(const char* what, const char* which) {
  std::fprintf(stderr, "save target: %s (%s)\n", what, which ? which : "");
  std::abort();
}

// Presses digit `d` at once, as the save and load screens wait for it.
void pressslot(int d) {
  char text[64];
  std::snprintf(text, sizeof text, "0 down %d\n+40 up %d\n+300 end\n", d, d);
  fuzz::script(text);
}

// Starts the reference world with a game under way in the cellar.
bool startgame() {
  fuzz::begin();
  if (!fuzz::startworld()) return false;
  Players.questCount = 2;
  Players.activeQuests[0] = 1;
  Players.activeQuests[1] = 2;
  Players.gold = 77;
  for (const char* entry : welcome) updatejournal(entry);
  CurCell = 1;
  Players.posX = 265;
  Players.posY = 265;
  loadcell();
  return true;
}

void makereference() {
  if (!startgame()) std::abort();
  fuzz::play(30);
  pressslot(0);
  savegame();
  std::FILE* f = std::fopen("Save0.svg", "rb");
  if (!f) std::abort();
  refsave.assign(SAVESIZE, 0);
  if (std::fread(&refsave[0], 1, SAVESIZE, f) != static_cast<std::size_t>(SAVESIZE)) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::enter();
  if (refsave.empty()) makereference();
  if (size < 1) return 0;

  // The file.
  std::vector<uint8_t> image(refsave.begin(), refsave.end());
  uint8_t mode = data[0];
  std::size_t at = 1;
  long length = SAVESIZE;
  if ((mode & 4) && size >= 5) {
    length = static_cast<long>(get32(data + 1) % (SAVESIZE + 2));
    at = 5;
  }
  while (at + 6 <= size) {
    int block = data[at] % 11;
    long start = 0;
    for (int b = 0; b < block; ++b) start += blocksizes[b];
    long offset = start + static_cast<long>(get32(data + at + 1) % blocksizes[block]);
    std::size_t n = data[at + 5];
    at += 6;
    for (std::size_t k = 0; k < n && at < size && offset < SAVESIZE; ++k)
      image[offset++] = data[at++];
  }
  if (mode & 2) std::memset(&image[MARKAT], 0, 8);
  if (mode & 1) {
    uint32_t c = crc32(&image[HEADER], SAVESIZE - HEADER);
    for (int k = 0; k < 4; ++k) image[CHECKAT + k] = static_cast<uint8_t>(c >> (8 * k));
  }
  image.resize(static_cast<std::size_t>(length), 0);
  fuzz::writefile("Save3.svg", image.data(), image.size());

  // A game under way, then the load screen with the slot key pressed.
  if (!startgame()) std::abort();
  before.take();
  pressslot(3);
  int loaded = 0;
  try {
    loaded = loadgame();
  } catch (const headless::ScriptEnd&) {
    fail("the load screen still waited", nullptr);
  }
  headless::clear_script();
  if (!loaded) {
    if (const char* d = before.differs(false)) fail("a refused save changed the game", d);
    return 0;
  }

  // Play on, save to slot 5, disturb the game, and load slot 5 back.
  fuzz::play(40);
  after.take();
  pressslot(5);
  try {
    savegame();
  } catch (const headless::ScriptEnd&) {
    fail("the save screen still waited", nullptr);
  }
  for (const std::string& m : headless::messages())
    if (m == "Error saving file. Please try again") fail("saving failed", nullptr);
  Players.gold ^= 1;
  mqStage ^= 1;
  Players.posX ^= 64;
  pressslot(5);
  try {
    loaded = loadgame();
  } catch (const headless::ScriptEnd&) {
    fail("the load screen still waited", nullptr);
  }
  if (!loaded) fail("a game the game saved would not load", nullptr);
  if (const char* d = after.differs(true)) fail("a saved game loaded differently", d);
  headless::clear_script();
  return 0;
}
