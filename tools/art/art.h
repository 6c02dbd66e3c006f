// The artwork and sound generator: one function per group of files, all writing into the
// output folder; the preview mode composes pictures the way the game does.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

// Writes `b` as `name` into the output folder (and remembers it for the previews). Returns
// false when the file could not be written.
bool output(BITMAP* b, const std::string& name);
const std::string& outdir();

// Each group of pictures and sounds.
bool groundtiles();  // Kavrtiles1.bmp
bool statics();      // Statics.bmp
bool activators();   // Activates.bmp
bool people();       // npcs.bmp, TestPlayer.bmp, Loadarrow.bmp, Block.bmp
bool doll();         // the heads, Torso, FTorso, Legs, feet, Weapons, Shields, ammo
bool icons();        // Items.bmp
bool effects();      // mattack, Blood, spells, spellhit, Health, Mouse, steal, Slider
bool panels();       // the panels of the places table
bool screens();      // Backdrop, Menu, Quorvel0..4, Loading
bool sounds();       // the thirteen WAV files

// Preview mode: composes the paper-doll figure, a mock frame and labelled sheets from the
// generated files into `dir` (BMP; the preview script turns them into PNG).
bool preview(const std::string& dir);

}  // namespace art
