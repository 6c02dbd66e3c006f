// The message box: a panel in the game's own screen that the player closes, for every
// message shown while a graphics mode is set (the system's box cannot be reached while the
// game holds the keyboard and the pointer in full screen).
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"

namespace game {

namespace {

// Where the panel is drawn, and its two text places (tools/art/places.h draws the artwork
// over the same rectangles).
constexpr int PANELX = 272, PANELY = 309, PANELW = 480, PANELH = 150;
constexpr int TEXTX0 = 296, TEXTX1 = 727, TEXTY = 333;  // the message's lines
constexpr int LINES = 5, LINEH = 12;
constexpr int COLUMNS = (TEXTX1 - TEXTX0 + 1) / 8;  // characters of the 8-pixel font a line
constexpr int HINTY = 424;  // the line saying how to go on, centred on the panel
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
  textprintf_ex(shell.buffer, font, x0 + (x1 - x0 + 1 - width) / 2, y, colour, -1, "%s", text);
}

// The panel: its picture, or a plain frame when the picture is missing (the message may be
// about that very picture, and must be shown all the same); the lines; the hint.
void drawbox(const Wrapped& w) {
  int x1 = PANELX + PANELW - 1, y1 = PANELY + PANELH - 1;
  if (shell.msgpanel) {
    draw_sprite(shell.buffer, shell.msgpanel, PANELX, PANELY);
  } else {
    rectfill(shell.buffer, PANELX, PANELY, x1, y1, makecol(26, 28, 36));
    rect(shell.buffer, PANELX, PANELY, x1, y1, makecol(176, 140, 70));
    rect(shell.buffer, PANELX + 2, PANELY + 2, x1 - 2, y1 - 2, makecol(96, 76, 44));
  }
  int white = makecol(255, 255, 255);
  int top = TEXTY + (LINES - w.count) * LINEH / 2;
  for (int k = 0; k < w.count; ++k) centred(top + k * LINEH, TEXTX0, TEXTX1, w.line[k], white);
  centred(HINTY, PANELX, x1, hint, makecol(232, 214, 168));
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

void release(BITMAP*& b) {
  if (b) destroy_bitmap(b);
  b = nullptr;
}

}  // namespace

void messagebox(const char* text) {
  if (!text) text = "";
  if (!plat::graphics_on() || !shell.buffer) {
    plat::message(text);
    return;
  }
  plat::shown_message(text);
  // Both live only while the box is open (quit() releases them if the run ends meanwhile).
  release(shell.msgpanel);
  release(shell.msgunder);
  shell.msgpanel = loadpicture("message.bmp");
  shell.msgunder =
      create_bitmap(1024, 768);  // the screen under the box, for the pointer to move over
  if (shell.msgunder) blit(shell.buffer, shell.msgunder, 0, 0, 0, 0, 1024, 768);
  const Wrapped w = wrap(text);
  plat::Repaint repaint;
  // A key or the button still held from what opened the box (a strike that levelled up, the
  // Enter of a typed command) must be let go before a press closes it.
  bool armed = false;
  for (;;) {
    bool down = closing();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      if (shell.msgunder) {
        blit(shell.msgunder, shell.buffer, 0, 0, 0, 0, 1024, 768);
        veil();
      }
      drawbox(w);
      if (shell.msgunder && shell.pointer) draw_sprite(shell.buffer, shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (!down)
      armed = true;
    else if (armed)
      break;
    plat::pace();
  }
  // The press that closed the box must not also act on the screen under it (Escape leaving
  // a menu, Space talking, a click striking), nor wait there as a typed key.
  while (closing()) plat::pace();
  while (plat::keypressed()) (void)plat::readkey();
  if (shell.msgunder) {
    blit(shell.msgunder, shell.buffer, 0, 0, 0, 0, 1024, 768);
    plat::present(shell.buffer);
  }
  release(shell.msgpanel);
  release(shell.msgunder);
}

}  // namespace game
