// One frame of play, in its fixed order, with the game clock, the guard rule and the death
// check.
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

// One frame's tick of the clock: a game minute every 10 frames, mana on every third.
void clocktick() {
  if (++world.timecount < 10) return;
  world.timecount = 0;
  if (++world.minutes == 60) {
    world.minutes = 0;
    if (++world.hours == 12) world.pm = world.pm ? 0 : 1;
  }
  // (Held: a saved wisdom modifier near the int limit would wrap the mana round.)
  if (world.minutes % 3 == 0 && data.Players.mana < data.Players.maxMana)
    data.Players.mana = held(static_cast<long long>(data.Players.mana) + data.Players.wisdomMod);
  if (world.hours == 13) world.hours = 1;
}

// While a bounty is owed, the guards among NPC records 0..99 come for the player.
void guardrule() {
  if (data.Players.bounty <= 0) return;
  for (int i = 0; i < 100; ++i)
    if (people.NPCs[i].type == npctype::guard && people.NPCs[i].hostility != 1)
      people.NPCs[i].hostility = 2;
}

// A new game's first frame: the welcome entries of the world (or the four built-in ones
// when it gives none), and the journal opened on them. A world that gives an empty list
// writes none and opens nothing.
void writewelcome() {
  if (story.Welcomes.count < 0) {
    for (const char* entry : welcome) updatejournal(entry);
  } else {
    for (int k = 0; k < story.Welcomes.count && k < WELCOMES; ++k)
      updatejournal(story.Welcomes.entries[k]);
    if (story.Welcomes.count == 0) return;
  }
  open_journal(0);
}

}  // namespace

int frame() {
  int done = 0;
  shell.begining = 0;
  updatetile();
  checkinput();
  if (plat::key(KEY_ESC)) done = IGmenu();
  kit::mapview();
  updatenpcs();
  drawbackdrop(shell.buffer);
  gametext();
  updatehorses();
  statbars();
  int px = data.Players.posX - world.x + places::VIEWX;
  int py = data.Players.posY - world.y + places::VIEWY;
  if (world.blockon == 1)
    rotate_sprite(shell.buffer, shell.block, px, py, itofix(world.spritedir * 32));
  draw_sprite(shell.buffer, shell.avatar[world.spritedir & 7], px, py);
  plat::present(shell.buffer);
  if (plat::key(KEY_SPACE)) {
    if (world.sitting == 1) {
      world.sitting = 0;
      data.Players.posX = world.facingx;
      data.Players.posY = world.facingy;
      changefacing();
      // The player faces the stool again: the same press must not seat them in the next frame.
      plat::waitkeyrelease(KEY_SPACE);
    } else if (world.facing != 0) {
      activate();
    }
  }
  guardrule();
  clocktick();
  if (data.Players.health < 1 && die() == 0) done = 1;
  for (int32_t& m : world.minerest)
    if (m != 0) --m;
  if (shell.first == 1) {
    writewelcome();
    shell.first = 0;
  }
  quest_check();
  plat::rest(shell.speed);
  endframe();
  if (world.sleeped == 1) world.sleeped = 0;
  plat::endframe();
  return done;
}

}  // namespace game
