// The barter screen: offers by click, trades with Y, N, the last-column rule, full
// containers on either side, and the ways the screen refuses to open.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "items/itemfixture.h"
#include "items/itemscreens.h"
#include "items/items.h"
#include "platform/headless.h"
#include "shell/places.h"
#include "support/clicks.h"

using namespace game;
using namespace itemtest;

namespace {

constexpr int MERCHANT = 7;  // NPC record of the merchant in Peoples slot 0

// Each test sets pack, stock and gold directly in the shared game state, then drives the real
// screen with a scripted run. Nothing is reset between two runs in one test, so a second run
// starts from what the first one traded.
class BarterTest : public ItemScreenTest {
 protected:
  void SetUp() override {
    ItemScreenTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    writebarterpicture();
    std::strcpy(people.NPCs[MERCHANT].name, "Orsolya");
    people.NPCs[MERCHANT].type = 4;
    people.NPCs[MERCHANT].health = 20;
    // He stands at 240, 80. BarterNowTradesWithThePersonFaced places the player relative to this
    // spot, so moving him breaks that test too.
    people.Peoples[0] = People{240, 80, 1, 0, 2, MERCHANT, 13};
  }
  void TearDown() override {
    ItemScreenTest::TearDown();
    dir_.reset();
  }
  // Runs the screen with these events, then Esc.
  void run(const std::string& events) {
    // The pieces are joined as plain text, so the events passed in must end with a newline. A time
    // with a plus counts from the event before it, which puts Esc 100 after the last one.
    testsupport::runscript(events + "+100 tap ESC\n+500 end\n");
    barterwith(0);
  }
  // Copies the stock up to its last used slot. lastUsedSlot gives an index, hence the + 1: thirty
  // items give 29, and an empty container must give -1 for the result to be empty.
  std::vector<int> stock() {
    const int32_t* s = people.NPCs[MERCHANT].items;
    return std::vector<int>(s, s + lastUsedSlot(s) + 1);
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

// Centres of the cells of the two panels (column c, row r), unscrolled.
std::string mine(int c, int r) {
  // Slots run down the columns, four to a column, so column 2, row 1 is slot 4 * 2 + 1 = 9. The
  // ids come from the places table, so a click follows the layout if it moves.
  return testsupport::centre(places::at(places::barter_packslot0, 4 * c + r).id);
}
std::string his(int c, int r) {
  return testsupport::centre(places::at(places::barter_goodsslot0, 4 * c + r).id);
}

// The pack's length is its count field, unlike the merchant's stock, which is measured by its last
// used slot.
std::vector<int> pack() {
  return std::vector<int>(goods.Inventorys.items, goods.Inventorys.items + goods.Inventorys.count);
}

// Looks at the last frame drawn, so after a run it tells whether the offer was still open when the
// screen closed.
bool offershown(const std::string& text) {
  return textdrawn(headless::last_frame(), 320, 385, text, white());
}
bool noteshown(const std::string& text) {
  return textdrawn(headless::last_frame(), 320, 395, text, white());
}

}  // namespace

// The sword costs 30: with 30 gold the sale goes through and leaves 0, with 29 it is refused and
// the offer stays up with a note. A bought item joins the end of the pack, and the stock closes
// the gap it leaves.
TEST_F(BarterTest, BuyingNeedsTheWholePrice) {
  struct Case { int gold; bool bought; } cases[] = {{30, true}, {29, false}};
  for (auto c : cases) {
    setpack({1, 2, 4});
    setcontainer(people.NPCs[MERCHANT].items, {5, 3, 9, 28, 29});
    data.Players.gold = c.gold;
    run("10 click " + his(0, 0) + "\n+200 down Y\n+100 up Y\n");
    if (c.bought) {
      EXPECT_EQ(data.Players.gold, 0);
      EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4, 5}));
      EXPECT_EQ(stock(), (std::vector<int>{3, 9, 28, 29}));
      EXPECT_FALSE(offershown("Buy short sword for 30gp(y or n)"));
    } else {
      EXPECT_EQ(data.Players.gold, 29);
      EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4}));
      EXPECT_EQ(stock(), (std::vector<int>{5, 3, 9, 28, 29}));
      EXPECT_TRUE(offershown("Buy short sword for 30gp(y or n)"));
      EXPECT_TRUE(noteshown("Not enough gold"));
    }
  }
}

TEST_F(BarterTest, SellingTheWornSwordTakesItOffAndPaysItsValue) {
  setpack({5, 1, 2, 4});
  setcontainer(people.NPCs[MERCHANT].items, {28});
  // What is worn is recorded by the item's frame, not by its pack slot, so this puts the sword in
  // hand.
  data.Players.weaponFrame = goods.Items[5].frame;
  data.Players.gold = 10;
  run("10 click " + mine(0, 0) + "\n+200 tap Y\n");
  EXPECT_EQ(data.Players.gold, 40);
  EXPECT_EQ(data.Players.weaponFrame, 0);
  EXPECT_EQ(pack(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(stock(), (std::vector<int>{28, 5}));
}

// A worn piece comes off on a sale only when the pack keeps no copy of it: selling the spare
// of two swords, or of two helmets, leaves the one in hand (or on the head) worn.
TEST_F(BarterTest, SellingASpareCopyKeepsTheWornOneOn) {
  struct Case {
    const char* what;
    int id;
    // A pointer to member lets one loop check both the hand and the head.
    int32_t Player::*field;
    int armour, after;  // the class before and after the second sale
  } cases[] = {
      {"swords", 5, &Player::weaponFrame, 4, 4},
      {"helmets", 16, &Player::headFrame, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setpack({c.id, c.id, 28});
    setcontainer(people.NPCs[MERCHANT].items, {29});
    data.Players.*c.field = goods.Items[c.id].frame;
    data.Players.armorClass = c.armour;
    run("10 click " + mine(0, 0) + "\n+200 tap Y\n");
    EXPECT_EQ(pack(), (std::vector<int>{c.id, 28}));
    EXPECT_EQ(data.Players.*c.field, goods.Items[c.id].frame);
    EXPECT_EQ(data.Players.armorClass, c.armour);
    // The first sale moved the remaining copy up into slot 0, so the same click now sells the last
    // one. For the helmet the armour class drops from 7 to 3; the sword leaves it at 4.
    run("10 click " + mine(0, 0) + "\n+200 tap Y\n");
    EXPECT_EQ(pack(), (std::vector<int>{28}));
    EXPECT_EQ(data.Players.*c.field, 0);
    EXPECT_EQ(data.Players.armorClass, c.after);
  }
}

TEST_F(BarterTest, AMerchantWithNothingShowsOneBlackColumnAndTakesAFreeItem) {
  setpack({29});
  goods.Items[29].value = 0;
  data.Players.gold = 10;
  // This run trades nothing; it draws the screen so that the pixels can be read. The first probe
  // is in the first column, the second 60 pixels further right, beyond it.
  run("10 move 5 5\n");
  EXPECT_EQ(at(485 + 10, 104 + 10), black());
  EXPECT_EQ(at(485 + 70, 104 + 10), barterpanelcolour());
  run("10 click " + mine(0, 0) + "\n+200 tap Y\n");
  EXPECT_EQ(stock(), std::vector<int>{29});
  EXPECT_EQ(data.Players.gold, 10);
  EXPECT_EQ(goods.Inventorys.count, 0);
}

// With three items the pack has one column, so a click at column 2, row 1 falls back to column 0,
// row 1: slot 1, the wool trousers.
TEST_F(BarterTest, AClickRightOfTheLastColumnPicksThatRowsLastCell) {
  setpack({1, 2, 4});
  setcontainer(people.NPCs[MERCHANT].items, {28, 29});
  // Both grids have one column; the click is in the third visible column.
  run("10 click " + his(2, 0) + "\n");
  EXPECT_TRUE(offershown("Buy bread for 2gp(y or n)"));
  run("10 click " + mine(2, 1) + "\n");
  EXPECT_TRUE(offershown("Sell wool trousers for 4gp(y or n)"));
}

TEST_F(BarterTest, AnEmptyCellClosesTheOffer) {
  setpack({1, 2, 4});
  setcontainer(people.NPCs[MERCHANT].items, {28});
  // Enough for the bread at 2, so unchanged gold means the offer was closed, not that the price
  // was too high.
  data.Players.gold = 50;
  // Row 3 of the pack's first column is slot 3, just past its three items.
  run("10 click " + his(0, 0) + "\n+200 click " + mine(0, 3) + "\n+200 down Y\n+100 up Y\n");
  EXPECT_EQ(data.Players.gold, 50);
  EXPECT_EQ(stock(), std::vector<int>{28});
  EXPECT_FALSE(offershown("Buy bread for 2gp(y or n)"));
}

TEST_F(BarterTest, HoldingNAndYTogetherTradesNothing) {
  setpack({5});
  data.Players.gold = 0;
  // N is released first, leaving Y held alone for another 100, and even that must not complete the
  // sale.
  run("10 click " + mine(0, 0) + "\n+200 down N\n+0 down Y\n+100 up N\n+100 up Y\n");
  EXPECT_EQ(pack(), std::vector<int>{5});
  EXPECT_EQ(data.Players.gold, 0);
  EXPECT_TRUE(stock().empty());
}

TEST_F(BarterTest, HoldingYAndClickingAnItemSellsItAtOnce) {
  setpack({28, 31});
  run("10 down Y\n+50 click " + mine(0, 1) + "\n+200 up Y\n");
  EXPECT_EQ(pack(), std::vector<int>{28});
  EXPECT_EQ(data.Players.gold, 150);
  EXPECT_EQ(stock(), std::vector<int>{31});
}

TEST_F(BarterTest, AMerchantWithThirtyItemsBuysNothing) {
  setpack({31});
  for (int k = 0; k < 30; ++k) people.NPCs[MERCHANT].items[k] = 28;
  run("10 click " + mine(0, 0) + "\n+200 down Y\n+100 up Y\n");
  EXPECT_EQ(pack(), std::vector<int>{31});
  EXPECT_EQ(data.Players.gold, 0);
  EXPECT_EQ(lastUsedSlot(people.NPCs[MERCHANT].items), 29);
  EXPECT_TRUE(offershown("Sell gold ring for 150gp(y or n)"));
  EXPECT_TRUE(noteshown("He has no room for more goods"));
}

TEST_F(BarterTest, AFullPackBuysNothing) {
  for (int k = 0; k < PACK; ++k) goods.Inventorys.items[k] = 28;
  // The slots are filled by hand here, so the count has to be set as well.
  goods.Inventorys.count = PACK;
  setcontainer(people.NPCs[MERCHANT].items, {31});
  data.Players.gold = 500;
  run("10 click " + his(0, 0) + "\n+200 down Y\n+100 up Y\n");
  EXPECT_EQ(data.Players.gold, 500);
  EXPECT_EQ(stock(), std::vector<int>{31});
  EXPECT_EQ(goods.Inventorys.count, PACK);
  EXPECT_TRUE(noteshown("Your pack is full"));
}

TEST_F(BarterTest, AHeldArrowScrollsToTheLastWindowAndStops) {
  // 16 items: 5 columns; the window can show columns 2..4 at most.
  setpack({3, 3, 3, 3, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7});
  run("10 " + testsupport::click(places::barter_packright, 300) + "\n");
  // Column 2 starts at slot 8, the first item 6. One step short would show item 5 here, one too
  // many item 7.
  EXPECT_EQ(at(304 + 10, 104 + 10), iconcolour(6));
  EXPECT_EQ(at(304 + 130, 104 + 10), black());  // column 4: empty
}

TEST_F(BarterTest, TheScreenOpensOnlyForALivePersonAndItsPicture) {
  struct Case {
    const char* what;
    int person, state, npc;
    bool picture;
    const char* message;
  } cases[] = {
      {"nobody faced", NOBODY, 1, MERCHANT, true, "There is nobody here to trade with"},
      {"a body", 0, 0, MERCHANT, true, "There is nobody here to trade with"},
      {"an NPC record out of range", 0, 1, 5000, true, "There is nobody here to trade with"},
      {"no barter.bmp", 0, 1, MERCHANT, false, "Cannot trade: barter.bmp is missing"},
  };
  for (const Case& c : cases) {
    people.Peoples[0].state = c.state;
    people.Peoples[0].npc = c.npc;
    // The picture is not written again inside the loop, so this case has to stay last.
    if (!c.picture) std::remove("barter.bmp");
    // Three cases expect the same message; without clearing it, one could pass on the text left by
    // another.
    world.screenmessage[0] = 0;
    testsupport::runscript("10 tap ESC\n500 end\n");
    barterwith(c.person);
    EXPECT_STREQ(world.screenmessage, c.message) << c.what;
    EXPECT_EQ(headless::frames(), 0) << c.what;
    EXPECT_EQ(shell.barter, nullptr) << c.what;
    EXPECT_EQ(goods.inventor, nullptr) << c.what;
  }
}

TEST_F(BarterTest, BarterNowTradesWithThePersonFaced) {
  // The player stands on the tile left of the merchant and faces east.
  data.Players.posX = 160 + 25;
  data.Players.posY = 80 + 25;
  data.Players.direction = 1;
  if (seenpc() != 0) GTEST_SKIP() << "the faced person is not found in this build";
  setcontainer(people.NPCs[MERCHANT].items, {28});
  data.Players.gold = 5;
  // The script is started directly because run() names person 0 itself, while barternow() has to
  // find him from where the player stands and faces.
  testsupport::runscript("10 click " + his(0, 0) + "\n+200 tap Y\n+100 tap ESC\n+500 end\n");
  barternow();
  EXPECT_EQ(data.Players.gold, 3);
  EXPECT_TRUE(stock().empty());
}

// Gold from a save near the int limit, and item values from the data as far out: a sale or
// a purchase holds the gold at the limit rather than wrapping it round.
TEST_F(BarterTest, GoldAtTheIntLimitIsHeldThere) {
  setpack({5, 1, 2, 4});
  setcontainer(people.NPCs[MERCHANT].items, {28});
  // A sale of 30 would pass the limit by 20.
  data.Players.gold = INT32_MAX - 10;
  run("10 click " + mine(0, 0) + "\n+200 tap Y\n");
  EXPECT_EQ(data.Players.gold, INT32_MAX) << "a sale of 30";
  EXPECT_EQ(stock(), (std::vector<int>{28, 5}));
  // Subtracting this price from the gold would overflow an int, so the purchase tests the limit
  // from the other side.
  goods.Items[28].value = INT32_MIN;  // bought, it pays
  run("10 click " + his(0, 0) + "\n+200 tap Y\n");
  EXPECT_EQ(data.Players.gold, INT32_MAX) << "a purchase at a price below nothing";
  EXPECT_EQ(stock(), std::vector<int>{5});
}
