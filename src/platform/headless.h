// Control of the headless backend, for tests, the headless runner and benchmarks: the
// virtual clock, the input script, and what the game showed, played and said.
#pragma once

#include <allegro.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

// Thrown out of a seam call once the virtual clock has passed the end of the input script
// (or once the frame limit is reached): the game would wait for input that never comes.
// Game code neither throws nor catches; whoever started the run catches it.
struct ScriptEnd {};

// Thrown out of a seam call once the window's close button was pressed
// (close_window_at), after the game's answer to it (plat::on_close) has run: the real game
// would end there with status 0.
struct WindowClosed {};

// Thrown out of a seam call when a replayed recording no longer matches the calls the game
// makes (the game or the data changed since it was recorded).
struct ReplayOutOfStep {
  unsigned long long call;
};

// Thrown out of the end of a frame of play when the invariants of play are checked (see
// check_each_frame) and one of them is broken. what() names it, the frame and the seam
// call, so that a recording of the run replays to the spot (--frames N stops there).
struct InvariantBroken : std::runtime_error {
  InvariantBroken(const std::string& message, int frame, unsigned long long call);
  int frame;                // frames presented so far
  unsigned long long call;  // seam calls of input and time so far, as a recording counts them
};

// The invariants of play, checked after every frame of play (plat::endframe()) when set: a
// function that returns null while every invariant holds, else a description of the first
// one broken, which ends the run (InvariantBroken). The tests, the headless runner and the
// fuzz targets set game::brokeninvariant; null (the default) checks nothing. Kept by
// start(), and by save_state() with the rest.
using FrameCheck = const char* (*)();
void check_each_frame(FrameCheck check);
// Seam calls of input and time since start(): every key test, typed-key read and check,
// mouse read and clock read counts one, as the calls of a recording are numbered.
unsigned long long seam_calls();

// A script's times and holds are bounded by what a real game can reach: at most 30 days of
// play, in milliseconds (a recording's calls are bounded likewise: rec::maxcalls).
constexpr long long max_script_ms = 30LL * 24 * 3600 * 1000;

// Every input read advances the virtual clock by this much, so that a loop that waits for
// a key or a button to be released always ends.
constexpr long long poll_step_us = 100;

// Parses an input script (format in docs/replay-script.md). On a fault returns false and
// sets *error to "line N: what is wrong".
bool load_script(const std::string& text, std::string* error);
bool load_script_file(const std::string& path, std::string* error);
// Goes on from now with another script: the events of the script so far that have happened
// stay (script_text() gives them), those still to come are dropped, and the events of
// `text` (absolute times, none before the clock now) follow. The clock, keys and mouse stay
// as they are. false (nothing changed) on a fault of the text or a time already past.
bool continue_script(const std::string& text, std::string* error);
// The script as the run has it (the events that happened, then those to come), written as
// a script that gives the same run from the start: one event a line, at absolute times.
std::string script_text();

// Starts a run: clock at 0, all keys and buttons up, mouse at (0, 0), logs emptied, the
// loaded script (if any) rewound. start_seconds is the wall-clock reading at clock 0.
void start(long start_seconds = 1000000);
// Forgets the script (and any recording being replayed): input stays idle and nothing
// ends the run.
void clear_script();

// Replays a recording (docs/recording.md) instead of a script: every seam call gets the
// value recorded for it; past the recording's end the run ends (ScriptEnd).
bool load_recording(const std::string& path, std::string* error);
// Records this run's seam calls and their values to a file, in the recording format.
bool record_to(const std::string& path);
void stop_recording();

// Keeps a hash of every presented frame (for comparing two runs frame by frame).
void keep_frame_hashes(bool keep);
const std::vector<unsigned long long>& frame_hashes();
// Whether each presented frame is copied for last_frame() and "shot" (default: yes). The
// fuzz targets turn it off: the copy was a good part of a frame's time there.
void keep_last_frame(bool keep);

// Every waiting screen draws and presents its picture in every pass, not only when it
// changed (plat::repaint_every_pass()). Stays as set until set again; start() keeps it.
void set_repaint_every_pass(bool on);

// Checkpoints: whenever an input reading the game takes differs from the last reading of
// the same input (a key's level, the mouse position or buttons, whether a typed key waits,
// and every typed key), and at every "shot" of a script, the hash of the frame on the
// screen at that moment: the last presented one. A run that draws only on change and the
// same run drawn in every pass must have the same checkpoints; where they differ, a screen
// showed an old picture. start() empties the list.
struct Checkpoint {
  long long t_us;     // the virtual clock
  std::string input;  // what changed: "k 57 1", "x 500", "b 1", "r 7181", "p 1", "shot F"
  unsigned long long frame;  // framehash of the frame on screen, 0 before the first one
};
void keep_checkpoints(bool keep);
// Also writes the frame of every checkpoint into this folder as NNNNN.bmp (NNNNN its line,
// counting from 1), to look at a difference; empty: none.
void write_checkpoint_frames(const std::string& dir);
const std::vector<Checkpoint>& checkpoints();
// The checkpoints as text, one "MILLISECONDS INPUT HASH" line each (hash in hex).
std::string checkpoint_text();

long long now_us();
long now_ms();

// Folder that relative "shot" file names are written into (default: the working folder).
void set_shot_dir(const std::string& dir);

// The run ends (ScriptEnd) after this many presented frames; 0 = no limit.
void set_frame_limit(int frames);
// Presses the window's close button when the virtual clock reaches `ms` (counted from
// start(), which cancels it; -1 cancels it too).
void close_window_at(long ms);
// The world maker's start, as the runner's --cell N --at X,Y give it (plat::start_place);
// a cell below 0 is the usual start. Stays as set until set again; start() keeps it.
void set_start_place(int cell, int col, int row);
// Makes set_graphics() or init_sound() fail, for the failure paths of start-up.
void fail_graphics(bool fail);
void fail_sound(bool fail);

struct SoundEvent {
  long long t_us;
  char what;  // 'p' play, 's' stop, 'a' adjust
  std::string name;
  int volume;
  bool loop;
};

const std::vector<std::string>& messages();  // message boxes, in order
const std::vector<std::string>& printed();   // standard-output texts, in order
const std::vector<SoundEvent>& sounds();
int frames();              // frames presented since start()
BITMAP* last_frame();      // copy of the last presented frame, or null
int intro_runs();          // times the intro program was started
bool in_text_mode();       // set_text_mode() was called since the last set_graphics()
bool graphics_set();       // set_graphics() succeeded and text mode was not set since

// The backend's whole state (clock, input script or recording, keys, mouse, logs of
// messages, texts and sounds, frame count and hashes, the samples' names, the frame limit
// and the failure switches), copied out and put back: the fuzz targets start every input
// from the same point without starting the library again. The last frame's pixels are not
// part of it (the next frame presented overwrites them whole).
struct SavedState;
SavedState* save_state();                  // a copy of the state now (kept until freed)
void restore_state(const SavedState* saved);
void free_state(SavedState* saved);

// Direct input, for tests that drive a screen step by step without a script.
void set_key(int scancode, bool down);
void push_typed(int scancode, int ascii);
void set_mouse(int x, int y, int buttons);

// Key names used by scripts: "A".."Z", "0".."9", "ESC", "SPACE", "ENTER", "TAB",
// "BACKSPACE", "LEFT", "RIGHT", "UP", "DOWN", "MINUS", "LSHIFT", "ALT" (a "KEY_" prefix is
// accepted). 0 if unknown. While ALT is held, Enter reaches the game as no key at all, as
// Alt+Enter (the real game's switch between window and full screen) does there.
int scancode_of(const std::string& name);
// The character a key types (lower-case letters), 0 for none.
int ascii_of(int scancode);

}  // namespace headless
