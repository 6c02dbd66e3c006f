// Character creation: name, sex, race (with a preview and a yes/no), class, and the
// starting record that follows from them.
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

struct Race {
  const char* name;
  int32_t strength, agility, endurance, intelligence, wisdom, charisma;
};
const Race races[5] = {
    // name        str agi end int wis cha
    {"Human",      50, 30, 40, 60, 60, 30},
    {"Elf",        30, 50, 40, 60, 60, 40},
    {"Orc",        60, 30, 60, 30, 50, 30},
    {"Dwarf",      70, 30, 50, 50, 50, 30},
    {"Gnome-Elf",  50, 70, 50, 30, 30, 60},
};

struct Class {
  const char* line;  // as listed on the screen
  const char* name;  // as stored
  int majors[8];     // favoured skills, most favoured first
};
const Class classes[11] = {
    {"Archer-the masters of ranged weapons, speed", "Archer",
     {Ranged, Craft, Lumberjack, Rider, Healing, Destruction, UseRope, Slash}},
    {"Assasin-skilled with stealth and blade", "Assassin",
     {Security, Slash, Spy, Balance, UseRope, Ranged, Armor, Grapple}},
    {"Battlemage-masters of destruction magic, blades", "Battle-mage",
     {Destruction, Conjuring, Fisher, Healing, Deception, Alteration, Block, Alchemy}},
    {"Knight-skilled fighters and healers", "Knight",
     {Bludgeoning, Craft, Slash, Rider, Armor, Block, Mine, Healing}},
    {"Mage-masters of mana in general", "Mage",
     {Destruction, Conjuring, Alchemy, Alteration, Healing, Deception, Enchant, Scribe}},
    {"Monk-proficient with magic and alchemy", "Monk",
     {Healing, Alchemy, Conjuring, Bludgeoning, Deception, Cook, Speech, Alteration}},
    {"Ranger-great fighters and woodsmen", "Ranger",
     {Slash, Armor, Speech, Craft, Rider, Cook, Healing, Balance}},
    {"Sorcerer-good with necromancy and destruction", "Sorcerer",
     {Destruction, Armor, Conjuring, Deception, Alteration, Enchant, Scribe, Healing}},
    {"Theif-the elites in stealth", "Thief",
     {Spy, Security, Slash, Speech, Fisher, Grapple, Consumer, Mine}},
    {"Warrior-the ultimate fighter, good with weapons", "Warrior",
     {Slash, Bludgeoning, Armor, Block, Craft, Lumberjack, Mine, Block}},
    {"Wizard-stealthy mages good in white magic", "Wizard",
     {Destruction, Bludgeoning, Healing, Conjuring, Deception, Alteration, Spy, Cook}},
};
// The values of the major skills, in their order; every other skill starts at 10.
const int32_t majorvalues[8] = {50, 50, 45, 40, 35, 30, 30, 25};
const int32_t startspells[4] = {0, 1, 4, 5};

// The race rows of the list, in the races' order.
const places::Id racerows[5] = {places::chara_human, places::chara_elf, places::chara_orc,
                                places::chara_dwarf, places::chara_gnomeelf};

// The pieces of the preview figure, drawn in this order onto `guy` (148 x 248).
struct Piece {
  int sheet;  // 0 = the race's head sheet, otherwise equips[sheet]
  int w, h;
  int32_t Player::*frame;
  int dx, dy;
};
const Piece pieces[] = {
    {0, 27, 31, &Player::headFrame, 58, 7},
    {1, 85, 54, &Player::torsoFrame, 29, 38},
    {2, 62, 116, &Player::legsFrame, 43, 90},
    {4, 85, 94, &Player::weaponFrame, 29, 8},
    {3, 62, 23, &Player::feetFrame, 44, 204},
};

constexpr int NAMELEN = 26;

// The panel with the name and one line of prompt, as every step shows it.
void drawpanel(const char* name, const char* prompt) {
  clearbuffer();
  panel(shell.chara, places::chara_panel);
  write(places::chara_name, name);
  if (prompt) write(places::chara_prompt, prompt);
}

// The main menu comes back after the message, so the graphics mode stays.
void failed(const char* text) { messagebox(text); }


// The head and torso sheets of the chosen sex; false (message shown) when one is missing.
bool loadsheets(int32_t sex) {
  const char* missing = usesheets(sex);
  if (!missing) return true;
  char text[64];
  std::snprintf(text, sizeof text, "Error loading %s file", missing);
  failed(text);
  return false;
}

// Makes `guy` anew with the figure of race r; false (message shown) when it cannot.
bool makeguy(int r) {
  if (shell.guy) destroy_bitmap(shell.guy);
  shell.guy = create_bitmap(148, 248);
  if (!shell.guy) {
    failed("Error creating player");
    return false;
  }
  clear_to_color(shell.guy, makecol(0, 0, 0));
  for (const Piece& p : pieces) {
    BITMAP* sheet = p.sheet == 0 ? shell.heads[r] : shell.equips[p.sheet];
    BITMAP* cut = grabframe(sheet, p.w, p.h, 0, 0, 4, data.Players.*p.frame);
    if (!cut) {
      failed("Error creating player");
      return false;
    }
    draw_sprite(shell.guy, cut, p.dx, p.dy);
    destroy_bitmap(cut);
  }
  return true;
}

// The figure goes into its place on the panel's own picture (and stays there).
void showguyonpanel() {
  const places::Place& at = places::at(places::chara_figure);
  const places::Panel& pn = places::panel(places::chara_panel);
  if (shell.guy && shell.chara)
    blit(shell.guy, shell.chara, 0, 0, at.x0 - pn.x, at.y0 - pn.y, shell.guy->w, shell.guy->h);
}

void entername(char (&name)[NAMELEN + 1]) {
  drawpanel("type name", nullptr);
  plat::present(shell.buffer);
  int len = 0;
  for (;;) {
    int k = plat::readkey();
    int sc = k >> 8, ch = k & 0xff;
    if (sc == KEY_ENTER) return;
    if (sc == KEY_BACKSPACE) {
      if (len > 0) name[--len] = 0;
    } else if (((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == ' ') &&
               len < NAMELEN) {
      name[len++] = static_cast<char>(ch);
    }
    drawpanel(name, "Press enter when done");
    plat::present(shell.buffer);
    plat::pace();
  }
}

// The sex, by its key.
struct ChooseSex : Modal {
  const char* name;
  explicit ChooseSex(const char* n) : name(n) { mouse = false; }
  bool closes() override { return false; }
  void draw(int, int) override { drawpanel(name, "Hit 'm'-male, or 'f'-female"); }
  Next keys() override {
    int ch = plat::readkey() & 0xff;
    if (ch == 'm') return leavewith(0);
    if (ch == 'f') return leavewith(1);
    return Next::stay;  // the prompt does not change while it waits
  }
};

int racerowat(int mx, int my) {
  for (int r = 0; r < 5; ++r)
    if (places::at(racerows[r]).holds(mx, my)) return r;
  return -1;
}

// The confirmation of a race: 1 yes, 0 back to the list. The picture changes only with the
// pointer.
struct ConfirmRace : Modal {
  const char* name;
  explicit ConfirmRace(const char* n) : name(n) { buttonfirst = true; }
  bool closes() override { return false; }
  void draw(int, int) override {
    // The figure goes onto the panel before the panel is drawn, so the chosen race shows
    // at once (and stays on the panel from now on).
    showguyonpanel();
    drawpanel(name, "Are you sure?");
    panel(shell.noyes, places::noyes_panel);
  }
  Next click(int mx, int my) override {
    if (places::at(places::noyes_no).holds(mx, my)) return leavewith(0);
    if (places::at(places::noyes_yes).holds(mx, my)) return leavewith(1);
    return Next::stay;
  }
};

// The race chosen and confirmed, or -1 when the preview could not be made.
struct ChooseRace : Modal {
  const char* name;
  explicit ChooseRace(const char* n) : name(n) { buttonfirst = true; }
  bool closes() override { return false; }
  void draw(int, int) override { drawpanel(name, "Choose Race By Clicking"); }
  Next click(int mx, int my) override {
    touch();  // the confirmation has drawn over the list
    int r = racerowat(mx, my);
    if (r < 0) return Next::stay;
    if (!makeguy(r)) return leavewith(-1);
    if (ConfirmRace(name).run() == 1) return leavewith(r);
    return Next::stay;
  }
};

int classlineat(int mx, int my) {
  for (int k = 0; k < 11; ++k)
    if (places::at(places::chara_pick0, k).holds(mx, my)) return k;
  return -1;
}

// The class, by a click on its line; the picture changes only with the pointer.
struct ChooseClass : Modal {
  const char* name;
  explicit ChooseClass(const char* n) : name(n) { buttonfirst = true; }
  bool closes() override { return false; }
  void draw(int, int) override {
    clearbuffer();
    showguyonpanel();
    panel(shell.chara, places::chara_panel);
    write(places::chara_name, name);
    write(places::chara_prompt, "Choose Class By Clicking");
    // A line a row, each written a pixel below its row's top.
    const places::Place& lines = places::at(places::chara_classlines);
    int rowpitch = places::at(places::chara_class1).y0 - places::at(places::chara_class0).y0;
    for (int k = 0; k < 11; ++k) write(lines.x0, lines.y0 + rowpitch * k, classes[k].line);
  }
  Next click(int mx, int my) override {
    int k = classlineat(mx, my);
    if (k < 0) return Next::stay;
    plat::waitbuttonrelease();
    return leavewith(k);
  }
};

// The race's attributes and their modifiers.
void setrace(int r) {
  const Race& race = races[r];
  data.Players.race = r;
  std::snprintf(data.Players.raceName, sizeof data.Players.raceName, "%s", race.name);
  data.Players.strength = race.strength;
  data.Players.agility = race.agility;
  data.Players.endurance = race.endurance;
  data.Players.intelligence = race.intelligence;
  data.Players.wisdom = race.wisdom;
  data.Players.charisma = race.charisma;
  setattributemods(data.Players);
}

// The class's skills, and every starting value that follows (the race set before).
void setclass(int c) {
  const Class& cls = classes[c];
  for (int32_t& s : data.Players.skills) s = 10;
  for (int k = 0; k < 8; ++k) data.Players.majorSkills[k] = cls.majors[k];
  std::snprintf(data.Players.className, sizeof data.Players.className, "%s", cls.name);
  for (int k = 0; k < 8; ++k) data.Players.skills[cls.majors[k]] = majorvalues[k];

  data.Players.maxHealth = data.Players.strength + 10;
  data.Players.health = data.Players.maxHealth;
  data.Players.maxMana = data.Players.wisdom * 2 + 20;
  data.Players.mana = data.Players.maxMana;
  data.Players.classIndex = c;
  data.Players.gold = 10;
  data.Players.knownSpellCount = 4;
  for (int k = 0; k < 4; ++k) data.Players.knownSpells[k] = startspells[k];
  data.Players.selectedSpell = 0;
  data.Players.questCount = 2;
  data.Players.activeQuests[0] = 1;
  data.Players.activeQuests[1] = 2;
  std::memset(data.Players.questStages, 0, sizeof data.Players.questStages);
}

// The world maker's default character: a male Human Warrior named Maker.
constexpr const char* defaultname = "Maker";
constexpr int defaultrace = 0, defaultclass = 9;

}  // namespace

int startat(int cell, int col, int row) {
  int w = 0, h = 0;
  if (buildable(cell)) playedtiles(cell, &w, &h);
  if (w <= 0 || h <= 0 || col < 0 || row < 0 || col >= w || row >= h) {
    char text[160];
    if (w <= 0 || h <= 0)
      std::snprintf(text, sizeof text, "Cannot start in cell %d: the world has no such cell", cell);
    else
      std::snprintf(text, sizeof text,
                    "Cannot start at tile (%d, %d) of cell %d: it is %d x %d tiles", col, row,
                    cell, w, h);
    plat::message(text);
    return 0;
  }
  data.Players.sex = 0;
  std::snprintf(data.Players.name, sizeof data.Players.name, "%s", defaultname);
  setrace(defaultrace);
  if (!makeguy(defaultrace)) return 0;
  setclass(defaultclass);
  // Where a door onto that tile puts the player, and no welcome entries over the view.
  world.CurCell = cell;
  data.Players.posX = col * TILE + FIGUREINSET;
  data.Players.posY = row * TILE + FIGUREINSET;
  loadcell();
  placeview();
  shell.first = 0;
  return 1;
}

int newgame() {
  plat::reinstall_keyboard();
  plat::rest(200);
  char name[NAMELEN + 1] = {};
  entername(name);
  int sex = ChooseSex(name).run();
  data.Players.sex = sex;
  if (!loadsheets(sex)) return 0;
  std::memset(data.Players.name, 0, sizeof data.Players.name);
  std::memcpy(data.Players.name, name, sizeof name);

  int r = ChooseRace(name).run();
  if (r < 0) return 0;
  // The click that confirmed must not also pick the class line under the same spot.
  plat::waitbuttonrelease();
  plat::rest(70);
  setrace(r);
  if (!makeguy(r)) return 0;

  plat::rest(70);
  setclass(ChooseClass(name).run());
  shell.first = 1;
  return 1;
}

}  // namespace game
