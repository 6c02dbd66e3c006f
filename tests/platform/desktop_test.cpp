// The installed game's command line, its data home and the player's folder of links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/desktop.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using plat::desktop::Options;
using testsupport::readfile;
using testsupport::TempDir;
using testsupport::writefile;

namespace {

Options parseline(std::vector<const char*> args) {
  args.insert(args.begin(), "zedoza");
  return plat::desktop::parse(static_cast<int>(args.size()), args.data());
}

TEST(DesktopCommandLine, OptionsAreReadAndWrongOnesNamed) {
  struct Case {
    std::vector<const char*> args;
    int window, scale;
    const char* data;
    const char* error;  // a part of the message, "" when the line is right
  };
  const Case cases[] = {
      {{}, -1, 0, "", ""},
      {{"--window"}, 1, 0, "", ""},
      {{"--window", "--fullscreen"}, 0, 0, "", ""},  // the last one holds
      {{"--scale", "3"}, -1, 3, "", ""},
      {{"--scale=2", "--window"}, 1, 2, "", ""},
      {{"--data", "/w/mine"}, -1, 0, "/w/mine", ""},
      {{"--data=rel"}, -1, 0, "rel", ""},
      {{"--scale"}, -1, 0, "", "--scale needs a number"},
      {{"--scale", "0"}, -1, 0, "", "from 1 to 8, not '0'"},
      {{"--scale", "9"}, -1, 0, "", "not '9'"},
      {{"--scale", "2x"}, -1, 0, "", "not '2x'"},
      {{"--scale", "-1"}, -1, 0, "", "not '-1'"},
      {{"--data"}, -1, 0, "", "--data needs a folder"},
      {{"--data="}, -1, 0, "", "--data needs a folder"},
      {{"--windowed"}, -1, 0, "", "unknown option '--windowed'"},
      {{"--window=1"}, -1, 0, "", "unknown option '--window=1'"},
      {{"game.sav"}, -1, 0, "", "unknown option 'game.sav'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    Options o = parseline(c.args);
    if (*c.error) {
      EXPECT_NE(o.error.find(c.error), std::string::npos) << line << "gave: " << o.error;
      continue;
    }
    EXPECT_EQ(o.error, "") << line;
    EXPECT_EQ(o.window, c.window) << line;
    EXPECT_EQ(o.scale, c.scale) << line;
    EXPECT_EQ(o.data, c.data) << line;
  }
  EXPECT_TRUE(parseline({"--help"}).help);
  EXPECT_TRUE(parseline({"-h"}).help);
  EXPECT_TRUE(parseline({"--version"}).version);
}

TEST(DesktopCommandLine, TheWorldMakersStartIsACellAndATile) {
  struct Case {
    std::vector<const char*> args;
    int cell, col, row;
    const char* error;  // a part of the message, "" when the line is right
  };
  const Case cases[] = {
      {{}, -1, -1, -1, ""},
      {{"--cell", "3", "--at", "4,2"}, 3, 4, 2, ""},
      {{"--at=0,0", "--cell=999", "--window"}, 999, 0, 0, ""},
      {{"--cell", "3"}, 0, 0, 0, "--cell needs --at X,Y"},
      {{"--at", "1,1"}, 0, 0, 0, "--at needs --cell N"},
      {{"--cell", "1000", "--at", "0,0"}, 0, 0, 0, "--cell takes a cell number from 0 to 999, not '1000'"},
      {{"--cell", "-1", "--at", "0,0"}, 0, 0, 0, "not '-1'"},
      {{"--cell", "+2", "--at", "0,0"}, 0, 0, 0, "not '+2'"},
      {{"--cell", "2", "--at", "4"}, 0, 0, 0, "--at takes a tile as COLUMN,ROW"},
      {{"--cell", "2", "--at", "4,"}, 0, 0, 0, "not '4,'"},
      {{"--cell", "2", "--at", "4,2,1"}, 0, 0, 0, "not '4,2,1'"},
      {{"--cell"}, 0, 0, 0, "--cell takes a cell number"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    Options o = parseline(c.args);
    if (*c.error) {
      EXPECT_NE(o.error.find(c.error), std::string::npos) << line << "gave: " << o.error;
      continue;
    }
    EXPECT_EQ(o.error, "") << line;
    EXPECT_EQ(o.startcell, c.cell) << line;
    EXPECT_EQ(o.startcol, c.col) << line;
    EXPECT_EQ(o.startrow, c.row) << line;
  }
  EXPECT_NE(std::string(plat::desktop::help()).find("--cell N --at X,Y"), std::string::npos);
}

// Sets an environment variable for one test, and puts the old value back.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Env() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(DesktopFolders, TheDataHomeFollowsXdgThenHome) {
  {
    Env xdg("XDG_DATA_HOME", "/x/data"), home("HOME", "/h/ana");
    EXPECT_EQ(plat::desktop::datahome(), "/x/data");
  }
  {
    // A relative XDG_DATA_HOME is to be ignored, as an empty one is.
    Env xdg("XDG_DATA_HOME", "rel/data"), home("HOME", "/h/ana");
    EXPECT_EQ(plat::desktop::datahome(), "/h/ana/.local/share");
  }
  {
    Env xdg("XDG_DATA_HOME", nullptr), home("HOME", "/h/ana");
    EXPECT_EQ(plat::desktop::datahome(), "/h/ana/.local/share");
  }
}

TEST(DesktopFolders, OnlyAProgramInLibZedozaWithItsShareIsInstalled) {
  TempDir t;
  fs::create_directories(t.path() + "/usr/lib/zedoza");
  fs::create_directories(t.path() + "/usr/share/zedoza");
  fs::create_directories(t.path() + "/opt/lib/zedoza");
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/usr/lib/zedoza"), t.path() + "/usr/share/zedoza");
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/opt/lib/zedoza"), "") << "no share/zedoza";
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/usr/lib"), "");
  EXPECT_EQ(plat::desktop::installedfiles("/work/build/run"), "") << "a build folder";
}

// The game's pictures and sounds, seen from the folder of each of its programs: an
// installation's share/zedoza, or a build's run folder.
TEST(DesktopFolders, TheGameFilesAreFoundFromEveryProgramsFolder) {
  TempDir t;
  for (const char* d : {"/usr/lib/zedoza", "/usr/bin", "/usr/games", "/usr/share/zedoza",
                        "/b/run", "/b/tools/world", "/c/lib/zedoza"})
    fs::create_directories(t.path() + d);
  writefile(t.path() + "/usr/share/zedoza/Loading.bmp", "BM");
  writefile(t.path() + "/b/run/Loading.bmp", "BM");
  std::string share = t.path() + "/usr/share/zedoza", run = t.path() + "/b/run";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/lib/zedoza"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/bin"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/games"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b"), run) << "the runner in the build folder";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b/tools/world"), run) << "a tool of the build";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b/run"), run) << "the game in its run folder";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/c/lib/zedoza"), "") << "no pictures anywhere";
}

// An installation's files and a player's folder beside it.
class PlayerFolder : public ::testing::Test {
 protected:
  TempDir t;
  std::string installed = t.path() + "/share/zedoza";
  std::string player = t.path() + "/home/.local/share/zedoza";
  void SetUp() override {
    fs::create_directories(installed);
    for (const char* f : {"Menu.bmp", "hit.wav", "ZEDOZA.ovd", "real.ovd"})
      writefile(installed + "/" + f, std::string("installed ") + f);
  }
  bool link() {
    std::string error;
    bool ok = plat::desktop::linkfiles(installed, player, error);
    EXPECT_EQ(error, "");
    return ok;
  }
  std::string target(const std::string& name) {
    std::error_code ec;
    return fs::read_symlink(player + "/" + name, ec).string();
  }
};

TEST_F(PlayerFolder, AFirstStartMakesTheFolderWithALinkToEveryGameFile) {
  writefile(installed + "/notes.txt", "not the game's");
  fs::create_directories(installed + "/sub.bmp");
  ASSERT_TRUE(link());
  EXPECT_EQ(fs::status(player).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* f : {"Menu.bmp", "hit.wav", "ZEDOZA.ovd", "real.ovd"}) {
    EXPECT_EQ(target(f), installed + "/" + f);
    EXPECT_EQ(readfile(player + "/" + f), std::string("installed ") + f);
  }
  EXPECT_FALSE(fs::exists(player + "/notes.txt"));
  EXPECT_FALSE(fs::exists(player + "/sub.bmp"));
  // A second start finds everything in place and changes nothing.
  ASSERT_TRUE(link());
  EXPECT_EQ(target("Menu.bmp"), installed + "/Menu.bmp");
}

TEST_F(PlayerFolder, ThePlayersOwnFilesAndSavesWinAndStay) {
  fs::create_directories(player);
  writefile(player + "/ZEDOZA.ovd", "my own world");
  writefile(player + "/Save3.svg", "a save");
  writefile(t.path() + "/elsewhere.bmp", "my menu");
  fs::create_symlink(t.path() + "/elsewhere.bmp", player + "/Menu.bmp");
  ASSERT_TRUE(link());
  EXPECT_EQ(readfile(player + "/ZEDOZA.ovd"), "my own world");
  EXPECT_FALSE(fs::is_symlink(player + "/ZEDOZA.ovd"));
  EXPECT_EQ(readfile(player + "/Save3.svg"), "a save");
  EXPECT_EQ(target("Menu.bmp"), t.path() + "/elsewhere.bmp") << "the player's own link";
  EXPECT_EQ(target("real.ovd"), installed + "/real.ovd");
}

TEST_F(PlayerFolder, LinksLeftByAnOldInstallationAreMended) {
  ASSERT_TRUE(link());
  // The game moved to another prefix, and the update no longer has hit.wav.
  std::string old = installed;
  installed = t.path() + "/opt/share/zedoza";
  fs::create_directories(installed);
  for (const char* f : {"Menu.bmp", "ZEDOZA.ovd", "real.ovd"}) fs::rename(old + "/" + f, installed + "/" + f);
  fs::remove(old + "/hit.wav");
  ASSERT_TRUE(link());
  EXPECT_EQ(target("Menu.bmp"), installed + "/Menu.bmp");
  EXPECT_EQ(readfile(player + "/ZEDOZA.ovd"), "installed ZEDOZA.ovd");
  // Within one installation, a link to a file the update removed goes.
  fs::remove(installed + "/real.ovd");
  ASSERT_TRUE(link());
  EXPECT_FALSE(fs::is_symlink(player + "/real.ovd"));
}

TEST_F(PlayerFolder, AFolderThatCannotBeMadeIsReported) {
  writefile(t.path() + "/home", "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(plat::desktop::linkfiles(installed, player, error));
  EXPECT_NE(error.find("cannot make the folder " + player), std::string::npos) << error;
}

}  // namespace
