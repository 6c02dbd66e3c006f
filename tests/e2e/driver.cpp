// Drives the real game under Xvfb with xdotool and ImageMagick.
#include "e2e/driver.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {

void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

pid_t spawn(const std::string& command) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void killgroup(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    sleepms(50);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

Display::Display() {
  for (int n = 90; n < 120; ++n) {
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (fs::exists(lock)) continue;
    name_ = ":" + std::to_string(n);
    pid_ = spawn("exec Xvfb " + name_ + " -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1");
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
  char tmpl[] = "/tmp/zedoza-e2e-XXXXXX";
  folder_ = mkdtemp(tmpl);
  fs::copy(rundir, folder_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(shotdir_);
}

Game::~Game() {
  stop();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool Game::start(const std::string& env) {
  stop();
  pid_ = spawn("cd '" + folder_ + "' && DISPLAY=" + display_.name() + " " + env +
               " exec ./zedoza >game.log 2>&1");
  return pid_ > 0;
}

bool Game::running() {
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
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
  killgroup(pid_);
  pid_ = -1;
}

std::string Game::xdo(const std::string& args) {
  std::string cmd = "DISPLAY=" + display_.name() + " xdotool " + args + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "xdotool failed: " + args;
  return "";
}

void Game::hold(const std::string& name, int ms) {
  xdo("keydown " + name);
  sleepms(ms);
  xdo("keyup " + name);
  sleepms(60);
}

void Game::key(const std::string& name, int hold_ms) { hold(name, hold_ms); }

void Game::type(const std::string& text) {
  // Typed keys are buffered by the keyboard handler, so a plain type reaches readkey().
  xdo("type --delay 80 '" + text + "'");
  sleepms(100);
}

void Game::move(int x, int y) {
  xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
  sleepms(100);
}

void Game::click(int x, int y, int hold_ms) {
  move(x, y);
  xdo("mousedown 1");
  sleepms(hold_ms);
  xdo("mouseup 1");
  sleepms(100);
}

BITMAP* Game::shot(const std::string& name) {
  char num[16];
  std::snprintf(num, sizeof num, "%02d-", ++shots_);
  std::string png = shotdir_ + "/" + num + name + ".png";
  std::string bmp = folder_ + "/shot.bmp";
  std::string cmd = "DISPLAY=" + display_.name() + " import -window root '" + png +
                    "' >/dev/null 2>&1 && convert '" + png + "' -type TrueColor 'BMP3:" + bmp +
                    "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return nullptr;
  return load_bitmap(bmp.c_str(), nullptr);
}

bool Game::waitfor(const std::string& name, double seconds,
                   const std::function<bool(BITMAP*)>& seen) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
  for (;;) {
    BITMAP* b = shot(name);
    bool ok = b && seen(b);
    if (b) destroy_bitmap(b);
    if (ok) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    --shots_;  // keep only the last try under this name
    sleepms(400);
  }
}

namespace {
bool near(int a, int b) { return a - b < 24 && b - a < 24; }
}  // namespace

bool shows(BITMAP* shot, BITMAP* pic, int x, int y, double share) {
  if (!shot || !pic) return false;
  int magenta = makecol(255, 0, 255), tested = 0, matched = 0;
  for (int py = 2; py < pic->h; py += 7)
    for (int px = 2; px < pic->w; px += 7) {
      int c = getpixel(pic, px, py);
      if (c == magenta || x + px >= shot->w || y + py >= shot->h) continue;
      int s = getpixel(shot, x + px, y + py);
      ++tested;
      matched += near(getr(c), getr(s)) && near(getg(c), getg(s)) && near(getb(c), getb(s));
    }
  return tested > 0 && matched >= share * tested;
}

int count(BITMAP* shot, int x0, int y0, int x1, int y1, int r, int g, int b) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int c = getpixel(shot, x, y);
      n += near(getr(c), r) && near(getg(c), g) && near(getb(c), b);
    }
  return n;
}

}  // namespace e2e
