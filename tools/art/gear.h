// Weapons, bows and shields, drawn once in their own coordinates and placed by a transform,
// so the paper doll, the item icons and the swing frames show the same objects.
#pragma once

#include "canvas.h"

namespace art::gear {

enum Weapon { dagger, shortsword, longsword, pickaxe, axe, battleaxe, warhammer, huntingbow, longbow };

// Draws a weapon with its grip at t's origin, pointing up (towards -y) before t's rotation;
// lengths are in the paper doll's pixels times t.s. Flat colours with their own highlights.
void weapon(BITMAP* l, Weapon w, const Xf& t);
// A bow standing upright with its grip at t's origin: the stave bulges to -x, the string
// runs straight at x = 0 between the tips. `half` is the length of each limb.
void bow(BITMAP* l, const Xf& t, double half, bool recurved, Rgb wood);
// An arrow pointing up from its nock at t's origin, `len` long.
void arrow(BITMAP* l, const Xf& t, double len, Rgb head);

enum Shield { woodenshield, ironshield };
// A shield centred at t's origin, `r` its half size.
void shield(BITMAP* l, Shield s, const Xf& t, double r);

}  // namespace art::gear
