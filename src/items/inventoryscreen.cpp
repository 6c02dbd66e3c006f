// The inventory screen: the player figure dressed in what is worn, the inventory grid, the
// gold, the magic page and the stats page; and the equipment rules (putting on, taking off,
// reading scrolls) that the barter screen shares.
#include <cstdio>

#include "items/itemscreens.h"
#include "items/items.h"
#include "people/people.h"

namespace game {

namespace {

using namespace kit;

// Rows of the spell list that fit between its top (y 355) and the foot of the screen; a
// save that claims more known spells cannot make the list picture larger than this.
constexpr int SPELLROWS = 40;

int spellrows() { return clampto(data.Players.knownSpellCount, SPELLROWS); }

// The player-record field that a body slot (armour subtype 0..3) wears; null for others.
int32_t* bodyslot(int subtype) {
  switch (subtype) {
    case 0: return &data.Players.headFrame;
    case 1: return &data.Players.torsoFrame;
    case 2: return &data.Players.legsFrame;
    case 3: return &data.Players.feetFrame;
    default: return nullptr;
  }
}

// The armour class with a piece's armour put on (+1) or taken off (-1), held within 32 bits:
// a saved armour class near the int limit would wrap round.
void wear(int sign, const Item& it) {
  data.Players.armorClass = held(data.Players.armorClass + sign * static_cast<long long>(it.armor));
}

void raisearmour() {
  if (data.Players.armorClass < 1) data.Players.armorClass = 1;
}

// Whether `it` is worn as `piece` is: the same frame in the same kind of slot (armour of one
// body slot, a shield, a weapon, ammunition). Worn pieces are known only by their frame.
bool wornas(const Item& it, const Item& piece) {
  if (it.frame != piece.frame) return false;
  if (piece.type == itemtype::armour)
    return it.type == itemtype::armour && it.subtype == piece.subtype;
  if (isweapon(piece)) return isweapon(it);
  return it.type == piece.type;
}

// The armour of the piece of `kind` (an armour record of the body slot, or a shield) worn as
// frame `frame`: the first such record of the item table, 0 when none is.
int wornarmour(const Item& kind, int32_t frame) {
  for (const Item& it : goods.Items)
    if (it.frame == frame && it.type == kind.type &&
        (kind.type != itemtype::armour || it.subtype == kind.subtype))
      return it.armor;
  return 0;
}

// Whether the pack still holds an item worn as `piece` is (another copy of it).
bool packholds(const Item& piece) {
  int n = clampto(goods.Inventorys.count, PACK);
  for (int k = 0; k < n; ++k)
    if (wornas(itemat(goods.Inventorys.items[k]), piece)) return true;
  return false;
}

// Puts `it` on in the slot `worn` of its kind. The armour of a piece worn there before is
// taken back, so swapping pieces never adds up armour.
void puton(int32_t* worn, const Item& it) {
  if (*worn != 0)
    data.Players.armorClass =
        held(data.Players.armorClass - static_cast<long long>(wornarmour(it, *worn)));
  *worn = it.frame;
  wear(1, it);
}

// One layer of the figure: frame `f` of a sheet of 4 frames a row, drawn with its mask.
void layer(BITMAP* sheet, int w, int h, long long f, int dx, int dy) {
  if (!sheet || !shell.guy || f < 0) return;
  long long sx = (f % 4) * w, sy = (f / 4) * h;
  if (sx + w > sheet->w || sy + h > sheet->h) return;  // no such frame in the sheet
  masked_blit(sheet, shell.guy, static_cast<int>(sx), static_cast<int>(sy), dx, dy, w, h);
}

bool makespelllist() {
  int n = spellrows();
  replace(shell.spellsk, create_bitmap(325, 10 * n + 10));
  if (!shell.spellsk) return false;
  clear_to_color(shell.spellsk, makecol(128, 0, 128));
  text(shell.spellsk, 1, 0, white(), "Spell Name");
  text(shell.spellsk, 140, 0, white(), "Magnitude");
  for (int i = 0; i < n; ++i) {
    const Spell* s = slot(people.Spells, data.Players.knownSpells[i]);
    char line[160];
    std::snprintf(line, sizeof line, "%d:%.*s", i, s ? int(sizeof s->name) : 0,
                  s ? s->name : "");
    text(shell.spellsk, 1, 10 * i + 10, white(), line);
    std::snprintf(line, sizeof line, "%d", s ? s->magnitude : 0);
    text(shell.spellsk, 180, 10 * i + 10, white(), line);
  }
  return true;
}

// Line n (1..41) of the stats page.
void statsline(int n, char* out, std::size_t size) {
  const Player& p = data.Players;
  auto attr = [&](const char* label, int v, int mod) {
    std::snprintf(out, size, "%s: %d mod:%d", label, v, mod);
  };
  switch (n) {
    case 1: std::snprintf(out, size, "Health: %d/%d", p.health, p.maxHealth); return;
    case 2: std::snprintf(out, size, "Mana: %d/%d", p.mana, p.maxMana); return;
    case 3: std::snprintf(out, size, "Level: %d", p.level); return;
    case 4: std::snprintf(out, size, "Name: %.*s", int(sizeof p.name), p.name); return;
    case 5: std::snprintf(out, size, "Race: %.*s", int(sizeof p.raceName), p.raceName); return;
    case 6: std::snprintf(out, size, "Class: %.*s", int(sizeof p.className), p.className); return;
    case 7: attr("Strength", p.strength, p.strengthMod); return;
    case 8: attr("Agility", p.agility, p.agilityMod); return;
    case 9: attr("Endurance", p.endurance, p.enduranceMod); return;
    case 10: attr("Intellegence", p.intelligence, p.intelligenceMod); return;
    case 11: attr("Wisdom", p.wisdom, p.wisdomMod); return;
    case 12: attr("Charisma", p.charisma, p.charismaMod); return;
    case 13: std::snprintf(out, size, "----Proficiencies----"); return;
    case 41: std::snprintf(out, size, "Experience: %d", p.experience); return;
    default: {
      int k = n - 14;  // lines 14..40: the skills in skill-number order
      // The Mine line has no colon on this page.
      std::snprintf(out, size, "%s%s%d", skillnames[k], k == Mine ? " " : ": ", p.skills[k]);
    }
  }
}

// The slot of the grid cell under (mx, my), or -1: only cells of columns that the grid has
// and that lie inside the three-column window count.
int gridcell(int mx, int my, int offset) {
  int column, row;
  if (!windowcell(places::inventory_slot0, mx, my, &column, &row) || column >= 3) return -1;
  int c = offset / GRIDCOLUMN + column;
  return c < gridcolumns(goods.inventor) ? 4 * c + row : -1;
}

// The spell of the list's row under (mx, my), or -1.
int spellrowat(int mx, int my) {
  const places::Place& first = places::at(places::inventory_spell0);
  int rowpitch = places::at(places::inventory_spell1).y0 - first.y0;
  int hit = -1;
  for (int i = 0; i < spellrows(); ++i)
    if (mx >= first.x0 && mx <= first.x1 && my >= first.y0 + rowpitch * i &&
        my <= first.y1 + rowpitch * i)
      hit = i;
  return hit;
}

// The end of every click: the armour-class floor and a fresh figure.
void finishclick() {
  raisearmour();
  drawPaperDoll();
  plat::rest(60);
}

bool rebuildgrid() {
  replace(goods.inventor, buildItemGrid(goods.Inventorys));
  if (goods.inventor) return true;
  gridfailed();
  return false;
}

void drawscreen(bool statspage, int offset) {
  clearbuffer();
  sprite(shell.backdrop, 0, 0);
  const places::Panel& pn = places::panel(places::inventory_panel);
  part(shell.pause, shell.buffer, 0, 0, pn.x, pn.y, pn.w, pn.h);
  const places::Place& figure = places::at(places::inventory_picture);
  part(shell.guy, shell.buffer, 0, 0, figure.x0, figure.y0, figure.w(), figure.h());
  const places::Place& grid = places::at(places::inventory_grid);
  part(goods.inventor, shell.buffer, offset, 0, grid.x0, grid.y0, grid.w(), grid.h());
  if (statspage) {
    const places::Place& page = places::at(places::inventory_statspage);
    char line[200];
    for (int n = 1; n <= 41; ++n) {
      statsline(n, line, sizeof line);
      text(shell.buffer, page.x0, page.y0 + places::LINEPITCH * (n - 1), black(), line);
    }
    write(places::inventory_figuretells, "Click guy for magic");
  } else {
    write(places::inventory_figuretells, "Click guy for stats");
    const places::Place& list = places::at(places::inventory_spelllist);
    part(shell.spellsk, shell.buffer, 0, 0, list.x0, list.y0, shell.spellsk ? shell.spellsk->w : 0,
         shell.spellsk ? shell.spellsk->h : 0);
  }
  char gold[40];
  std::snprintf(gold, sizeof gold, "Gold: %d", data.Players.gold);
  write(places::inventory_gold, gold);
  mapview();
}

// The inventory: a click on an item uses it, on the figure turns the page, on an arrow
// scrolls the grid, on a spell's row chooses it; Tab or Escape closes it. The picture follows
// from the pages' state and the pointer: it is drawn again only when the pointer moved or a
// click may have changed something; the item pointed at after the click is shown on it.
struct InventoryScreen : Modal {
  bool statspage = false;
  int offset = 0;
  InventoryScreen() { show = Show::afterclick; }
  bool closes() override { return plat::key(KEY_TAB) || plat::key(KEY_ESC); }
  void closed() override {
    if (goods.inventor) plat::rest(200);
    plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu
  }
  void draw(int, int) override { drawscreen(statspage, offset); }
  void last(int mx, int my) override {
    int pointed = gridcell(mx, my, offset);
    if (pointed >= 0) viewitemstats(pointed);
  }
  Next click(int mx, int my) override {
    touch();
    int cell = gridcell(mx, my, offset);
    if (cell >= 0) {
      plat::waitbuttonrelease();
      clickonitem(cell);
      if (!goods.inventor) return Next::close;  // the grid could not be rebuilt: the screen ends
    }
    if (places::at(places::inventory_figure).holds(mx, my)) {
      statspage = !statspage;
      finishclick();
      plat::waitbuttonrelease();
    }
    if (places::at(places::inventory_left).holds(mx, my) && offset > 0) {
      offset -= GRIDCOLUMN;
      finishclick();
      plat::waitbuttonrelease();
    }
    if (places::at(places::inventory_right).holds(mx, my) &&
        offset + places::at(places::inventory_grid).w() <
            GRIDCOLUMN * gridcolumns(goods.inventor)) {
      offset += GRIDCOLUMN;
      finishclick();
      plat::waitbuttonrelease();
    }
    if (!statspage) {
      int spell = spellrowat(mx, my);
      if (spell >= 0) data.Players.selectedSpell = data.Players.knownSpells[spell];
    }
    plat::rest(70);
    return Next::stay;
  }
};

}  // namespace

void drawPaperDoll() {
  if (!shell.guy) return;
  clear_to_color(shell.guy, black());
  const Player& p = data.Players;
  BITMAP* const* head = slot(shell.heads, p.race);
  layer(head ? *head : nullptr, 27, 31, p.headFrame, 58, 7);
  layer(shell.equips[1], 85, 54, p.torsoFrame, 29, 38);
  layer(shell.equips[2], 62, 116, p.legsFrame, 43, 90);
  layer(shell.ammo, 85, 84, p.quiverFrame, 29, 8);
  layer(shell.equips[4], 85, 94, p.weaponFrame, 29, 8);
  layer(shell.equips[3], 62, 23, p.feetFrame, 44, 204);
  layer(shell.shields, 112, 94, p.shieldFrame, 29, 8);
}

void clickonitem(int slot) {
  int id = packitem(slot);
  const Item& it = itemat(id);
  if (id != 0 && (it.type != 0 || it.subtype != 0)) {
    // A piece whose frame is 0 cannot be shown as worn: it is neither put on nor taken off,
    // so it cannot move the armour class.
    if (it.type == itemtype::armour && it.frame != 0) {
      if (int32_t* worn = bodyslot(it.subtype)) {
        if (*worn == it.frame) {
          *worn = 0;
          wear(-1, it);
        } else {
          puton(worn, it);
        }
      }
    }
    if (isweapon(it))
      data.Players.weaponFrame = data.Players.weaponFrame == it.frame ? 0 : it.frame;
    if (it.type == itemtype::shield && it.frame != 0) {
      if (data.Players.shieldFrame == it.frame) {
        data.Players.shieldFrame = 0;
        wear(-1, it);
      } else {
        puton(&data.Players.shieldFrame, it);
      }
    }
    if (it.type == itemtype::ammunition) {
      if (data.Players.ammoFrame == it.frame) {
        data.Players.ammoFrame = data.Players.quiverFrame = 0;
      } else {
        data.Players.quiverFrame = 1;
        data.Players.ammoFrame = it.frame;
      }
    }
    if (it.type == itemtype::scroll) {
      // The scroll is used up whatever the cast does.
      if (inrange(it.subtype, spellnums)) castspell(it.subtype);
      removeItemAt(slot);
      if (!rebuildgrid()) return;
    } else if (id == 14) {
      forge();
      if (!rebuildgrid()) return;
    }
  }
  finishclick();
}

void viewitemstats(int slot) {
  const Item& it = itemat(packitem(slot));
  char line[160];
  // Four lines, a little apart.
  const places::Place& at = places::at(places::inventory_itemlines);
  constexpr int linepitch = 12;
  std::snprintf(line, sizeof line, "Name: %.*s", int(sizeof it.name), it.name);
  write(at.x0, at.y0, line);
  std::snprintf(line, sizeof line, "Value: %d", it.value);
  write(at.x0, at.y0 + linepitch, line);
  std::snprintf(line, sizeof line, "Weight: %d", it.weight);
  write(at.x0, at.y0 + 2 * linepitch, line);
  std::snprintf(line, sizeof line, "Health: %d", it.health);
  write(at.x0, at.y0 + 3 * linepitch, line);
}

void checkeq(int id) {
  const Item& it = itemat(id);
  if (id == 0 || (it.type == 0 && it.subtype == 0) || it.frame == 0) return;
  // A spare copy was sold: the worn piece is still in the pack, and stays on.
  if (packholds(it)) return;
  bool armour = false;
  if (it.type == itemtype::armour) {
    int32_t* worn = bodyslot(it.subtype);
    if (worn && *worn == it.frame) {
      *worn = 0;
      wear(-1, it);
      armour = true;
    }
  }
  if (isweapon(it) && data.Players.weaponFrame == it.frame) data.Players.weaponFrame = 0;
  if (it.type == itemtype::shield && data.Players.shieldFrame == it.frame) {
    data.Players.shieldFrame = 0;
    wear(-1, it);
    armour = true;
  }
  if (it.type == itemtype::ammunition && data.Players.ammoFrame == it.frame)
    data.Players.ammoFrame = data.Players.quiverFrame = 0;
  if (armour) raisearmour();
}

void pausegame() {
  replace(shell.guy, create_bitmap(148, 248));
  if (!shell.guy) {
    messagebox("Error creating player");  // play goes on, so the graphics mode stays
    return;
  }
  if (!makespelllist()) {
    messagebox("Error creating bitmap");
    replace(shell.guy, nullptr);
    return;
  }
  drawPaperDoll();
  if (!rebuildgrid()) {
    replace(shell.spellsk, nullptr);
    replace(shell.guy, nullptr);
    return;
  }
  plat::rest(200);
  InventoryScreen().run();
  replace(shell.spellsk, nullptr);
  replace(goods.inventor, nullptr);
  replace(shell.guy, nullptr);
}

}  // namespace game
