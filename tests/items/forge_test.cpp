// The forge: what Craft offers, the price rule, the arrows, the forge button, and the
// screens with nothing to offer or no room in the pack.
#include <cstdio>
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

class ForgeTest : public ItemScreenTest {
 protected:
  void SetUp() override {
    ItemScreenTest::SetUp();
    // Record 0 (what an empty hand holds) has damage; records 1..8 are weapons of damage
    // 0..7 and value 10 + record.
    std::memset(goods.Items, 0, sizeof goods.Items);
    std::strcpy(goods.Items[0].name, "bare hands");
    goods.Items[0].damage = 2;
    for (int r = 1; r <= 8; ++r) {
      std::snprintf(goods.Items[r].name, sizeof goods.Items[r].name, "blade %d", r - 1);
      goods.Items[r].type = itemtype::melee;
      goods.Items[r].damage = r - 1;
      goods.Items[r].value = 10 + r;
    }
    assignItemFrames();
    data.Players.skills[Craft] = 31;
    data.Players.gold = 100;
  }
  void run(const std::string& events) {
    testsupport::runscript(events + "+100 tap ESC\n+300 end\n");
    forge();
  }
};

// The middle of list row r (0..3) and a pixel of the icon shown there.
std::string row(int r) { return testsupport::centre(places::at(places::forge_entry0, r).id); }
int rowicon(int r) { return at(310 + 20, 210 + 60 * r + 20); }
const std::string forgebutton = testsupport::centre(places::forge_button);
const std::string downarrow = testsupport::centre(places::forge_down);

std::vector<int> pack() {
  return std::vector<int>(goods.Inventorys.items, goods.Inventorys.items + goods.Inventorys.count);
}
bool lineshown(const std::string& text, int ty = 450) {
  return textdrawn(headless::last_frame(), 310, ty, text, white());
}

}  // namespace

TEST_F(ForgeTest, CraftThirtyOneOffersDamageOneToFive) {
  // Records 2..6 (damage 1..5): 6 x 5 = 30 < 31. Damage 0 and 6, and record 0, are not.
  run("10 move 5 5\n");
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rowicon(r), iconcolour(2 + r)) << "row " << r;
  // Five entries: the held down arrow moves the list once, then stops.
  run(std::string("10 click ") + downarrow + " 300\n+400 click " + row(3) + "\n");
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rowicon(r), iconcolour(3 + r)) << "row " << r;
  // The last entry is shown and can be chosen.
  EXPECT_TRUE(lineshown("Forge blade 5 for 8 gold"));
}

// The exact price pays, as in barter; one gold less is refused with "Not enough gold".
TEST_F(ForgeTest, ThePriceIsPaidWithAtLeastThePrice) {
  goods.Items[2].value = 7;  // costs 3
  struct Case { int gold; bool forged; int left; } cases[] = {
      {2, false, 2}, {3, true, 0}, {4, true, 1}};
  for (auto c : cases) {
    data.Players.gold = c.gold;
    setpack({});
    run("10 click " + row(0) + "\n+200 click " + std::string(forgebutton) + "\n");
    EXPECT_EQ(data.Players.gold, c.left) << c.gold;
    EXPECT_EQ(pack(), c.forged ? std::vector<int>{2} : std::vector<int>{}) << c.gold;
    EXPECT_EQ(lineshown("Not enough gold"), !c.forged) << c.gold;
  }
}

// A weapon whose value the data makes far below nothing pays to be forged; the gold of a
// save near the int limit is held there rather than wrapping round.
TEST_F(ForgeTest, GoldAtTheIntLimitIsHeldThere) {
  goods.Items[2].value = INT32_MIN;
  data.Players.gold = INT32_MAX - 5;
  setpack({});
  run("10 click " + row(0) + "\n+200 click " + std::string(forgebutton) + "\n");
  EXPECT_EQ(pack(), std::vector<int>{2});
  EXPECT_EQ(data.Players.gold, INT32_MAX);
}

TEST_F(ForgeTest, ForgingAgainNeedsANewChoice) {
  setpack({});
  run("10 click " + row(1) + "\n+200 click " + std::string(forgebutton) + "\n+200 click " +
      forgebutton + "\n+200 click " + row(1) + "\n+200 click " + forgebutton + "\n");
  EXPECT_EQ(pack(), (std::vector<int>{3, 3}));
  EXPECT_EQ(data.Players.gold, 100 - 2 * 6);
}

TEST_F(ForgeTest, WithNothingToOfferTheScreenSaysSo) {
  data.Players.skills[Craft] = 6;  // 6 x 1 is not below 6
  run("10 click " + row(0) + "\n+200 click " + std::string(forgebutton) + "\n");
  EXPECT_TRUE(lineshown("No weapon within your Craft"));
  EXPECT_EQ(goods.Inventorys.count, 3);
  EXPECT_EQ(data.Players.gold, 100);
}

TEST_F(ForgeTest, ARowBelowTheLastEntryDoesNothing) {
  data.Players.skills[Craft] = 13;  // damage 1 and 2: two entries
  run("10 click " + row(0) + "\n+200 click " + row(3) + "\n");
  EXPECT_TRUE(lineshown("Forge blade 1 for 6 gold"));
  EXPECT_EQ(rowicon(2), black());
}

TEST_F(ForgeTest, AFullPackMakesNothingAndTakesNoGold) {
  for (int k = 0; k < PACK; ++k) goods.Inventorys.items[k] = 3;
  goods.Inventorys.count = PACK;
  run("10 click " + row(0) + "\n+200 click " + std::string(forgebutton) + "\n");
  EXPECT_EQ(data.Players.gold, 100);
  EXPECT_EQ(goods.Inventorys.count, PACK);
  EXPECT_TRUE(lineshown("Forge blade 1 for 6 gold"));
  EXPECT_TRUE(lineshown("Your pack is full", 460));
}
