// Every picture and sample handle the game holds, visited in one place; quit() releases
// them all (a handle that was never made is skipped).
#include "items/items.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {
template <std::size_t N>
void each(BITMAP* (&list)[N], void (*visit)(BITMAP*&)) {
  for (BITMAP*& b : list) visit(b);
}
}  // namespace

void eachpicture(void (*visit)(BITMAP*&)) {
  for (BITMAP** b : {&buffer, &loading, &tiles, &statics, &barter, &spellsk, &activators,
                     &peoplepx, &blood, &options, &craft, &shields, &spellhit, &spells, &loada,
                     &backdrop, &pointer, &pause, &sleep, &slider, &things, &chest, &statbar,
                     &block, &menu, &noyes, &mainbutt, &igbutt, &chara, &ammo, &book, &steal,
                     &ui, &guy, &msgpanel, &msgunder, &world.scroll, &goods.inventor, &goods.wares,
                     &story.entrys})
    visit(*b);
  each(avatar, visit);
  each(sword, visit);
  each(heads, visit);
  each(equips, visit);
  each(stream, visit);
  each(quorvellogo, visit);
}

void eachsound(void (*visit)(SAMPLE*&)) {
  for (SAMPLE*& s : sfx) visit(s);
  for (SAMPLE*& s : music) visit(s);
  visit(splash);
}

void quit() {
  screenframe = ScreenFrame{};  // the backdrop's rectangles go with it
  eachpicture([](BITMAP*& b) {
    if (b) destroy_bitmap(b);
    b = nullptr;
  });
  eachsound([](SAMPLE*& s) {
    if (s) {
      plat::stop(s);
      plat::destroy_sound(s);
    }
    s = nullptr;
  });
}

}  // namespace game
