// The real game with no display to open: it says so on standard error, with why, and ends.
#include <gtest/gtest.h>

#include <string>

#include "support/fixture.h"

namespace {

TEST(NoDisplay, TheGameSaysItCannotOpenTheDisplayAndWhyAndEnds) {
  testsupport::TempDir dir;  // the game plays in its working folder: nothing of the build's
  struct Case {
    const char* display;  // "" unset
    const char* said;
  } cases[] = {
      {"", "zedoza: cannot open the display: DISPLAY is not set\n"},
      {":1999", "zedoza: cannot open the display :1999: no X server answers there\n"},
  };
  for (const Case& c : cases) {
    std::string env = *c.display ? std::string("env DISPLAY=") + c.display : "env -u DISPLAY";
    testsupport::CommandRun r =
        testsupport::runcommand("timeout 60 " + env + " " ZEDOZA_RUNDIR "/zedoza");
    EXPECT_EQ(r.status, 1) << c.display;
    EXPECT_EQ(r.out, c.said) << c.display;
  }
}

}  // namespace
