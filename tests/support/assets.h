// Placeholder pictures and sounds for tests: every file that init() loads, small, valid and
// of the sizes and frame layouts the game cuts them by, so that tests can run startup()
// with the real loader.
#pragma once

namespace testsupport {

// Writes every picture (BMP) and sound (WAV) that init() loads into the working folder, and
// the female head and torso sheets that creation and loading put in place of the male ones.
// Needs the library up with 32-bit colour (GameTest does that). The pictures are plain:
// each frame of a sheet is a coloured square on the transparent colour, panels are flat
// colours with their file name written on them; the back drop is opaque except for the
// 640 x 560 view window at (360, 50). The sounds are a few silent samples.
void makeassets();

// Colours of the frames of the three map sheets, for pixel checks of a drawn cell. Ground
// frame f fills its tile (walls aside: a dark band along every walled side); static frame
// f > 0 is a square at (8..31, 8..31) of the tile and activator frame t > 0 one at
// (56..71, 56..71); frame 0 of the statics and activators is empty. Each is seen at its
// probe point inside the 80 x 80 tile, which the player's figure (25..54) never covers.
int tilecolour(int frame);
int staticcolour(int frame);
int activatorcolour(int type);
struct Probe {
  int x, y;
};
constexpr Probe groundprobe{64, 16};
constexpr Probe staticprobe{20, 20};
constexpr Probe activatorprobe{64, 64};

}  // namespace testsupport
