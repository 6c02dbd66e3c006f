// Recordings of play: every value the seam hands the game (key levels, typed keys, mouse,
// the time in seconds), numbered by the seam call that read it. Only changes are written, so
// a recording stays small; replaying the same calls with the same values reproduces the run
// exactly. Format: docs/recording.md.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct BITMAP;

namespace rec {

// A hash of a presented frame (the colour of every pixel), the same in both backends, so frames of a live run and of its replay can be compared one by one.
unsigned long long framehash(BITMAP* frame);

// What a seam call read.
enum Kind : char {
  Key = 'k',      // a = scancode, v = 0/1
  Typed = 'r',    // v = readkey() value (written every time)
  Pressed = 'p',  // v = keypressed()
  MouseX = 'x',
  MouseY = 'y',
  MouseB = 'b',
  Time = 't',     // v = time in seconds
  End = 'e',      // the game ended here
};

// The most seam calls a recording may number: more than days of play make (a game asks for
// some hundreds to a few thousand a second), so that a recording stays one of a real game.
constexpr unsigned long long maxcalls = 10000000000ULL;

struct Event {
  unsigned long long call;  // number of the seam call, counting from 1
  char kind;
  int a;                    // the scancode for Key, else 0
  long long v;
};

// Writes a recording; each method is one seam call and its result.
class Writer {
 public:
  bool open(const char* path);
  bool active() const { return f_ != nullptr; }
  void key(int scancode, int down);
  void typed(int value);
  void pressed(int value);
  void mouse(Kind axis, int value);
  void time(long seconds);
  void flush();
  void close();  // writes the end mark

 private:
  void note(Kind kind, int a, long long v, long long* last);
  std::FILE* f_ = nullptr;
  unsigned long long calls_ = 0;
  long long keys_[128] = {};
  long long pressed_ = 0, mx_ = 0, my_ = 0, mb_ = 0, time_ = -1;
};

// Parses a recording. On a fault returns false and sets *error to "line N: ...".
bool parse(const std::string& text, std::vector<Event>* out, std::string* error);

// Hands back the recorded values call by call.
class Player {
 public:
  enum Result { Ok, OutOfStep, Over };
  void load(std::vector<Event> events);
  bool loaded() const { return loaded_; }
  // The value of the next seam call of this kind, or why there is none.
  Result next(Kind kind, int a, long long* value);
  unsigned long long calls() const { return calls_; }

 private:
  std::vector<Event> ev_;
  std::size_t at_ = 0;
  unsigned long long calls_ = 0, end_ = 0;
  bool loaded_ = false, ended_ = false;
  long long keys_[128] = {};
  long long pressed_ = 0, mx_ = 0, my_ = 0, mb_ = 0, time_ = 0;
};

}  // namespace rec
