// Definitions of the game-data globals and their program-start values.
#include <cstring>

#include "data/data.h"

namespace game {

// One name too few still compiles and leaves a null pointer at the end.
const char* const skillnames[SKILLS] = {
    "Bludgeoning", "Slash",    "Block",   "Ranged",     "Armor",    "Destruction", "Healing",
    "Conjuring",   "Deception", "Alteration", "Balance", "Spy",      "Security",    "Speech",
    "Consumer",    "Alchemy",  "Enchant", "Craft",      "Rider",    "Cook",        "Lumberjack",
    "Mine",        "Fisher",   "Grapple", "Stitch",     "Scribe",   "Use Rope"};

Player Players;
// Room for 13 characters and the NUL; readworldfile opens whatever name stands here.
char FileName[14] = "ZEDOZA.ovd";
int32_t UsedCells, UsedDoors, UsedChests, UsedArray;
int32_t UsedObjects, UsedNpcs, UsedTopics, UsedSpells, UsedQuests;

const char* const website = "https://zedoza.example.org";

// writeslot passes steps 0 to 6; true fails the save, except at 6, after the rename.
bool (*savefault)(int step) = nullptr;

void resetdata() {
  std::memset(&Players, 0, sizeof Players);
  std::strcpy(FileName, "ZEDOZA.ovd");
  // readcount keeps the old value when a file is too short to hold a count.
  UsedCells = UsedDoors = UsedChests = UsedArray = 0;
  UsedObjects = UsedNpcs = UsedTopics = UsedSpells = UsedQuests = 0;
  savefault = nullptr;
}

}  // namespace game
