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
  // --cell N --at X,Y: a world maker's start, straight into play in cell N at tile (X, Y)
  // with a new default character (-1 not given; both or neither are given).
  int startcell = -1, startcol = -1, startrow = -1;
  std::string error;  // why the command line is wrong ("" when it is right)
};
constexpr int maxscale = 8;
Options parse(int argc, const char* const* argv);

// The largest scale from 1 to `wanted` whose 1024 x 768 x scale picture fits a desktop of
// width x height pixels; 1 when none does (the game is never drawn smaller), `wanted` when
// the desktop's size is unknown (0 or less).
int fitscale(int wanted, int width, int height);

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

// Reads the value of --cell (a cell number 0..999) or of --at ("X,Y", columns and rows
// 0..999): false when it is not one.
bool startcellvalue(const std::string& text, int* cell);
bool startatvalue(const std::string& text, int* col, int* row);
// The help lines of --cell and --at, shared by the game and the headless runner.
const char* starthelp();

// The folder of the game's pictures, sounds and default world, as a program of this game
// in `programfolder` finds it: an installation's share/games/zedoza (for a program in
// PREFIX/lib/games/zedoza, PREFIX/bin or PREFIX/games), else a build's run folder (for a program
// in the build folder or two folders below it, as the tools are); "" when none holds them.
std::string gamefiles(const std::string& programfolder);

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
// With `assetsonly`, only pictures and sounds are linked (the headless runner's folder
// keeps its own world, or none).
// false, with `error` set, when the folder cannot be made or a link cannot be written.
bool linkfiles(const std::string& from, const std::string& folder, std::string& error,
               bool assetsonly = false);

// The settings file of the display choices, kept in the player's folder.
constexpr const char* settingsname = "zedoza.cfg";

// --- one game a folder ---

// The lock file of a folder a game plays in, held (flock) while the game runs: the system
// lets it go however the process ends.
constexpr const char* lockname = "zedoza.lock";
// What a game started on a folder that another game plays in says, and then it ends.
constexpr const char* alreadyrunning = "Zedoza is already running with this folder";

// Takes `folder` for this process: locks its lock file (made when missing, never by way of
// a link, never waiting), then removes what a crash left under the temporary names of saves
// and settings (plain files of this user: "Save3.svg.tmpXXXXXX", "zedoza.cfg.tmpXXXXXX").
// true with `lock` the descriptor, to be kept open while the game runs, or -1 when the folder
// cannot hold a lock file (read-only: nothing can be saved there either). false with `error`
// alreadyrunning when another process holds the folder, or why its lock file cannot be used.
bool claimfolder(const std::string& folder, int& lock, std::string& error);

// Whether `folder` may keep a player's saves and settings: it is the user's own and no one
// else may write into it (as a login's secure-shell folder must be). false with `error`
// saying why and how to mend it.
bool ownfolder(const std::string& folder, std::string& error);

// `path` made absolute from the working folder, so that it still holds after the game
// changes folder ("" stays "").
std::string absolute(const std::string& path);

// --- the start ---

// Where a start plays, every path absolute.
struct Place {
  std::string folder;    // the folder to play in: the player's, a --data world's, or the
                         // working folder of a game run from its build
  std::string settings;  // the settings file
  int lock = -1;         // the folder's lock (claimfolder), -1 none
};
// Everything about folders before the game plays: the player's folder of an installed game
// made and checked (ownfolder), the folder to play in taken (claimfolder), the installed
// files linked in (linkfiles). `o.data` is the world folder asked for ("" none). -1 with
// `place` filled when the game may start; else the exit status (1), with `error` the
// message: alreadyrunning as it is, the others to be shown after "zedoza: ".
int prepare(const Options& o, const std::string& programfolder, Place& place,
            std::string& error);

// --- the settings file ---

// The settings file's largest size.
constexpr long long settingslimit = 64 * 1024;
// Reads the settings file whole into `text` ("" when there is none): a regular file only, of
// at most settingslimit bytes, never by way of a link and never waiting. false, with `error`
// saying why, when something else is there (its settings are then not used).
bool readconfig(const std::string& path, std::string& text, std::string& error);
// Writes the settings file whole: to a new temporary beside it, then renamed over it, so it
// is never half written and nothing is written through a link (a link by its name is
// replaced, its target left as it was). false with `error` saying why.
bool writeconfig(const std::string& path, const std::string& text, std::string& error);
// The value of `key` in `[section]` of a settings text ("key = value" lines, names in any
// case, "#" comments) when it is a whole number from lo to hi, written in decimal; else
// `fallback`.
int confignumber(const std::string& text, const char* section, const char* key, int lo, int hi,
                 int fallback);
// The text with `key` of `[section]` set to `value`: its line changed in place, or added at
// the end of the section, or the section added at the end.
std::string setconfignumber(const std::string& text, const char* section, const char* key,
                            int value);

}  // namespace plat::desktop
