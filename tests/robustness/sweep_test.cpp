// Cut and changed files: every data file of the reference world and of the default world,
// and a reference save, cut at many lengths and changed one byte at a time at the places a
// record or a field starts, are loaded, their cells built and a frame played, and the game
// is left in a sound state: the tables hold the file's bytes and zeros, a refused save
// changes nothing, an accepted one has every count and index inside its table.
//
// Lengths tried (every length of a 16 MB world file would take hours): every length up to
// 16 bytes; for each record that the reference world uses, and for the last record of each
// table, the lengths one before, at and one after its start and each of its fields' starts;
// the file's last three lengths; and 64 lengths evenly spread over the whole file. Byte
// changes are made at the same record and field starts: the first byte of a record is
// inverted, and so is the top bit of the byte before it (the sign of the previous field).
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "robustness/refworld.h"
#include "robustness/refworldtest.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "support/savedstate.h"
#include "world/world.h"

using namespace game;
using testsupport::readfile;
using testsupport::writefile;

namespace {

// A table inside a file: where it starts, its record size and count, and where each field
// of a record starts.
struct Table {
  long at, size, count;
  std::vector<long> fields;
};

// The tables of each file, in file order. Counters are tables of one 4-byte record.
std::vector<Table> layout(int file) {
  Table count4{0, 4, 1, {0}};
  switch (file) {
    case refworld::World:
      return {
          {0, 4, 3, {0}},
          {12, sizeof(Cell), CELLS, {0, 4, 8, 108, 4108, 8108, 12108, 16108, 16124}},
          {12 + (long)sizeof world.Cells, sizeof(Door), DOORS, {0, 4, 8}},
          {12 + (long)(sizeof world.Cells + sizeof world.Doors),
           sizeof(Chest),
           CHESTS,
           {0, 4, 116}},
          {12 + (long)(sizeof world.Cells + sizeof world.Doors + sizeof goods.Chests), 4, 1, {0}}};
    case refworld::Objects:
      return {count4, {4, sizeof(Item), ITEMS, {0, 8, 16, 116, 120, 124, 136}}};
    case refworld::People:
      return {count4, {4, sizeof(NPC), npcs, {0, 100, 104, 112, 116, 124, 324, 328}}};
    case refworld::Talk:
      return {count4,
              {4, sizeof(Topic), topicnums, {0, 356}},
              {4 + (long)sizeof dialogue.Topics, SCRIPTLEN, topicnums, {0, 999}}};
    case refworld::Magic:
      return {count4, {4, sizeof(Spell), spellnums, {0, 100, 104, 108, 112}}};
    case refworld::QuestFile:
      return {count4, {4, sizeof(Quest), QUESTS, {0, 200, 204, 1203}}};
    default:
      return {count4, {4, 100, 1, {0, 99}}};
  }
}

bool allzero(const std::string& bytes, long at, long n) {
  for (long i = at; i < at + n; ++i)
    if (bytes[i]) return false;
  return true;
}

// The offsets where records and fields start: of the records `bytes` uses, and of the last
// record of each table.
std::vector<long> starts(int file, const std::string& bytes) {
  std::vector<long> out;
  for (const Table& t : layout(file))
    for (long k = 0; k < t.count; ++k) {
      long at = t.at + k * t.size;
      if (k != t.count - 1 && allzero(bytes, at, t.size)) continue;
      for (long f : t.fields) out.push_back(at + f);
    }
  return out;
}

std::vector<long> lengths(int file, const std::string& bytes) {
  long size = static_cast<long>(bytes.size());
  std::set<long> s;
  for (long n = 0; n <= 16; ++n) s.insert(n);
  for (long at : starts(file, bytes))
    for (long d = -1; d <= 1; ++d) s.insert(at + d);
  for (long d = 0; d < 3; ++d) s.insert(size - d);
  for (long j = 0; j <= 64; ++j) s.insert(size * j / 64);
  std::vector<long> out;
  for (long n : s)
    if (n >= 0 && n <= size) out.push_back(n);
  return out;
}

using refworld::Block;
using refworld::blocks;

// Whether the tables of file f hold the n bytes of `file` and zeros after them; a counter
// is read only whole, so one that the file cuts stays 0.
bool holds(int f, const char* file, long n) {
  static const std::vector<char> zeros(sizeof world.Cells, 0);
  long at = 0;
  for (const Block& b : blocks(f)) {
    long size = static_cast<long>(b.size);
    long have = n - at < 0 ? 0 : (n - at > size ? size : n - at);
    if (b.size == 4 && have < 4) have = 0;
    const char* p = static_cast<const char*>(b.p);
    if (std::memcmp(p, file + at, static_cast<std::size_t>(have)) != 0) return false;
    if (std::memcmp(p + have, zeros.data(), static_cast<std::size_t>(size - have)) != 0)
      return false;
    at += size;
  }
  return true;
}

void cleartables() {
  std::memset(world.Cells, 0, sizeof world.Cells);
  std::memset(world.Doors, 0, sizeof world.Doors);
  std::memset(goods.Chests, 0, sizeof goods.Chests);
  std::memset(goods.Items, 0, sizeof goods.Items);
  std::memset(people.NPCs, 0, sizeof people.NPCs);
  std::memset(dialogue.Topics, 0, sizeof dialogue.Topics);
  std::memset(story.scripts, 0, sizeof story.scripts);
  std::memset(people.Spells, 0, sizeof people.Spells);
  std::memset(story.Quests, 0, sizeof story.Quests);
  data.UsedCells = data.UsedDoors = data.UsedChests = data.UsedArray = data.UsedObjects =
      data.UsedNpcs = data.UsedTopics = data.UsedSpells = data.UsedQuests = 0;
}

using Saved = testsupport::SavedState;

class SweepTest : public RefWorldTest {
 protected:
  void SetUp() override {
    RefWorldTest::SetUp();
    for (int f = 0; f < refworld::FILES; ++f) files_[f] = readfile(refworld::filename(f));
  }

  // Builds each cell of the reference world (and any other the tables make buildable) and
  // plays one frame in it; what was built must match the cell's record.
  void playcells() {
    for (int c = 0; c < CELLS; ++c) {
      if (!buildable(c)) continue;
      world.CurCell = c;
      data.Players.posX = data.Players.posY = 105;
      world.x = world.y = 0;
      data.Players.health = data.Players.maxHealth = 30;
      testsupport::runscript("0 down D\n+100 up D\n+100 end\n");
      try {
        loadcell();
        frame();
      } catch (const headless::ScriptEnd&) {
      }
      headless::clear_script();
      const Cell& cell = world.Cells[c];
      ASSERT_NE(world.scroll, nullptr);
      if (world.CurCell == c && buildable(c) && cell.width * cell.height <= CELLTILES) {
        EXPECT_EQ(world.scroll->w, cell.width * TILE) << "cell " << c;
        EXPECT_EQ(world.scroll->h, cell.height * TILE) << "cell " << c;
      }
      EXPECT_TRUE(inrange(data.Players.questCount, 1001)) << data.Players.questCount;
      EXPECT_TRUE(inrange(data.Players.journalCount, JOURNAL + 1)) << data.Players.journalCount;
      EXPECT_TRUE(inrange(goods.Inventorys.count, PACK + 1)) << goods.Inventorys.count;
    }
  }

  // Writes the n bytes of `file` as file f, loads the data files, checks the tables hold
  // exactly what the file gave (and zeros past its end), then builds and plays the cells.
  void loadfile(int f, const std::string& file, long n, const std::string& what) {
    SCOPED_TRACE(what);
    std::FILE* out = std::fopen(refworld::filename(f), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, static_cast<std::size_t>(n), out),
              static_cast<std::size_t>(n));
    std::fclose(out);
    cleartables();
    ASSERT_EQ(loadmap(), 1);
    if (f != refworld::Banner) {
      ASSERT_TRUE(holds(f, file.data(), n)) << "tables differ from the file";
    } else {
      testsupport::runscript("0 tap ESC\n+100 end\n");
      EXPECT_EQ(mainmenu(), 0);
      headless::clear_script();
    }
    playcells();
  }

  std::string files_[refworld::FILES];
};

// One file of the reference world a case.
class DataFileSweep : public SweepTest, public ::testing::WithParamInterface<int> {};

TEST_P(DataFileSweep, CutShortItLoadsWhatItHolds) {
  int f = GetParam();
  const std::string& ref = files_[f];
  for (long n : lengths(f, ref)) {
    loadfile(f, ref, n, std::string(refworld::filename(f)) + " cut to " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
}

TEST_P(DataFileSweep, WithAChangedByteAtARecordStartItLoadsWhatItHolds) {
  int f = GetParam();
  const std::string& ref = files_[f];
  std::string changed = ref;
  for (long at : starts(f, ref)) {
    changed[at] = static_cast<char>(changed[at] ^ 0xFF);
    if (at > 0) changed[at - 1] = static_cast<char>(changed[at - 1] ^ 0x80);
    loadfile(f, changed, static_cast<long>(changed.size()),
             std::string(refworld::filename(f)) + " changed at " + std::to_string(at));
    if (HasFatalFailure()) return;
    changed[at] = ref[at];
    if (at > 0) changed[at - 1] = ref[at - 1];
  }
}

std::string filecase(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"World", "Objects", "People", "Talk",
                                      "Magic", "Quests",  "Banner"};
  return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Files, DataFileSweep, ::testing::Range(0, int{refworld::FILES}), filecase);

// The same sweeps over each file of the default world (with the reference world's other
// files beside it): a world made with the toolkit, whose records are full.
class DefaultFileSweep : public DataFileSweep {
 protected:
  void SetUp() override {
    DataFileSweep::SetUp();
    const char* name = refworld::filename(GetParam());
    default_ = readfile(std::string(ZEDOZA_RUNDIR) + "/" + name);
    ASSERT_FALSE(default_.empty()) << name << " of the default world is missing";
  }
  std::string default_;
};

TEST_P(DefaultFileSweep, CutShortItLoadsWhatItHolds) {
  int f = GetParam();
  for (long n : lengths(f, default_)) {
    loadfile(f, default_, n, std::string("default ") + refworld::filename(f) + " cut to " +
                                 std::to_string(n));
    if (HasFatalFailure()) return;
  }
}

TEST_P(DefaultFileSweep, WithAChangedByteAtARecordStartItLoadsWhatItHolds) {
  int f = GetParam();
  std::string changed = default_;
  for (long at : starts(f, default_)) {
    changed[at] = static_cast<char>(changed[at] ^ 0xFF);
    if (at > 0) changed[at - 1] = static_cast<char>(changed[at - 1] ^ 0x80);
    loadfile(f, changed, static_cast<long>(changed.size()),
             std::string("default ") + refworld::filename(f) + " changed at " +
                 std::to_string(at));
    if (HasFatalFailure()) return;
    changed[at] = default_[at];
    if (at > 0) changed[at - 1] = default_[at - 1];
  }
}
INSTANTIATE_TEST_SUITE_P(Default, DefaultFileSweep, ::testing::Range(0, int{refworld::FILES}),
                         filecase);

// --- saves ---

constexpr long MARKAT = 100, HEADER = 200;

// Where the save's blocks, and the records and fields inside them, start.
std::vector<long> savestarts() {
  std::vector<long> out = {0, 57, MARKAT, 108, 112, HEADER};
  for (long f : {0,   8,   20,  36,  48,  52,   104,  212,  244,  344,  394,  444,  456,
                 464, 472, 476, 480, 484, 4484, 4488, 4528, 4556, 4564, 4568, 8568, 12568})
    out.push_back(HEADER + f);
  long npcat = HEADER + sizeof(Player), invat = npcat + sizeof people.NPCs,
       chestat = invat + sizeof(Inventory), cellat = chestat + sizeof goods.Chests;
  for (long k : {0L, 1L, 2L, 3L, 5L, 6L, 7L, 500L, 999L})
    for (long f : {0, 100, 104, 124, 324, 328}) out.push_back(npcat + k * sizeof(NPC) + f);
  for (long f : {0L, 4L, 7996L, 8000L}) out.push_back(invat + f);
  for (long k : {0L, 1L, 2L, 999L}) out.push_back(chestat + k * sizeof(Chest));
  for (long f : {0L, 4L, 8L, 12L, 16L, 4008L, 4012L, 4512L, 504008L, 504012L})
    out.push_back(cellat + f);
  out.push_back(SAVESIZE - 1);
  return out;
}

class SaveSweepTest : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    // A game under way in the cellar: quests, journal entries, gold, a changed chest.
    data.Players.questCount = 2;
    data.Players.activeQuests[0] = 1;
    data.Players.activeQuests[1] = 2;
    data.Players.gold = 77;
    for (const char* entry : welcome) updatejournal(entry);
    goods.Chests[2].items[0] = 0;
    world.minerest[1] = 40;
    story.mqStage = 1;
    world.CurCell = 1;
    data.Players.posX = data.Players.posY = 265;
    loadcell();
    press(4);
    savegame();
    headless::clear_script();
    ref_ = readfile("Save4.svg");
    ASSERT_EQ(static_cast<long>(ref_.size()), SAVESIZE);
    // The game goes on elsewhere, so a load that changed anything shows.
    world.CurCell = 0;
    data.Players.posX = data.Players.posY = 105;
    data.Players.gold = 5;
    loadcell();
  }

  static void press(int digit) {
    testsupport::runscript("0 down " + std::to_string(digit) + "\n+40 up " + std::to_string(digit) +
                           "\n+300 end\n");
  }

  // Loads `bytes` from slot 4; true when the game took it. A refused file must change
  // nothing; a taken one must leave every count and index inside its table.
  bool load(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    writefile("Save4.svg", bytes);
    static Saved before;
    before.take();
    press(4);
    int took = 0;
    try {
      took = loadgame();
    } catch (const headless::ScriptEnd&) {
      ADD_FAILURE() << "the load screen still waited";
    }
    headless::clear_script();
    if (!took) {
      EXPECT_TRUE(before.same()) << "a refused save changed the game";
      return false;
    }
    const Player& p = data.Players;
    EXPECT_TRUE(inrange(world.CurCell, CELLS));
    EXPECT_TRUE(inrange(p.questCount, 1001) && inrange(p.knownSpellCount, 1001) &&
                inrange(p.journalCount, JOURNAL + 1) && inrange(p.factionCount, 11) &&
                inrange(goods.Inventorys.count, PACK + 1));
    EXPECT_TRUE(inrange(p.race, 5) && inrange(p.weaponFrame, 256) && inrange(p.ammoFrame, 250));
    EXPECT_EQ(p.name[sizeof p.name - 1], 0);
    testsupport::runscript("0 down S\n+100 up S\n+100 end\n");
    try {
      frame();
    } catch (const headless::ScriptEnd&) {
    }
    headless::clear_script();
    return true;
  }

  std::string ref_;
};

TEST_F(SaveSweepTest, TheWholeSaveLoadsAndEveryCutOneIsRefused) {
  ASSERT_TRUE(load(ref_, "the whole file"));
  EXPECT_EQ(world.CurCell, 1);
  EXPECT_EQ(data.Players.gold, 77);
  std::set<long> cuts;
  for (long at : savestarts())
    for (long d = -1; d <= 1; ++d) cuts.insert(at + d);
  for (long n = 0; n <= 16; ++n) cuts.insert(n);
  for (long j = 0; j < 64; ++j) cuts.insert(SAVESIZE * j / 64);
  world.CurCell = 0;
  loadcell();
  for (long n : cuts) {
    if (n < 0 || n >= SAVESIZE) continue;
    EXPECT_FALSE(load(ref_.substr(0, static_cast<std::size_t>(n)), "cut to " + std::to_string(n)));
  }
  EXPECT_FALSE(load(ref_ + '\0', "one byte too long"));
}

TEST_F(SaveSweepTest, AChangedByteIsRefusedByTheChecksumAndHandledWithoutIt) {
  std::string unmarked = ref_;
  std::memset(&unmarked[MARKAT], 0, 8);  // the older layout: read without a checksum
  for (long at : savestarts()) {
    for (int value : {0xFF, 0x80}) {
      std::string changed = ref_;
      changed[at] = static_cast<char>(changed[at] ^ value);
      // Of the header, the text, the version and the checksum are read (a changed mark
      // makes a file of the older layout, read unchecked); the text is no save's without it.
      bool header = at >= 57 && at < HEADER && !(at >= 108 && at < 116);
      EXPECT_EQ(load(changed, "marked, changed at " + std::to_string(at)), header);
      std::string old = unmarked;
      if (at >= HEADER) old[at] = static_cast<char>(old[at] ^ value);
      if (at > HEADER) old[at - 1] = static_cast<char>(old[at - 1] ^ 0x80);
      int32_t cell;
      std::memcpy(&cell, &old[472776], 4);
      EXPECT_EQ(load(old, "unmarked, changed at " + std::to_string(at)), inrange(cell, CELLS));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
