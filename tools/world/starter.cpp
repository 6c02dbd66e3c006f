// `zedoza-world new`: the starter world written into a folder, with its tilesets.
#include <filesystem>
#include <string>
#include <vector>

#include "worldsource.h"

namespace worldkit {

bool writestarter(const std::string& dir, const std::string& sheets, std::string* error) {
  if (!sourcefolders(dir, error)) return false;
  std::vector<OutFile> out;
  for (const StarterFile* f = starterfiles; f->name; ++f)
    out.push_back({(std::filesystem::path(dir) / f->name).string(), f->text});
  tilesetfiles(dir, sheets, &out);
  return writeall(out, error);
}

}  // namespace worldkit
