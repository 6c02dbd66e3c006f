// The real backend: forwards every call of the seam to Allegro 4 (and runs the intro with
// fork/exec), nothing else.
#include "platform/platform.h"
#include "platform/recording.h"
#include "platform/wav.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {

namespace {

// Set ZEDOZA_RECORD to a file name to record the session (docs/recording.md).
rec::Writer recorder;
// Set ZEDOZA_HASHES to a file name to write a hash of every presented frame, one a line, as
// `zedoza-headless --hashes` does for a replay.
std::FILE* hashes = nullptr;
void endrecording() {
  recorder.close();
  if (hashes) std::fclose(hashes);
  hashes = nullptr;
}

std::string gamefolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string p(path);
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}
}  // namespace

void run_intro() {
  std::string prog = gamefolder() + "/ulvomir.exe";
  struct stat st;
  if (stat(prog.c_str(), &st) != 0 || !(st.st_mode & S_IXUSR)) return;
  pid_t pid = fork();
  if (pid == 0) {
    char* argv[] = {const_cast<char*>(prog.c_str()), nullptr};
    execv(prog.c_str(), argv);
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool init_system() {
  const char* recording = std::getenv("ZEDOZA_RECORD");
  const char* hashing = std::getenv("ZEDOZA_HASHES");
  bool first = !recorder.active() && !hashes;
  if (recording && *recording && !recorder.active()) recorder.open(recording);
  if (hashing && *hashing && !hashes) hashes = std::fopen(hashing, "w");
  if (first && (recorder.active() || hashes)) std::atexit(endrecording);
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return false;
  install_keyboard();
  install_timer();
  install_mouse();
  return true;
}

bool init_sound() { return install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0; }

void shutdown() {
  endrecording();
  remove_sound();
  allegro_exit();
}

bool set_graphics() {
  if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 1024, 768, 0, 0) == 0) return true;
  return set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1024, 768, 0, 0) == 0;
}

void set_text_mode() { set_gfx_mode(GFX_TEXT, 0, 0, 0, 0); }
const char* last_error() { return allegro_error; }
void present(BITMAP* buffer) {
  blit(buffer, screen, 0, 0, 0, 0, 1024, 768);
  if (hashes) std::fprintf(hashes, "%llx\n", rec::framehash(buffer));
  recorder.flush();
}
void set_mouse_focus(int x, int y) { set_mouse_sprite_focus(x, y); }

void message(const char* text) { allegro_message("%s", text); }
void print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

bool key(int scancode) {
  bool down = scancode > 0 && scancode < KEY_MAX && ::key[scancode];
  recorder.key(scancode, down);
  return down;
}
int readkey() {
  // Allegro's own wait for a key wakes up every millisecond; a pass at a time costs next to
  // nothing and loses nothing, since typed keys wait in the library's buffer.
  while (!::keypressed()) pace();
  int k = ::readkey();
  recorder.typed(k);
  return k;
}
bool keypressed() {
  bool k = ::keypressed() != 0;
  recorder.pressed(k);
  return k;
}
void reinstall_keyboard() {
  remove_keyboard();
  install_keyboard();
}
void poll_mouse() { ::poll_mouse(); }
int mouse_x() {
  int v = ::mouse_x;
  recorder.mouse(rec::MouseX, v);
  return v;
}
int mouse_y() {
  int v = ::mouse_y;
  recorder.mouse(rec::MouseY, v);
  return v;
}
int mouse_b() {
  int v = ::mouse_b;
  recorder.mouse(rec::MouseB, v);
  return v;
}

void rest(int ms) { ::rest(ms < 0 ? 0 : ms); }
void pace() {
  static long long last = 0;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  long long now = ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
  long long wait = pace_ms - (now - last);
  if (wait < 1 || wait > pace_ms) wait = 1;
  ::rest(static_cast<int>(wait));
  last = now + wait;
}
// The real game draws a waiting screen only when its picture changed.
bool repaint_every_pass() { return false; }

long time_seconds() {
  long t = static_cast<long>(std::time(nullptr));
  recorder.time(t);
  return t;
}

SAMPLE* load_sound(const char* file) { return readwav(file); }
void play(SAMPLE* s, int volume, int pan, int freq, bool loop) {
  if (s) play_sample(s, volume, pan, freq, loop ? 1 : 0);
}
void stop(SAMPLE* s) {
  if (s) stop_sample(s);
}
void adjust(SAMPLE* s, int volume, int pan, int freq, bool loop) {
  if (s) adjust_sample(s, volume, pan, freq, loop ? 1 : 0);
}
void destroy_sound(SAMPLE* s) {
  if (s) destroy_sample(s);
}

}  // namespace plat
