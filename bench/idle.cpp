// bench-idle: the library alone, as the floor of the game's waiting screens. Brings Allegro
// up as the game does (keyboard, timer, mouse, then sound unless --nosound), sets the same
// graphics mode (1024 x 768 in 32-bit colour, full screen or else a window), shows one black
// picture and sleeps; whatever CPU it uses is the library's own threads. With --music FILE
// it loops that sound meanwhile at the game's music volume, as the game's waiting screens
// play their track: the library's mixing then counts too.
//
// usage: bench-idle SECONDS [--nosound | --music FILE]
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  bool sound = !(argc > 2 && std::strcmp(argv[2], "--nosound") == 0);
  const char* music = argc > 3 && std::strcmp(argv[2], "--music") == 0 ? argv[3] : nullptr;
  if (seconds < 1) {
    std::fprintf(stderr, "usage: bench-idle SECONDS [--nosound | --music FILE]\n");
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
  SAMPLE* track = music ? load_sample(music) : nullptr;
  if (music && !track) return 1;
  if (track) play_sample(track, 128, 128, 1000, 1);
  std::printf("ready\n");
  std::fflush(stdout);
  rest(static_cast<unsigned>(seconds) * 1000u);
  if (track) destroy_sample(track);
  destroy_bitmap(black);
  return 0;
}
END_OF_MAIN()
