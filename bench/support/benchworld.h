// The world the benchmark programs play in: either a run folder of the default world, or a
// synthetic world made here from the game's own record types (the largest possible cell with
// its people and horses, a start cell with a merchant beside the start, ten quests) with the
// test placeholders for every picture and sound.
#pragma once

#include <string>

namespace benchworld {

// Cells of the synthetic world.
constexpr int STARTCELL = 0;   // 10 x 8: the start tile, a merchant east of it, a maid
constexpr int BIGCELL = 1;     // 40 x 25 = 1000 tiles, 100 people (some hostile), horses
constexpr int MIDCELL = 2;     // 12 x 10, between the two: start <-> mid <-> big
constexpr int QUESTCOUNT = 10; // quests 10..19, for the quest check with ten active quests
constexpr int FIRSTQUEST = 10;
constexpr int SCRIPTTOPIC = 7; // a topic whose script pays, writes and tests, showing nothing

// Fills the game's tables with the synthetic world (after game::resetall()).
void filltables();
// Writes the six data files and "real.ovd" from the tables into the working folder.
void writedatafiles();
// Writes every picture and sound the game loads (the test placeholders, and the panels the
// screens load for themselves) into the working folder. Needs the library up.
void writepictures();
// A whole synthetic run folder in `dir` (made if missing): data files, pictures, sounds.
// Brings the library up itself.
bool makefolder(const std::string& dir);

// A scratch folder that becomes the working folder; removed (and the old folder restored)
// when it goes.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, old_;
};

// Enters `dir` (when given and it holds the world file) or else makes a synthetic folder in
// `scratch` and enters it. With `synthetic` the scratch folder is always made, and the
// pictures and sounds of `dir` (when given) are copied over the placeholders. Returns the
// folder used and whether it is the default world.
std::string enterworld(const std::string& dir, const Scratch& scratch, bool synthetic,
                       bool* defaultworld);

// Runs the game's start-up on the headless backend in the working folder (no script, clock
// at 0). false when start-up failed.
bool bringup();
// A character as a new game leaves it (a human knight), without the creation screens.
void makeplayer();
// Builds the largest cell and puts the player on its tile (3, 3), the view at (0, 0), facing
// east, `speed` 0: the state of the frame benchmarks.
void enterbigcell();

// The resident and peak resident memory of this process, in KiB (VmRSS, VmHWM).
long vmrss();
long vmhwm();

// Zeroes the data files' tables (Cells .. Quests) and lets their pages go, as a new process
// has them: never written, so not resident.
void untouchedtables();

// What the game must hold in memory now, in KiB: the floor its resident memory can come
// down to.
struct Held {
  long data = 0;      // pages of the program's static data (the tables) holding a non-zero byte
  long pictures = 0;  // every live picture (eachpicture()): its pixels, record and row pointers
  long sounds = 0;    // every live sample's data
  long backend = 0;   // the headless backend's copy of the last frame (the real game's X image)
  long files = 0;     // resident pages mapped from files: the program and its libraries
  long total() const { return data + pictures + sounds + backend + files; }
};
Held held();

}  // namespace benchworld
