// The headless runner as a program: options, exit statuses, the summary.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"

namespace {

using RunResult = testsupport::CommandRun;

// Runs the headless game as a separate program and checks its exit status, its summary and the
// files it leaves. A test shapes the world in this process, writes it out as data files and names
// the folder with --dir; the files are the only way those changes reach the runner. The scratch
// folder has to be made before the writers are called, since they are given no folder, yet the
// runner finds their files there. Status 3 marks a run stopped by its frame limit, 1 a world,
// script or start that cannot be used, and 2 a wrong command line.
RunResult runner(const std::string& args) {
  return testsupport::runcommand(std::string(ZEDOZA_HEADLESS) + " " + args);
}

class RunnerTest : public GameTest {};

}  // namespace

TEST_F(RunnerTest, RunsTheGameUntilTheFrameLimitAndSummarises) {
  testsupport::TempDir dir;
  // The size has to be set before the world files are written, because the runner sees only what
  // is in them.
  game::world.Cells[0].width = 8;
  game::world.Cells[0].height = 7;
  testsupport::writeworldfiles();
  testsupport::makeassets();
  RunResult r = runner("--dir " + dir.path() + " --frames 5 --invariants --last-frame " +
                       dir.path() + "/last.bmp");
  EXPECT_EQ(r.status, 3) << r.out;
  // load_bitmap gives null when the picture is missing or unreadable, so the assertion below must
  // come before its size is read.
  BITMAP* last = load_bitmap((dir.path() + "/last.bmp").c_str(), nullptr);
  ASSERT_NE(last, nullptr) << "the frame the run ended on";
  EXPECT_EQ(last->w, 1024);
  EXPECT_EQ(last->h, 768);
  destroy_bitmap(last);
  EXPECT_NE(r.out.find("frames 5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("clock 1:00 PM\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("exit 3\n"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, MissingWorldEndsWithItsMessageAndStatusOne) {
  testsupport::TempDir dir;
  RunResult r = runner("--dir " + dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("message Zedoza.ovd not found."), std::string::npos) << r.out;
}

TEST_F(RunnerTest, UsageAndScriptFaults) {
  testsupport::TempDir dir;
  testsupport::writefile("bad.txt", "0 fly\n");
  EXPECT_EQ(runner("--help").status, 0);
  struct Bad {
    const char* args;
    const char* says;
  };
  // The second row holds two faults, a stray word and a --dir without its value, and expects the
  // one that comes first. In the third, --frames 3 is complete, so the complaint must be about the
  // option after it.
  for (const Bad& b : {Bad{"--bogus", "unknown option --bogus"},
                       Bad{"game.sav --dir", "unknown option game.sav"},  // the first wrong one
                       Bad{"--frames 3 --checkpoint-frames", "--checkpoint-frames needs a value"}}) {
    SCOPED_TRACE(b.args);
    RunResult bad = runner(b.args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find(b.says), std::string::npos) << bad.out;
  }
  // The command line is well formed here and the fault lies inside the script, so the status is 1
  // and not 2.
  RunResult r = runner("--script " + dir.path() + "/bad.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("line 1: unknown event 'fly'"), std::string::npos) << r.out;
}

// A folder with only a world's data files: the pictures and sounds it lacks are linked in
// from the build's run folder (as the installed game's --data does), its own world kept.
TEST_F(RunnerTest, AFolderOfDataFilesGetsThePicturesAndSoundsLinkedIn) {
  testsupport::TempDir dir;
  game::world.Cells[0].width = 8;
  game::world.Cells[0].height = 7;
  testsupport::writeworldfiles();
  // No makeassets call comes before this run, so the runner itself has to supply the pictures.
  RunResult r = runner("--dir " + dir.path() + " --frames 3");
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_EQ(r.out.find("message "), std::string::npos) << r.out;
  char to[4096] = {};
  // readlink adds no closing zero, so the buffer starts zeroed and its last byte is held back. It
  // returns -1 for a plain file, so a copied picture would fail here too.
  ASSERT_GT(readlink((dir.path() + "/Loading.bmp").c_str(), to, sizeof to - 1), 0);
  EXPECT_EQ(std::string(to), std::string(ZEDOZA_RUNDIR) + "/Loading.bmp");
  struct stat st;
  // lstat looks at the entry itself. With stat, a link to a regular file would pass the check
  // below as well.
  ASSERT_EQ(lstat((dir.path() + "/ZEDOZA.ovd").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the folder's own world";
  // Failure is the expected result: there is no entry of this name, not even a dangling link.
  EXPECT_NE(lstat((dir.path() + "/Welcome.ovd").c_str(), &st), 0) << "no data file is linked in";
}

// A runner with no game beside it to link them from says what the folder lacks and how to
// mend it, before the game's own message.
TEST_F(RunnerTest, AFolderWithoutPicturesAndNothingToLinkSaysWhatToCopy) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/alone");
  // The copy stands alone in its folder, so the search beside the program finds no game to link
  // from.
  std::filesystem::copy_file(ZEDOZA_HEADLESS, dir.path() + "/alone/zedoza-headless");
  // With the world in place, the pictures are what the folder lacks, and the missing-world message
  // does not come first.
  testsupport::writeworldfiles();
  RunResult r = testsupport::runcommand(dir.path() + "/alone/zedoza-headless --dir " + dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(" holds no Loading.bmp, and no installed game or build was found beside this "
                       "program to link the pictures and sounds from: copy the game's .bmp and .wav "
                       "files into "),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("message Error loading bitmap file"), std::string::npos) << r.out;
}

// The world maker's start: straight into play in a cell at a tile, with a new character.
TEST_F(RunnerTest, StartsStraightIntoACellAtATile) {
  testsupport::TempDir dir;
  // Cell 4 is given no size, and the table at the end counts on the runner refusing it as no cell
  // of the world.
  for (int c : {0, 3}) {
    game::world.Cells[c].width = 8;
    game::world.Cells[c].height = 7;
  }
  testsupport::writeworldfiles();
  testsupport::makeassets();
  RunResult r = runner("--dir " + dir.path() + " --frames 10 --cell 3 --at 5,4");
  EXPECT_EQ(r.status, 3) << r.out;
  // With tiles 80 apart and the first at 25,25, tile (5, 4) gives 25 + 400 = 425 and 25 + 320 =
  // 345.
  EXPECT_EQ(r.out.rfind("cell 3 pos 425,345 ", 0), 0u) << r.out;  // tile (5, 4)
  EXPECT_NE(r.out.find("health 60/60 mana 140/140 level 1 xp 0\ngold 10 "), std::string::npos)
      << "a new Human Warrior: " << r.out;
  EXPECT_NE(r.out.find("journal 0\n"), std::string::npos) << "no welcome entries: " << r.out;
  struct Bad {
    const char* args;
    int status;
    const char* says;
  };
  // Columns count from 0, so in a cell 8 wide the last is 7 and tile (8, 0) is the first one
  // outside.
  for (const Bad& b : {Bad{"--cell 3 --at 8,0", 1, "message Cannot start at tile (8, 0) of cell 3: it is 8 x 7 tiles"},
                       Bad{"--cell 4 --at 0,0", 1, "message Cannot start in cell 4: the world has no such cell"},
                       Bad{"--cell 3", 2, "--cell and --at go together"},
                       Bad{"--cell x --at 0,0", 2, "--cell takes a cell number from 0 to 999, not 'x'"}}) {
    SCOPED_TRACE(b.args);
    RunResult bad = runner("--dir " + dir.path() + " --frames 10 " + b.args);
    EXPECT_EQ(bad.status, b.status) << bad.out;
    EXPECT_NE(bad.out.find(b.says), std::string::npos) << bad.out;
  }
}
