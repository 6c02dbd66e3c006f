// The shell: start-up, the frame loop, the clock and the death screen; asset loading; the
// splash, menus and options; character creation.
//
// Owns: its state `shell` (the back buffer and every picture and sound loaded at start-up,
// the screen frame, the settings and the start-of-game flags).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data.h"

namespace game {

// Loads a BMP picture with the pixels load_bitmap() gives, in the current colour depth;
// null when it cannot. Uncompressed 24-bit pictures are read in one go and converted here,
// every other kind by the library.
BITMAP* loadpicture(const char* file);

// Puts the head and torso sheets of `sex` (1 female, anything else male) in place of the
// ones loaded, when they are not already those; creation and loading a game call it, so the
// figure always shows the player's sex. Null when done, else the file that could not be
// loaded (the sheets in use are then kept, all of them).
const char* usesheets(int32_t sex);

// Shows a message that the player closes. While a graphics mode is set: a panel in the
// game's own screen ("message.bmp", or a plain frame when that picture is missing) with the
// text and a line saying how to go on, closed by Enter, Space, Escape or a click whose press
// does not reach the screen under it. Otherwise (before the graphics mode is set, or after
// the game went back to text mode) the system's message box.
void messagebox(const char* text);

// --- the screen frame and the back buffer between frames of play (backdrop.cpp) ---

struct ScreenRect {
  int32_t x, y, w, h;
};
static_assert(sizeof(ScreenRect) == 16);

// What draws the screen frame fast and what the end of a frame of play left in the back
// buffer. Written by findbackdrop(), endframe(), drawbackdrop() and settlebuffer().
struct ScreenFrame {
  static constexpr int RECTS = 64;
  bool found = false;         // the rectangles of `backdrop` are found (else it is drawn as
                              // a masked sprite and frames clear the whole buffer)
  int32_t w = 0, h = 0;       // the size of the backdrop they were found in
  int32_t shown = 0;          // rectangles of the backdrop's visible parts
  ScreenRect visible[RECTS];
  int32_t holes = 0;          // rectangles outside the view where the backdrop shows nothing
  ScreenRect hole[RECTS];
  bool kept = false;          // the buffer still holds the last frame of play where the next
                              // frame draws over it (black elsewhere)
  unsigned long presented = 0;  // plat::presents() when it was kept
};

// Finds the visible parts of `backdrop` (init() calls it once the picture is loaded): rows
// of the same spans make one rectangle each; a picture of more than RECTS of them, or not a
// 32-bit memory picture, is drawn as a masked sprite instead.
void findbackdrop();
// Draws the backdrop onto `to` at (0, 0) with the very pixels draw_sprite() gives, copying
// only its visible parts. Drawn onto the back buffer, it ends what a frame of play kept
// there: every caller draws the view with it.
void drawbackdrop(BITMAP* to);
// The end of a frame of play, for the back buffer to start the next one black: what the
// next frame draws over anyway (the view when it lies wholly in the cell's picture, the
// backdrop's visible parts) keeps this frame's picture until then, and is kept in mind; the
// rest is made black.
void endframe();
// For whoever draws over the back buffer without drawing the backdrop and the view first
// (a cell's loading picture): when nothing has been presented or drawn since the end of a
// frame of play, the whole buffer is made black, as that frame left it.
void settlebuffer();

// Cuts frame `frame` out of a sheet of `columns` frames a row into a new bitmap.
BITMAP* grabframe(BITMAP* sheet, int width, int height, int startX, int startY, int columns,
                  int frame);

// --- settings (options screen; memory only) ---

constexpr int32_t pan = 128;    // every sound plays centred
constexpr int32_t pitch = 1000;  // and at its own frequency
extern const char* const creditline;  // drawn on the main menu
extern const char* const password;    // opens the password doors: 8 lower-case letters

// --- the state of the shell (one object, `shell`) ---

struct ShellState {
  ShellState();

  // Pictures and sounds: loaded by init() (or by the screen that shows them), released by
  // quit(); null until loaded.
  BITMAP* buffer = nullptr;  // 1024 x 768: every screen is drawn here, then presented
  BITMAP* loading = nullptr;  // "Loading.bmp"
  BITMAP* tiles = nullptr;  // "Kavrtiles1.bmp": ground frames, 80 x 80, 4 a row
  BITMAP* statics = nullptr;  // "Statics.bmp"
  BITMAP* barter = nullptr;  // the barter panel ("barter.bmp" while bartering)
  BITMAP* spellsk = nullptr;  // the spell list of the magic page
  BITMAP* activators = nullptr;  // "Activates.bmp"
  BITMAP* peoplepx = nullptr;  // "npcs.bmp": people, 30 x 30
  BITMAP* blood = nullptr;  // "Blood.bmp"
  BITMAP* options = nullptr;  // "Options.bmp"
  BITMAP* craft = nullptr;  // "Craft.bmp"
  BITMAP* shields = nullptr;  // "Shields.bmp"
  BITMAP* spellhit = nullptr;  // "spellhit.bmp"
  BITMAP* spells = nullptr;  // "spells.bmp"
  BITMAP* loada = nullptr;  // "Loadarrow.bmp"
  BITMAP* avatar[8];  // the player turned by n x 45 degrees
  BITMAP* sword[32];  // swing frame f in direction n: sword[n * 4 + f]
  BITMAP* backdrop = nullptr;  // "Backdrop.bmp": the screen frame over the view
  BITMAP* pointer = nullptr;  // "Mouse.bmp"
  BITMAP* pause = nullptr;  // "Pausemenu.bmp"
  BITMAP* sleep = nullptr;  // "Sleepmenu.bmp"
  BITMAP* slider = nullptr;  // "Slider.bmp"
  BITMAP* things = nullptr;  // "Items.bmp": item icons, 60 x 60
  BITMAP* heads[5];  // head sheets by race, of the sex `sheetsex`
  BITMAP* equips[5];  // 1 torso (of the sex `sheetsex`), 2 legs, 3 feet, 4 weapons (0 unused)
  int32_t sheetsex = 0;  // 0 male, 1 female: whose head and torso sheets are loaded
  BITMAP* chest = nullptr;  // "Chest.bmp"
  BITMAP* statbar = nullptr;  // the bar frame cut from "Health.bmp"
  BITMAP* stream[2];  // one-pixel bar columns: 0 health, 1 mana
  BITMAP* block = nullptr;  // "Block.bmp"
  BITMAP* quorvellogo[5];  // "Quorvel0.bmp" .. "Quorvel4.bmp"
  BITMAP* menu = nullptr;  // "Menu.bmp"
  BITMAP* noyes = nullptr;  // "noyes.bmp"
  BITMAP* mainbutt = nullptr;  // "MButtons1.bmp"
  BITMAP* igbutt = nullptr;  // "MButtons2.bmp"
  BITMAP* chara = nullptr;  // "Chara.bmp"
  BITMAP* ammo = nullptr;  // "ammo.bmp": the quiver
  BITMAP* book = nullptr;  // "journal.bmp"
  BITMAP* steal = nullptr;  // "steal.bmp": the theft mark
  BITMAP* ui = nullptr;  // panels loaded by a screen when it opens
  BITMAP* guy = nullptr;  // the player's figure (creation, the inventory screen)
  BITMAP* msgpanel = nullptr;  // "message.bmp" while a message box is open
  BITMAP* msgunder = nullptr;  // the screen under an open message box
  SAMPLE* sfx[9];  // footstep, spellcast, hit, swing, door, armor, dmgspell, mine, mineyay
  // 0 "yinyang.wav", 1 "dungeon.wav", 2 "kesh.wav": all three until play starts, then only
  // the one that plays.
  SAMPLE* music[3];
  SAMPLE* splash = nullptr;  // "splash.wav"
  // "Health.bmp" from its load in init() until the bars are cut from it; null after.
  BITMAP* healthsheet = nullptr;

  // What draws the screen frame fast and what the last frame of play left in the back
  // buffer (backdrop.cpp).
  ScreenFrame screenframe;

  // The settings (the options screen writes them; memory only).
  int32_t speed = 60;       // ms slept per frame, 0..100
  int32_t volume = 256;     // sound effects, 60..256
  int32_t musicvol = 128;   // music and splash, 0..256
  int32_t difficulty = 5;   // 0..10

  // The start-of-game flags.
  int32_t first = 0;     // 1 until the welcome entries are written
  int32_t begining = 1;  // 1 until the first frame of play

  // The description of the invariant brokeninvariant() found broken, good until its next
  // check (written before it is read).
  char brokentext[300];
};
extern ShellState shell;

// --- start-up and the frame loop ---

// The whole program: start-up, splash, menu, frame loop, shutdown. Returns the exit status.
int gamemain();
// Start-up steps up to placing the player at (25, 25). false when start-up failed (its
// message has been shown and the program must end).
bool startup();
// Starts the in-game music (after the main menu) and lets go of what only the menus showed.
void startplay();
// One frame of play. Returns 1 when the game is to end after it.
int frame();
// Releases pictures and samples and shuts the library down.
void shutdowngame();
// The invariants of play: null while every one holds after a frame, else a description of
// the first one broken (good until the next call). The headless backend checks them after
// every frame when asked (headless::check_each_frame): the tests, the regression runs, the
// fuzz targets that play and the random-play soak do.
const char* brokeninvariant();

// Calls `visit` with every picture handle the game holds, null ones too: start-up's pictures
// and frame sets, the back buffer, the cell's picture, the journal page, the item grid and
// the panel a screen has loaded. quit() releases them through it; the memory benchmark
// counts them.
void eachpicture(void (*visit)(BITMAP*& picture));
// The same for every sample (effects, music tracks, the splash sting).
void eachsound(void (*visit)(SAMPLE*& sound));

int init();
// The maker's logos, which only the splash shows: let go once it has been shown (the splash
// never comes back). Start-up still loads them, so a missing one is found then.
void releasesplash();
// What only the main menu and character creation show (the menu's backdrop and buttons, the
// creation panel, its yes and no and the figure on it) and the splash sting: let go when play starts, since
// neither screen comes back once play has started.
void releasemenus();
// Music track k (0..2), read again from its file when it is not held: a change of track
// reads the new one before the old one stops, so the music has no gap. Null when it cannot
// be read ("Error loading sounds" is said; nothing plays for that track).
SAMPLE* usetrack(int k);
// Lets go of every music track but k (in play only the track that plays is held; the one
// playingmus names).
void keeptrack(int k);
int die();
void quit();
void splashs();
int mainmenu();
int IGmenu();
// The options screen, over the game (from the in-game menu) or over the main menu.
enum class Over { game, mainmenu };
void goptions(Over over = Over::game);
int newgame();
// The world maker's start: a new default character (a male Human Warrior named Maker, with
// a new game's quests, gold and spells) placed in cell `cell` at tile (col, row), as a door
// onto that tile would place them, and no welcome entries. 1 when placed; 0 when the cell
// cannot be built or the tile lies outside it (the message has been shown).
int startat(int cell, int col, int row);

// The four entries a new game writes into the journal when its world gives none of its own
// (Welcomes, story.h).
extern const char* const welcome[4];

// A short text summary of the game state (cell, position, vitals, gold, quests, journal),
// printed by the headless runner and compared by golden runs.
std::string gamesummary();

// Calls `visit` with the state of each folder, in the order data, world, people, dialogue,
// goods, story, shell: its object's name, where it lies and its size. The fuzz targets keep
// and put back what it gives; a test finds every byte of it back after resetall().
void eachstate(void (*visit)(const char* name, void* at, std::size_t size));
// Puts every folder's state back to its program-start value. Pictures and sounds are
// forgotten, not released: quit() releases them first.
void resetall();
// Puts the shell's state back to its program-start value (its pictures forgotten).
void resetshell();

}  // namespace game
