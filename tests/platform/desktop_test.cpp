// The installed game's command line, its data home and the player's folder of links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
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

TEST(DesktopFolders, OnlyAProgramInLibGamesZedozaWithItsShareIsInstalled) {
  TempDir t;
  fs::create_directories(t.path() + "/usr/lib/games/zedoza");
  fs::create_directories(t.path() + "/usr/share/games/zedoza");
  fs::create_directories(t.path() + "/opt/lib/games/zedoza");
  fs::create_directories(t.path() + "/opt/share/zedoza");
  fs::create_directories(t.path() + "/old/lib/zedoza");
  fs::create_directories(t.path() + "/old/share/games/zedoza");
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/usr/lib/games/zedoza"),
            t.path() + "/usr/share/games/zedoza");
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/opt/lib/games/zedoza"), "") << "no share/games/zedoza";
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/old/lib/zedoza"), "") << "not the games layout";
  EXPECT_EQ(plat::desktop::installedfiles(t.path() + "/usr/lib/games"), "");
  EXPECT_EQ(plat::desktop::installedfiles("/work/build/run"), "") << "a build folder";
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
