// The container operations, the equipment frame numbering and the item grid picture.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "items/items.h"
#include "items/itemfixture.h"
#include "platform/headless.h"

using namespace game;
using itemtest::iconcolour;

namespace {

class ContainerTest : public ItemScreenTest {};

std::vector<int> pack() {
  return std::vector<int>(goods.Inventorys.items, goods.Inventorys.items + goods.Inventorys.count);
}
std::vector<int> contents(const int32_t* items) { return std::vector<int>(items, items + 30); }

}  // namespace

TEST_F(ContainerTest, GridColumnsFollowTheCount) {
  // The pack always ends with a column that is not full; a container has just enough.
  struct Case { int items, packcolumns, containercolumns; } cases[] = {
      {0, 1, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 2}, {12, 4, 3}, {30, 8, 8},
  };
  for (auto c : cases) {
    std::memset(&goods.Inventorys, 0, sizeof goods.Inventorys);
    Chest box = {};
    for (int k = 0; k < c.items; ++k) {
      goods.Inventorys.items[k] = box.items[k] = 1 + k % 40;
    }
    goods.Inventorys.count = c.items;
    BITMAP* g = buildItemGrid(goods.Inventorys);
    BITMAP* h = buildItemGrid(box.items, true);
    ASSERT_TRUE(g && h);
    EXPECT_EQ(g->w, 60 * c.packcolumns) << c.items << " items";
    EXPECT_EQ(g->h, 248);
    EXPECT_EQ(h->w, 60 * c.containercolumns) << c.items << " items";
    // Slot k: column k / 4, row k % 4; the cells after the last item stay black.
    for (int k = 0; k < 4 * c.containercolumns; ++k) {
      int expect = k < c.items ? iconcolour(1 + k % 40) : makecol(0, 0, 0);
      EXPECT_EQ(getpixel(h, 60 * (k / 4) + 30, 62 * (k % 4) + 30), expect) << "slot " << k;
      EXPECT_EQ(getpixel(g, 60 * (k / 4) + 30, 62 * (k % 4) + 30), expect) << "slot " << k;
    }
    destroy_bitmap(g);
    destroy_bitmap(h);
  }
}

TEST_F(ContainerTest, OnlyTheMerchantsGridIsBuiltWithoutThePause) {
  Chest box = {};
  long before = headless::now_ms();
  destroy_bitmap(buildItemGrid(box.items, false));
  EXPECT_EQ(headless::now_ms(), before);
  destroy_bitmap(buildItemGrid(box.items, true));
  EXPECT_EQ(headless::now_ms(), before + 70);
  destroy_bitmap(buildItemGrid(goods.Inventorys));
  EXPECT_EQ(headless::now_ms(), before + 140);
}

TEST_F(ContainerTest, RemovingFromThePackShiftsLaterItemsUp) {
  itemtest::setpack({5, 6, 7, 8, 9});
  removeItemAt(2);
  EXPECT_EQ(pack(), (std::vector<int>{5, 6, 8, 9}));
  EXPECT_EQ(goods.Inventorys.items[4], 0);
  removeItemAt(4);   // past the used slots: nothing
  removeItemAt(-1);
  EXPECT_EQ(pack(), (std::vector<int>{5, 6, 8, 9}));
  itemtest::setpack({3});
  removeItemAt(0);
  EXPECT_EQ(goods.Inventorys.count, 0);
  EXPECT_EQ(goods.Inventorys.items[0], 0);
}

TEST_F(ContainerTest, TakingFromAContainerShiftsLaterItemsUp) {
  Chest box = {};
  itemtest::setcontainer(box.items, {11, 12, 13, 14, 15, 16});
  takeFromContainer(box.items, 1);
  EXPECT_EQ(contents(box.items),
            (std::vector<int>{11, 13, 14, 15, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lastUsedSlot(box.items), 4);
  takeFromContainer(box.items, 5);  // an empty slot: nothing
  EXPECT_EQ(lastUsedSlot(box.items), 4);

  for (int k = 0; k < 30; ++k) box.items[k] = 100 + k;
  EXPECT_EQ(lastUsedSlot(box.items), 29);
  takeFromContainer(box.items, 0);
  EXPECT_EQ(box.items[0], 101);
  EXPECT_EQ(box.items[28], 129);
  EXPECT_EQ(box.items[29], 0);
  EXPECT_EQ(lastUsedSlot(box.items), 28);
}

TEST_F(ContainerTest, FullContainersRefuseAndNothingWritesPastThem) {
  // The pack: 2000 items take nothing more, and say so.
  for (int k = 0; k < PACK; ++k) goods.Inventorys.items[k] = 1 + k % 30;
  goods.Inventorys.count = PACK;
  EXPECT_EQ(addItem(28), 0);
  EXPECT_EQ(goods.Inventorys.count, PACK);
  EXPECT_EQ(goods.Inventorys.items[PACK - 1], 1 + (PACK - 1) % 30);
  EXPECT_STREQ(world.screenmessage, "Your pack is full");
  // A count that a bad save made too large or negative neither writes nor reads past the
  // pack.
  goods.Inventorys.count = 5000;
  EXPECT_EQ(addItem(28), 0);
  removeItemAt(PACK - 1);
  EXPECT_EQ(goods.Inventorys.count, PACK - 1);
  goods.Inventorys.count = -3;
  EXPECT_EQ(addItem(28), 0);
  EXPECT_FALSE(hasItem(1));

  // A container of 30 items takes nothing more.
  int32_t box[30 + 2] = {};
  for (int k = 0; k < 30; ++k) box[k] = 7;
  box[30] = box[31] = 0x5a5a;  // what lies after it
  EXPECT_EQ(putIntoContainer(box, 9), 0);
  EXPECT_EQ(box[29], 7);
  EXPECT_EQ(box[30], 0x5a5a);
  takeFromContainer(box, 29);
  EXPECT_EQ(box[30], 0x5a5a);
  EXPECT_EQ(putIntoContainer(box, 9), 1);
  EXPECT_EQ(box[29], 9);
}

TEST_F(ContainerTest, HasItemLooksOnlyAtTheUsedSlots) {
  itemtest::setpack({3, 4});
  goods.Inventorys.items[2] = 9;  // beyond count
  EXPECT_TRUE(hasItem(4));
  EXPECT_FALSE(hasItem(9));
}

TEST_F(ContainerTest, EquipmentFramesAreNumberedByKindInRecordOrder) {
  std::memset(goods.Items, 0, sizeof goods.Items);
  auto set = [](int r, int type, int subtype) {
    goods.Items[r].type = type;
    goods.Items[r].subtype = subtype;
  };
  set(1, 1, 1);    // torso 1
  set(2, 1, 2);    // legs 1
  set(3, 2, 0);    // weapon 1
  set(4, 12, 2);   // a scroll of spell 2 takes legs 2
  set(5, 3, 0);    // weapon 2
  set(6, 4, 0);    // ammunition 1
  set(7, 7, 0);    // shield 1
  set(8, 1, 0);    // head 1
  set(9, 10, 3);   // feet 1, then weapon 3: the last test leaves its number
  set(150, 2, 0);  // beyond the first 100: keeps the stored frame
  goods.Items[150].frame = 42;
  assignItemFrames();
  struct Case { int record, frame; } cases[] = {
      {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 3}, {150, 42},
  };
  for (auto c : cases) EXPECT_EQ(goods.Items[c.record].frame, c.frame) << "record " << c.record;
  EXPECT_EQ(goods.wepnums[0], 0);
  EXPECT_EQ(goods.wepnums[1], 3);
  EXPECT_EQ(goods.wepnums[2], 5);
  EXPECT_EQ(goods.wepnums[3], 9);
  EXPECT_EQ(goods.wepnums[4], 0);
  EXPECT_EQ(goods.ammonums[1], 6);
}
