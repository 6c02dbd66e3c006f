// Playing a world from its source: compiled into a fresh folder, and the game (or the
// headless runner, on a script) started on it.
#pragma once

#include <string>

#include "worldimage.h"

namespace worldkit {

struct PlayOptions {
  int cell = -1, col = 0, row = 0;  // --cell N --at X,Y; cell -1: a new game as usual
  std::string script;               // --headless SCRIPT: the headless runner on this script
};

// The game (or with `headless` the headless runner) as a program of this installation or
// build finds it from its own folder: beside it (PREFIX/bin, PREFIX/games), in
// PREFIX/lib/games/zedoza, or in the build folder two folders up ("" when none is there).
std::string gameprogram(const std::string& programfolder, bool headless);

// Writes `w` into a fresh folder (under $TMPDIR, else /tmp), starts the game on it (its
// installed or built pictures and sounds are linked in by the game itself), waits for it
// to end and removes the folder. The game's exit status; -1 with *error when it could not
// be started.
int play(const World& w, const PlayOptions& o, std::string* error);

}  // namespace worldkit
