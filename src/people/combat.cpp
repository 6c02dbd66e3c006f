// Melee and ranged combat: the player's attack, a person's strike, the seven-frame strike
// animation both share, the bow animation, the body in front of the player, and levelling.
#include <cstdio>

#include "items/items.h"
#include "people/helpers.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int SFX_HIT = 2, SFX_SWING = 3, SFX_ARMOR = 5;

// The first live person (slots 0..99, lowest first) on the tile in front of the player.
int personinfront() {
  int fx, fy;
  if (!fronttile(&fx, &fy)) return NOBODY;
  for (int k = 0; k < CELLPEOPLE; ++k)
    if (people.Peoples[k].state == 1 && people.Peoples[k].x == fx && people.Peoples[k].y == fy)
      return k;
  return NOBODY;
}

// The placement type of a person: the work-map entry of its placement tile.
int placementof(const People& p) {
  const int32_t* t = slot(world.actmap, p.tile);
  return t ? *t : 0;
}

// An arrow centred in the tile at cell pixel (tx, ty), pointing along (dx, dy), drawn only
// inside the view.
void drawarrow(int tx, int ty, int dx, int dy) {
  if (!shell.buffer) return;
  int cx = tx - world.x + 400, cy = ty - world.y + 90;
  int shaft = makecol(150, 100, 50), head = makecol(210, 210, 220), feather = makecol(240, 240, 240);
  kit::clipview();
  int px = -dy, py = dx;  // across the arrow
  for (int w = -1; w <= 1; ++w)
    line(shell.buffer, cx - 18 * dx + w * px, cy - 18 * dy + w * py, cx + 14 * dx + w * px,
         cy + 14 * dy + w * py, shaft);
  triangle(shell.buffer, cx + 22 * dx, cy + 22 * dy, cx + 12 * dx + 5 * px, cy + 12 * dy + 5 * py,
           cx + 12 * dx - 5 * px, cy + 12 * dy - 5 * py, head);
  for (int f = 0; f < 3; ++f) {
    int bx = cx - (18 - 3 * f) * dx, by = cy - (18 - 3 * f) * dy;
    line(shell.buffer, bx, by, bx - 4 * dx + 4 * px, by - 4 * dy + 4 * py, feather);
    line(shell.buffer, bx, by, bx - 4 * dx - 4 * px, by - 4 * dy - 4 * py, feather);
  }
  set_clip_rect(shell.buffer, 0, 0, shell.buffer->w - 1, shell.buffer->h - 1);
}

// The four blood frames over a struck person's tile, each shown at once.
void showblood(const People& p) {
  for (int f = 0; f < 4; ++f) {
    if (!shell.buffer) return;
    drawframe(shell.buffer, shell.blood, 80, 80, f, p.x - world.x + places::VIEWX,
              p.y - world.y + places::VIEWY);
    plat::present(shell.buffer);
  }
}

}  // namespace

void pattack() {
  world.attacktimer = 0;
  // A weapon frame outside the table counts as bare hands.
  const int32_t* wf = slot(goods.wepnums, data.Players.weaponFrame);
  const Item& w = itemat(wf ? *wf : 0);
  bool bare = data.Players.weaponFrame == 0 || !wf;

  if (bare || w.type == itemtype::melee || w.type == itemtype::melee2) {
    people.pdamage = held(static_cast<long long>(w.damage) + data.Players.strengthMod);
    people.agnum = personinfront();
    seedrnd(static_cast<unsigned>(plat::time_seconds()));
    long long strikeroll = rollbelow(data.Players.skills[Slash] / 4);
    people.hitdie = held(strikeroll + data.Players.strengthMod);
    People* target = people.agnum == NOBODY ? nullptr : &people.Peoples[people.agnum];
    if (target) {
      // A target of level 0 or less defends with the bare 8.
      people.blockdiet = held(static_cast<long long>(rollbelow(npcof(*target).level)) + 8);
      if (people.hitdie <= people.blockdiet) people.pdamage = 0;
    }
    int cell = world.CurCell;
    attackanim(data.Players.posX - FIGUREINSET + places::VIEWX,
               data.Players.posY - FIGUREINSET + places::VIEWY, data.Players.direction);
    // A strike the player walked out of the cell from hits nobody: the slot now holds a
    // person of the new cell.
    if (target && world.CurCell == cell) {
      NPC& t = npcof(*target);
      if (target->state == 1 && t.health > 0 && people.hitdie > people.blockdiet) {
        showblood(*target);
        t.health = held(static_cast<long long>(t.health) - people.pdamage);
        t.hostility = 1;
      }
    }
    return;
  }

  if (w.type == itemtype::ranged && data.Players.ammoFrame != 0) {
    const int32_t* af = slot(goods.ammonums, data.Players.ammoFrame);
    if (!af) return;  // an ammunition frame outside the table: nothing readied
    const Item& a = itemat(*af);
    // From Ranged 100 up the divisor would be 0 or less: it stays at 1.
    int divisor = 25 - data.Players.skills[Ranged] / 4;
    if (divisor < 1) divisor = 1;
    people.pdamage =
        held(static_cast<long long>(w.damage / divisor) + data.Players.agilityMod + a.damage);
    int t = findtarget();
    if (inrange(t, CELLPEOPLE)) {
      NPC& n = npcof(people.Peoples[t]);
      n.health = held(static_cast<long long>(n.health) - people.pdamage);
      n.hostility = 1;
    }
    int fx = data.Players.posX - FIGUREINSET, fy = data.Players.posY - FIGUREINSET;
    fronttile(&fx, &fy);
    rangedanim(people.pdamage, fx, fy);
  }
}

void attackplayer(int s) {
  People* p = slot(people.Peoples, s);
  if (!p) return;
  const NPC& n = npcof(*p);
  int outer = people.npcturn;
  people.npcturn = s;  // the strike animation tells the striker by this slot
  seedrnd(static_cast<unsigned>(plat::time_seconds()));
  people.clevel = n.level;
  // A striker of level 0 or less rolls 0, which never beats the player's roll: a miss.
  people.hitdie = rollbelow(held(2LL * n.level));
  // A defence sum of 0 or less rolls 0.
  people.blockdie =
      rollbelow(held(2LL * data.Players.level + data.Players.armorClass + data.Players.agilityMod));
  plat::poll_mouse();
  if (people.hitdie > people.blockdie) {
    if (plat::mouse_b() & 2)
      world.blockon = 1;
    else
      data.Players.health = held(data.Players.health - 1LL);
  }
  attackanim(p->x + places::VIEWX, p->y + places::VIEWY, directionof(p->facing));
  people.attackcount = 0;
  people.npcturn = outer;
}

void attackanim(int ax, int ay, int direction) {
  static const int swing[7] = {0, 1, 2, 1, 0, 3, 0};
  static const int lunge[7] = {0, 0, 20, 20, 20, 20, 0};
  playsfx(SFX_SWING);
  int sign = (direction == heading::north || direction == heading::west) ? -1 : 1;
  int q = quadrantof(direction);
  bool horizontal = q == quadrant::right || q == quadrant::left;

  // A person's strike when the anchor is that of the person whose strike runs; otherwise
  // the player's strike against agnum.
  People* striker = slot(people.Peoples, people.npcturn);
  if (striker && (striker->x + places::VIEWX != ax || striker->y + places::VIEWY != ay))
    striker = nullptr;
  People* target =
      striker ? nullptr
              : (inrange(people.agnum, CELLPEOPLE) ? &people.Peoples[people.agnum] : nullptr);
  if (striker) striker->facing = q;
  if (target) target->facing = q;
  int placement = striker ? placementof(*striker) : 0;
  const int cell = world.CurCell;

  for (int k = 0; k < 7; ++k) {
    int off = sign * lunge[k];
    int ox = horizontal ? off : 0, oy = horizontal ? 0 : off;
    BITMAP* blade = shell.sword[swing[k]];
    drawbackdropandview();
    updatetile();
    checkinputa();
    // The player walked into the next cell: the strike ends with the cell it was struck in
    // (the slots hold the people of the new one).
    if (world.CurCell != cell) break;
    if (striker) {
      if (k == 5) {
        if (people.hitdie > people.blockdie && world.blockon != 1 &&
            nexttoplayer(striker->x, striker->y)) {
          // Held: a saved health near the int limit would leave the int range, and a double
          // outside it has no int value.
          double hit = shell.difficulty + people.clevel / 2.5;
          data.Players.health = held(static_cast<long long>(data.Players.health - hit));
          playsfx(SFX_HIT);
        } else {
          playsfx(SFX_ARMOR);
        }
      }
      if (placement != 13) drawturned(shell.buffer, blade, ax - world.x + ox, ay - world.y + oy, q);
      drawframe(shell.buffer, shell.activators, 80, 80, placement,
                striker->x - world.x + places::VIEWX + ox,
                striker->y - world.y + places::VIEWY + oy, q);
    } else {
      if (k == 5 && target)
        playsfx(people.hitdie > people.blockdiet ? SFX_HIT : SFX_ARMOR);
      else
        drawturned(shell.buffer, blade, data.Players.posX - world.x + places::VIEWX - FIGUREINSET + ox,
                   data.Players.posY - world.y + places::VIEWY - FIGUREINSET + oy, q);
      if (target)
        drawframe(shell.buffer, shell.peoplepx, 30, 30, npcof(*target).type,
                  target->x - world.x + places::VIEWX + FIGUREINSET,
                  target->y - world.y + places::VIEWY + FIGUREINSET, target->facing);
    }
    statbars();
    gametext();
    if (world.blockon == 1 && shell.block && shell.buffer)
      rotate_sprite(shell.buffer, shell.block, data.Players.posX - world.x + places::VIEWX,
                    data.Players.posY - world.y + places::VIEWY, itofix(world.spritedir * 32));
    if (striker)
      drawplayer();
    else
      drawplayer(ox, oy);
    drawnpc(striker ? people.npcturn : people.agnum);
    if (shell.buffer) plat::present(shell.buffer);
    plat::rest(shell.speed / 2);
  }
  world.blockon = 0;
}

void rangedanim(int, int fx, int fy) {
  int q = quadrantof(data.Players.direction);
  for (int k = 0; k < 7; ++k) {
    drawbackdropandview();
    drawframe(shell.buffer, shell.loada, 30, 30, k, data.Players.posX - world.x + places::VIEWX,
              data.Players.posY - world.y + places::VIEWY, q);
    if (shell.buffer) plat::present(shell.buffer);
    plat::rest(shell.speed + 50);
  }
  for (;;) {
    plat::poll_mouse();
    if (!(plat::mouse_b() & 1)) break;
    plat::pace();
  }
  // The arrow's flight: it leaves from the tile in front of the player and crosses a tile a
  // step in the facing direction.
  int d = directionof(q);
  int dx = d == 1 ? 1 : d == 2 ? -1 : 0, dy = d == 3 ? 1 : d == 4 ? -1 : 0;
  for (int i = 0; i < 5; ++i) {
    drawbackdropandview();
    drawframe(shell.buffer, shell.loada, 30, 30, 6, data.Players.posX - world.x + places::VIEWX,
              data.Players.posY - world.y + places::VIEWY, q);
    drawarrow(fx + i * TILE * dx, fy + i * TILE * dy, dx, dy);
    if (shell.buffer) plat::present(shell.buffer);
    plat::rest(150);
  }
}

int checkdead() {
  int fx, fy;
  if (!fronttile(&fx, &fy)) return NOBODY;
  for (int k = 0; k < CELLPEOPLE; ++k)
    if (people.Peoples[k].state == 0 && people.Peoples[k].x == fx && people.Peoples[k].y == fy)
      return k;
  return NOBODY;
}

namespace {

// The new level on its panel, until Enter; the panel does not change while it waits.
struct LevelUp : Modal {
  const char* text;
  explicit LevelUp(const char* t) : text(t) { mouse = false; }
  bool closes() override { return false; }
  void draw(int, int) override {
    const places::Panel& pn = places::panel(places::levelup_panel);
    kit::part(shell.ui, shell.buffer, 0, 0, pn.x, pn.y, shell.ui->w, shell.ui->h);
    kit::write(places::levelup_level, text);
    kit::write(places::levelup_enter, "Press enter to continue");
  }
  Next keys() override { return plat::key(KEY_ENTER) ? Next::leave : Next::stay; }
};

}  // namespace

void levelup() {
  Player& p = data.Players;
  p.level = held(p.level + 1LL);
  for (int32_t& s : p.skills) s = held(s + 2LL);
  for (int32_t m : p.majorSkills)
    if (inrange(m, SKILLS)) p.skills[m] = held(p.skills[m] + 3LL);
  p.health = held(p.health + static_cast<long long>(p.endurance / 10));
  p.maxHealth = held(p.maxHealth + static_cast<long long>(p.endurance / 10));
  p.mana = held(p.mana + static_cast<long long>(p.intelligence / 10));
  p.maxMana = held(p.maxMana + static_cast<long long>(p.intelligence / 10));

  char text[64];
  std::snprintf(text, sizeof text, "You have risen to level %d", static_cast<int>(p.level));
  // The panel lives only while it is shown, as the panel a screen loads (quit() releases
  // it if the run ends while it waits).
  if (shell.ui) destroy_bitmap(shell.ui);
  shell.ui = loadpicture("levelup.bmp");
  if (!shell.ui) {
    messagebox(text);
    return;
  }
  LevelUp(text).run();
  destroy_bitmap(shell.ui);
  shell.ui = nullptr;
}

int round(int a, int b) { return b ? (a - a % b) / b + 1 : 1; }

}  // namespace game
