// The splash screen, the main menu, the in-game menu and the options screen.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

using namespace kit;

// A button: its place and what it does.
template <class Action>
struct Button {
  places::Id place;
  Action action;
};

// The first button in table order whose place holds the mouse, or null.
template <class Action, std::size_t N>
const Button<Action>* hit(const Button<Action> (&table)[N], int mx, int my) {
  for (const Button<Action>& b : table)
    if (places::at(b.place).holds(mx, my)) return &b;
  return nullptr;
}

enum class Main { newgame, quit, load, options };
const Button<Main> mainbuttons[] = {
    {places::mainmenu_newgame, Main::newgame},
    {places::mainmenu_quit, Main::quit},
    {places::mainmenu_load, Main::load},
    {places::mainmenu_options, Main::options},
};

enum class InGame { back, leave, save, load, options };
const Button<InGame> ingamebuttons[] = {
    {places::ingame_back, InGame::back},
    {places::ingame_leave, InGame::leave},
    {places::ingame_save, InGame::save},
    {places::ingame_load, InGame::load},
    {places::ingame_options, InGame::options},
};

// The options arrows, all tested in one pass, in this order.
struct Arrow {
  places::Id place;
  int32_t* setting;
  int step;   // +1 or -1
  int limit;  // the setting moves only while it has not reached this
};
const Arrow arrows[] = {
    {places::options_faster, &shell.speed, -1, 0},
    {places::options_slower, &shell.speed, +1, 100},
    {places::options_louder, &shell.volume, +1, 256},
    {places::options_softer, &shell.volume, -1, 60},
    {places::options_musiclouder, &shell.musicvol, +1, 256},
    {places::options_musicsofter, &shell.musicvol, -1, 0},
    {places::options_harder, &shell.difficulty, +1, 10},
    {places::options_easier, &shell.difficulty, -1, 0},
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

// The main menu without the pointer: its backdrop, its buttons, the banner and the credit.
void drawmainmenu(const char* banner) {
  sprite(shell.menu, 0, 0);
  panel(shell.mainbutt, places::mainmenu_panel);
  write(places::menu_banner, banner);
  write(places::menu_credit, creditline);
}

// The main menu: a click on a button opens its screen (the menu again when it comes back
// without a game), Escape leaves the game.
struct MainMenu : Modal {
  char banner[BANNER];
  MainMenu() {
    buttonfirst = true;
    readbanner(banner);
  }
  void closed() override {}
  void draw(int, int) override { drawmainmenu(banner); }
  Next click(int, int) override {
    touch();  // a screen opened from here has drawn over the menu
    plat::rest(70);
    const Button<Main>* b = hit(mainbuttons, plat::mouse_x(), plat::mouse_y());
    if (!b) return Next::stay;
    switch (b->action) {
      case Main::newgame:
        if (newgame() == 1) return leavewith(1);
        break;  // creation failed, its message shown: the menu again
      case Main::quit:
        return leavewith(0);
      case Main::load:
        if (loadgame() == 1) return leavewith(1);
        plat::waitkeyrelease(KEY_ESC);  // the Escape that left the load screen
        break;
      case Main::options:
        goptions(Over::mainmenu);
        plat::rest(200);
        break;
    }
    return Next::stay;
  }
};

// The in-game menu over the view: Escape or Back goes back to the game, Leave Game ends it.
struct InGameMenu : Modal {
  InGameMenu() { buttonfirst = true; }
  void closed() override {}
  void draw(int, int) override {
    clearbuffer();
    sprite(shell.backdrop, 0, 0);
    mapview();
    panel(shell.igbutt, places::ingame_panel);
  }
  Next click(int, int) override {
    touch();  // a screen opened from here has drawn over the menu
    plat::waitbuttonrelease();
    plat::rest(70);
    const Button<InGame>* b = hit(ingamebuttons, plat::mouse_x(), plat::mouse_y());
    if (!b) return Next::stay;
    switch (b->action) {
      case InGame::back:
        return leavewith(0);
      case InGame::leave:
        return leavewith(1);
      case InGame::save:
        savegame();
        plat::waitkeyrelease(KEY_ESC);  // the Escape that left the save screen stays there
        break;
      case InGame::load:
        if (loadgame() == 1) return leavewith(0);
        plat::waitkeyrelease(KEY_ESC);  // the Escape that left the load screen stays there
        break;
      case InGame::options:
        goptions();
        break;
    }
    return Next::stay;
  }
};

// The options over the screen they were opened from; a held arrow repeats.
struct Options : Modal {
  Over over;
  char banner[BANNER] = {};
  int held = -1;  // passes the left button has been held, -1 while it is up
  explicit Options(Over o) : over(o) {
    buttonfirst = true;
    if (over == Over::mainmenu) readbanner(banner);
  }
  void draw(int, int) override {
    if (over == Over::mainmenu) {
      drawmainmenu(banner);  // the panel opens over the menu it was opened from
    } else {
      sprite(shell.backdrop, 0, 0);
      mapview();
    }
    panel(shell.options, places::options_panel);
    writenumber(places::options_speed, 100 - shell.speed);
    writenumber(places::options_volume, shell.volume);
    writenumber(places::options_music, shell.musicvol);
    writenumber(places::options_depth, 32);  // the colour depth
    writenumber(places::options_difficulty, shell.difficulty);
    write(places::options_done, "Press ESC when done");
  }
  Next button(bool down, int mx, int my) override {
    held = down ? held + 1 : -1;
    if (down && steps(held)) {
      touch();
      for (const Arrow& a : arrows) {
        bool room = a.step > 0 ? *a.setting < a.limit : *a.setting > a.limit;
        if (places::at(a.place).holds(mx, my) && room) *a.setting += a.step;
      }
    }
    return Next::stay;
  }
  // closed(): the Escape that leaves must not also leave the menu behind.
};

}  // namespace

void splashs() {
  char banner[BANNER];
  readbanner(banner);
  plat::play(shell.splash, shell.musicvol, pan, pitch, false);
  clearbuffer();
  const places::Place& logo = places::at(places::splash_logo);
  for (int k = 1; k <= 4; ++k) {
    sprite(shell.quorvellogo[k], logo.x0, logo.y0);
    plat::present(shell.buffer);
    plat::rest(30);
  }
  sprite(shell.quorvellogo[0], logo.x0, logo.y0);
  write(places::splash_banner, banner);
  plat::present(shell.buffer);
  plat::rest(4000);
  releasesplash();
}

int mainmenu() {
  shell.first = 0;
  plat::play(shell.music[0], shell.musicvol, pan, pitch, true);
  plat::adjust(shell.music[1], shell.musicvol, pan, pitch, true);
  MainMenu menu;
  plat::adjust(shell.music[0], shell.musicvol, pan, pitch, true);
  return menu.run();
}

int IGmenu() {
  plat::rest(200);
  return InGameMenu().run();
}

void goptions(Over over) {
  Options(over).run();
  plat::adjust(shell.music[0], shell.musicvol, pan, pitch, true);
  plat::adjust(shell.music[1], shell.musicvol, pan, pitch, true);
}

}  // namespace game
