// Drives the real game under Xvfb with xdotool and ImageMagick, and reads its screenshots.
#include "e2e/driver.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Screenshots are read back through the library: it is up, with no system driver, in the
// game's colour depth, before any test runs.
struct Library {
  Library() {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
  }
};
Library library;

}  // namespace

namespace e2e {

void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

// The child leads its own process group, so killgroup() can signal the shell and whatever it
// started together. A failed fork returns -1, which the callers' `pid_ > 0` tests report.
pid_t spawn(const std::string& command) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // The setting survives exec but is not passed on to forked children, so the command strings
    // use `exec` to let the program replace the shell.
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no Xvfb or game left behind if the tests are killed
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the atexit handlers copied from the test process,
    // Allegro's among them.
    _exit(127);
  }
  return pid;
}

void killgroup(pid_t pid) {
  // Without this guard -1 would become kill(1, ...), and 0 would signal the tests' own group.
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  // Polls for up to 50 x 50 ms = 2.5 s after SIGTERM. waitpid also reaps the child, so no zombie
  // stays behind; SIGKILL follows only when the time runs out.
  for (int i = 0; i < 50; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    sleepms(50);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The limit is strict: 100 matches 123 but not 124.
bool near(int a, int b) { return a - b < 24 && b - a < 24; }
bool near(int c, int r, int g, int b) {
  return near(getr(c), r) && near(getg(c), g) && near(getb(c), b);
}
bool samecolour(int c, int d) { return near(d, getr(c), getg(c), getb(c)); }

// The share of sample points of `pic` (magenta skipped) that the shot shows at (x, y); -1
// when no point could be tested.
double score(BITMAP* shot, BITMAP* pic, int x, int y, int step) {
  if (!shot || !pic) return -1;
  int magenta = makecol(255, 0, 255), tested = 0, matched = 0;
  // Starting at step / 3 keeps coarse grids off the very edge: step 7 samples 2, 9, 16 and so on,
  // while step 2 starts at 0.
  for (int py = step / 3; py < pic->h; py += step)
    for (int px = step / 3; px < pic->w; px += step) {
      int c = getpixel(pic, px, py);
      // Points outside the shot are left out of the total instead of counting as misses, so a
      // picture partly off the screen is judged by its visible part.
      if (c == magenta || x + px < 0 || y + py < 0 || x + px >= shot->w || y + py >= shot->h)
        continue;
      ++tested;
      matched += samecolour(c, getpixel(shot, x + px, y + py));
    }
  return tested == 0 ? -1 : static_cast<double>(matched) / tested;
}

}  // namespace

std::string missingtools() {
  std::string missing;
  for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

// load_bitmap converts to the colour depth set by Library, so pixels read from the result can be
// compared with makecol() values.
Pic loadpic(const std::string& path) { return Pic(load_bitmap(path.c_str(), nullptr)); }

Display::Display(const std::string& geometry) {
  // A number with a lock file is taken. Otherwise Xvfb gets up to 100 x 50 ms = 5 s to create its
  // socket, the sign that clients can connect; failing that it is killed and the next number
  // tried. When none works pid_ is -1 and up() is false.
  for (int n = 90; n < 120; ++n) {
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (fs::exists(lock)) continue;
    name_ = ":" + std::to_string(n);
    pid_ = spawn("exec Xvfb " + name_ + " -screen 0 " + geometry + " -nolisten tcp >/dev/null 2>&1");
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) sleepms(50);
    if (fs::exists(socket)) return;
    killgroup(pid_);
    pid_ = -1;
  }
}

Display::~Display() { killgroup(pid_); }

Game::Game(const Display& display, const std::string& rundir, const std::string& shotdir)
    : display_(display), shotdir_(shotdir) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/zedoza-e2e-XXXXXX";
  folder_ = mkdtemp(tmpl);
  fs::copy(rundir, folder_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Saves left in the run folder by someone playing there are not this session's.
  for (const auto& f : fs::directory_iterator(folder_))
    if (f.path().filename().string().rfind("Save", 0) == 0) fs::remove(f.path());
  fs::create_directories(shotdir_);
}

Game::Game(const Display& display, const std::string& shotdir)
    : display_(display), shotdir_(shotdir) {
  char tmpl[] = "/tmp/zedoza-e2e-XXXXXX";
  folder_ = mkdtemp(tmpl);
  fs::create_directories(shotdir_);
}

Game::~Game() {
  // The game has to be gone before its folder is removed. The error_code overload below reports
  // failure without throwing out of the destructor.
  stop();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool Game::start(const std::string& env) {
  stop();
  status_ = -1;
  // True from here means only that the fork worked; running() tells whether the game is still
  // alive. The log is appended to, so it holds the output of successive runs.
  pid_ = spawn("cd '" + folder_ + "' && DISPLAY=" + display_.name() + " " + env +
               " exec ./zedoza >>game.log 2>&1");
  return pid_ > 0;
}

bool Game::run(const std::string& command, const std::string& cwd, const std::string& env) {
  stop();
  status_ = -1;
  pid_ = spawn("cd '" + cwd + "' && DISPLAY=" + display_.name() + " " + env + " exec " + command +
               " >>'" + folder_ + "/game.log' 2>&1");
  return pid_ > 0;
}

bool Game::running() {
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // Once reaped, the pid may be reused by the system, so it is forgotten at once and stop()
    // cannot signal a stranger.
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

bool Game::waitexit(double seconds) {
  for (double t = 0; t < seconds; t += 0.1) {
    if (!running()) return true;
    sleepms(100);
  }
  return !running();
}

void Game::stop() {
  // killgroup() discards the exit status, so status() is meaningful only if running() or
  // waitexit() noticed the end first.
  killgroup(pid_);
  pid_ = -1;
}

std::string Game::log() const {
  std::ifstream f(folder_ + "/game.log");
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string Game::xdo(const std::string& args) {
  std::string cmd = "DISPLAY=" + display_.name() + " xdotool " + args + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "xdotool failed: " + args;
  return "";
}

void Game::key(const std::string& name, int hold_ms) {
  xdo("keydown " + name);
  sleepms(hold_ms);
  xdo("keyup " + name);
  // Leaves the game time to see the key up before the next input.
  sleepms(60);
}

void Game::tap(const std::string& name, int hold_ms) {
  char seconds[32];
  // xdotool's sleep takes seconds: 45 ms becomes "0.045".
  std::snprintf(seconds, sizeof seconds, "%.3f", hold_ms / 1000.0);
  xdo("keydown " + name + " sleep " + seconds + " keyup " + name);
}

void Game::type(const std::string& text) {
  // Typed keys are buffered by the keyboard handler, so a plain type reaches readkey().
  xdo("type --delay 80 '" + text + "'");
  sleepms(100);
}

void Game::move(int x, int y) {
  xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
  sleepms(100);
}

void Game::down(const std::string& name) { xdo("keydown " + name); }
void Game::up(const std::string& name) { xdo("keyup " + name); }

void Game::press() { xdo("mousedown 1"); }
void Game::release() { xdo("mouseup 1"); }

void Game::click(int x, int y, int hold_ms) {
  // The pointer moves first, and move() waits, so the game can read the new position before the
  // button goes down.
  move(x, y);
  press();
  sleepms(hold_ms);
  release();
  sleepms(100);
}

Pic Game::shot(const std::string& name) {
  char num[16];
  std::snprintf(num, sizeof num, "%03d-", ++shots_);
  std::string png = shotdir_ + "/" + num + name + ".png";
  std::string bmp = folder_ + "/shot.bmp";
  // TrueColor keeps convert from writing a palette image, and BMP3 asks for the version 3 header.
  // The bitmap is overwritten by each shot; the numbered PNG stays.
  std::string cmd = "DISPLAY=" + display_.name() + " import -window root '" + png +
                    "' >/dev/null 2>&1 && convert '" + png + "' -type TrueColor 'BMP3:" + bmp +
                    "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return Pic();
  return loadpic(bmp);
}

bool Game::waitfor(const std::string& name, double seconds,
                   const std::function<bool(BITMAP*)>& seen) {
  // The deadline is checked after a try, so at least one shot is taken even for 0 seconds, and
  // `seen` is never given a null bitmap.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
  for (;;) {
    Pic b = shot(name);
    if (b && seen(b.get())) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    --shots_;  // keep only the last try under this name
    sleepms(200);
  }
}

bool shows(BITMAP* shot, BITMAP* pic, int x, int y, double share, int step) {
  return score(shot, pic, x, y, step) >= share;
}

bool showstext(BITMAP* shot, int x, int y, const std::string& text, int r, int g, int b) {
  if (!shot || text.empty()) return false;
  int w = text_length(font, text.c_str()), h = text_height(font);
  Pic letters(create_bitmap(w, h));
  if (!letters) return false;
  int ink = makecol(255, 255, 255);
  clear_to_color(letters.get(), makecol(0, 0, 0));
  // Drawn white on black in memory, the text serves as a mask separating strokes from gaps;
  // background -1 leaves the black untouched.
  textprintf_ex(letters.get(), font, 0, 0, ink, -1, "%s", text.c_str());
  int strokes = 0, seen = 0, gaps = 0, coloured = 0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      if (x + px >= shot->w || y + py >= shot->h) return false;
      bool stroke = getpixel(letters.get(), px, py) == ink;
      bool same = near(getpixel(shot, x + px, y + py), r, g, b);
      if (stroke) {
        ++strokes;
        seen += same;
      } else {
        ++gaps;
        coloured += same;
      }
    }
  // With 200 stroke pixels and 500 gap pixels, at least 194 strokes must match and at most 150
  // gaps may. Text of spaces alone has no strokes and never matches.
  return strokes > 0 && seen >= 0.97 * strokes && coloured <= 0.3 * gaps;
}

double same(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h) {
  if (!a || !b) return 0;
  int tested = 0, matched = 0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      if (ax + px >= a->w || ay + py >= a->h || bx + px >= b->w || by + py >= b->h) continue;
      ++tested;
      matched += samecolour(getpixel(a, ax + px, ay + py), getpixel(b, bx + px, by + py));
    }
  // Nothing compared gives 0, so a block wholly off either picture counts as different.
  return tested == 0 ? 0 : static_cast<double>(matched) / tested;
}

int count(BITMAP* shot, int x0, int y0, int x1, int y1, int r, int g, int b) {
  int n = 0;
  // Both corners are included: x 130 to 220 is 91 columns.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += near(getpixel(shot, x, y), r, g, b);
  return n;
}

bool Figure::load(const std::string& rundir) {
  turned_[0] = loadpic(rundir + "/TestPlayer.bmp");
  if (!turned_[0]) return false;
  for (int n = 1; n < 8; ++n) {
    turned_[n].reset(create_bitmap(30, 30));
    if (!turned_[n]) return false;
    clear_to_color(turned_[n].get(), makecol(255, 0, 255));
    // Allegro divides a circle into 256 units, so each n adds 32, or 45 degrees clockwise; n = 2
    // faces right. Corners the rotation leaves uncovered stay magenta, which score() skips.
    rotate_sprite(turned_[n].get(), turned_[0].get(), 0, 0, itofix(n * 32));
  }
  return true;
}

Figure::Seen Figure::find(BITMAP* shot) const {
  Seen best;
  double top = 0.9;  // nothing below this counts
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 8; ++col)
      for (int t = 0; t < 8; ++t) {
        double s = score(shot, turned_[t].get(), 385 + 80 * col, 75 + 80 * row, 2);
        // The first candidate may equal 0.9; after that only a strictly better score wins, so ties
        // keep the earlier tile and turn. Tile (3, 2) is tried at (625, 235).
        if (s > top || (s == top && !best.found)) {
          top = s;
          best = {true, col, row, t};
        }
      }
  return best;
}

std::vector<unsigned char> readbytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, from which int32at() reads 0.
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

int32_t int32at(const std::vector<unsigned char>& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  uint32_t v = 0;
  // Bytes 5, 1, 0, 0 give 5 + 256 = 261. Shifting unsigned values keeps a high top byte well
  // defined; four bytes of 255 come out as -1.
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(bytes[offset + k]) << (8 * k);
  return static_cast<int32_t>(v);
}

}  // namespace e2e
