// Reads the six data files, whole and once, into their tables (and the world file again for
// the scripts that reload it).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data.h"
#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

// Whether n bytes at p are all zero (every byte equal to the one before it, the first 0).
bool zeros(const unsigned char* p, std::size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

// The tables are mostly zeros, and so are the files: a table page that was never written is
// not resident, and stays so when the file has only zeros for it. So each page's part of
// the file is copied only when it holds something; where the file holds zeros the table is
// cleared only if it holds something else (what an earlier read or a run wrote there).
constexpr std::size_t PAGE = 4096;
void store(unsigned char* to, const unsigned char* from, std::size_t n) {
  if (!zeros(from, n))
    std::memcpy(to, from, n);
  else if (!zeros(to, n))
    std::memset(to, 0, n);
}

// Reads up to `size` bytes into `dest`, in pieces that end on the table's page boundaries;
// a short file leaves the rest as it was.
void readblock(std::FILE* f, void* dest, std::size_t size) {
  if (!dest) {
    (void)std::fseek(f, static_cast<long>(size), SEEK_CUR);
    return;
  }
  alignas(PAGE) unsigned char piece[16 * PAGE];
  unsigned char* to = static_cast<unsigned char*>(dest);
  for (std::size_t done = 0; done < size;) {
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(to + done);
    std::size_t want = sizeof piece - at % PAGE;
    if (want > size - done) want = size - done;
    std::size_t got = std::fread(piece, 1, want, f);
    for (std::size_t k = 0; k < got;) {
      std::size_t n = PAGE - (at + k) % PAGE;
      if (n > got - k) n = got - k;
      store(to + done + k, piece + k, n);
      k += n;
    }
    done += got;
    if (got < want) break;
  }
}

void readcount(std::FILE* f, int32_t* counter) {
  int32_t v;
  if (std::fread(&v, 1, sizeof v, f) == sizeof v) *counter = v;
}

void erroropening() { plat::print("Error Making or Opening File"); }

// A data file: a regular file of a size the game reads (a FIFO by its name would hang the
// start, a folder would read as empty); null with errno when there is none.
std::FILE* opendata(const char* file) { return plat::fopenregular(file, plat::filelimit); }

}  // namespace

void notfoundmessage(const char* file) {
  int err = errno;
  std::string text = err == ENOENT || err == 0
                         ? std::string(file) + " not found. Visit " + website + " for file"
                         : std::string(file) + " cannot be read: " + plat::whynot(err);
  messagebox(text.c_str());
}

int readworldfile(Cell* cells, Door* doors, Chest* chests) {
  std::FILE* f = opendata(data.FileName);
  if (!f) return 0;
  readcount(f, &data.UsedCells);
  readcount(f, &data.UsedDoors);
  readcount(f, &data.UsedChests);
  readblock(f, cells, sizeof(Cell) * CELLS);
  readblock(f, doors, sizeof(Door) * DOORS);
  readblock(f, chests, sizeof(Chest) * CHESTS);
  readcount(f, &data.UsedArray);
  std::fclose(f);
  return 1;
}

int loadmap() {
  if (!readworldfile(world.Cells, world.Doors, goods.Chests)) {
    notfoundmessage("Zedoza.ovd");  // spelt so whatever FileName holds
    return 0;
  }

  std::FILE* f = opendata("OBJECTS.ovd");
  if (!f) {
    notfoundmessage("OBJECTS.ovd");
    return 0;
  }
  readcount(f, &data.UsedObjects);
  readblock(f, goods.Items, sizeof goods.Items);
  std::fclose(f);

  f = opendata("PEOPLE.ovd");
  if (!f) {
    notfoundmessage("PEOPLE.ovd");
    return 0;
  }
  readcount(f, &data.UsedNpcs);
  readblock(f, people.NPCs, sizeof people.NPCs);
  std::fclose(f);

  f = opendata("TALK.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &data.UsedTopics);
  readblock(f, dialogue.Topics, sizeof dialogue.Topics);
  readblock(f, story.scripts, sizeof story.scripts);
  std::fclose(f);

  f = opendata("Magic.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &data.UsedSpells);
  readblock(f, people.Spells, sizeof people.Spells);
  std::fclose(f);

  f = opendata("Quests.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &data.UsedQuests);
  readblock(f, story.Quests, sizeof story.Quests);
  std::fclose(f);
  readwelcome();
  return 1;
}

void readwelcome() {
  story.Welcomes = Welcome{-1, {}};
  // Missing (or not a regular file of a sane size): the world gives no entries of its own.
  std::FILE* f = opendata("Welcome.ovd");
  if (!f) return;
  readcount(f, &story.Welcomes.count);
  readblock(f, story.Welcomes.entries, sizeof story.Welcomes.entries);
  std::fclose(f);
  if (story.Welcomes.count > WELCOMES) story.Welcomes.count = WELCOMES;
}

}  // namespace game
