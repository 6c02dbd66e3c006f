// zedoza-headless: runs the whole game on the headless backend from an input script, writes
// the frames the script asks for, and prints a summary of the state it ended in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "platform/headless.h"
#include "shell/shell.h"

namespace {

const char* usage =
    "usage: zedoza-headless [options]\n"
    "Runs the game with no window and no sound, on a virtual clock, fed by an input script.\n"
    "\n"
    "  --dir DIR        the game's working folder (data files, pictures, sounds); default .\n"
    "  --script FILE    the input script (docs/replay-script.md); - reads standard input;\n"
    "                   without one the game gets no input\n"
    "  --start SECONDS  the wall-clock time at the start of the run (default 1000000);\n"
    "                   the same script and start give the same run\n"
    "  --frames N       end after N presented frames\n"
    "  --summary FILE   write the end-of-run summary there instead of standard output\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 the game quit; 3 the script ended while the game still ran (it was\n"
    "waiting for input); 1 a bad script or folder; 2 bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".", script, summary;
  long start = 1000000;
  int frames = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zedoza-headless: %s needs a value\n%s", name, usage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--dir") {
      dir = value("--dir");
    } else if (a == "--script") {
      script = value("--script");
    } else if (a == "--start") {
      start = std::strtol(value("--start"), nullptr, 10);
    } else if (a == "--frames") {
      frames = std::atoi(value("--frames"));
    } else if (a == "--summary") {
      summary = value("--summary");
    } else {
      std::fprintf(stderr, "zedoza-headless: unknown option %s\n%s", a.c_str(), usage);
      return 2;
    }
  }

  if (!script.empty()) {
    std::string error, text;
    if (script == "-") {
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
  char here[4096];
  if (getcwd(here, sizeof here)) headless::set_shot_dir(here);
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zedoza-headless: cannot enter %s\n", dir.c_str());
    return 1;
  }

  headless::set_frame_limit(frames);
  headless::start(start);
  int status;
  try {
    status = game::gamemain();
  } catch (const headless::ScriptEnd&) {
    status = 3;
  }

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
