// The small figures: the people sheet (one figure a type), the player, the player drawing a
// bow, and the raised shield. All face up; the game turns them.
#include <cmath>
#include <vector>

#include "art.h"
#include "figures.h"
#include "gear.h"

namespace art {

namespace {

constexpr int F = 30;

using fig::Extra;
using fig::Hat;
using fig::Look;

Look hero() {
  Look k{{50, 82, 160}};
  k.robe = true;
  k.robecolour = {150, 34, 34};  // a red cloak
  k.hair = {110, 70, 34};
  return k;
}

void npc(BITMAP* l, int type) {
  const double c = F / 2.0;
  Look k{{120, 84, 50}};
  switch (type) {
    case 0:  // townsman
      k.clothes = {92, 112, 64};
      break;
    case 1:         // townswoman
      k.clothes = {160, 62, 72};
      k.robe = true;
      k.longhair = true;
      k.hair = {150, 96, 40};
      k.width = 0.9;
      break;
    case 2:  // maid
      k.clothes = {44, 40, 54};
      k.robe = true;
      k.extra = Extra::apron;
      k.hat = Hat::kerchief;
      k.hatcolour = {236, 234, 226};
      k.width = 0.9;
      break;
    case 3:  // beggar
      k.clothes = {112, 104, 88};
      k.extra = Extra::rags;
      k.hat = Hat::hood;
      k.hatcolour = {96, 90, 76};
      break;
    case 4:  // merchant
      k.clothes = {40, 116, 72};
      k.robe = true;
      k.hat = Hat::cap;
      k.hatcolour = {170, 120, 40};
      k.extra = Extra::purse;
      k.width = 1.1;
      break;
    case 5:  // guard
      k.clothes = {164, 36, 36};
      k.hat = Hat::helmet;
      k.extra = Extra::spear;
      break;
    case 6:  // mage
      k.clothes = {52, 62, 150};
      k.robe = true;
      k.hat = Hat::pointed;
      k.hatcolour = {64, 76, 176};
      k.extra = Extra::staff;
      break;
    case 7:  // smith
      k.clothes = {92, 66, 42};
      k.hat = Hat::bald;
      k.extra = Extra::hammer;
      k.width = 1.15;
      break;
    case 8:  // farmer
      k.clothes = {146, 124, 72};
      k.hat = Hat::straw;
      break;
    case 9:  // noble
      k.clothes = {112, 50, 142};
      k.robe = true;
      k.robecolour = {90, 30, 110};
      k.hat = Hat::crown;
      k.hair = {220, 190, 110};
      break;
    case 10: fig::wolf(l, c, c + 0.5, 0.85, {128, 124, 118}); return;
    case 11: fig::skeleton(l, c, c + 1, 1, true); return;
    case 12:
      k.clothes = {96, 80, 50};
      k.skin = {110, 150, 70};
      k.hair = {40, 34, 30};
      k.ears = true;
      k.width = 0.8;
      k.extra = Extra::sword;
      fig::person(l, c, c + 1, 0.95, k);
      return;
    case 13: fig::spider(l, c, c + 1, 1.05); return;
    case 14: fig::troll(l, c, c + 2, 0.82); return;
    case 15:  // priest
      k.clothes = {232, 228, 212};
      k.robe = true;
      k.hat = Hat::hood;
      k.hatcolour = {214, 208, 190};
      k.extra = Extra::book;
      break;
  }
  fig::person(l, c, c + 1, 1, k);
}

// The player's arms drawing a bow: the bow hand out in front, the other pulling the string
// back by `draw` (0..1); `loosed` shows the string straight and no arrow.
void archer(BITMAP* l, double draw, bool loosed) {
  const double c = F / 2.0;
  Look k = hero();
  k.arms = false;
  fig::person(l, c, c + 1, 1, k);
  Rgb sleeve = darken(k.clothes, 0.15);
  stroke(l, c - 7, c, c - 1.5, c - 9, 3.2, sleeve);  // bow arm forward
  double pull = loosed ? 0 : draw * 6;
  stroke(l, c + 7, c, c + 1.5, c - 7 + pull, 3.2, sleeve);
  disc(l, c + 1, c - 7 + pull, 2, k.skin);
  // The bow across the front, bulging forward; its string pulled back to the hand.
  std::vector<P> stave;
  for (int i = 0; i <= 12; ++i) {
    double u = -1 + i / 6.0;
    stave.push_back({c + u * 9, c - 9 - 3.4 * (1 - u * u)});
  }
  Rgb wood{130, 80, 40};
  polyline(l, stave, 1.8, wood);
  Rgb string{236, 228, 206};
  stroke(l, c - 9, c - 9, c + 0.5, c - 9 + pull, 0.5, string);
  stroke(l, c + 9, c - 9, c + 0.5, c - 9 + pull, 0.5, string);
  disc(l, c, c - 11.5, 1.8, k.skin);  // the bow hand on the grip
  if (!loosed) {
    stroke(l, c + 0.5, c - 9 + pull, c + 0.5, c - 14.5 + pull * 0.3, 0.5, {150, 104, 56});
    put(l, static_cast<int>(c), static_cast<int>(c - 15 + pull * 0.3), pal::ironlit);
  }
}

}  // namespace

bool people() {
  // The people sheet: one figure for every NPC type.
  Bmp s(layer(4 * F, 4 * F));
  for (int t = 0; t < 16; ++t) {
    Bmp l(layer(F, F));
    npc(l, t);
    fig::finish(l, 1);
    blit(l, s, 0, 0, (t % 4) * F, (t / 4) * F, F, F);
  }
  if (!output(s, "npcs.bmp")) return false;

  // The player, kept inside a circle of radius 14 so every turned copy stays whole.
  Bmp p(layer(F, F));
  fig::person(p, F / 2.0, F / 2.0 + 1, 1, hero());
  fig::finish(p, 1);
  if (!output(p, "TestPlayer.bmp")) return false;

  // Drawing the bow: six frames of a deeper draw, then the arrow loosed.
  Bmp a(layer(4 * F, 2 * F));
  for (int k = 0; k < 7; ++k) {
    Bmp l(layer(F, F));
    archer(l, k / 5.0, k == 6);
    fig::finish(l, 1);
    blit(l, a, 0, 0, (k % 4) * F, (k / 4) * F, F, F);
  }
  if (!output(a, "Loadarrow.bmp")) return false;

  // The raised shield: held out in front of the figure (it is drawn under the player).
  Bmp b(layer(F, F));
  std::vector<P> outer, inner;
  for (int i = 0; i <= 16; ++i) {
    double u = -1 + i / 8.0;
    outer.push_back({15 + u * 11, 8.5 - 5.5 * (1 - u * u)});
    inner.push_back({15 + u * 11, 11.5 - 4.5 * (1 - u * u)});
  }
  std::vector<P> band = outer;
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) band.push_back(*it);
  poly(b, band, pal::wood);
  polyline(b, outer, 1.2, pal::iron);
  disc(b, 15, 5, 1.8, pal::ironlit);
  bevel(b, 2, 0.9);
  rim(b, pal::ink);
  return output(b, "Block.bmp");
}

}  // namespace art
