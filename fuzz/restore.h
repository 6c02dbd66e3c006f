// Every run of a fuzz target starts from one state, kept once after the world, the pictures
// and the sounds are loaded, and put back before each input: the game's state (each
// folder's state object whole: its tables, counters, flags and picture and sound handles),
// the pixels of every picture made by then, the headless backend's state (clock, input
// script, recording, logs, frame count), the files of the working folder; pictures and
// sounds made since are freed (pictures into a pool, for the next picture of the same size).
//
// The pages of a state (but its first and last) are mapped copy-on-write from a memory file
// of their kept bytes; putting them back lets the touched pages go, so an input pays only
// for the pages it touched (but for the tables a target names to copywhole()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Keeps the state now (once; a second call keeps the state anew).
void keep();
// Puts the kept state back.
void putback();

// Names tables of the game's state that every input of a target writes whole, such as those
// a save load fills: keep() copies them instead of mapping them, and putback() copies them
// back. Writing a mapped page costs a fault and a page's copy, and letting it go a system
// call: for a table written whole, a plain copy is several times cheaper.
struct Table {
  const void* at;
  std::size_t size;
};
void copywhole(std::initializer_list<Table> tables);

// Names a file of the working folder that a target writes in place (putback() writes it
// again as kept, or removes it).
void wrote(const char* name);
// Writes an input as the whole of file `name` (putback() puts the file back as kept, or
// removes it). A file that was kept is written only where it differs from what was kept,
// and put back likewise: an input that changes a few bytes of a large file costs little.
void writeinput(const char* name, const void* data, std::size_t size);
// Writes `size` bytes as the whole of file `name`, over the bytes it has (no new file, so a
// file in a memory file system keeps its pages), then cut to that length. false on an error.
bool writeover(const char* name, const void* data, std::size_t size);

// The names of the globals kept (as the source names them: each folder's state object),
// for the check that none is missed.
std::vector<std::string> keptnames();

// A hash of each part of the state (its name, its hash), for showing that an input leaves
// nothing behind: pictures by their size and pixels, not by their address.
std::vector<std::pair<std::string, uint64_t>> fingerprint();

}  // namespace fuzz
