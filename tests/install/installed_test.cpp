// The installed game (`zedoza-installed`): installs this build into a scratch prefix, starts
// PREFIX/games/zedoza under Xvfb from an empty folder with a fresh home, makes a character
// (switching to full screen with Alt+Enter on the way), saves, switches back and leaves; the save, the links and the
// settings are found in the player's folder under the XDG data home, a second start on that
// folder meanwhile is refused, and nothing was written into the prefix, the working folder or
// elsewhere in the home.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <sys/wait.h>

#include "e2e/driver.h"

namespace fs = std::filesystem;

using e2e::MENUX, e2e::NEWGAMEY, e2e::SAVEY, e2e::LEAVEY;

namespace {

// Every file under a folder with its size and modification time.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::error_code ec;
    auto st = e.symlink_status();
    std::string what = fs::is_symlink(st) ? "-> " + fs::read_symlink(e.path(), ec).string()
                       : fs::is_regular_file(st)
                           ? std::to_string(fs::file_size(e.path())) + " " +
                                 std::to_string(fs::last_write_time(e.path()).time_since_epoch().count())
                           : "folder";
    files[e.path().lexically_relative(dir).string()] = what;
  }
  return files;
}

TEST(InstalledGame, PlaysAndSavesInThePlayersFolderAndWritesNothingElse) {
  std::string missing = e2e::missingtools();
  if (!missing.empty()) GTEST_FAIL() << "needs " << missing << " (tools/deps.sh test)";
  e2e::Display display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  e2e::Game game(display, ZEDOZA_SHOTDIR);
  std::string top = game.folder(), prefix = top + "/prefix", home = top + "/home", cwd = top + "/cwd";
  fs::create_directories(home);
  fs::create_directories(cwd);
  std::string install = std::string("'") + ZEDOZA_CMAKE + "' --install '" + ZEDOZA_BUILDDIR +
                        "' --prefix '" + prefix + "' >'" + top + "/install.log' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << "cmake --install failed (" << top << "/install.log)";
  std::string share = prefix + "/share/games/zedoza", player = home + "/.local/share/zedoza";
  auto installed = snapshot(prefix);
  std::map<std::string, e2e::Pic> pics;
  auto pic = [&](const std::string& name) {
    e2e::Pic& p = pics[name];
    if (!p) p = e2e::loadpic(share + "/" + name);
    return p.get();
  };
  auto see = [&](const std::string& name, double seconds, const std::function<bool(BITMAP*)>& seen) {
    return game.waitfor("installed-" + name, seconds, seen);
  };
  auto text = [](BITMAP* b, int x, int y, const std::string& t) { return e2e::showstext(b, x, y, t); };
  auto journal = [&](BITMAP* b) { return e2e::shows(b, pic("journal.bmp"), 200, 75, 0.6); };
  auto menu = [&](BITMAP* b) { return e2e::shows(b, pic("MButtons2.bmp"), 424, 244); };
  auto altenter = [&]() {
    game.down("alt");
    game.key("Return", 150);
    game.up("alt");
  };
  auto settings = [](const std::string& path) {
    std::vector<unsigned char> b = e2e::readbytes(path);
    return std::string(b.begin(), b.end());
  };

  ASSERT_TRUE(game.run("'" + prefix + "/games/zedoza' --window", cwd,
                       "HOME='" + home + "' XDG_DATA_HOME="));
  ASSERT_TRUE(see("main-menu", 40, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons1.bmp"), 424, 244); }))
      << "the main menu, from the installed pictures; the game said:\n" << game.log();
  // A second start while this game plays in the player's folder is refused in those words
  // (started with no display, it has no message box to close).
  std::string second = "cd '" + cwd + "' && env -u DISPLAY HOME='" + home + "' XDG_DATA_HOME= '" +
                       prefix + "/games/zedoza' 2>'" + top + "/second.log'";
  int status = std::system(second.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "a second start on the same folder";
  EXPECT_EQ(settings(top + "/second.log"), "Zedoza is already running with this folder\n");
  game.click(MENUX, NEWGAMEY);
  ASSERT_TRUE(see("name", 5, [&](BITMAP* b) { return text(b, 487, 160, "type name"); }));
  game.type("Ana");
  ASSERT_TRUE(see("name-typed", 5, [&](BITMAP* b) { return text(b, 487, 184, "Press enter when done"); }));
  // Alt+Enter while the game waits for a typed key: full screen, and the Enter is not typed.
  altenter();
  std::string cfg = player + "/zedoza.cfg";
  for (int i = 0; i < 30 && settings(cfg).find("window = 0") == std::string::npos; ++i) e2e::sleepms(100);
  EXPECT_NE(settings(cfg).find("window = 0"), std::string::npos) << "full screen is remembered:\n" << settings(cfg);
  EXPECT_TRUE(see("name-full-screen", 5, [&](BITMAP* b) {
    return text(b, 487, 160, "Ana") && text(b, 487, 184, "Press enter when done");
  })) << "the name screen, still waiting for Enter";
  game.key("Return", 100);
  ASSERT_TRUE(see("sex", 5, [&](BITMAP* b) { return text(b, 487, 184, "Hit 'm'-male, or 'f'-female"); }));
  game.type("f");
  ASSERT_TRUE(see("race", 5, [&](BITMAP* b) { return text(b, 487, 184, "Choose Race By Clicking"); }));
  game.click(590, 206);
  ASSERT_TRUE(see("race-sure", 5, [&](BITMAP* b) { return text(b, 487, 184, "Are you sure?"); }));
  game.click(600, 420);
  ASSERT_TRUE(see("class", 5, [&](BITMAP* b) { return text(b, 487, 184, "Choose Class By Clicking"); }));
  game.click(400, 446);
  ASSERT_TRUE(see("journal", 8, journal));
  game.click(557, 650);
  ASSERT_TRUE(see("play", 5, [&](BITMAP* b) { return !journal(b) && e2e::shows(b, pic("Backdrop.bmp"), 0, 0, 0.95); }));

  game.key("Escape", 100);
  ASSERT_TRUE(see("in-game-menu", 5, menu));
  game.click(MENUX, SAVEY);
  ASSERT_TRUE(see("save", 5, [&](BITMAP* b) { return text(b, 318, 160, "Save"); }));
  game.key("3", 150);
  std::string save = player + "/Save3.svg";
  for (int i = 0; i < 50 && e2e::readbytes(save).size() < 1000; ++i) e2e::sleepms(100);
  EXPECT_GT(e2e::readbytes(save).size(), 1000u) << "no save in " << player;
  ASSERT_TRUE(see("saved", 5, menu));

  // Alt+Enter in a waiting screen: back to a window, the same picture shown again.
  altenter();
  for (int i = 0; i < 30 && settings(cfg).find("window = 1") == std::string::npos; ++i) e2e::sleepms(100);
  EXPECT_TRUE(see("window", 5, menu)) << "the in-game menu after switching to a window";
  game.click(MENUX, LEAVEY);
  EXPECT_TRUE(game.waitexit(10)) << "leaving ends the game";
  game.stop();

  EXPECT_NE(settings(cfg).find("window = 1"), std::string::npos) << "the settings say:\n" << settings(cfg);

  // The player's folder: the save, the settings, and links to the installed files only.
  int links = 0;
  for (const auto& [name, what] : snapshot(player)) {
    if (name == "Save3.svg" || name == "zedoza.cfg" || name == "zedoza.lock") continue;
    EXPECT_EQ(what, "-> " + share + "/" + name) << name << " in the player's folder";
    ++links;
  }
  EXPECT_EQ(links, static_cast<int>(std::distance(fs::directory_iterator(share), fs::directory_iterator())));
  for (const auto& [name, what] : snapshot(home))
    EXPECT_TRUE(name.rfind(".local", 0) == 0) << home << "/" << name << " was written";
  EXPECT_TRUE(fs::is_empty(cwd)) << "the game wrote into the folder it was started from";
  EXPECT_EQ(snapshot(prefix), installed) << "the game wrote into its installation";
}

}  // namespace
