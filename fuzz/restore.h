// Every run of a fuzz target starts from one state, kept once after the world, the pictures
// and the sounds are loaded, and put back before each input: every global of the game
// (the tables, counters, flags and picture and sound pointers of each folder's globals.cpp,
// the state source files keep to themselves: the random generator, the save image, the
// barter and container screens' choices), the pixels of every picture made by then, the
// headless backend's state (clock, input script, recording, logs, frame count), the files
// of the working folder; pictures and sounds made since are freed.
//
// Tables of more than a few pages are mapped copy-on-write from a memory file of their kept
// bytes; putting them back lets the touched pages go, so an input pays only for the pages
// it touched.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Keeps the state now (once; a second call keeps the state anew).
void keep();
// Puts the kept state back.
void putback();

// Names a file of the working folder that a target writes in place (putback() writes it
// again as kept, or removes it).
void wrote(const char* name);

// The names of the globals kept (as the source names them), for the check that none is
// missed.
std::vector<std::string> keptnames();

// A hash of each part of the state (its name, its hash), for showing that an input leaves
// nothing behind: pictures by their size and pixels, not by their address.
std::vector<std::pair<std::string, uint64_t>> fingerprint();

}  // namespace fuzz
