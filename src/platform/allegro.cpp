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

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The window's class and the X errors of a window taken away (below) are X's own.
#include <xalleg.h>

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

// The display: a window or full screen, each game pixel drawn scale x scale. A choice the
// command line made goes into the settings file (as Alt+Enter's does) once it could be set:
// a scale too large for the desktop is played at the largest that fits, and not remembered.
struct Display {
  int window = -1;
  int scale = 0;      // the scale asked for, then (once the mode is set) the one in use
  int keptscale = 0;  // the scale the settings file keeps (0: none to write)
  bool windowgiven = false, scalegiven = false;  // by the command line
  bool set = false;  // a graphics mode is set (Alt+Enter waits for one)
  std::string settings;  // the settings file ("" none)
};
Display display;
BITMAP* shown = nullptr;  // the last buffer presented, shown again after a switch

// The world maker's start (--cell N --at X,Y); cell -1: the usual start.
struct StartPlace {
  int cell = -1, col = 0, row = 0;
};
StartPlace startat;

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

// The display choices remembered in the settings file (desktop.h: a regular file only, read
// without waiting and never through a link, each number taken only inside its range).
void readsettings() {
  if (display.settings.empty()) return;
  std::string text, error;
  if (!desktop::readconfig(display.settings, text, error))
    std::fprintf(stderr, "zedoza: %s\n", error.c_str());
  int window = desktop::confignumber(text, "display", "window", 0, 1, 0);
  int scale = desktop::confignumber(text, "display", "scale", 1, desktop::maxscale, 0);
  if (display.window < 0) display.window = window;
  if (scale >= 1) display.keptscale = scale;
  if (display.scale < 1) display.scale = display.keptscale > 0 ? display.keptscale : 1;
}

// The display choices written into the settings file, whatever else it holds kept; by way of
// a new temporary and a rename.
void writesettings() {
  if (display.settings.empty()) return;
  std::string text, error;
  (void)desktop::readconfig(display.settings, text, error);  // what cannot be read is replaced
  text = desktop::setconfignumber(text, "display", "window", display.window);
  if (display.keptscale > 0)
    text = desktop::setconfignumber(text, "display", "scale", display.keptscale);
  if (!desktop::writeconfig(display.settings, text, error))
    std::fprintf(stderr, "zedoza: %s\n", error.c_str());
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

// The lock of the folder the game plays in (desktop::claimfolder), held until the end.
int folderlock = -1;

// Why the game cannot start: on standard error, and in the system's message box where one
// can be shown before the graphics mode (a game started from the desktop's menu has no
// terminal to read). `plain`: the line as it is, not after "zedoza: ".
void startmessage(const std::string& text, bool plain) {
  std::fprintf(stderr, plain ? "%s\n" : "zedoza: %s\n", text.c_str());
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return;
  if (system_driver && system_driver->id != SYSTEM_NONE) allegro_message("%s\n", text.c_str());
  allegro_exit();
}

// The window's close button, seen by the library's input thread: the game ends in the next
// pass of the main one (closecheck).
volatile int closewanted = 0;
void closebutton() { closewanted = 1; }
END_OF_FUNCTION(closebutton)
void (*leavegame)() = nullptr;

// A window destroyed by something other than the game (a window manager's rough close, a
// tool) makes every later X call on it fail, the first of them the shared-memory copy of the
// next frame; X's default answer to that is to end the program on the spot with an error.
// Here the game ends as its close button would end it. Any other X error gets X's answer.
int (*xerrors)(::Display*, XErrorEvent*) = nullptr;
volatile int windowgone = 0;
int xerror(::Display* d, XErrorEvent* e) {
  // Once the window is gone, the library's own tidying up of it fails too.
  if (windowgone || e->error_code == BadWindow || e->error_code == BadDrawable) {
    windowgone = 1;
    closewanted = 1;
    return 0;
  }
  return xerrors ? xerrors(d, e) : 0;
}

long long nowms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// A screen that waits draws nothing until something changes, and a window that is gone
// sends nothing: twice a second the window is asked for (an X error, above, when it is gone).
void lookforwindow() {
  static long long last = 0;
  long long now = nowms();
  if (!display.set || !_xwin.display || _xwin.window == None || now - last < 500) return;
  last = now;
  XWindowAttributes attributes;
  XLOCK();
  XGetWindowAttributes(_xwin.display, _xwin.window, &attributes);
  XUNLOCK();
}

// Ends the program when the window was closed: the game's own shutdown (leaving the game),
// then exit status 0.
void closecheck() {
  lookforwindow();
  if (!closewanted) return;
  closewanted = 0;
  if (windowgone) std::fputs("zedoza: the window was closed from outside: leaving the game\n", stderr);
  void (*leave)() = leavegame;
  leavegame = nullptr;
  if (leave)
    leave();
  else
    allegro_exit();
  std::exit(0);
}

std::string failure;  // why the library could not start ("" when it did)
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
  desktop::Place place;
  std::string error;
  int status = desktop::prepare(o, gamefolder(), place, error);
  if (status >= 0) {
    startmessage(error, error == desktop::alreadyrunning);
    return status;
  }
  folderlock = place.lock;
  if (chdir(place.folder.c_str()) != 0) {
    std::fprintf(stderr, "zedoza: cannot play in %s: %s\n", place.folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
  display.settings = place.settings;
  display.window = o.window;
  display.scale = o.scale;
  display.windowgiven = o.window >= 0;
  display.scalegiven = o.scale > 0;
  startat = {o.startcell, o.startcol, o.startrow};
  return -1;
}

bool start_place(int* cell, int* col, int* row) {
  if (startat.cell < 0) return false;
  *cell = startat.cell;
  *col = startat.col;
  *row = startat.row;
  return true;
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
  // The window's class and name, which a dock matches to the desktop entry (its
  // StartupWMClass); set before the library makes the window.
  xwin_set_window_name("zedoza", "zedoza");
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
    // The library says nothing when there is no display to open: say what it would need.
    const char* name = std::getenv("DISPLAY");
    failure = "cannot open the display";
    if (allegro_error[0])
      failure += std::string(": ") + allegro_error;
    else if (!name || !*name)
      failure += ": DISPLAY is not set";
    else
      failure += std::string(" ") + name + ": no X server answers there";
    return false;
  }
  failure.clear();
  set_window_title("Zedoza");
  LOCK_VARIABLE(closewanted);
  LOCK_FUNCTION(closebutton);
  set_close_button_callback(closebutton);
  if (_xwin.display) xerrors = XSetErrorHandler(xerror);
  install_keyboard();
  hookkeyboard();
  install_timer();
  install_mouse();
  readsettings();
  return true;
}

bool init_sound() {
  // Without a sound device the library and the sound system's own library print pages of
  // their attempts; one plain line says what it means.
  std::fflush(stderr);
  int kept = dup(2), quiet = open("/dev/null", O_WRONLY);
  if (kept >= 0 && quiet >= 0) dup2(quiet, 2);
  if (quiet >= 0) close(quiet);
  bool up = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
  std::fflush(stderr);
  if (kept >= 0) {
    dup2(kept, 2);
    close(kept);
  }
  if (up && (!digi_driver || digi_driver->id == DIGI_NONE))
    std::fputs("zedoza: no sound device: playing without sound\n", stderr);
  return up;
}

void on_close(void (*leave)()) { leavegame = leave; }

void shutdown() {
  display.set = false;
  shown = nullptr;
  endrecording();
  remove_sound();
  allegro_exit();
}

bool set_graphics() {
  int wanted = display.scale < 1 ? 1 : display.scale;
  int width = 0, height = 0;
  if (get_desktop_resolution(&width, &height) != 0) width = height = 0;
  display.scale = desktop::fitscale(wanted, width, height);
  if (display.scale < wanted)
    std::fprintf(stderr,
                 "zedoza: scale %d (%d x %d) does not fit the desktop of %d x %d: playing at "
                 "scale %d\n",
                 wanted, 1024 * wanted, 768 * wanted, width, height, display.scale);
  else if (display.scalegiven)
    display.keptscale = wanted;
  int first = display.window > 0 ? 1 : 0;
  if (!setmode(first) && !setmode(!first)) return false;
  display.set = true;
  bool windowkept = display.windowgiven && display.window == first;
  bool scalekept = display.scalegiven && display.scale == wanted;
  if (windowkept || scalekept) writesettings();
  return true;
}

void set_text_mode() {
  display.set = false;
  set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}
bool graphics_on() { return display.set; }
const char* last_error() { return failure.empty() ? allegro_error : failure.c_str(); }
namespace {
unsigned long presented = 0;  // pictures presented so far
}  // namespace
void present(BITMAP* buffer) {
  closecheck();
  if (buffer) ++presented;
  if (switchwanted) switchmode();
  show(buffer);
  if (hashes) std::fprintf(hashes, "%llx\n", rec::framehash(buffer));
  recorder.flush();
}
unsigned long presents() { return presented; }
void trim_memory() { (void)malloc_trim(0); }
void set_mouse_focus(int x, int y) { set_mouse_sprite_focus(x, y); }
void endframe() {}

void message(const char* text) {
  std::fprintf(stderr, "zedoza: %s\n", text);
  // Without the library (no display) its box would only print the text again.
  if (system_driver && system_driver->id != SYSTEM_NONE) allegro_message("%s", text);
}
void shown_message(const char*) {}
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
  closecheck();
  switchmode();
  ::rest(ms < 0 ? 0 : ms);
}
void pace() {
  closecheck();
  switchmode();
  static long long last = 0;
  long long now = nowms();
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
