// Reads the six data files, whole and once, into their tables (and the world file again for
// the scripts that reload it).
#include <cerrno>
#include <cstdio>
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

// Reads up to `size` bytes into `dest`; a short file leaves the rest as it was.
void readblock(std::FILE* f, void* dest, std::size_t size) {
  if (dest) {
    (void)std::fread(dest, 1, size, f);
  } else {
    (void)std::fseek(f, static_cast<long>(size), SEEK_CUR);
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
  std::FILE* f = opendata(FileName);
  if (!f) return 0;
  readcount(f, &UsedCells);
  readcount(f, &UsedDoors);
  readcount(f, &UsedChests);
  readblock(f, cells, sizeof(Cell) * CELLS);
  readblock(f, doors, sizeof(Door) * DOORS);
  readblock(f, chests, sizeof(Chest) * CHESTS);
  readcount(f, &UsedArray);
  std::fclose(f);
  return 1;
}

int loadmap() {
  if (!readworldfile(Cells, Doors, Chests)) {
    notfoundmessage("Zedoza.ovd");  // spelt so whatever FileName holds
    return 0;
  }

  std::FILE* f = opendata("OBJECTS.ovd");
  if (!f) {
    notfoundmessage("OBJECTS.ovd");
    return 0;
  }
  readcount(f, &UsedObjects);
  readblock(f, Items, sizeof Items);
  std::fclose(f);

  f = opendata("PEOPLE.ovd");
  if (!f) {
    notfoundmessage("PEOPLE.ovd");
    return 0;
  }
  readcount(f, &UsedNpcs);
  readblock(f, NPCs, sizeof NPCs);
  std::fclose(f);

  f = opendata("TALK.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &UsedTopics);
  readblock(f, Topics, sizeof Topics);
  readblock(f, scripts, sizeof scripts);
  std::fclose(f);

  f = opendata("Magic.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &UsedSpells);
  readblock(f, Spells, sizeof Spells);
  std::fclose(f);

  f = opendata("Quests.ovd");
  if (!f) {
    erroropening();
    return 0;
  }
  readcount(f, &UsedQuests);
  readblock(f, Quests, sizeof Quests);
  std::fclose(f);
  readwelcome();
  return 1;
}

void readwelcome() {
  Welcomes = Welcome{-1, {}};
  // Missing (or not a regular file of a sane size): the world gives no entries of its own.
  std::FILE* f = opendata("Welcome.ovd");
  if (!f) return;
  readcount(f, &Welcomes.count);
  readblock(f, Welcomes.entries, sizeof Welcomes.entries);
  std::fclose(f);
  if (Welcomes.count > WELCOMES) Welcomes.count = WELCOMES;
}

}  // namespace game
