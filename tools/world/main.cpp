// zedoza-world: compiles a world source into the game's data files, writes any data files
// back as source, checks a world, and draws its cells.
#include <getopt.h>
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
  // The message is passed as an argument and not as the format, so a percent sign in a path is
  // printed as it is.
  std::fprintf(stderr, "zedoza-world: %s\n", printable(text).c_str());
}

// Returns the exit status so that main can report and leave in a single return statement.
int usageerror(const std::string& why) {
  say(why);
  std::fputs(usage, stderr);
  return 2;
}

// world.json alone decides how a folder is read. A folder that holds it is taken as a source even
// if data files lie beside it.
bool issource(const std::string& path) { return fs::exists(fs::path(path) / worldjson); }

// The problems go to stdout, one a line, while counts and other messages go to stderr, so the list
// can be piped on its own.
void print(const std::vector<Problem>& ps) {
  for (const Problem& p : ps) std::printf("%s\n", format(p).c_str());
}

// Reads the data files of a folder; false (and why printed) when one is missing (but the
// banner file) or cannot be read.
bool readdatafolder(const std::string& path, World& w) {
  std::vector<std::string> missing;
  std::vector<std::pair<std::string, std::string>> unreadable;
  readdata(path, w, &missing, &unreadable);
  // Unreadable files are reported ahead of missing ones, and only the first fault found is
  // printed.
  for (const auto& u : unreadable) {
    say(path + "/" + u.first + ": " + u.second);
    return false;
  }
  // The banner file is the only one that may be absent; any other missing name ends the read.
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

// What the command line asks for.
struct Options {
  std::vector<std::string> args;  // the command and its folders
  std::string sheets;             // --sheets DIR
  bool sheetsgiven = false, force = false, labels = true, summary = false;
  PlayOptions playing;  // --cell N, --headless SCRIPT
  int atcol = -1, atrow = -1;  // --at X,Y
};

// Reads the command line into *o, options and folders in any order: -1 when it is right,
// else the exit status (the help printed, or what is wrong said).
int options(int argc, char** argv, Options* o) {
  enum { SHEETS = 256, FORCE, CELL, AT, HEADLESS, NOLABELS, SUMMARY };
  static const option longopts[] = {
      {"help", no_argument, nullptr, 'h'},
      {"sheets", required_argument, nullptr, SHEETS},
      {"force", no_argument, nullptr, FORCE},
      {"cell", required_argument, nullptr, CELL},
      {"at", required_argument, nullptr, AT},
      {"headless", required_argument, nullptr, HEADLESS},
      {"no-labels", no_argument, nullptr, NOLABELS},
      {"summary", no_argument, nullptr, SUMMARY},
      {nullptr, 0, nullptr, 0},
  };
  const char* const cellvalue = "--cell takes a cell number from 0 to 999";
  const char* const atvalue = "--at takes a tile as COLUMN,ROW (each 0 to 999, counted from 0)";
  opterr = 0;  // our own messages
  optind = 0;
  for (;;) {
    const int at = optind ? optind : 1;  // the argument being read
    // "-": the folders in their places among the options, as they come
    switch (getopt_long(argc, argv, "-:h", longopts, nullptr)) {
      case -1:
        for (int i = optind; i < argc; ++i) o->args.push_back(argv[i]);  // after "--"
        return -1;
      case 1:
        o->args.push_back(optarg);
        break;
      case 'h':
        std::fputs(usage, stdout);
        return 0;
      case SHEETS:
        o->sheets = optarg;
        o->sheetsgiven = true;
        break;
      case FORCE:
        o->force = true;
        break;
      case CELL:
        if (!plat::desktop::startcellvalue(optarg, &o->playing.cell)) return usageerror(cellvalue);
        break;
      case AT:
        if (!plat::desktop::startatvalue(optarg, &o->atcol, &o->atrow)) return usageerror(atvalue);
        break;
      case HEADLESS:
        o->playing.script = optarg;
        break;
      case NOLABELS:
        o->labels = false;
        break;
      case SUMMARY:
        o->summary = true;
        break;
      case ':':  // an option without its value
        switch (optopt) {
          case SHEETS: return usageerror("--sheets needs a folder");
          case CELL: return usageerror(cellvalue);
          case AT: return usageerror(atvalue);
          default: return usageerror("--headless needs an input script");
        }
      default:
        return usageerror("unknown option " + std::string(argv[at]));
    }
  }
}

// The picture sheets the Tiled files and the previews show: those of --sheets, else the
// game's own (the installed ones, or the build's).
std::string gamesheets(const Options& o) {
  return o.sheetsgiven ? o.sheets : plat::desktop::gamefiles(plat::desktop::programfolder());
}

// Whether the folder may be written into: empty or new, or --force. Says why not.
bool writable(const std::string& dir, const Options& o) {
  std::error_code ec;
  if (!o.force && fs::exists(dir) && !fs::is_empty(dir, ec)) {
    say(dir + " is not empty (use --force to write into it)");
    return false;
  }
  return true;
}

// Whether the folder holds a source. Says why not.
bool sourcefolder(const std::string& dir) {
  if (issource(dir)) return true;
  say(dir + " holds no " + worldjson);
  return false;
}

int runnew(const Options& o) {
  const std::string& dir = o.args[1];
  if (!writable(dir, o)) return 1;
  std::string error;
  if (!writestarter(dir, gamesheets(o), &error, thistool())) {
    say(error);
    return 1;
  }
  return 0;
}

// The world maker's start, --cell N --at X,Y: a tile of the world.
bool startplace(const World& w, const PlayOptions& playing) {
  if (playing.cell < 0) return true;
  const Cell& c = w.cells[playing.cell];
  std::string at = "cell " + std::to_string(playing.cell);
  if (blank(c) || cellarea(c) == 0) {
    say(at + " is not a cell of this world (world.json names no map for it)");
    return false;
  }
  if (playing.col >= c.width || playing.row >= cellarea(c) / c.width) {
    say("tile (" + std::to_string(playing.col) + ", " + std::to_string(playing.row) +
        ") is outside " + at + ", which is " + std::to_string(c.width) + " x " +
        std::to_string(c.height) + " tiles");
    return false;
  }
  return true;
}

int runplay(const Options& o) {
  if ((o.playing.cell < 0) != (o.atcol < 0)) return usageerror("--cell and --at go together");
  PlayOptions playing = o.playing;
  playing.col = o.atcol;
  playing.row = o.atrow;
  if (!sourcefolder(o.args[1])) return 1;
  auto w = newworld();
  if (!checkedworld(o.args[1], *w, o.force) || !startplace(*w, playing)) return 1;
  std::string error;
  int status = play(*w, playing, &error);
  if (status < 0) {
    say(error);
    return 1;
  }
  return status;
}

int runcompile(const Options& o) {
  if (!sourcefolder(o.args[1])) return 1;
  auto w = newworld();
  if (!checkedworld(o.args[1], *w, o.force)) return 1;
  std::error_code ec;
  fs::create_directories(o.args[2], ec);
  std::string error;
  if (!writedata(o.args[2], *w, &error)) {
    say(error);
    return 1;
  }
  return 0;
}

int rundecompile(const Options& o) {
  if (!writable(o.args[2], o)) return 1;
  auto w = newworld();
  if (!readdatafolder(o.args[1], *w)) return 1;
  std::string error;
  if (!decompile(*w, o.args[2], o.sheetsgiven ? o.sheets : o.args[1], &error, thistool())) {
    say(error);
    return 1;
  }
  return 0;
}

int runtiled(const Options& o) {
  if (!sourcefolder(o.args[1])) return 1;
  std::string error;
  if (!writetiledfiles(o.args[1], gamesheets(o), thistool(), &error)) {
    say(error);
    return 1;
  }
  return 0;
}

int runcheck(const Options& o) {
  const std::string& dir = o.args[1];
  if (!fs::is_directory(dir)) {
    say(dir + " is not a folder");
    return 1;
  }
  std::vector<Problem> ps = issource(dir) ? checksource(dir) : checkdata(dir);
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
  if (o.summary && ps.empty()) std::printf("zedoza-world: %s: no problems found\n", printable(dir).c_str());
  return faults == 0 ? 0 : 1;  // warnings alone leave the world usable
}

int runpreview(const Options& o) {
  auto w = newworld();
  if (!readworld(o.args[1], *w)) return 1;
  PreviewOptions p;
  p.sheets = gamesheets(o);
  p.labels = o.labels;
  std::vector<std::string> written;
  std::string error;
  if (!preview(*w, o.args[2], p, &written, &error)) {
    say(error);
    return 1;
  }
  for (const std::string& f : written) std::printf("%s\n", printable(f).c_str());
  return 0;
}

// The commands: each takes its number of folders, and says so when it gets another.
struct Command {
  const char* name;
  std::size_t folders;
  const char* wrongcount;
  int (*run)(const Options&);
};
const Command commands[] = {
    {"new", 1, "new takes the folder to write the world into", runnew},
    {"play", 1, "play takes the source folder", runplay},
    {"compile", 2, "compile takes SOURCE and OUTDIR", runcompile},
    {"decompile", 2, "decompile takes DATADIR and SOURCE", rundecompile},
    {"tiled", 1, "tiled takes the source folder", runtiled},
    {"check", 1, "check takes one folder", runcheck},
    {"preview", 2, "preview takes PATH and OUTDIR", runpreview},
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = options(argc, argv, &o);
  if (status >= 0) return status;
  if (o.args.empty()) return usageerror("no command");
  for (const Command& c : commands)
    if (o.args[0] == c.name) return o.args.size() == c.folders + 1 ? c.run(o) : usageerror(c.wrongcount);
  return usageerror("unknown command " + o.args[0]);
}
