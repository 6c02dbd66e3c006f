// Definitions of the world's tables and globals, their program-start values, and the
// activator vocabulary.
#include <cstring>

#include "world/world.h"

namespace game {

// Holds the state that cell building, movement and the status display share, and sorts activator
// numbers into beds, doors and placements. loadcell fills the work maps from the current cell,
// updatetile derives the tile values from the player's position, and resetworld restores the start
// values.
Cell Cells[CELLS];
Door Doors[DOORS];
Horse Horses[HORSES];
char Activators[1000][100];

int32_t CurCell, oldcell;
BITMAP* scroll;
int32_t map[CELLTILES], statmap[CELLTILES], actmap[CELLTILES];
int32_t x, y, xpos, ypos, playingmus;

int32_t xtile, ytile, curtile;
int32_t tile, tltile, trtile, tutile, tdtile;
int32_t sltile, srtile, sutile, sdtile;
int32_t altile, artile, autile, adtile;
int32_t aalt, aart, aaut, aadt;
int32_t curact, facing, facingx, facingy, spritedir;

int32_t sitting, blockon, blocktimer, attacktimer = 20;

char screenmessage[256];
int32_t scounter;
int32_t hours = 1, minutes = 0, pm = 1, timecount = 0;

int32_t minerest[CELLS];
int32_t pwrd, sleeped;

bool isbed(int t) { return t == 1 || t == 2 || t == 4 || t == 5; }
bool isdoor(int t) { return (t >= 6 && t <= 9) || (t >= 23 && t <= 27); }
bool isplacement(int t) { return (t >= 11 && t <= 14) || (t >= 28 && t <= 37); }
// Each of these also passes isplacement; loadcell gives any other placement state 0, which
// collision and findtarget skip.
bool islivetype(int t) {
  return t == 11 || t == 13 || t == 28 || t == 30 || t == 32 || t == 34 || t == 36;
}

Cell& curcell() {
  static Cell empty;
  if (CurCell >= 0 && CurCell < CELLS) return Cells[CurCell];
  // Wiped on every out-of-range call, so nothing a caller wrote to the shared blank survives, and
  // its width and height read 0.
  std::memset(&empty, 0, sizeof empty);
  return empty;
}

void showmessage(const char* text) {
  std::strncpy(screenmessage, text, sizeof screenmessage - 1);
  // strncpy adds no terminator when text has 255 or more characters.
  screenmessage[sizeof screenmessage - 1] = 0;
  // gametext draws the message while this counts 0 to 29, so 30 calls, then blanks it.
  scounter = 0;
}

void resetworld() {
  std::memset(Cells, 0, sizeof Cells);
  std::memset(Doors, 0, sizeof Doors);
  // Cell 0 marks a free slot, so zeroing frees them all.
  std::memset(Horses, 0, sizeof Horses);
  std::memset(Activators, 0, sizeof Activators);
  CurCell = oldcell = 0;
  scroll = nullptr;
  std::memset(map, 0, sizeof map);
  std::memset(statmap, 0, sizeof statmap);
  std::memset(actmap, 0, sizeof actmap);
  x = y = xpos = ypos = playingmus = 0;
  xtile = ytile = curtile = 0;
  tile = tltile = trtile = tutile = tdtile = 0;
  sltile = srtile = sutile = sdtile = 0;
  altile = artile = autile = adtile = 0;
  aalt = aart = aaut = aadt = 0;
  curact = facing = facingx = facingy = spritedir = 0;
  sitting = blockon = blocktimer = 0;
  attacktimer = 20;
  screenmessage[0] = 0;
  scounter = 0;
  hours = 1;
  minutes = 0;
  pm = 1;
  timecount = 0;
  std::memset(minerest, 0, sizeof minerest);
  pwrd = sleeped = 0;
}

}  // namespace game
