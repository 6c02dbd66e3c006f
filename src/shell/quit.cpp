// Every picture and sample handle the game holds, visited in one place; quit() releases
// them all (a handle that was never made is skipped).
#include "items/items.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {
// Taking the array by reference lets N come from its declared size, so one helper walks the 32
// sword frames and the 5 head sheets without a count that could go stale.
template <std::size_t N>
void each(BITMAP* (&list)[N], void (*visit)(BITMAP*&)) {
  for (BITMAP*& b : list) visit(b);
}
}  // namespace

// The visitor gets the handle itself, not a copy, so it can null it as quit() does. It must accept
// null. A picture handle left out of this function is not released by quit().
void eachpicture(void (*visit)(BITMAP*&)) {
  for (BITMAP** b :
       {&shell.buffer,     &shell.loading,    &shell.tiles,    &shell.statics, &shell.barter,
        &shell.spellsk,    &shell.activators, &shell.peoplepx, &shell.blood,   &shell.options,
        &shell.craft,      &shell.shields,    &shell.spellhit, &shell.spells,  &shell.loada,
        &shell.backdrop,   &shell.pointer,    &shell.pause,    &shell.sleep,   &shell.slider,
        &shell.things,     &shell.chest,      &shell.statbar,  &shell.block,   &shell.menu,
        &shell.noyes,      &shell.mainbutt,   &shell.igbutt,   &shell.chara,   &shell.ammo,
        &shell.book,       &shell.steal,      &shell.ui,       &shell.guy,     &shell.msgpanel,
        &shell.msgunder,   &world.scroll,     &goods.inventor, &goods.wares,   &story.entrys,
        &shell.healthsheet})
    visit(*b);
  each(shell.avatar, visit);
  each(shell.sword, visit);
  each(shell.heads, visit);
  each(shell.equips, visit);
  each(shell.stream, visit);
  each(shell.quorvellogo, visit);
}

void eachsound(void (*visit)(SAMPLE*&)) {
  for (SAMPLE*& s : shell.sfx) visit(s);
  for (SAMPLE*& s : shell.music) visit(s);
  visit(shell.splash);
}

// Each handle is nulled after its release, so a second call finds nothing left to destroy.
// shutdowngame() runs this before plat::shutdown(), while the library is still up.
void quit() {
  shell.screenframe = ScreenFrame{};  // the backdrop's rectangles go with it
  eachpicture([](BITMAP*& b) {
    if (b) destroy_bitmap(b);
    b = nullptr;
  });
  eachsound([](SAMPLE*& s) {
    if (s) {
      // The sample is stopped first, so it is not still playing when its memory goes.
      plat::stop(s);
      plat::destroy_sound(s);
    }
    s = nullptr;
  });
}

}  // namespace game
