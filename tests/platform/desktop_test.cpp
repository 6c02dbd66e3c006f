// The installed game's command line, its data home, the player's folder of links, and one
// game a folder.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using plat::desktop::Options;
using testsupport::fileexists;
using testsupport::readfile;
using testsupport::TempDir;
using testsupport::writefile;

namespace {

// Checks how the desktop build reads its options, finds its folders and fills the player's folder
// with links to the installed game files. parseline puts a program name in front of the arguments,
// since the parser takes them in the form main receives and does not treat the first as an option.
// The folder tests work on real files under a TempDir, and the data home tests change the real
// environment through Env, which restores it at the end of a block. PlayerFolder lays out an
// installation, link() runs the linking step on it, and target() reads back where a link points.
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
      {{"game.sav", "--scale", "x"}, -1, 0, "", "unknown option 'game.sav'"},  // the first
      {{"--window", "-hx"}, -1, 0, "", "unknown option '-hx'"},               // the argument
      {{"--full", "--sc", "4"}, 0, 4, "", ""},  // long options shortened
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

TEST(DesktopCommandLine, TheScaleIsTheLargestThatFitsTheDesktop) {
  struct Case {
    int wanted, width, height, fits;
  };
  const Case cases[] = {
      {2, 1920, 1080, 1},  // 2048 x 1536 would leave the screen
      {2, 2048, 1536, 2},  // exactly the desktop
      {3, 2560, 1600, 2},
      {8, 3840, 2160, 2},  // the height decides
      {4, 4096, 1535, 1},
      {1, 800, 600, 1},    // never smaller than the game's own size
      {3, 0, 0, 3},        // the desktop's size unknown: as asked
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::desktop::fitscale(c.wanted, c.width, c.height), c.fits)
        << c.wanted << " on " << c.width << " x " << c.height;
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
    // The old value is copied before setenv runs, because the string getenv returns may change
    // with the environment. had_ keeps a variable that was set but empty apart from one that was
    // not set.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Runs at the end of the enclosing block, also when a test leaves it early, so one case's values
  // do not leak into the next.
  ~Env() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(DesktopFolders, TheDataHomeFollowsXdgThenHome) {
  {
    // Both variables are set, so this shows that an absolute XDG_DATA_HOME goes before HOME.
    Env xdg("XDG_DATA_HOME", "/x/data"), home("HOME", "/h/ana");
    EXPECT_EQ(plat::desktop::datahome(), "/x/data");
  }
  {
    // A relative XDG_DATA_HOME is to be ignored, as an empty one is.
    Env xdg("XDG_DATA_HOME", "rel/data"), home("HOME", "/h/ana");
    EXPECT_EQ(plat::desktop::datahome(), "/h/ana/.local/share");
  }
  {
    // A null value removes the variable for the length of the block.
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

// The game's pictures and sounds, seen from the folder of each of its programs: an
// installation's share/games/zedoza, or a build's run folder.
TEST(DesktopFolders, TheGameFilesAreFoundFromEveryProgramsFolder) {
  TempDir t;
  for (const char* d : {"/usr/lib/games/zedoza", "/usr/bin", "/usr/games",
                        "/usr/share/games/zedoza", "/b/run", "/b/tools/world", "/c/lib/games/zedoza"})
    fs::create_directories(t.path() + d);
  writefile(t.path() + "/usr/share/games/zedoza/Loading.bmp", "BM");
  writefile(t.path() + "/b/run/Loading.bmp", "BM");
  std::string share = t.path() + "/usr/share/games/zedoza", run = t.path() + "/b/run";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/lib/games/zedoza"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/bin"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/usr/games"), share);
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b"), run) << "the runner in the build folder";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b/tools/world"), run) << "a tool of the build";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/b/run"), run) << "the game in its run folder";
  EXPECT_EQ(plat::desktop::gamefiles(t.path() + "/c/lib/games/zedoza"), "") << "no pictures anywhere";
}

// An installation's files and a player's folder beside it.
class PlayerFolder : public ::testing::Test {
 protected:
  TempDir t;
  std::string installed = t.path() + "/share/games/zedoza";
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
  // A folder with a picture's ending must not be linked, so the name alone does not decide.
  fs::create_directories(installed + "/sub.bmp");
  ASSERT_TRUE(link());
  // Only the owner may enter the folder, which the usual default permissions would not ensure.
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
  // This link leads outside the installation to a file that exists, which marks it as the player's
  // choice and not a leftover.
  fs::create_symlink(t.path() + "/elsewhere.bmp", player + "/Menu.bmp");
  ASSERT_TRUE(link());
  EXPECT_EQ(readfile(player + "/ZEDOZA.ovd"), "my own world");
  // Reading alone would not prove that the file is still the player's own and not a link.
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
  // Moving the files leaves the player's links pointing at nothing, unlike the player's own
  // working link in the test above.
  for (const char* f : {"Menu.bmp", "ZEDOZA.ovd", "real.ovd"}) fs::rename(old + "/" + f, installed + "/" + f);
  fs::remove(old + "/hit.wav");
  ASSERT_TRUE(link());
  EXPECT_EQ(target("Menu.bmp"), installed + "/Menu.bmp");
  EXPECT_EQ(readfile(player + "/ZEDOZA.ovd"), "installed ZEDOZA.ovd");
  // Within one installation, a link to a file the update removed goes.
  fs::remove(installed + "/real.ovd");
  ASSERT_TRUE(link());
  // is_symlink looks at the link itself; exists would follow it and be false for a dangling link
  // that had stayed behind.
  EXPECT_FALSE(fs::is_symlink(player + "/real.ovd"));
}

// Two first starts at the same moment: each finds the other's links made between its look
// and its own link, and both play.
TEST_F(PlayerFolder, TwoFirstStartsAtOnceBothMakeTheFolder) {
  for (int k = 0; k < 200; ++k) writefile(installed + "/file" + std::to_string(k) + ".bmp", "x");
  for (int round = 0; round < 10; ++round) {
    fs::remove_all(t.path() + "/home");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child[2];
    for (pid_t& c : child) {
      c = fork();
      ASSERT_GE(c, 0);
      if (c == 0) {
        close(go[1]);
        char b;
        (void)!read(go[0], &b, 1);
        std::string error;
        bool ok = plat::desktop::linkfiles(installed, player, error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        _exit(ok ? 0 : 1);
      }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t c : child) {
      int status = 0;
      ASSERT_EQ(waitpid(c, &status, 0), c);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_EQ(target("file199.bmp"), installed + "/file199.bmp");
  }
}

TEST_F(PlayerFolder, AFolderThatCannotBeMadeIsReported) {
  // A plain file in place of a parent folder makes creation fail whatever rights the test runs
  // with.
  writefile(t.path() + "/home", "a file where the folder should be");
  std::string error;
  // Called directly because link() expects an empty error.
  EXPECT_FALSE(plat::desktop::linkfiles(installed, player, error));
  EXPECT_NE(error.find("cannot make the folder " + player), std::string::npos) << error;
}

// --- one game a folder ---

// A folder is taken by one process at a time, a second claim says so in the game's words,
// and the lock goes with the process however it ends. The claim clears what a crash left
// under the temporary names of saves and settings (plain files), and nothing else.
TEST(OneGameAFolder, ASecondClaimIsRefusedUntilTheFirstEnds) {
  TempDir t;
  const char* leftovers[] = {"Save3.svg.tmpAbCd12", "Save0.svg.bak.tmpZZ99zz", "Save3.svg.tmp",
                             "Save9.svg.bak.tmp", "zedoza.cfg.tmp123abc"};
  const char* kept[] = {"Save3.svg.tmpAbCd123", "Save10.svg.tmpabcdef", "notes.tmpabcdef",
                        "Save3.svg", "Save3.svg.bak", "zedoza.cfg"};
  for (const char* f : leftovers) writefile(f, "half written");
  for (const char* f : kept) writefile(f, "kept");
  ASSERT_EQ(symlink("Save3.svg", "Save4.svg.tmpabcdef"), 0);  // no plain file: kept
  int lock = -1;
  std::string error;
  ASSERT_TRUE(plat::desktop::claimfolder(t.path(), lock, error)) << error;
  EXPECT_GE(lock, 0);
  for (const char* f : leftovers) EXPECT_FALSE(fileexists(f)) << f;
  for (const char* f : kept) EXPECT_EQ(readfile(f), "kept") << f;
  EXPECT_TRUE(fs::is_symlink("Save4.svg.tmpabcdef"));

  // A second claim, even in this process, is refused and clears nothing: those files may be
  // the first game's saves under way.
  writefile("Save5.svg.tmpqwerty", "the other game's save under way");
  int second = -1;
  EXPECT_FALSE(plat::desktop::claimfolder(t.path(), second, error));
  EXPECT_EQ(error, "Zedoza is already running with this folder");
  EXPECT_EQ(second, -1);
  EXPECT_TRUE(fileexists("Save5.svg.tmpqwerty"));
  close(lock);

  // A game killed while it holds the folder lets it go.
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int l = -1;
    std::string e;
    bool ok = plat::desktop::claimfolder(t.path(), l, e);
    (void)!write(held[1], ok ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char said = 0;
  ASSERT_EQ(read(held[0], &said, 1), 1);
  EXPECT_EQ(said, 'y');
  EXPECT_FALSE(plat::desktop::claimfolder(t.path(), second, error));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(plat::desktop::claimfolder(t.path(), second, error)) << error;
  close(second);
  close(held[0]);
  close(held[1]);
}

// A lock file that is not one is neither followed nor waited on.
TEST(OneGameAFolder, ALockFileThatIsALinkOrAFifoIsRefused) {
  TempDir t;
  ASSERT_EQ(symlink("elsewhere", "zedoza.lock"), 0);
  int lock = -1;
  std::string error;
  EXPECT_FALSE(plat::desktop::claimfolder(t.path(), lock, error));
  EXPECT_NE(error.find("cannot use the lock file " + t.path() + "/zedoza.lock"), std::string::npos)
      << error;
  EXPECT_FALSE(fs::exists("elsewhere")) << "the link was followed";
  fs::remove("zedoza.lock");
  ASSERT_EQ(mkfifo("zedoza.lock", 0600), 0);
  EXPECT_FALSE(plat::desktop::claimfolder(t.path(), lock, error));
  EXPECT_NE(error.find("it is not a regular file"), std::string::npos) << error;
}

// The real game started in a folder another holds says so, in those words alone, on
// standard error, and ends with status 1 (no display: no message box either); the headless
// runner does the same for its --dir.
TEST(OneGameAFolder, TheGameAndTheRunnerRefuseAFolderInUse) {
  TempDir t;
  int lock = -1;
  std::string error;
  ASSERT_TRUE(plat::desktop::claimfolder(t.path(), lock, error)) << error;
  testsupport::CommandRun game = testsupport::runcommand(
      "cd '" + t.path() + "' && env -u DISPLAY '" + std::string(ZEDOZA_GAME) + "'");
  EXPECT_EQ(game.status, 1);
  EXPECT_EQ(game.out, "Zedoza is already running with this folder\n");
  testsupport::CommandRun runner =
      testsupport::runcommand(std::string(ZEDOZA_HEADLESS) + " --dir '" + t.path() + "'");
  EXPECT_EQ(runner.status, 1);
  EXPECT_EQ(runner.out, "zedoza-headless: " + t.path() + ": Zedoza is already running with this folder\n");
  close(lock);
}

// An installation and a home with the player's folder, for prepare().
class Start : public PlayerFolder {
 protected:
  std::string program = t.path() + "/lib/games/zedoza";
  void SetUp() override {
    PlayerFolder::SetUp();
    fs::create_directories(program);
  }
  int prepare(plat::desktop::Place& place, std::string& error, const char* data = "") {
    plat::desktop::Options o;
    o.data = data;
    return plat::desktop::prepare(o, program, place, error);
  }
};

// A relative HOME or --data is taken from the folder the game was started in, and every
// path of the start is absolute: the settings are still found after the game has changed
// into the player's folder.
TEST_F(Start, RelativePathsAreMadeAbsoluteBeforeTheGameChangesFolder) {
  Env xdg("XDG_DATA_HOME", nullptr), home("HOME", "home");
  plat::desktop::Place place;
  std::string error;
  ASSERT_EQ(prepare(place, error), -1) << error;
  EXPECT_EQ(place.folder, player);
  EXPECT_EQ(place.settings, player + "/zedoza.cfg");
  EXPECT_EQ(target("Menu.bmp"), installed + "/Menu.bmp");
  close(place.lock);

  fs::create_directories("world");
  ASSERT_EQ(prepare(place, error, "world"), -1) << error;
  EXPECT_EQ(place.folder, t.path() + "/world");
  EXPECT_EQ(place.settings, player + "/zedoza.cfg") << "the settings stay the player's";
  EXPECT_EQ(fs::read_symlink(t.path() + "/world/Menu.bmp"), installed + "/Menu.bmp");
  close(place.lock);

  // A build (no installation) plays where it was started.
  program = t.path() + "/build/run";
  ASSERT_EQ(prepare(place, error), -1) << error;
  EXPECT_EQ(place.folder, t.path());
  EXPECT_EQ(place.settings, t.path() + "/zedoza.cfg");
  close(place.lock);
}

// A player's folder that someone else owns, or that others may write into, is refused with
// a message that says why and how to mend it, before anything is written there.
TEST_F(Start, APlayersFolderOfSomeoneElseOrOpenToOthersIsRefused) {
  Env xdg("XDG_DATA_HOME", nullptr), home("HOME", (t.path() + "/home").c_str());
  fs::create_directories(player);
  plat::desktop::Place place;
  std::string error;
  struct Case {
    mode_t mode;
    const char* said;
  };
  const Case writable[] = {
      {0777, "other users may write into it (mode 0777); 'chmod go-w "},
      {0720, "other users may write into it (mode 0720)"},
      {0702, "other users may write into it (mode 0702)"},
  };
  for (const Case& c : writable) {
    ASSERT_EQ(chmod(player.c_str(), c.mode), 0);
    EXPECT_EQ(prepare(place, error), 1) << c.said;
    EXPECT_NE(error.find("will not play in " + player + ": " + c.said), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(player)) << "written into a refused folder";
  }
  ASSERT_EQ(chmod(player.c_str(), 0750), 0);
  ASSERT_EQ(prepare(place, error), -1) << error;
  close(place.lock);

  // Another user's: only root can give a folder away, so this part needs root.
  fs::remove_all(player);
  fs::create_directories(player);
  if (chown(player.c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "cannot give a folder to another user here (not root): not tested";
  EXPECT_EQ(prepare(place, error), 1);
  EXPECT_NE(error.find("will not play in " + player + ": it belongs to another user (uid 4242)"),
            std::string::npos)
      << error;
  EXPECT_TRUE(fs::is_empty(player)) << "written into a refused folder";
}

}  // namespace
