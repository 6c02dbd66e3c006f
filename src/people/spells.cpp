// Spell casting: the skill roll, the mana cost, the effect on the caster or on the first
// person in line, and the short animation of every cast that goes off.
#include <cstdint>

#include "people/helpers.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int SFX_SPELLCAST = 1, SFX_DMGSPELL = 6;

// The skill rolls of each kind of spell, applied in this order to every kind listed. A
// kind listed twice rolls twice, and the later roll counts. A kind not listed never rolls.
struct CastRule {
  int kinds[3];
  int sound;
  int skill;
};
const CastRule castrules[] = {
    {{1, 8, 0}, SFX_DMGSPELL, Destruction},
    {{2, 3, 5}, SFX_SPELLCAST, Healing},
    {{5, 6, 0}, SFX_SPELLCAST, Deception},
    {{7, 0, 0}, SFX_SPELLCAST, Alteration},
};

// Below 80 a skill fails one roll in (skill); from 80 up it never fails. 0 is a failure.
int skillroll(int skill) { return skill < 80 ? rollbelow(skill) : 1; }

// What every animation frame of a cast shows first: the backdrop, the view and the player.
void castframe() {
  drawbackdropandview();
  drawplayer();
}

void showframe(int ms) {
  if (shell.buffer) plat::present(shell.buffer);
  plat::rest(ms);
}

// Frame `counter` of the spell's animation row; -1 (nothing drawn) for a row number from the
// data that no sheet can hold.
int animframe(const Spell& s) {
  long long f = 4LL * s.graphic + people.counter;
  return f >= 0 && f <= INT32_MAX ? static_cast<int>(f) : -1;
}

// The eight impact frames over the tile at screen (sx, sy); nothing is drawn for the impact
// when there is no tile (the frames and waits still run). `under` draws what lies beneath.
template <class F>
void impact(const Spell& s, bool shown, int sx, int sy, F under) {
  people.counter = 0;
  for (int f = 0; f < 8; ++f) {
    castframe();
    under();
    if (shown && shell.buffer) {
      kit::clipview();
      drawframe(shell.buffer, shell.spellhit, 80, 80, animframe(s), sx, sy);
      set_clip_rect(shell.buffer, 0, 0, shell.buffer->w - 1, shell.buffer->h - 1);
    }
    showframe(60);
    people.counter = people.counter == 2 ? 0 : people.counter + 1;
  }
}

// How many tiles a projectile flies from the player's tile the way (dx, dy) before what
// stops it: the first tile a step could not enter (a wall side, a blocking static or
// activator, the cell's edge), or the tile of the person it hits. 0: the way in front is shut.
int flighttiles(int dx, int dy, const People* victim) {
  int col = (data.Players.posX - FIGUREINSET) / TILE;
  int row = (data.Players.posY - FIGUREINSET) / TILE, d = 0;
  while (d < CELLTILES && wayfree(col, row, data.Players.direction)) {
    col += dx;
    row += dy;
    ++d;
    if (victim && victim->x == col * TILE && victim->y == row * TILE) break;
  }
  return d;
}

}  // namespace

int castspell(int spell) {
  const Spell* sp = slot(people.Spells, spell);
  if (!sp) return 0;  // a spell number outside the table (a scroll's data) casts nothing
  const Spell& s = *sp;

  people.counter = 0;
  int dx = 0, dy = 0;
  switch (data.Players.direction) {
    case heading::east: dx = 1; break;
    case heading::west: dx = -1; break;
    case heading::south: dy = 1; break;
    case heading::north: dy = -1; break;
    default: break;
  }
  // The 20 x 20 projectile starts centred in the tile in front of the player.
  int px = data.Players.posX + 5 + TILE * dx, py = data.Players.posY + 5 + TILE * dy;

  seedrnd(static_cast<unsigned>(plat::time_seconds()));
  int roll = 0;
  for (const CastRule& r : castrules) {
    bool listed = false;
    for (int k : r.kinds) listed = listed || (k != 0 && k == s.kind);
    if (!listed) continue;
    playsfx(r.sound);
    roll = skillroll(data.Players.skills[r.skill]);
  }

  long long cost = 0;  // reckoned wide: a magnitude from the data may be any number
  if (s.kind == 1 || s.kind == 2) {
    // A damage or healing spell aimed at neither the caster nor a person is refused.
    if (s.target != 1 && s.target != 2) return 0;
    cost = (s.target == 2 ? 4LL : 2LL) * s.magnitude;
  }
  if (data.Players.mana < cost || roll == 0) return 0;
  data.Players.mana = held(data.Players.mana - cost);

  if (s.target == 1) {
    if (s.kind == 1)
      data.Players.health = held(static_cast<long long>(data.Players.health) - s.magnitude);
    // The status bars cap a healed health later.
    if (s.kind == 2)
      data.Players.health = held(static_cast<long long>(data.Players.health) + s.magnitude);
    if (s.kind == 1 || s.kind == 2)
      impact(s, true, data.Players.posX - FIGUREINSET - world.x + places::VIEWX,
             data.Players.posY - FIGUREINSET - world.y + places::VIEWY, [] {});
    return 1;
  }
  if (s.kind != 1) return 1;

  // The damage is dealt at once; the flight that follows only shows it.
  int t = findtarget();
  People* victim = inrange(t, CELLPEOPLE) ? &people.Peoples[t] : nullptr;
  if (victim) {
    NPC& n = npcof(*victim);
    n.health = held(static_cast<long long>(n.health) - s.magnitude);
    n.hostility = 1;
  }
  const int cell = world.CurCell;
  const Cell& c = curcell();
  // The projectile stops where the line of fire stops: at a wall, or at the person it hits,
  // never flying on through either.
  const int tiles = flighttiles(dx, dy, victim);
  const int fromcol = (data.Players.posX - FIGUREINSET) / TILE,
            fromrow = (data.Players.posY - FIGUREINSET) / TILE;
  auto drawvictim = [victim] {
    if (victim && shell.buffer) {
      const int32_t* type = slot(world.actmap, victim->tile);
      drawframe(shell.buffer, shell.activators, 80, 80, type ? *type : 0,
                victim->x - world.x + places::VIEWX,
                victim->y - world.y + places::VIEWY);
    }
  };
  for (int f = 0; f < 48; ++f) {
    int along = ((px + 10) / TILE - fromcol) * dx + ((py + 10) / TILE - fromrow) * dy;
    if (along > tiles) break;
    ++people.counter;
    castframe();
    drawvictim();
    if (shell.buffer) {
      kit::clipview();
      drawframe(shell.buffer, shell.spells, 20, 20, animframe(s), px - world.x + places::VIEWX,
                py - world.y + places::VIEWY);
      set_clip_rect(shell.buffer, 0, 0, shell.buffer->w - 1, shell.buffer->h - 1);
    }
    int nx = px + 20 * dx, ny = py + 20 * dy;
    long long w = static_cast<long long>(c.width) * TILE;
    long long h = static_cast<long long>(c.height) * TILE;
    if (!(nx - world.x < w - 20 && ny - world.y < h - 20 && nx - world.x > 29 && ny - world.y > 29))
      break;
    if (people.counter == 3) {
      px = nx;
      py = ny;
      people.counter = 0;
    }
    // The player may walk while the spell flies: each step is tried with the tiles around
    // where they stand now (the tile values of the frame before the cast took them through
    // walls and off the map).
    updatetile();
    checkinputa();
    // Walked into the next cell: the spell stays behind in the one left, and so does its
    // victim (the slots now hold the people of the new cell).
    if (world.CurCell != cell) return 1;
    showframe(5);
  }
  impact(s, victim != nullptr, victim ? victim->x - world.x + places::VIEWX : 0,
         victim ? victim->y - world.y + places::VIEWY : 0, drawvictim);
  return 1;
}

}  // namespace game
