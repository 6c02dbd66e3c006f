// What every fuzz target shares: a private working folder made once per process with the
// placeholder pictures and sounds and the reference world's files in it, the start of a
// run on the headless backend, and a short tour of play through the cells of the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Enters this process's private working folder, made on the first call (pictures, sounds
// and the reference world's seven files are written there then).
void enter();

// The bytes of one of the reference world's files (refworld::File), as first written.
const std::string& reference(int file);

// The start of every run: every global back to its start value, the headless clock at 0
// with no input, the library up with 32-bit colour.
void begin();

// Writes a file whole.
void writefile(const char* name, const void* data, std::size_t size);

// The data files, then the graphics mode and the pictures. false when start-up would end
// the program (its message has been given).
bool startworld();

// Loads an input script into the headless backend and starts its clock at 0.
void script(const char* text);

// Plays up to `frames` frames in the current cell under a wandering input script (walking,
// talking, activating, striking, casting, opening the inventory and the journal). Stops
// when the script ends, when a screen is still waiting at its end, or when the game ends.
void play(int frames);

// Builds every cell that can be built, talks to up to two of its people (asks about their
// topics, barters, bribes, joins, leaves) and plays a few frames in it: about `total`
// frames of play in all, at least 2 a cell.
void tour(int total);

}  // namespace fuzz
