// Drives the real game under a virtual X display as a player would: xdotool for keys and
// the mouse, ImageMagick's import for screenshots (kept as PNG, read back through Allegro),
// and checks of what a screenshot shows: a picture of the run folder, a line of text in the
// game's font, the player's figure on the map.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// The buttons of the main menu and the in-game menu, by their centres.
constexpr int MENUX = 500, NEWGAMEY = 270, LOADY = 320, OPTIONSY = 365;
constexpr int SAVEY = 270, BACKY = 410, LEAVEY = 460;

// The programs the driver needs that are not on the PATH ("" when all are there).
std::string missingtools();

// A picture owned by the caller; empty when loading or the shot failed.
struct FreeBitmap {
  void operator()(BITMAP* b) const {
    if (b) destroy_bitmap(b);
  }
};
using Pic = std::unique_ptr<BITMAP, FreeBitmap>;
Pic loadpic(const std::string& path);

// An Xvfb display of 1024 x 768 x 24 (or the screen given, "WxHxD") on a free display
// number from :90 up; stopped on destruction.
class Display {
 public:
  explicit Display(const std::string& geometry = "1024x768x24");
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
  // An empty scratch folder, for a game installed elsewhere (run()).
  Game(const Display& display, const std::string& shotdir);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Starts ./zedoza in the copy (again, after it ended: the saves stay), with `env`
  // ("NAME=value ...") in its environment.
  bool start(const std::string& env = "");
  // Starts `command` (an installed game, with its options) in the folder `cwd`, with `env`;
  // its output goes to the log in folder(), not into `cwd`.
  bool run(const std::string& command, const std::string& cwd, const std::string& env = "");
  bool running();
  // Waits up to `seconds` for the game to end by itself; true when it did.
  bool waitexit(double seconds);
  // How the last run ended: its exit status, -1 while it runs or when a signal ended it.
  int status() const { return status_; }
  void stop();
  const std::string& folder() const { return folder_; }
  std::string log() const;  // what the game wrote on its standard output and error

  // Input. Keys are xdotool key names ("d", "space", "Return", "Escape"); keys and buttons
  // are held long enough for the game's level-sampled reading to see them.
  void key(const std::string& name, int hold_ms = 150);
  // A press too short for two frames to see it (one xdotool call: no gap from starting a
  // program between down and up). It may be missed: callers check what it did.
  void tap(const std::string& name, int hold_ms);
  void down(const std::string& name);  // a key held until up()
  void up(const std::string& name);
  void type(const std::string& text);  // typed characters, for the game's readkey()
  void click(int x, int y, int hold_ms = 150);
  void move(int x, int y);
  void press();    // left button down
  void release();  // left button up

  // A screenshot, written as <shotdir>/<number>-<name>.png.
  Pic shot(const std::string& name);
  // Takes shots until `seen` holds for one (up to `seconds`); the last shot is kept as
  // `name`. False when it never held.
  bool waitfor(const std::string& name, double seconds, const std::function<bool(BITMAP*)>& seen);

 private:
  std::string xdo(const std::string& args);
  const Display& display_;
  std::string folder_, shotdir_;
  pid_t pid_ = -1;
  int status_ = -1;
  int shots_ = 0;
};

// Whether the screenshot shows picture `pic` with its top-left at (x, y): at least `share`
// of a grid of sample points `step` pixels apart (magenta ones skipped) match within a
// small tolerance.
bool shows(BITMAP* shot, BITMAP* pic, int x, int y, double share = 0.9, int step = 7);
// Whether the screenshot shows `text` in the game's font, in colour (r, g, b), at (x, y):
// nearly every pixel of the letters has that colour, and the gaps between them mostly do
// not (so a plain area of that colour is no match).
bool showstext(BITMAP* shot, int x, int y, const std::string& text, int r = 255, int g = 255,
               int b = 255);
// The share of pixels of the w x h block at (ax, ay) of `a` that match the block at
// (bx, by) of `b`.
double same(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h);
// Pixels of colour close to (r, g, b) in the rectangle.
int count(BITMAP* shot, int x0, int y0, int x1, int y1, int r, int g, int b);

// The player's figure on the map view: its eight turned pictures made as the game makes
// them from "TestPlayer.bmp", looked for at every tile of the view.
class Figure {
 public:
  bool load(const std::string& rundir);
  struct Seen {
    bool found = false;
    int col = -1, row = -1;  // the tile of the view (0..7, 0..6) it stands on
    int turn = -1;           // which picture: 0 up, 2 right, 4 down, 6 left
  };
  Seen find(BITMAP* shot) const;

 private:
  Pic turned_[8];
};

// The 32-bit little-endian integer at `offset` of a file's bytes (0 past the end).
int32_t int32at(const std::vector<unsigned char>& bytes, std::size_t offset);
std::vector<unsigned char> readbytes(const std::string& path);

void sleepms(int ms);

}  // namespace e2e
