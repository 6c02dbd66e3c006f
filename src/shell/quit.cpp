// Releases every picture and sample of the run; a handle that was never made is skipped.
#include "items/items.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {
void release(BITMAP*& b) {
  if (b) destroy_bitmap(b);
  b = nullptr;
}
template <std::size_t N>
void release(BITMAP* (&list)[N]) {
  for (BITMAP*& b : list) release(b);
}
void release(SAMPLE*& s) {
  if (s) {
    plat::stop(s);
    plat::destroy_sound(s);
  }
  s = nullptr;
}
}  // namespace

void quit() {
  for (BITMAP** b : {&buffer, &loading, &tiles, &statics, &barter, &spellsk, &activators,
                     &peoplepx, &blood, &options, &craft, &shields, &spellhit, &spells, &loada,
                     &backdrop, &pointer, &pause, &sleep, &slider, &things, &chest, &statbar,
                     &block, &menu, &noyes, &mainbutt, &igbutt, &chara, &ammo, &book, &steal,
                     &ui, &guy, &msgpanel, &msgunder, &scroll, &inventor, &entrys})
    release(*b);
  release(avatar);
  release(sword);
  release(heads);
  release(equips);
  release(stream);
  release(quorvellogo);
  for (SAMPLE*& s : sfx) release(s);
  for (SAMPLE*& s : music) release(s);
  release(splash);
}

}  // namespace game
