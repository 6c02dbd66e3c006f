// The chest and loot screens: taking items, theft and its bounty, the arrows, full packs,
// and chest numbers and body slots that name nothing.
#include <cstdint>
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

constexpr int CHEST = 5;

class ChestTest : public ItemScreenTest {
 protected:
  void SetUp() override {
    ItemScreenTest::SetUp();
    world.CurCell = 3;  // a town cell: its chests belong to someone
    data.Players.direction = 1;
    world.aart = CHEST;
  }
  void open(const std::string& events) {
    testsupport::runscript(events + "+100 tap ESC\n+500 end\n");
    chestload();
  }
  void loot(int body, const std::string& events) {
    testsupport::runscript(events + "+100 tap ESC\n+500 end\n");
    lootbody(body);
  }
};

// The centre of grid cell (column c, row r) with the grid scrolled by `offset` pixels.
std::string cell(int c, int r, int offset = 0) {
  return testsupport::cellcentre(places::chest_slot0, c - offset / 60, r);
}
// A pixel of the theft mark's corner of cell (c, r), and one of the icon beside it.
int markpixel(int c, int r) { return at(170 + 60 * c + 50, 10 + 62 * r + 6); }
int iconpixel(int c, int r) { return at(170 + 60 * c + 20, 10 + 62 * r + 20); }

std::vector<int> pack() {
  return std::vector<int>(goods.Inventorys.items, goods.Inventorys.items + goods.Inventorys.count);
}
std::vector<int> contents(const int32_t* items) {
  return std::vector<int>(items, items + lastUsedSlot(items) + 1);
}

}  // namespace

// A saved bounty near the int limit: a theft holds it there rather than wrapping it round
// to a debt of nothing.
TEST_F(ChestTest, ATheftAtTheBountyLimitHoldsIt) {
  setcontainer(goods.Chests[CHEST].items, {28, 29});
  data.Players.bounty = INT32_MAX - 50;
  open("10 click " + cell(0, 0) + "\n+200 move 5 5\n");
  EXPECT_EQ(data.Players.bounty, INT32_MAX);
  EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4, 28}));
}

TEST_F(ChestTest, ThreeThefts) {
  setcontainer(goods.Chests[CHEST].items, {28, 29, 30, 31, 3});
  open("10 click " + cell(0, 0) + "\n+200 click " + cell(0, 0) + "\n+200 click " +
       cell(0, 0) + "\n+200 move 5 5\n");
  EXPECT_EQ(data.Players.bounty, 300);
  EXPECT_STREQ(world.screenmessage, "Your Crimes have been reported!");
  EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4, 28, 29, 30}));
  EXPECT_EQ(contents(goods.Chests[CHEST].items), (std::vector<int>{31, 3}));
  // What is left is still marked; the empty cells are not.
  EXPECT_EQ(markpixel(0, 0), stealcolour());
  EXPECT_EQ(iconpixel(0, 0), iconcolour(31));
  EXPECT_EQ(markpixel(0, 1), stealcolour());
  EXPECT_EQ(markpixel(0, 2), black());
}

TEST_F(ChestTest, NoTheftInDungeonsNorInCellsZeroAndTwelve) {
  struct Case { int cell, dungeon; } cases[] = {{0, 0}, {12, 0}, {3, 1}};
  for (auto c : cases) {
    world.CurCell = c.cell;
    world.Cells[c.cell].dungeon = c.dungeon;
    setpack({});
    setcontainer(goods.Chests[CHEST].items, {28, 29});
    open("10 click " + cell(0, 0) + "\n+200 move 5 5\n");
    EXPECT_EQ(data.Players.bounty, 0) << "cell " << c.cell;
    EXPECT_EQ(pack(), std::vector<int>{28}) << "cell " << c.cell;
    EXPECT_EQ(markpixel(0, 0), iconcolour(29)) << "cell " << c.cell;
    world.Cells[c.cell].dungeon = 0;
  }
}

TEST_F(ChestTest, AfterScrollingAColumnTheFirstDrawnColumnIsColumnOne) {
  setcontainer(goods.Chests[CHEST].items, {28, 29, 30, 31, 3, 5});
  world.CurCell = 0;
  // Six items: 2 columns; the right arrow moves once (60 + 240 is not below 60 x 5).
  // Column 0, scrolled out to the left, no longer counts.
  open("10 " + testsupport::click(places::chest_right, 200) + "\n+300 click " + cell(0, 0, 60) + "\n+200 click " +
       cell(1, 0, 60) + "\n");
  EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(contents(goods.Chests[CHEST].items), (std::vector<int>{28, 29, 30, 31, 5}));
}

TEST_F(ChestTest, TheRightArrowRunsPastTheLastColumnOfAFullChest) {
  for (int k = 0; k < 30; ++k) goods.Chests[CHEST].items[k] = 28 + k % 4;
  world.CurCell = 0;
  // Held, the arrow scrolls until offset + 240 reaches 60 x 29: far past the 8 columns.
  open("10 " + testsupport::click(places::chest_right, 400) + "\n+500 click " + cell(0, 0) + "\n");
  EXPECT_EQ(iconpixel(0, 0), backdropcolour());  // nothing of the grid is drawn
  EXPECT_EQ(lastUsedSlot(goods.Chests[CHEST].items), 29);  // and nothing could be taken
  EXPECT_EQ(goods.Inventorys.count, 3);
}

TEST_F(ChestTest, AnEmptyChestShowsOneBlackColumnAndGivesNothing) {
  open("10 click " + cell(0, 0) + "\n+200 move 5 5\n");
  EXPECT_EQ(iconpixel(0, 0), black());
  EXPECT_EQ(iconpixel(1, 0), backdropcolour());
  EXPECT_EQ(goods.Inventorys.count, 3);
  EXPECT_EQ(data.Players.bounty, 0);
}

TEST_F(ChestTest, PointingAtAnItemShowsItsName) {
  setcontainer(goods.Chests[CHEST].items, {28, 31});
  open("10 move " + cell(0, 1) + "\n");
  EXPECT_TRUE(textdrawn(headless::last_frame(), 182, 276, "Name: gold ring", white()));
}

TEST_F(ChestTest, TheChestFacedComesFromTheReferenceLayer) {
  struct Case {
    const char* what;
    int direction, ref;
    bool opens;
  } cases[] = {
      {"east", 1, 11, true},  {"west", 2, 12, true},   {"south", 3, 13, true},
      {"north", 4, 14, true}, {"no direction", 0, 11, false},
      {"past the table", 1, 1000, false}, {"negative", 1, -1, false},
  };
  for (const Case& c : cases) {
    for (int k = 11; k <= 14; ++k) setcontainer(goods.Chests[k].items, {k + 17});
    world.aart = world.aalt = world.aadt = world.aaut = 0;
    int32_t* refs[] = {nullptr, &world.aart, &world.aalt, &world.aadt, &world.aaut};
    *refs[c.direction ? c.direction : 1] = c.ref;
    data.Players.direction = c.direction;
    world.CurCell = 0;
    setpack({});
    open("10 click " + cell(0, 0) + "\n");
    if (c.opens) {
      EXPECT_EQ(goods.chestnum, c.ref) << c.what;
      EXPECT_EQ(pack(), std::vector<int>{c.ref + 17}) << c.what;
    } else {
      EXPECT_EQ(headless::frames(), 0) << c.what;
      EXPECT_TRUE(pack().empty()) << c.what;
    }
  }
}

TEST_F(ChestTest, AFullPackLeavesTheItemInTheChest) {
  for (int k = 0; k < PACK; ++k) goods.Inventorys.items[k] = 29;
  goods.Inventorys.count = PACK;
  setcontainer(goods.Chests[CHEST].items, {31});
  open("10 click " + cell(0, 0) + "\n+200 move 5 5\n");
  EXPECT_EQ(contents(goods.Chests[CHEST].items), std::vector<int>{31});
  EXPECT_EQ(goods.Inventorys.count, PACK);
  EXPECT_EQ(data.Players.bounty, 0);
  EXPECT_TRUE(textdrawn(headless::last_frame(), 170, 300, "Your pack is full", white()));
}

TEST_F(ChestTest, LootingABodyEmptiesTheListOfEveryoneOfItsRecord) {
  people.NPCs[9].type = 5;
  setcontainer(people.NPCs[9].items, {5, 28});
  people.Peoples[2] = People{80, 0, 0, 0, 0, 9, 1};    // a dead guard
  people.Peoples[3] = People{160, 160, 1, 0, 0, 9, 5};  // another made from the same record
  loot(2, "10 click " + cell(0, 0) + "\n+200 click " + cell(0, 0) + "\n+200 move 5 5\n");
  EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4, 5, 28}));
  EXPECT_TRUE(contents(people.NPCs[9].items).empty());
  EXPECT_EQ(data.Players.bounty, 0);  // taking from a body is no crime
  EXPECT_EQ(goods.gnum, 2);
}

TEST_F(ChestTest, BodySlotsThatNameNobodyOpenNothing) {
  people.Peoples[4] = People{80, 0, 0, 0, 0, 5000, 1};
  for (int body : {NOBODY, -1, 4}) {
    loot(body, "10 click " + cell(0, 0) + "\n");
    EXPECT_EQ(headless::frames(), 0) << body;
  }
  EXPECT_EQ(goods.Inventorys.count, 3);
}
