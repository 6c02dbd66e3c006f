// The headless runner as a program: options, exit statuses, the summary.
#include <cstdio>
#include <string>

#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"

namespace {

using RunResult = testsupport::CommandRun;

RunResult runner(const std::string& args) {
  return testsupport::runcommand(std::string(ZEDOZA_HEADLESS) + " " + args);
}

class RunnerTest : public GameTest {};

}  // namespace

TEST_F(RunnerTest, RunsTheGameUntilTheFrameLimitAndSummarises) {
  testsupport::TempDir dir;
  game::Cells[0].width = 8;
  game::Cells[0].height = 7;
  testsupport::writeworldfiles();
  testsupport::makeassets();
  RunResult r = runner("--dir " + dir.path() + " --frames 5 --invariants --last-frame " +
                       dir.path() + "/last.bmp");
  EXPECT_EQ(r.status, 3) << r.out;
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
  EXPECT_EQ(runner("--bogus").status, 2);
  EXPECT_EQ(runner("--help").status, 0);
  RunResult r = runner("--script " + dir.path() + "/bad.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("line 1: unknown event 'fly'"), std::string::npos) << r.out;
}
