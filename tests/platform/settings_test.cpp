// The settings file of the display choices: read as a regular file only (never waiting on a
// FIFO, never through a link), written by way of a temporary and a rename, its numbers taken
// only in their range, and the rest of the file kept as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using plat::desktop::confignumber;
using plat::desktop::readconfig;
using plat::desktop::setconfignumber;
using plat::desktop::writeconfig;
using testsupport::readfile;
using testsupport::TempDir;
using testsupport::writefile;

namespace {

TEST(Settings, NumbersAreTakenOnlyInTheirRange) {
  struct Case {
    const char* text;
    int scale;  // read with 1..8, fallback -1
  };
  const Case cases[] = {
      {"[display]\nscale = 3\n", 3},
      {"[display]\nscale=8\n", 8},
      {"[Display]\r\n  SCALE  =  2  \r\n", 2},  // names in any case, CRLF, spaces
      {"[display]\nscale = 4294967298\n", -1},  // wrapped to 2 once
      {"[display]\nscale = 99999999999999999999\n", -1},
      {"[display]\nscale = 9\n", -1},
      {"[display]\nscale = 0\n", -1},
      {"[display]\nscale = -2\n", -1},
      {"[display]\nscale = 2x\n", -1},
      {"[display]\nscale = 0x2\n", -1},
      {"[display]\nscale = 2.5\n", -1},
      {"[display]\nscale =\n", -1},
      {"[display]\n# scale = 3\n", -1},
      {"[other]\nscale = 3\n", -1},
      {"scale = 3\n[display]\n", -1},
      {"", -1},
      {"[display]\nscale = 4\nscale = 5\n", 4},  // the first one
  };
  for (const Case& c : cases)
    EXPECT_EQ(confignumber(c.text, "display", "scale", 1, 8, -1), c.scale) << c.text;
}

TEST(Settings, ANumberIsSetInPlaceAndTheRestKept) {
  // A new file: what the library's own writer made before, byte for byte.
  std::string fresh = setconfignumber("", "display", "window", 1);
  fresh = setconfignumber(fresh, "display", "scale", 2);
  EXPECT_EQ(fresh, "[display]\nwindow = 1\nscale = 2\n");
  const std::string mine = "# my settings\n[other]\nx = 1\n\n[display]\nwindow = 0\n# c\n";
  EXPECT_EQ(setconfignumber(mine, "display", "window", 1),
            "# my settings\n[other]\nx = 1\n\n[display]\nwindow = 1\n# c\n");
  EXPECT_EQ(setconfignumber(mine, "display", "scale", 3),
            "# my settings\n[other]\nx = 1\n\n[display]\nwindow = 0\n# c\nscale = 3\n");
  EXPECT_EQ(setconfignumber("[other]\nx = 1\n", "display", "scale", 3),
            "[other]\nx = 1\n\n[display]\nscale = 3\n");
}

// Reading never waits and never follows a link; writing replaces whatever is there by a
// whole new file and leaves no temporary, and a link's target stays as it was.
TEST(Settings, OnlyARegularFileIsReadAndTheFileIsWrittenWhole) {
  TempDir t;
  const std::string cfg = t.path() + "/zedoza.cfg";
  std::string text = "x", error;
  EXPECT_TRUE(readconfig(cfg, text, error)) << "no file: no settings";
  EXPECT_EQ(text, "");

  struct Case {
    const char* what;
    void (*make)(const std::string& cfg);
    const char* said;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& c) { ASSERT_EQ(mkfifo(c.c_str(), 0644), 0); },
       "it is not a regular file"},
      {"a folder", [](const std::string& c) { fs::create_directory(c); }, "it is not a regular file"},
      {"a link", [](const std::string& c) { fs::create_symlink("victim.txt", c); },
       "it is a symbolic link"},
      {"65 KB", [](const std::string& c) { writefile(c, std::string(65 * 1024, '#')); },
       "it is larger than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writefile("victim.txt", "[display]\nscale = 5\n");
    c.make(cfg);
    EXPECT_FALSE(readconfig(cfg, text, error));
    EXPECT_EQ(text, "");
    EXPECT_EQ(error, "the settings in " + cfg + " are not read: " + c.said);
    if (fs::is_directory(cfg)) {
      fs::remove(cfg);
      continue;  // a folder cannot be renamed over
    }
    ASSERT_TRUE(writeconfig(cfg, "[display]\nscale = 2\n", error)) << error;
    EXPECT_EQ(readfile(cfg), "[display]\nscale = 2\n");
    EXPECT_FALSE(fs::is_symlink(cfg));
    EXPECT_EQ(readfile("victim.txt"), "[display]\nscale = 5\n") << "written through the link";
    fs::remove(cfg);
  }
  for (const auto& e : fs::directory_iterator(t.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
