// zedoza-world: compiles a world source into the game's data files, writes any data files
// back as source, checks a world, and draws its cells.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "worldcheck.h"
#include "worldplay.h"
#include "worldpreview.h"
#include "worldwalk.h"
#include "worldsource.h"

namespace {

namespace fs = std::filesystem;
using namespace worldkit;

const char* usage =
    "usage: zedoza-world COMMAND ...\n"
    "The world toolkit: world sources (docs/world-source.md) and the game's data files.\n"
    "\n"
    "  new DIR                   write a small starter world into DIR (empty or new unless\n"
    "                            --force); its tilesets show the installed sheets, or those\n"
    "                            of --sheets DIR\n"
    "  compile SOURCE OUTDIR     compile the source folder into the data files in OUTDIR:\n"
    "                            all of them, or none when it has faults (those check\n"
    "                            reports; warnings do not stop it). --force writes a world\n"
    "                            with faults anyway\n"
    "  play SOURCE               check and compile the source into a fresh folder and start\n"
    "                            the game on it: a new game, or with --cell N --at X,Y\n"
    "                            straight into play in cell N at tile (X, Y) with a new\n"
    "                            default character. --headless SCRIPT runs the headless\n"
    "                            runner on an input script instead (docs/replay-script.md)\n"
    "                            and prints its summary; --force plays a world with faults\n"
    "  decompile DATADIR SOURCE  write the data files of DATADIR as a source folder; compiling\n"
    "                            it gives the same bytes. SOURCE must be empty or new unless\n"
    "                            --force. --sheets DIR: where the tilesets find the picture\n"
    "                            sheets (default DATADIR)\n"
    "  check PATH                check a source folder (with world.json) or a folder of data\n"
    "                            files, and list every problem found; --summary ends with a\n"
    "                            line that says so when none is\n"
    "  preview PATH OUTDIR       draw every cell of a source or data folder as\n"
    "                            OUTDIR/cell-NNN.png with the game's sheets (the installed\n"
    "                            ones, or --sheets DIR; colour blocks where none can be read);\n"
    "                            --no-labels leaves out the reference numbers\n"
    "  tiled SOURCE              write the Tiled files of a source anew: the project (with\n"
    "                            the commands that check and play the world), the object\n"
    "                            types and the tilesets, showing the installed sheets or\n"
    "                            those of --sheets DIR\n"
    "  --help                    this text\n"
    "\n"
    "Exit status: 0 done (no problems); 1 problems found or a file could not be read or\n"
    "written; 2 bad usage. play exits with the game's (or the runner's) exit status.\n";

// A message on stderr; names and paths in it may come from files or the command line.
void say(const std::string& text) {
  std::fprintf(stderr, "zedoza-world: %s\n", printable(text).c_str());
}

int usageerror(const std::string& why) {
  say(why);
  std::fputs(usage, stderr);
  return 2;
}

bool issource(const std::string& path) { return fs::exists(fs::path(path) / worldjson); }

void print(const std::vector<Problem>& ps) {
  for (const Problem& p : ps) std::printf("%s\n", format(p).c_str());
}

// Reads the data files of a folder; false (and why printed) when one is missing (but the
// banner file) or cannot be read.
bool readdatafolder(const std::string& path, World& w) {
  std::vector<std::string> missing;
  std::vector<std::pair<std::string, std::string>> unreadable;
  readdata(path, w, &missing, &unreadable);
  for (const auto& u : unreadable) {
    say(path + "/" + u.first + ": " + u.second);
    return false;
  }
  for (const std::string& m : missing)
    if (m != filenames[BANNER]) {
      say(path + ": no " + m + " here");
      return false;
    }
  return true;
}

// Compiles a source folder into `w` and checks it: false (the faults printed, and that
// nothing is written) when it has faults, unless `force` (then it says so). Warnings are
// printed and change nothing.
bool checkedworld(const std::string& src, World& w, bool force) {
  auto map = std::make_unique<SourceMap>();
  std::vector<Problem> errors;
  if (!compilesource(src, w, map.get(), &errors)) {
    print(errors);
    std::fflush(stdout);
    std::fprintf(stderr, "zedoza-world: %zu fault%s; nothing written\n", errors.size(),
                 errors.size() == 1 ? "" : "s");
    return false;
  }
  std::vector<Problem> ps = checkworld(w, map.get());
  print(ps);
  std::fflush(stdout);  // the problems before what is said about them
  std::size_t faults = 0;
  for (const Problem& p : ps) faults += p.warning ? 0 : 1;
  std::size_t warnings = ps.size() - faults;
  if (warnings > 0)
    std::fprintf(stderr, "zedoza-world: %zu warning%s\n", warnings, warnings == 1 ? "" : "s");
  if (faults == 0) return true;
  const char* s = faults == 1 ? "" : "s";
  if (!force) {
    std::fprintf(stderr,
                 "zedoza-world: %zu fault%s the game would meet in play; nothing written "
                 "(--force writes the world anyway)\n",
                 faults, s);
    return false;
  }
  std::fprintf(stderr, "zedoza-world: %zu fault%s the game would meet in play; written anyway (--force)\n",
               faults, s);
  return true;
}

// The zedoza-world the commands of a Tiled project run: this program, by its name when the
// PATH finds it under that name, else by its path.
std::string thistool() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "zedoza-world";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    fs::path found = fs::path(dir) / "zedoza-world";
    if (access(found.c_str(), X_OK) != 0) continue;
    // The first one the PATH finds is the one a name would run.
    return fs::equivalent(found, self, ec) ? "zedoza-world" : self.string();
  }
  return self.string();
}

// Reads a world from a source or data folder; false (and the faults printed) when it cannot.
bool readworld(const std::string& path, World& w) {
  if (issource(path)) {
    std::vector<Problem> errors;
    if (compilesource(path, w, nullptr, &errors)) return true;
    print(errors);
    return false;
  }
  return readdatafolder(path, w);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string sheets;
  bool force = false, labels = true, sheetsgiven = false, summary = false;
  PlayOptions playing;
  int atcol = -1, atrow = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--sheets") {
      if (i + 1 >= argc) return usageerror("--sheets needs a folder");
      sheets = argv[++i];
      sheetsgiven = true;
    } else if (a == "--force") {
      force = true;
    } else if (a == "--cell") {
      if (i + 1 >= argc || !plat::desktop::startcellvalue(argv[i + 1], &playing.cell))
        return usageerror("--cell takes a cell number from 0 to 999");
      ++i;
    } else if (a == "--at") {
      if (i + 1 >= argc || !plat::desktop::startatvalue(argv[i + 1], &atcol, &atrow))
        return usageerror("--at takes a tile as COLUMN,ROW (each 0 to 999, counted from 0)");
      ++i;
    } else if (a == "--headless") {
      if (i + 1 >= argc) return usageerror("--headless needs an input script");
      playing.script = argv[++i];
    } else if (a == "--no-labels") {
      labels = false;
    } else if (a == "--summary") {
      summary = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usageerror("unknown option " + a);
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return usageerror("no command");
  const std::string cmd = args[0];
  auto want = [&](std::size_t n) { return args.size() == n + 1; };

  if (cmd == "new") {
    if (!want(1)) return usageerror("new takes the folder to write the world into");
    std::error_code ec;
    if (!force && fs::exists(args[1]) && !fs::is_empty(args[1], ec)) {
      say(args[1] + " is not empty (use --force to write into it)");
      return 1;
    }
    // The tilesets show the game's own sheets: the installed ones, or the build's.
    std::string sheetsdir = sheetsgiven ? sheets : plat::desktop::gamefiles(plat::desktop::programfolder());
    std::string error;
    if (!writestarter(args[1], sheetsdir, &error, thistool())) {
      say(error);
      return 1;
    }
    return 0;
  }
  if (cmd == "play") {
    if (!want(1)) return usageerror("play takes the source folder");
    if ((playing.cell < 0) != (atcol < 0)) return usageerror("--cell and --at go together");
    playing.col = atcol;
    playing.row = atrow;
    if (!issource(args[1])) {
      say(args[1] + " holds no " + worldjson);
      return 1;
    }
    auto w = newworld();
    if (!checkedworld(args[1], *w, force)) return 1;
    if (playing.cell >= 0) {
      const Cell& c = w->cells[playing.cell];
      std::string at = "cell " + std::to_string(playing.cell);
      if (blank(c) || cellarea(c) == 0) {
        say(at + " is not a cell of this world (world.json names no map for it)");
        return 1;
      }
      if (playing.col >= c.width || playing.row >= cellarea(c) / c.width) {
        say("tile (" + std::to_string(playing.col) + ", " + std::to_string(playing.row) +
            ") is outside " + at + ", which is " + std::to_string(c.width) + " x " +
            std::to_string(c.height) + " tiles");
        return 1;
      }
    }
    std::string error;
    int status = play(*w, playing, &error);
    if (status < 0) {
      say(error);
      return 1;
    }
    return status;
  }
  if (cmd == "compile") {
    if (!want(2)) return usageerror("compile takes SOURCE and OUTDIR");
    if (!issource(args[1])) {
      say(args[1] + " holds no " + worldjson);
      return 1;
    }
    auto w = newworld();
    if (!checkedworld(args[1], *w, force)) return 1;
    std::error_code ec;
    fs::create_directories(args[2], ec);
    std::string error;
    if (!writedata(args[2], *w, &error)) {
      say(error);
      return 1;
    }
    return 0;
  }
  if (cmd == "decompile") {
    if (!want(2)) return usageerror("decompile takes DATADIR and SOURCE");
    std::error_code ec;
    if (!force && fs::exists(args[2]) && !fs::is_empty(args[2], ec)) {
      say(args[2] + " is not empty (use --force to write into it)");
      return 1;
    }
    auto w = newworld();
    if (!readdatafolder(args[1], *w)) return 1;
    std::string error;
    if (!decompile(*w, args[2], sheetsgiven ? sheets : args[1], &error, thistool())) {
      say(error);
      return 1;
    }
    return 0;
  }
  if (cmd == "tiled") {
    if (!want(1)) return usageerror("tiled takes the source folder");
    if (!issource(args[1])) {
      say(args[1] + " holds no " + worldjson);
      return 1;
    }
    std::string sheetsdir = sheetsgiven ? sheets : plat::desktop::gamefiles(plat::desktop::programfolder());
    std::string error;
    if (!writetiledfiles(args[1], sheetsdir, thistool(), &error)) {
      say(error);
      return 1;
    }
    return 0;
  }
  if (cmd == "check") {
    if (!want(1)) return usageerror("check takes one folder");
    if (!fs::is_directory(args[1])) {
      say(args[1] + " is not a folder");
      return 1;
    }
    std::vector<Problem> ps = issource(args[1]) ? checksource(args[1]) : checkdata(args[1]);
    print(ps);
    std::fflush(stdout);
    std::size_t warnings = 0;
    for (const Problem& p : ps) warnings += p.warning ? 1 : 0;
    std::size_t faults = ps.size() - warnings;
    if (faults > 0)
      std::fprintf(stderr, "zedoza-world: %zu problem%s\n", faults, faults == 1 ? "" : "s");
    if (warnings > 0)
      std::fprintf(stderr, "zedoza-world: %zu warning%s\n", warnings, warnings == 1 ? "" : "s");
    // Where nothing else would be said (a command run from the map editor shows only what
    // it prints).
    if (summary && ps.empty()) std::printf("zedoza-world: %s: no problems found\n", printable(args[1]).c_str());
    return faults == 0 ? 0 : 1;  // warnings alone leave the world usable
  }
  if (cmd == "preview") {
    if (!want(2)) return usageerror("preview takes PATH and OUTDIR");
    auto w = newworld();
    if (!readworld(args[1], *w)) return 1;
    PreviewOptions o;
    // The game's own sheets unless told: the installed ones, or the build's.
    o.sheets = sheetsgiven ? sheets : plat::desktop::gamefiles(plat::desktop::programfolder());
    o.labels = labels;
    std::vector<std::string> written;
    std::string error;
    if (!preview(*w, args[2], o, &written, &error)) {
      say(error);
      return 1;
    }
    for (const std::string& f : written) std::printf("%s\n", printable(f).c_str());
    return 0;
  }
  return usageerror("unknown command " + cmd);
}
