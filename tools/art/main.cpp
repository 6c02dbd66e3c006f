// zedoza-art: draws every picture and synthesises every sound the game loads, into a folder.
//   zedoza-art OUTDIR             write the game's BMP and WAV files into OUTDIR
//   zedoza-art OUTDIR --preview D also compose previews (the figure, a mock frame, labelled
//                                 sheets) from OUTDIR into D
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "art.h"

namespace art {

namespace {
std::string folder;
}

const std::string& outdir() { return folder; }

bool output(BITMAP* b, const std::string& name) {
  if (!b) {
    std::fprintf(stderr, "zedoza-art: could not draw %s\n", name.c_str());
    return false;
  }
  std::string path = folder + "/" + name;
  if (!save(b, path)) {
    std::fprintf(stderr, "zedoza-art: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace art

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
    std::fprintf(stderr, "usage: %s OUTDIR [--preview PREVIEWDIR]\n", argv[0]);
    return 2;
  }
  art::folder = argv[1];
  // Memory bitmaps and the built-in font only: no display, keyboard or sound is needed.
  if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) {
    std::fprintf(stderr, "zedoza-art: Allegro did not start\n");
    return 1;
  }
  set_color_depth(32);
  bool ok = art::groundtiles() && art::statics() && art::activators() && art::people() &&
            art::doll() && art::icons() && art::effects() && art::panels() && art::screens() &&
            art::sounds();
  if (ok && argc == 4) ok = art::preview(argv[3]);
  allegro_exit();
  return ok ? 0 : 1;
}
