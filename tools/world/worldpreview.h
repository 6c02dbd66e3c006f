// Pictures of a world's cells: each cell drawn to a PNG with the game's sheets, or with
// plain colour blocks where a sheet cannot be read, and the references written on top.
#pragma once

#include <string>
#include <vector>

#include "worldimage.h"

namespace worldkit {

struct PreviewOptions {
  std::string sheets;   // the folder of Kavrtiles1.bmp, Statics.bmp, Activates.bmp, npcs.bmp
  bool labels = true;   // write door, chest and NPC numbers on their tiles
};

// Writes "cell-NNN.png" into `outdir` for every cell that holds anything. false with
// *error when a picture cannot be written; *written lists the files made.
bool preview(const World& w, const std::string& outdir, const PreviewOptions& options,
             std::vector<std::string>* written, std::string* error);

}  // namespace worldkit
