// The inventory screen: the figure, the grid window and its arrows, the two pages, and the
// equipment rules of a click.
#include <cstring>
#include <string>
#include <vector>

#include "items/itemfixture.h"
#include "items/items.h"
#include "platform/headless.h"
#include "shell/places.h"
#include "support/clicks.h"

using namespace game;
using namespace itemtest;

namespace {

class InventoryTest : public ItemScreenTest {
 protected:
  // Runs the screen with these events (the first one at an absolute time after the 200 ms
  // opening pause), then TAB.
  void run(const std::string& events) {
    testsupport::runscript(events + "+400 tap TAB\n+800 end\n");
    pausegame();
  }
};

// The centre of grid cell (column c, row r) with the window scrolled by `offset` pixels.
std::string cell(int c, int r, int offset = 0) {
  return testsupport::cellcentre(places::inventory_slot0, c - offset / 60, r);
}

// A pixel inside the icon of grid cell (c, r), away from the cell's centre where the pointer
// may stand.
int gridpixel(int c, int r) { return at(172 + 60 * c + 10, 19 + 62 * r + 10); }

std::vector<int> pack() {
  return std::vector<int>(goods.Inventorys.items, goods.Inventorys.items + goods.Inventorys.count);
}

const std::string figure = testsupport::centre(places::inventory_figure);
const std::string rightarrow = testsupport::centre(places::inventory_right);
const std::string leftarrow = testsupport::centre(places::inventory_left);

}  // namespace

TEST_F(InventoryTest, ClickingTheWornTorsoTakesItOffAndPutsItBackOn) {
  setpack({17});
  data.Players.torsoFrame = goods.Items[17].frame;
  data.Players.armorClass = 6;
  run("300 click " + cell(0, 0) + "\n");
  EXPECT_EQ(data.Players.torsoFrame, 0);
  EXPECT_EQ(data.Players.armorClass, 1);  // 6 - 6 = 0, raised to 1
  run("300 click " + cell(0, 0) + "\n");
  EXPECT_EQ(data.Players.torsoFrame, goods.Items[17].frame);
  EXPECT_EQ(data.Players.armorClass, 7);
}

TEST_F(InventoryTest, ClickingTheFigureTwiceKeepsThePageAndRaisesArmourToOne) {
  EXPECT_EQ(data.Players.armorClass, 0);
  run(std::string("300 click ") + figure + "\n+300 click " + figure + "\n");
  EXPECT_EQ(data.Players.armorClass, 1);
  EXPECT_TRUE(textdrawn(headless::last_frame(), 10, 254, "Click guy for stats", white()));
}

TEST_F(InventoryTest, AClickPutsOnOrTakesOffByKind) {
  struct Case {
    const char* what;
    int id;
    int head, weapon, shield, ammo, quiver, armour;  // before the click
    int ehead, eweapon, eshield, eammo, equiver, earmour;
  };
  const int cap = goods.Items[12].frame, helmet = goods.Items[16].frame,
            sword = goods.Items[5].frame, arrows = goods.Items[9].frame,
            shield = goods.Items[15].frame;
  const Case cases[] = {
      // The cap's armour (2) is taken back, the helmet's (4) added.
      {"second helmet over the cap", 16, cap, 0, 0, 0, 0, 2, helmet, 0, 0, 0, 0, 4},
      {"helmet off", 16, helmet, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 2},
      {"sword in hand", 5, 0, 0, 0, 0, 0, 3, 0, sword, 0, 0, 0, 3},
      {"sword put away", 5, 0, sword, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3},
      {"bow replaces the sword", 6, 0, sword, 0, 0, 0, 3, 0, goods.Items[6].frame, 0, 0, 0, 3},
      {"shield on", 15, 0, 0, 0, 0, 0, 0, 0, 0, shield, 0, 0, 3},
      {"shield off", 15, 0, 0, shield, 0, 0, 5, 0, 0, 0, 0, 0, 2},
      {"iron shield over the wooden one", 25, 0, 0, shield, 0, 0, 3,
       0, 0, goods.Items[25].frame, 0, 0, 5},
      {"arrows readied", 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, arrows, 1, 1},
      {"arrows put back", 9, 0, 0, 0, arrows, 1, 1, 0, 0, 0, 0, 0, 1},
      {"bread does nothing", 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      // A saved armour class at the int limits is held there, not wrapped round.
      {"helmet on at the top", 16, 0, 0, 0, 0, 0, INT32_MAX, helmet, 0, 0, 0, 0, INT32_MAX},
      {"shield off at the bottom", 15, 0, 0, shield, 0, 0, INT32_MIN, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    setpack({c.id});
    data.Players.headFrame = c.head;
    data.Players.weaponFrame = c.weapon;
    data.Players.shieldFrame = c.shield;
    data.Players.ammoFrame = c.ammo;
    data.Players.quiverFrame = c.quiver;
    data.Players.armorClass = c.armour;
    run("300 click " + cell(0, 0) + "\n");
    EXPECT_EQ(data.Players.headFrame, c.ehead) << c.what;
    EXPECT_EQ(data.Players.weaponFrame, c.eweapon) << c.what;
    EXPECT_EQ(data.Players.shieldFrame, c.eshield) << c.what;
    EXPECT_EQ(data.Players.ammoFrame, c.eammo) << c.what;
    EXPECT_EQ(data.Players.quiverFrame, c.equiver) << c.what;
    EXPECT_EQ(data.Players.armorClass, c.earmour) << c.what;
    EXPECT_EQ(pack(), std::vector<int>{c.id}) << c.what;
  }
}

// Putting one piece on over another of its slot and back again, over and over, leaves the
// armour class where it began: each piece's armour counts only while it is worn.
TEST_F(InventoryTest, SwappingPiecesOfOneSlotNeverAddsUpArmour) {
  struct Case {
    const char* what;
    int worn, other;  // item ids: the one worn, the one put on over it
    int32_t Player::*field;
    int armour, between;  // the class with `worn` on, and with `other` on
  } cases[] = {
      {"helmets", 12, 16, &Player::headFrame, 2, 4},
      {"shirts", 13, 17, &Player::torsoFrame, 3, 6},
      {"shields", 15, 25, &Player::shieldFrame, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setpack({c.worn, c.other});
    data.Players.*c.field = goods.Items[c.worn].frame;
    data.Players.armorClass = c.armour;
    run("300 click " + cell(0, 1) + "\n");
    EXPECT_EQ(data.Players.*c.field, goods.Items[c.other].frame);
    EXPECT_EQ(data.Players.armorClass, c.between);
    std::string swaps;
    for (int k = 0; k < 4; ++k) swaps += "+300 click " + cell(0, (k + 1) % 2) + "\n";
    run("300 click " + cell(0, 0) + "\n" + swaps);
    EXPECT_EQ(data.Players.*c.field, goods.Items[c.worn].frame);
    EXPECT_EQ(data.Players.armorClass, c.armour);
  }
}

TEST_F(InventoryTest, TheFigureIsRecomposedAfterAClick) {
  setpack({5});
  // The blade of the weapon layer lies at (101, 50) of the figure, drawn at (12, 19).
  run("300 click " + cell(0, 0) + "\n");
  EXPECT_EQ(at(12 + 101, 19 + 50), layercolour(WEAPON, goods.Items[5].frame));
  run("300 click " + cell(0, 0) + "\n");
  EXPECT_EQ(at(12 + 101, 19 + 50), layercolour(TORSO, 1));
}

TEST_F(InventoryTest, AScrollInSlotTwoOfFiveIsReadAndUsedUp) {
  setpack({28, 29, 26, 30, 31});
  run("300 click " + cell(0, 2) + "\n");
  EXPECT_EQ(pack(), (std::vector<int>{28, 29, 30, 31}));
  EXPECT_EQ(goods.Inventorys.items[4], 0);
  // The rebuilt grid: 30 moved up into slot 2, slot 4 (column 1) is empty, 2 columns.
  EXPECT_EQ(gridpixel(0, 2), iconcolour(30));
  EXPECT_EQ(gridpixel(0, 3), iconcolour(31));
  EXPECT_EQ(gridpixel(1, 0), black());
  EXPECT_EQ(gridpixel(2, 0), panelcolour());
}

TEST_F(InventoryTest, TheWindowScrollsByWholeColumnsWithinTheGrid) {
  // 12 items: 4 columns; slot 0 a dagger, slot 4 a short sword, slot 8 a longsword.
  setpack({3, 28, 28, 28, 5, 28, 28, 28, 20, 28, 28, 28});
  // The right arrow moves once (to offset 60) and then stops: the first visible column is
  // column 1.
  run(std::string("300 click ") + rightarrow + "\n+300 click " + rightarrow + "\n+300 click " +
      cell(1, 0, 60) + "\n");
  EXPECT_EQ(data.Players.weaponFrame, goods.Items[5].frame);
  EXPECT_EQ(gridpixel(0, 0), iconcolour(5));
  // A column right of the window does not count, though the grid has it: no click at all.
  data.Players.armorClass = 0;
  run("300 click " + cell(3, 0) + "\n");
  EXPECT_EQ(data.Players.armorClass, 0);
  // And the left arrow moves it back.
  run(std::string("300 click ") + rightarrow + "\n+300 click " + leftarrow + "\n+300 click " +
      cell(0, 0) + "\n");
  EXPECT_EQ(data.Players.weaponFrame, goods.Items[3].frame);
}

TEST_F(InventoryTest, AGridOfOneColumnShowsThePanelBesideIt) {
  setpack({3, 28, 28});
  run("300 click " + cell(1, 0) + "\n+300 move " + cell(0, 3) + "\n");
  EXPECT_EQ(data.Players.weaponFrame, 0);  // nothing lies beside the column
  EXPECT_EQ(data.Players.armorClass, 0);
  EXPECT_EQ(gridpixel(1, 0), panelcolour());
  // The empty cell under the pointer shows item record 0.
  BITMAP* f = headless::last_frame();
  EXPECT_TRUE(textdrawn(f, 20, 282, "Name: bare hands", white()));
  EXPECT_TRUE(textdrawn(f, 20, 294, "Value: 0", white()));
  EXPECT_TRUE(textdrawn(f, 20, 306, "Weight: 0", white()));
  EXPECT_TRUE(textdrawn(f, 20, 318, "Health: 10", white()));
}

TEST_F(InventoryTest, PointingAtAnItemShowsItsStats) {
  setpack({28, 5});
  run("300 move " + cell(0, 1) + "\n");
  BITMAP* f = headless::last_frame();
  EXPECT_TRUE(textdrawn(f, 20, 282, "Name: short sword", white()));
  EXPECT_TRUE(textdrawn(f, 20, 294, "Value: 30", white()));
  EXPECT_TRUE(textdrawn(f, 20, 306, "Weight: 5", white()));
  EXPECT_TRUE(textdrawn(f, 20, 318, "Health: 15", white()));
  EXPECT_TRUE(textdrawn(f, 38, 271, "Gold: 0", white()));
}

TEST_F(InventoryTest, TheMagicPageListsTheKnownSpellsAndAClickReadiesOne) {
  data.Players.selectedSpell = 0;
  // Row k is 10 pixels high, starting 10 pixels below the list's top at y 355.
  run("300 click 300 " + std::to_string(365 + 10 * 2 + 5) + "\n");
  EXPECT_EQ(data.Players.selectedSpell, 4);
  BITMAP* f = headless::last_frame();
  EXPECT_TRUE(textdrawn(f, 21, 355, "Spell Name", white()));
  EXPECT_TRUE(textdrawn(f, 160, 355, "Magnitude", white()));
  EXPECT_TRUE(textdrawn(f, 21, 385, "2:Frost Shard", white()));
  EXPECT_TRUE(textdrawn(f, 200, 385, "9", white()));
  EXPECT_EQ(at(340, 357 + 40), spelllistcolour());
  EXPECT_EQ(at(340, 357 + 50), panelcolour());  // four spells: the list ends there
}

TEST_F(InventoryTest, ASpellCountFromABadSaveIsKeptToTheRowsThatFit) {
  struct Case { int count, lastrowtop; } cases[] = {
      {-5, 355},          // no spell rows: the headings only
      {100000, 355 + 400},  // 40 rows fit between the list's top and the screen's foot
  };
  for (auto c : cases) {
    data.Players.knownSpellCount = c.count;
    run("300 move 5 5\n");
    EXPECT_EQ(at(340, c.lastrowtop + 1), spelllistcolour()) << c.count;
    EXPECT_NE(at(340, c.lastrowtop + 11), spelllistcolour()) << c.count;
    // The screen's pictures are freed on leaving.
    EXPECT_EQ(shell.spellsk, nullptr);
    EXPECT_EQ(shell.guy, nullptr);
    EXPECT_EQ(goods.inventor, nullptr);
  }
}

TEST_F(InventoryTest, TheStatsPageShowsItsFortyOneLines) {
  data.Players.health = 30;
  data.Players.maxHealth = 31;
  data.Players.intelligence = 40;
  data.Players.intelligenceMod = 4;
  data.Players.skills[Mine] = 12;
  data.Players.skills[UseRope] = 33;
  data.Players.experience = 77;
  std::strcpy(data.Players.name, "Arn");
  run(std::string("300 click ") + figure + "\n");
  BITMAP* f = headless::last_frame();
  struct Line { int n; const char* text; } lines[] = {
      {1, "Health: 30/31"},          {4, "Name: Arn"},  {10, "Intellegence: 40 mod:4"},
      {13, "----Proficiencies----"}, {14, "Bludgeoning: 0"}, {35, "Mine 12"},
      {40, "Use Rope: 33"},          {41, "Experience: 77"},
  };
  for (auto l : lines)
    EXPECT_TRUE(textdrawn(f, 15, 355 + 10 * (l.n - 1), l.text, black())) << l.text;
  EXPECT_TRUE(textdrawn(f, 10, 254, "Click guy for magic", white()));
}

TEST_F(InventoryTest, ThePortableForgeOpensTheForgeAndTheGridShowsWhatWasMade) {
  setpack({14});
  data.Players.gold = 100;
  data.Players.skills[Craft] = 50;
  // In the forge: choose the first entry (the dagger, value 12), press the forge button,
  // leave with Esc; then the inventory again.
  run("300 click " + cell(0, 0) +
      "\n+300 " + testsupport::click(places::forge_entry0) + "\n+300 " +
      testsupport::click(places::forge_button) + "\n+300 tap ESC\n+300 move 5 5\n");
  EXPECT_EQ(pack(), (std::vector<int>{14, 3}));
  EXPECT_EQ(data.Players.gold, 94);
  EXPECT_EQ(gridpixel(0, 1), iconcolour(3));
  EXPECT_EQ(goods.inventor, nullptr);
}

TEST_F(InventoryTest, TheFigureIsDrawnInItsLayerOrder) {
  shell.guy = create_bitmap(148, 248);
  struct Point { int x, y; };
  const Point head{71, 12}, torso{71, 65}, legs{60, 150}, feet{54, 215}, blade{101, 50},
      shield{49, 58}, quiver{39, 20};
  struct Case {
    const char* what;
    int race, head, torso, legs, feet, weapon, quiver, shield;
    Point p;
    int colour;
  };
  const Case cases[] = {
      {"helmet", 0, 2, 1, 1, 1, 0, 0, 0, head, layercolour(HEAD, 2)},
      {"torso", 0, 0, 3, 1, 1, 0, 0, 0, torso, layercolour(TORSO, 3)},
      {"bare torso", 0, 0, 0, 1, 1, 0, 0, 0, torso, skin()},
      {"legs", 0, 0, 1, 2, 1, 0, 0, 0, legs, layercolour(LEGS, 2)},
      {"feet", 0, 0, 1, 1, 2, 0, 0, 0, feet, layercolour(FEET, 2)},
      {"weapon over torso", 0, 0, 1, 1, 1, 9, 0, 0, blade, layercolour(WEAPON, 9)},
      {"shield over torso", 0, 0, 1, 1, 1, 0, 0, 2, shield, layercolour(SHIELD, 2)},
      {"quiver", 0, 0, 1, 1, 1, 0, 1, 0, quiver, layercolour(QUIVER, 1)},
      {"no weapon", 0, 0, 1, 1, 1, 0, 0, 0, blade, layercolour(TORSO, 1)},
      // Frames and races that no sheet holds leave their layer out.
      {"weapon frame past the sheet", 0, 0, 1, 1, 1, 500000000, 0, 0, blade,
       layercolour(TORSO, 1)},
      {"negative torso frame", 0, 0, -4, 1, 1, 0, 0, 0, torso, black()},
      {"race past the sheets", 9, 2, 1, 1, 1, 0, 0, 0, head, black()},
  };
  for (const Case& c : cases) {
    data.Players.race = c.race;
    data.Players.headFrame = c.head;
    data.Players.torsoFrame = c.torso;
    data.Players.legsFrame = c.legs;
    data.Players.feetFrame = c.feet;
    data.Players.weaponFrame = c.weapon;
    data.Players.quiverFrame = c.quiver;
    data.Players.shieldFrame = c.shield;
    drawPaperDoll();
    EXPECT_EQ(getpixel(shell.guy, c.p.x, c.p.y), c.colour) << c.what;
  }
}

TEST_F(InventoryTest, TakingOffASoldItem) {
  struct Case {
    const char* what;
    int id, weapon, feet, ammo, armour;
    int eweapon, efeet, eammo, equiver, earmour;
  };
  const int sword = goods.Items[5].frame, boots = goods.Items[19].frame,
            arrows = goods.Items[9].frame;
  const Case cases[] = {
      {"the worn sword", 5, sword, 1, 0, 4, 0, 1, 0, 0, 4},
      {"worn boots give back their armour", 19, 0, boots, 0, 5, 0, 0, 0, 0, 2},
      {"worn boots, armour raised to 1", 19, 0, boots, 0, 2, 0, 0, 0, 0, 1},
      {"readied arrows", 9, 0, 1, arrows, 4, 0, 1, 0, 0, 4},
      {"a sword that is not held", 5, goods.Items[3].frame, 1, 0, 4, goods.Items[3].frame, 1, 0, 0,
       4},
      {"a plain item", 28, sword, 1, 0, 4, sword, 1, 0, 0, 4},
  };
  for (const Case& c : cases) {
    data.Players.weaponFrame = c.weapon;
    data.Players.feetFrame = c.feet;
    data.Players.ammoFrame = c.ammo;
    data.Players.quiverFrame = c.ammo ? 1 : 0;
    data.Players.armorClass = c.armour;
    checkeq(c.id);
    EXPECT_EQ(data.Players.weaponFrame, c.eweapon) << c.what;
    EXPECT_EQ(data.Players.feetFrame, c.efeet) << c.what;
    EXPECT_EQ(data.Players.ammoFrame, c.eammo) << c.what;
    EXPECT_EQ(data.Players.quiverFrame, c.equiver) << c.what;
    EXPECT_EQ(data.Players.armorClass, c.earmour) << c.what;
  }
}

TEST_F(InventoryTest, ArmourWithoutAFrameNeverMovesTheArmourClass) {
  // A record past the first 100 keeps the frame its file gave: here none.
  goods.Items[150] = goods.Items[16];
  goods.Items[150].frame = 0;
  setpack({150});
  data.Players.armorClass = 5;
  run("300 click " + cell(0, 0) + "\n+300 click " + cell(0, 0) + "\n");
  EXPECT_EQ(data.Players.armorClass, 5);
  EXPECT_EQ(data.Players.headFrame, 0);
  checkeq(150);
  EXPECT_EQ(data.Players.armorClass, 5);
}
