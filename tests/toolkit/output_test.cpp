// What the toolkit writes: all of a world or none of it, the old world whole after any
// failure, and never through a symbolic link planted where an output goes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;
namespace fs = std::filesystem;

namespace {

class OutputTest : public GameTest {
 protected:
  void TearDown() override {
    failrenameat = -1;
    GameTest::TearDown();
  }
};

// The old world's files are all there, byte for byte, and nothing else is in the folder.
void oldworldwhole(const std::string& out, const World& old) {
  int entries = 0;
  for (const auto& e : fs::directory_iterator(out)) {
    ++entries;
    SCOPED_TRACE(e.path().string());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(e.path())));
  }
  EXPECT_EQ(entries, FILES);
  for (int f = 0; f < FILES; ++f) {
    std::string bytes;
    ASSERT_TRUE(readwhole(out + "/" + filenames[f], &bytes)) << filenames[f];
    EXPECT_TRUE(bytes == filebytes(old, static_cast<FileId>(f))) << filenames[f] << " changed";
  }
}

TEST_F(OutputTest, AFailedWriteLeavesTheOldWorldWhole) {
  testsupport::TempDir dir;
  std::string out = dir.path() + "/out", error;
  auto old = toolkittest::compiled(toolkittest::contentdir());
  fs::create_directories(out);
  ASSERT_TRUE(writedata(out, *old, &error)) << error;
  auto other = toolkittest::smallworld();

  // Something that is not a file where the fifth file goes: found before anything changes.
  fs::remove(out + "/Magic.ovd");
  fs::create_directory(out + "/Magic.ovd");
  EXPECT_FALSE(writedata(out, *other, &error));
  EXPECT_NE(error.find("Magic.ovd: something that is not a file is there"), std::string::npos) << error;
  for (int f = 0; f < MAGIC; ++f) {
    std::string bytes;
    ASSERT_TRUE(readwhole(out + "/" + filenames[f], &bytes));
    EXPECT_TRUE(bytes == filebytes(*old, static_cast<FileId>(f))) << filenames[f] << " changed";
  }
  fs::remove(out + "/Magic.ovd");
  ASSERT_TRUE(writedata(out, *old, &error)) << error;

  // A rename that fails half way (a full or broken disk): the files renamed before it go
  // back, and no temporary or kept file is left.
  for (int at : {0, 4, FILES - 1}) {
    SCOPED_TRACE(at);
    failrenameat = at;
    EXPECT_FALSE(writedata(out, *other, &error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    oldworldwhole(out, *old);
  }
  failrenameat = -1;
  ASSERT_TRUE(writedata(out, *other, &error)) << error;
  EXPECT_EQ(testsupport::readfile(out + "/ZEDOZA.ovd"), filebytes(*other, WORLDFILE));
}

TEST_F(OutputTest, NothingIsWrittenThroughALink) {
  testsupport::TempDir dir;
  std::string out = dir.path() + "/out", victim = dir.path() + "/victim", error;
  toolkittest::write(victim, "keep me");
  fs::create_directories(out);
  // Links where the data files go, and where a temporary of this process's id would go.
  fs::create_symlink(victim, out + "/OBJECTS.ovd");
  fs::create_symlink(victim, out + "/ZEDOZA.ovd.tmp" + std::to_string(getpid()));
  auto w = toolkittest::smallworld();
  ASSERT_TRUE(writedata(out, *w, &error)) << error;
  EXPECT_EQ(testsupport::readfile(victim), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/OBJECTS.ovd")));
  EXPECT_EQ(testsupport::readfile(out + "/OBJECTS.ovd"), filebytes(*w, OBJECTS));

  // preview's pictures.
  fs::create_directories(out + "/pics");
  fs::create_symlink(victim, out + "/pics/cell-000.png");
  toolkittest::ToolRun p = toolkittest::tool("preview " + toolkittest::contentdir() + " " + out + "/pics");
  EXPECT_EQ(p.status, 0) << p.out;
  EXPECT_EQ(testsupport::readfile(victim), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/pics/cell-000.png")));

  // decompile's folders: a cells folder that leads elsewhere is refused.
  fs::create_directories(dir.path() + "/elsewhere");
  fs::create_directories(out + "/src");
  fs::create_directory_symlink(dir.path() + "/elsewhere", out + "/src/cells");
  toolkittest::ToolRun d = toolkittest::tool("decompile --force " + out + " " + out + "/src");
  EXPECT_EQ(d.status, 1) << d.out;
  EXPECT_NE(d.out.find("src/cells is a symbolic link; nothing written"), std::string::npos) << d.out;
  EXPECT_TRUE(fs::is_empty(dir.path() + "/elsewhere"));
  EXPECT_FALSE(fs::exists(out + "/src/world.json"));
}

}  // namespace
