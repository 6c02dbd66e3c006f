// The world: cell, door and horse records and the activator vocabulary; building and drawing
// the current cell; movement, facing and collision; the status display; activators.
//
// Owns: Cells, Doors, Horses, Activators, the current cell and its work maps, the view, the
// per-frame tile values, the screen message, the clock, sitting/blocking, mine countdowns.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

// --- records ---

constexpr int TILE = 80;          // a tile is 80 x 80 pixels
constexpr int CELLTILES = 1000;   // a cell holds at most 1000 tiles, row-major
constexpr int HORSES = 50;

struct Cell {
  int32_t width, height;          // in tiles
  char name[100];
  int32_t tileMap[CELLTILES];     // ground frames (also decide the walls of a tile)
  int32_t staticMap[CELLTILES];   // static frames drawn over the ground
  int32_t activatorMap[CELLTILES];  // activator types (also frames of `activators`)
  int32_t refMap[CELLTILES];      // record each activator refers to (NPC, door, chest)
  int32_t west, east, north, south;  // neighbour cells; 0 = none
  int32_t dungeon;                // 1 = dungeon: dungeon music, free chests
};
static_assert(sizeof(Cell) == 16128, "Cell record is a file format");
static_assert(offsetof(Cell, name) == 8);
static_assert(offsetof(Cell, tileMap) == 108);
static_assert(offsetof(Cell, staticMap) == 4108);
static_assert(offsetof(Cell, activatorMap) == 8108);
static_assert(offsetof(Cell, refMap) == 12108);
static_assert(offsetof(Cell, west) == 16108);
static_assert(offsetof(Cell, east) == 16112);
static_assert(offsetof(Cell, north) == 16116);
static_assert(offsetof(Cell, south) == 16120);
static_assert(offsetof(Cell, dungeon) == 16124);

struct Door {
  int32_t x, y;   // destination column and row, counted from 1
  int32_t cell;   // destination cell
};
static_assert(sizeof(Door) == 12, "Door record is a file format");
static_assert(offsetof(Door, cell) == 8);

struct Horse {
  int32_t x, y;   // pixel position of the left tile
  int32_t cell;   // cell it stands in; 0 = free slot
};
static_assert(sizeof(Horse) == 12);

// Activator types with a role (values of Cell.activatorMap).
namespace act {
constexpr int stool = 3, chest = 10, ore = 15, horseleft = 16, horseright = 17, tree = 18,
              forge = 19, passworddoor = 24, questdoor = 27;
}
bool isbed(int t);            // 1, 2, 4, 5
bool isdoor(int t);           // 6..9, 23..27: the doors that activate() passes
bool isplacement(int t);      // person placements 11..14, 28..37 (not horses)
bool islivetype(int t);       // placements that start alive: 11, 13, 28, 30, 32, 34, 36

// --- tables ---

extern Cell Cells[CELLS];       // from the world file; changed by deaths, horses, reloads
extern Door Doors[DOORS];       // from the world file; the quest door rewrites its record
extern Horse Horses[HORSES];    // horses found while building cells; memory only
extern char Activators[1000][100];  // activator names by type (start-up fills a few)

// The current cell's record, or an empty cell when CurCell is out of range.
Cell& curcell();

// --- the current cell (written by the cell builder, doors, quest transport, edges) ---

extern int32_t CurCell;         // the cell the player is in
extern int32_t oldcell;         // cell left by the last door or transport
extern BITMAP* scroll;          // the whole current cell, width*80 x height*80
extern int32_t map[CELLTILES], statmap[CELLTILES], actmap[CELLTILES];  // work copies
extern int32_t x, y;            // view offset: the cell pixel at the view's top-left
extern int32_t xpos, ypos;      // first visible column and row (x / 80, y / 80)
extern int32_t playingmus;      // 0 first outdoor track, 1 dungeon, 2 second outdoor

// --- per-frame tile values (updatetile) ---

extern int32_t xtile, ytile, curtile;
extern int32_t tile, tltile, trtile, tutile, tdtile;  // ground: own, left, right, up, down
extern int32_t sltile, srtile, sutile, sdtile;        // statics around the player
extern int32_t altile, artile, autile, adtile;        // activators around the player
extern int32_t aalt, aart, aaut, aadt;                // references around the player
extern int32_t curact;          // activator of the player's own tile
extern int32_t facing;          // activator the player faces; 0 = nothing
extern int32_t facingx, facingy;  // the position one tile ahead
extern int32_t spritedir;       // 0 north, 2 east, 4 south, 6 west (index into avatar)

// --- movement and combat input ---

extern int32_t sitting;         // 1 while the player sits on a stool
extern int32_t blockon;         // 1 while the shield is raised
extern int32_t blocktimer;      // frames the right button has been held
extern int32_t attacktimer;     // frames since the player's last attack (starts at 20)

// --- status display and clock ---

extern char screenmessage[256];  // shown in the view for 30 frames after it is set
extern int32_t scounter;         // frames the message has been shown
extern int32_t hours, minutes, pm, timecount;  // clock: 1..12, 0..59, PM flag, frames
// Sets the screen message (and restarts its 30 frames).
void showmessage(const char* text);

// --- activators ---

extern int32_t minerest[CELLS];  // per cell: frames until its ore can be mined again
extern int32_t pwrd;             // result of the password box / quest-door choice
extern int32_t sleeped;          // 1 for the rest of the frame in which the player slept

// --- the move test's blocking table (the artwork generator draws its walls from it) ---

// Whether ground frame `frame` has a wall on the side a step in `direction` leaves by
// (1 east, 2 west, 3 south, 4 north).
bool groundwalls(int frame, int direction);
// Ground frames that cannot be entered from any side (24..27).
bool groundsolid(int frame);
// Whether static frame `frame` ahead stops a step in `direction` (20 only north and south).
bool staticblocks(int frame, int direction);
// Activator types that stop a step (beds, stool, chest, ore, tree, quest door).
bool activatorblocks(int type);

// Whether cell n can be built: a number 0..999 whose record is at least 1 x 1 tiles and at
// most 1000 tiles wide (a cell above 1000 tiles is built as far as its rows fit).
bool buildable(int cell);
// The tiles cell n is played on, width and height: those it is built with (a cell above
// 1000 tiles keeps the rows that fit), or for one that cannot be built its empty view of
// 8 x 7 tiles. A load keeps the player inside them, and walking stops at their edges.
void playedtiles(int cell, int* width, int* height);

// --- where the player can stand (standing.cpp) ---

// Whether the move test lets a step leave tile (col, row) of the current cell in
// `direction`: the tile ahead is one of the played tiles, the own ground has no wall on that
// side, and the tile ahead holds no ground, static or activator that stops a step. People
// are not looked at. The line of fire follows the same way.
bool wayfree(int col, int row, int direction);
// Whether the player can stand on tile (col, row) of the current cell: a played tile whose
// ground can be entered and whose static and activator let a step in from some side.
bool standable(int col, int row);
// After a load: a player off the tile grid, or on a tile whose activator stops every step (a
// game saved seated is on the stool's tile), goes to the nearest standable tile that no live
// person takes, and the view follows when it would not show them. Anywhere else nothing
// changes.
void standonfreetile();

// --- operations ---

// Builds CurCell (callers set CurCell and the position first). It releases the previous
// cell bitmap itself: a caller that releases `scroll` first sets it to null.
void loadcell();
void updatetile();      // tile values from the player's position
void placeview();       // view placement after a jump (doors, transport)
int collision(int direction);  // 1 when a step is allowed
void checkinput();      // the player's input for one frame
void checkinputa();     // reduced input while an animation plays
void changefacing();    // reverses the direction
int findtarget();       // nearest live person in the line of fire (six tiles), 1000 = none
void gametext();        // message, status line, clock; talk / loot on Space
void statbars();        // health and mana bars, with clamping
int roundstat(int value, int maximum);
void activate();        // uses the activator in `facing`
void sleepact();        // the sleep screen
void openPDoor();       // the password box; sets pwrd
void updatehorses();    // draws the horses of the current cell

void resetworld();

}  // namespace game
