// `zedoza-world new`: the starter world written into a folder, with its Tiled files; and
// `zedoza-world tiled`: the Tiled files of a source written anew.
#include <filesystem>
#include <string>
#include <vector>

#include "worldsource.h"

namespace worldkit {

bool writestarter(const std::string& dir, const std::string& sheets, std::string* error,
                  const std::string& tool) {
  if (!sourcefolders(dir, error)) return false;
  std::vector<OutFile> out;
  for (const StarterFile* f = starterfiles; f->name; ++f)
    out.push_back({(std::filesystem::path(dir) / f->name).string(), f->text});
  tiledfiles(dir, sheets, tool, &out);
  return writeall(out, error);
}

bool writetiledfiles(const std::string& dir, const std::string& sheets, const std::string& tool,
                     std::string* error) {
  if (!sourcefolders(dir, error)) return false;
  std::vector<OutFile> out;
  tiledfiles(dir, sheets, tool, &out);
  return writeall(out, error);
}

}  // namespace worldkit
