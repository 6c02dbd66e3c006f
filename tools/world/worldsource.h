// The world source: a folder a person can read, diff and edit, compiled into the data files
// and written back from any data files.
//
//   world.json                 banner, the list of cells, counters (when not the usual ones)
//   cells/*.json               one Tiled map a cell: layers ground, static, activator, refs
//   tilesets/*.tsj             the Tiled tilesets of the game's picture sheets
//   world.tiled-project        the Tiled project: the folder, the object types, commands
//   objecttypes.json           the object types of the refs layer (door, chest, person ...)
//   doors.json chests.json items.json people.json spells.json    one record a line
//   topics.txt quests.txt      records with their scripts as plain text blocks
//
// docs/world-source.md describes every field.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "worldimage.h"

namespace worldkit {

// A fault in a world: where it is and what is wrong.
struct Problem {
  std::string file;   // source or data file
  int line = 0;       // 0 when the file has no lines (data files, maps)
  std::string place;  // "cell 3 (Brindle Square) tile (4, 2)", "topic 12", ...
  std::string text;
  bool warning = false;  // shown as a warning; the world still works as meant
};
// "file:line: place: text" (parts that are empty are left out), printable.
std::string format(const Problem& p);
// Text from a file made safe to print on a terminal: printable ASCII and printable UTF-8 as
// they are; control characters, DEL, C1 controls and bytes that are no UTF-8 as \xNN.
std::string printable(const std::string& text);

// Where the records of a compiled world came from.
enum Kind { K_CELL, K_DOOR, K_CHEST, K_ITEM, K_NPC, K_TOPIC, K_SPELL, K_QUEST, KINDS };
struct Location {
  std::string file;
  int line = 0;
};
struct SourceMap {
  std::string root;  // the world.json file
  Location at[KINDS][RECORDS];
  // The location of a record, or the file that would hold it.
  Location of(Kind k, int id) const;
  std::string fallback[KINDS];  // file of each kind when a record has no location
  // Where each line of a topic's script starts in the script's bytes, and its line in
  // topics.txt; empty for a script given in hex.
  std::vector<std::pair<std::size_t, int>> scriptlines[RECORDS];
  // The source line of byte `offset` of topic t's script; the topic's own line when unknown.
  int lineof(int topic, std::size_t offset) const;
  // The line of each cell's west, east, north and south property in its map (0 unknown).
  int edgeline[RECORDS][4] = {};
  // The line of world.json's "cells" (0 when it has none).
  int cellsline = 0;
};

// Names of the source files, relative to the source folder.
extern const char* const worldjson;   // "world.json"
extern const char* const kindfiles[KINDS];  // "" for cells (their files are listed), ...

// The largest source file read: far above any world's (a source decompiled from data files
// full of noise has files of 3 MB at most).
constexpr std::size_t SOURCELIMIT = 8u << 20;

// The source tile-layer conventions: gids of the three tilesets.
constexpr int GROUNDGID = 1, STATICGID = 1001, ACTIVATORGID = 2001;

// Compiles the source folder into `w`. false when it has faults (all of them in *errors).
// Only regular files inside the folder are read (a path that leads out of it, through
// "..", a symbolic link or from the root, is a fault), of SOURCELIMIT bytes at most; a file
// that is there but cannot be read is a fault, even where the file may be left out.
bool compilesource(const std::string& dir, World& w, SourceMap* map,
                   std::vector<Problem>* errors);

// Writes the source of `w` into folder `dir` (made when missing), with its Tiled files
// (tiledfiles()). `sheets` is the folder that holds the game's picture sheets, for the
// tilesets (relative paths are taken from the source folder); `tool` the zedoza-world the
// project's commands run. All files are written or none. false with *error on failure.
bool decompile(const World& w, const std::string& dir, const std::string& sheets,
               std::string* error, const std::string& tool = "zedoza-world");

// Makes the folders of a source in `dir` (cells, tilesets; refused when one is a symbolic
// link). false with *error when it cannot.
bool sourcefolders(const std::string& dir, std::string* error);
// The sheets a map is painted with: 0 ground, 1 statics, 2 activators.
constexpr int SHEETS = 3;
// What frame `frame` of a sheet means in the game, as its tile in the tileset says it: a
// class ("floor", "wall", "door", "chest", "person", ...) and a name ("wooden floor, house
// walls north and west", "wooden door").
struct TileMeaning {
  std::string kind;
  std::string name;
};
TileMeaning tilemeaning(int sheet, int frame);
// The object type of a reference on a tile with this activator: "door", "chest", "person",
// "quest door" (a plain tile: the door record a quest door beside it rewrites) or "ref".
const char* objecttype(int activator);

// The Tiled files of a source, beside world.json: the project and its object types.
extern const char* const PROJECTFILE;  // "world.tiled-project"
extern const char* const OBJECTTYPES;  // "objecttypes.json"
// The three tilesets of a source in `dir`, pointing at the picture sheets in `sheets`,
// every tile named and classed (tilemeaning()).
void tilesetfiles(const std::string& dir, const std::string& sheets, std::vector<OutFile>* out);
// The tilesets, the object types of the refs layer and the project with its commands
// "Check the world" and "Play the world", which run `tool`: a program's name (found on the
// PATH) or its path (written relative to `dir`, and run from there).
void tiledfiles(const std::string& dir, const std::string& sheets, const std::string& tool,
                std::vector<OutFile>* out);

// The starter world of `zedoza-world new`: its files, each a name relative to the source
// folder and its text (made at build time from tools/world/starter/); the last is {null,
// null}. The Tiled files are not among them (tiledfiles() writes them).
struct StarterFile {
  const char* name;
  const char* text;
};
extern const StarterFile starterfiles[];
// Writes the starter world into `dir`, with its Tiled files (tiledfiles(): the tilesets
// pointing at `sheets`, the commands running `tool`). All files or none.
bool writestarter(const std::string& dir, const std::string& sheets, std::string* error,
                  const std::string& tool = "zedoza-world");
// Writes the Tiled files of the source in `dir` anew. All or none.
bool writetiledfiles(const std::string& dir, const std::string& sheets, const std::string& tool,
                     std::string* error);

// Printable names used by both directions.
const char* npctypename(int type);      // "maid" for 2 ...; null for numbers without one
const char* itemtypename(int type);     // "melee" for 2 ...
const char* slotname(int subtype);      // "head" .. "feet"
const char* spellkindname(int kind);    // "damage", "heal"
const char* spelltargetname(int target);  // "self", "projectile"
const char* graphicname(int graphic);   // "fire", "healing", "frost", "lightning"
const char* hostilityname(int h);       // "peaceful", "hostile", "hunting"

}  // namespace worldkit
