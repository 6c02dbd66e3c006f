// The real backend: forwards every call of the seam to Allegro 4 (and runs the intro with
// fork/exec), nothing else.
#include "platform/platform.h"
#include "platform/desktop.h"
#include "platform/recording.h"
#include "platform/wav.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <malloc.h>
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

std::string gamefolder() { return desktop::programfolder(); }

// The display: a window or full screen, each game pixel drawn scale x scale. `remember` when
// the command line made the choice, which then goes into the settings file (as Alt+Enter's
// does).
struct Display {
  int window = -1;
  int scale = 0;
  bool remember = false;
  bool set = false;  // a graphics mode is set (Alt+Enter waits for one)
  std::string settings;  // the settings file ("" none)
};
Display display;
BITMAP* shown = nullptr;  // the last buffer presented, shown again after a switch

// Alt+Enter, seen by the keyboard handler: the switch is made by the next present() or
// waiting pass, and the Enter it typed never reaches the game.
volatile int enterdown = 0, switchwanted = 0;
void lowlevel(int scancode) {
  if ((scancode & 0x7f) != KEY_ENTER) return;
  bool press = !(scancode & 0x80);
  if (press && !enterdown && (key_shifts & KB_ALT_FLAG)) switchwanted = 1;
  enterdown = press;
}
END_OF_FUNCTION(lowlevel)
int typed(int k) { return (k >> 8) == KEY_ENTER && (key_shifts & KB_ALT_FLAG) ? 0 : k; }
END_OF_FUNCTION(typed)
void hookkeyboard() {
  LOCK_VARIABLE(enterdown);
  LOCK_VARIABLE(switchwanted);
  LOCK_FUNCTION(lowlevel);
  LOCK_FUNCTION(typed);
  keyboard_lowlevel_callback = lowlevel;
  keyboard_callback = typed;
}

void readsettings() {
  if (display.settings.empty()) return;
  push_config_state();
  set_config_file(display.settings.c_str());
  int window = get_config_int("display", "window", 0) ? 1 : 0;
  int scale = get_config_int("display", "scale", 1);
  pop_config_state();
  if (display.window < 0) display.window = window;
  if (display.scale < 1) display.scale = scale >= 1 && scale <= desktop::maxscale ? scale : 1;
}

void writesettings() {
  if (display.settings.empty()) return;
  push_config_state();
  set_config_file(display.settings.c_str());
  set_config_int("display", "window", display.window);
  set_config_int("display", "scale", display.scale);
  flush_config_file();
  pop_config_state();
}

bool setmode(int window) {
  int card = window ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
  if (set_gfx_mode(card, 1024 * display.scale, 768 * display.scale, 0, 0) != 0) return false;
  display.window = window;
  return true;
}

void show(BITMAP* buffer) {
  if (display.scale > 1)
    stretch_blit(buffer, screen, 0, 0, 1024, 768, 0, 0, 1024 * display.scale, 768 * display.scale);
  else
    blit(buffer, screen, 0, 0, 0, 0, 1024, 768);
  shown = buffer;
}

// Full screen to a window or back, on Alt+Enter; the old mode again when the new one cannot
// be set. Then the same picture once more.
void switchmode() {
  if (!switchwanted) return;
  switchwanted = 0;
  if (!display.set) return;
  int was = display.window;
  if (!setmode(!was) && !setmode(was)) {
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s", allegro_error);
    std::exit(1);
  }
  if (display.window != was) writesettings();
  if (shown) show(shown);
}
}  // namespace

int begin(int argc, char** argv) {
  desktop::Options o = desktop::parse(argc, argv);
  if (!o.error.empty()) {
    std::fprintf(stderr, "zedoza: %s\n%s", o.error.c_str(), desktop::usage());
    return 2;
  }
  if (o.help) {
    std::fputs(desktop::usage(), stdout);
    std::fputs(desktop::help(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("zedoza %s\n", ZEDOZA_VERSION);
    return 0;
  }
  if (o.data.empty()) {
    const char* env = std::getenv("ZEDOZA_DATA");
    if (env && *env) o.data = env;
  }
  // An installed game plays in the player's folder; a build plays in its working folder, as
  // it always has. Another world's folder is played in where it is.
  std::string installed = desktop::installedfiles(gamefolder());
  std::string player;
  if (!installed.empty()) {
    std::string home = desktop::datahome();
    if (home.empty()) {
      std::fprintf(stderr, "zedoza: no home folder to keep the saves in (set HOME)\n");
      return 1;
    }
    player = home + "/zedoza";
  }
  std::string playin = o.data.empty() ? player : o.data;
  if (!o.data.empty()) {
    struct stat st;
    if (stat(o.data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "zedoza: no world folder %s\n", o.data.c_str());
      return 1;
    }
  }
  std::string error;
  if (!player.empty() && !desktop::linkfiles(installed, player, error)) {
    std::fprintf(stderr, "zedoza: %s\n", error.c_str());
    return 1;
  }
  if (!o.data.empty() &&
      !desktop::linkfiles(installed.empty() ? gamefolder() : installed, o.data, error)) {
    std::fprintf(stderr, "zedoza: %s\n", error.c_str());
    return 1;
  }
  if (!playin.empty() && chdir(playin.c_str()) != 0) {
    std::fprintf(stderr, "zedoza: cannot play in %s: %s\n", playin.c_str(), std::strerror(errno));
    return 1;
  }
  if (!player.empty()) {
    display.settings = player + "/" + desktop::settingsname;
  } else {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here)) display.settings = std::string(here) + "/" + desktop::settingsname;
  }
  display.window = o.window;
  display.scale = o.scale;
  display.remember = o.window >= 0 || o.scale > 0;
  return -1;
}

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
  // The game's texts are bytes, one a character. The library reads text as UTF-8 unless told
  // otherwise, and some runs of bytes that are no UTF-8 (0xFF and seven continuation bytes)
  // sent its text drawing round for ever: a world's text could hang the game.
  set_uformat(U_ASCII);
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return false;
  install_keyboard();
  hookkeyboard();
  install_timer();
  install_mouse();
  readsettings();
  return true;
}

bool init_sound() { return install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0; }

void shutdown() {
  display.set = false;
  shown = nullptr;
  endrecording();
  remove_sound();
  allegro_exit();
}

bool set_graphics() {
  if (display.scale < 1) display.scale = 1;
  int first = display.window > 0 ? 1 : 0;
  if (!setmode(first) && !setmode(!first)) return false;
  display.set = true;
  if (display.remember) writesettings();
  return true;
}

void set_text_mode() {
  display.set = false;
  set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}
const char* last_error() { return allegro_error; }
namespace {
unsigned long presented = 0;  // pictures presented so far
}  // namespace
void present(BITMAP* buffer) {
  if (buffer) ++presented;
  if (switchwanted) switchmode();
  show(buffer);
  if (hashes) std::fprintf(hashes, "%llx\n", rec::framehash(buffer));
  recorder.flush();
}
unsigned long presents() { return presented; }
void trim_memory() { (void)malloc_trim(0); }
void set_mouse_focus(int x, int y) { set_mouse_sprite_focus(x, y); }

void message(const char* text) { allegro_message("%s", text); }
void print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

bool key(int scancode) {
  bool down = scancode > 0 && scancode < KEY_MAX && ::key[scancode] &&
              !(scancode == KEY_ENTER && (key_shifts & KB_ALT_FLAG));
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
  hookkeyboard();
}
void poll_mouse() { ::poll_mouse(); }
int mouse_x() {
  int v = ::mouse_x / (display.scale > 1 ? display.scale : 1);
  recorder.mouse(rec::MouseX, v);
  return v;
}
int mouse_y() {
  int v = ::mouse_y / (display.scale > 1 ? display.scale : 1);
  recorder.mouse(rec::MouseY, v);
  return v;
}
int mouse_b() {
  int v = ::mouse_b;
  recorder.mouse(rec::MouseB, v);
  return v;
}

void rest(int ms) {
  switchmode();
  ::rest(ms < 0 ? 0 : ms);
}
void pace() {
  switchmode();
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
