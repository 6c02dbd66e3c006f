// The message box: a panel in the game's own screen that the player closes, for every
// message shown while a graphics mode is set (the system's box cannot be reached while the
// game holds the keyboard and the pointer in full screen).
#include <cstring>

#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"

namespace game {

namespace {

// Where the panel is drawn, and its two text places.
constexpr const places::Panel& box = places::panel(places::message_panel);
constexpr const places::Place& lines = places::at(places::message_lines);
constexpr int LINES = 5;                    // the message's lines
constexpr int LINEH = lines.h() / LINES;    // pixels a line
constexpr int COLUMNS = lines.w() / 8;      // characters of the 8-pixel font a line
const char* const hint = "Press Enter or click to continue";

// The message cut into lines of at most COLUMNS characters, at spaces where it can be (a
// longer word is cut); a message longer than the panel ends its last line with "...".
struct Wrapped {
  char line[LINES][COLUMNS + 1];
  int count;
};
Wrapped wrap(const char* text) {
  Wrapped w;
  std::memset(&w, 0, sizeof w);
  const char* p = text;
  while (*p && w.count < LINES) {
    while (*p == ' ') ++p;
    if (!*p) break;
    std::size_t left = std::strlen(p), n = left;
    if (n > COLUMNS) {
      n = COLUMNS;
      while (n > 0 && p[n] != ' ') --n;  // the last space that ends a line in reach
      if (n == 0) n = COLUMNS;
    }
    std::memcpy(w.line[w.count], p, n);
    ++w.count;
    p += n;
  }
  while (*p == ' ') ++p;
  if (*p) {  // more than the panel holds
    char* last = w.line[LINES - 1];
    std::size_t n = std::strlen(last);
    if (n > COLUMNS - 3) n = COLUMNS - 3;
    std::memcpy(last + n, "...", 4);
  }
  return w;
}

void centred(int y, int x0, int x1, const char* text, int colour) {
  int width = static_cast<int>(std::strlen(text)) * 8;
  kit::text(shell.buffer, x0 + (x1 - x0 + 1 - width) / 2, y, colour, text);
}

// The panel: its picture, or a plain frame when the picture is missing (the message may be
// about that very picture, and must be shown all the same); the lines; the hint.
void drawbox(const Wrapped& w) {
  int x1 = box.x + box.w - 1, y1 = box.y + box.h - 1;
  if (shell.msgpanel) {
    draw_sprite(shell.buffer, shell.msgpanel, box.x, box.y);
  } else {
    rectfill(shell.buffer, box.x, box.y, x1, y1, makecol(26, 28, 36));
    rect(shell.buffer, box.x, box.y, x1, y1, makecol(176, 140, 70));
    rect(shell.buffer, box.x + 2, box.y + 2, x1 - 2, y1 - 2, makecol(96, 76, 44));
  }
  int top = lines.y0 + (LINES - w.count) * LINEH / 2;
  for (int k = 0; k < w.count; ++k)
    centred(top + k * LINEH, lines.x0, lines.x1, w.line[k], kit::white());
  centred(places::at(places::message_hint).y0, box.x, x1, hint, makecol(232, 214, 168));
}

// The screen under the box, dimmed, so the box stands out from the screen it opened over.
void veil() {
  drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
  set_trans_blender(0, 0, 0, 112);
  rectfill(shell.buffer, 0, 0, 1023, 767, makecol(0, 0, 0));
  solid_mode();
}

// Whether a key or the button that closes the box is down.
bool closing() {
  plat::poll_mouse();
  bool down = (plat::mouse_b() & 1) != 0;
  for (int k : {KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE, KEY_ESC}) down = plat::key(k) || down;
  return down;
}

// The box over the screen it opened on: a key or the button closes it, once what was held
// when it opened has been let go.
struct Box : Modal {
  const Wrapped& w;
  // A key or the button still held from what opened the box (a strike that levelled up, the
  // Enter of a typed command) must be let go before a press closes it.
  bool armed = false;
  explicit Box(const Wrapped& wrapped) : w(wrapped) { buttonfirst = true; }
  bool closes() override { return false; }
  // The button and the keys together, read as closing() reads them after its poll.
  bool pressed() override {
    bool down = (plat::mouse_b() & 1) != 0;
    for (int k : {KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE, KEY_ESC}) down = plat::key(k) || down;
    return down;
  }
  void draw(int, int) override {
    if (shell.msgunder) {
      blit(shell.msgunder, shell.buffer, 0, 0, 0, 0, 1024, 768);
      veil();
    }
    drawbox(w);
  }
  // Before the graphics mode's first screen there is nothing under the box to point at.
  void pointer(int mx, int my) override {
    if (shell.msgunder) kit::drawpointer(mx, my);
  }
  Next button(bool down, int, int) override {
    if (!down) armed = true;
    else if (armed) return Next::leave;
    return Next::stay;
  }
};

}  // namespace

void messagebox(const char* text) {
  if (!text) text = "";
  if (!plat::graphics_on() || !shell.buffer) {
    plat::message(text);
    return;
  }
  plat::shown_message(text);
  // Both live only while the box is open (quit() releases them if the run ends meanwhile).
  kit::replace(shell.msgpanel, nullptr);
  kit::replace(shell.msgunder, nullptr);
  shell.msgpanel = loadpicture("message.bmp");
  shell.msgunder =
      create_bitmap(1024, 768);  // the screen under the box, for the pointer to move over
  if (shell.msgunder) blit(shell.buffer, shell.msgunder, 0, 0, 0, 0, 1024, 768);
  const Wrapped w = wrap(text);
  Box(w).run();
  // The press that closed the box must not also act on the screen under it (Escape leaving
  // a menu, Space talking, a click striking), nor wait there as a typed key.
  while (closing()) plat::pace();
  while (plat::keypressed()) (void)plat::readkey();
  if (shell.msgunder) {
    blit(shell.msgunder, shell.buffer, 0, 0, 0, 0, 1024, 768);
    plat::present(shell.buffer);
  }
  kit::replace(shell.msgpanel, nullptr);
  kit::replace(shell.msgunder, nullptr);
}

}  // namespace game
