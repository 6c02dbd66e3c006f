// Drives the real game under a virtual X display as a player would: xdotool for keys and
// the mouse, ImageMagick's import for screenshots (kept as PNG, read back through Allegro).
#pragma once

#include <allegro.h>

#include <functional>
#include <string>

#include <sys/types.h>

namespace e2e {

// An Xvfb display of 1024 x 768 x 24 on a free display number; stopped on destruction.
class Display {
 public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  bool up() const { return pid_ > 0; }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The game started in a copy of the run folder (so its saves stay out of the build).
class Game {
 public:
  Game(const Display& display, const std::string& rundir, const std::string& shotdir);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Starts ./zedoza in the copy (again, after it ended: the saves stay).
  bool start(const std::string& env = "");
  bool running();
  // Waits up to `seconds` for the game to end by itself; true when it did.
  bool waitexit(double seconds);
  void stop();
  const std::string& folder() const { return folder_; }

  // Input, held long enough for the game's level-sampled reading to see it.
  void key(const std::string& name, int hold_ms = 150);
  void hold(const std::string& name, int ms);
  void type(const std::string& text);
  void click(int x, int y, int hold_ms = 150);
  void move(int x, int y);

  // A screenshot, written as <shotdir>/<number>-<name>.png; the returned picture is the
  // caller's to free (null when the shot failed).
  BITMAP* shot(const std::string& name);
  // Takes shots until `seen` holds for one (up to `seconds`); the shot is kept as `name`.
  bool waitfor(const std::string& name, double seconds, const std::function<bool(BITMAP*)>& seen);

 private:
  std::string xdo(const std::string& args);
  const Display& display_;
  std::string folder_, shotdir_;
  pid_t pid_ = -1;
  int shots_ = 0;
};

// Whether the screenshot shows picture `pic` with its top-left at (x, y): at least
// `share` of a grid of sample points (magenta ones skipped) match within a small tolerance.
bool shows(BITMAP* shot, BITMAP* pic, int x, int y, double share = 0.9);
// Pixels of colour close to `colour` in the rectangle.
int count(BITMAP* shot, int x0, int y0, int x1, int y1, int r, int g, int b);
void sleepms(int ms);

}  // namespace e2e
