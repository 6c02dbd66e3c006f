// Every run of a fuzz target starts from one state, kept once after the world, the pictures
// and the sounds are loaded, and put back before each input: every global of the game
// (the tables, counters, flags and picture and sound pointers of each folder's globals.cpp,
// the state source files keep to themselves: the random generator, the save image, the
// barter and container screens' choices), the pixels of every picture made by then, the
// headless backend's state (clock, input script, recording, logs, frame count), the files
// of the working folder; pictures and sounds made since are freed (pictures into a pool,
// for the next picture of the same size).
//
// Tables of more than a few pages are mapped copy-on-write from a memory file of their kept
// bytes; putting them back lets the touched pages go, so an input pays only for the pages
// it touched (but for those a target names to copywhole()).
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

// Names tables (by their first byte) that every input of a target writes whole, such as
// those a save load fills: keep() copies them instead of mapping them, and putback() copies
// them back. Writing a mapped page costs a fault and a page's copy, and letting it go a
// system call: for a table written whole, a plain copy is several times cheaper.
void copywhole(std::initializer_list<const void*> tables);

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

// The names of the globals kept (as the source names them), for the check that none is
// missed.
std::vector<std::string> keptnames();

// A hash of each part of the state (its name, its hash), for showing that an input leaves
// nothing behind: pictures by their size and pixels, not by their address.
std::vector<std::pair<std::string, uint64_t>> fingerprint();

}  // namespace fuzz
