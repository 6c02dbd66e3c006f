// Writing, reading and playing back recordings of what the seam handed the game.
#include "platform/recording.h"

#include <allegro.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace rec {

namespace {
constexpr const char* magic = "zedoza-recording 1";
bool keyok(int sc) { return sc > 0 && sc < 128; }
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
    char* end = nullptr;
    unsigned long long call = std::strtoull(n.c_str(), &end, 10);
    if (*end || n[0] == '-' || call == 0) return fail("bad call number '" + n + "'");
    if (call < prev) return fail("call numbers go backwards");
    if (kind.size() != 1 || std::string("krpxybte").find(kind[0]) == std::string::npos)
      return fail("unknown kind '" + kind + "'");
    Event e{call, kind[0], 0, 0};
    const std::string& vs = keyline ? v : a;
    e.v = std::strtoll(vs.c_str(), &end, 10);
    if (*end || vs.empty()) return fail("bad value '" + vs + "'");
    if (keyline) {
      e.a = static_cast<int>(std::strtol(a.c_str(), &end, 10));
      if (*end || !keyok(e.a)) return fail("bad scancode '" + a + "'");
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
