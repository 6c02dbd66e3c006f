// The status line, screen message, clock display and health and mana bars.
#include <cstdarg>
#include <cstdio>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// Where the status line is written.
constexpr int STATUSX = places::at(places::status_text).x0;
constexpr int STATUSY = places::at(places::status_text).y0;

// Text in white at (tx, ty) of the back buffer. Formatted on the stack and drawn with
// textout_ex: the library's textprintf_ex takes heap memory (and gives it back) on every
// call, and these run in every frame.
[[gnu::format(printf, 3, 4)]] void say(int tx, int ty, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  kit::text(shell.buffer, tx, ty, kit::white(), text);
}

bool oneof(int v, std::initializer_list<int> list) {
  for (int e : list)
    if (e == v) return true;
  return false;
}

// A person slot that a lookup returned, or null for nobody (or a slot outside the cell's).
const People* person(int k) { return inrange(k, CELLPEOPLE) ? &people.Peoples[k] : nullptr; }

// "Door to: <cell name> #<door>" for the door record under the player, when the record and
// its destination exist.
void doorlabel() {
  int d = inrange(world.curtile, CELLTILES) ? curcell().refMap[world.curtile] : -1;
  const Door* door = slot(world.Doors, d);
  const Cell* to = door ? slot(world.Cells, door->cell) : nullptr;
  if (!to) return;
  say(STATUSX, STATUSY, "Door to: %.100s #%d", to->name, d);
}

// One bar: the frame in its place, then `length` one-pixel columns inside its two-pixel
// border.
void bar(places::Id at, BITMAP* column, int length) {
  const places::Place& p = places::at(at);
  kit::sprite(shell.statbar, p.x0, p.y0);
  if (!column) return;
  for (int k = 0; k < length; ++k) draw_sprite(shell.buffer, column, p.x0 + 2 + k, p.y0);
}

}  // namespace

void gametext() {
  int black = makecol(0, 0, 0);
  for (places::Id line : {places::status_line, places::status_right}) {
    const places::Place& p = places::at(line);
    rectfill(shell.buffer, p.x0, p.y0, p.x1, p.y1, black);
  }

  if (world.scounter <= 29) {
    ++world.scounter;
    say(places::at(places::screen_message).x0, places::at(places::screen_message).y0, "%.255s",
        world.screenmessage);
  } else {
    world.screenmessage[0] = 0;
  }

  if (oneof(world.facing, {0, 6, 7, 8, 9})) {
    if (const People* p = person(seenpc())) {
      if (plat::key(KEY_SPACE) && inrange(p->npc, npcs) && people.NPCs[p->npc].hostility != 1)
        conversation(p->npc);
      say(STATUSX, STATUSY, "%.100s", npcof(*p).name);
    }
  } else if (inrange(world.facing, 1000)) {
    say(STATUSX, STATUSY, "%.100s", world.Activators[world.facing]);
  }

  if (world.facing == 0) {
    int body = checkdead();
    if (const People* p = person(body)) {
      if (plat::key(KEY_SPACE)) lootbody(body);
      say(STATUSX, STATUSY, "%.100s", npcof(*p).name);
    }
  }

  if (oneof(world.facing, {6, 7, 8, 9, 23, 24, 25, 26})) doorlabel();

  const char* half = world.pm == 1 ? "PM" : "AM";
  const places::Place& clock = places::at(places::status_clock);
  if (world.minutes < 10)
    say(clock.x0, clock.y0, "%d:0%d %s", world.hours, world.minutes, half);
  else
    say(clock.x0, clock.y0, "%d:%d %s", world.hours, world.minutes, half);
}

void statbars() {
  int health = clampto(roundstat(data.Players.health, data.Players.maxHealth) - 4L, 100);
  if (data.Players.health > data.Players.maxHealth) data.Players.health = data.Players.maxHealth;
  bar(places::health_bar, shell.stream[0], health);
  int mana = clampto(roundstat(data.Players.mana, data.Players.maxMana) - 4L, 100);
  if (data.Players.mana > data.Players.maxMana) data.Players.mana = data.Players.maxMana;
  bar(places::mana_bar, shell.stream[1], mana);
}

int roundstat(int value, int maximum) {
  if (maximum == 0) return 0;  // no maximum: an empty bar
  long long r = static_cast<long long>(value) * 100 / maximum + 1;
  return r > 1000000 ? 1000000 : (r < -1000000 ? -1000000 : static_cast<int>(r));
}

}  // namespace game
