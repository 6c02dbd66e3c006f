// The headless backend: no window, no sound device. A virtual clock that rest() advances at
// once and every input read advances a little; input from a timed script; message boxes,
// sounds and presented frames recorded for whoever runs the game.
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "platform/wav.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

namespace headless {

namespace {

// Tap and click have no kind of their own: the parser splits them into Down and Up, or Move, Press
// and Release. End changes no input when it is applied; its time has already counted towards the
// end of the run.
enum class Ev { Down, Up, Type, Move, Press, Release, Shot, End };

// What a and b hold depends on the kind: a scancode in a for Down and Up, x and y for Move, the
// button bits in a for Press and Release. The text is what Type types or the file Shot writes.
struct Event {
  long long t_us;
  Ev kind;
  int a = 0, b = 0;
  std::string text;
};

// Everything the backend remembers sits in this one copyable struct, so that save_state() and
// restore_state() are plain copies. The pointers in it (the last frame, the samples that key the
// names) are copied as pointers, not with what they point at.
struct State {
  std::vector<Event> script;  // sorted by time (stable: file order within one time)
  bool have_script = false;
  // LLONG_MAX stands for no end, since the clock never passes it.
  long long end_us = LLONG_MAX;
  // The first event that has not happened yet. Those before it have been applied, which is where
  // continue_script() cuts.
  std::size_t next = 0;

  long long now = 0;
  long start_seconds = 1000000;
  int frame_limit = 0;
  bool fail_gfx = false, fail_snd = false;

  bool keys[KEY_MAX] = {};
  // Typed keys waiting for readkey(), oldest first, each the scancode shifted up by 8 bits with
  // the character in the low byte: 7181 is 28 * 256 + 13.
  std::deque<int> typed;
  int mx = 0, my = 0, mb = 0;

  std::vector<std::string> messages, printed;
  std::vector<SoundEvent> sounds;
  std::map<const SAMPLE*, std::string> sample_names;
  int frames = 0;
  unsigned long presented = 0;  // pictures presented since the program started (not reset)
  BITMAP* last = nullptr;
  int intro_runs = 0;
  int start_cell = -1, start_col = 0, start_row = 0;  // set_start_place()
  bool text_mode = false, gfx = false;
  bool allegro_up = false;
  long long close_us = -1;       // when the window's close button is pressed (-1 never)
  void (*leave)() = nullptr;     // the game's answer to it (plat::on_close)
  std::string shot_dir;

  bool replaying = false;
  std::vector<rec::Event> recording;
  rec::Player player;
  rec::Writer writer;
  long long last_pace_ms = 0;
  bool keep_hashes = false;
  bool keep_last = true;
  std::vector<unsigned long long> hashes;

  bool every_pass = false;
  bool keep_checkpoints = false;
  std::vector<Checkpoint> checkpoints;
  std::string checkpoint_frames;  // folder for the frame of every checkpoint, or empty
  // The last reading of each input, to find its changes.
  bool seen_keys[KEY_MAX] = {};
  int seen_x = 0, seen_y = 0, seen_b = 0;
  bool seen_pressed = false;
  // The hash of the last presented frame, worked out once for its first checkpoint.
  int hashed_frame = -1;
  unsigned long long last_hash = 0;

  FrameCheck check = nullptr;    // the invariants of play, run after every frame
  unsigned long long calls = 0;  // seam calls of input and time since start()
};

// Built at the first call and shared by the functions of both namespaces here.
State& S() {
  static State s;
  return s;
}

// A checkpoint: what changed, and the frame on the screen now.
void checkpoint(const std::string& input) {
  State& s = S();
  if (!s.keep_checkpoints) return;
  // Several readings can change while one frame is on the screen, so its hash is worked out at the
  // first of them and reused until the frame count moves on.
  if (s.hashed_frame != s.frames) {
    s.last_hash = s.last ? rec::framehash(s.last) : 0;
    s.hashed_frame = s.frames;
  }
  s.checkpoints.push_back({s.now, input, s.last_hash});
  if (!s.checkpoint_frames.empty() && s.last) {
    char name[32];
    // The entry is already in the list, so its size is the number of its line counting from 1, and
    // the first file is 00001.bmp.
    std::snprintf(name, sizeof name, "/%05zu.bmp", s.checkpoints.size());
    save_bitmap((s.checkpoint_frames + name).c_str(), s.last, nullptr);
  }
}

// A reading handed to the game: a checkpoint when it differs from the last of its input.
// `key` is the scancode of a key's reading, -1 for the others.
template <class T>
void reading(T* last, T now, const char* what, int key = -1) {
  // The last value is stored even while no checkpoints are kept, so switching them on during a run
  // does not report old changes as new ones.
  if (*last == now) return;
  *last = now;
  if (!S().keep_checkpoints) return;
  std::string input = what;
  if (key >= 0) input += " " + std::to_string(key);
  // The cast writes a bool as 0 or 1: scancode 57 going down gives "k 57 1", a mouse at x 500
  // gives "x 500".
  checkpoint(input + " " + std::to_string(static_cast<int>(now)));
}

void apply(const Event& e) {
  State& s = S();
  switch (e.kind) {
    case Ev::Down:
      // A Down sets the level and queues a single typed key, however long the key is then held;
      // there is no automatic repeat. Setting the level first does not disturb the test for Alt,
      // which looks at another key.
      s.keys[e.a] = true;
      // Alt+Enter types nothing (the real game takes it for the display switch).
      if (!(e.a == KEY_ENTER && s.keys[KEY_ALT])) s.typed.push_back((e.a << 8) | ascii_of(e.a));
      break;
    case Ev::Up:
      s.keys[e.a] = false;
      break;
    case Ev::Type:
      // Typing fills the queue without touching the key levels, so key() does not see these
      // letters. The unsigned type keeps bytes above 127 positive, as isalpha() and the packing
      // need.
      for (unsigned char c : e.text) {
        int sc = 0;
        // A capital shares the scancode of its small letter but keeps its own character: 'Q' is
        // queued as KEY_A + 16 with 'Q' in the low byte. Characters other than letters, digits and
        // the space get scancode 0.
        if (std::isalpha(c)) sc = KEY_A + (std::tolower(c) - 'a');
        else if (std::isdigit(c)) sc = KEY_0 + (c - '0');
        else if (c == ' ') sc = KEY_SPACE;
        s.typed.push_back((sc << 8) | c);
      }
      break;
    case Ev::Move:
      s.mx = e.a;
      s.my = e.b;
      break;
    case Ev::Press:
      // Buttons are bits (1 left, 2 right), so pressing one leaves the other as it is, and Release
      // clears just its own.
      s.mb |= e.a;
      break;
    case Ev::Release:
      s.mb &= ~e.a;
      break;
    case Ev::Shot:
      // The checkpoint is taken even when no frame has been presented yet; the picture is written
      // only when there is one.
      checkpoint("shot " + e.text);
      if (s.last) {
        std::string path = e.text;
        if (!s.shot_dir.empty() && path[0] != '/') path = s.shot_dir + "/" + path;
        save_bitmap(path.c_str(), s.last, nullptr);
      }
      break;
    case Ev::End:
      break;
  }
}

// Applies the events whose time has come, in script order. The index has moved past an event
// before it is applied, so none happens twice.
void apply_due() {
  State& s = S();
  while (s.next < s.script.size() && s.script[s.next].t_us <= s.now) apply(s.script[s.next++]);
}

void check_end() {
  State& s = S();
  // The end itself still belongs to the run: at exactly end_us the game gets its reading, and the
  // first check after that throws.
  if (s.now > s.end_us) throw ScriptEnd{};
}

// One input read: the clock moves on a little, due events happen.
void poll() {
  State& s = S();
  s.now += poll_step_us;
  // Events come before the test for the end, so a shot at the script's last moment is still
  // written when the clock steps past both at once.
  apply_due();
  check_end();
}

// The recorded value of the next seam call, while a recording is replayed.
long long replayed(rec::Kind kind, int a) {
  long long v = 0;
  // The player is asked with the kind of call and its argument (the scancode for a key). A
  // mismatch stops the run with the number of calls so far, and a recording that is used up ends
  // it just as a script's end does.
  switch (S().player.next(kind, a, &v)) {
    case rec::Player::Ok: return v;
    case rec::Player::OutOfStep: throw ReplayOutOfStep{S().player.calls()};
    case rec::Player::Over: break;
  }
  throw ScriptEnd{};
}

bool parse_int(const std::string& w, long long* out) {
  if (w.empty()) return false;
  char* end = nullptr;
  // strtoll() sets errno on overflow but does not clear it otherwise, so an older ERANGE would
  // make a good number fail.
  errno = 0;
  long long v = std::strtoll(w.c_str(), &end, 10);
  // The whole word must be the number: "12x" stops at the x and is refused, and *out stays
  // untouched.
  if (*end || errno == ERANGE) return false;
  *out = v;
  return true;
}

}  // namespace

// Case and the prefix do not matter: "key_a" becomes "KEY_A", then "A", then KEY_A. The result 0
// means unknown, which the parser relies on to refuse a key.
int scancode_of(const std::string& raw) {
  std::string n = raw;
  for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (n.rfind("KEY_", 0) == 0) n = n.substr(4);
  if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') return KEY_A + (n[0] - 'A');
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return KEY_0 + (n[0] - '0');
  static const std::map<std::string, int> named = {
      {"ESC", KEY_ESC},     {"SPACE", KEY_SPACE},         {"ENTER", KEY_ENTER},
      {"TAB", KEY_TAB},     {"BACKSPACE", KEY_BACKSPACE}, {"LEFT", KEY_LEFT},
      {"RIGHT", KEY_RIGHT}, {"UP", KEY_UP},               {"DOWN", KEY_DOWN},
      {"MINUS", KEY_MINUS}, {"LSHIFT", KEY_LSHIFT},     {"ALT", KEY_ALT}};
  auto it = named.find(n);
  return it == named.end() ? 0 : it->second;
}

int ascii_of(int sc) {
  if (sc >= KEY_A && sc <= KEY_Z) return 'a' + (sc - KEY_A);
  if (sc >= KEY_0 && sc <= KEY_9) return '0' + (sc - KEY_0);
  switch (sc) {
    case KEY_SPACE: return ' ';
    case KEY_ENTER: return 13;
    case KEY_BACKSPACE: return 8;
    case KEY_ESC: return 27;
    case KEY_TAB: return 9;
    case KEY_MINUS: return '-';
    default: return 0;
  }
}

namespace {

// Parses a script into its events, sorted by time, and the time of its end. On a fault
// returns false and sets *error to "line N: what is wrong".
bool parse_script(const std::string& text, std::vector<Event>* out, long long* end_us,
                  std::string* error) {
  // The events are gathered here and handed over only once the whole text has parsed, so a fault
  // leaves the caller's list and end time unchanged. An end of -1 means that no line held an
  // event.
  std::vector<Event> evs;
  long long prev = 0, end = -1;
  std::istringstream in(text);
  std::string line;
  int lineno = 0;
  // It returns false so that a fault can be reported and the parse left in one statement.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineno) + ": " + why;
    return false;
  };
  const std::string days = "30 days of play (" + std::to_string(max_script_ms) + " ms)";
  while (std::getline(in, line)) {
    ++lineno;
    // A '#' cuts the line wherever it stands, also within the text of a type event.
    std::size_t hash = line.find('#');
    std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    std::istringstream ws(body);
    std::string tw, verb;
    if (!(ws >> tw)) continue;
    long long t = 0;
    // A relative time counts from the time of the line before, not from the end of its hold: after
    // "1000 tap A 200", a line at "+50" happens at 1050, not at 1250.
    bool rel = tw[0] == '+';
    std::string digits = rel ? tw.substr(1) : tw;
    bool isnumber = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    // Digits too many for 64 bits fail in parse_int() too; testing for pure digits first lets them
    // be reported as too late instead of as a malformed time.
    if (isnumber && (!parse_int(digits, &t) || t > max_script_ms))
      return fail("time '" + tw + "' is past " + days);
    if (!parse_int(digits, &t) || t < 0) return fail("bad time '" + tw + "'");
    // Both parts are at most max_script_ms by now, so the sum cannot overflow; it is still tested
    // again, as two allowed times can add up to one past the limit.
    t = rel ? prev + t : t;
    if (t > max_script_ms) return fail("time '" + tw + "' is past " + days);
    if (t < prev) return fail("time goes backwards");
    prev = t;
    long long tus = t * 1000;
    if (!(ws >> verb)) return fail("missing event");
    std::vector<std::string> args;
    for (std::string w; ws >> w;) args.push_back(w);
    // A negative default marks a required argument: when the word is missing, the result is false.
    // With a default of 0 or more the argument may be left out.
    auto num = [&](std::size_t i, long long def, long long* value) {
      if (i >= args.size()) {
        *value = def;
        return def >= 0;
      }
      return parse_int(args[i], value);
    };
    auto keyarg = [&](int* sc) {
      if (args.empty()) return false;
      *sc = scancode_of(args[0]);
      return *sc != 0;
    };
    auto button = [&](std::size_t i, int* bits) {
      long long b = 1;
      // Just 1 or 2 is accepted, which are also the bits of the button state. To hold both buttons
      // a script presses each in turn.
      if (!num(i, 1, &b) || (b != 1 && b != 2)) return false;
      *bits = static_cast<int>(b);
      return true;
    };
    // A hold of at most 30 days; false with the message when it is none.
    std::string holdfault;
    // Without a hold argument the hold is 100 ms. The message is left in holdfault, since a hold
    // that is too long and a wrong use of the event read differently.
    auto holdok = [&](std::size_t i, long long* hold, const char* usage) {
      if (i < args.size() && args[i].find_first_not_of("0123456789") == std::string::npos &&
          (!parse_int(args[i], hold) || *hold > max_script_ms)) {
        holdfault = "hold '" + args[i] + "' is past " + days;
        return false;
      }
      if (!num(i, 100, hold) || *hold < 0) {
        holdfault = usage;
        return false;
      }
      return true;
    };
    // The -1 makes the word required; a written negative coordinate is still accepted. The range
    // is tested here because the value is cast to int afterwards.
    auto coordinate = [&](std::size_t i, long long* v) {
      return num(i, -1, v) && *v >= INT_MIN && *v <= INT_MAX;
    };
    int sc = 0, bits = 0;
    long long a = 0, b = 0, hold = 0;
    if (verb == "down" || verb == "up") {
      if (!keyarg(&sc)) return fail("unknown key");
      evs.push_back({tus, verb == "down" ? Ev::Down : Ev::Up, sc, 0, {}});
    } else if (verb == "tap") {
      if (!keyarg(&sc)) return fail("tap KEY [hold_ms]");
      if (!holdok(1, &hold, "tap KEY [hold_ms]")) return fail(holdfault);
      evs.push_back({tus, Ev::Down, sc, 0, {}});
      // The release may fall later than the lines that follow, which count from the start of the
      // tap, so held keys can overlap. The sort at the end puts it in its place.
      evs.push_back({tus + hold * 1000, Ev::Up, sc, 0, {}});
      end = std::max(end, tus + hold * 1000);
    } else if (verb == "type") {
      // The text is cut from the line itself, because splitting into words would lose its spaces.
      // Just one space after the verb is dropped: two spaces before "hi" give " hi". The first
      // "type" found is the verb, as only a time precedes it.
      std::size_t at = body.find("type");
      std::string rest = body.substr(at + 4);
      if (!rest.empty() && rest[0] == ' ') rest = rest.substr(1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
      evs.push_back({tus, Ev::Type, 0, 0, rest});
    } else if (verb == "move") {
      if (args.size() != 2 || !coordinate(0, &a) || !coordinate(1, &b)) return fail("move X Y");
      evs.push_back({tus, Ev::Move, static_cast<int>(a), static_cast<int>(b), {}});
    } else if (verb == "press" || verb == "release") {
      if (!button(0, &bits)) return fail("button is 1 (left) or 2 (right)");
      evs.push_back({tus, verb == "press" ? Ev::Press : Ev::Release, bits, 0, {}});
    } else if (verb == "click") {
      const char* usage = "click X Y [hold_ms] [button]";
      if (args.size() < 2 || !coordinate(0, &a) || !coordinate(1, &b)) return fail(usage);
      if (!holdok(2, &hold, usage)) return fail(holdfault);
      if (!button(3, &bits)) return fail(usage);
      // These share one time, and the stable sort keeps their order, so the pointer is in place
      // before the button goes down.
      evs.push_back({tus, Ev::Move, static_cast<int>(a), static_cast<int>(b), {}});
      evs.push_back({tus, Ev::Press, bits, 0, {}});
      evs.push_back({tus + hold * 1000, Ev::Release, bits, 0, {}});
      end = std::max(end, tus + hold * 1000);
    } else if (verb == "shot") {
      if (args.size() != 1) return fail("shot FILE");
      evs.push_back({tus, Ev::Shot, 0, 0, args[0]});
    } else if (verb == "end") {
      // An end line can lengthen the run but not cut it short, as the latest time wins: after a
      // last input at 1000, "5000 end" leaves the game idle until 5000.
      evs.push_back({tus, Ev::End, 0, 0, {}});
    } else {
      return fail("unknown event '" + verb + "'");
    }
    end = std::max(end, tus);
  }
  // Events of equal time must keep the order of their lines; an unstable sort could put a key's
  // release before its press.
  std::stable_sort(evs.begin(), evs.end(),
                   [](const Event& l, const Event& r) { return l.t_us < r.t_us; });
  *out = std::move(evs);
  *end_us = end;
  return true;
}

// The name a script gives a scancode ("" for none).
std::string keyname(int sc) {
  if (sc >= KEY_A && sc <= KEY_Z) return std::string(1, static_cast<char>('A' + (sc - KEY_A)));
  if (sc >= KEY_0 && sc <= KEY_9) return std::string(1, static_cast<char>('0' + (sc - KEY_0)));
  // The names are looked up through scancode_of(), so a key added to its table must be added here
  // too, or script_text() writes the key without a name.
  for (const char* n : {"ESC", "SPACE", "ENTER", "TAB", "BACKSPACE", "LEFT", "RIGHT", "UP",
                        "DOWN", "MINUS", "LSHIFT", "ALT"})
    if (scancode_of(n) == sc) return n;
  return "";
}

}  // namespace

bool load_script(const std::string& text, std::string* error) {
  std::vector<Event> evs;
  long long end = -1;
  if (!parse_script(text, &evs, &end, error)) return false;
  State& s = S();
  s.script = std::move(evs);
  s.have_script = true;
  // A script without events ends at 0, so the first input read, which moves the clock to 100, ends
  // the run.
  s.end_us = end < 0 ? 0 : end;
  s.next = 0;
  return true;
}

bool continue_script(const std::string& text, std::string* error) {
  std::vector<Event> evs;
  long long end = -1;
  if (!parse_script(text, &evs, &end, error)) return false;
  State& s = S();
  // The list is sorted, so its first event is the earliest. One at exactly the present time is
  // allowed and happens at the next read.
  if (!evs.empty() && evs.front().t_us < s.now) {
    if (error) *error = "an event before the clock now";
    return false;
  }
  // After the cut, next equals the size of the list and so points at the first of the new events
  // without being changed.
  s.script.resize(s.next);  // what is still to come of the old script is dropped
  s.script.insert(s.script.end(), evs.begin(), evs.end());
  s.have_script = true;
  // The end may not lie before the clock: an empty text ends the run at the next read.
  s.end_us = std::max(end, s.now);
  // From here the script gives the input, even when the run so far was replayed from a recording.
  s.replaying = false;
  return true;
}

std::string script_text() {
  std::string out;
  char line[64];
  for (const Event& e : S().script) {
    // Parsed times are whole milliseconds, so dividing loses nothing. Taps and clicks come out as
    // their separate events, with the release at its own time.
    std::snprintf(line, sizeof line, "%lld ", e.t_us / 1000);
    out += line;
    switch (e.kind) {
      case Ev::Down: out += "down " + keyname(e.a); break;
      case Ev::Up: out += "up " + keyname(e.a); break;
      case Ev::Type: out += "type " + e.text; break;
      case Ev::Move: out += "move " + std::to_string(e.a) + " " + std::to_string(e.b); break;
      case Ev::Press: out += "press " + std::to_string(e.a); break;
      case Ev::Release: out += "release " + std::to_string(e.a); break;
      case Ev::Shot: out += "shot " + e.text; break;
      case Ev::End: out += "end"; break;
    }
    out += "\n";
  }
  // The run ends where the script ends, whatever its last event is.
  const std::vector<Event>& evs = S().script;
  if (evs.empty() || evs.back().kind != Ev::End || evs.back().t_us < S().end_us) {
    // The end can lie between two milliseconds when continue_script() took it from the clock, so
    // it is rounded up: 1200100 microseconds become 1201 ms, not 1200, which would stop the rerun
    // early.
    std::snprintf(line, sizeof line, "%lld end\n", (S().end_us + 999) / 1000);
    out += line;
  }
  return out;
}

namespace {
// The whole of a file; false (with a message) when it cannot be opened.
bool readwhole(const std::string& path, std::string* text, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  *text = ss.str();
  return true;
}
}  // namespace

bool load_script_file(const std::string& path, std::string* error) {
  std::string text;
  return readwhole(path, &text, error) && load_script(text, error);
}

bool load_recording(const std::string& path, std::string* error) {
  std::string text;
  if (!readwhole(path, &text, error)) return false;
  std::vector<rec::Event> ev;
  if (!rec::parse(text, &ev, error)) return false;
  // This must come after the parse, so that a bad file leaves the present script alone, and before
  // the recording is stored, since it empties the recording and turns replaying off. It also
  // removes the script's end time.
  clear_script();
  S().recording = std::move(ev);
  S().replaying = true;
  S().player.load(S().recording);
  return true;
}

bool record_to(const std::string& path) { return S().writer.open(path.c_str()); }
void stop_recording() { S().writer.close(); }
void keep_frame_hashes(bool keep) { S().keep_hashes = keep; }
void keep_last_frame(bool keep) { S().keep_last = keep; }
void set_repaint_every_pass(bool on) { S().every_pass = on; }
void keep_checkpoints(bool keep) { S().keep_checkpoints = keep; }
void write_checkpoint_frames(const std::string& dir) { S().checkpoint_frames = dir; }
const std::vector<Checkpoint>& checkpoints() { return S().checkpoints; }

std::string checkpoint_text() {
  std::string out;
  char line[64];
  for (const Checkpoint& c : S().checkpoints) {
    // Milliseconds with the microseconds as three decimals: 1200100 is written as 1200.100.
    std::snprintf(line, sizeof line, "%lld.%03lld ", c.t_us / 1000, c.t_us % 1000);
    out += line;
    out += c.input;
    std::snprintf(line, sizeof line, " %016llx\n", c.frame);
    out += line;
  }
  return out;
}
const std::vector<unsigned long long>& frame_hashes() { return S().hashes; }

// Drops the sources of input but not their effects: the clock, held keys, mouse and waiting typed
// keys stay as they are until start().
void clear_script() {
  State& s = S();
  s.replaying = false;
  s.recording.clear();
  s.script.clear();
  s.have_script = false;
  s.end_us = LLONG_MAX;
  s.next = 0;
}

// Resets what a run produces and keeps how it was set up: the script and its end, the frame limit,
// the failure switches, the frame check and the choice of what to record.
void start(long start_seconds) {
  State& s = S();
  s.now = 0;
  s.start_seconds = start_seconds;
  s.next = 0;
  std::fill(std::begin(s.keys), std::end(s.keys), false);
  s.typed.clear();
  s.mx = s.my = s.mb = 0;
  s.messages.clear();
  s.printed.clear();
  s.sounds.clear();
  s.frames = 0;
  s.intro_runs = 0;
  s.text_mode = false;
  s.gfx = false;
  s.close_us = -1;
  s.hashes.clear();
  s.last_pace_ms = 0;
  s.checkpoints.clear();
  std::fill(std::begin(s.seen_keys), std::end(s.seen_keys), false);
  s.seen_x = s.seen_y = s.seen_b = 0;
  s.seen_pressed = false;
  // No frame count is negative, so the first checkpoint of the new run works out its hash afresh.
  s.hashed_frame = -1;
  s.calls = 0;
  if (s.replaying) s.player.load(s.recording);
  // Events at time 0 are in force before the game's first call. The end is not tested here, so
  // even an empty script does not throw out of start().
  apply_due();
}

InvariantBroken::InvariantBroken(const std::string& message, int frame_, unsigned long long call_)
    : std::runtime_error("invariant broken after frame " + std::to_string(frame_) +
                         " (seam call " + std::to_string(call_) + "): " + message),
      frame(frame_),
      call(call_) {}

void check_each_frame(FrameCheck check) { S().check = check; }
unsigned long long seam_calls() { return S().calls; }

long long now_us() { return S().now; }
long now_ms() { return static_cast<long>(S().now / 1000); }
void set_shot_dir(const std::string& dir) { S().shot_dir = dir; }
void set_frame_limit(int frames) { S().frame_limit = frames; }
void fail_graphics(bool fail) { S().fail_gfx = fail; }
void fail_sound(bool fail) { S().fail_snd = fail; }
void set_start_place(int cell, int col, int row) {
  S().start_cell = cell;
  S().start_col = col;
  S().start_row = row;
}
const std::vector<std::string>& messages() { return S().messages; }
const std::vector<std::string>& printed() { return S().printed; }
const std::vector<SoundEvent>& sounds() { return S().sounds; }
int frames() { return S().frames; }
BITMAP* last_frame() { return S().last; }
int intro_runs() { return S().intro_runs; }
bool in_text_mode() { return S().text_mode; }
bool graphics_set() { return S().gfx && !S().text_mode; }
void close_window_at(long ms) { S().close_us = ms < 0 ? -1 : static_cast<long long>(ms) * 1000; }

namespace {
// The window's close button, once its time has come: the game's shutdown, then the end.
void closecheck() {
  auto& s = S();
  if (s.close_us < 0 || s.now < s.close_us) return;
  // Cleared before the game's answer runs: that code may itself present, rest or read a key, and
  // would otherwise end up here again.
  s.close_us = -1;
  void (*leave)() = s.leave;
  if (leave) leave();
  throw WindowClosed{};
}
}  // namespace

// Defined here because State is local to this file; callers hold it by pointer. The copy belongs
// to the caller until free_state() and can be restored any number of times.
struct SavedState {
  State state;
};
SavedState* save_state() { return new SavedState{S()}; }
void restore_state(const SavedState* saved) {
  if (saved) S() = saved->state;
}
void free_state(SavedState* saved) { delete saved; }

void set_key(int scancode, bool down) {
  // Scancode 0 is the "unknown key" of scancode_of(), so it is ignored along with numbers beyond
  // the array.
  if (scancode > 0 && scancode < KEY_MAX) S().keys[scancode] = down;
}
void push_typed(int scancode, int ascii) { S().typed.push_back((scancode << 8) | ascii); }
void set_mouse(int x, int y, int buttons) {
  S().mx = x;
  S().my = y;
  S().mb = buttons;
}

}  // namespace headless

namespace plat {

using headless::S;

bool start_place(int* cell, int* col, int* row) {
  // A false result leaves the three outputs untouched.
  const auto& s = S();
  if (s.start_cell < 0) return false;
  *cell = s.start_cell;
  *col = s.start_col;
  *row = s.start_row;
  return true;
}

void run_intro() { ++S().intro_runs; }

bool init_system() {
  auto& s = S();
  // The library is installed once; start() leaves the flag set, so later runs in the same process
  // skip this. SYSTEM_NONE needs no display, and atexit lets the library clean up when the process
  // ends.
  if (!s.allegro_up) {
    set_uformat(U_ASCII);  // the game's texts are bytes (see allegro.cpp)
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    s.allegro_up = true;
  }
  return true;
}

bool init_sound() { return !S().fail_snd; }
void shutdown() {}

bool set_graphics() {
  auto& s = S();
  if (s.fail_gfx) return false;
  s.gfx = true;
  s.text_mode = false;
  return true;
}

void set_text_mode() { S().text_mode = true; }
bool graphics_on() { return headless::graphics_set(); }
void on_close(void (*leave)()) { S().leave = leave; }
const char* last_error() { return S().fail_gfx ? "Unable to set the graphics mode" : ""; }

void present(BITMAP* buffer) {
  auto& s = S();
  // Tested before the copy and the count, so a frame presented after the window closed appears in
  // no log.
  headless::closecheck();
  if (!buffer) return;
  // Hashes and checkpoints are worked out from the copy, so either of them needs it even when
  // keeping the last frame is turned off.
  if (s.keep_last || s.keep_hashes || s.keep_checkpoints) {
    if (!s.last) s.last = create_bitmap_ex(32, 1024, 768);
    if (s.last) blit(buffer, s.last, 0, 0, 0, 0, 1024, 768);
    if (s.keep_hashes && s.last) s.hashes.push_back(rec::framehash(s.last));
  }
  s.writer.flush();
  ++s.frames;
  ++s.presented;
  // Thrown after the frame is copied and counted: with a limit of 3, the third frame is in
  // last_frame() and frames() gives 3.
  if (s.frame_limit > 0 && s.frames >= s.frame_limit) throw headless::ScriptEnd{};
}

unsigned long presents() { return S().presented; }
void trim_memory() { (void)malloc_trim(0); }
void set_mouse_focus(int, int) {}

bool repaint_every_pass() { return S().every_pass; }

void message(const char* text) { S().messages.emplace_back(text ? text : ""); }
void shown_message(const char* text) { S().messages.emplace_back(text ? text : ""); }
void print(const char* text) { S().printed.emplace_back(text ? text : ""); }

void endframe() {
  auto& s = S();
  if (!s.check) return;
  // The exception carries the frame and call counts of this moment, with which a recording of the
  // run can be followed to the same place.
  if (const char* broken = s.check()) throw headless::InvariantBroken(broken, s.frames, s.calls);
}

bool key(int scancode) {
  headless::poll();
  // Counted after the poll, so a read at which the script ends, which never returns to the game,
  // is not counted.
  ++S().calls;
  // While Alt is held, Enter is the real game's display switch and reaches no screen.
  bool down = S().replaying ? headless::replayed(rec::Key, scancode) != 0
                            : scancode > 0 && scancode < KEY_MAX && S().keys[scancode] &&
                                  !(scancode == KEY_ENTER && S().keys[KEY_ALT]);
  S().writer.key(scancode, down);
  // A scancode outside the array reads as up without a recording, and has no last value to compare
  // with.
  if (scancode > 0 && scancode < KEY_MAX)
    headless::reading(&S().seen_keys[scancode], down, "k", scancode);
  return down;
}

int readkey() {
  auto& s = S();
  // One call, however many polls the loop below needs before a key arrives.
  ++s.calls;
  if (s.replaying) {
    headless::poll();
    int k = static_cast<int>(headless::replayed(rec::Typed, 0));
    s.writer.typed(k);
    headless::checkpoint("r " + std::to_string(k));
    return k;
  }
  for (;;) {
    headless::poll();
    headless::closecheck();
    if (!s.typed.empty()) {
      int k = s.typed.front();
      s.typed.pop_front();
      s.writer.typed(k);
      headless::checkpoint("r " + std::to_string(k));
      return k;
    }
    // Nothing typed yet: jump to the next scripted event instead of spinning.
    if (s.close_us >= 0 && (s.next >= s.script.size() || s.close_us < s.script[s.next].t_us)) {
      s.now = std::max(s.now, s.close_us);
    } else if (s.next < s.script.size()) {
      s.now = std::max(s.now, s.script[s.next].t_us);
    } else {
      // No key is waiting and neither an event nor a close is to come, so the wait could not end,
      // even if the script's end time is still ahead.
      throw headless::ScriptEnd{};
    }
  }
}

bool keypressed() {
  headless::poll();
  ++S().calls;
  // This looks at the queue without taking from it; the key stays for readkey().
  bool k = S().replaying ? headless::replayed(rec::Pressed, 0) != 0 : !S().typed.empty();
  S().writer.pressed(k);
  headless::reading(&S().seen_pressed, k, "p");
  return k;
}

void reinstall_keyboard() {
  // Polling first means that keys typed by events due now are dropped as well. The levels of held
  // keys stay.
  headless::poll();
  S().typed.clear();
}

void poll_mouse() { headless::poll(); }
namespace {
int mousevalue(rec::Kind axis, int live) {
  headless::poll();
  ++S().calls;
  int v = S().replaying ? static_cast<int>(headless::replayed(axis, 0)) : live;
  S().writer.mouse(axis, v);
  // Each axis keeps its own last value, so a change in x makes no checkpoint for y or the buttons.
  int* seen = axis == rec::MouseX ? &S().seen_x : axis == rec::MouseY ? &S().seen_y : &S().seen_b;
  headless::reading(seen, v, axis == rec::MouseX ? "x" : axis == rec::MouseY ? "y" : "b");
  return v;
}
}  // namespace
int mouse_x() { return mousevalue(rec::MouseX, S().mx); }
int mouse_y() { return mousevalue(rec::MouseY, S().my); }
int mouse_b() { return mousevalue(rec::MouseB, S().mb); }

// A rest moves the clock by exactly its time, without the extra step of an input read, and is not
// a counted call. With 0 or less the clock stands still, but due events still happen. A close due
// at the script's end is noticed before the end is.
void rest(int ms) {
  auto& s = S();
  if (ms > 0) s.now += static_cast<long long>(ms) * 1000;
  headless::apply_due();
  headless::closecheck();
  headless::check_end();
}

void pace() {
  auto& s = S();
  long long now = s.now / 1000;
  // Waits for what is left of the interval since the last pace. If pace_ms were 10 and the last
  // pace at 100, a clock at 104 would give 6; at 115 it would give -5, which becomes 1, so that
  // the clock moves on each time.
  long long wait = pace_ms - (now - s.last_pace_ms);
  if (wait < 1 || wait > pace_ms) wait = 1;
  rest(static_cast<int>(wait));
  s.last_pace_ms = now + wait;
}

long time_seconds() {
  ++S().calls;
  // Whole seconds, rounded down: a start of 1000000 and a clock at 2.5 s read 1000002. Unlike an
  // input read, this does not advance the clock.
  long t = S().replaying ? static_cast<long>(headless::replayed(rec::Time, 0))
                         : S().start_seconds + static_cast<long>(S().now / 1000000);
  S().writer.time(t);
  return t;
}

SAMPLE* load_sound(const char* file) {
  SAMPLE* smp = readwav(file);
  // The log knows sounds by file name, so the name is remembered under the sample's address. A
  // file that gave no sample is not entered.
  if (smp) S().sample_names[smp] = file;
  return smp;
}

namespace {
void log_sound(char what, SAMPLE* smp, int volume, bool loop) {
  auto& s = S();
  // A sample that did not come from load_sound() has no name and is logged as "?".
  auto it = s.sample_names.find(smp);
  s.sounds.push_back({s.now, what, it == s.sample_names.end() ? "?" : it->second, volume, loop});
}
}  // namespace

void play(SAMPLE* s, int volume, int, int, bool loop) {
  if (s) log_sound('p', s, volume, loop);
}
void stop(SAMPLE* s) {
  if (s) log_sound('s', s, 0, false);
}
void adjust(SAMPLE* s, int volume, int, int, bool loop) {
  if (s) log_sound('a', s, volume, loop);
}
void destroy_sound(SAMPLE* s) {
  if (!s) return;
  // The name must go with the sample: a later one could be given the same address, and the entry
  // would outlive what it names.
  S().sample_names.erase(s);
  destroy_sample(s);
}

}  // namespace plat
