// How the C library's heap gives memory back, for both backends' init_system().
#pragma once

#include <malloc.h>

namespace plat {

// Blocks of 128 KiB and more (pictures, sounds, a cell's picture) get pages of their own from
// the system and give them back whole when freed. The C library would otherwise raise that
// size to the largest block freed so far (the main menu's backdrop once play starts, a
// cell's picture on a change of cell), and the pictures freed below it would stay resident
// in its heap.
inline void givesbackpictures() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

}  // namespace plat
