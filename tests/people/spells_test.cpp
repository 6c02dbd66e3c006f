// Spell casting: rolls, costs, the effects on the caster, the projectile's victim, flight
// and impact.
#include <string>
#include <vector>

#include "people/peoplefixture.h"

using namespace game;
using peopletest::PeopleTest;
using peopletest::framecolour;

namespace {

class SpellTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    for (int32_t& s : data.Players.skills) s = 85;  // never fails
    standat(0, 3, 1);
    build();
  }
  void spell(int n, int kind, int target, int magnitude, int graphic = 1) {
    people.Spells[n] = Spell{};
    people.Spells[n].kind = kind;
    people.Spells[n].target = target;
    people.Spells[n].magnitude = magnitude;
    people.Spells[n].graphic = graphic;
  }
};

}  // namespace

TEST_F(SpellTest, CostsRollsAndEffectsOnTheCaster) {
  struct Case {
    const char* what;
    int kind, target, magnitude, mana;
    int result, manaafter, healthafter;
    const char* sound;
    int sounds;
  } cases[] = {
      {"damage on oneself: 2 x magnitude", 1, 1, 10, 20, 1, 0, 90, "dmgspell.wav", 1},
      {"damage projectile: 4 x magnitude", 1, 2, 10, 40, 1, 0, 100, "dmgspell.wav", 1},
      {"too little mana: nothing spent, the sound played", 1, 2, 10, 39, 0, 39, 100,
       "dmgspell.wav", 1},
      {"healing oneself is not capped here", 2, 1, 15, 100, 1, 70, 110, "spellcast.wav", 1},
      {"healing aimed away costs and does nothing", 2, 2, 15, 100, 1, 40, 95, "spellcast.wav", 1},
      {"kind 3 goes off for free", 3, 1, 15, 0, 1, 0, 95, "spellcast.wav", 1},
      {"kind 5 rolls twice", 5, 1, 15, 0, 1, 0, 95, "spellcast.wav", 2},
      {"kind 8 plays the damage sound", 8, 2, 15, 0, 1, 0, 95, "dmgspell.wav", 1},
      {"an unknown kind always fails, silently", 4, 1, 15, 50, 0, 50, 95, "spellcast.wav", 0},
      {"damage aimed at neither: refused", 1, 3, 10, 50, 0, 50, 95, "dmgspell.wav", 1},
  };
  for (const Case& c : cases) {
    headless::start();
    spell(2, c.kind, c.target, c.magnitude);
    data.Players.mana = c.mana;
    data.Players.health = c.kind == 1 && c.target != 3 ? 100 : 95;
    EXPECT_EQ(castspell(2), c.result) << c.what;
    EXPECT_EQ(data.Players.mana, c.manaafter) << c.what;
    EXPECT_EQ(data.Players.health, c.healthafter) << c.what;
    EXPECT_EQ(plays(c.sound), c.sounds) << c.what;
  }
}

TEST_F(SpellTest, ASelfCastShowsEightImpactFramesOnThePlayer) {
  spell(1, 2, 1, 15, 2);
  data.Players.health = 95;
  ASSERT_EQ(castspell(1), 1);
  EXPECT_EQ(headless::frames(), 8);
  EXPECT_EQ(headless::now_ms(), 8 * 60);
  // The last frame shows impact frame 4 x graphic + 1 over the player's tile.
  EXPECT_EQ(at(0 * 80 + 360 + 70, 3 * 80 + 50 + 70), framecolour(6, 9));
  EXPECT_EQ(data.Players.health, 110);  // above the maximum until the status bars are drawn
}

TEST_F(SpellTest, DestructionTenFailsAboutOneCastInTenAndAFailureCostsNothing) {
  spell(3, 1, 1, 1);
  data.Players.skills[Destruction] = 10;
  int failures = 0;
  for (long t = 1000000; t < 1000100; ++t) {
    headless::start(t);
    data.Players.mana = 50;
    int r = castspell(3);
    EXPECT_EQ(data.Players.mana, r ? 48 : 50);
    failures += r == 0;
  }
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 30);
}

TEST_F(SpellTest, TheProjectileFliesFourTilesOrUntilItLeavesItsRange) {
  struct Case {
    int col, row, direction, frames;
  } cases[] = {
      {0, 3, 1, 48 + 8},  // sixteen steps of 20 pixels fit
      {5, 3, 1, 15 + 8},  // five steps, then the next would come within 20 of the edge
      {2, 1, 4, 0 + 8},   // up from the second row: at once too near the top
      {2, 1, 3, 48 + 8},
  };
  for (const Case& c : cases) {
    headless::start();
    standat(c.col, c.row, c.direction);
    spell(4, 1, 2, 5);
    data.Players.mana = 100;
    ASSERT_EQ(castspell(4), 1);
    EXPECT_EQ(headless::frames(), c.frames) << c.col << "," << c.row << " dir " << c.direction;
  }
}

// The projectile stops where the line of fire stops, not flying on through a wall or past
// the person it hits (it flew on to the edge of the view through both).
TEST_F(SpellTest, TheProjectileStopsAtAWallAndAtThePersonItHits) {
  struct Case {
    const char* what;
    int wall;    // the tile of row 3 with a wall on its east side, -1 none
    int victim;  // the column of row 3 a person stands on, -1 none
    int frames;
  } cases[] = {
      {"a wall east of the second tile", 2, -1, 18 + 8},
      {"a wall east of the player's own tile", 0, -1, 0 + 8},
      {"a person on the third tile", -1, 3, 30 + 8},
      {"a person beyond a wall", 2, 5, 18 + 8},
  };
  for (const Case& c : cases) {
    makecell(8, 7);
    if (c.wall >= 0) world.Cells[0].tileMap[3 * 8 + c.wall] = 8;
    build();
    for (int k = 0; k < CELLPEOPLE; ++k) people.Peoples[k] = People{1, 1, 0, 0, 0, 0, 0};
    if (c.victim >= 0) {
      npc(70, 40, 0, 1);
      people.Peoples[7] = People{c.victim * 80, 3 * 80, 1, 0, 0, 70, 3 * 8 + c.victim};
      world.actmap[3 * 8 + c.victim] = 11;
    }
    headless::start();
    standat(0, 3, 1);
    spell(4, 1, 2, 5);
    data.Players.mana = 100;
    ASSERT_EQ(castspell(4), 1) << c.what;
    EXPECT_EQ(headless::frames(), c.frames) << c.what;
  }
}

TEST_F(SpellTest, AScrollsSpellNumberOutsideTheTableCastsNothing) {
  data.Players.mana = 100;
  EXPECT_EQ(castspell(-1), 0);
  EXPECT_EQ(castspell(spellnums), 0);
  EXPECT_TRUE(headless::sounds().empty());
  EXPECT_EQ(data.Players.mana, 100);
}

TEST_F(SpellTest, TheNearestInLineIsHitAtOnce) {
  for (int k = 0; k < CELLPEOPLE; ++k) people.Peoples[k] = People{1, 1, 0, 0, 0, 0, 0};
  npc(30, 40, 0, 1);
  npc(70, 40, 0, 1);
  people.Peoples[3] = People{4 * 80, 3 * 80, 1, 0, 0, 30, 3 * 8 + 4};  // four tiles away
  people.Peoples[7] = People{1 * 80, 3 * 80, 1, 0, 0, 70, 3 * 8 + 1};  // one tile away
  world.actmap[3 * 8 + 4] = world.actmap[3 * 8 + 1] = 11;
  spell(5, 1, 2, 12, 0);
  data.Players.mana = 100;
  ASSERT_EQ(castspell(5), 1);
  EXPECT_EQ(people.NPCs[70].health, 28);
  EXPECT_EQ(people.NPCs[70].hostility, 1);
  EXPECT_EQ(people.NPCs[30].health, 40);
  EXPECT_EQ(people.NPCs[30].hostility, 0);
  // The impact's last frame lies on the victim's tile.
  EXPECT_EQ(at(1 * 80 + 360 + 70, 3 * 80 + 50 + 70), framecolour(6, 1));
}

// The player may walk while a spell flies, each step tried from where they stand then: a
// Mage holding S and casting walked through the walls of the start house and thousands of
// pixels off the map, because every pass of the flight took the tiles of the frame before
// the cast. Now a wall stops them, the edge of a cell without a neighbour stops them, and
// walking on into the next cell leaves the spell behind.
TEST_F(SpellTest, WalkingWhileASpellFliesStopsAtWallsAndEdges) {
  world.Cells[1] = world.Cells[0];  // plain ground, south of cell 0
  struct Case {
    const char* what;
    int col, row, direction, key;
    int cell, endcol, endrow;
  } cases[] = {
      {"south into the wall", 2, 1, 3, KEY_S, 0, 2, 3},
      {"east to the edge", 4, 5, 1, KEY_D, 0, 7, 5},
      {"south over the edge", 5, 4, 3, KEY_S, 1, 5, 0},
  };
  for (const Case& c : cases) {
    makecell(8, 7);
    world.Cells[0].tileMap[3 * 8 + 2] = 7;  // tile (2, 3): a wall on its south side
    world.Cells[0].south = 1;
    build();
    headless::start();
    standat(c.col, c.row, c.direction);
    updatetile();
    headless::set_key(c.key, true);
    spell(4, 1, 2, 5);
    data.Players.mana = 100;
    EXPECT_EQ(castspell(4), 1) << c.what;
    headless::set_key(c.key, false);
    EXPECT_EQ(world.CurCell, c.cell) << c.what;
    EXPECT_EQ(data.Players.posX, c.endcol * TILE + 25) << c.what;
    EXPECT_EQ(data.Players.posY, c.endrow * TILE + 25) << c.what;
    if (c.cell == 1) {
      EXPECT_LT(headless::frames(), 8) << c.what << ": the flight ended there";
    }
  }
}
