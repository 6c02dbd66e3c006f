// The invariants of play: what holds after every frame whatever the input, the data files
// or the save, checked by the headless backend after each frame when it is asked to.
#include <cstdarg>
#include <cstdio>

#include "items/items.h"
#include "people/people.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

// Formats into the one buffer in the shell state and returns its address, which is never null, so
// a check can report a failure in a single return statement. A later call overwrites the text, and
// text too long for the buffer is cut off. The attribute lets the compiler check the arguments
// against the format.
const char* fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(shell.brokentext, sizeof shell.brokentext, format, args);
  va_end(args);
  return shell.brokentext;
}

// Both ends count as inside. The long long parameters let counts, flags and clock fields share one
// test.
bool within(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// Where the player stands and what the screen shows of the cell.
const char* place() {
  // Must come first: the cell number is used below to ask for the cell's size and to index
  // world.Cells.
  if (!inrange(world.CurCell, CELLS))
    return fail("the current cell %d is not a cell", world.CurCell);
  int w, h;
  playedtiles(world.CurCell, &w, &h);
  // The tile's corner, widened so that a position near the int limit does not wrap. A posX of 25
  // gives 0, the first column; 24 gives -1 and fails.
  long long px = data.Players.posX - 25LL, py = data.Players.posY - 25LL;
  if (px < 0 || py < 0 || px >= w * static_cast<long long>(TILE) ||
      py >= h * static_cast<long long>(TILE))
    return fail("the player stands at (%d, %d), outside cell %d of %d x %d tiles",
                data.Players.posX, data.Players.posY, world.CurCell, w, h);
  if (px % TILE != 0 || py % TILE != 0)
    return fail("the player stands at (%d, %d), off the tile grid (a tile's spot is 25 pixels "
                "right of and below its corner)",
                data.Players.posX, data.Players.posY);
  // The player's whole tile is inside the 640 x 560 view.
  if (px < world.x || py < world.y || px + TILE > world.x + 640LL || py + TILE > world.y + 560LL)
    return fail("the view at (%d, %d) does not show the player's tile at (%lld, %lld)", world.x,
                world.y, px, py);
  // A missing picture fails here too and is reported as 0 x 0.
  if (!world.scroll || world.scroll->w != w * TILE || world.scroll->h != h * TILE)
    return fail("the picture of the cell (%d x %d pixels) is not that of cell %d (%d x %d tiles)",
                world.scroll ? world.scroll->w : 0, world.scroll ? world.scroll->h : 0,
                world.CurCell, w, h);
  if (!inrange(world.playingmus, 3))
    return fail("the music track %d is none of the three", world.playingmus);
  const Cell& c = world.Cells[world.CurCell];
  // The track follows the kind of cell (one that cannot be built changes nothing).
  if (buildable(world.CurCell) && c.dungeon == 1 && world.playingmus != 1)
    return fail("track %d plays in cell %d, a dungeon", world.playingmus, world.CurCell);
  // Outside dungeons either of the other two tracks may play.
  if (buildable(world.CurCell) && c.dungeon == 0 && world.playingmus == 1)
    return fail("the dungeon track plays in cell %d, which is no dungeon", world.CurCell);
  // frame() turns the shield by spritedir * 32, in Allegro's 256 steps to a circle: direction 7
  // gives 224.
  if (!within(world.spritedir, 0, 7))
    return fail("the figure's direction %d is none of the eight", world.spritedir);
  return nullptr;
}

// The people of the cell stand on its tiles; the lookups point at nobody or at a person.
const char* cellpeople() {
  int w, h;
  playedtiles(world.CurCell, &w, &h);
  for (int k = 0; k < CELLPEOPLE; ++k) {
    const People& p = people.Peoples[k];
    // Slots in another state are skipped, so their positions may hold anything.
    if (p.state != 1) continue;
    // A person's position is the tile's corner itself, without the player's 25 pixel offset.
    if (p.x < 0 || p.y < 0 || p.x % TILE != 0 || p.y % TILE != 0 ||
        p.x >= w * static_cast<long long>(TILE) || p.y >= h * static_cast<long long>(TILE))
      return fail("person %d stands at (%d, %d), not on a tile of the %d x %d tiles", k, p.x,
                  p.y, w, h);
  }
  if (people.agnum != NOBODY && !inrange(people.agnum, CELLPEOPLE))
    return fail("the person struck (%d) is no person of the cell", people.agnum);
  if (people.npcturn != NOBODY)
    return fail("the people's pass left its turn at %d", people.npcturn);
  // Horses are checked in whichever cell they stand, not just the current one.
  for (const Horse& hs : world.Horses)
    if (!inrange(hs.cell, CELLS)) return fail("a horse stands in cell %d", hs.cell);
  return nullptr;
}

// Counts are never negative and never past their tables; money and the clock in range.
const char* counts() {
  const Player& p = data.Players;
  struct Count {
    const char* what;
    long long value, most;
  };
  // The limits are inclusive: a full pack, with a count equal to PACK, passes.
  const Count list[] = {
      {"the pack holds", goods.Inventorys.count, PACK},
      {"the journal holds", p.journalCount, JOURNAL},
      {"the quests under way are", p.questCount, 1000},
      {"the known spells are", p.knownSpellCount, 1000},
      {"the factions joined are", p.factionCount, 10},
  };
  for (const Count& c : list)
    if (!within(c.value, 0, c.most)) return fail("%s %lld (0 to %lld)", c.what, c.value, c.most);
  if (p.gold < 0) return fail("the gold is %d", p.gold);
  if (p.bounty < 0) return fail("the bounty is %d", p.bounty);
  // These are the values clocktick() leaves behind. From 12:59 with timecount 9, one tick sets
  // timecount and minutes to 0, raises hours to 13 and brings it back to 1 before returning, so 13
  // is not seen here.
  if (!within(world.timecount, 0, 9) || !within(world.minutes, 0, 59) ||
      !within(world.hours, 1, 12) || !within(world.pm, 0, 1))
    return fail("the clock reads %d:%02d (pm %d, frame %d of the minute)", world.hours,
                world.minutes, world.pm, world.timecount);
  struct Timer {
    const char* what;
    long long value;
  };
  // Only the lower bound is tested; these counters have no upper limit here.
  const Timer timers[] = {{"the screen message's frames", world.scounter},
                          {"the frames since the last strike", world.attacktimer},
                          {"the frames the shield button is held", world.blocktimer},
                          {"the frames since a person struck", people.attackcount}};
  for (const Timer& t : timers)
    if (t.value < 0) return fail("%s are %lld", t.what, t.value);
  // frame() lowers every entry that is not 0, so a negative one would move away from 0 instead of
  // reaching it.
  for (int c = 0; c < CELLS; ++c)
    if (world.minerest[c] < 0)
      return fail("the mine of cell %d is ready in %d frames", c, world.minerest[c]);
  // frame() clears sleeped only when it is 1, so any other nonzero value would stay and is caught
  // here.
  if (!within(world.sitting, 0, 1) || !within(world.blockon, 0, 1) || world.sleeped != 0)
    return fail("the flags are sitting %d, shield %d, slept %d", world.sitting, world.blockon,
                world.sleeped);
  return nullptr;
}

}  // namespace

// Returns null when everything holds, otherwise the text of the first failure. place() has to run
// before cellpeople(), which relies on the current cell being in range when it asks for the cell's
// size.
const char* brokeninvariant() {
  if (const char* b = place()) return b;
  if (const char* b = cellpeople()) return b;
  return counts();
}

}  // namespace game
