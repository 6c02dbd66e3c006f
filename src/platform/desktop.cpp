// The command line, the XDG data home, the player's folder of links, one game a folder, and
// the settings file (desktop.h).
#include "platform/desktop.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <getopt.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace plat::desktop {

namespace {

// stat follows links, so a symbolic link that leads to a folder counts as a folder here.
bool isdir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, new folders readable by their owner only (as the XDG folders are).
bool makefolders(const std::string& path) {
  // An empty path or an existing folder ends the recursion; for "/a/b/c" with only "/a" present,
  // the call for "/a/b" runs first and then mkdir makes "/a/b/c".
  if (path.empty() || isdir(path)) return true;
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makefolders(path.substr(0, slash))) return false;
  // EEXIST is no failure when another process made the same folder since the look above, but a
  // file of that name still is one. errno is left for the caller's message.
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isdir(path));
}

bool endswith(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A whole number from 1 to maxscale, or 0.
int scalevalue(const char* s) {
  if (!s || !*s) return 0;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  // *end refuses text after the number, so "4x" gives 0 and not 4; errno catches a number too
  // large for a long.
  if (errno || *end || v < 1 || v > maxscale) return 0;
  return static_cast<int>(v);
}

}  // namespace

// The help lines of the world maker's start, in the game's help and the runner's.
#define STARTHELP                                                                            \
  "  --cell N --at X,Y  for world makers: start straight into play in cell N at tile\n"      \
  "                 (X, Y) (column and row, from 0) with a new default character (a\n"       \
  "                 Human Warrior named Maker), without the intro, splash and menus\n"

const char* usage() {
  return "usage: zedoza [--window | --fullscreen] [--scale N] [--data DIR] [--cell N --at X,Y]\n"
         "              [--help] [--version]\n";
}

const char* starthelp() { return STARTHELP; }

// *cell is written only on success, so after a wrong value the -1 that means "not given" stays in
// Options. startatvalue uses the same check for a column and a row.
bool startcellvalue(const std::string& text, int* cell) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || errno || *end || v < 0 || v > 999 || text[0] == '+' || text[0] == ' ')
    return false;
  *cell = static_cast<int>(v);
  return true;
}

// Splits at the first comma: "12,34" gives column 12 and row 34, while "1,2,3" fails because "2,3"
// is no whole number. *col may already be set when the row turns out wrong, so both count only
// when this returns true.
bool startatvalue(const std::string& text, int* col, int* row) {
  std::size_t comma = text.find(',');
  return comma != std::string::npos && startcellvalue(text.substr(0, comma), col) &&
         startcellvalue(text.substr(comma + 1), row);
}

const char* help() {
  return "Zedoza, a top-down role-playing game.\n"
         "\n"
         "  --window       play in a window of 1024 x 768 (remembered)\n"
         "  --fullscreen   play full screen, the default (remembered)\n"
         "  --scale N      draw every pixel N x N, for large displays (1 to 8; the largest\n"
         "                 that fits the desktop; remembered)\n"
         "  --data DIR     play the world in DIR: its data files, and its saves kept there\n"
         "                 (also ZEDOZA_DATA=DIR)\n"
         STARTHELP
         "  --help         this text\n"
         "  --version      the version\n"
         "\n"
         "Alt+Enter switches between full screen and a window while playing. An installed\n"
         "game keeps its saves and settings in $XDG_DATA_HOME/zedoza (~/.local/share/zedoza).\n";
}

// Reads one option a round and stops at the first error, so o.error names the earliest mistake.
// The fields set before it stay filled; a caller has to look at o.error first.
Options parse(int argc, const char* const* argv) {
  // The options with only a long name start at 256, above every character getopt_long can return,
  // so none is taken for 'h', ':' or '?'.
  enum { VERSION = 256, WINDOW, FULLSCREEN, SCALE, DATA, CELL, AT };
  static const option longopts[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, VERSION},
      {"window", no_argument, nullptr, WINDOW},
      {"fullscreen", no_argument, nullptr, FULLSCREEN},
      {"scale", required_argument, nullptr, SCALE},
      {"data", required_argument, nullptr, DATA},
      {"cell", required_argument, nullptr, CELL},
      {"at", required_argument, nullptr, AT},
      {nullptr, 0, nullptr, 0},
  };
  Options o;
  // Our own messages; and getopt keeps its place from one call to the next, so each
  // command line is read from its start.
  opterr = 0;
  optind = 0;
  // "-" takes the arguments in their order (so the first wrong one is named), and never
  // moves them: argv stays as it is.
  char* const* args = const_cast<char* const*>(argv);
  while (o.error.empty()) {
    // optind is still 0 before the first call, when reading starts at argv[1]. The index is taken
    // before the call because getopt_long moves optind on, and the default case below needs the
    // argument it started from.
    const int at = optind ? optind : 1;  // the argument being read
    const int c = getopt_long(argc, args, "-:h", longopts, nullptr);
    if (c == -1) {
      // Only "--" ends the reading with words left over: for "zedoza -- foo" optind is 2 and the
      // message names 'foo'.
      if (optind < argc) o.error = "unknown option '" + std::string(argv[optind]) + "'";  // after "--"
      break;
    }
    // optarg is null for an option without a value; the empty string stands in, so the cases below
    // need no null check.
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case 'h':
        o.help = true;
        break;
      case VERSION:
        o.version = true;
        break;
      // Of --window and --fullscreen the last one given wins, as both write the same field.
      case WINDOW:
        o.window = 1;
        break;
      case FULLSCREEN:
        o.window = 0;
        break;
      case SCALE:
        // scalevalue answers 0 for a wrong value, which is also "not given" in Options, so the
        // assignment serves as the test.
        if (!(o.scale = scalevalue(value.c_str())))
          o.error = "--scale takes a whole number from 1 to " + std::to_string(maxscale) + ", not '" +
                    value + "'";
        break;
      case DATA:
        if (value.empty()) o.error = "--data needs a folder";
        else o.data = value;
        break;
      case CELL:
        if (!startcellvalue(value, &o.startcell))
          o.error = "--cell takes a cell number from 0 to 999, not '" + value + "'";
        break;
      case AT:
        if (!startatvalue(value, &o.startcol, &o.startrow))
          o.error = "--at takes a tile as COLUMN,ROW (each 0 to 999, from 0), not '" + value + "'";
        break;
      // The ':' in "-:h" makes getopt_long report a missing value this way instead of with '?',
      // and optopt then holds the option's number from the enum. AT is the one left for the last
      // branch.
      case ':':  // the last argument, without its value
        o.error = optopt == SCALE  ? "--scale needs a number"
                  : optopt == DATA ? "--data needs a folder"
                  : optopt == CELL ? "--cell takes a cell number from 0 to 999, not ''"
                                   : "--at takes a tile as COLUMN,ROW (each 0 to 999, from 0), not ''";
        break;
      // Both '?' (unknown option) and 1 (a plain word, because of the "-" in "-:h") arrive here.
      default:  // an option we do not have, or a word that is none
        o.error = "unknown option '" + std::string(argv[at]) + "'";
    }
  }
  // The two tests differ exactly when one of --cell and --at is missing. startrow needs no test of
  // its own, since startatvalue succeeds only with both numbers.
  if (o.error.empty() && (o.startcell < 0) != (o.startcol < 0))
    o.error = o.startcell < 0 ? "--at needs --cell N (the cell to start in)"
                              : "--cell needs --at X,Y (the tile to start on)";
  return o;
}

// For wanted 8 on a desktop of 2560 x 1600 the loop goes down to 2: 3 would need 3072 pixels
// across, while 2 needs 2048 x 1536. The products are long long, so a large `wanted` does not
// overflow an int.
int fitscale(int wanted, int width, int height) {
  if (wanted < 1) return 1;
  if (width <= 0 || height <= 0) return wanted;
  int s = wanted;
  while (s > 1 && (1024LL * s > width || 768LL * s > height)) --s;
  return s;
}

std::string datahome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over, because it would mean another folder in each working
  // folder.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string h = home && *home ? home : "";
  // An empty HOME is treated as an unset one. When the password database has no entry either, h
  // stays empty and prepare refuses to start an installed game.
  if (h.empty()) {
    if (passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
  }
  if (h.empty()) return "";
  return h + "/.local/share";
}

std::string programfolder() {
  char path[PATH_MAX];
  // readlink writes no closing zero and cuts a long path short, so one byte is kept back for the
  // zero set below.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string p(path);
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// For "/usr/lib/games/zedoza" the prefix is "/usr" and the answer "/usr/share/games/zedoza". When
// that folder is missing the answer is "", and prepare then treats the program as a build.
std::string installedfiles(const std::string& programfolder) {
  const char* lib = "/lib/games/zedoza";
  if (!endswith(programfolder, lib)) return "";
  std::string share =
      programfolder.substr(0, programfolder.size() - std::strlen(lib)) + "/share/games/zedoza";
  return isdir(share) ? share : "";
}

std::string gamefiles(const std::string& programfolder) {
  auto parent = [](const std::string& p) {
    std::size_t slash = p.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
  };
  auto holds = [](const std::string& dir) {
    struct stat st;
    // A folder counts as the game's when Loading.bmp is in it as a regular file; an empty or
    // half-made folder of the right name is passed over.
    return stat((dir + "/Loading.bmp").c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  std::string up = parent(programfolder);
  // The order decides, as the first folder that holds the files wins. A program in /w/build finds
  // /w/build/run by the third entry, and a tool in /w/build/tools/x finds the same folder by the
  // fourth.
  for (const std::string& dir :
       {installedfiles(programfolder), up + "/share/games/zedoza",
        programfolder + "/run", parent(up) + "/run", programfolder})
    if (!dir.empty() && holds(dir)) return dir;
  return "";
}

// Endings are compared with their case, so "Map.BMP" is not a game file. Names that start with a
// dot are left out.
bool gamefile(const std::string& name) {
  return name.size() > 4 && name[0] != '.' &&
         (endswith(name, ".bmp") || endswith(name, ".wav") || endswith(name, ".ovd"));
}

// Works in two passes: the first links each game file of `from` into `folder`, the second removes
// dead links that lead into `from`. prepare passes absolute paths, which matters because a
// relative link target would be read from the link's own folder.
bool linkfiles(const std::string& from, const std::string& folder, std::string& error,
               bool assetsonly) {
  if (!makefolders(folder)) {
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  DIR* d = opendir(from.c_str());
  if (!d) {
    error = "cannot read the game's files in " + from + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!gamefile(name) || (assetsonly && endswith(name, ".ovd"))) continue;
    std::string target = from + "/" + name, here = folder + "/" + name;
    struct stat st;
    // stat follows links here, so a folder that happens to be named like a picture is skipped,
    // while a link to a regular file is accepted.
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Twice: a game starting at the same moment may make the link between the look and
    // our own link, which then finds it there and keeps it.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // lstat looks at the name itself; stat alone would report a dead link as a missing file, and
      // symlink would then fail with EEXIST.
      if (lstat(here.c_str(), &st) == 0) {
        // A real file, or a link that still leads to a file: the player's or ours, kept.
        if (!S_ISLNK(st.st_mode) || stat(here.c_str(), &st) == 0) break;
        // Only a link that leads nowhere gets this far. It has to go first, since symlink does not
        // replace an existing name.
        unlink(here.c_str());
      }
      if (symlink(target.c_str(), here.c_str()) == 0) break;
      if (errno != EEXIST || attempt == 1) {
        // One failed link does not stop the others: the rest are still tried, and `error` keeps
        // the last failure.
        error = "cannot link " + here + ": " + std::strerror(errno);
        ok = false;
      }
    }
  }
  closedir(d);
  // Links into the installation to files it no longer has (an update removed them).
  if (DIR* h = opendir(folder.c_str())) {
    while (dirent* e = readdir(h)) {
      std::string here = folder + "/" + e->d_name;
      struct stat st;
      if (lstat(here.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(here.c_str(), &st) == 0)
        continue;
      char to[PATH_MAX];
      ssize_t n = readlink(here.c_str(), to, sizeof to - 1);
      if (n <= 0) continue;
      to[n] = 0;
      // The text of the link is compared, with the slash included, so a link into
      // "/usr/share/games/zedoza2" is not taken for one into "/usr/share/games/zedoza". Dead links
      // to other places stay.
      if (std::string(to).rfind(from + "/", 0) == 0) unlink(here.c_str());
    }
    closedir(h);
  }
  return ok;
}

namespace {

// What a crash may leave under a temporary name of a save or of the settings: "Save3.svg",
// "Save3.svg.bak" or "zedoza.cfg", then ".tmp" and the six letters of plat::tempname (or
// none: the fixed names of older versions).
bool leftover(const std::string& name) {
  // "Save3.svg.bak.tmpAb12Cd" splits into the base "Save3.svg.bak" and the tail "Ab12Cd"; without
  // ".bak" the base has the nine characters of "Save3.svg" and is accepted. A name that matches is
  // deleted by clearleftovers, so a looser test here would cost the player files.
  std::size_t at = name.find(".tmp");
  if (at == std::string::npos) return false;
  std::string base = name.substr(0, at), tail = name.substr(at + 4);
  if (!tail.empty() && tail.size() != 6) return false;
  for (char c : tail)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  if (base == settingsname) return true;
  if (endswith(base, ".bak")) base.resize(base.size() - 4);
  return base.size() == 9 && base.compare(0, 4, "Save") == 0 &&
         std::isdigit(static_cast<unsigned char>(base[4])) && base.compare(5, 4, ".svg") == 0;
}

// Must run only while the folder's lock is held, as claimfolder does it: another running game's
// temporary file looks just like a leftover.
void clearleftovers(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  // The names are collected first and removed after closedir, so the folder does not change while
  // it is being read.
  std::vector<std::string> gone;
  while (dirent* e = readdir(d))
    if (leftover(e->d_name)) gone.push_back(folder + "/" + e->d_name);
  closedir(d);
  for (const std::string& path : gone) {
    struct stat st;
    // lstat keeps a link from passing as the file it leads to; links, folders and other users'
    // files stay.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
      unlink(path.c_str());
  }
}

std::string octal(unsigned mode) {
  char text[8];
  // The mask drops the file type bits, so st_mode 040775 shows as "0775", the form chmod takes.
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Compares without regard to case, byte by byte. The casts are needed because tolower is undefined
// for a negative char.
bool samename(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

// A settings text as lines (without their line ends), and for each the section it is in.
struct Line {
  // This is what setconfignumber writes back, so comments, spacing and lines that could not be
  // understood survive a change.
  std::string text;
  std::string section;  // "" before the first section
  bool header;          // a "[section]" line
  std::string key;      // the name of a "key = value" line ("" for any other line)
  std::string value;
};
// Lines that are neither a header nor "key = value" are kept too, with an empty key. A final line
// end adds no extra empty line: "a\n" gives one line.
std::vector<Line> lines(const std::string& text) {
  std::vector<Line> out;
  std::string section;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    Line l{text.substr(at, end - at), section, false, "", ""};
    // Text with CR LF line ends is read like any other, and setconfignumber gives it back with
    // plain LF.
    if (!l.text.empty() && l.text.back() == '\r') l.text.pop_back();
    std::string t = trim(l.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      l.header = true;
      // The header line itself is put in the section it opens, which lets setconfignumber find a
      // section that has no other lines.
      l.section = section = trim(t.substr(1, t.size() - 2));
    } else if (!t.empty() && t[0] != '#') {
      std::size_t eq = t.find('=');
      if (eq != std::string::npos) {
        l.key = trim(t.substr(0, eq));
        // Splits at the first '=' and keeps all that follows. A comment after a value is part of
        // it: "scale = 2 # big" has the value "2 # big", which confignumber does not take as a
        // number.
        l.value = trim(t.substr(eq + 1));
      }
    }
    out.push_back(l);
    at = end + 1;
  }
  return out;
}

}  // namespace

bool claimfolder(const std::string& folder, int& lock, std::string& error) {
  lock = -1;
  std::string path = folder + "/" + lockname;
  // O_NOFOLLOW refuses a link in place of the lock file, O_NONBLOCK keeps open from waiting on a
  // special file, and O_CLOEXEC keeps a program started from the game from holding the lock on
  // after it.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A folder that cannot hold the lock file cannot hold a save either: nothing to guard.
    if (errno == EROFS || errno == EACCES || errno == EPERM) return true;
    error = "cannot use the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "cannot use the lock file " + path + ": it is not a regular file";
    return false;
  }
  // LOCK_NB makes flock answer at once when another process has the lock, instead of waiting for
  // that game to end. An interrupted call is tried again.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Kept aside because close may change errno.
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      error = alreadyrunning;
    } else {
      error = "cannot lock " + path + ": " + std::strerror(err);
    }
    return false;
  }
  // Comes after the lock, when no other game that takes this lock can be writing a save here.
  clearleftovers(folder);
  lock = fd;
  return true;
}

bool ownfolder(const std::string& folder, std::string& error) {
  struct stat st;
  // stat follows a link, so the owner and mode checked are those of the folder really written
  // into.
  if (stat(folder.c_str(), &st) != 0) {
    error = "cannot use the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (st.st_uid != geteuid()) {
    error = "will not play in " + folder + ": it belongs to another user (uid " +
            std::to_string(st.st_uid) + "), not to you";
    return false;
  }
  // Either write bit is enough to refuse: mode 0775 fails for its group, 0755 passes.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    error = "will not play in " + folder + ": other users may write into it (mode " +
            octal(st.st_mode) + "); 'chmod go-w " + folder + "' makes it yours alone";
    return false;
  }
  return true;
}

// In /home/u both "w" and "./w" give "/home/u/w"; in "/" the prefix is dropped so that no double
// slash results. ".." and links are not resolved. When the working folder cannot be read the path
// comes back unchanged.
std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) return path;
  std::string h = here;
  if (path == ".") return h;
  return (h == "/" ? "" : h) + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

int prepare(const Options& o, const std::string& programfolder, Place& place,
            std::string& error) {
  // An installed game plays in the player's folder; a build plays in its working folder, as
  // it always has. Another world's folder is played in where it is. Every path is made
  // absolute here, before the game changes folder.
  std::string installed = installedfiles(programfolder);
  std::string player;
  if (!installed.empty()) {
    std::string home = datahome();
    if (home.empty()) {
      error = "no home folder to keep the saves in (set HOME)";
      return 1;
    }
    player = absolute(home) + "/zedoza";
  }
  std::string data = absolute(o.data);
  if (!data.empty()) {
    struct stat st;
    if (stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      error = "no world folder " + o.data;
      return 1;
    }
  }
  // A world given with --data comes before the player's folder, and the working folder is used
  // only when neither is there.
  place.folder = !data.empty() ? data : !player.empty() ? player : absolute(".");
  // An installed game keeps its display settings in the player's folder even while it plays a
  // --data world, so they hold for all worlds; a build keeps them in the folder it plays in.
  place.settings = (player.empty() ? place.folder : player) + "/" + settingsname;
  if (!player.empty()) {
    if (!makefolders(player)) {
      error = "cannot make the folder " + player + ": " + std::strerror(errno);
      return 1;
    }
    // Checked after makefolders, as the folder must exist by then, and before the lock file or a
    // link is written into it.
    if (!ownfolder(player, error)) return 1;
  }
  // Taken before the links are made, so that two first starts do not make them together.
  if (!claimfolder(place.folder, place.lock, error)) return 1;
  if (!player.empty() && !linkfiles(installed, player, error)) return 1;
  // The world's folder gets the missing pictures and sounds as links, while its own real files are
  // kept by linkfiles. A build links from the program's folder.
  if (!data.empty() && !linkfiles(installed.empty() ? programfolder : installed, data, error))
    return 1;
  return -1;
}

bool readconfig(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  int fd = openregular(path.c_str(), settingslimit, false);
  if (fd < 0) {
    // No settings file yet is a success with empty text, so confignumber answers with its
    // fallbacks.
    if (errno == ENOENT) return true;
    error = "the settings in " + path + " are not read: " + whynot(errno, settingslimit);
    return false;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "the settings in " + path + " are not read: " + std::strerror(errno);
      close(fd);
      // The part already read is dropped, so a failure never leaves half the settings in `text`.
      text.clear();
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (static_cast<long long>(text.size()) > settingslimit) {  // it grew meanwhile
      error = "the settings in " + path + " are not read: " + whynot(EFBIG, settingslimit);
      close(fd);
      text.clear();
      return false;
    }
  }
  close(fd);
  return true;
}

bool writeconfig(const std::string& path, const std::string& text, std::string& error) {
  std::string tmp;
  int fd = createtemp(path, tmp);
  if (fd < 0) {
    error = "cannot write the settings in " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t at = 0; ok && at < text.size();) {
    // write may take fewer bytes than asked, so `at` moves on by what was written and the loop
    // goes on from there.
    ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the settings' name on
  // an empty or partial file.
  ok = ok && fsync(fd) == 0;
  // close stands first in the expression so that it runs even after a failed write; the other way
  // round the descriptor would stay open.
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    error = "cannot write the settings in " + path + ": " + std::strerror(errno);
    unlink(tmp.c_str());
  }
  return ok;
}

int confignumber(const std::string& text, const char* section, const char* key, int lo, int hi,
                 int fallback) {
  // The first line with this key in the section decides: when its value is unusable the fallback
  // is returned, even if a later line repeats the key with a good one.
  for (const Line& l : lines(text)) {
    if (l.header || !samename(l.section, section) || !samename(l.key, key)) continue;
    const std::string& v = l.value;
    std::size_t at = v.size() > 0 && (v[0] == '-' || v[0] == '+') ? 1 : 0;
    // A lone sign or an empty value has no digits. At most ten digits are let through, so n stays
    // below 10000000000 and cannot overflow a long long before the range is checked.
    if (at == v.size() || v.size() - at > 10) return fallback;
    long long n = 0;
    for (std::size_t k = at; k < v.size(); ++k) {
      if (!std::isdigit(static_cast<unsigned char>(v[k]))) return fallback;
      n = n * 10 + (v[k] - '0');
    }
    if (v[0] == '-') n = -n;
    return n >= lo && n <= hi ? static_cast<int>(n) : fallback;
  }
  return fallback;
}

std::string setconfignumber(const std::string& text, const char* section, const char* key,
                            int value) {
  std::vector<Line> all = lines(text);
  std::string line = std::string(key) + " = " + std::to_string(value);
  int last = -1;  // the last line of the section that is not empty
  bool found = false;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (!samename(all[k].section, section)) continue;
    if (!all[k].header && samename(all[k].key, key)) {
      all[k].text = line;
      found = true;
      break;
    }
    // Remembering the last line with text puts a new key before the blank lines that part the
    // sections: in "[a]", "x = 1", "", "[b]" last is 1, and the key goes in at index 2. A header
    // counts, so last is -1 only when the section does not exist.
    if (!trim(all[k].text).empty()) last = static_cast<int>(k);
  }
  if (!found && last >= 0) {
    all.insert(all.begin() + last + 1, Line{line, section, false, key, ""});
  } else if (!found) {
    // A blank line is put before the new section unless the text is empty or already ends with
    // one.
    if (!all.empty() && !trim(all.back().text).empty()) all.push_back(Line{"", "", false, "", ""});
    all.push_back(Line{std::string("[") + section + "]", section, true, "", ""});
    all.push_back(Line{line, section, false, key, ""});
  }
  std::string out;
  for (const Line& l : all) out += l.text + "\n";
  return out;
}

}  // namespace plat::desktop
