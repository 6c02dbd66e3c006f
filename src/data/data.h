// Game data: the six data files and their load order, the player record, the save files,
// and the helpers every subsystem shares (checked table access, the random generator).
//
// Owns: its state `data` (the player, the editor's counters, the world file's name, the
// random generator, the save image), loadmap(), savegame()/loadgame().
#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// --- capacities: every table filled from the data files has 1000 slots ---
constexpr int CELLS = 1000;
constexpr int DOORS = 1000;
constexpr int CHESTS = 1000;
constexpr int npcs = 1000;
constexpr int topicnums = 1000;
constexpr int spellnums = 1000;
constexpr int ITEMS = 1000;       // the item table has no name of its own in the files
constexpr int QUESTS = 1000;      // nor the quest table
constexpr int SCRIPTLEN = 1000;   // bytes of one topic script text

// --- checked access to a table by an index that came from a file or a save ---

// The slot, or null when i is outside the table.
template <class T, std::size_t N>
inline T* slot(T (&table)[N], long long i) {
  return (i >= 0 && i < static_cast<long long>(N)) ? &table[i] : nullptr;
}
template <class T, std::size_t N>
inline const T* slot(const T (&table)[N], long long i) {
  return (i >= 0 && i < static_cast<long long>(N)) ? &table[i] : nullptr;
}
inline bool inrange(long long i, long long n) { return i >= 0 && i < n; }
// i limited to 0..hi.
inline int clampto(long long i, int hi) {
  return i < 0 ? 0 : (i > hi ? hi : static_cast<int>(i));
}
// v held within 32 bits. Sums of values from a data file or a save (levels, skills,
// damage, health, gold, armour, the bounty) are reckoned wide and held, so that no value of
// theirs can wrap.
inline int32_t held(long long v) {
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

// --- the player record (12572 bytes, written raw into save files) ---

enum Skill {
  Bludgeoning, Slash, Block, Ranged, Armor, Destruction, Healing, Conjuring, Deception,
  Alteration, Balance, Spy, Security, Speech, Consumer, Alchemy, Enchant, Craft, Rider, Cook,
  Lumberjack, Mine, Fisher, Grapple, Stitch, Scribe, UseRope,
  SKILLS
};
// The label of each skill on the statistics page, by skill number.
extern const char* const skillnames[SKILLS];

// The direction of a step, as Player.direction holds it (every step, edge, strike and shot
// of the player and of the people takes it).
namespace heading {
constexpr int east = 1, west = 2, south = 3, north = 4;
}

struct Player {
  int32_t posX, posY;        // position in the current cell, map pixels
  int32_t direction;         // a heading: 1 east, 2 west, 3 south, 4 north
  int32_t reserved12, reserved16;
  int32_t headFrame, torsoFrame, legsFrame, feetFrame;  // worn equipment frames
  int32_t weaponFrame;       // 0 = bare hands; item record wepnums[weaponFrame]
  int32_t level;
  int32_t armorClass;
  int32_t health, maxHealth;
  int32_t strength, agility, endurance, intelligence, wisdom, charisma;
  int32_t strengthMod, agilityMod, enduranceMod, intelligenceMod, wisdomMod, charismaMod;
  int32_t skills[SKILLS];
  int32_t majorSkills[8];    // skill numbers the class favours, most favoured first
  char name[100];
  char raceName[50];
  char className[50];
  int32_t race;              // 0 Human, 1 Elf, 2 Orc, 3 Dwarf, 4 Gnome-Elf
  int32_t classIndex;        // 0..10
  int32_t sex;               // 0 male, 1 female
  int32_t mana, maxMana;
  int32_t ammoFrame;         // readied ammunition frame; item record ammonums[ammoFrame]
  int32_t quiverFrame;       // 1 while ammunition is readied
  int32_t selectedSpell;     // spell cast by the cast key
  int32_t gold;
  int32_t knownSpellCount;
  int32_t knownSpells[1000];
  int32_t shieldFrame;       // 0 = no shield
  int32_t factions[10];      // factions joined, in order
  int32_t factionCount;
  int32_t reserved4532[6];
  int32_t journalCount;      // journal entries written
  int32_t experience;
  int32_t questCount;        // used entries of activeQuests
  int32_t activeQuests[1000];  // quests under way, in the order taken
  int32_t questStages[1000];   // stage of each quest, indexed by quest number
  int32_t bounty;            // gold owed for crimes; guards come for the player while > 0
};

static_assert(sizeof(Player) == 12572, "Player record is a file format");
static_assert(offsetof(Player, direction) == 8);
static_assert(offsetof(Player, headFrame) == 20);
static_assert(offsetof(Player, weaponFrame) == 36);
static_assert(offsetof(Player, level) == 40);
static_assert(offsetof(Player, armorClass) == 44);
static_assert(offsetof(Player, health) == 48);
static_assert(offsetof(Player, strength) == 56);
static_assert(offsetof(Player, charisma) == 76);
static_assert(offsetof(Player, strengthMod) == 80);
static_assert(offsetof(Player, wisdomMod) == 96);
static_assert(offsetof(Player, charismaMod) == 100);
static_assert(offsetof(Player, skills) == 104);
static_assert(offsetof(Player, skills) + 4 * Craft == 172);
static_assert(offsetof(Player, skills) + 4 * Lumberjack == 184);
static_assert(offsetof(Player, skills) + 4 * Mine == 188);
static_assert(offsetof(Player, majorSkills) == 212);
static_assert(offsetof(Player, name) == 244);
static_assert(offsetof(Player, raceName) == 344);
static_assert(offsetof(Player, className) == 394);
static_assert(offsetof(Player, race) == 444);
static_assert(offsetof(Player, classIndex) == 448);
static_assert(offsetof(Player, sex) == 452);
static_assert(offsetof(Player, mana) == 456);
static_assert(offsetof(Player, maxMana) == 460);
static_assert(offsetof(Player, ammoFrame) == 464);
static_assert(offsetof(Player, quiverFrame) == 468);
static_assert(offsetof(Player, selectedSpell) == 472);
static_assert(offsetof(Player, gold) == 476);
static_assert(offsetof(Player, knownSpellCount) == 480);
static_assert(offsetof(Player, knownSpells) == 484);
static_assert(offsetof(Player, shieldFrame) == 4484);
static_assert(offsetof(Player, factions) == 4488);
static_assert(offsetof(Player, factionCount) == 4528);
static_assert(offsetof(Player, reserved4532) == 4532);
static_assert(offsetof(Player, journalCount) == 4556);
static_assert(offsetof(Player, experience) == 4560);
static_assert(offsetof(Player, questCount) == 4564);
static_assert(offsetof(Player, activeQuests) == 4568);
static_assert(offsetof(Player, questStages) == 8568);
static_assert(offsetof(Player, bounty) == 12568);

// Attribute modifier: value / 4 truncated, minus 6.
inline int32_t attributemod(int32_t value) { return value / 4 - 6; }
// Sets each of the player's six modifiers from its attribute.
inline void setattributemods(Player& p) {
  p.strengthMod = attributemod(p.strength);
  p.agilityMod = attributemod(p.agility);
  p.enduranceMod = attributemod(p.endurance);
  p.intelligenceMod = attributemod(p.intelligence);
  p.wisdomMod = attributemod(p.wisdom);
  p.charismaMod = attributemod(p.charisma);
}

// --- the data files ---

// Reads the six data files into their tables in their order. 1 when all were read; 0 when
// one could not be opened (its message has been shown). A short file fills what it can.
int loadmap();
// Reads the optional "Welcome.ovd" into Welcomes (story.h) at the end of loadmap(): without
// the file the world gives no welcome entries of its own; a short file gives what it holds.
void readwelcome();

// Reads the world file's three counts, cells, doors, chests and trailing count into the
// given tables (any of them may be null to read past it). 1 on success, 0 when the file
// cannot be opened. Used by loadmap() and by the scripts that reload the world.
struct Cell;
struct Door;
struct Chest;
int readworldfile(Cell* cells, Door* doors, Chest* chests);

// The message shown when the world file (or another data file) could not be opened, called
// right after the failed open (it reads errno): "<file> not found. Visit <website> for file"
// when there is no such file, "<file> cannot be read: it is not a regular file" (or "it is
// larger than 128 MB", or the system's reason) when something else is there.
void notfoundmessage(const char* file);

// --- save files (ten slots "Save0.svg" .. "Save9.svg") ---

constexpr long SAVESIZE = 976792;
constexpr long SAVEHEADER = 200;  // the header's bytes; the blocks follow it
// One block of a save after its header: what it is called (in the tests' and the fuzz
// targets' reports), where it lies in the game's state and how many bytes it holds.
struct SaveBlock {
  const char* name;
  void* at;
  long size;
};
// The blocks of a save after its header, in file order (docs/save-file.md): saving writes
// them, loading reads them back, and whatever checks what a load gave walks them.
constexpr int SAVEBLOCKS = 10;
extern const SaveBlock saveblocks[SAVEBLOCKS];
// The save screen and the load screen list the ten slots with what each holds (read from
// the files when the screen opens); a digit key chooses a slot, Escape leaves.
// The save screen: a slot written, or nothing when the player left it with Escape.
void savegame();
// The load screen: 1 when a game was loaded, 0 when the player left it with Escape or the
// load failed.
int loadgame();
// The same, with `escape` the words under the keys for what Escape does there; *gaveup (when
// given) says whether the player left with Escape (or the panel could not be shown) rather
// than choosing a slot that did not load.
int loadgame(const char* escape, bool* gaveup);
// What those screens do once a slot is chosen. saveslot writes slot `digit` (0..9); false
// when it could not be written, the old save and its backup as they were. loadslot reads
// the slot, or its backup when the slot is refused, and puts the game it holds in place
// (its cell is not built: loadcell() does that): 0 when neither loads (nothing changed, the
// player told), 1 the slot, 2 its backup with the slot missing, 3 its backup with the slot
// damaged (the player told which).
bool saveslot(int digit);
int loadslot(int digit);
// The same without a file: the bytes a save of the game as it stands holds (SAVESIZE of
// them, good until the next save or load), and the game put in place from such bytes as
// loadslot() does from a slot's file (false, nothing changed, when they are refused).
const unsigned char* saveimage();
bool loadimage(const unsigned char* bytes, long size);

// --- the one random generator ---

// Seeds the generator (start-up, combat, casting and the cell builder seed it with the
// seam's time in seconds).
void seedrnd(unsigned seed);
// A non-negative pseudo-random number, 0..32767.
int rnd();

// --- settings (in memory for one run; see README) ---

// The game's web-site address, shown in the "not found" messages.
extern const char* const website;

// --- each folder's state ---
//
// A folder's state is one struct in its header, with the start value of each field as its
// default, and one object of it (`data` here; `world`, `people`, ... in the others). A field
// without a default starts at zero: the tables have none, since they start at zero as every
// static object does and an initialiser would write their megabytes at start-up (a page of
// a table that is never written is never made resident). So a state is only ever a static
// object: never one on the stack, and never a temporary.

// Copies n bytes from `from` over `to` a page of `to` at a time, only the pages that differ:
// a page of zeros never written stays untouched.
void copydiffering(void* to, const void* from, std::size_t n);
// Puts a folder's state back to its program-start value, as `state = T()` would at program
// start: from a second object of the state, made as the first was and never written, and
// writing only the pages that differ (resetall() does it for every folder).
template <class T>
void restart(T& state) {
  static const T fresh;
  copydiffering(&state, &fresh, sizeof(T));
}

// --- the state of this folder ---

struct DataState {
  DataState();
  // The player: zero at program start; start-up, creation and loading fill it.
  Player Players;
  // Name of the world file; every reader of the world file opens the name held here.
  char FileName[14] = "ZEDOZA.ovd";
  // The editor's counts of slots in use, kept as loadmap() read them (any value). Only
  // UsedNpcs and UsedTopics drive behaviour, and only through a bound check.
  int32_t UsedCells = 0, UsedDoors = 0, UsedChests = 0, UsedArray = 0;
  int32_t UsedObjects = 0, UsedNpcs = 0, UsedTopics = 0, UsedSpells = 0, UsedQuests = 0;
  // The random generator's state: seedrnd() sets it, rnd() steps it.
  unsigned rngstate = 1;
  // One image of a save file: what saving writes, and a file read before it is applied
  // (savefile.cpp; the slot lists of the save and load screens read each slot into it).
  unsigned char image[SAVESIZE];
  // For tests only (null in the game): called at each step of writing a slot, 0..3 after
  // each quarter of the file, 4 once it is flushed, 5 after the backup, 6 after the rename.
  // A true from steps 0..5 makes the save fail there.
  bool (*savefault)(int step) = nullptr;
};
extern DataState data;

// Resets every global of this subsystem to its program-start value.
void resetdata();

}  // namespace game
