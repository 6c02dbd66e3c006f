// The topic-script language: statement splitting, the flags, every command and condition,
// the world reload of "ss", and the quest check that follows a script.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "story/screens.h"
#include "story/statements.h"

using namespace game;
using storytest::entries;
using testsupport::textdrawn;

namespace {

// Stores short scripts as topic 0, runs them with doscript() and judges them by what they leave
// behind: journal entries, gold, quest lists, the last frame drawn and the world tables. Many
// cases use addentry as a marker, so that entries() tells which statements ran and in what order.
// run() joins the steps: it stores the script, loads the player's input and calls doscript(). The
// cases of a table share the same globals, so the loops first set the state that their scripts
// depend on. SetStageTest adds world files on disk, and splitstatements() is also tested alone,
// without the game.
class ScriptTest : public StoryScreenTest {
 protected:
  // Runs `text` (up to its first 1000 bytes) as the script of topic 0.
  void run(const std::string& text, const std::string& input = "") {
    // Clears the whole slot first, since a shorter script would otherwise be followed by the tail
    // of the one before it.
    std::memset(story.scripts[0], 0, SCRIPTLEN);
    // Copies by size and not as a C string, so that a script with zero bytes inside arrives whole.
    std::memcpy(story.scripts[0], text.data(), text.size() < 1000 ? text.size() : 1000);
    // The input ends 1000 ms after its last event, so a script that waits for a click it never
    // gets is stopped by ScriptEnd instead of hanging the test.
    testsupport::runscript(input + "+1000 end\n");
    doscript(0);
  }
};

// The gold condition is an exact match: 150 gold fails "if gold 100". A false condition also holds
// back the conditions after it, so without item 7 neither A nor B is written although gold is 5.
// An else flips the present state, so one with no condition before it switches commands off and
// the next switches them on again, which leaves F alone.
TEST_F(ScriptTest, FlagsDecideWhichCommandsRun) {
  struct Case {
    const char* script;
    int gold;
    bool item7, npc12dead;
    std::vector<std::string> ran;
    int goldafter;
  } cases[] = {
      {"if item 7;addentry A;if gold 5;addentry B; ", 3, true, false, {"A"}, 3},
      {"if item 7;addentry A;if gold 5;addentry B; ", 5, true, false, {"A", "B"}, 5},
      {"if item 7;addentry A;if gold 5;addentry B; ", 5, false, false, {}, 5},
      {"if gold 100;addentry A; ", 150, false, false, {}, 150},
      {"if golden 150;addentry A; ", 150, false, false, {"A"}, 150},
      {"if gold 100;addentry X;else;addentry Y; ", 100, false, false, {"X"}, 100},
      {"if gold 100;addentry X;else;addentry Y; ", 7, false, false, {"Y"}, 7},
      // A paying branch closes its else, and nothing after it is evaluated.
      {"if gold 100;addgold 100;else;addentry Y;if gold 200;addentry Z; ", 100, false, false,
       {}, 200},
      {"if gold 100;addgold 100;else;addentry Y;if gold 7;addentry Z; ", 7, false, false,
       {"Y", "Z"}, 7},
      // After a payment the next condition is skipped; its commands run as before.
      {"addgold 5;if gold 0;addentry A; ", 0, false, false, {"A"}, 5},
      {"if dead 12;addgold 50;else;addentry Not yet; ", 0, false, true, {}, 50},
      {"if dead 12;addgold 50;else;addentry Not yet; ", 0, false, false, {"Not yet"}, 0},
      {"else;addentry E;else;addentry F; ", 0, false, false, {"F"}, 0},
      // Unreadable numbers and unknown keywords are false.
      {"if gold x;addentry A; ", 0, false, false, {}, 0},
      {"if gold;addentry A; ", 0, false, false, {}, 0},
      {"if weather 0;addentry A; ", 0, false, false, {}, 0},
      {"if dead 5000;addentry A; ", 0, false, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " gold " + std::to_string(c.gold));
    data.Players.journalCount = 0;
    goods.Inventorys.count = 0;
    data.Players.gold = c.gold;
    if (c.item7) addItem(7);
    // Health 0 is what "if dead 12" takes for dead; both values are written, since the case before
    // may have left the other.
    people.NPCs[12].health = c.npc12dead ? 0 : 5;
    run(c.script);
    EXPECT_EQ(entries(), c.ran);
    EXPECT_EQ(data.Players.gold, c.goldafter);
  }
}

TEST_F(ScriptTest, QuestAndMainQuestConditions) {
  struct Case {
    const char* condition;
    bool holds;
  } cases[] = {
      {"quest 4", true},    {"noquest 4", false}, {"quest 6", false}, {"noquest 6", true},
      {"quest 0", true},    // the empty slots hold 0
      {"noquest 0", false}, {"quest 9", false},   // slot 100 is not looked at
      {"mqst 2", true},     {"mqst 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    data.Players.journalCount = 0;
    data.Players.questCount = 1;
    data.Players.activeQuests[0] = 4;
    data.Players.activeQuests[100] = 9;
    // Quest 4 stands at stage 0 of 5, so the quest check after the script does not finish it.
    story.Quests[4].stageCount = 5;
    story.mqStage = 2;
    run(std::string("if ") + c.condition + ";addentry yes; ");
    EXPECT_EQ(entries().size(), c.holds ? 1u : 0u);
  }
}

// The amount is the first digit followed by the zeros that directly come after it: 500 pays 500,
// but 250 stops at the 5 and pays 2, so 10 becomes 12. A minus sign is no digit, so "-5" pays
// nothing. The balance stops at INT32_MAX instead of wrapping.
TEST_F(ScriptTest, AddgoldPaysTheFirstDigitAndItsZeros) {
  struct Case {
    const char* script;
    int gold, after;
  } cases[] = {
      {"addgold 500; ", 10, 510},
      {"addgold 1000; ", 10, 1010},
      {"addgold 250; ", 10, 12},
      {"addgold 0; ", 10, 10},
      {"addgold 9000; ", 0, 9000},
      {"addgold -5; ", 10, 10},  // nothing takes gold away
      {"addgold 90000000000000000000; ", 10, INT32_MAX},
      {"addgold 5;", INT32_MAX - 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    data.Players.gold = c.gold;
    run(c.script);
    EXPECT_EQ(data.Players.gold, c.after);
  }
}

TEST_F(ScriptTest, SplittingIntoStatements) {
  // A statement is cut at 200 characters even without a semicolon. "addentry " takes 9 and the
  // letters 191, which makes exactly 200, so the next statement starts at "addentry B". The cut
  // statement loses its last character, where the semicolon would stand, and 190 letters reach the
  // journal.
  std::string cut = "addentry " + std::string(191, 'a') + "addentry B; ";
  std::string full;  // five 200-character statements fill the 1000 bytes
  for (int i = 0; i < 5; ++i) full += "addentry " + std::string(190, 'x') + ";";
  // One statement more than a script runs: 0 to 15 reach the journal and 16 is dropped.
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "addentry " + std::to_string(i) + ";";
  struct Case {
    std::string script;
    std::vector<std::string> ran;
  } cases[] = {
      {"addentry A; addentry B; ", {"A"}},
      {"addentry A;addentry B; ", {"A", "B"}},
      {"addentry Hello there;", {"Hello there"}},
      {cut, {std::string(190, 'a'), "B"}},
      {std::string("addentry A;\0\0\0\0addentry B; ", 26), {"A"}},
      {full, std::vector<std::string>(5, std::string(190, 'x'))},
      {seventeen, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                   "14", "15"}},
      {"nonsense;addentry A; ", {"A"}},
  };
  // Lies in the slot after topic 0, so that reading on beyond a script that fills its 1000 bytes
  // would show up as an extra entry.
  std::strcpy(story.scripts[1], "addentry past the end; ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    data.Players.journalCount = 0;
    run(c.script);
    EXPECT_EQ(entries(), c.ran);
  }
  EXPECT_STREQ(world.screenmessage, "Your journal has been updated");
}

// Only the rows a script fills are written, and each is zero past its text: a command reads
// columns past a short statement's end ("stage;" at column 6), which must not see the
// statement that an earlier script left in the row.
TEST(Statements, EachFilledRowIsZeroPastItsText) {
  static char st[25][301];
  // Stands for what an earlier script left behind; a row that was not cleared would show Z after
  // its text.
  std::memset(st, 'Z', sizeof st);
  const char text[] = "stage;addentry A;";
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template arguments.
  ASSERT_EQ((splitstatements<25, 300>(text, sizeof text, st)), 2);
  const char* rows[] = {"stage;", "addentry A;"};
  for (int r = 0; r < 2; ++r) {
    EXPECT_STREQ(st[r], rows[r]);
    // Starts at the terminator itself and runs to the 301st byte, so the whole rest of the row is
    // checked.
    for (std::size_t c = std::strlen(rows[r]); c < sizeof st[r]; ++c)
      ASSERT_EQ(st[r][c], 0) << "row " << r << ", column " << c;
  }
}

TEST_F(ScriptTest, DisplayShowsTheTextAndWaitsForAClick) {
  run("display Hello there; ", "100 click 500 500\n");
  EXPECT_EQ(headless::frames(), 1);
  BITMAP* f = headless::last_frame();
  EXPECT_TRUE(textdrawn(f, 360, 640, "Hello there   ", storytest::white()));
  EXPECT_TRUE(textdrawn(f, 360, 670, "Click to continue", storytest::white()));
  EXPECT_EQ(std::string(dialogue.answer), std::string(BLANKLINE, ' '));
  EXPECT_EQ(std::string(dialogue.intext), std::string(BLANKLINE, ' '));
  EXPECT_EQ(dialogue.lengthresp, 0);
  EXPECT_GE(headless::now_ms(), 275);  // the click is released at 200, then 75 ms

  std::strcpy(story.scripts[0], "display Hello; ");
  // No click comes this time, so the wait lasts until the input runs out at 5000 ms, which
  // surfaces as ScriptEnd.
  testsupport::runscript("5000 end\n");
  EXPECT_THROW(doscript(0), headless::ScriptEnd);  // still waiting for the click
}

// A text wider than the screen goes on over the next line, broken at a space (or at the
// line's end inside a word that long), and the next answer leaves nothing of it behind.
TEST_F(ScriptTest, ALongDisplayWrapsAndTheNextAnswerClearsIt) {
  // Each text is 92 characters long and a line holds 80. With the space at index 70 the break
  // comes early; with it at index 80 the first line is full and the space is dropped; with no
  // space the word is split into 80 and 12.
  struct Case {
    std::string text, first, second;
  } cases[] = {
      {std::string(70, 'a') + " " + std::string(21, 'b'), std::string(70, 'a'), std::string(21, 'b')},
      {std::string(80, 'a') + " " + std::string(11, 'b'), std::string(80, 'a'), std::string(11, 'b')},
      {std::string(92, 'c'), std::string(80, 'c'), std::string(12, 'c')},
  };
  int w = storytest::white();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    run("display " + c.text + "; ", "100 click 500 500\n");
    BITMAP* f = headless::last_frame();
    // The font is 8 pixels wide, so this is the first column past the text: 70 characters from x
    // 360 end before x 920.
    int end1 = 360 + 8 * static_cast<int>(c.first.size());
    int end2 = 360 + 8 * static_cast<int>(c.second.size());
    EXPECT_TRUE(textdrawn(f, 360, 640, c.first, w));
    EXPECT_TRUE(testsupport::blank(f, end1, 640, 1023, 649, w));
    EXPECT_TRUE(textdrawn(f, 360, 650, c.second, w));
    EXPECT_TRUE(testsupport::blank(f, end2, 650, 1023, 669, w));
    EXPECT_TRUE(textdrawn(f, 360, 670, "Click to continue", w));

    // Drawn right after the long text, with no reset between, so leftovers of the second line
    // would still be on the screen.
    run("display Short.; ", "100 click 500 500\n");
    f = headless::last_frame();
    EXPECT_TRUE(textdrawn(f, 360, 640, "Short.", w));
    EXPECT_TRUE(testsupport::blank(f, 360 + 8 * 6, 640, 1023, 669, w));
    EXPECT_TRUE(testsupport::blank(f, 360, 650, 1023, 669, w));
  }
}

TEST_F(ScriptTest, OnlyTheBranchTakenIsShown) {
  struct Case {
    const char* script;
    int gold;
    const char* shown;
  } cases[] = {
      {"display A; display B; ", 0, "A "},
      {"if gold 3;display X;else;display Y; ", 3, "X "},
      {"if gold 3;display X;else;display Y; ", 4, "Y "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    data.Players.gold = c.gold;
    // Gives one click more than needed: a second display, wrongly run, would use it up and be
    // counted as a second frame.
    run(c.script, "100 click 500 500\n+300 click 500 500\n");
    EXPECT_EQ(headless::frames(), 1);
    EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 640, c.shown, storytest::white()));
  }
}

TEST_F(ScriptTest, AddquestStartsAQuestAtStageOne) {
  // With 3 stages the new quest, at stage 1, survives the quest check that follows the script;
  // with 1 stage it would be gone again before the count is read.
  story.Quests[5].stageCount = 3;
  run("addquest 5; ");
  EXPECT_EQ(data.Players.questCount, 1);
  EXPECT_EQ(data.Players.activeQuests[0], 5);
  EXPECT_EQ(data.Players.questStages[5], 1);
  EXPECT_STREQ(world.screenmessage, "Quest added, check your journal.");
  EXPECT_EQ(world.scounter, 0);

  story.Quests[0].stageCount = 3;
  run("addquest x; ");  // no number: quest 0
  EXPECT_EQ(data.Players.questCount, 2);
  EXPECT_EQ(data.Players.activeQuests[1], 0);
  EXPECT_EQ(data.Players.questStages[0], 1);

  run("addquest 1000;addquest -1; ");  // no such quests
  EXPECT_EQ(data.Players.questCount, 2);
}

TEST_F(ScriptTest, AddquestOnAFullListWritesNothing) {
  story.Quests[0].stageCount = 1000;  // the thousand empty slots name quest 0, never finished
  story.Quests[5].stageCount = 3;
  data.Players.questCount = 1000;
  data.Players.questStages[0] = 77;  // lies right after the last slot of activeQuests
  // Storing at index questCount would put the 5 into activeQuests[1000], which is where the 77 in
  // questStages[0] keeps watch.
  run("addquest 5; ");
  EXPECT_EQ(data.Players.questCount, 1000);
  EXPECT_EQ(data.Players.questStages[0], 77);
  EXPECT_EQ(data.Players.questStages[5], 0);
}

// addquest puts quest 7 at stage 1 of 1, so the check that follows takes it off the list in the
// same run and moves the main quest to stage 5.
TEST_F(ScriptTest, AQuestCheckFollowsTheScript) {
  story.Quests[7].stageCount = 1;  // finished as soon as it starts
  run("addquest 7; ");
  EXPECT_EQ(data.Players.questCount, 0);
  EXPECT_EQ(story.mqStage, 5);
}

class SetStageTest : public ScriptTest {
 protected:
  // The order matters: the folder comes first because the files go into the working folder, then
  // the known values are set and written, and last the tables in memory are changed. Only a real
  // reload can then bring the written values back.
  void SetUp() override {
    ScriptTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    world.Doors[3] = Door{4, 5, 6};
    world.Cells[2].width = 9;
    goods.Chests[1].items[0] = 33;
    data.UsedDoors = 40;
    testsupport::writeworldfiles();
    // What play changed since the world was read.
    world.Doors[3].cell = 99;
    world.Cells[2].width = 1;
    goods.Chests[1].items[0] = 0;
    data.UsedDoors = 0;
    // Leaves room above stage 3, so the quest check does not finish quest 5 once "ss" has moved it
    // there.
    story.Quests[5].stageCount = 9;
  }
  void TearDown() override {
    ScriptTest::TearDown();
    dir_.reset();
  }
  // Samples one value each from the doors, cells, chests and used-door count, so a reload that
  // skips one of these is noticed.
  bool restored() {
    return world.Doors[3].cell == 6 && world.Cells[2].width == 9 &&
           goods.Chests[1].items[0] == 33 && data.UsedDoors == 40;
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

TEST_F(SetStageTest, SetsTheStageOfAnActiveQuestAndReloadsTheWorld) {
  data.Players.questCount = 1;
  data.Players.activeQuests[0] = 5;
  data.Players.questStages[5] = 1;
  run("ss 5 3; ");
  EXPECT_EQ(data.Players.questStages[5], 3);
  EXPECT_TRUE(restored());
}

// The reload does not depend on the quest: one that is not active, a number out of range and an
// unreadable number change no stage, yet the world is read again and no message appears.
TEST_F(SetStageTest, AQuestNotUnderWayIsLeftAloneButTheWorldIsReloaded) {
  run("ss 5 3;ss 5000 3;ss x 3; ");
  EXPECT_EQ(data.Players.questStages[5], 0);
  EXPECT_TRUE(restored());
  EXPECT_TRUE(headless::messages().empty());
}

// The stage is set before the reload is tried, so it stays 3 although the file is gone. The
// failure then stops the rest: addgold does not pay, quest 8 is not finished by the check, and
// door 3 keeps the 99 from play.
TEST_F(SetStageTest, AMissingWorldFileEndsTheScriptThere) {
  std::remove(data.FileName);
  data.Players.questCount = 2;
  data.Players.activeQuests[0] = 5;
  data.Players.activeQuests[1] = 8;  // stage 0 of 0: the quest check would finish it
  data.Players.gold = 1;
  run("ss 5 3;addgold 5; ");
  EXPECT_EQ(data.Players.questStages[5], 3);
  EXPECT_EQ(data.Players.gold, 1);
  EXPECT_EQ(data.Players.questCount, 2);
  EXPECT_EQ(world.Doors[3].cell, 99);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0],
            std::string("Zedoza.ovd not found. Visit ") + website + " for file");
}

}  // namespace
