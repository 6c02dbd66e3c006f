#include "harness.h"

#include <allegro.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/dialogue.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "restore.h"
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
// backgrounds) and the loading picture drawn for every cell built are made small: what they
// show decides nothing, and drawing them whole took most of each run.
void shrinkscreens() {
  for (const char* file : {"Backdrop.bmp", "Menu.bmp", "Pausemenu.bmp", "Loading.bmp"}) {
    BITMAP* b = create_bitmap(16, 16);
    if (!b) std::abort();
    clear_to_color(b, makecol(30, 20, 40));
    save_bitmap(file, b, nullptr);
    destroy_bitmap(b);
  }
}

// Where the working folders go: a memory file system when there is room in one (the game
// syncs every save it writes to the disk, which took a good part of the save targets'
// time), else /tmp. ZEDOZA_FUZZ_DIR names another.
std::string base() {
  if (const char* dir = std::getenv("ZEDOZA_FUZZ_DIR")) return dir;
  struct statvfs fs;
  if (statvfs("/dev/shm", &fs) == 0 &&
      static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= (1ull << 30) &&
      access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return "/tmp";
}

// Each working folder holds the number of the process that made it ("owner"). A process
// that ends normally removes its folder; one that was killed or stopped on a finding cannot,
// so the next process to start removes the folders of processes that are gone. A folder
// with no owner (one being made this moment, or one of an older build) is removed only when
// nothing has changed in it for an hour. Without this, a memory file system filled up with a
// world and pictures for every run.
constexpr const char* OWNER = "owner";

void removeleftovers(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.rfind("zedoza-fuzz-", 0) != 0) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
      continue;
    long pid = 0;
    std::ifstream(path + "/" + OWNER) >> pid;
    bool gone = pid > 0 ? kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH
                        : std::time(nullptr) - st.st_mtime > 3600;
    std::error_code ec;
    if (gone) std::filesystem::remove_all(path, ec);
  }
  closedir(d);
}

void removefolder() {
  if (folder.empty()) return;
  if (chdir("/") != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

void enter() {
  if (folder.empty()) {
    removeleftovers(base());
    std::string tmpl = base() + "/zedoza-fuzz-XXXXXX";
    if (!mkdtemp(&tmpl[0])) std::abort();
    folder = tmpl;
    if (chdir(folder.c_str()) != 0) std::abort();
    std::ofstream(OWNER) << getpid() << "\n";
    std::atexit(removefolder);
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
  writeinput(name, data, size);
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

namespace {

// The words a person of NPC type `type` is asked about: the first four letters of up to
// two topics of that type (letters only, so the input script reads them as typed text).
std::string askwords(int type) {
  std::string words;
  int found = 0;
  for (int k = 0; k < game::topicnums && found < 2; ++k) {
    if (game::dialogue.Topics[k].npcType != type || !game::dialogue.Topics[k].name[0]) continue;
    std::string w;
    for (int i = 0; i < 4 && game::dialogue.Topics[k].name[i]; ++i) {
      char ch = game::dialogue.Topics[k].name[i];
      if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) w += ch;
    }
    if (w.empty()) continue;
    words += "+300 type ask " + w + "\n+20 tap ENTER 20\n+400 click 600 700 40\n" +
             "+300 click 600 700 40\n+300 tap J 60\n";
    ++found;
  }
  return words;
}

// Stands the player west of up to `most` people of the current cell, facing them, and
// talks: asks about their topics, barters (a click on the stock, Y), bribes, joins, leaves.
void talktopeople(int most) {
  const game::Cell& c = game::curcell();
  int w = c.width, tiles = w * c.height > game::CELLTILES ? game::CELLTILES : w * c.height;
  for (int n = 0; n < tiles && most > 0; ++n) {
    if (!game::isplacement(c.activatorMap[n]) || n % w == 0) continue;
    --most;
    game::data.Players.posX = (n % w - 1) * game::TILE + 25;
    game::data.Players.posY = (n / w) * game::TILE + 25;
    game::data.Players.direction = 1;
    game::placeview();
    std::string talk = "0 tap SPACE 60\n" + askwords(game::npcat(c.refMap[n]).type) +
                       "+300 type barter\n+20 tap ENTER 20\n+400 click 420 200 40\n"
                       "+200 tap Y 60\n+300 click 610 200 40\n+200 tap N 60\n+300 tap ESC 60\n"
                       "+300 type bribe 10\n+20 tap ENTER 20\n+300 type join\n"
                       "+20 tap ENTER 20\n+300 type bye\n+20 tap ENTER 20\n+300 end\n";
    script(talk.c_str());
    try {
      for (int k = 0; k < 20; ++k)
        if (game::frame()) break;
    } catch (const headless::ScriptEnd&) {
    }
    headless::clear_script();
  }
}

}  // namespace

namespace {

// The player on tile (1, 1) of cell c, or on its first column or row when the cell is only
// one tile wide or tall (a buildable cell has at least one of each).
void standinside(int c) {
  const game::Cell& cell = game::world.Cells[c];
  game::data.Players.posX = 25 + 80 * (cell.width > 1 ? 1 : 0);
  game::data.Players.posY = 25 + 80 * (cell.height > 1 ? 1 : 0);
}

}  // namespace

void tour(int total) {
  int cells = 0;
  for (int c = 0; c < game::CELLS; ++c) cells += game::buildable(c);
  if (cells == 0) return;
  int each = total / cells < 2 ? 2 : total / cells;
  for (int c = 0; c < game::CELLS; ++c) {
    if (!game::buildable(c)) continue;
    game::world.CurCell = c;
    standinside(c);
    game::world.x = game::world.y = 0;
    // Enter closes a message box the cell opens (one that cannot be built whole).
    script("50 tap ENTER 40\n+200 tap ENTER 40\n+300 end\n");
    try {
      game::loadcell();
    } catch (const headless::ScriptEnd&) {
      headless::clear_script();
      continue;
    }
    headless::clear_script();
    game::startplay();  // the cell's track, as when play starts after the main menu
    talktopeople(2);
    if (game::world.CurCell != c || !game::world.scroll)
      continue;  // the talk took the player elsewhere
    standinside(c);
    game::world.x = game::world.y = 0;
    play(each);
  }
}

}  // namespace fuzz
