// docs/making-a-world.md as a test: its sh blocks run in order in an empty folder, each
// printing what the text block after it shows (or nothing, and succeeding), so the walk
// through the toolkit cannot go stale.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

namespace {

struct Step {
  int line;              // where the sh block starts in the document
  std::string script;
  bool shown = false;    // a text block follows
  std::string expected;  // what it shows
};

std::vector<Step> steps(const std::string& doc) {
  std::vector<Step> out;
  std::istringstream in(doc);
  std::string line;
  int n = 0;
  enum { PROSE, SCRIPT, TEXT } in_block = PROSE;
  bool justclosed = false;  // the last line closed an sh block
  while (std::getline(in, line)) {
    ++n;
    if (in_block == PROSE) {
      if (line == "```sh") {
        out.push_back(Step{n, "", false, ""});
        in_block = SCRIPT;
      } else if (line == "```text" && justclosed) {
        out.back().shown = true;
        in_block = TEXT;
      }
      justclosed = false;
    } else if (line == "```") {
      justclosed = in_block == SCRIPT;
      in_block = PROSE;
    } else {
      (in_block == SCRIPT ? out.back().script : out.back().expected) += line + "\n";
    }
  }
  return out;
}

class WalkThrough : public GameTest {};

TEST_F(WalkThrough, EveryStepOfMakingAWorldWorks) {
  std::string docs = std::string(ZEDOZA_SOURCE_DIR) + "/docs/";
  std::string doc = testsupport::readfile(docs + "making-a-world.md");
  std::vector<Step> all = steps(doc);
  ASSERT_GE(all.size(), 6u);
  testsupport::TempDir dir;
  std::string bin = dir.path() + "/.bin", work = dir.path() + "/work";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(work);
  std::filesystem::create_symlink(ZEDOZA_WORLDTOOL, bin + "/zedoza-world");
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Step& s = all[i];
    SCOPED_TRACE("the sh block at docs/making-a-world.md:" + std::to_string(s.line));
    std::string file = dir.path() + "/step" + std::to_string(i) + ".sh";
    toolkittest::write(file, s.script);
    toolkittest::ToolRun r = testsupport::runcommand("cd '" + work + "' && PATH='" + bin +
                                                     "':\"$PATH\" LC_ALL=C bash '" + file + "'");
    if (s.shown) {
      EXPECT_EQ(r.out, s.expected);
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.out, "");
    }
  }
  // The pictures it shows are there.
  for (std::size_t at = doc.find("](making-a-world/"); at != std::string::npos;
       at = doc.find("](making-a-world/", at + 1)) {
    std::string name = doc.substr(at + 2, doc.find(')', at) - at - 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(docs + name)) << name;
  }
}

}  // namespace
