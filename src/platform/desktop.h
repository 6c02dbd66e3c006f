// The game as a desktop program: its command line, the player's own folder under the XDG
// data home that an installed game plays in, and the links that give that folder the
// installed pictures, sounds and world. Plain POSIX, no Allegro: the real backend calls it
// before anything else, and the tests call it on scratch folders.
#pragma once

#include <string>

namespace plat::desktop {

// What the command line asked for.
struct Options {
  bool help = false;
  bool version = false;
  int window = -1;  // 1 a window, 0 full screen, -1 not given
  int scale = 0;    // 1..maxscale, 0 not given
  std::string data;  // --data DIR ("" not given)
  std::string error;  // why the command line is wrong ("" when it is right)
};
constexpr int maxscale = 8;
Options parse(int argc, const char* const* argv);

// The usage line and the help text (for --help; the usage line also for a wrong option).
const char* usage();
const char* help();

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the password
// database's home when HOME is unset); "" when there is no home at all.
std::string datahome();

// The folder of the running program ("." when it cannot be read).
std::string programfolder();
// The installed pictures, sounds and world of a game installed from `programfolder`
// (PREFIX/lib/games/zedoza -> PREFIX/share/games/zedoza), "" when the program does not run from an
// installation (a build folder).
std::string installedfiles(const std::string& programfolder);

// Whether a file name is one of the files the game reads from its folder: a picture (.bmp),
// a sound (.wav) or a world data file (.ovd).
bool gamefile(const std::string& name);

// Makes `folder` (and its parents) when missing and gives it a symbolic link to every game
// file of `from`, so that an update of the installed files reaches it:
// - a real file of the folder wins over the installed one and is left alone (a world or a
//   picture of the player's own);
// - a link that no longer leads anywhere is pointed at the installed file of that name, or
//   removed when it led into `from` and the installation no longer has the file;
// - a working link the player made to somewhere else is left alone.
// false, with `error` set, when the folder cannot be made or a link cannot be written.
bool linkfiles(const std::string& from, const std::string& folder, std::string& error);

// The settings file of the display choices, kept in the player's folder.
constexpr const char* settingsname = "zedoza.cfg";

}  // namespace plat::desktop
