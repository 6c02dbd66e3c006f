// zedoza-soak: random play from points of a golden run, with the invariants of play checked
// after every frame. The golden script plays headless in a copy of the run folder; at each
// point (a time of its virtual clock) the run is forked once a case, and each child goes on
// from the first frame after that time under a short random input script of its own, made
// from a fixed seed: walking with casts and strikes, keys and clicks on the screens'
// buttons, the menus, typed lines, Alt+Enter. A child that breaks an invariant, trips a
// sanitizer, exits otherwise than the game does or hangs is a finding: its whole input, the
// golden script so far and its random tail, is kept as a script that replays it from the
// start (zedoza-headless --script FILE --invariants).
//
//   zedoza-soak --dir RUNDIR --script GOLDEN --at MS[,MS...] --cases N --seed S
//               --findings DIR [--length MS] [--keep]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

const char* usage =
    "usage: zedoza-soak --dir RUNDIR --script GOLDEN --at MS[,MS...] --cases N --seed S\n"
    "                   --findings DIR [--length MS] [--keep]\n"
    "A case's input is kept in DIR/soak-POINT-CASE.txt when it is a finding (with --keep,\n"
    "always). Exit status: 0 no findings, 1 findings, 2 bad usage or a broken soak.\n";

// The generator of the random scripts: splitmix64, the same numbers on every machine.
struct Random {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
};

// Places the game's screens click: the buttons the golden runs press, the in-game menu's,
// the options' arrows, the pack's first cells, "Click to continue", the journal's corner.
const int spots[][2] = {
    {500, 270}, {500, 320}, {500, 410}, {500, 460}, {557, 650}, {600, 700}, {600, 420},
    {590, 206}, {590, 236}, {400, 446}, {400, 458}, {400, 518}, {506, 270}, {620, 350},
    {200, 40},  {200, 225}, {200, 235}, {262, 50},  {100, 380}, {513, 273}, {513, 319},
    {513, 365}, {513, 411}, {513, 461}, {454, 229}, {461, 229}, {407, 244}, {417, 244},
    {417, 259}, {426, 259}, {391, 289}, {399, 289}, {202, 40},  {262, 102}, {322, 40},
    {420, 200}, {610, 200}, {545, 530}, {562, 444}, {700, 330}, {700, 300},
};
const char* const keys[] = {"SPACE", "C", "TAB", "J", "ESC", "ENTER", "Y", "N", "BACKSPACE",
                            "0",     "1", "2",   "3", "5",   "9",     "W", "A", "S", "D"};
const char* const walks[] = {"W", "A", "S", "D"};
const char* const lines[] = {"ask training", "ask work", "ask fighting", "barter", "bye",
                             "bribe 10", "join", "ask wolf", "hello"};

// A random tail of about `length` ms from `t0` on: one event a line, at absolute times.
std::string randomtail(uint64_t seed, long long t0, int length) {
  Random r{seed};
  std::vector<std::pair<long long, std::string>> events;  // put in time order below
  auto at = [&](long long ms, const std::string& what) { events.emplace_back(ms, what); };
  auto num = [](int n) { return std::to_string(n); };
  long long t = t0, until = t0 + length;
  while (t < until) {
    int kind = r.below(100);
    if (kind < 30) {
      // A walk, held, with casts, strikes and the shield on the way.
      std::string k = walks[r.below(4)];
      int hold = r.between(80, 1500);
      at(t, "down " + k);
      for (long long u = t + r.between(20, 300); u < t + hold; u += r.between(60, 500)) {
        int what = r.below(4);
        if (what == 0) at(u, "tap C " + num(r.between(30, 150)));
        if (what == 1) at(u, "click 680 330 " + num(r.between(30, 200)));
        if (what == 2) at(u, "click 680 330 " + num(r.between(100, 900)) + " 2");
        if (what == 3)
          at(u, "tap " + std::string(walks[r.below(4)]) + " " + num(r.between(30, 120)));
      }
      at(t + hold, "up " + k);
      t += hold;
    } else if (kind < 55) {
      at(t, "tap " + std::string(keys[r.below(sizeof keys / sizeof *keys)]) + " " +
                num(r.between(30, 200)));
    } else if (kind < 75) {
      const int* s = spots[r.below(sizeof spots / sizeof *spots)];
      at(t, "click " + num(s[0] + r.between(-3, 3)) + " " + num(s[1] + r.between(-3, 3)) + " " +
                num(r.between(30, 300)));
    } else if (kind < 82) {
      at(t, "click " + num(r.between(0, 1023)) + " " + num(r.between(0, 767)) + " " +
                num(r.between(30, 300)) + (r.below(4) == 0 ? " 2" : ""));
    } else if (kind < 90) {
      at(t, "type " + std::string(lines[r.below(sizeof lines / sizeof *lines)]));
      at(t + r.between(20, 200), "tap ENTER 40");
    } else if (kind < 94) {
      // Alt+Enter, the display switch: the game sees no key.
      at(t, "down ALT");
      at(t + 20, "tap ENTER 60");
      at(t + 120, "up ALT");
    } else {
      at(t, "move " + num(r.between(0, 1023)) + " " + num(r.between(0, 767)));
    }
    t += r.between(20, 400);
  }
  long long last = t;
  for (const auto& e : events) last = std::max(last, e.first);
  at(last + 500, "end");
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& e : events) out += std::to_string(e.first) + " " + e.second + "\n";
  return out;
}

struct Soak {
  std::vector<long long> points;  // ms of the golden run's clock
  std::size_t next = 0;           // the next point to fork at
  int cases = 0, length = 12000;
  uint64_t seed = 0;
  std::string findings;
  bool keep = false;       // keep every case's input, not only the findings'
  bool child = false;
  std::string found;  // this child's finding file
  int failures = 0, ran = 0;
  long long frames = 0;    // frames the cases played, all told
  int report = -1;         // in a child: where its frames go to the parent
  int startframe = 0;      // in a child: the frames presented when it began
} soak;

// A folder of the child's own to play in: the saves the golden run has made by now copied,
// every other file linked (so that what one case saves is no other's).
void ownfolder(const fs::path& to) {
  fs::path from = fs::current_path();
  fs::remove_all(to);
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    fs::path name = e.path().filename();
    if (name.string().rfind("Save", 0) == 0)
      fs::copy(e.path(), to / name);
    else
      fs::create_symlink(e.path(), to / name);
  }
  fs::current_path(to);
}

// The finding file of a child: its whole input as a script, then what went wrong.
void note(const std::string& file, const std::string& what) {
  std::ofstream(file, std::ios::app) << "# " << what << "\n";
}

// Forks the cases of the point just reached; in each child, the random tail takes over.
// Returns in the parent once every case has ended, and in each child at once.
void forkcases() {
  long long point = soak.points[soak.next];
  for (int c = 0; c < soak.cases; ++c) {
    uint64_t seed = soak.seed * 1000003ull + static_cast<uint64_t>(point) * 1009ull +
                    static_cast<uint64_t>(c);
    char name[96];
    std::snprintf(name, sizeof name, "/soak-%lld-%d.txt", point, c);
    std::string file = soak.findings + name;
    fs::path folder = soak.findings + "/case";
    std::fflush(nullptr);
    int pipefd[2];
    if (pipe(pipefd) != 0) {
      std::perror("zedoza-soak: pipe");
      _exit(2);
    }
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("zedoza-soak: fork");
      _exit(2);
    }
    if (pid == 0) {
      close(pipefd[0]);
      soak.report = pipefd[1];
      soak.startframe = headless::frames();
      soak.child = true;
      soak.found = file;
      ownfolder(folder);
      std::string error;
      long long t0 = headless::now_ms() + 1;
      if (!headless::continue_script(randomtail(seed, t0, soak.length), &error)) {
        std::fprintf(stderr, "zedoza-soak: a random script is bad: %s\n", error.c_str());
        _exit(2);
      }
      // Written before playing: a child killed by a sanitizer or the hang guard leaves it.
      std::ofstream(file) << "# zedoza-soak: from " << point << " ms of the golden run, case "
                          << c << " (seed " << seed << ")\n"
                          << headless::script_text();
      alarm(120);
      return;
    }
    close(pipefd[1]);
    long long played = 0;
    if (read(pipefd[0], &played, sizeof played) == static_cast<ssize_t>(sizeof played))
      soak.frames += played;
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(folder);
    ++soak.ran;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      if (!soak.keep) std::remove(file.c_str());
      continue;
    }
    ++soak.failures;
    std::string what = WIFSIGNALED(status)
                           ? "killed by signal " + std::to_string(WTERMSIG(status)) +
                                 (WTERMSIG(status) == SIGALRM ? " (it hung)" : "")
                           : "exit status " + std::to_string(WEXITSTATUS(status));
    note(file, what);
    std::fprintf(stderr, "zedoza-soak: FINDING from %lld ms, case %d: %s; its input: %s\n",
                 point, c, what.c_str(), file.c_str());
  }
}

// After every frame: the invariants, then (in the golden run) the next point's cases.
const char* check() {
  if (const char* broken = game::brokeninvariant()) return broken;
  if (soak.child || soak.next >= soak.points.size() ||
      headless::now_ms() < soak.points[soak.next])
    return nullptr;
  forkcases();
  if (soak.child) return nullptr;
  std::printf("zedoza-soak: %d cases from %lld ms of the golden run\n", soak.cases,
              soak.points[soak.next]);
  if (++soak.next == soak.points.size()) {
    std::printf("zedoza-soak: %d cases, %lld frames of play, %d findings%s%s\n", soak.ran,
                soak.frames, soak.failures, soak.failures ? " in " : "",
                soak.failures ? soak.findings.c_str() : "");
    std::fflush(nullptr);
    _exit(soak.failures ? 1 : 0);
  }
  return nullptr;
}

// A child's end: the game ended or its script did (the game still waiting), both fine.
[[noreturn]] void childend(int status, const std::string& what) {
  long long played = headless::frames() - soak.startframe;
  if (write(soak.report, &played, sizeof played) != static_cast<ssize_t>(sizeof played))
    status = status ? status : 2;
  if (status != 0) {
    note(soak.found, what);
    std::fprintf(stderr, "zedoza-soak: %s\n", what.c_str());
  }
  // Where the case ended, as the runner's summary says it: a replay of the file ends alike.
  if (soak.keep) {
    std::istringstream summary(game::gamesummary());
    for (std::string line; std::getline(summary, line);) note(soak.found, line);
  }
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, script;
  for (int i = 1; i < argc; i += 2) {
    std::string a = argv[i], v = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--keep") {
      soak.keep = true;
      --i;
    } else if (a == "--dir") {
      dir = v;
    } else if (a == "--script") {
      script = v;
    } else if (a == "--at") {
      std::stringstream ss(v);
      for (std::string p; std::getline(ss, p, ',');) soak.points.push_back(std::stoll(p));
    } else if (a == "--cases") {
      soak.cases = std::stoi(v);
    } else if (a == "--seed") {
      soak.seed = std::stoull(v);
    } else if (a == "--length") {
      soak.length = std::stoi(v);
    } else if (a == "--findings") {
      soak.findings = v;
    } else {
      std::fputs(usage, stderr);
      return 2;
    }
  }
  if (dir.empty() || script.empty() || soak.points.empty() || soak.cases < 1 ||
      soak.findings.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::string error;
  if (!headless::load_script_file(script, &error)) {
    std::fprintf(stderr, "zedoza-soak: %s: %s\n", script.c_str(), error.c_str());
    return 1;
  }
  // A fresh copy of the run folder, without the saves anyone left there.
  soak.findings = fs::absolute(soak.findings).string();
  fs::create_directories(soak.findings);
  fs::path work = soak.findings + "/run";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Save", 0) != 0)
      fs::copy(e.path(), work / e.path().filename(), fs::copy_options::recursive);
  fs::current_path(work);

  headless::keep_last_frame(false);
  headless::check_each_frame(check);
  headless::start();
  int status = 0;
  try {
    status = game::gamemain();
  } catch (const headless::ScriptEnd&) {
    if (soak.child) childend(0, "");
    std::fprintf(stderr, "zedoza-soak: the golden run ended before its last point\n");
    return 1;
  } catch (const headless::InvariantBroken& e) {
    if (soak.child) childend(1, e.what());
    std::fprintf(stderr, "zedoza-soak: the golden run itself broke an invariant: %s\n", e.what());
    return 1;
  }
  if (soak.child)
    childend(status == 0 ? 0 : 1, "the game exited with status " + std::to_string(status));
  std::fprintf(stderr, "zedoza-soak: the golden run ended before its last point\n");
  return 1;
}
