// The world: cell, door and horse records and the activator vocabulary; building and drawing
// the current cell; movement, facing and collision; the status display; activators.
//
// Owns: its state `world` (Cells, Doors, Horses, Activators, the current cell and its work
// maps, the view, the per-frame tile values, the screen message, the clock, sitting and
// blocking, mine countdowns).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

// --- records ---

constexpr int TILE = 80;          // a tile is 80 x 80 pixels
// A figure (the player's, a person's) stands this far right of and below its tile's
// corner: the player's posX, posY are where its figure is drawn, a tile's corner plus this.
constexpr int FIGUREINSET = 25;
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

// --- the state of the world (one object, `world`) ---

// The player's figure's turn (WorldState.spritedir): the picture of the avatar sheet drawn,
// and the eighths of a turn the shield is rotated by.
namespace spriterow {
constexpr int north = 0, east = 2, south = 4, west = 6;
}

struct WorldState {
  WorldState();

  // The tables. Read from the world file by loadmap() (and again by the scripts that reload
  // the world); written in play as each says.
  Cell Cells[CELLS];      // changed by deaths, horses and reloads
  Door Doors[DOORS];      // the quest door rewrites its record
  Horse Horses[HORSES];   // horses found while building cells (memory only)
  char Activators[1000][100];  // activator names by type (start-up fills a few)

  // The current cell: written by the cell builder, doors, quest transport and edges.
  int32_t CurCell = 0;    // the cell the player is in (also a save's and a load's)
  int32_t oldcell = 0;    // the cell left by the last door or transport
  // The cell builder's picture of the whole current cell, width*80 x height*80.
  BITMAP* scroll = nullptr;
  // The cell builder's work copies of the cell's ground, static and activator maps.
  int32_t map[CELLTILES], statmap[CELLTILES], actmap[CELLTILES];
  // The view: the cell pixel at its top-left (play scrolls it, doors and loads place it).
  int32_t x = 0, y = 0;
  int32_t xpos = 0, ypos = 0;  // the first visible column and row (x / 80, y / 80)
  // The track that plays: 0 first outdoor, 1 dungeon, 2 second outdoor (the cell builder
  // and the start of play choose it).
  int32_t playingmus = 0;

  // The tiles around the player, as updatetile() found them this frame.
  int32_t xtile = 0, ytile = 0, curtile = 0;  // the player's column, row and tile
  // The ground frames: the player's own tile, and left, right, up and down of it.
  int32_t tile = 0, tltile = 0, trtile = 0, tutile = 0, tdtile = 0;
  int32_t sltile = 0, srtile = 0, sutile = 0, sdtile = 0;  // statics left, right, up, down
  int32_t altile = 0, artile = 0, autile = 0, adtile = 0;  // activators left, right, up, down
  int32_t aalt = 0, aart = 0, aaut = 0, aadt = 0;  // their references (refMap)
  int32_t curact = 0;     // the activator of the player's own tile
  int32_t facing = 0;     // the activator the player faces; 0 = nothing
  int32_t facingx = 0, facingy = 0;  // the position one tile ahead
  int32_t spritedir = spriterow::north;  // 0 north, 2 east, 4 south, 6 west (avatar index)

  // Movement and combat input (checkinput(), the stool, strikes).
  int32_t sitting = 0;    // 1 while the player sits on a stool
  int32_t blockon = 0;    // 1 while the shield is raised
  int32_t blocktimer = 0;  // frames the right button has been held
  int32_t attacktimer = 20;  // frames since the player's last attack

  // The status display (showmessage(), gametext()) and the clock (frame(), sleeping).
  char screenmessage[256];  // shown in the view for 30 frames after it is set
  int32_t scounter = 0;   // frames the message has been shown
  // The clock: hours 1..12, minutes 0..59, the PM flag, frames into the minute.
  int32_t hours = 1, minutes = 0, pm = 1, timecount = 0;

  // The activators (activators.cpp).
  int32_t minerest[CELLS];  // per cell: frames until its ore can be mined again (saved)
  int32_t pwrd = 0;       // the result of the password box or the quest door's choice
  int32_t sleeped = 0;    // 1 for the rest of the frame in which the player slept

  // What curcell() gives while CurCell lies outside the table: an empty cell, cleared
  // before each use.
  Cell nocell;
};
extern WorldState world;

// The current cell's record, or an empty cell when CurCell is out of range.
Cell& curcell();
// Sets the screen message (and restarts its 30 frames).
void showmessage(const char* text);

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
