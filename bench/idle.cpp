// bench-idle: the library alone, as the floor of the game's waiting screens. Brings Allegro
// up as the game does (keyboard, timer, mouse, then sound unless --nosound), sets the same
// graphics mode (1024 x 768 in 32-bit colour, full screen or else a window), shows one black
// picture and sleeps; whatever CPU it uses is the library's own threads.
//
// usage: bench-idle SECONDS [--nosound]
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  bool sound = !(argc > 2 && std::strcmp(argv[2], "--nosound") == 0);
  if (seconds < 1) {
    std::fprintf(stderr, "usage: bench-idle SECONDS [--nosound]\n");
    return 2;
  }
  set_uformat(U_ASCII);
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return 1;
  install_keyboard();
  install_timer();
  install_mouse();
  if (sound && install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) return 1;
  set_color_depth(32);
  if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 1024, 768, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1024, 768, 0, 0) != 0)
    return 1;
  BITMAP* black = create_bitmap(1024, 768);
  if (!black) return 1;
  clear_to_color(black, makecol(0, 0, 0));
  blit(black, screen, 0, 0, 0, 0, 1024, 768);
  std::printf("ready\n");
  std::fflush(stdout);
  rest(static_cast<unsigned>(seconds) * 1000u);
  destroy_bitmap(black);
  return 0;
}
END_OF_MAIN()
