// zedoza-world as a program: its commands, exit statuses and messages, pictures of cells,
// and arbitrary bytes that must never bring it down.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;
using toolkittest::ToolRun;
using toolkittest::tool;

namespace {

// Runs zedoza-world through tool() and judges it by its exit status and by text found in its
// output. Status 0 means the command did its work, 1 that a world or folder was refused, and 2
// that the command line itself was wrong. Tests that need files build them in a TempDir of their
// own, so no test relies on another having run first. Some start from the default content folder,
// others from a small world built in memory or from generated bytes, and the files written are
// then read back and compared.
class CliTest : public GameTest {};

// Matches anywhere in the output, so the order and number of messages go unchecked unless the text
// sought includes them.
bool has(const ToolRun& r, const std::string& s) { return r.out.find(s) != std::string::npos; }

TEST_F(CliTest, UsageAndExitStatuses) {
  EXPECT_EQ(tool("--help").status, 0);
  EXPECT_TRUE(has(tool("--help"), "usage: zedoza-world COMMAND"));
  struct Bad {
    const char* args;
    const char* says;
  };
  // Each entry is wrong in its arguments alone, which must give status 2 and not the 1 of a faulty
  // world. The first entry passes no arguments.
  for (const Bad& b : {Bad{"", "no command"}, Bad{"fly", "unknown command fly"},
                       Bad{"compile onlyone", "compile takes SOURCE and OUTDIR"},
                       Bad{"check a b", "check takes one folder"}, Bad{"check --colour x", "unknown option"},
                       Bad{"preview x y --sheets", "--sheets needs a folder"},
                       Bad{"play x --at", "--at takes a tile as COLUMN,ROW"},
                       Bad{"play x --headless", "--headless needs an input script"}}) {
    SCOPED_TRACE(b.args);
    ToolRun r = tool(b.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r, b.says)) << r.out;
  }
}

TEST_F(CliTest, CompileDecompileAndCheckTheDefaultWorld) {
  testsupport::TempDir dir;
  std::string d = dir.path();
  EXPECT_EQ(tool("check " + toolkittest::contentdir()).status, 0);
  ASSERT_EQ(tool("compile " + toolkittest::contentdir() + " " + d + "/data").status, 0);
  // The sizes must match exactly, so compile may neither cut a file short nor leave bytes after
  // its layout.
  for (int f = 0; f < FILES; ++f)
    EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(d + "/data/" + filenames[f])),
              layoutsize(static_cast<FileId>(f)));
  EXPECT_EQ(tool("check " + d + "/data").status, 0);
  ASSERT_EQ(tool("decompile " + d + "/data " + d + "/src").status, 0);
  // A second decompile would mix two worlds in one folder.
  ToolRun again = tool("decompile " + d + "/data " + d + "/src");
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(has(again, "is not empty (use --force")) << again.out;
  EXPECT_EQ(tool("decompile --force " + d + "/data " + d + "/src").status, 0);
  ASSERT_EQ(tool("compile " + d + "/src " + d + "/again").status, 0);
  for (int f = 0; f < FILES; ++f) {
    std::string a, b;
    ASSERT_TRUE(readwhole(d + "/data/" + filenames[f], &a));
    ASSERT_TRUE(readwhole(d + "/again/" + filenames[f], &b));
    EXPECT_TRUE(a == b) << filenames[f];
  }
  // Missing data files are named.
  ToolRun none = tool("decompile " + d + "/nowhere " + d + "/src2");
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(has(none, "no ZEDOZA.ovd here")) << none.out;
}

TEST_F(CliTest, CheckListsProblemsAndFails) {
  testsupport::TempDir dir;
  auto w = toolkittest::smallworld();
  toolkittest::settext(w->topics[0].name, 356, "talk");
  std::string error;
  ASSERT_TRUE(writedata(dir.path(), *w, &error)) << error;
  ToolRun r = tool("check " + dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r, "TALK.ovd: topic 0 (talk): cannot be asked")) << r.out;
  // The newline after "problem" rules out the plural, so the one changed name may not set off
  // further complaints.
  EXPECT_TRUE(has(r, "1 problem\n")) << r.out;
}

// PNG header: width and height of a picture.
std::pair<int, int> pngsize(const std::string& path) {
  std::string b;
  // The width and height end at byte 24, so a shorter file gives {0, 0}, which fails the caller's
  // comparison instead of reading past the end.
  if (!readwhole(path, &b) || b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG numbers are big-endian. The casts stop bytes above 127 from being sign-extended: 00 00 03
  // 20 gives 3 * 256 + 32 = 800, the width of a cell ten tiles wide.
  auto be = [&](int at) {
    return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
           (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
  };
  return {be(16), be(20)};
}

TEST_F(CliTest, PreviewDrawsEveryCell) {
  testsupport::TempDir dir;
  ToolRun r = tool("preview " + toolkittest::contentdir() + " " + dir.path() + "/pics");
  ASSERT_EQ(r.status, 0) << r.out;
  auto w = toolkittest::compiled(toolkittest::contentdir());
  int cells = 0;
  for (int c = 0; c < RECORDS; ++c) {
    if (blank(w->cells[c])) continue;
    ++cells;
    char name[32];
    std::snprintf(name, sizeof name, "/pics/cell-%03d.png", c);
    EXPECT_EQ(pngsize(dir.path() + name), std::make_pair(w->cells[c].width * 80, w->cells[c].height * 80)) << name;
  }
  // Shows that the loop really compared pictures. The number has to follow when cells are added to
  // the default world or removed from it.
  EXPECT_EQ(cells, 15);
}

// A sheet whose runs would be written past its rows (the library's run-length reader keeps
// no bounds; these bytes brought the game's picture reader down under fuzzing) is refused as
// the game refuses it: the cells are drawn in colour blocks.
TEST_F(CliTest, PreviewDrawsBlocksForASheetWhoseRunsLeaveIt) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/sheets");
  // The lengths 47 and 18 are given because the literals hold zero bytes, at which a plain
  // conversion to string would stop. They must change with the literals.
  std::string sheet =
      std::string("BM\x4e\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x36\0\0\0\x28\0\0\0\x03\0\0\0\x02\0\0\0"
                  "\x01\x91\0\x18\0\0\0\0\0\x18\0\0\0", 47) +
      std::string(14, '\xca') + std::string("\0\0\0\x03\0\0\0\x01\0\x01\0\x6b\x50\x3c\x72\0\0\0", 18);
  for (const char* name : {"Kavrtiles1.bmp", "Statics.bmp", "Activates.bmp", "npcs.bmp"})
    toolkittest::write(dir.path() + "/sheets/" + name, sheet);
  ToolRun r = tool("preview " + toolkittest::contentdir() + " " + dir.path() + "/pics --sheets " +
                   dir.path() + "/sheets");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/pics/cell-000.png"));
}

TEST_F(CliTest, ArbitraryBytesNeverBringItDown) {
  // The fixed seed makes each run use the same bytes, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    testsupport::TempDir dir;
    for (int f = 0; f < FILES; ++f) {
      // Whole files of noise, files of noise in zeros, and files cut at random lengths.
      std::size_t size = static_cast<std::size_t>(layoutsize(static_cast<FileId>(f)));
      // The remainder runs from 0 to the full size, so a file may come out empty or whole.
      if (round == 2) size = rng() % (size + 1);
      std::string s(size, '\0');
      for (std::size_t i = 0; i < s.size(); ++i)
        if (round == 0 || rng() % 500 == 0) s[i] = static_cast<char>(rng() & 0xff);
      toolkittest::write(dir.path() + "/data/" + filenames[f], s);
    }
    ToolRun c = tool("check " + dir.path() + "/data");
    EXPECT_TRUE(c.status == 0 || c.status == 1) << c.status;
    ToolRun d = tool("decompile " + dir.path() + "/data " + dir.path() + "/src");
    EXPECT_EQ(d.status, 0) << d.out;
    ToolRun p = tool("preview " + dir.path() + "/data " + dir.path() + "/pics");
    EXPECT_EQ(p.status, 0) << p.out;
  }
}

}  // namespace
