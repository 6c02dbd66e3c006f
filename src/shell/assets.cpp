// Asset loading at start-up: every picture and sound of the game in its fixed order, the
// frame sets cut or turned from them, the back buffer, and the start-up defaults.
#include <cstring>
#include <string>

#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// The head sheets by race and the torso sheet, of each sex (0 male, 1 female).
constexpr const char* sexsheets[2][6] = {
    {"Hheads.bmp", "Eheads.bmp", "Oheads.bmp", "Dheads.bmp", "GEheads.bmp", "Torso.bmp"},
    {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp", "FGEheads.bmp", "FTorso.bmp"},
};

// One picture of the load order: where it goes, its file, what a failure says, and whether
// the screen goes back to text mode before saying it.
struct Picture {
  BITMAP** into;
  const char* file;
  const char* message;  // null: "Error loading <file> file"
  bool textmode;
};

// The pictures loaded after the tile, static and activator sheets and before the avatar
// (load rows 5 to 14), and those after the sword frames (rows 16 to 35). The blank 2 x 2
// pictures (row 4) come between the statics and the activators; see init().
const Picture firstpictures[] = {
    {&shell.activators, "Activates.bmp", "Error loading Activators.bmp file", true},
    {&shell.peoplepx, "npcs.bmp", "Error loading npcs.bmp file", false},
    {&shell.blood, "Blood.bmp", "Error loading Blood.bmp file", true},
    {&shell.options, "Options.bmp", "Error loading Options.bmp file", true},
    {&shell.craft, "Craft.bmp", "Error loading Craft.bmp file", true},
    {&shell.shields, "Shields.bmp", "Error loading Shields.bmp file", true},
    {&shell.spellhit, "spellhit.bmp", "Error loading spellhit.bmp file", true},
    {&shell.spells, "spells.bmp", "Error loading spells.bmp file", true},
    {&shell.loada, "Loadarrow.bmp", "Error loading Loadarrow.bmp file", true},
    {&shell.avatar[0], "TestPlayer.bmp", "Error loading TestPlayer.bmp file", true},
};

const Picture laterpictures[] = {
    {&shell.backdrop, "Backdrop.bmp", "Error loading Backdrop.bmp file", true},
    {&shell.pointer, "Mouse.bmp", "Error loading Pointer.bmp file", true},
    {&shell.pause, "Pausemenu.bmp", "Error loading pausemenu.bmp file", true},
    {&shell.sleep, "Sleepmenu.bmp", "Error loading Sleepmenu.bmp file", true},
    {&shell.slider, "Slider.bmp", "Error loading Slider.bmp file", true},
    {&shell.things, "Items.bmp", "Error loading Items.bmp file", true},
    {&shell.heads[0], sexsheets[0][0], nullptr, true},
    {&shell.heads[1], sexsheets[0][1], nullptr, true},
    {&shell.heads[2], sexsheets[0][2], nullptr, true},
    {&shell.heads[3], sexsheets[0][3], nullptr, true},
    {&shell.heads[4], sexsheets[0][4], nullptr, true},
    {&shell.equips[1], sexsheets[0][5], nullptr, true},
    {&shell.equips[2], "Legs.bmp", nullptr, true},
    {&shell.equips[3], "feet.bmp", nullptr, true},
    {&shell.equips[4], "Weapons.bmp", nullptr, true},
    {&shell.chest, "Chest.bmp", "Error loading Chest.bmp file", true},
    {&shell.healthsheet, "Health.bmp", "Error loading Health.bmp file", true},
    {&shell.block, "Block.bmp", "Error loading Block.bmp file", true},
    {&shell.quorvellogo[0], "Quorvel0.bmp", nullptr, true},
    {&shell.quorvellogo[1], "Quorvel1.bmp", nullptr, true},
    {&shell.quorvellogo[2], "Quorvel2.bmp", nullptr, true},
    {&shell.quorvellogo[3], "Quorvel3.bmp", nullptr, true},
    {&shell.quorvellogo[4], "Quorvel4.bmp", nullptr, true},
    {&shell.menu, "Menu.bmp", "Error loading Menu.bmp file", true},
    {&shell.noyes, "noyes.bmp", "Error loading noyes.bmp file", true},
    {&shell.mainbutt, "MButtons1.bmp", "Error loading MButtons1.bmp file", true},
    {&shell.igbutt, "MButtons2.bmp", "Error loading MButtons2.bmp file", true},
    {&shell.chara, "Chara.bmp", "Error loading Chara.bmp file", true},
    {&shell.ammo, "ammo.bmp", "Error loading ammo.bmp file", true},
    {&shell.book, "journal.bmp", "Error loading journal.bmp file", true},
    {&shell.steal, "steal.bmp", "Error Loading steal.bmp", false},
};

struct Sound {
  SAMPLE** into;
  const char* file;
};
const Sound sounds[] = {
    {&shell.sfx[0], "footstep.wav"},  {&shell.sfx[1], "spellcast.wav"},
    {&shell.sfx[2], "hit.wav"},       {&shell.sfx[3], "swing.wav"},
    {&shell.sfx[4], "door.wav"},      {&shell.sfx[5], "armor.wav"},
    {&shell.sfx[6], "dmgspell.wav"},  {&shell.sfx[7], "mine.wav"},
    {&shell.sfx[8], "mineyay.wav"},   {&shell.music[0], "yinyang.wav"},
    {&shell.music[1], "dungeon.wav"}, {&shell.music[2], "kesh.wav"},
    {&shell.splash, "splash.wav"},
};

// Ends start-up: back to text mode when asked, then the message box. Always 0.
int fail(const char* message, bool textmode) {
  if (textmode) plat::set_text_mode();
  messagebox(message);
  if (shell.healthsheet) destroy_bitmap(shell.healthsheet);
  shell.healthsheet = nullptr;
  return 0;
}

bool load(const Picture& p) {
  *p.into = loadpicture(p.file);
  if (*p.into) return true;
  std::string text = p.message ? p.message : std::string("Error loading ") + p.file + " file";
  fail(text.c_str(), p.textmode);
  return false;
}

// A new bitmap cleared to the mask colour, or null.
BITMAP* blank(int w, int h) {
  BITMAP* b = create_bitmap(w, h);
  if (b) clear_to_color(b, makecol(255, 0, 255));
  return b;
}

// `into` = a new w x h bitmap holding `from` turned clockwise by n eighths of a turn.
bool turned(BITMAP*& into, BITMAP* from, int w, int h, int n) {
  into = blank(w, h);
  if (!into) return false;
  rotate_sprite(into, from, 0, 0, itofix(n * 32));
  return true;
}

// The player's eight pictures: avatar[n] is avatar[0] turned by n x 45 degrees.
bool makeavatar() {
  for (int n = 1; n < 8; ++n)
    if (!turned(shell.avatar[n], shell.avatar[0], 30, 30, n)) return false;
  return true;
}

// The sword swing: four frames from "mattack.bmp", each turned into the seven other
// directions.
int makesword() {
  BITMAP* sheet = loadpicture("mattack.bmp");
  if (!sheet) return fail("Error loading mattack.bmp file", true);
  bool ok = true;
  for (int f = 0; f < 4; ++f) ok = (shell.sword[f] = grabframe(sheet, 80, 80, 0, 0, 4, f)) && ok;
  destroy_bitmap(sheet);
  for (int f = 0; f < 4 && ok; ++f)
    for (int n = 1; n < 8 && ok; ++n)
      ok = turned(shell.sword[n * 4 + f], shell.sword[f], 80, 80, n);
  return ok ? 1 : fail("Error creating the sword pictures", true);
}

void startupdefaults() {
  data.Players.level = 1;
  data.Players.armorClass = 0;
  data.Players.health = 30;
  data.Players.maxHealth = 30;
}

void activatornames() {
  auto name = [](int type, const char* text) {
    std::strncpy(world.Activators[type], text, sizeof world.Activators[type] - 1);
  };
  name(3, "Wooden Stool");
  for (int bed : {1, 2, 4, 5}) name(bed, "Bed");
  name(act::chest, "Wooden Chest");
  name(act::ore, "Iron Ore");
  name(act::tree, "Oak Tree");
  name(20, "Bedroll");
  name(21, "Bedroll");
}

void startinginventory() {
  goods.Inventorys.items[0] = 1;
  goods.Inventorys.items[1] = 2;
  goods.Inventorys.items[2] = 4;
  goods.Inventorys.count = 3;
}

void playerframes() {
  data.Players.headFrame = 0;
  data.Players.torsoFrame = 1;
  data.Players.legsFrame = 1;
  data.Players.feetFrame = 1;
  data.Players.weaponFrame = 0;
  data.Players.selectedSpell = 1;
  data.Players.shieldFrame = 0;
}

}  // namespace

const char* usesheets(int32_t sex) {
  int s = sex == 1 ? 1 : 0;
  if (s == shell.sheetsex) return nullptr;
  // All six are loaded before any is replaced, so a missing one leaves the set in use whole.
  BITMAP* loaded[6] = {};
  for (int k = 0; k < 6; ++k) {
    loaded[k] = loadpicture(sexsheets[s][k]);
    if (!loaded[k]) {
      for (BITMAP* b : loaded)
        if (b) destroy_bitmap(b);
      return sexsheets[s][k];
    }
  }
  BITMAP** into[6] = {&shell.heads[0], &shell.heads[1], &shell.heads[2],
                      &shell.heads[3], &shell.heads[4], &shell.equips[1]};
  for (int k = 0; k < 6; ++k) {
    if (*into[k]) destroy_bitmap(*into[k]);
    *into[k] = loaded[k];
  }
  shell.sheetsex = s;
  return nullptr;
}

int init() {
  // The loading picture shows while the rest loads. The screen is only reached through the
  // back buffer, so the buffer is made first.
  shell.buffer = create_bitmap(1024, 768);
  if (!shell.buffer) return fail("Error creating the screen buffer", true);
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  if (!load({&shell.loading, "Loading.bmp", "Error loading bitmap file", true})) return 0;
  const places::Place& at = places::at(places::loading_picture);
  blit(shell.loading, shell.buffer, 0, 0, at.x0, at.y0, shell.loading->w, shell.loading->h);
  plat::present(shell.buffer);
  clear_to_color(shell.buffer, makecol(0, 0, 0));

  if (!load({&shell.tiles, "Kavrtiles1.bmp", "Error loading tiles.bmp file", true})) return 0;
  if (!load({&shell.statics, "Statics.bmp", "Error loading Statics.bmp file", true})) return 0;
  shell.barter = create_bitmap(2, 2);
  shell.spellsk = create_bitmap(2, 2);
  if (!shell.barter || !shell.spellsk) return fail("Error creating the blank pictures", true);
  clear_to_color(shell.barter, makecol(0, 0, 0));
  clear_to_color(shell.spellsk, makecol(0, 0, 0));
  for (const Picture& p : firstpictures)
    if (!load(p)) return 0;
  if (!makeavatar()) return fail("Error creating the player pictures", true);
  if (!makesword()) return 0;
  for (const Picture& p : laterpictures)
    if (!load(p)) return 0;
  shell.sheetsex = 0;
  findbackdrop();

  for (const Sound& s : sounds)
    if (!(*s.into = plat::load_sound(s.file))) return fail("Error loading sounds", false);

  shell.statbar = grabframe(shell.healthsheet, 100, 15, 0, 0, 1, 0);
  shell.stream[0] = grabframe(shell.healthsheet, 1, 15, 101, 0, 1, 0);
  shell.stream[1] = grabframe(shell.healthsheet, 1, 15, 102, 0, 1, 0);
  destroy_bitmap(shell.healthsheet);
  shell.healthsheet = nullptr;
  if (!shell.statbar || !shell.stream[0] || !shell.stream[1])
    return fail("Error creating the status bars", true);

  startupdefaults();
  activatornames();
  startinginventory();
  int alive = clampto(data.UsedNpcs, PEOPLE);
  for (int i = 0; i < alive; ++i) people.Peoples[i].state = 1;
  assignItemFrames();
  playerframes();
  // The game draws its text with textprintf_ex and a background of -1; this makes the
  // library's older text calls transparent too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  text_mode(-1);
#pragma GCC diagnostic pop
  data.Players.journalCount = 0;
  return 1;
}

namespace {
void release(BITMAP*& b) {
  if (b) destroy_bitmap(b);
  b = nullptr;
}
}  // namespace

void releasesplash() {
  for (BITMAP*& b : shell.quorvellogo) release(b);
}

void releasemenus() {
  for (BITMAP** b : {&shell.menu, &shell.mainbutt, &shell.chara, &shell.noyes, &shell.guy})
    release(*b);
  if (shell.splash) {
    plat::stop(shell.splash);
    plat::destroy_sound(shell.splash);
  }
  shell.splash = nullptr;
}

SAMPLE* usetrack(int k) {
  if (k < 0 || k > 2) return nullptr;
  if (shell.music[k]) return shell.music[k];
  for (const Sound& s : sounds)
    if (s.into == &shell.music[k] && !(shell.music[k] = plat::load_sound(s.file)))
      plat::message("Error loading sounds");
  return shell.music[k];
}

void keeptrack(int k) {
  for (int j = 0; j < 3; ++j) {
    if (j == k || !shell.music[j]) continue;
    plat::stop(shell.music[j]);
    plat::destroy_sound(shell.music[j]);
    shell.music[j] = nullptr;
  }
}

}  // namespace game
