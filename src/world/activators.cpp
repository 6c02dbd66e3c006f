// Activators: beds and the sleep screen, the stool, doors (the password door and the quest
// door among them), chests, ore veins, trees, the forge, and the horses of the current cell.
#include <cstring>

#include "items/items.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// Where the quest door leads: the first active quest with a row here decides.
struct QuestDoorRow {
  int quest;
  int x, y;  // destination column and row, counted from 1
  int cell;
};
const QuestDoorRow questdoors[] = {
    // quest  x   y  cell
    {3,       4,  8, 14},
    {4,       4,  8, 16},
    {5,       3,  6, 21},
    {6,       5,  7, 24},
    {7,       5,  9, 27},
    {8,       4,  5, 30},
    {9,       3, 10, 32},
};

const QuestDoorRow* questdoorfor(int quest) {
  for (const QuestDoorRow& r : questdoors)
    if (r.quest == quest) return &r;
  return nullptr;
}

constexpr int pickaxe = 4, axe = 5;  // weapon frames that mine and fell
constexpr int ore = 10, wood = 11;   // items won

// The door record named by the tile the player stands on, or null when the tile or its
// reference lies outside the tables.
Door* doorhere() {
  if (!inrange(world.curtile, CELLTILES)) return nullptr;
  return slot(world.Doors, curcell().refMap[world.curtile]);
}

// One hour of sleep on the clock: the AM/PM flag turns as the hour reaches 12.
void passhour() {
  ++world.hours;
  if (world.hours == 12) world.pm = world.pm ? 0 : 1;
  if (world.hours == 13) world.hours = 1;
}

void passdoor() {
  Door* d = doorhere();
  if (!d || !inrange(d->cell, CELLS)) return;  // a door into no cell leads nowhere
  plat::play(shell.sfx[4], shell.volume, pan, pitch, false);
  if (world.scroll) destroy_bitmap(world.scroll);
  world.scroll = nullptr;
  world.oldcell = world.CurCell;
  // The destination (column and row from 1) lies in its cell: one the data puts past the
  // cell's tiles (or before its first) is taken at the cell's nearest tile, so the player
  // never stands outside the map, where nothing can be seen or reached.
  int width, height;
  playedtiles(d->cell, &width, &height);
  data.Players.posX = (clampto(d->x - 1LL, width - 1) + 1) * TILE - 55;
  data.Players.posY = (clampto(d->y - 1LL, height - 1) + 1) * TILE - 55;
  world.CurCell = d->cell;
  loadcell();
  placeview();
}

// The quest door takes the destination of the first active quest that has one (the slot
// one past the last active quest is looked at too).
void choosequestdoor() {
  world.pwrd = 0;
  Door* d = doorhere();
  if (!d) return;
  int last = clampto(data.Players.questCount, 999);
  for (int k = 0; k <= last; ++k) {
    const QuestDoorRow* r = questdoorfor(data.Players.activeQuests[k]);
    if (!r) continue;
    d->x = r->x;
    d->y = r->y;
    d->cell = r->cell;
    world.pwrd = 1;
    return;
  }
}

// Waits the time the player's skill leaves (40 ms a point below 100).
void work(int skill) {
  int wait = (100 - skill) * 40;
  if (wait > 0) plat::rest(wait);
}

void mine() {
  if (data.Players.weaponFrame != pickaxe) {
    showmessage("Need a Pickaxe equiped");
    return;
  }
  int32_t* countdown = slot(world.minerest, world.CurCell);
  if (!countdown) return;
  if (*countdown != 0) {
    showmessage("No Ore in this mine");
    return;
  }
  // The ore would be lost: the vein stays ready until there is room for it.
  if (packfull()) {
    showmessage("Your pack is full");
    return;
  }
  plat::play(shell.sfx[7], shell.volume, pan, pitch, false);
  work(data.Players.skills[Mine]);
  plat::play(shell.sfx[8], shell.volume, pan, pitch, false);
  *countdown = 100;
  addItem(ore);
}

void chop() {
  if (data.Players.weaponFrame != axe) {
    showmessage("Need an Axe equiped");
    return;
  }
  // No work for wood that has nowhere to go.
  if (packfull()) {
    showmessage("Your pack is full");
    return;
  }
  work(data.Players.skills[Lumberjack]);
  addItem(wood);
}

}  // namespace

void activate() {
  plat::waitkeyrelease(KEY_SPACE);
  int t = world.facing;
  if (isbed(t)) {
    sleepact();
  } else if (t == act::stool) {
    world.sitting = 1;
    data.Players.posX = world.facingx;
    data.Players.posY = world.facingy;
    changefacing();
  } else if (isdoor(t)) {
    if (t == 8 && data.Players.activeQuests[0] == 1) return;  // the house door stays shut
    world.pwrd = 1;
    if (t == act::passworddoor) openPDoor();
    if (t == act::questdoor) choosequestdoor();
    if (world.pwrd == 1) passdoor();
  } else if (t == act::chest) {
    chestload();
  } else if (t == act::ore) {
    mine();
  } else if (t == act::tree) {
    chop();
  } else if (t == act::forge) {
    forge();
  }
}

namespace {

using namespace kit;

// The sleep screen: the slider chooses the hours, Sleep passes them, Cancel or Escape leaves.
// Each pass shows the picture the pass before drew; a picture is drawn again only when the
// pointer moved or a click may have moved the slider.
struct Sleep : Modal {
  int chosen = 0, position = 0;
  Sleep() {
    buttonfirst = true;
    show = Show::nextpass;
  }
  // closed(): the same Escape must not open the in-game menu.
  void draw(int, int) override {
    clearbuffer();
    sprite(shell.backdrop, 0, 0);
    mapview();
    panel(shell.sleep, places::sleep_panel);
    const places::Place& slider = places::at(places::sleep_slider);
    sprite(shell.slider, slider.x0 + position, slider.y0);
  }
  void over(int, int) override { writenumber(places::sleep_hours, chosen); }
  Next click(int mx, int my) override {
    touch();
    if (places::at(places::sleep_track).holds(mx, my)) {
      position = mx - places::at(places::sleep_slider).x0;
      chosen = position / 13 + 1;
    } else if (places::at(places::sleep_sleep).holds(mx, my)) {
      for (int h = 0; h < chosen; ++h) passhour();
      world.sleeped = 1;
      plat::waitbuttonrelease();  // the click must not also strike in the next frame
      return Next::leave;
    } else if (places::at(places::sleep_cancel).holds(mx, my)) {
      plat::waitbuttonrelease();
      return Next::leave;
    }
    return Next::stay;
  }
};

// The password box: the typed word, drawn again after every key; Enter tries it, Escape
// gives up (result 1).
struct Password : Modal {
  char typed[27];
  int count = 0;
  Password() {
    mouse = false;
    std::memset(typed, ' ', 25);
    typed[25] = typed[26] = 0;
  }
  bool closes() override { return false; }
  void draw(int, int) override {
    panel(shell.ui, places::password_panel);
    write(places::password_typed, typed);
  }
  Next keys() override {
    int k = plat::readkey();
    int sc = k >> 8, ch = k & 0xff;
    if (sc == KEY_ENTER) return leavewith(0);
    if (sc == KEY_ESC) {
      plat::waitkeyrelease(KEY_ESC);  // the same Escape must not open the in-game menu
      return leavewith(1);
    }
    if (sc == KEY_BACKSPACE) {
      if (count > 0) typed[--count] = 0;
    } else if (((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == ' ') &&
               count < 26) {
      typed[count++] = static_cast<char>(ch);
    }
    touch();
    return Next::stay;
  }
};

}  // namespace

void sleepact() { Sleep().run(); }

void openPDoor() {
  if (shell.ui) destroy_bitmap(shell.ui);
  shell.ui = loadpicture("pword.bmp");
  if (!shell.ui) {
    messagebox("Bitmap not found");
    world.pwrd = 0;
    return;
  }
  plat::reinstall_keyboard();
  plat::rest(200);
  Password box;
  if (box.run() == 1) {
    world.pwrd = 0;
    return;
  }
  world.pwrd = std::strncmp(box.typed, password, 8) == 0 ? 1 : 0;
}

void updatehorses() {
  if (world.CurCell == 0 || !world.scroll || !shell.activators) return;
  constexpr int left = act::horseleft, right = act::horseright;
  for (const Horse& h : world.Horses) {
    if (h.cell != world.CurCell) continue;
    // Frames straight from the sheet: nothing is cut or allocated in a frame.
    masked_blit(shell.activators, world.scroll, (left % 4) * TILE, (left / 4) * TILE, h.x, h.y,
                TILE, TILE);
    masked_blit(shell.activators, world.scroll, (right % 4) * TILE, (right / 4) * TILE, h.x + TILE,
                h.y, TILE, TILE);
  }
}

}  // namespace game
