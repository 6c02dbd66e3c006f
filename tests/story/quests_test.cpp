// Quests: the quest-script language, the quest check, finishing and the main-quest stage.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "story/screens.h"

using namespace game;
using storytest::entries;

namespace {

// Quest scripts are put into story.Quests and run either alone through quests_script or as part of
// a whole quest_check, which also takes finished quests off the active list. The results are read
// from the shared game state: stages, journal, doors and the player's place. An addentry opens the
// journal book, so a script that reaches one needs a click to close it queued beforehand. World
// files are written for each test because setstage reads the doors back from disk.
class QuestTest : public StoryScreenTest {
 protected:
  // The door and the cell width are set before the files are written, so the files hold them and a
  // later reload can be told from values changed in memory.
  void SetUp() override {
    StoryScreenTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    world.Doors[3] = Door{4, 5, 6};
    world.Cells[2].width = 9;
    testsupport::writeworldfiles();
  }
  void TearDown() override {
    StoryScreenTest::TearDown();
    dir_.reset();
  }
  // The old script is wiped and at most size - 1 characters are copied, so the last byte stays NUL
  // and a longer script is cut.
  void quest(int q, int stages, const char* script) {
    story.Quests[q].stageCount = stages;
    std::memset(story.Quests[q].script, 0, sizeof story.Quests[q].script);
    std::strncpy(story.Quests[q].script, script, sizeof story.Quests[q].script - 1);
  }
  // Only the slots named by the list are written; later ones keep what they held.
  void active(const std::vector<int>& list) {
    data.Players.questCount = static_cast<int>(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) data.Players.activeQuests[k] = list[k];
  }
  std::vector<int> activelist() {
    return std::vector<int>(data.Players.activeQuests,
                            data.Players.activeQuests + data.Players.questCount);
  }
  // A quest check with the input the journal book needs when it opens.
  void check(const std::string& input = "") {
    // The end mark stops a book that opened unexpectedly, with no click to close it, from waiting
    // forever.
    testsupport::runscript(input + "+1000 end\n");
    quest_check();
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

TEST_F(QuestTest, TheAmuletQuestMovesThroughItsStages) {
  quest(2, 3,
        "stage 1;if item 40;addentry I found the amulet.;setstage 2;"
        "stage 2;if cell 5;addentry I brought it home.;setstage 3; ");
  active({2});
  data.Players.questStages[2] = 1;
  // Five entries put the new one at index 5, the second place on page 4, under E4.
  for (int k = 0; k < 5; ++k) updatejournal(("E" + std::to_string(k)).c_str());

  // Without item 40 the condition fails and the rest of its block is skipped.
  check();
  EXPECT_EQ(data.Players.questStages[2], 1);
  EXPECT_EQ(data.Players.journalCount, 5);

  addItem(40);
  check("300 click 550 650\n");  // the book opens at the new entry's page; close it
  EXPECT_EQ(data.Players.questStages[2], 2);
  EXPECT_EQ(entries().back(), "I found the amulet.");
  EXPECT_EQ(std::strlen(story.journal[5]), 400u);  // padded with spaces
  BITMAP* f = headless::last_frame();
  EXPECT_TRUE(testsupport::textdrawn(f, 235, 120, "E4", storytest::black()));
  EXPECT_TRUE(testsupport::textdrawn(f, 235, 405, "I found the amulet.", storytest::black()));

  check();  // still in cell 0: nothing happens, nothing opens
  EXPECT_EQ(data.Players.journalCount, 6);

  // Stage 3 equals the quest's stage count, so the same check that sets it also removes the quest.
  world.CurCell = 5;
  check("300 click 550 650\n");
  EXPECT_EQ(entries().back(), "I brought it home.");
  EXPECT_EQ(data.Players.questStages[2], 3);
  EXPECT_EQ(data.Players.questCount, 0);  // finished
}

TEST_F(QuestTest, Conditions) {
  struct Case {
    const char* condition;
    std::function<void()> setup;
    // Gold must match exactly, as 51 fails "gold 50". An NPC number out of range, an unknown word
    // and a missing number all count as false.
    bool holds;
  } cases[] = {
      {"gold 50", [] { data.Players.gold = 50; }, true},
      {"gold 50", [] { data.Players.gold = 51; }, false},
      {"cell 5", [] { world.CurCell = 5; }, true},
      {"cell 5", [] { world.CurCell = 4; }, false},
      {"item 40", [] { addItem(40); }, true},
      {"item 40", [] {}, false},
      {"sleep 1", [] { world.sleeped = 1; }, true},
      {"sleep 1", [] { world.sleeped = 0; }, false},
      {"dead 12", [] { people.NPCs[12].health = 0; }, true},
      {"dead 12", [] { people.NPCs[12].health = 3; }, false},
      {"dead 4000", [] {}, false},
      {"moon 1", [] {}, false},
      {"gold x", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    // Everything the conditions read is reset for each row; otherwise item 40 from one row would
    // satisfy the next.
    data.Players.gold = 0;
    world.CurCell = 0;
    world.sleeped = 0;
    goods.Inventorys.count = 0;
    people.NPCs[12].health = 3;
    c.setup();
    quest(6, 9, (std::string("stage 1;if ") + c.condition + ";setstage 2; ").c_str());
    data.Players.questStages[6] = 1;
    quests_script(6);
    EXPECT_EQ(data.Players.questStages[6], c.holds ? 2 : 1);
  }
}

TEST_F(QuestTest, StageBlocks) {
  struct Case {
    const char* script;
    // Blocks are tried once, from front to back. In the second row the stage 2 block has already
    // been passed when the stage becomes 2, so it ends at 2 and not 3.
    int from, to;
  } cases[] = {
      {"stage 1;setstage 2;stage 2;setstage 3; ", 1, 3},  // a later block runs in the pass
      {"stage 2;setstage 3;stage 1;setstage 2; ", 1, 2},
      {"stage 12;setstage 5; ", 1, 5},  // one digit: stage 1
      {"stage 12;setstage 5; ", 12, 12},
      {"setstage 4; ", 7, 4},  // no block: runs every time
      {"stage 1;setstage x; ", 1, 1},
      {"stage x;setstage 4; ", 0, 0},
      {"stage 1;setstage 2; setstage 5; ", 1, 2},  // '; ' ends the script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    quest(6, 20, c.script);
    data.Players.questStages[6] = c.from;
    quests_script(6);
    EXPECT_EQ(data.Players.questStages[6], c.to);
  }
}

TEST_F(QuestTest, ALongStatementIsCutAt300AndAScriptRunsAtMost25) {
  // "addentry " is 9 characters and the text 291, exactly 300 with no semicolon. The cut falls
  // right before setstage 3, which then runs as a statement of its own.
  quest(6, 90, ("addentry " + std::string(291, 'a') + "setstage 3; ").c_str());
  data.Players.journalCount = 0;
  testsupport::runscript("300 click 550 650\n+1000 end\n");
  quests_script(6);
  EXPECT_EQ(entries(), std::vector<std::string>{std::string(291, 'a')});
  EXPECT_EQ(data.Players.questStages[6], 3);

  std::string many;
  // The 25 conditions use up the limit, so setstage 8 in 26th place is not reached and the stage
  // stays 3.
  for (int i = 0; i < 26; ++i) many += i < 25 ? "if gold 0;" : "setstage 8;";
  quest(6, 90, many.c_str());
  quests_script(6);
  EXPECT_EQ(data.Players.questStages[6], 3);

  std::memset(story.Quests[6].script, 's', sizeof story.Quests[6].script);  // no NUL, no end mark
  // Exactly 11 bytes are copied, without a NUL, so the script fills its whole array and has no
  // terminator to stop at.
  std::memcpy(story.Quests[6].script, "setstage 7;", 11);
  quests_script(6);
  EXPECT_EQ(data.Players.questStages[6], 7);
}

TEST_F(QuestTest, SetstageReloadsOnlyTheDoors) {
  // All three values now differ from what was set up, but only the door may come back from the
  // file.
  world.Doors[3].cell = 99;
  world.Cells[2].width = 1;
  goods.Chests[1].items[0] = 33;
  quest(6, 9, "setstage 2; ");
  quests_script(6);
  EXPECT_EQ(world.Doors[3].cell, 6);
  EXPECT_EQ(world.Cells[2].width, 1);
  EXPECT_EQ(goods.Chests[1].items[0], 33);
  EXPECT_TRUE(headless::messages().empty());

  // With the file gone, each of the two setstage statements reports it once, and the door keeps
  // its 99.
  std::remove(data.FileName);
  world.Doors[3].cell = 99;
  quest(6, 9, "setstage 2;stage 2;setstage 3; ");
  quests_script(6);
  EXPECT_EQ(data.Players.questStages[6], 3);  // the script goes on
  EXPECT_EQ(world.Doors[3].cell, 99);
  ASSERT_EQ(headless::messages().size(), 2u);
  EXPECT_EQ(headless::messages()[0],
            std::string("Zedoza.ovd not found. Visit ") + website + " for file");
}

TEST_F(QuestTest, TransCarriesThePlayerToCell12) {
  world.Cells[12].width = 10;
  world.Cells[12].height = 8;
  world.CurCell = 3;
  data.Players.posX = 105;
  data.Players.posY = 185;
  data.Players.direction = 4;
  quest(6, 9, "trans; ");
  quests_script(6);
  EXPECT_EQ(world.CurCell, 12);
  EXPECT_EQ(world.oldcell, 3);
  EXPECT_EQ(data.Players.posX, 265);
  EXPECT_EQ(data.Players.posY, 505);
  EXPECT_EQ(data.Players.direction, 1);
  ASSERT_NE(world.scroll, nullptr);
  // The scroll bitmap is made anew for the cell at 80 pixels a square: 10 by 8 becomes 800 by 640.
  EXPECT_EQ(world.scroll->w, 800);
  EXPECT_EQ(world.scroll->h, 640);
}

TEST_F(QuestTest, FinishedQuestsLeaveTheListInOrder) {
  quest(10, 5, "");
  quest(11, 2, "setstage 2; ");  // finishes through its script
  quest(12, 0, "");                // already at its count
  quest(13, 9, "");
  // Quests 11 and 12 finish side by side, so a removal that closed the gap and then stepped on
  // would miss 12.
  active({10, 11, 12, 13});
  check();
  EXPECT_EQ(activelist(), (std::vector<int>{10, 13}));
  EXPECT_EQ(data.Players.activeQuests[2], 0);
  EXPECT_EQ(data.Players.activeQuests[3], 0);
  EXPECT_EQ(data.Players.questStages[11], 2);  // the stage stays
}

TEST_F(QuestTest, AFinishedQuestRunsItsScriptOnceMore) {
  world.Cells[12].width = world.Cells[12].height = 8;
  quest(4, 2, "trans; ");
  active({4});
  // Stage 3 is already past the count of 2, yet trans still runs before the quest is removed.
  data.Players.questStages[4] = 3;
  check();
  EXPECT_EQ(world.CurCell, 12);
  EXPECT_EQ(data.Players.questCount, 0);
  EXPECT_EQ(story.mqStage, 2);
}

TEST_F(QuestTest, MainQuestChapters) {
  struct Case {
    int quest, mq;
  } cases[] = {{3, 1}, {5, 3}, {8, 6}, {9, 0}, {2, 0}};
  // Quests 3, 5 and 8 set the main stage to their number less 2; 2 and 9 leave it alone.
  for (const Case& c : cases) {
    story.mqStage = 0;
    finish_quest(c.quest);
    EXPECT_EQ(story.mqStage, c.mq) << c.quest;
  }
}

TEST_F(QuestTest, QuestNumbersFromASaveThatNameNoQuestAreSkipped) {
  quest(4, 2, "setstage 2; ");
  // Numbers that name no quest stay in the list, while quest 4 behind them is still run and
  // finished.
  active({5000, -1, 4});
  check();
  EXPECT_EQ(activelist(), (std::vector<int>{5000, -1}));

  data.Players.questCount = 5000;  // more than the list holds
  // Unused slots hold 0 and so name quest 0; its 1000 stages keep it from finishing and changing
  // the count.
  quest(0, 1000, "");
  check();
  EXPECT_EQ(data.Players.questCount, 5000);
}

}  // namespace
