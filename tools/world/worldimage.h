// The world as the game reads it: every record of the six data files and the banner file,
// byte for byte, with the counters and the shape of each file (a file shorter or longer
// than its layout keeps that shape through a round trip).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "story/story.h"
#include "world/world.h"

namespace worldkit {

using game::Cell;
using game::Chest;
using game::Door;
using game::Item;
using game::NPC;
using game::Quest;
using game::Spell;
using game::Topic;

constexpr int RECORDS = 1000;  // every table holds 1000 records

// The files: the six data files in the order the game reads them, the banner file, and the
// welcome entries (a world's folder may lack the banner and the welcome file).
enum FileId { WORLDFILE, OBJECTS, PEOPLE, TALK, MAGIC, QUESTS, BANNER, WELCOME, FILES };
extern const char* const filenames[FILES];  // "ZEDOZA.ovd" ... "real.ovd", "Welcome.ovd"

// How a file departs from its layout: cut short, or followed by bytes the game never reads.
struct FileShape {
  long long length = -1;  // the file's length when it is shorter than its layout; -1 = whole
  std::string trailing;   // bytes after the layout
};

struct World {
  int32_t usedCells, usedDoors, usedChests;
  Cell cells[RECORDS];
  Door doors[RECORDS];
  Chest chests[RECORDS];
  int32_t usedArray;
  int32_t usedObjects;
  Item items[RECORDS];
  int32_t usedNpcs;
  NPC npcs[RECORDS];
  int32_t usedTopics;
  Topic topics[RECORDS];
  char scripts[RECORDS][game::SCRIPTLEN];
  int32_t usedSpells;
  Spell spells[RECORDS];
  int32_t usedQuests;
  Quest quests[RECORDS];
  int32_t bannerNumber;  // the banner file's first word: read and ignored by the game
  char banner[100];
  game::Welcome welcome;  // count -1: the world gives no welcome entries of its own
  FileShape shape[FILES];
};

// A zeroed world (about 21 MB, on the heap) that gives no welcome entries of its own.
std::unique_ptr<World> newworld();

// Size of a file's layout in bytes.
long long layoutsize(FileId f);

// The bytes of one file as the world holds it (shape applied).
std::string filebytes(const World& w, FileId f);
// Fills the file's part of the world from its bytes, whatever they are: a short file leaves
// the rest zero, bytes past the layout are kept as trailing bytes.
void loadbytes(World& w, FileId f, const std::string& bytes);

// Whether every byte of a record is zero.
bool blank(const void* record, std::size_t size);
template <class T>
bool blank(const T& r) {
  return blank(&r, sizeof r);
}

// The counter a file would get from its records: one past the last record in use (0 when
// none is).
int32_t usedcount(const World& w, int which);
// Counter numbers for usedcount and the source's "counts".
enum Counter {
  C_CELLS, C_DOORS, C_CHESTS, C_ARRAY, C_OBJECTS, C_NPCS, C_TOPICS, C_SPELLS, C_QUESTS, COUNTERS
};
extern const char* const counternames[COUNTERS];  // "UsedCells" ...
int32_t& counter(World& w, int which);
int32_t counter(const World& w, int which);

// --- files on disk ---

// How reading a file went.
enum ReadResult { READ_OK, READ_MISSING, READ_FAILED };
// Reads a whole regular file of at most `limit` bytes. What is not a regular file (a
// folder, a FIFO, a device) is refused without being opened for reading, so nothing blocks.
// READ_MISSING when nothing is at the path; READ_FAILED with *why ("is a folder, not a
// file", "is 9000000 bytes long; at most ... are read") when something is but cannot be read.
ReadResult readfile(const std::string& path, std::size_t limit, std::string* out,
                    std::string* why);
// Reads a whole regular file of any size. false when it cannot.
bool readwhole(const std::string& path, std::string* out);
// "8 MB (8388608 bytes)": a size limit for messages.
std::string sizelimit(std::size_t bytes);

// Writes files so that either all of them are complete or none is changed: each goes to a
// new temporary beside its target (a name nobody can guess, created exclusively, never
// through a symbolic link), and only when all are written are they renamed into place; the
// old files are kept under second names until the last rename, and put back when one fails.
// A symbolic link at a target is replaced, never followed. On failure nothing of the write
// is left and *error says why.
struct OutFile {
  std::string path;
  std::string bytes;
};
bool writeall(const std::vector<OutFile>& files, std::string* error);
// For tests: the rename of the file at this index fails, as on a full or broken disk (-1:
// none does).
extern int failrenameat;

// How far a data file may run past its layout: its bytes there are kept (in hex) in the
// source's world.json. Longer files are refused.
constexpr std::size_t TRAILINGLIMIT = 8u << 20;

// Reads the files of folder `dir` into `w`. Missing files are named in *missing (the banner
// file may be missing: its readers go on without it); a missing welcome file is a world that
// gives no welcome entries of its own, as the game reads it, and is not named. Files that
// are there but cannot be read (a folder, a FIFO, too long, no permission) are named in
// *unreadable, with why. Either kind is read as zero bytes.
void readdata(const std::string& dir, World& w, std::vector<std::string>* missing,
              std::vector<std::pair<std::string, std::string>>* unreadable = nullptr);
// Writes the files into `dir` (all or nothing).
bool writedata(const std::string& dir, const World& w, std::string* error);

}  // namespace worldkit
