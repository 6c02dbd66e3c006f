// The splash screen, the main menu, the in-game menu and the options screen.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// A button: its inclusive hit rectangle and what it does.
template <class Action>
struct Button {
  int x0, x1, y0, y1;
  Action action;
};

// The first button in table order that holds the mouse, or null.
template <class Action, std::size_t N>
const Button<Action>* hit(const Button<Action> (&table)[N], int mx, int my) {
  for (const Button<Action>& b : table)
    if (mx >= b.x0 && mx <= b.x1 && my >= b.y0 && my <= b.y1) return &b;
  return nullptr;
}

enum class Main { newgame, quit, load, options };
const Button<Main> mainbuttons[] = {
    // x          y
    {455, 571, 255, 291, Main::newgame},
    {455, 571, 394, 430, Main::quit},
    {455, 571, 300, 338, Main::load},
    {455, 571, 347, 383, Main::options},
};

enum class InGame { back, leave, save, load, options };
const Button<InGame> ingamebuttons[] = {
    {455, 571, 394, 429, InGame::back},
    {455, 571, 443, 479, InGame::leave},
    {455, 571, 255, 291, InGame::save},
    {455, 571, 300, 338, InGame::load},
    {455, 571, 347, 383, InGame::options},
};

// The options arrows, all tested in one pass, in this order.
struct Arrow {
  int x0, x1, y0, y1;
  int32_t* setting;
  int step;   // +1 or -1
  int limit;  // the setting moves only while it has not reached this
};
const Arrow arrows[] = {
    {451, 457, 226, 232, &shell.speed, -1, 0},         // faster
    {459, 464, 226, 232, &shell.speed, +1, 100},       // slower
    {404, 410, 241, 247, &shell.volume, +1, 256},      // effects louder
    {414, 421, 241, 247, &shell.volume, -1, 60},       // effects softer
    {414, 420, 256, 262, &shell.musicvol, +1, 256},    // music louder
    {422, 431, 256, 262, &shell.musicvol, -1, 0},      // music softer
    {388, 394, 286, 292, &shell.difficulty, +1, 10},   // harder
    {394, 405, 286, 292, &shell.difficulty, -1, 0},    // easier
};

// A held arrow repeats like a held key: one step on the press, the first repeat after
// 400 ms, then one every 100 ms, counted in passes of the waiting loop (1/60 s each).
constexpr int repeat_first = 400 * 60 / 1000;  // passes
constexpr int repeat_every = 100 * 60 / 1000;  // passes

// Whether an arrow held for `held` passes (0 on the press) steps in this pass.
bool steps(int held) {
  if (held == 0) return true;
  return held >= repeat_first && (held - repeat_first) % repeat_every == 0;
}

constexpr int BANNER = 100;

// The banner line of "real.ovd" (an int32 that is skipped, then 100 bytes of text); an
// empty line when the file is missing (or is no regular file of a size the game reads).
void readbanner(char (&line)[BANNER]) {
  std::memset(line, 0, sizeof line);
  std::FILE* f = plat::fopenregular("real.ovd", plat::filelimit);
  if (!f) {
    plat::print("Error Making or Opening File");
    return;
  }
  int32_t skipped;
  if (std::fread(&skipped, 1, sizeof skipped, f) == sizeof skipped)
    (void)std::fread(line, 1, sizeof line, f);
  std::fclose(f);
  line[BANNER - 1] = 0;
}

void sprite(BITMAP* src, int px, int py) {
  if (shell.buffer && src) draw_sprite(shell.buffer, src, px, py);
}

void write(int px, int py, const char* text) {
  if (shell.buffer)
    textprintf_ex(shell.buffer, font, px, py, makecol(255, 255, 255), -1, "%s", text);
}

void writenumber(int px, int py, int value) {
  if (shell.buffer)
    textprintf_ex(shell.buffer, font, px, py, makecol(255, 255, 255), -1, "%d", value);
}

void drawview() {
  if (world.scroll && shell.buffer)
    blit(world.scroll, shell.buffer, world.x, world.y, 360, 50, 640, 560);
}

bool leftdown() { return (plat::mouse_b() & 1) != 0; }

// The main menu without the pointer: its backdrop, its buttons, the banner and the credit.
void drawmainmenu(const char* banner) {
  sprite(shell.menu, 0, 0);
  sprite(shell.mainbutt, 424, 244);
  write(10, 750, banner);
  write(800, 750, creditline);
}


}  // namespace

void splashs() {
  char banner[BANNER];
  readbanner(banner);
  plat::play(shell.splash, shell.musicvol, pan, pitch, false);
  if (shell.buffer) clear_to_color(shell.buffer, makecol(0, 0, 0));
  for (int k = 1; k <= 4; ++k) {
    sprite(shell.quorvellogo[k], 192, 282);
    plat::present(shell.buffer);
    plat::rest(30);
  }
  sprite(shell.quorvellogo[0], 192, 282);
  write(150, 500, banner);
  plat::present(shell.buffer);
  plat::rest(4000);
  releasesplash();
}

int mainmenu() {
  shell.first = 0;
  plat::play(shell.music[0], shell.musicvol, pan, pitch, true);
  plat::adjust(shell.music[1], shell.musicvol, pan, pitch, true);
  char banner[BANNER];
  readbanner(banner);
  plat::adjust(shell.music[0], shell.musicvol, pan, pitch, true);
  plat::Repaint repaint;
  for (;;) {
    if (plat::key(KEY_ESC)) return 0;
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = leftdown();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      drawmainmenu(banner);
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (down) {
      repaint.touch();  // a screen opened from here has drawn over the menu
      plat::rest(70);
      const Button<Main>* b = hit(mainbuttons, plat::mouse_x(), plat::mouse_y());
      if (b) {
        switch (b->action) {
          case Main::newgame:
            if (newgame() == 1) return 1;
            break;  // creation failed, its message shown: the menu again
          case Main::quit:
            return 0;
          case Main::load:
            if (loadgame() == 1) return 1;
            plat::waitkeyrelease(KEY_ESC);  // the Escape that left the load screen
            break;
          case Main::options:
            goptions(Over::mainmenu);
            plat::rest(200);
            break;
        }
      }
    }
    plat::pace();
  }
}

int IGmenu() {
  plat::rest(200);
  plat::Repaint repaint;
  for (;;) {
    if (plat::key(KEY_ESC)) return 0;
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = leftdown();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      if (shell.buffer) clear_to_color(shell.buffer, makecol(0, 0, 0));
      sprite(shell.backdrop, 0, 0);
      drawview();
      sprite(shell.igbutt, 424, 244);
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (down) {
      repaint.touch();  // a screen opened from here has drawn over the menu
      plat::waitbuttonrelease();
      plat::rest(70);
      const Button<InGame>* b = hit(ingamebuttons, plat::mouse_x(), plat::mouse_y());
      if (b) {
        switch (b->action) {
          case InGame::back:
            return 0;
          case InGame::leave:
            return 1;
          case InGame::save:
            savegame();
            plat::waitkeyrelease(KEY_ESC);  // the Escape that left the save screen stays there
            break;
          case InGame::load:
            if (loadgame() == 1) return 0;
            plat::waitkeyrelease(KEY_ESC);  // the Escape that left the load screen stays there
            break;
          case InGame::options:
            goptions();
            break;
        }
      }
    }
    plat::pace();
  }
}

void goptions(Over over) {
  char banner[BANNER] = {};
  if (over == Over::mainmenu) readbanner(banner);
  plat::Repaint repaint;
  int held = -1;  // passes the left button has been held, -1 while it is up
  while (!plat::key(KEY_ESC)) {
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = leftdown();
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      if (over == Over::mainmenu) {
        drawmainmenu(banner);  // the panel opens over the menu it was opened from
      } else {
        sprite(shell.backdrop, 0, 0);
        drawview();
      }
      sprite(shell.options, 300, 200);
      writenumber(422, 227, 100 - shell.speed);
      writenumber(378, 243, shell.volume);
      writenumber(388, 257, shell.musicvol);
      writenumber(376, 272, 32);  // the colour depth
      writenumber(361, 288, shell.difficulty);
      write(361, 304, "Press ESC when done");
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    held = down ? held + 1 : -1;
    if (down && steps(held)) {
      repaint.touch();
      for (const Arrow& a : arrows) {
        bool inside = mx >= a.x0 && mx <= a.x1 && my >= a.y0 && my <= a.y1;
        bool room = a.step > 0 ? *a.setting < a.limit : *a.setting > a.limit;
        if (inside && room) *a.setting += a.step;
      }
    }
    plat::pace();
  }
  plat::waitkeyrelease(KEY_ESC);  // the Escape that leaves must not also leave the menu behind
  plat::adjust(shell.music[0], shell.musicvol, pan, pitch, true);
  plat::adjust(shell.music[1], shell.musicvol, pan, pitch, true);
}

}  // namespace game
