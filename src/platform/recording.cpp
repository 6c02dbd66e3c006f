// Writing, reading and playing back recordings of what the seam handed the game.
#include "platform/recording.h"

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <utility>

namespace rec {

namespace {
constexpr const char* magic = "zedoza-recording 1";
bool keyok(int sc) { return sc > 0 && sc < 128; }

// A decimal number within lo..hi: digits only, led by a minus sign when lo is below 0. A
// number out of range is as bad as one that is no number (a call number of twenty digits
// would have the replay wait practically for ever for its call).
bool number(const std::string& t, long long lo, long long hi, long long* out) {
  std::size_t at = 0;
  bool minus = lo < 0 && !t.empty() && t[0] == '-';
  if (minus) at = 1;
  if (at == t.size()) return false;
  // The size of the number, negative or positive, kept within the larger end's.
  unsigned long long limit = minus ? 0ull - static_cast<unsigned long long>(lo)
                                   : static_cast<unsigned long long>(hi < 0 ? 0 : hi);
  unsigned long long v = 0;
  for (; at < t.size(); ++at) {
    if (t[at] < '0' || t[at] > '9') return false;
    unsigned digit = static_cast<unsigned>(t[at] - '0');
    if (v > limit / 10) return false;
    v *= 10;
    if (digit > limit - v) return false;
    v += digit;
  }
  long long n = minus ? static_cast<long long>(0ull - v) : static_cast<long long>(v);
  if (n < lo || n > hi) return false;
  *out = n;
  return true;
}

// The values each kind may hold: what the seam call that read it returns.
void valuerange(char kind, long long* lo, long long* hi) {
  switch (kind) {
    case Key:
    case Pressed: *lo = 0, *hi = 1; return;  // a level, or whether a key waits
    case End: *lo = 0, *hi = 0; return;
    case Time: *lo = LONG_MIN, *hi = LONG_MAX; return;
    default: *lo = INT_MIN, *hi = INT_MAX; return;  // a typed key, the mouse
  }
}
}  // namespace

unsigned long long framehash(BITMAP* b) {
  // Colours, not bytes: the real screen's 32-bit pixels may keep red and blue the other way
  // round from a memory bitmap's, and the same picture must give the same hash.
  unsigned long long h = 1469598103934665603ull;
  if (!b) return h;
  int depth = bitmap_color_depth(b);
  for (int row = 0; row < b->h; ++row) {
    const uint32_t* line = reinterpret_cast<const uint32_t*>(b->line[row]);
    for (int col = 0; col < b->w; ++col) {
      unsigned rgb;
      if (depth == 32) {
        uint32_t c = line[col];
        rgb = ((c >> _rgb_r_shift_32) & 0xff) << 16 | ((c >> _rgb_g_shift_32) & 0xff) << 8 |
              ((c >> _rgb_b_shift_32) & 0xff);
      } else {
        int c = getpixel(b, col, row);
        rgb = static_cast<unsigned>(getr_depth(depth, c) << 16 | getg_depth(depth, c) << 8 |
                                    getb_depth(depth, c));
      }
      h = (h ^ rgb) * 1099511628211ull;
    }
  }
  return h;
}

bool Writer::open(const char* path) {
  f_ = std::fopen(path, "w");
  if (!f_) return false;
  // A recording counts the seam's calls from its own start and has seen nothing yet, as a
  // replay of it does (a second recording in one run must not go on from the first).
  calls_ = 0;
  std::fill(std::begin(keys_), std::end(keys_), 0);
  pressed_ = mx_ = my_ = mb_ = 0;
  time_ = -1;
  std::fprintf(f_, "%s\n", magic);
  return true;
}

void Writer::note(Kind kind, int a, long long v, long long* last) {
  if (!f_) return;
  if (last && *last == v) return;
  if (last) *last = v;
  if (kind == Key)
    std::fprintf(f_, "%llu k %d %lld\n", calls_, a, v);
  else
    std::fprintf(f_, "%llu %c %lld\n", calls_, kind, v);
}

void Writer::key(int scancode, int down) {
  ++calls_;
  if (keyok(scancode)) note(Key, scancode, down ? 1 : 0, &keys_[scancode]);
}
void Writer::typed(int value) {
  ++calls_;
  note(Typed, 0, value, nullptr);
}
void Writer::pressed(int value) {
  ++calls_;
  note(Pressed, 0, value ? 1 : 0, &pressed_);
}
void Writer::mouse(Kind axis, int value) {
  ++calls_;
  note(axis, 0, value, axis == MouseX ? &mx_ : axis == MouseY ? &my_ : &mb_);
}
void Writer::time(long seconds) {
  ++calls_;
  note(Time, 0, seconds, &time_);
}
void Writer::flush() {
  if (f_) std::fflush(f_);
}
void Writer::close() {
  if (!f_) return;
  std::fprintf(f_, "%llu e 0\n", calls_);
  std::fclose(f_);
  f_ = nullptr;
}

bool parse(const std::string& text, std::vector<Event>* out, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineno = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineno) + ": " + why;
    return false;
  };
  std::vector<Event> ev;
  unsigned long long prev = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineno;
    if (lineno == 1) {
      if (line != magic) return fail("not a recording (first line must be '" + std::string(magic) + "')");
      continue;
    }
    if (line.empty()) continue;
    if (ended) return fail("text after the end mark");
    std::istringstream ws(line);
    std::string n, kind, a, v, extra;
    if (!(ws >> n >> kind >> a)) return fail("expected: CALL KIND VALUE");
    bool keyline = kind == "k";
    if (keyline && !(ws >> v)) return fail("expected: CALL k SCANCODE VALUE");
    if (ws >> extra) return fail("too many fields");
    long long number_of_call = 0;
    if (!number(n, 1, static_cast<long long>(maxcalls), &number_of_call)) {
      // Digits beyond the bound would have the replay run practically for ever.
      bool digits = n.find_first_not_of("0123456789") == std::string::npos &&
                    n.find_first_not_of('0') != std::string::npos;
      if (digits)
        return fail("call number " + n + " is past what days of play reach (at most " +
                    std::to_string(maxcalls) + ")");
      return fail("bad call number '" + n + "'");
    }
    unsigned long long call = static_cast<unsigned long long>(number_of_call);
    if (call < prev) return fail("call numbers go backwards");
    if (kind.size() != 1 || std::string("krpxybte").find(kind[0]) == std::string::npos)
      return fail("unknown kind '" + kind + "'");
    Event e{call, kind[0], 0, 0};
    const std::string& vs = keyline ? v : a;
    long long lo = 0, hi = 0;
    valuerange(e.kind, &lo, &hi);
    if (!number(vs, lo, hi, &e.v)) return fail("bad value '" + vs + "'");
    if (keyline) {
      long long sc = 0;
      if (!number(a, 1, 127, &sc)) return fail("bad scancode '" + a + "'");
      e.a = static_cast<int>(sc);
    }
    if (call == prev && e.kind != End && !ev.empty() && ev.back().call == call)
      return fail("two readings for one call");
    if (e.kind == End) ended = true;
    prev = call;
    ev.push_back(e);
  }
  if (lineno == 0) return fail("empty recording");
  *out = std::move(ev);
  return true;
}

void Player::load(std::vector<Event> events) {
  ev_.clear();
  end_ = 0;
  ended_ = false;
  for (const Event& e : events) {
    if (e.kind == End) {
      end_ = e.call;
      ended_ = true;
    } else {
      ev_.push_back(e);
    }
  }
  if (!ended_) end_ = ev_.empty() ? 0 : ev_.back().call;
  at_ = 0;
  calls_ = 0;
  for (auto& k : keys_) k = 0;
  pressed_ = mx_ = my_ = mb_ = time_ = 0;
  loaded_ = true;
}

Player::Result Player::next(Kind kind, int a, long long* value) {
  ++calls_;
  if (calls_ > end_) return Over;
  long long* slot = nullptr;
  switch (kind) {
    case Key: slot = keyok(a) ? &keys_[a] : nullptr; break;
    case Pressed: slot = &pressed_; break;
    case MouseX: slot = &mx_; break;
    case MouseY: slot = &my_; break;
    case MouseB: slot = &mb_; break;
    case Time: slot = &time_; break;
    default: break;
  }
  if (at_ < ev_.size() && ev_[at_].call < calls_) return OutOfStep;
  if (at_ < ev_.size() && ev_[at_].call == calls_) {
    const Event& e = ev_[at_++];
    if (e.kind != kind || (kind == Key && e.a != a)) return OutOfStep;
    if (slot) *slot = e.v;
    *value = e.v;
    return Ok;
  }
  if (kind == Typed) return OutOfStep;  // every typed key is written
  *value = slot ? *slot : 0;
  return Ok;
}

}  // namespace rec
