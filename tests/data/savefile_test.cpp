// Save files: the layout, the slot keys, loading back, refusing damaged files, and a save
// that a crash or a failure at any step cannot lose.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/fixture.h"
#include "support/savedstate.h"
#include "world/world.h"

using namespace game;
using testsupport::fileexists;
using testsupport::readfile;
using testsupport::runscript;
using testsupport::writefile;

namespace {

const char header[] = "Warning: Don't edit this file. It will become corrupted.";

int32_t at32(const std::string& s, std::size_t off) {
  int32_t v;
  std::memcpy(&v, s.data() + off, 4);
  return v;
}

// The temporaries a save leaves in the folder: the names that hold ".tmp".
std::vector<std::string> temporaries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().find(".tmp") != std::string::npos)
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using Saved = testsupport::SavedState;

class SaveFileTest : public ScreenTest {
 protected:
  // Every global back to its start, as a new run would have it, over the fixture's
  // pictures. resetall() forgets the cell bitmap without releasing it (quit() releases
  // pictures), so it is released here.
  static void forgetgame() {
    if (world.scroll) destroy_bitmap(world.scroll);
    world.scroll = nullptr;
    testsupport::keeppictures(resetall);
  }
  void SetUp() override {
    ScreenTest::SetUp();
    writepanels();
    makecell(7);
    fill(1);
  }
  // Distinct values in every saved block.
  void fill(int seed) {
    data.Players.posX = 105 + 80 * seed;  // on the grid: tile (1 + seed, 2)
    data.Players.posY = 185;
    data.Players.health = 40 + seed;
    data.Players.maxHealth = 60;
    data.Players.gold = 1234 * seed;
    data.Players.reserved16 = 77;  // reserved words come back too
    data.Players.questCount = 2;
    data.Players.activeQuests[0] = 3;
    data.Players.activeQuests[1] = 4;
    data.Players.questStages[4] = 2;
    data.Players.journalCount = 1;
    data.Players.bounty = seed;
    std::strcpy(data.Players.name, "Tamsin");
    people.NPCs[0].health = seed;
    people.NPCs[999].type = 5;
    goods.Inventorys.items[0] = 7;
    goods.Inventorys.items[1] = 10 + seed;
    goods.Inventorys.count = 2;
    goods.Chests[999].items[29] = 41;
    goods.Chests[3].items[0] = seed;
    world.CurCell = 7;
    world.x = 80;
    world.y = 80 + seed;  // the view shows the player (a load puts one that does not on them)
    world.minerest[7] = 55;
    world.minerest[999] = seed;
    std::snprintf(story.journal[0], ENTRYLEN, "entry of run %d", seed);
    std::memset(story.journal[999], 'j', ENTRYLEN - 1);
    story.mqStage = 3 + seed;
  }
  // Holds slot key `digit` and saves.
  void save(int digit) {
    headless::set_key(KEY_0 + digit, true);
    savegame();
    headless::set_key(KEY_0 + digit, false);
  }
  int load(int digit) {
    headless::set_key(KEY_0 + digit, true);
    int r = loadgame();
    headless::set_key(KEY_0 + digit, false);
    return r;
  }
};

}  // namespace

TEST_F(SaveFileTest, SlotThreeHoldsTheBlocksInTheirPlaces) {
  save(3);
  ASSERT_TRUE(fileexists("Save3.svg"));
  std::string f = readfile("Save3.svg");
  ASSERT_EQ(f.size(), 976792u);
  EXPECT_EQ(f.compare(0, sizeof header, std::string(header, sizeof header)), 0);
  EXPECT_EQ(f[56], '\0');
  EXPECT_EQ(std::memcmp(f.data() + 200, &data.Players, sizeof data.Players), 0);
  EXPECT_EQ(std::memcmp(f.data() + 12772, people.NPCs, sizeof people.NPCs), 0);
  EXPECT_EQ(std::memcmp(f.data() + 344772, &goods.Inventorys, sizeof goods.Inventorys), 0);
  EXPECT_EQ(std::memcmp(f.data() + 352776, goods.Chests, sizeof goods.Chests), 0);
  EXPECT_EQ(at32(f, 472776), 7);    // CurCell
  EXPECT_EQ(at32(f, 472780), 80);   // x
  EXPECT_EQ(at32(f, 472784), 81);   // y
  EXPECT_EQ(std::memcmp(f.data() + 472788, world.minerest, sizeof world.minerest), 0);
  EXPECT_EQ(std::memcmp(f.data() + 476788, story.journal, sizeof story.journal), 0);
  EXPECT_EQ(at32(f, 976788), 4);    // mqStage
  EXPECT_TRUE(testsupport::textshown(318, 160, "Save3"));
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, TheLastDigitDownWinsAndEscapeLeavesWithoutSaving) {
  headless::set_key(KEY_2, true);
  headless::set_key(KEY_7, true);
  savegame();
  EXPECT_TRUE(fileexists("Save7.svg"));
  EXPECT_FALSE(fileexists("Save2.svg"));

  // 0 is tested after 9: with both down, 0 is the slot.
  headless::set_key(KEY_2, false);
  headless::set_key(KEY_7, false);
  headless::set_key(KEY_9, true);
  headless::set_key(KEY_0, true);
  savegame();
  EXPECT_TRUE(fileexists("Save0.svg"));
  EXPECT_FALSE(fileexists("Save9.svg"));
  headless::set_key(KEY_9, false);
  headless::set_key(KEY_0, false);

  // Escape leaves at once, even with a digit down in the same pass; nothing is written.
  const std::string before = readfile("Save7.svg");
  runscript("0 down ESC\n300 up ESC\n500 down 4\n600 end\n");
  savegame();
  EXPECT_LT(headless::now_ms(), 100);
  headless::clear_script();
  headless::set_key(KEY_ESC, true);
  headless::set_key(KEY_7, true);
  fill(2);
  savegame();
  headless::set_key(KEY_ESC, false);
  headless::set_key(KEY_7, false);
  EXPECT_FALSE(fileexists("Save4.svg"));
  EXPECT_EQ(readfile("Save7.svg"), before);
  EXPECT_FALSE(fileexists("Save7.svg.bak"));
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, EscapeLeavesTheLoadScreenAtOnceEvenWithADigitDown) {
  save(5);
  data.Players.gold = 1;
  headless::set_key(KEY_ESC, true);
  EXPECT_EQ(load(5), 0);
  EXPECT_EQ(data.Players.gold, 1);
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, EachScreenSaysWhatEscapeDoes) {
  runscript("0 down 4\n100 end\n");
  savegame();
  EXPECT_TRUE(testsupport::textshown(318, 160, "Save4"));
  EXPECT_TRUE(testsupport::textshown(338, 316, "Esc leaves without saving"));
  runscript("0 down ESC\n100 end\n");
  EXPECT_EQ(loadgame(), 0);
  EXPECT_TRUE(testsupport::textshown(338, 316, "Esc leaves without loading"));
}

// A slot's row of the list as the panel shows it (rows in the order of the number keys).
struct Row {
  std::string name, level, klass, place, saved;
};
Row rowshown(int digit) {
  int y = 191 + 12 * ((digit + 9) % 10);
  std::string level = screens::textat(552, y, 6);
  level.erase(0, level.find_first_not_of(' ') == std::string::npos ? level.size() : level.find_first_not_of(' '));
  return {screens::textat(338, y, 26), level, screens::textat(616, y, 11), screens::textat(712, y, 20),
          screens::textat(882, y, 16)};
}

// Both screens list what every slot holds, read from the files by the loader's own checks:
// the games of two characters, empty slots, damaged ones with and without a backup, and files
// that are not saves at all (a FIFO, a huge file, a link). What a row says is what loading
// that slot does.
TEST_F(SaveFileTest, TheListShowsWhatEachSlotHoldsAndWhatLoadingItDoes) {
  std::strcpy(world.Cells[7].name, "Quarry Road");
  std::strcpy(world.Cells[8].name, "The Dreaming Shrine and more");
  data.Players.level = 4;
  std::strcpy(data.Players.className, "Mage");
  save(3);
  std::tm when = {};
  when.tm_year = 2031 - 1900, when.tm_mon = 1, when.tm_mday = 3, when.tm_hour = 4, when.tm_min = 5;
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "Save3.svg", times, 0), 0);

  fill(2);
  std::strcpy(data.Players.name, "Oswin Longname of the Vale");  // the longest name creation takes
  data.Players.level = 12;
  std::strcpy(data.Players.className, "Battle-mage");
  world.CurCell = 8;
  headless::start(1900000000);
  save(0);
  // A save is dated by the game's clock (a replay's saves carry the recorded session's dates).
  struct stat st;
  ASSERT_EQ(stat("Save0.svg", &st), 0);
  EXPECT_EQ(st.st_mtime, plat::time_seconds());
  std::time_t zero = st.st_mtime;
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&zero));

  save(5);
  save(5);
  ASSERT_EQ(truncate("Save5.svg", 1000), 0);  // damaged, its backup whole
  std::string bad = readfile("Save3.svg");
  bad[5000] ^= 1;
  writefile("Save7.svg", bad);                 // the checksum does not match
  writefile("Save6.svg", std::string(976792, 'x'));  // not a save
  ASSERT_EQ(mkfifo("Save8.svg", 0644), 0);
  writefile("Save9.svg.bak", readfile("Save3.svg"));  // the slot gone, its backup left
  int huge = open("Save1.svg", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(huge, 0);
  ASSERT_EQ(ftruncate(huge, 4LL << 30), 0);
  close(huge);
  ASSERT_EQ(symlink("Save3.svg", "Save4.svg"), 0);

  runscript("0 down ESC\n100 end\n");
  EXPECT_EQ(loadgame(), 0);
  struct Want {
    int digit;
    Row row;
  };
  auto only = [](const char* name) { return Row{name, "", "", "", ""}; };
  const Want want[] = {
      {3, {"Tamsin", "4", "Mage", "Quarry Road", "2031-02-03 04:05"}},
      // The place cut to its column.
      {0, {"Oswin Longname of the Vale", "12", "Battle-mage", "The Dreaming Shrine", date}},
      {5, only("damaged (backup available)")},
      {7, only("damaged")},
      {6, only("damaged")},
      {8, only("damaged")},
      {9, only("empty (backup available)")},
      {1, only("damaged")},
      {2, only("empty")},
      {4, {"Tamsin", "4", "Mage", "Quarry Road", "2031-02-03 04:05"}},  // a link, as loading follows it
  };
  for (const Want& w : want) {
    Row r = rowshown(w.digit);
    EXPECT_EQ(r.name, w.row.name) << "slot " << w.digit;
    EXPECT_EQ(r.level, w.row.level) << "slot " << w.digit;
    EXPECT_EQ(r.klass, w.row.klass) << "slot " << w.digit;
    EXPECT_EQ(r.place, w.row.place) << "slot " << w.digit;
    EXPECT_EQ(r.saved, w.row.saved) << "slot " << w.digit;
  }
  // The save screen shows the same list.
  runscript("0 down ESC\n100 end\n");
  savegame();
  EXPECT_EQ(rowshown(0).name, "Oswin Longname of the Vale");
  EXPECT_EQ(rowshown(5).name, "damaged (backup available)");

  // Loading each slot does what its row said.
  headless::clear_script();
  for (const Want& w : want) {
    forgetgame();
    makecell(7);
    headless::start();
    bool loads = w.row.name.find("backup available") != std::string::npos ||
                 (w.row.name != "empty" && w.row.name != "damaged");
    EXPECT_EQ(load(w.digit), loads ? 1 : 0) << "slot " << w.digit;
    if (loads && !w.row.level.empty()) {
      EXPECT_EQ(std::string(data.Players.name), w.row.name) << "slot " << w.digit;
    }
    if (!loads) {
      EXPECT_EQ(headless::messages(), std::vector<std::string>{"Bad File number, try again"});
    }
  }
}

TEST_F(SaveFileTest, LoadingGivesBackEverySavedBlockAndRebuildsTheCell) {
  save(3);
  auto saved = std::make_unique<Saved>();
  saved->take();
  fill(2);
  makecell(1);
  world.hours = 9;
  data.Players.direction = 4;
  ASSERT_EQ(load(3), 1);
  EXPECT_EQ(data.Players.direction, 1);  // the cell builder turns the player east
  const char* d = saved->differs(true);
  EXPECT_FALSE(d) << "the " << (d ? d : "") << " differs";
  EXPECT_EQ(world.hours, 9);  // the clock is not part of a save
  bool stopped = false;
  for (const auto& e : headless::sounds()) stopped |= e.what == 's' && e.name == "yinyang.wav";
  EXPECT_TRUE(stopped);
}

TEST_F(SaveFileTest, SavingAgainKeepsThePreviousSaveAsTheBackup) {
  save(3);
  std::string first = readfile("Save3.svg");
  fill(2);
  save(3);
  std::string second = readfile("Save3.svg");
  EXPECT_NE(first, second);
  EXPECT_EQ(readfile("Save3.svg.bak"), first);
  EXPECT_EQ(temporaries(), std::vector<std::string>());
  EXPECT_EQ(at32(second, 976788), 5);
}

// Bytes 112..115 hold the common CRC-32 of everything after the header, as every version of
// the game writes and checks it.
TEST_F(SaveFileTest, TheChecksumIsTheCommonCrc32) {
  fill(2);
  save(3);
  const std::string f = readfile("Save3.svg");
  uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 200; i < f.size(); ++i) {
    c ^= static_cast<unsigned char>(f[i]);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  EXPECT_EQ(static_cast<uint32_t>(at32(f, 112)), c ^ 0xFFFFFFFFu);
}

TEST_F(SaveFileTest, ADamagedFileIsRefusedAndChangesNothing) {
  save(3);
  const std::string good = readfile("Save3.svg");
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[300000] ^= 0x20;
  std::string badcell = good;
  int32_t cell = 1000;
  std::memcpy(&badcell[472776], &cell, 4);
  std::string badunmarked = badcell;
  std::memset(&badunmarked[57], 0, 143);
  std::string badversion = good;
  badversion[108] = 9;
  std::string zeroed = good;  // a disk that lost the file's first block
  std::memset(&zeroed[0], 0, 4096);
  std::string notext = good;
  notext[0] = 'w';
  std::string notextunmarked = notext;
  std::memset(&notextunmarked[57], 0, 143);
  const Case cases[] = {
      {"truncated", good.substr(0, 500000)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte long", good + "x"},
      {"empty", ""},
      {"a flipped bit under the checksum", flipped},
      {"an unknown version", badversion},
      {"a cell outside the table, checksummed", badcell},
      {"a cell outside the table, without a mark", badunmarked},
      {"the first 4 KB zeroed", zeroed},
      {"the header text changed, with the mark", notext},
      {"the header text changed, without a mark", notextunmarked},
  };
  fill(2);
  auto before = std::make_unique<Saved>();
  before->take();
  for (const Case& c : cases) {
    writefile("Save3.svg", c.bytes);
    headless::start();
    EXPECT_EQ(load(3), 0) << c.what;
    ASSERT_EQ(headless::messages().size(), 1u) << c.what;
    EXPECT_EQ(headless::messages()[0], "Bad File number, try again") << c.what;
    EXPECT_TRUE(before->same()) << c.what;
  }
  std::remove("Save3.svg");
  headless::start();
  EXPECT_EQ(load(3), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Bad File number, try again");
}

TEST_F(SaveFileTest, AFileWithoutOurMarkIsReadAndItsCountsKeptInsideTheirTables) {
  // An older save: the header text, zeros, the blocks, no mark and no checksum.
  data.Players.questCount = 5000;
  data.Players.journalCount = -3;
  data.Players.knownSpellCount = 1001;
  data.Players.factionCount = 11;
  data.Players.race = 7;
  data.Players.weaponFrame = 300;
  std::memset(data.Players.name, 'n', sizeof data.Players.name);
  goods.Inventorys.count = 99999;
  std::memset(story.journal[5], 'e', ENTRYLEN);
  save(6);
  std::string f = readfile("Save6.svg");
  std::memset(&f[57], 0, 143);
  writefile("Save6.svg", f);
  forgetgame();
  ASSERT_EQ(load(6), 1);
  EXPECT_EQ(data.Players.gold, 1234);
  EXPECT_EQ(data.Players.questCount, 1000);
  EXPECT_EQ(data.Players.journalCount, 0);
  EXPECT_EQ(data.Players.knownSpellCount, 1000);
  EXPECT_EQ(data.Players.factionCount, 10);
  EXPECT_EQ(data.Players.race, 0);
  EXPECT_EQ(data.Players.weaponFrame, 0);
  EXPECT_EQ(std::strlen(data.Players.name), 99u);
  EXPECT_EQ(goods.Inventorys.count, 2000);
  EXPECT_EQ(std::strlen(story.journal[5]), 499u);
  EXPECT_EQ(world.CurCell, 7);
}

// A slot that would be refused loads its backup when the backup is whole, and says so; the
// damaged file stays as it was, and the next save keeps the whole backup.
TEST_F(SaveFileTest, ARefusedSlotLoadsItsWholeBackup) {
  save(3);
  const std::string older = readfile("Save3.svg");  // fill(1)
  fill(2);
  save(3);
  const std::string good = readfile("Save3.svg");
  ASSERT_EQ(readfile("Save3.svg.bak"), older);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[400000] ^= 1;
  std::string badcell = good;
  int32_t cell = -1;
  std::memcpy(&badcell[472776], &cell, 4);
  std::string zeroed = good;
  std::memset(&zeroed[0], 0, 4096);
  std::string badversion = good;
  badversion[108] = 2;
  std::string notext = good;
  notext[10] = 'X';
  const Case cases[] = {
      {"truncated", good.substr(0, 4096)},
      {"one byte long", good + "x"},
      {"empty", ""},
      {"a flipped bit under the checksum", flipped},
      {"an unknown version", badversion},
      {"a cell outside the table", badcell},
      {"the first 4 KB zeroed", zeroed},
      {"the header text changed", notext},
  };
  for (const Case& c : cases) {
    writefile("Save3.svg", c.bytes);
    writefile("Save3.svg.bak", older);
    fill(5);
    headless::start();
    ASSERT_EQ(load(3), 1) << c.what;
    EXPECT_EQ(data.Players.gold, 1234) << c.what;  // fill(1), the backup's
    EXPECT_EQ(story.mqStage, 4) << c.what;
    ASSERT_EQ(headless::messages().size(), 1u) << c.what;
    EXPECT_EQ(headless::messages()[0], "Save 3 was damaged: the save before it was loaded");
    EXPECT_EQ(readfile("Save3.svg"), c.bytes) << c.what;

    // The damaged slot does not become the backup: the whole one stays.
    fill(6);
    headless::start();
    save(3);
    EXPECT_TRUE(headless::messages().empty()) << c.what;
    EXPECT_EQ(readfile("Save3.svg.bak"), older) << c.what;
    fill(5);
    ASSERT_EQ(load(3), 1) << c.what;
    EXPECT_EQ(data.Players.gold, 1234 * 6) << c.what;
  }

  // A slot that is gone loads its backup too; a backup that is damaged as well loads nothing.
  std::remove("Save3.svg");
  headless::start();
  ASSERT_EQ(load(3), 1);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Save 3 was not found: the save before it was loaded");
  writefile("Save3.svg", zeroed);
  writefile("Save3.svg.bak", flipped);
  fill(7);
  auto before = std::make_unique<Saved>();
  before->take();
  headless::start();
  EXPECT_EQ(load(3), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Bad File number, try again");
  EXPECT_TRUE(before->same());
}

// Every save makes its temporaries new under names of its own: whatever is already under a
// temporary-looking name (a link, a folder, another writer's unfinished file, a leftover
// under the fixed names of older versions) is never followed, written or removed, and a
// save leaves no temporary of its own behind.
TEST_F(SaveFileTest, TemporariesAreTheSavesOwnAndNoneIsLeftBehind) {
  writefile("victim.txt", "keep me");
  ASSERT_EQ(symlink("victim.txt", "Save3.svg.tmp"), 0);
  ASSERT_EQ(mkdir("Save3.svg.bak.tmp", 0755), 0);
  writefile("Save3.svg.tmpAbCd12", "another writer's unfinished save");
  const std::vector<std::string> planted = temporaries();
  save(3);
  fill(2);
  save(3);
  EXPECT_TRUE(headless::messages().empty());
  EXPECT_EQ(readfile("victim.txt"), "keep me");
  EXPECT_EQ(readfile("Save3.svg.tmpAbCd12"), "another writer's unfinished save");
  EXPECT_EQ(temporaries(), planted);
  const std::string first = readfile("Save3.svg.bak");
  EXPECT_EQ(first.size(), 976792u);

  // The slot and its backup already one file (a save that failed after making the backup).
  ASSERT_EQ(std::remove("Save3.svg.bak"), 0);
  ASSERT_EQ(link("Save3.svg", "Save3.svg.bak"), 0);
  const std::string second = readfile("Save3.svg");
  fill(3);
  save(3);
  EXPECT_EQ(readfile("Save3.svg.bak"), second);
  EXPECT_NE(readfile("Save3.svg"), second);
  EXPECT_EQ(temporaries(), planted);
}

// Only plain files are read: a FIFO by the slot's name neither hangs the load screen nor the
// save that replaces it.
TEST_F(SaveFileTest, AFifoInTheSlotIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo("Save3.svg", 0644), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool refused = load(3) == 0 && headless::messages().size() == 1 &&
                   headless::messages()[0] == "Bad File number, try again";
    save(3);
    _exit(refused && headless::messages().size() == 1 ? 0 : 1);
  }
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 1000 && done == 0; ++waited) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(10000);  // only a load that hangs waits here
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the load screen hung on a FIFO";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readfile("Save3.svg").size(), 976792u);
}

TEST_F(SaveFileTest, AFailureAtAnyStepLeavesTheOldSaveWholeAndSaysSo) {
  save(3);
  const std::string old = readfile("Save3.svg");
  fill(2);
  for (int step = 0; step <= 5; ++step) {
    static int failat;
    failat = step;
    data.savefault = [](int s) { return s == failat; };
    headless::start();
    save(3);
    data.savefault = nullptr;
    ASSERT_EQ(headless::messages().size(), 1u) << "step " << step;
    EXPECT_EQ(headless::messages()[0], "Error saving file. Please try again");
    EXPECT_EQ(readfile("Save3.svg"), old) << "step " << step;
    EXPECT_EQ(temporaries(), std::vector<std::string>()) << "step " << step;
  }
}

TEST_F(SaveFileTest, KillingTheWriterAtAnyPointLeavesAWholeSave) {
  save(3);
  const std::string old = readfile("Save3.svg");
  fill(2);
  for (int step = 0; step <= 6; ++step) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      static int killat;
      killat = step;
      data.savefault = [](int s) {
        if (s == killat) std::raise(SIGKILL);
        return false;
      };
      save(3);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "step " << step;
    std::string now = readfile("Save3.svg");
    ASSERT_EQ(now.size(), 976792u) << "step " << step;
    if (step < 6) {
      EXPECT_EQ(now, old) << "step " << step;
    } else {
      EXPECT_NE(now, old);
      EXPECT_EQ(readfile("Save3.svg.bak"), old);
    }
    // Whatever the slot holds loads.
    forgetgame();
    EXPECT_EQ(load(3), 1) << "step " << step;
    fill(2);
  }
}

// Two games saving one slot at the same moment (two runners in one folder, or a game and a
// replay pointed at it): each save goes through temporaries of its own, so neither removes
// or renames the other's unfinished file. Every save succeeds, the slot and its backup end
// as two whole saves that are two files, and no temporary is left.
TEST_F(SaveFileTest, TwoWritersSavingOneSlotAtOnceLoseNothing) {
  save(3);
  constexpr int writers = 2, saves = 40;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t child[writers];
  for (int w = 0; w < writers; ++w) {
    child[w] = fork();
    ASSERT_GE(child[w], 0);
    if (child[w] == 0) {
      close(go[1]);
      char c;
      (void)!read(go[0], &c, 1);  // both start together
      int failed = 0;
      for (int k = 0; k < saves; ++k) {
        fill(10 + w * saves + k);
        headless::start();
        save(3);
        failed += !headless::messages().empty();
      }
      _exit(failed);
    }
  }
  close(go[0]);
  close(go[1]);  // end of file: both go
  for (int w = 0; w < writers; ++w) {
    int status = 0;
    ASSERT_EQ(waitpid(child[w], &status, 0), child[w]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of writer " << w << " reported failing";
  }
  struct stat slot, bak;
  ASSERT_EQ(lstat("Save3.svg", &slot), 0);
  ASSERT_EQ(lstat("Save3.svg.bak", &bak), 0);
  EXPECT_NE(slot.st_ino, bak.st_ino) << "the slot and its backup are one file";
  EXPECT_EQ(readfile("Save3.svg").size(), 976792u);
  EXPECT_NE(readfile("Save3.svg"), readfile("Save3.svg.bak"));
  headless::start();
  forgetgame();
  EXPECT_EQ(load(3), 1) << "the slot is whole";
  std::remove("Save3.svg");
  forgetgame();
  EXPECT_EQ(load(3), 1) << "the backup is whole";
  EXPECT_EQ(temporaries(), std::vector<std::string>());
}

TEST_F(SaveFileTest, AMissingPanelSavesNothing) {
  std::remove("saveg.bmp");
  save(3);
  EXPECT_FALSE(fileexists("Save3.svg"));
  EXPECT_EQ(load(3), 0);
  ASSERT_EQ(headless::messages().size(), 2u);
  EXPECT_EQ(headless::messages()[0], "Bitmap not found");
  EXPECT_EQ(headless::messages()[1], "Bitmap not found");
}

TEST_F(SaveFileTest, ASaveLoadedAfterDeathBringsThePlayerBack) {
  save(3);
  data.Players.health = 0;
  runscript("1500 down 3\n1600 up 3\n1700 end\n");
  EXPECT_EQ(die(), 1);
  EXPECT_EQ(data.Players.health, 41);
  EXPECT_EQ(data.Players.posX, 185);
}

// --- where a loaded player stands ---

// Seated on a stool when a game is loaded, or dead there and loading: the loaded player
// stands where the save put them (and Space then carries them nowhere).
TEST_F(SaveFileTest, ALoadStandsThePlayerUp) {
  save(3);  // standing on tile (2, 2)
  for (bool died : {false, true}) {
    SCOPED_TRACE(died ? "died seated" : "loaded seated");
    world.sitting = 1;
    data.Players.posX = data.Players.posY = 345;
    if (died) {
      data.Players.health = 0;
      runscript("1500 down 3\n1600 up 3\n1700 end\n");
      ASSERT_EQ(die(), 1);
    } else {
      ASSERT_EQ(load(3), 1);
    }
    EXPECT_EQ(world.sitting, 0);
    EXPECT_EQ(data.Players.posX, 185);
    EXPECT_EQ(data.Players.posY, 185);
  }
}

// A game saved off the tile grid (a step cut short), or on a blocking activator (the stool
// of a game saved seated), loads onto the nearest tile the player can stand on that no live
// person takes. Ground or a static that a door or an edge landed the player on stays.
TEST_F(SaveFileTest, ALoadedPlayerStandsOnTheNearestFreeTile) {
  enum Layer { None, Ground, Static, Activator };
  struct Case {
    const char* what;
    int posx, posy;
    Layer layer;
    int col, row, value;  // what lies on which tile of the 8 x 7 cell
    int wantx, wanty;
  } cases[] = {
      {"on the grid", 185, 185, None, 0, 0, 0, 185, 185},
      {"20 pixels past a tile", 205, 185, None, 0, 0, 0, 185, 185},
      {"60 pixels past it: the next tile", 245, 185, None, 0, 0, 0, 265, 185},
      {"between four tiles: the first in reading order", 225, 225, None, 0, 0, 0, 185, 185},
      {"before the first column", 3, 185, None, 0, 0, 0, 25, 185},
      {"on a stool", 185, 185, Activator, 2, 2, 3, 185, 105},
      {"on a bed", 185, 185, Activator, 2, 2, 1, 185, 105},
      {"on a door", 185, 185, Activator, 2, 2, 6, 185, 185},
      {"on water a landing left them on", 185, 185, Ground, 2, 2, 24, 185, 185},
      {"on a blocking static", 185, 185, Static, 2, 2, 1, 185, 185},
      {"off the grid by water: the tile beside it", 205, 185, Ground, 2, 2, 24, 265, 185},
      {"off the grid by a fence, which a step east enters", 205, 185, Static, 2, 2, 20, 185, 185},
      {"nearest a chest: the tile after it", 245, 185, Activator, 3, 2, 10, 185, 185},
      {"nearest a live person: the tile after", 245, 185, Activator, 3, 2, 11, 185, 185},
      {"nearest a body: onto it", 245, 185, Activator, 3, 2, 12, 265, 185},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cell& cell = world.Cells[7];
    std::memset(cell.tileMap, 0, sizeof cell.tileMap);
    std::memset(cell.staticMap, 0, sizeof cell.staticMap);
    std::memset(cell.activatorMap, 0, sizeof cell.activatorMap);
    std::memset(cell.refMap, 0, sizeof cell.refMap);
    int n = c.row * 8 + c.col;
    if (c.layer == Ground) cell.tileMap[n] = c.value;
    if (c.layer == Static) cell.staticMap[n] = c.value;
    if (c.layer == Activator) {
      cell.activatorMap[n] = c.value;
      cell.refMap[n] = 20;
    }
    people.NPCs[20].health = 10;
    data.Players.posX = c.posx;
    data.Players.posY = c.posy;
    world.x = world.y = 0;
    save(3);
    ASSERT_EQ(load(3), 1);
    EXPECT_EQ(data.Players.posX, c.wantx);
    EXPECT_EQ(data.Players.posY, c.wanty);
    EXPECT_EQ(world.x, 0);  // the cell fits the view, which stays
    EXPECT_EQ(world.y, 0);
  }
}

// The view stays as saved while it shows the player on their new tile, and is centred on
// them (as far as the cell allows) when it would not.
TEST_F(SaveFileTest, TheViewFollowsAPlayerALoadMoved) {
  world.Cells[7].width = 20;
  world.Cells[7].height = 10;
  struct Case {
    int posx, posy, x, y;
    int wantx, wanty;
  } cases[] = {
      {1225, 505, 640, 160, 640, 160},  // tile (15, 6) shown by the saved view
      {1226, 505, 0, 0, 880, 240},      // off the grid, out of the view: centred
      {1546, 745, 0, 0, 960, 240},      // by the last tile: the view at the cell's corner
  };
  for (const Case& c : cases) {
    data.Players.posX = c.posx;
    data.Players.posY = c.posy;
    world.x = c.x;
    world.y = c.y;
    save(3);
    ASSERT_EQ(load(3), 1);
    EXPECT_EQ(world.x, c.wantx) << c.posx;
    EXPECT_EQ(world.y, c.wanty) << c.posx;
  }
}

// On the death screen a slot that does not load offers the slots again (an empty slot must
// not end the game), and the panel says that Escape ends it.
TEST_F(SaveFileTest, AfterDeathOnlyEscapeEndsTheGame) {
  save(3);
  data.Players.health = 0;
  runscript("1500 down 7\n1600 up 7\n1700 down 3\n1800 up 3\n1900 end\n");
  EXPECT_EQ(die(), 1);
  EXPECT_EQ(data.Players.health, 41);
  EXPECT_EQ(headless::messages(), std::vector<std::string>{"Bad File number, try again"});
  data.Players.health = 0;
  runscript("1500 down 7\n1600 up 7\n1700 down ESC\n1800 up ESC\n1900 end\n");
  EXPECT_EQ(die(), 0);
  EXPECT_TRUE(testsupport::textshown(338, 316, "Esc ends the game"));
  EXPECT_FALSE(testsupport::textshown(338, 316, "Esc leaves without loading"));
}

// The head and torso sheets are the loaded player's, whichever the run had in use: a female
// save in a fresh run, then a male one after it, then a female one whose sheets are missing.
TEST_F(SaveFileTest, TheFigureWearsTheSheetsOfTheLoadedPlayersSex) {
  writemalesheets();
  const int maletorso = makecol(150, 150, 220), femaletorso = makecol(220, 150, 150);
  writefemalesheets();
  data.Players.race = 3;
  data.Players.sex = 1;
  save(1);
  data.Players.sex = 0;
  save(2);

  shell.guy = create_bitmap(148, 248);
  struct Step {
    const char* what;
    int slot, result;
    const int* headcolours;
    int torso;
  } steps[] = {
      {"a female save in a fresh run", 1, 1, screens::colours().femaleheads, femaletorso},
      {"a male save after it", 2, 1, screens::colours().heads, maletorso},
      {"the female one again", 1, 1, screens::colours().femaleheads, femaletorso},
  };
  forgetgame();
  for (const Step& s : steps) {
    ASSERT_EQ(load(s.slot), s.result) << s.what;
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(getpixel(shell.heads[r], 5, 5), s.headcolours[r]) << s.what;
    drawPaperDoll();
    EXPECT_EQ(getpixel(shell.guy, 58 + 5, 7 + 5), s.headcolours[3]) << s.what;
    EXPECT_EQ(getpixel(shell.guy, 29 + 5, 38 + 5), s.torso) << s.what;
  }

  // A sheet of the saved sex that cannot be loaded refuses the game and keeps every sheet.
  ASSERT_EQ(load(2), 1);
  std::remove("FTorso.bmp");
  auto before = std::make_unique<Saved>();
  before->take();
  headless::start();
  EXPECT_EQ(load(1), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading FTorso.bmp file");
  EXPECT_TRUE(before->same());
  EXPECT_EQ(getpixel(shell.heads[3], 5, 5), screens::colours().heads[3]);
  EXPECT_EQ(getpixel(shell.equips[1], 5, 5), maletorso);
}
