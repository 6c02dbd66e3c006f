// The world maker's commands: the starter world of `new`, `play` on a source, and compile
// and play refusing what check finds faulty.
#include <filesystem>
#include <memory>
#include <string>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;
using toolkittest::ToolRun;
using toolkittest::tool;

namespace {

// Runs the world tool as a separate program on a fresh starter world and checks its exit status
// and what it printed. Each test gets its own scratch folder, with the starter source made in it
// before the test body runs, so a test may spoil the source freely. Input for a headless game goes
// through a script file in the same folder. The runs expect status 3 from a game that was played
// to its script's end, 1 for a refused request and 2 for a malformed command line.
class WorldMakerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    src = dir_->path() + "/mine";
    // A fatal failure here keeps the test body from running, so no test works on a source that was
    // not made.
    ASSERT_EQ(tool("new " + src).status, 0);
  }
  void TearDown() override {
    dir_.reset();
    GameTest::TearDown();
  }
  // An input script in the scratch folder.
  std::string script(const std::string& text) {
    // One name serves every call, so a new script replaces the last one. That works because each
    // run is over before the next script is written.
    std::string path = dir_->path() + "/script.txt";
    toolkittest::write(path, text);
    return path;
  }
  std::unique_ptr<testsupport::TempDir> dir_;
  std::string src;
};

bool has(const ToolRun& r, const std::string& s) { return r.out.find(s) != std::string::npos; }

TEST_F(WorldMakerTest, TheStarterChecksCleanCompilesAndPlaysANewGame) {
  ToolRun c = tool("check " + src);
  EXPECT_EQ(c.status, 0) << c.out;
  EXPECT_EQ(c.out, "") << "not even a warning";
  ASSERT_EQ(tool("compile " + src + " " + dir_->path() + "/data").status, 0);
  EXPECT_TRUE(fs::exists(dir_->path() + "/data/Welcome.ovd"));
  // SetUp has already filled this folder, so a second new without --force has to refuse it.
  ToolRun again = tool("new " + src);
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(has(again, "is not empty (use --force")) << again.out;
  // A new game through the menu: it starts on tile (0, 0) of cell 0, with the starter's two
  // welcome entries in the journal.
  ToolRun p = tool("play " + src + " --headless " +
                   script("5100 click 500 270\n+600 type Ana\n+100 tap ENTER\n+300 type f\n"
                          "+300 click 590 206\n+500 click 600 420\n+600 click 400 518\n"
                          "+1100 click 557 650\n+600 end\n"));
  EXPECT_EQ(p.status, 3) << p.out;
  // Searching backwards from position 0 can match only at the start, so this asks that the output
  // begins with the text.
  EXPECT_EQ(p.out.rfind("cell 0 pos 25,25 ", 0), 0u) << p.out;
  EXPECT_TRUE(has(p, "\nquests 1:0 2:0 main 0\njournal 2\n")) << p.out;
  EXPECT_FALSE(fs::exists(dir_->path() + "/Save0.svg"));
}

TEST_F(WorldMakerTest, PlayStartsInTheCellAndOnTheTileAsked) {
  ToolRun p = tool("play " + src + " --cell 1 --at 2,1 --headless " + script("+500 end\n"));
  EXPECT_EQ(p.status, 3) << p.out;
  // Tiles are 80 apart and tile (0, 0) puts the character at 25,25, so (2, 1) gives 25 + 2 * 80 =
  // 185 and 25 + 80 = 105.
  EXPECT_EQ(p.out.rfind("cell 1 pos 185,105 ", 0), 0u) << "tile (2, 1): " << p.out;
  struct Bad {
    const char* args;
    int status;
    const char* says;
  };
  // The first two rows are well formed but ask for a place the world lacks, which gives 1. The
  // last two are wrong as command lines whatever the world holds, which gives 2.
  for (const Bad& b : {Bad{"--cell 1 --at 6,0", 1, "tile (6, 0) is outside cell 1, which is 6 x 5 tiles"},
                       Bad{"--cell 7 --at 0,0", 1, "cell 7 is not a cell of this world"},
                       Bad{"--at 0,0", 2, "--cell and --at go together"},
                       Bad{"--cell 1 --at 2.1", 2, "--at takes a tile as COLUMN,ROW"}}) {
    SCOPED_TRACE(b.args);
    ToolRun r = tool("play " + src + " " + b.args + " --headless " + script("+500 end\n"));
    EXPECT_EQ(r.status, b.status) << r.out;
    EXPECT_TRUE(has(r, b.says)) << r.out;
    // The exit line belongs to the summary of a played game, so its absence shows that the refusal
    // came before play.
    EXPECT_FALSE(has(r, "\nexit ")) << "no game was started: " << r.out;
  }
}

// A door into a cell the world does not have: compile names it at its line and writes
// nothing, play starts no game; --force writes and plays it, saying so. Warnings stop neither.
TEST_F(WorldMakerTest, CompileAndPlayStopAtTheFaultsCheckFinds) {
  std::string doors = testsupport::readfile(src + "/doors.json");
  std::string broken = doors;
  // The 9 is the length of the text searched for, and only its first occurrence changes, which is
  // door 1. If the starter stopped using this spelling, replace would throw and the test would
  // fail here.
  broken.replace(broken.find("\"cell\": 1"), 9, "\"cell\": 7");
  toolkittest::write(src + "/doors.json", broken);
  std::string out = dir_->path() + "/data";
  ToolRun c = tool("compile " + src + " " + out);
  EXPECT_EQ(c.status, 1) << c.out;
  EXPECT_TRUE(has(c, "doors.json:2: door 1 (used at cell 0 (Home) tile (2, 3)): leads to cell 7, which is "
                     "not in the world: world.json names no map for it (add \"7\": \"cells/....json\" to "
                     "its \"cells\"); or mend the door's cell")) << c.out;
  EXPECT_TRUE(has(c, "nothing written (--force writes the world anyway)")) << c.out;
  // The refusal must come before the output folder is made, not just before the files are written.
  EXPECT_FALSE(fs::exists(out));
  ToolRun p = tool("play " + src + " --headless " + script("+500 end\n"));
  EXPECT_EQ(p.status, 1) << p.out;
  EXPECT_FALSE(has(p, "\nexit ")) << p.out;

  ToolRun f = tool("compile --force " + src + " " + out);
  EXPECT_EQ(f.status, 0) << f.out;
  EXPECT_TRUE(has(f, "2 faults the game would meet in play; written anyway (--force)")) << f.out;
  EXPECT_TRUE(fs::exists(out + "/ZEDOZA.ovd"));
  ToolRun fp = tool("play --force " + src + " --headless " + script("+500 end\n"));
  EXPECT_EQ(fp.status, 3) << fp.out;

  // A warning alone: the world is written.
  toolkittest::write(src + "/doors.json", doors);
  // The sound doors are back by now, so the topic added next is the only thing left to report.
  std::string topics = testsupport::readfile(src + "/topics.txt");
  toolkittest::write(src + "/topics.txt", topics + "\ntopic 9\nname: TRIP\ntype: maid\nscript:\n"
                                                   "    display Ask about the MOON.;\n");
  // The folder still holds the world forced into it above, so the status and the printed text are
  // what show the result here, not the presence of files.
  ToolRun w = tool("compile " + src + " " + out);
  EXPECT_EQ(w.status, 0) << w.out;
  EXPECT_TRUE(has(w, "\"MOON\" in capitals names no topic")) << w.out;
  EXPECT_TRUE(has(w, "zedoza-world: 1 warning\n")) << w.out;
}

}  // namespace
