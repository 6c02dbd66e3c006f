// The seam between the game and the machine: every input, clock reading, screen copy,
// sound, message box and child process of the game goes through these calls.
//
// Two backends implement this contract: allegro.cpp forwards to Allegro 4 (the real game),
// headless.cpp runs on a virtual clock with scripted input (tests, replays, benchmarks).
// Drawing into memory bitmaps (blit, draw_sprite, textprintf_ex, ...) is plain Allegro and
// does not go through here.
#pragma once

#include <allegro.h>

#include "platform/files.h"  // the files the game reads: regular files of a bounded size

namespace plat {

// --- start-up and shutdown, called by the shell's start-up in this order ---

// The real backend only, called by main() before anything else: reads the command line
// (--help, --version, --window, --fullscreen, --scale N, --data DIR), and for an installed
// game makes the player's folder under the XDG data home, links the installed files into it
// and makes it the working folder (platform/desktop.h); only one game plays in a folder at a
// time. Returns the program's exit status when it is to end now (0 after --help or
// --version, 2 for a wrong command line, 1 when the folder cannot be made or used, or when
// another game plays in it: "Zedoza is already running with this folder"), -1 when the game
// is to start.
int begin(int argc, char** argv);

// The place a world maker asked to start at (--cell N --at X,Y; the headless runner's
// options of the same names): true with the cell and the tile's column and row, and the
// game then goes straight into play there with a new default character, without the intro,
// the splash and the menus. false for the usual start. Called by the shell's start-up.
bool start_place(int* cell, int* col, int* row);

// Runs the intro program "ulvomir.exe" from the game's own folder, without a shell, and
// waits for it to end. A missing program and its exit status are ignored.
void run_intro();
// Brings up the library, then the keyboard, the timer and the mouse. false when the
// library itself cannot start.
bool init_system();
// Digital sound with autodetection and no MIDI driver. false when that fails.
bool init_sound();
// Removes the sound system and shuts the library down.
void shutdown();

// The window's close button (or the window taken from the game by something else) ends the
// game the way leaving it from the in-game menu does: the next pass of a waiting loop, rest
// or present after it calls `leave` (the game's own shutdown) and ends the program with
// status 0. The headless backend closes the window when told (headless::close_window_at)
// and throws headless::WindowClosed out of that seam call instead of ending the program.
void on_close(void (*leave)());

// --- graphics mode and the screen ---

// 1024 x 768 in 32-bit colour, full screen; falls back to a window of that size. The real
// backend takes the player's display choices (window or full screen first, each pixel drawn
// N x N) from the command line or the settings file, and switches between full screen and a
// window on Alt+Enter in any screen, presenting the last picture again.
// false when neither can be set (last_error() then says why).
bool set_graphics();
// Back to text mode (before a message box that ends the program).
void set_text_mode();
// Whether a graphics mode is set (and text mode was not set since): the game then shows its
// messages in its own screen.
bool graphics_on();
// The library's own text for the last failure.
const char* last_error();
// Copies the whole 1024 x 768 back buffer to the screen (each pixel N x N when scaled; the
// mouse is read back in the buffer's pixels).
void present(BITMAP* buffer);
// How many pictures present() has shown since the program started.
unsigned long presents();
// Where the mouse sprite's hot spot is.
void set_mouse_focus(int x, int y);
// The end of one frame of play, after its last step. The headless backend checks the
// invariants of play here when asked (headless::check_each_frame); the real one does nothing.
void endframe();

// --- messages ---

// The system's message box, for messages while no graphics mode is set (before it is set,
// or after the game went back to text mode); the real backend also writes the text on
// standard error. While a graphics mode is set the game draws its messages itself
// (game::messagebox): the system's box could not be reached in full screen.
void message(const char* text);
// A message the game shows in its own screen: the headless backend records it together
// with the system's boxes (headless::messages()); the real backend has nothing to do.
void shown_message(const char* text);
// Text on standard output, with no line end added.
void print(const char* text);

// --- input ---

// Whether a key (an Allegro scancode, KEY_A ...) is held down right now.
bool key(int scancode);
// Waits for a typed key; returns (scancode << 8) | character.
int readkey();
// Whether a typed key is waiting for readkey().
bool keypressed();
// Removes and reinstalls the keyboard handler: typed keys not yet read are dropped.
void reinstall_keyboard();
// Fresh mouse values.
void poll_mouse();
int mouse_x();
int mouse_y();
// Button bits: 1 left, 2 right.
int mouse_b();

// --- clock ---

// Sleeps ms milliseconds.
void rest(int ms);
// One pass of a loop that waits for the player: rests until 1/60 s has passed since the
// last pass (at least a millisecond), so a waiting screen redraws at most 60 times a
// second instead of keeping a core busy.
constexpr int pace_ms = 16;
void pace();
// Current time in whole seconds; seeds the random generator.
long time_seconds();

// Whether every waiting screen draws its picture in every pass, changed or not. Only the
// headless backend can turn this on (to compare a run with one that draws only on change:
// any difference is a screen that forgot to ask for a repaint); the real game answers false.
bool repaint_every_pass();

// Whether a waiting screen must draw its picture again in this pass: in its first pass,
// after something changed (touch()), and whenever the pointer moved. A screen whose picture
// follows only from its own state and the pointer skips drawing and presenting an unchanged
// picture, so that waiting costs next to nothing. Whatever changes the picture (a key, a
// click, a screen opened from this one and closed again) must call touch().
class Repaint {
 public:
  bool due(int mx, int my) {
    bool d = dirty_ || mx != mx_ || my != my_ || repaint_every_pass();
    dirty_ = false;
    mx_ = mx;
    my_ = my;
    return d;
  }
  void touch() { dirty_ = true; }

 private:
  bool dirty_ = true;
  int mx_ = 0, my_ = 0;
};

// Waits, pass by pass, until a key is released.
inline void waitkeyrelease(int scancode) {
  while (key(scancode)) pace();
}
// Waits, pass by pass, until the left mouse button is released.
inline void waitbuttonrelease() {
  for (;;) {
    poll_mouse();
    if (!(mouse_b() & 1)) return;
    pace();
  }
}

// --- memory ---

// Gives the free pages of the C library's heap back to the system. Called once pictures
// have been let go for good (when play starts); not on a change of cell, whose next picture
// would only take the pages back at once.
void trim_memory();

// --- sound ---

SAMPLE* load_sound(const char* file);
// The calls below ignore a null sample.
void play(SAMPLE* s, int volume, int pan, int freq, bool loop);
void stop(SAMPLE* s);
void adjust(SAMPLE* s, int volume, int pan, int freq, bool loop);
void destroy_sound(SAMPLE* s);

}  // namespace plat
