// Character creation: name, sex, race (with a preview and a yes/no), class, and the
// starting record that follows from them.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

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

// Race rows of the list (x 488..691), inclusive.
const int racerows[5][2] = {{195, 218}, {225, 248}, {255, 278}, {285, 308}, {315, 338}};
constexpr int racex0 = 488, racex1 = 691;
// Class lines: line k holds 404 + 12k < y < 416 + 12k, for 323 <= x <= 691.
constexpr int classx0 = 323, classx1 = 691, classy = 404, classpitch = 12;
// The two buttons of `noyes` at (487, 404).
constexpr int noyesy0 = 407, noyesy1 = 433, nox0 = 490, nox1 = 561, yesx0 = 565, yesx1 = 638;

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

int white() { return makecol(255, 255, 255); }

void write(int px, int py, const char* text) {
  textprintf_ex(shell.buffer, font, px, py, white(), -1, "%s", text);
}

void sprite(BITMAP* src, int px, int py) {
  if (src) draw_sprite(shell.buffer, src, px, py);
}

// The panel with the name and one line of prompt, as every step shows it.
void drawpanel(const char* name, const char* prompt) {
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  sprite(shell.chara, 312, 134);
  write(487, 160, name);
  if (prompt) write(487, 184, prompt);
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

void showguyonpanel() {
  if (shell.guy && shell.chara)
    blit(shell.guy, shell.chara, 0, 0, 10, 10, shell.guy->w, shell.guy->h);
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

int choosesex(const char* name) {
  plat::Repaint repaint;  // the prompt does not change while it waits
  for (;;) {
    if (repaint.due(0, 0)) {
      drawpanel(name, "Hit 'm'-male, or 'f'-female");
      plat::present(shell.buffer);
    }
    int ch = plat::readkey() & 0xff;
    if (ch == 'm') return 0;
    if (ch == 'f') return 1;
    plat::pace();
  }
}

int racerowat(int mx, int my) {
  if (mx < racex0 || mx > racex1) return -1;
  for (int r = 0; r < 5; ++r)
    if (my >= racerows[r][0] && my <= racerows[r][1]) return r;
  return -1;
}

// The confirmation of a race: 1 yes, 0 back to the list.
int confirmrace(const char* name) {
  plat::Repaint repaint;  // the picture changes only with the pointer
  for (;;) {
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = (plat::mouse_b() & 1) != 0;
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      // The figure goes onto the panel before the panel is drawn, so the chosen race shows
      // at once (and stays on the panel from now on).
      showguyonpanel();
      drawpanel(name, "Are you sure?");
      sprite(shell.noyes, 487, 404);
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (down && my >= noyesy0 && my <= noyesy1) {
      if (mx >= nox0 && mx <= nox1) return 0;
      if (mx >= yesx0 && mx <= yesx1) return 1;
    }
    plat::pace();
  }
}

// The race chosen and confirmed, or -1 when the preview could not be made.
int chooserace(const char* name) {
  plat::Repaint repaint;  // the picture changes only with the pointer
  for (;;) {
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = (plat::mouse_b() & 1) != 0;
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      drawpanel(name, "Choose Race By Clicking");
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (down) {
      repaint.touch();  // the confirmation has drawn over the list
      int r = racerowat(mx, my);
      if (r >= 0) {
        if (!makeguy(r)) return -1;
        if (confirmrace(name) == 1) return r;
      }
    }
    plat::pace();
  }
}

int classlineat(int mx, int my) {
  if (mx < classx0 || mx > classx1) return -1;
  for (int k = 0; k < 11; ++k)
    if (my > classy + classpitch * k && my < classy + classpitch * (k + 1)) return k;
  return -1;
}

int chooseclass(const char* name) {
  plat::Repaint repaint;  // the picture changes only with the pointer
  for (;;) {
    plat::poll_mouse();
    // The button first: a position read after it is at least as new as the click.
    bool down = (plat::mouse_b() & 1) != 0;
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (repaint.due(mx, my)) {
      clear_to_color(shell.buffer, makecol(0, 0, 0));
      showguyonpanel();
      sprite(shell.chara, 312, 134);
      write(487, 160, name);
      write(487, 184, "Choose Class By Clicking");
      for (int k = 0; k < 11; ++k) write(322, classy + classpitch * k, classes[k].line);
      sprite(shell.pointer, mx, my);
      plat::present(shell.buffer);
    }
    if (down) {
      int k = classlineat(mx, my);
      if (k >= 0) {
        plat::waitbuttonrelease();
        return k;
      }
    }
    plat::pace();
  }
}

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
  data.Players.posX = col * TILE + 25;
  data.Players.posY = row * TILE + 25;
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
  int sex = choosesex(name);
  data.Players.sex = sex;
  if (!loadsheets(sex)) return 0;
  std::memset(data.Players.name, 0, sizeof data.Players.name);
  std::memcpy(data.Players.name, name, sizeof name);

  int r = chooserace(name);
  if (r < 0) return 0;
  // The click that confirmed must not also pick the class line under the same spot.
  plat::waitbuttonrelease();
  plat::rest(70);
  setrace(r);
  if (!makeguy(r)) return 0;

  plat::rest(70);
  setclass(chooseclass(name));
  shell.first = 1;
  return 1;
}

}  // namespace game
