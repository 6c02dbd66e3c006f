#include "harness.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "platform/platform.h"
#include "robustness/refworld.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "world/world.h"

namespace fuzz {

namespace {

std::string folder;
std::string files[refworld::FILES];

std::string slurp(const char* name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Walks each way, talks and activates, strikes, casts, opens and closes the inventory and
// the journal, with clicks where the screens' buttons and "Click to continue" wait.
const char* wander =
    "0 down D\n+240 up D\n+10 tap SPACE 70\n"
    "+60 down S\n+240 up S\n+10 click 700 330 60\n"
    "+60 tap C 70\n+60 down A\n+240 up A\n+10 tap SPACE 70\n"
    "+200 type ask training\n+10 tap ENTER 40\n+100 click 600 700 40\n"
    "+100 tap ESC 70\n+60 down W\n+240 up W\n"
    "+10 tap TAB 70\n+200 click 500 400 40\n+200 tap TAB 70\n"
    "+100 tap J 70\n+200 tap J 70\n+60 click 700 300 60 2\n"
    "+200 end\n";

// The panels that screens load when they open (the start-up pictures come from
// testsupport::makeassets()).
void writepanels() {
  struct Panel {
    const char* file;
    int w, h;
  };
  for (const Panel& p : {Panel{"saveg.bmp", 400, 60}, Panel{"pword.bmp", 400, 60},
                         Panel{"barter.bmp", 368, 260}, Panel{"levelup.bmp", 300, 60}}) {
    BITMAP* b = create_bitmap(p.w, p.h);
    if (!b) std::abort();
    clear_to_color(b, makecol(90, 60, 30));
    save_bitmap(p.file, b, nullptr);
    destroy_bitmap(b);
  }
}

// The full-screen pictures drawn every pass (the screen frame over the view, the menus'
// backgrounds) are made small: what they show decides nothing, and drawing them whole took
// most of each run.
void shrinkscreens() {
  for (const char* file : {"Backdrop.bmp", "Menu.bmp", "Pausemenu.bmp"}) {
    BITMAP* b = create_bitmap(16, 16);
    if (!b) std::abort();
    clear_to_color(b, makecol(30, 20, 40));
    save_bitmap(file, b, nullptr);
    destroy_bitmap(b);
  }
}

}  // namespace

void enter() {
  if (folder.empty()) {
    char tmpl[] = "/tmp/zedoza-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    folder = tmpl;
    if (chdir(folder.c_str()) != 0) std::abort();
    begin();
    testsupport::makeassets();
    writepanels();
    shrinkscreens();
    refworld::make();
    for (int f = 0; f < refworld::FILES; ++f) files[f] = slurp(refworld::filename(f));
    game::quit();
    game::resetall();
  }
  if (chdir(folder.c_str()) != 0) std::abort();
}

const std::string& reference(int file) { return files[file]; }

void restoreworld() {
  for (int f = 0; f < refworld::FILES; ++f)
    writefile(refworld::filename(f), files[f].data(), files[f].size());
}

void begin() {
  game::quit();
  game::resetall();
  headless::clear_script();
  headless::set_frame_limit(0);
  headless::start();
  if (!plat::init_system()) std::abort();
  set_color_depth(32);
}

void writefile(const char* name, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

bool startworld() {
  if (!game::loadmap()) return false;
  if (!plat::set_graphics()) return false;
  return game::init() == 1;
}

void script(const char* text) {
  std::string error;
  if (!headless::load_script(text, &error)) std::abort();
  headless::start();
}

void play(int frames) {
  script(wander);
  try {
    for (int k = 0; k < frames; ++k)
      if (game::frame()) break;
  } catch (const headless::ScriptEnd&) {
  }
  headless::clear_script();
}

void tour(int total) {
  int cells = 0;
  for (int c = 0; c < game::CELLS; ++c) cells += game::buildable(c);
  if (cells == 0) return;
  int each = total / cells < 2 ? 2 : total / cells;
  for (int c = 0; c < game::CELLS; ++c) {
    if (!game::buildable(c)) continue;
    game::CurCell = c;
    game::Players.posX = 105;  // tile (1, 1)
    game::Players.posY = 105;
    game::x = game::y = 0;
    try {
      game::loadcell();
    } catch (const headless::ScriptEnd&) {
      continue;
    }
    play(each);
  }
}

}  // namespace fuzz
