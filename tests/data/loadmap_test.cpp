// The data-file reader: load order, messages for missing files, short files, counters, the
// zeros of the files left untouched in the tables, a reload over a run's changes.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using testsupport::TempDir;

namespace {

// Fills every table with bytes that depend on their place, so any misplaced block shows.
void fillpattern() {
  auto fill = [](void* p, std::size_t n, unsigned seed) {
    auto* b = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 31 + seed) >> 3);
  };
  fill(world.Cells, sizeof world.Cells, 1);
  fill(world.Doors, sizeof world.Doors, 2);
  fill(goods.Chests, sizeof goods.Chests, 3);
  fill(goods.Items, sizeof goods.Items, 4);
  fill(people.NPCs, sizeof people.NPCs, 5);
  fill(dialogue.Topics, sizeof dialogue.Topics, 6);
  fill(story.scripts, sizeof story.scripts, 7);
  fill(people.Spells, sizeof people.Spells, 8);
  fill(story.Quests, sizeof story.Quests, 9);
  data.UsedCells = -5;
  data.UsedDoors = 1001;
  data.UsedChests = 7;
  data.UsedArray = 2147483647;
  data.UsedObjects = 3;
  data.UsedNpcs = 12;
  data.UsedTopics = 5000;
  data.UsedSpells = -1;
  data.UsedQuests = 9;
}

struct Snapshot {
  std::vector<unsigned char> bytes;
  static void add(std::vector<unsigned char>& v, const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    v.insert(v.end(), b, b + n);
  }
  Snapshot() {
    add(bytes, world.Cells, sizeof world.Cells);
    add(bytes, world.Doors, sizeof world.Doors);
    add(bytes, goods.Chests, sizeof goods.Chests);
    add(bytes, goods.Items, sizeof goods.Items);
    add(bytes, people.NPCs, sizeof people.NPCs);
    add(bytes, dialogue.Topics, sizeof dialogue.Topics);
    add(bytes, story.scripts, sizeof story.scripts);
    add(bytes, people.Spells, sizeof people.Spells);
    add(bytes, story.Quests, sizeof story.Quests);
  }
};

class LoadmapTest : public GameTest {};

}  // namespace

TEST_F(LoadmapTest, ReadsEveryTableAndCounterUnchanged) {
  TempDir dir;
  fillpattern();
  testsupport::writeworldfiles();
  EXPECT_EQ(testsupport::readfile("ZEDOZA.ovd").size(), 16260016u);
  EXPECT_EQ(testsupport::readfile("OBJECTS.ovd").size(), 140004u);
  EXPECT_EQ(testsupport::readfile("PEOPLE.ovd").size(), 332004u);
  EXPECT_EQ(testsupport::readfile("TALK.ovd").size(), 1360004u);
  EXPECT_EQ(testsupport::readfile("Magic.ovd").size(), 116004u);
  EXPECT_EQ(testsupport::readfile("Quests.ovd").size(), 1204004u);
  Snapshot before;
  resetall();
  ASSERT_EQ(loadmap(), 1);
  Snapshot after;
  EXPECT_TRUE(before.bytes == after.bytes);
  EXPECT_EQ(data.UsedCells, -5);
  EXPECT_EQ(data.UsedDoors, 1001);
  EXPECT_EQ(data.UsedArray, 2147483647);
  EXPECT_EQ(data.UsedTopics, 5000);
  EXPECT_EQ(data.UsedSpells, -1);
  EXPECT_EQ(lasttopic(), 999);  // a counter above 999 never lets a search pass record 999
  EXPECT_TRUE(headless::messages().empty());
  EXPECT_TRUE(headless::printed().empty());
}

// One case: the file to delete and the traces loadmap() must leave when it is absent.
struct Missing {
  const char* file;
  const char* messagebox;  // null: none
  bool stdout_text;
  int tables_filled;       // how many of world, objects, people were read before the failure
};

class LoadmapMissing : public LoadmapTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(LoadmapMissing, EndsWithItsMessage) {
  const Missing& m = GetParam();
  TempDir dir;
  world.Cells[3].width = 7;
  goods.Items[4].value = 9;
  people.NPCs[5].level = 11;
  testsupport::writeworldfiles();
  std::remove(m.file);
  resetall();
  EXPECT_EQ(loadmap(), 0);
  if (m.messagebox) {
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0], m.messagebox);
  } else {
    EXPECT_TRUE(headless::messages().empty());
  }
  if (m.stdout_text) {
    ASSERT_EQ(headless::printed().size(), 1u);
    EXPECT_EQ(headless::printed()[0], "Error Making or Opening File");
  } else {
    EXPECT_TRUE(headless::printed().empty());
  }
  EXPECT_EQ(world.Cells[3].width, m.tables_filled >= 1 ? 7 : 0);
  EXPECT_EQ(goods.Items[4].value, m.tables_filled >= 2 ? 9 : 0);
  EXPECT_EQ(people.NPCs[5].level, m.tables_filled >= 3 ? 11 : 0);
}

// Cuts the name at the dot, because GoogleTest does not accept a dot in a parameter name:
// "Magic.ovd" becomes "Magic".
std::string missingname(const ::testing::TestParamInfo<Missing>& info) {
  std::string n = info.param.file;
  return n.substr(0, n.find('.'));
}

// The first three rows follow the load order, so tables_filled rises from 0 to 2. The last three
// expect the printed line instead of a message box, and stay at 3 because only three tables carry
// markers.
INSTANTIATE_TEST_SUITE_P(
    EachFile, LoadmapMissing,
    ::testing::Values(
        Missing{"ZEDOZA.ovd", "Zedoza.ovd not found. Visit https://zedoza.example.org for file",
                false, 0},
        Missing{"OBJECTS.ovd",
                "OBJECTS.ovd not found. Visit https://zedoza.example.org for file", false, 1},
        Missing{"PEOPLE.ovd", "PEOPLE.ovd not found. Visit https://zedoza.example.org for file",
                false, 2},
        Missing{"TALK.ovd", nullptr, true, 3}, Missing{"Magic.ovd", nullptr, true, 3},
        Missing{"Quests.ovd", nullptr, true, 3}),
    missingname);

TEST_F(LoadmapTest, WorldFileMessageNamesZedozaWhateverFileNameHolds) {
  TempDir dir;
  std::strcpy(data.FileName, "OTHER.ovd");
  EXPECT_EQ(loadmap(), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0].rfind("Zedoza.ovd not found. Visit ", 0), 0u);
}

TEST_F(LoadmapTest, ShortFilesFillWhatTheyHold) {
  TempDir dir;
  story.Quests[0].stageCount = 4;
  world.Cells[0].width = 3;
  world.Cells[1].width = 9;
  testsupport::writeworldfiles();
  // Quests.ovd of 4 bytes: the count only.
  int32_t count = 42;
  testsupport::writefile("Quests.ovd", std::string(reinterpret_cast<char*>(&count), 4));
  // World file cut inside the second cell record.
  std::string file = testsupport::readfile("ZEDOZA.ovd");
  testsupport::writefile("ZEDOZA.ovd", file.substr(0, 12 + sizeof(Cell) + 4));
  resetall();
  world.Cells[1].height = 77;  // beyond the end of the file: keeps what it held
  world.Doors[0].cell = 55;
  ASSERT_EQ(loadmap(), 1);
  EXPECT_EQ(data.UsedQuests, 42);
  EXPECT_EQ(story.Quests[0].stageCount, 0);
  EXPECT_EQ(world.Cells[0].width, 3);
  EXPECT_EQ(world.Cells[1].width, 9);  // the first 4 bytes of cell 1 were in the file
  EXPECT_EQ(world.Cells[1].height, 77);
  EXPECT_EQ(world.Doors[0].cell, 55);
}

// A world that is mostly zeros, as worlds are, with bytes at the edges of the tables' pages
// and alone in the middle of one: what the next two tests load.
void sparseworld() {
  auto set = [](void* table, std::size_t at, unsigned char v) {
    static_cast<unsigned char*>(table)[at] = v;
  };
  world.Cells[2].width = 10;
  world.Cells[2].height = 8;
  world.Cells[2].tileMap[79] = 3;
  std::uintptr_t cells = reinterpret_cast<std::uintptr_t>(world.Cells);
  std::size_t page = 4096 - cells % 4096 + 40 * 4096;  // the first byte of a page of Cells
  set(world.Cells, page, 1);
  set(world.Cells, page - 1, 2);  // the last byte of the page before
  set(world.Cells, page + 2000, 3);
  set(world.Cells, sizeof world.Cells - 1, 4);
  set(world.Doors, 0, 5);
  set(goods.Chests, sizeof goods.Chests / 2, 6);
  set(dialogue.Topics, 7, 7);
  set(story.scripts, sizeof story.scripts - 1, 8);
  set(story.Quests, 4096, 9);
}

// RssAnon of /proc/self/status: resident anonymous memory, KiB.
long residentanon() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "RssAnon:", 8) == 0) v = std::strtol(line + 8, nullptr, 10);
  std::fclose(f);
  return v;
}

TEST_F(LoadmapTest, ZerosOfTheFileLeaveTheTablesPagesUntouched) {
  TempDir dir;
  sparseworld();
  testsupport::writeworldfiles();
  Snapshot want;
  // The world table's pages as the program starts: never written, so not resident.
  std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(world.Cells) + 4095) / 4096 * 4096;
  std::uintptr_t to =
      (reinterpret_cast<std::uintptr_t>(world.Cells) + sizeof world.Cells) / 4096 * 4096;
  ASSERT_EQ(madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED), 0);
  long before = residentanon();
  ASSERT_EQ(loadmap(), 1);
  long grown = residentanon() - before;
  EXPECT_TRUE(Snapshot().bytes == want.bytes);
  // A handful of the world table's 3,938 pages hold a byte that is not 0 (16 MB if the file
  // were read into the table whole).
  EXPECT_LT(grown, 1024) << "KiB made resident by loading a world of zeros";
}

// A reload (a script's stage command reads the world file again) over tables a run wrote
// everywhere: the file's zeros are written too.
TEST_F(LoadmapTest, AReloadClearsWhatTheFileHoldsAsZeros) {
  TempDir dir;
  sparseworld();
  testsupport::writeworldfiles();
  Snapshot want;
  fillpattern();
  ASSERT_EQ(loadmap(), 1);
  EXPECT_TRUE(Snapshot().bytes == want.bytes);
  fillpattern();
  ASSERT_EQ(readworldfile(world.Cells, world.Doors, goods.Chests), 1);
  EXPECT_EQ(std::memcmp(world.Cells, want.bytes.data(), sizeof world.Cells), 0);
  EXPECT_EQ(world.Cells[2].tileMap[79], 3);
  EXPECT_EQ(world.Cells[2].tileMap[80], 0);
}

TEST_F(LoadmapTest, PlayerImageRoundTripsThroughAFile) {
  TempDir dir;
  auto* b = reinterpret_cast<unsigned char*>(&data.Players);
  for (std::size_t i = 0; i < sizeof data.Players; ++i)
    b[i] = static_cast<unsigned char>(i * 7 + 3);
  Player before = data.Players;
  testsupport::writefile("p.bin",
                         std::string(reinterpret_cast<char*>(&data.Players), sizeof data.Players));
  std::memset(&data.Players, 0, sizeof data.Players);
  std::string back = testsupport::readfile("p.bin");
  ASSERT_EQ(back.size(), 12572u);
  std::memcpy(&data.Players, back.data(), back.size());
  EXPECT_EQ(std::memcmp(&before, &data.Players, sizeof data.Players), 0);
  EXPECT_EQ(data.Players.reserved4532[5], before.reserved4532[5]);
  // questStages is indexed by quest number: quest 2's stage sits at 8568 + 8.
  data.Players.questStages[2] = 0x01020304;
  int32_t at;
  std::memcpy(&at, reinterpret_cast<char*>(&data.Players) + 8568 + 8, 4);
  EXPECT_EQ(at, 0x01020304);
}

// The quarter is an integer division that drops the remainder: 23 / 4 is 5, giving -1, and 70 / 4
// is 17, giving 11. Values 0 to 3 all give -6.
TEST(AttributeModifier, QuarterMinusSix) {
  struct Case { int value, mod; } cases[] = {{50, 6}, {30, 1}, {23, -1}, {70, 11}, {0, -6}, {3, -6}};
  for (auto c : cases) EXPECT_EQ(attributemod(c.value), c.mod) << c.value;
}
