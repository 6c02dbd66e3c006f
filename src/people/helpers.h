// Small helpers shared by the people folder: direction codes and facing quadrants, the tile
// in front of the player, a roll with a divisor of at least 1, playing a sound effect, and
// drawing one frame of a picture sheet turned by quarter turns without allocating anything.
#pragma once

#include <cstdint>

#include <allegro.h>

namespace game {

// Facing quadrant (0 up, 1 right, 2 down, 3 left) of a direction code (1 right, 2 left,
// 3 down, 4 up); 0 for any other code.
int quadrantof(int direction);
// Direction code of a facing quadrant (taken modulo 4).
int directionof(int quadrant);

// Tile origin of the tile in front of the player; false when the player's direction is not
// a direction code.
bool fronttile(int* fx, int* fy);
// Whether a person standing at tile origin (px, py) is next to the player: 80 pixels away on
// one axis and level on the other.
bool nexttoplayer(int px, int py);

// rnd() mod n, with a divisor of at least 1 (so 0 or less always rolls 0).
int rollbelow(int n);

// Plays sound effect sfx[n] once at the game's volume.
void playsfx(int n);

// Draws frame `frame` of a sheet of fw x fh frames laid out 4 a row at (dx, dy) of dest,
// turned clockwise by `quarters` quarter turns about its centre, skipping the mask colour
// (as rotate_sprite by quarters x 64 would). A frame outside the sheet, or a null bitmap,
// draws nothing. Nothing is allocated.
void drawframe(BITMAP* dest, BITMAP* sheet, int fw, int fh, int frame, int dx, int dy,
               int quarters = 0);
// The whole bitmap, turned the same way.
void drawturned(BITMAP* dest, BITMAP* sprite, int dx, int dy, int quarters = 0);

// The backdrop over the whole buffer, then the view of the cell copied into it: the first
// two layers of every animation frame.
void drawbackdropandview();
// The player's figure at its place in the view, moved by (ox, oy).
void drawplayer(int ox = 0, int oy = 0);

}  // namespace game
