// The reference world: cells 0, 1, 2 and 12 (the quest transport's cell).
#include "robustness/refworld.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "story/story.h"
#include "support/worldfiles.h"
#include "world/world.h"

namespace refworld {

using namespace game;

// The pieces of memory that make up file `f`, as address and byte length. The addresses are those
// of the live globals, so a caller sees their current contents. The arrays are given whole,
// records past the used count included, and a number that is no file gives an empty list.
std::vector<Block> blocks(int f) {
  switch (f) {
    case World:
      return {{&data.UsedCells, 4},
              {&data.UsedDoors, 4},
              {&data.UsedChests, 4},
              {world.Cells, sizeof world.Cells},
              {world.Doors, sizeof world.Doors},
              {goods.Chests, sizeof goods.Chests},
              {&data.UsedArray, 4}};
    case Objects:
      return {{&data.UsedObjects, 4}, {goods.Items, sizeof goods.Items}};
    case People:
      return {{&data.UsedNpcs, 4}, {people.NPCs, sizeof people.NPCs}};
    case Talk:
      return {{&data.UsedTopics, 4},
              {dialogue.Topics, sizeof dialogue.Topics},
              {story.scripts, sizeof story.scripts}};
    case Magic:
      return {{&data.UsedSpells, 4}, {people.Spells, sizeof people.Spells}};
    case QuestFile:
      return {{&data.UsedQuests, 4}, {story.Quests, sizeof story.Quests}};
    default:
      return {};
  }
}

// Ends with -1, so a loop can stop there without a count. A cell added to or taken from fill() has
// to be changed here too.
const int cells[] = {0, 1, 2, 12, -1};

// The world file's name is taken from `data` at each call. The others come from a table indexed by
// `f` without a check, so its order must follow the file numbers and `f` must stay below FILES.
const char* filename(int f) {
  static const char* const names[FILES] = {nullptr,     "OBJECTS.ovd", "PEOPLE.ovd", "TALK.ovd",
                                           "Magic.ovd", "Quests.ovd",  "real.ovd"};
  return f == World ? data.FileName : names[f];
}

namespace {

// N is deduced from the array itself, so a plain pointer does not compile here. A text longer than
// N - 1 is cut; the zeros written first end it and wipe what a longer, older text left behind.
template <std::size_t N>
void text(char (&to)[N], const char* from) {
  std::memset(to, 0, N);
  std::strncpy(to, from, N - 1);
}

// Clears the record first, so neighbours, activators and static tiles must be set after this call.
// The ground repeats three tiles: with `ground` 4 the map runs 4, 5, 6, 4 and so on.
Cell& cell(int n, int w, int h, const char* name, int ground) {
  Cell& c = world.Cells[n];
  std::memset(&c, 0, sizeof c);
  c.width = w;
  c.height = h;
  text(c.name, name);
  for (int k = 0; k < w * h; ++k) c.tileMap[k] = ground + k % 3;
  return c;
}

// Activator `type` referring to record `ref` on tile (col, row).
void put(Cell& c, int col, int row, int type, int ref = 0) {
  // Tiles are stored row by row at the cell's own width, so tile (5, 4) of the cellar, 11 wide, is
  // 4 * 11 + 5 = 49. Nothing checks the range, and a second call for the same tile replaces the
  // first.
  int k = row * c.width + col;
  c.activatorMap[k] = type;
  c.refMap[k] = ref;
}

void npc(int n, const char* name, int health, int hostility, int type, int level,
         std::initializer_list<int> items = {}) {
  NPC& p = people.NPCs[n];
  std::memset(&p, 0, sizeof p);
  text(p.name, name);
  p.health = health;
  p.hostility = hostility;
  p.type = type;
  p.level = level;
  p.disposition = 50;
  // The faction follows from the type, so a guard cannot be made without it.
  p.faction = type == npctype::guard ? 2 : 0;
  int k = 0;
  // Items fill the slots from 0 and the rest stay 0 from the clearing; the list must not be longer
  // than the array.
  for (int id : items) p.items[k++] = id;
}

void item(int n, const char* name, int type, int value, int damage, int armor, int subtype,
          int frame) {
  Item& it = goods.Items[n];
  std::memset(&it, 0, sizeof it);
  text(it.name, name);
  it.type = type;
  it.value = value;
  it.damage = damage;
  it.armor = armor;
  it.subtype = subtype;
  it.frame = frame;
  it.weight = 1;
}

// Topic and script share the number `n`, which is what ties a topic to its script.
void topic(int n, const char* name, int npctype, const char* script) {
  text(dialogue.Topics[n].name, name);
  dialogue.Topics[n].npcType = npctype;
  text(story.scripts[n], script);
}

// The record is not cleared first: a field not set here keeps its old value.
void spell(int n, const char* name, int graphic, int kind, int magnitude, int target) {
  Spell& s = people.Spells[n];
  text(s.name, name);
  s.graphic = graphic;
  s.kind = kind;
  s.magnitude = magnitude;
  s.target = target;
}

void quest(int n, int stages, const char* script) {
  text(story.Quests[n].reserved, "quest");
  story.Quests[n].stageCount = stages;
  text(story.Quests[n].script, script);
}


}  // namespace

// Sets records by fixed number in the globals and leaves the others as they were. The numbers
// given to put() must agree with the doors, chests and people set further down.
void fill() {
  // Cell 0: the house, with one of every activator that a room can hold.
  Cell& home = cell(0, 8, 7, "Home", 0);
  for (int k = 0; k < 8; ++k) home.staticMap[k] = 1 + k % 4;  // the top wall
  // Index 20 is tile (4, 2), as 2 * 8 + 4 = 20 in a cell 8 wide.
  home.staticMap[20] = 20;
  put(home, 1, 1, 1);  // bed
  put(home, 2, 1, act::stool);
  put(home, 3, 1, act::chest, 1);  // an owned chest
  put(home, 4, 1, act::ore);
  put(home, 5, 1, act::tree);
  put(home, 6, 1, act::forge);
  put(home, 1, 3, 11, 1);  // the merchant
  put(home, 2, 3, 12, 2);  // a body
  put(home, 3, 3, 30, 6);  // a beggar
  put(home, 4, 4, act::horseleft);
  put(home, 5, 4, act::horseright);
  // Door record 1 is {1, 8, 1}: counted from 1, that is tile (0, 7) of the cellar.
  put(home, 7, 5, 6, 1);  // door to the cellar
  put(home, 6, 5, act::passworddoor, 2);
  put(home, 5, 5, act::questdoor, 3);
  put(home, 1, 5, 2);  // bed
  home.east = 2;
  home.south = 1;

  // Cell 1: a dungeon larger than the view, with a hostile person and a free chest.
  Cell& cellar = cell(1, 11, 9, "Cellar", 4);
  cellar.dungeon = 1;
  // Replaces the first row of the ground that cell() laid, giving 24, 25, 26, 27, 24 and so on.
  for (int k = 0; k < 11; ++k) cellar.tileMap[k] = 24 + k % 4;  // solid ground along the top
  put(cellar, 5, 4, 13, 3);
  put(cellar, 9, 7, act::chest, 2);
  put(cellar, 1, 8, 7, 0);    // door back home
  put(cellar, 10, 8, 23, 4);  // door to the yard
  put(cellar, 3, 6, 15);
  cellar.north = 0;

  // Cell 2: a yard smaller than the view with a guard.
  Cell& yard = cell(2, 5, 4, "Yard", 8);
  put(yard, 2, 2, 11, 4);
  put(yard, 4, 3, 28, 5);
  put(yard, 0, 0, 8, 5);
  yard.west = 0;

  // Cell 12: where quests carry the player.
  Cell& hall = cell(12, 8, 7, "Hall", 12);
  put(hall, 3, 2, 32, 7);
  put(hall, 6, 6, 9, 6);

  // Doors: destination column and row (from 1) and cell.
  const Door doors[] = {{2, 2, 0}, {1, 8, 1},  {3, 3, 2}, {4, 4, 1},
                        {1, 1, 2}, {2, 1, 12}, {7, 6, 0}};
  // A door's place in the list is its record number, so a new one belongs at the end; put in
  // earlier, it would shift the doors that the cells refer to. The final count becomes UsedDoors.
  int nd = 0;
  for (const Door& d : doors) world.Doors[nd++] = d;
  // Slots not named are zero.
  goods.Chests[1] = Chest{{1, 4, 7}};
  goods.Chests[2] = Chest{{2, 3, 3, 6}};

  npc(1, "Mara the Merchant", 40, 0, npctype::merchant, 3, {1, 2, 3, 4, 5, 6});
  npc(2, "Old Bones", 0, 0, 1, 1, {7, 3});
  npc(3, "Cellar Rat", 12, 1, 2, 2, {7});
  npc(4, "Gate Guard", 60, 0, npctype::guard, 5);
  npc(5, "Captain", 80, 0, npctype::guard, 8);
  npc(6, "Beggar", 10, 0, npctype::beggar, 1);
  npc(7, "Sage", 30, 0, 6, 4);

  item(1, "Short Sword", itemtype::melee, 20, 5, 0, 0, 1);
  item(2, "Bow", itemtype::ranged, 30, 4, 0, 0, 2);
  item(3, "Arrows", itemtype::ammunition, 2, 2, 0, 0, 1);
  item(4, "Helmet", itemtype::armour, 15, 0, 2, 0, 1);
  item(5, "Buckler", itemtype::shield, 12, 0, 1, 0, 1);
  item(6, "Scroll of Fire", itemtype::scroll, 25, 0, 0, 0, 0);
  item(7, "Bread", itemtype::plain, 1, 0, 0, 0, 0);
  item(8, "Boots", itemtype::armour, 8, 0, 1, 3, 2);
  item(9, "Torch", itemtype::handitem, 3, 1, 0, 0, 3);
  item(10, "Great Axe", itemtype::melee2, 60, 9, 0, 0, 4);

  topic(0, "TRAINING", npctype::merchant,
        "if quest 1;display Training starts now.;addentry The maid will train me.;else;"
        "display Come back later.; ");
  topic(1, "WORK", npctype::merchant,
        "if gold 10;addgold 500;else;display You have the wrong purse.;addquest 3; ");
  topic(2, "NEWS", npctype::guard,
        "if dead 3;display The rat is dead.;ss 3 2;else;if item 7;display Bread!; ");
  topic(3, "HELP", npctype::beggar,
        "if noquest 4;addquest 4;display Find my cup.;else;if mqst 1;display Thanks.; ");
  topic(4, "SAGE", 6, "display Listen.;addentry The sage spoke.;addgold 1000; ");

  spell(0, "Fire Bolt", 0, 1, 8, 2);
  spell(1, "Heal", 1, 2, 10, 1);
  spell(2, "Light", 2, 3, 0, 1);
  spell(3, "Frost", 0, 1, 5, 2);

  quest(1, 3, "stage 0;setstage 1;stage 1;if cell 1;addentry I found the cellar.;setstage 2; ");
  quest(2, 2, "stage 0;if sleep 1;addentry I slept well.;setstage 1; ");
  // Both conditions can be met in this world: item 7, the bread, lies in chest 1 and is carried by
  // people 2 and 3, and person 3 is the cellar rat.
  quest(3, 3,
        "stage 1;if item 7;addentry I have bread.;setstage 2;stage 2;if dead 3;trans;setstage 3; ");
  quest(4, 2, "stage 1;if gold 500;addentry Rich.;setstage 2; ");

  // Counts reach past the highest number, not just the records set: 13 covers cell 12 with the
  // unset cells before it, and 11 objects are items 1 to 10 and the unset record 0.
  data.UsedCells = 13;
  data.UsedDoors = nd;
  data.UsedChests = 3;
  data.UsedArray = 0;
  data.UsedObjects = 11;
  data.UsedNpcs = 8;
  data.UsedTopics = 4;
  data.UsedSpells = 4;
  data.UsedQuests = 5;
}

void writefiles(const char* banner) { testsupport::writeworldfiles(banner); }

// The writer is passed only a banner and no records, so the globals have to be filled first.
void make() {
  fill();
  writefiles();
}

}  // namespace refworld
