// A small reference world for the robustness tests and the fuzz targets: a few cells that
// hold every kind of activator, people of every role, items of every kind, and topic and
// quest scripts that use every command; written as the six data files and the banner file.
// Needs no test framework.
#pragma once

#include <cstddef>
#include <vector>

namespace refworld {

// The seven files, in the order the game reads them (the banner is read by the menus).
enum File { World, Objects, People, Talk, Magic, QuestFile, Banner, FILES };
// The name a file is opened by (the world file: the name in FileName).
const char* filename(int f);

// The tables and counters file f fills, in file order, as the game's tables in memory.
struct Block {
  void* p;
  std::size_t size;
};
std::vector<Block> blocks(int f);

// Puts the reference world into the game's tables and counters (after resetall()).
void fill();
// Writes the tables and counters in memory into the seven files in the working folder,
// laid out exactly as the game reads them.
void writefiles(const char* banner = "Reference world");
// fill() then writefiles().
void make();

// The cells of the reference world that can be built, in order; ends with -1.
extern const int cells[];

}  // namespace refworld
