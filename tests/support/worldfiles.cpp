/*
 * Dumps the game's in-memory tables to binary files in the working folder as raw copies of memory,
 * with no conversion. The six data files start with four-byte counters and go on with whole
 * tables, unused records included, so a change to a record's layout changes the files too.
 */
#include "support/worldfiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "story/story.h"
#include "world/world.h"

namespace testsupport {

namespace {

void put(std::ofstream& f, const void* p, std::size_t n) {
  f.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
}

// A file of one counter and one table.
void table(const char* name, const int32_t& count, const void* records, std::size_t size) {
  std::ofstream f(name, std::ios::binary);
  put(f, &count, 4);
  put(f, records, size);
}

}  // namespace

void writeworldfiles(const char* banner) {
  using namespace game;
  {
    std::ofstream f(data.FileName, std::ios::binary);
    put(f, &data.UsedCells, 4);
    put(f, &data.UsedDoors, 4);
    put(f, &data.UsedChests, 4);
    put(f, world.Cells, sizeof world.Cells);
    put(f, world.Doors, sizeof world.Doors);
    put(f, goods.Chests, sizeof goods.Chests);
    // This counter follows the tables, unlike the three at the head; the order of the writes is
    // the file's layout.
    put(f, &data.UsedArray, 4);
  }
  table("OBJECTS.ovd", data.UsedObjects, goods.Items, sizeof goods.Items);
  table("PEOPLE.ovd", data.UsedNpcs, people.NPCs, sizeof people.NPCs);
  {
    std::ofstream f("TALK.ovd", std::ios::binary);
    put(f, &data.UsedTopics, 4);
    put(f, dialogue.Topics, sizeof dialogue.Topics);
    put(f, story.scripts, sizeof story.scripts);
  }
  table("Magic.ovd", data.UsedSpells, people.Spells, sizeof people.Spells);
  table("Quests.ovd", data.UsedQuests, story.Quests, sizeof story.Quests);
  std::ofstream f("real.ovd", std::ios::binary);
  int32_t zero = 0;
  char line[100] = {};
  // Copying at most 99 characters into 100 zeroed ones keeps a final zero; a longer banner is cut.
  std::strncpy(line, banner, sizeof line - 1);
  put(f, &zero, 4);
  put(f, line, sizeof line);
}

}  // namespace testsupport
