// zedoza-headless: runs the whole game on the headless backend from an input script, writes
// the frames the script asks for, and prints a summary of the state it ended in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <climits>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/recording.h"
#include "shell/shell.h"

namespace {

// Goes to standard output for --help and to standard error after several of the usage errors. The
// exit codes at its end are the ones main returns, so a change to either needs the same change in
// the other.
const char* usage =
    "usage: zedoza-headless [options]\n"
    "Runs the game with no window and no sound, on a virtual clock, fed by an input script.\n"
    "\n"
    "  --dir DIR        the game's working folder (data files, pictures, sounds); default .;\n"
    "                   its saves are written there, so a folder a game plays in is refused.\n"
    "                   The pictures and sounds it lacks are linked in from the installed\n"
    "                   game or the build's run folder, as zedoza --data does\n"
    "  --script FILE    the input script (docs/replay-script.md); - reads standard input;\n"
    "                   without one the game gets no input\n"
    "  --start SECONDS  the wall-clock time at the start of the run (default 1000000);\n"
    "                   the same script and start give the same run\n"
    "  --replay FILE    replay a recording (docs/recording.md) instead of a script\n"
    "  --record FILE    record this run's input as a recording\n"
    "  --hashes FILE    write a hash of every presented frame, one a line\n"
    "  --frames N       end after N presented frames\n"
    "  --last-frame FILE  write the last presented frame there (BMP) when the run ends;\n"
    "                   with --frames N, the screen at frame N of a replay\n"
    "  --summary FILE   write the end-of-run summary there instead of standard output\n"
    "  --repaint-every-pass  every waiting screen draws its picture in every pass, not\n"
    "                   only when it changed (to find screens that show an old picture)\n"
    "  --checkpoints FILE  write, at every change of the input the game reads and every\n"
    "                   shot, the hash of the frame on the screen then; a run and the same\n"
    "                   run with --repaint-every-pass must write the same file\n"
    "  --checkpoint-frames DIR  also write the frame of each checkpoint there (NNNNN.bmp,\n"
    "                   NNNNN its line in the checkpoints file)\n"
    "  --cell N --at X,Y  start straight into play in cell N at tile (X, Y), with a new\n"
    "                   default character (a Human Warrior named Maker), without the\n"
    "                   splash and the menus (for world makers)\n"
    "  --invariants     check the invariants of play after every frame; a broken one ends\n"
    "                   the run, naming it, the frame (for --frames) and the seam call\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 the game quit; 3 the script or recording ended while the game still\n"
    "ran (it was waiting for input); 4 the recording no longer matches the game; 5 an\n"
    "invariant of play was broken; 1 a bad script, recording or folder; 2 bad usage.\n";

}  // namespace

// Works in a fixed order: parse the options, load the input, enter and claim the game's folder,
// link the assets, play, then write the results. Problems found before play return 1 or 2 at once.
// After play, a normal return and the three caught exceptions pass through the same writing code,
// with `status` carrying the outcome.
int main(int argc, char** argv) {
  // An empty string means the option was not given; the tests further down rely on that.
  std::string dir = ".", script, summary, replay, record, hashes, lastframe, checkpoints,
      cpframes;
  bool everypass = false, invariants = false;
  // -1 marks "not given". It cannot be mistaken for a value from the command line, where numbers
  // run from 0 to 999.
  int startcell = -1, startcol = -1, startrow = -1;
  long start = 1000000;
  int frames = 0;
  // Numbering starts at 256, above every character code, so no long option can collide with 'h',
  // ':' or '?' coming back from getopt_long.
  enum {
    WORKDIR = 256, SCRIPT, START, REPLAY, RECORD, HASHES, FRAMES, LASTFRAME, SUMMARY, EVERYPASS,
    CHECKPOINTS, CPFRAMES, CELL, AT, INVARIANTS
  };
  // With a null flag field, getopt_long returns the last field of the matching entry, which the
  // switch below then selects on. The all-null entry ends the table.
  static const option longopts[] = {
      {"help", no_argument, nullptr, 'h'},
      {"dir", required_argument, nullptr, WORKDIR},
      {"script", required_argument, nullptr, SCRIPT},
      {"start", required_argument, nullptr, START},
      {"replay", required_argument, nullptr, REPLAY},
      {"record", required_argument, nullptr, RECORD},
      {"hashes", required_argument, nullptr, HASHES},
      {"frames", required_argument, nullptr, FRAMES},
      {"last-frame", required_argument, nullptr, LASTFRAME},
      {"summary", required_argument, nullptr, SUMMARY},
      {"repaint-every-pass", no_argument, nullptr, EVERYPASS},
      {"checkpoints", required_argument, nullptr, CHECKPOINTS},
      {"checkpoint-frames", required_argument, nullptr, CPFRAMES},
      {"cell", required_argument, nullptr, CELL},
      {"at", required_argument, nullptr, AT},
      {"invariants", no_argument, nullptr, INVARIANTS},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // our own messages
  // "-": the arguments in their order, so the first wrong one is the one named.
  for (;;) {
    // Saved before the call because getopt_long moves optind past what it reads. With "--cell 5
    // foo", foo is read with `at` = 3, and argv[3] is still there to be named in the message.
    const int at = optind;  // the argument being read
    // The leading "-" makes a plain word come back as the value 1, which lands in the default
    // case. The ":" after it makes a missing value come back as ':' instead of '?', so the two
    // mistakes get different messages.
    const int c = getopt_long(argc, argv, "-:h", longopts, nullptr);
    // -1 also comes back at "--". If words follow it, optind is still below argc, so the loop goes
    // on to the default case and refuses them; a "--" at the very end is accepted.
    if (c == -1 && optind == argc) break;
    switch (c) {
      case 'h':
        std::fputs(usage, stdout);
        return 0;
      case WORKDIR: dir = optarg; break;
      case SCRIPT: script = optarg; break;
      case REPLAY: replay = optarg; break;
      case RECORD: record = optarg; break;
      case HASHES: hashes = optarg; break;
      case START: start = std::strtol(optarg, nullptr, 10); break;
      case FRAMES: frames = std::atoi(optarg); break;
      case LASTFRAME: lastframe = optarg; break;
      case SUMMARY: summary = optarg; break;
      case EVERYPASS: everypass = true; break;
      case CHECKPOINTS: checkpoints = optarg; break;
      case CPFRAMES: cpframes = optarg; break;
      case CELL:
        if (!plat::desktop::startcellvalue(optarg, &startcell)) {
          std::fprintf(stderr, "zedoza-headless: --cell takes a cell number from 0 to 999, not '%s'\n",
                       optarg);
          return 2;
        }
        break;
      case AT:
        if (!plat::desktop::startatvalue(optarg, &startcol, &startrow)) {
          std::fprintf(stderr,
                       "zedoza-headless: --at takes a tile as COLUMN,ROW (each 0 to 999, from 0), "
                       "not '%s'\n",
                       optarg);
          return 2;
        }
        break;
      case INVARIANTS: invariants = true; break;
      case ':':  // the last argument, without its value
        // For a missing value getopt_long leaves only the option's number in optopt, so its name
        // is looked up in the table. The test of o.name skips the closing entry, whose name is
        // null.
        for (const option& o : longopts)
          if (o.name && o.val == optopt)
            std::fprintf(stderr, "zedoza-headless: --%s needs a value\n%s", o.name, usage);
        return 2;
      default:  // an option the runner does not have, a word, or words after "--" (-1)
        std::fprintf(stderr, "zedoza-headless: unknown option %s\n%s", argv[c == -1 ? optind : at],
                     usage);
        return 2;
    }
  }

  // Comparing the two "not given" tests catches one option without the other: --cell 5 alone gives
  // false != true. The row needs no test, as --at fills column and row in one call.
  if ((startcell < 0) != (startcol < 0)) {
    std::fprintf(stderr, "zedoza-headless: --cell and --at go together\n%s", usage);
    return 2;
  }
  headless::set_start_place(startcell, startcol, startrow);

  // The script and the recording are loaded before the chdir below, so their relative paths count
  // from the folder the runner was started in, and a bad one ends the run before the game's folder
  // is touched.
  if (!script.empty()) {
    std::string error, text;
    if (script == "-") {
      // Standard input is read to its end before any of it is parsed; the empty braces make the
      // end-of-stream iterator.
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
      if (!headless::load_script(text, &error)) {
        std::fprintf(stderr, "zedoza-headless: script: %s\n", error.c_str());
        return 1;
      }
    } else if (!headless::load_script_file(script, &error)) {
      std::fprintf(stderr, "zedoza-headless: %s: %s\n", script.c_str(), error.c_str());
      return 1;
    }
  }
  if (!replay.empty()) {
    std::string error;
    if (!headless::load_recording(replay, &error)) {
      std::fprintf(stderr, "zedoza-headless: %s: %s\n", replay.c_str(), error.c_str());
      return 1;
    }
  }
  if (!record.empty() && !headless::record_to(record)) {
    std::fprintf(stderr, "zedoza-headless: cannot write %s\n", record.c_str());
    return 1;
  }
  headless::keep_frame_hashes(!hashes.empty());
  headless::set_repaint_every_pass(everypass);
  headless::check_each_frame(invariants ? game::brokeninvariant : nullptr);
  // Either option needs the checkpoints kept, so --checkpoint-frames works without --checkpoints.
  headless::keep_checkpoints(!checkpoints.empty() || !cpframes.empty());
  // Files named on the command line are relative to where the runner was started.
  char here[4096];
  if (!getcwd(here, sizeof here)) std::strcpy(here, ".");
  headless::set_shot_dir(here);
  // An empty path stays empty, since that still means "not asked for", and an absolute one is
  // unchanged. Started in /work, "out/h.txt" becomes "/work/out/h.txt", which still names the same
  // file after the chdir.
  auto resolve = [&](const std::string& path) {
    return path.empty() || path[0] == '/' ? path : std::string(here) + "/" + path;
  };
  hashes = resolve(hashes);
  summary = resolve(summary);
  lastframe = resolve(lastframe);
  checkpoints = resolve(checkpoints);
  headless::write_checkpoint_frames(resolve(cpframes));
  // From here on "." is the game's folder, and the claim, the linking and the look for Loading.bmp
  // depend on that.
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zedoza-headless: cannot enter %s\n", dir.c_str());
    return 1;
  }
  // The run saves into its folder as the game does, so it takes the folder as the game
  // does: never a folder a game (or another run) plays in.
  int lock = -1;
  std::string error;
  if (!plat::desktop::claimfolder(".", lock, error)) {
    std::fprintf(stderr, "zedoza-headless: %s: %s\n", dir.c_str(), error.c_str());
    return 1;
  }

  // The pictures and sounds the folder lacks, from the installed game or the build (once the
  // folder is this run's, so nothing is linked into a folder a game plays in).
  std::string assets = plat::desktop::gamefiles(plat::desktop::programfolder());
  struct stat st;
  if (!assets.empty()) {
    char a[PATH_MAX], d[PATH_MAX];
    // realpath resolves links and relative parts, so two spellings of one folder compare equal and
    // the folder is not linked into itself. If either call fails, `same` is false and linking is
    // tried.
    bool same = realpath(assets.c_str(), a) && realpath(".", d) && std::strcmp(a, d) == 0;
    if (!same && !plat::desktop::linkfiles(assets, ".", error, true)) {
      std::fprintf(stderr, "zedoza-headless: %s\n", error.c_str());
      return 1;
    }
  }
  // Only a warning: the run goes on without the pictures.
  if (assets.empty() && stat("Loading.bmp", &st) != 0)
    std::fprintf(stderr,
                 "zedoza-headless: %s holds no Loading.bmp, and no installed game or build was "
                 "found beside this program to link the pictures and sounds from: copy the game's "
                 ".bmp and .wav files into %s\n",
                 dir.c_str(), dir.c_str());

  headless::set_frame_limit(frames);
  headless::start(start);
  int status;
  try {
    // The exceptions below unwind out of the game from wherever it was, which lets a run that
    // stops midway still write its results.
    status = game::gamemain();
  } catch (const headless::ScriptEnd&) {
    status = 3;
  } catch (const headless::ReplayOutOfStep& e) {
    std::fprintf(stderr, "zedoza-headless: the recording is out of step at seam call %llu\n",
                 e.call);
    status = 4;
  } catch (const headless::InvariantBroken& e) {
    std::fprintf(stderr, "zedoza-headless: %s\n", e.what());
    status = 5;
  }
  // Reached after an exception as well, so a recording is ended however the run stopped.
  headless::stop_recording();
  if (!hashes.empty()) {
    std::ofstream h(hashes);
    // Hex without padding: a hash of 10 is written as "a", unlike the 16 digits of the checkpoint
    // line below.
    for (unsigned long long v : headless::frame_hashes()) h << std::hex << v << "\n";
  }

  if (!checkpoints.empty()) {
    // The last line: the frame on the screen when the run ended.
    char end[40];
    // If no frame was presented, the hash is written as sixteen zeros.
    std::snprintf(end, sizeof end, "end %016llx\n",
                  headless::last_frame() ? rec::framehash(headless::last_frame()) : 0ull);
    std::ofstream(checkpoints) << headless::checkpoint_text() << end;
  }

  // Without a presented frame no file is written.
  if (!lastframe.empty() && headless::last_frame())
    save_bitmap(lastframe.c_str(), headless::last_frame(), nullptr);

  // The game's own lines come first, then the runner's, with "exit" last, holding the same number
  // the process returns.
  std::string text = game::gamesummary();
  text += "frames " + std::to_string(headless::frames()) + "\n";
  for (const std::string& m : headless::messages()) text += "message " + m + "\n";
  for (const std::string& p : headless::printed()) text += "stdout " + p + "\n";
  text += "exit " + std::to_string(status) + "\n";
  if (summary.empty()) {
    std::fputs(text.c_str(), stdout);
  } else {
    std::ofstream(summary) << text;
  }
  return status;
}
