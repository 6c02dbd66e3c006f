// Save files: the layout, the slot keys, loading back, refusing damaged files, and a save
// that a crash or a failure at any step cannot lose.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

using Saved = testsupport::SavedState;

class SaveFileTest : public ScreenTest {
 protected:
  // Every global back to its start, as a new run would have it. resetall() forgets the cell
  // bitmap without releasing it (quit() releases pictures), so it is released here.
  static void forgetgame() {
    if (scroll) destroy_bitmap(scroll);
    scroll = nullptr;
    resetall();
  }
  void SetUp() override {
    ScreenTest::SetUp();
    writepanels();
    makecell(7);
    fill(1);
  }
  // Distinct values in every saved block.
  void fill(int seed) {
    Players.posX = 105 + seed;
    Players.posY = 185;
    Players.health = 40 + seed;
    Players.maxHealth = 60;
    Players.gold = 1234 * seed;
    Players.reserved16 = 77;  // reserved words come back too
    Players.questCount = 2;
    Players.activeQuests[0] = 3;
    Players.activeQuests[1] = 4;
    Players.questStages[4] = 2;
    Players.journalCount = 1;
    Players.bounty = seed;
    std::strcpy(Players.name, "Tamsin");
    NPCs[0].health = seed;
    NPCs[999].type = 5;
    Inventorys.items[0] = 7;
    Inventorys.items[1] = 10 + seed;
    Inventorys.count = 2;
    Chests[999].items[29] = 41;
    Chests[3].items[0] = seed;
    CurCell = 7;
    x = 80;
    y = 160 + seed;
    minerest[7] = 55;
    minerest[999] = seed;
    std::snprintf(journal[0], ENTRYLEN, "entry of run %d", seed);
    std::memset(journal[999], 'j', ENTRYLEN - 1);
    mqStage = 3 + seed;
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
  EXPECT_EQ(std::memcmp(f.data() + 200, &Players, sizeof Players), 0);
  EXPECT_EQ(std::memcmp(f.data() + 12772, NPCs, sizeof NPCs), 0);
  EXPECT_EQ(std::memcmp(f.data() + 344772, &Inventorys, sizeof Inventorys), 0);
  EXPECT_EQ(std::memcmp(f.data() + 352776, Chests, sizeof Chests), 0);
  EXPECT_EQ(at32(f, 472776), 7);    // CurCell
  EXPECT_EQ(at32(f, 472780), 80);   // x
  EXPECT_EQ(at32(f, 472784), 161);  // y
  EXPECT_EQ(std::memcmp(f.data() + 472788, minerest, sizeof minerest), 0);
  EXPECT_EQ(std::memcmp(f.data() + 476788, journal, sizeof journal), 0);
  EXPECT_EQ(at32(f, 976788), 4);    // mqStage
  EXPECT_TRUE(screens::textshown(318, 160, "Save3"));
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, TheLastDigitDownWinsAndEscapeDoesNotLeaveTheSaveScreen) {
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

  runscript("0 down ESC\n300 up ESC\n500 down 4\n600 end\n");
  savegame();
  EXPECT_TRUE(fileexists("Save4.svg"));
  EXPECT_GE(headless::now_ms(), 500);
}

TEST_F(SaveFileTest, EscapeLeavesTheLoadScreenAtOnceEvenWithADigitDown) {
  save(5);
  Players.gold = 1;
  headless::set_key(KEY_ESC, true);
  EXPECT_EQ(load(5), 0);
  EXPECT_EQ(Players.gold, 1);
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, OnlyTheLoadScreenSaysEscapeLeavesIt) {
  const char* way = "Esc leaves without loading";
  runscript("0 down ESC\n300 up ESC\n500 down 4\n600 end\n");
  savegame();
  EXPECT_TRUE(screens::textshown(318, 160, "Save4"));
  EXPECT_FALSE(screens::textshown(408, 240, way));
  runscript("0 down ESC\n100 end\n");
  EXPECT_EQ(loadgame(), 0);
  EXPECT_TRUE(screens::textshown(408, 240, way));
}

TEST_F(SaveFileTest, LoadingGivesBackEverySavedBlockAndRebuildsTheCell) {
  save(3);
  auto saved = std::make_unique<Saved>();
  saved->take();
  fill(2);
  makecell(1);
  hours = 9;
  Players.direction = 4;
  ASSERT_EQ(load(3), 1);
  EXPECT_EQ(Players.direction, 1);  // the cell builder turns the player east
  Players.direction = saved->player.direction;
  EXPECT_TRUE(saved->same());
  EXPECT_EQ(hours, 9);  // the clock is not part of a save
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
  EXPECT_FALSE(fileexists("Save3.svg.tmp"));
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
  Players.questCount = 5000;
  Players.journalCount = -3;
  Players.knownSpellCount = 1001;
  Players.factionCount = 11;
  Players.race = 7;
  Players.weaponFrame = 300;
  std::memset(Players.name, 'n', sizeof Players.name);
  Inventorys.count = 99999;
  std::memset(journal[5], 'e', ENTRYLEN);
  save(6);
  std::string f = readfile("Save6.svg");
  std::memset(&f[57], 0, 143);
  writefile("Save6.svg", f);
  forgetgame();
  ASSERT_EQ(load(6), 1);
  EXPECT_EQ(Players.gold, 1234);
  EXPECT_EQ(Players.questCount, 1000);
  EXPECT_EQ(Players.journalCount, 0);
  EXPECT_EQ(Players.knownSpellCount, 1000);
  EXPECT_EQ(Players.factionCount, 10);
  EXPECT_EQ(Players.race, 0);
  EXPECT_EQ(Players.weaponFrame, 0);
  EXPECT_EQ(std::strlen(Players.name), 99u);
  EXPECT_EQ(Inventorys.count, 2000);
  EXPECT_EQ(std::strlen(journal[5]), 499u);
  EXPECT_EQ(CurCell, 7);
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
    EXPECT_EQ(Players.gold, 1234) << c.what;  // fill(1), the backup's
    EXPECT_EQ(mqStage, 4) << c.what;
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
    EXPECT_EQ(Players.gold, 1234 * 6) << c.what;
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

// Temporary files are made new: a link planted under a temporary name is never followed, a
// leftover of a crash is replaced, and a save leaves no temporary behind.
TEST_F(SaveFileTest, TemporariesAreMadeNewAndNoneIsLeftBehind) {
  writefile("victim.txt", "keep me");
  ASSERT_EQ(symlink("victim.txt", "Save3.svg.tmp"), 0);
  save(3);
  EXPECT_EQ(readfile("victim.txt"), "keep me");
  EXPECT_FALSE(fileexists("Save3.svg"));
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error saving file. Please try again");
  std::remove("Save3.svg.tmp");

  // A crash's leftovers, plain files of ours, are replaced.
  writefile("Save3.svg.tmp", "half a save");
  writefile("Save3.svg.bak.tmp", "half a backup");
  headless::start();
  save(3);
  EXPECT_TRUE(headless::messages().empty());
  const std::string first = readfile("Save3.svg");
  EXPECT_EQ(first.size(), 976792u);
  EXPECT_FALSE(fileexists("Save3.svg.tmp"));
  EXPECT_FALSE(fileexists("Save3.svg.bak.tmp"));

  // The slot and its backup already one file (a save that failed after making the backup).
  ASSERT_EQ(link("Save3.svg", "Save3.svg.bak"), 0);
  fill(2);
  save(3);
  EXPECT_EQ(readfile("Save3.svg.bak"), first);
  EXPECT_NE(readfile("Save3.svg"), first);
  EXPECT_FALSE(fileexists("Save3.svg.tmp"));
  EXPECT_FALSE(fileexists("Save3.svg.bak.tmp"));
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
    savefault = [](int s) { return s == failat; };
    headless::start();
    save(3);
    savefault = nullptr;
    ASSERT_EQ(headless::messages().size(), 1u) << "step " << step;
    EXPECT_EQ(headless::messages()[0], "Error saving file. Please try again");
    EXPECT_EQ(readfile("Save3.svg"), old) << "step " << step;
    EXPECT_FALSE(fileexists("Save3.svg.tmp")) << "step " << step;
  }
  // A temporary name that cannot be created: the same message, the same old save.
  ASSERT_EQ(mkdir("Save3.svg.tmp", 0755), 0);
  headless::start();
  save(3);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error saving file. Please try again");
  EXPECT_EQ(readfile("Save3.svg"), old);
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
      savefault = [](int s) {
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
  Players.health = 0;
  runscript("1500 down 3\n1600 up 3\n1700 end\n");
  EXPECT_EQ(die(), 1);
  EXPECT_EQ(Players.health, 41);
  EXPECT_EQ(Players.posX, 106);
}

// On the death screen a slot that does not load offers the slots again (an empty slot must
// not end the game), and the panel says that Escape ends it.
TEST_F(SaveFileTest, AfterDeathOnlyEscapeEndsTheGame) {
  save(3);
  Players.health = 0;
  runscript("1500 down 7\n1600 up 7\n1700 down 3\n1800 up 3\n1900 end\n");
  EXPECT_EQ(die(), 1);
  EXPECT_EQ(Players.health, 41);
  EXPECT_EQ(headless::messages(), std::vector<std::string>{"Bad File number, try again"});
  Players.health = 0;
  runscript("1500 down 7\n1600 up 7\n1700 down ESC\n1800 up ESC\n1900 end\n");
  EXPECT_EQ(die(), 0);
  EXPECT_TRUE(screens::textshown(408, 240, "Esc ends the game"));
  EXPECT_FALSE(screens::textshown(408, 240, "Esc leaves without loading"));
}

// The head and torso sheets are the loaded player's, whichever the run had in use: a female
// save in a fresh run, then a male one after it, then a female one whose sheets are missing.
TEST_F(SaveFileTest, TheFigureWearsTheSheetsOfTheLoadedPlayersSex) {
  writemalesheets();
  const int maletorso = makecol(150, 150, 220), femaletorso = makecol(220, 150, 150);
  writefemalesheets();
  Players.race = 3;
  Players.sex = 1;
  save(1);
  Players.sex = 0;
  save(2);

  guy = create_bitmap(148, 248);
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
    for (int r = 0; r < 5; ++r) EXPECT_EQ(getpixel(heads[r], 5, 5), s.headcolours[r]) << s.what;
    drawPaperDoll();
    EXPECT_EQ(getpixel(guy, 58 + 5, 7 + 5), s.headcolours[3]) << s.what;
    EXPECT_EQ(getpixel(guy, 29 + 5, 38 + 5), s.torso) << s.what;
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
  EXPECT_EQ(getpixel(heads[3], 5, 5), screens::colours().heads[3]);
  EXPECT_EQ(getpixel(equips[1], 5, 5), maletorso);
}
