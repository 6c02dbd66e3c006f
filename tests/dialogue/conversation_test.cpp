// The typed conversation: line editing, verb and object, the commands, greetings, the panel
// and the flow of lines, driven through typed input on the headless backend.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "story/screens.h"

using namespace game;
using storytest::entries;
using testsupport::textdrawn;

namespace {

// This index into people.NPCs is set up by SetUp and passed to both getinputtext and conversation,
// so a test changes the speaker by editing this record.
constexpr int TALKER = 9;  // the NPC record talked to
// Topics answer only to a speaker of their own type, so KIND + 1 serves below as a type that must
// not answer. The greeting rows replace it with types 3 and 5, which have greetings of their own.
constexpr int KIND = 7;    // its type

// Record t of dialogue.Topics and entry t of story.scripts belong together: a match on the name
// runs the script with the same index. The name is cleared first, so a short one is followed by
// NULs, not spaces, which matters to the four-letter match.
void topic(int t, const char* name, int type, const char* script) {
  std::memset(dialogue.Topics[t].name, 0, sizeof dialogue.Topics[t].name);
  std::strncpy(dialogue.Topics[t].name, name, sizeof dialogue.Topics[t].name - 1);
  dialogue.Topics[t].npcType = type;
  // strncpy fills the rest of the range with NULs, so nothing of a longer earlier script survives
  // behind a shorter one.
  std::strncpy(story.scripts[t], script, SCRIPTLEN - 1);
}

// Tests drive the dialogue at two levels. line() and typed() pass a single line through
// getinputtext and then inspect the dialogue fields, while the later tests run a whole
// conversation and inspect the last frame or the clock. Either way runscript has to come first,
// because it supplies the keys and their times.
class ConversationTest : public StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    // The count is an inclusive upper index, so 999 lets the search reach the last record.
    data.UsedTopics = 999;
    people.NPCs[TALKER].type = KIND;
    // 40 lies inside the 30 to 60 band that is greeted with "Hello.", and the bribe rows measure
    // their rise from it.
    people.NPCs[TALKER].disposition = 40;
    people.NPCs[TALKER].health = 10;
  }
  // Types one line (keys given as script lines) and carries it out.
  // The conversation blanks both lines before each line, as here.
  void line(const std::string& keys) {
    for (char* l : {dialogue.intext, dialogue.answer}) {
      std::memset(l, 0, 256);
      std::memset(l, ' ', BLANKLINE);
    }
    // The closing end stops a line that never finishes: running into it throws ScriptEnd instead
    // of waiting for more keys.
    testsupport::runscript(keys + "+100 end\n");
    getinputtext(TALKER);
  }
  // A plain number is a time in ms from the start and +n counts from the event before, so ENTER
  // comes at 150 ms.
  void typed(const std::string& text) { line("100 type " + text + "\n+50 tap ENTER\n"); }
  // An answer nobody wrote is still the row of spaces laid down by line(), and trimming turns that
  // into an empty string.
  std::string said() {
    std::string a = dialogue.answer;
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
  }
  // objectr is padded with spaces to its full width, so comparisons with a plain word need the
  // padding removed.
  std::string object() {
    std::string o = dialogue.objectr;
    while (!o.empty() && o.back() == ' ') o.pop_back();
    return o;
  }
};

// Only the first four characters count, spaces included. "ask guar" therefore runs GUARD and
// GUARDS in record order, while "ask tra" compares "TRA " with "TRAI" and finds nothing. Record 2
// has the right name but another type and must stay silent.
TEST_F(ConversationTest, AskRunsEveryTopicOfTheTypeThatSharesFourLetters) {
  topic(0, "TRAINING", KIND, "addentry training; ");
  topic(1, "GUARD", KIND, "addentry guard; ");
  topic(2, "TRAINING", KIND + 1, "addentry other type; ");
  topic(3, "GUARDS", KIND, "addentry guards; ");
  topic(250, "SECRET", KIND, "addentry secret; ");
  topic(999, "LAST", KIND, "addentry last; ");
  topic(5, "A", KIND, "addentry unpadded; ");
  topic(6, "B   ", KIND, "addentry padded; ");
  struct Case {
    const char* typed;
    std::vector<std::string> ran;
  } cases[] = {
      {"ask training", {"training"}},
      {"Ask Trai", {"training"}},
      {"ASKED TRAINING", {"training"}},
      {"ask tra", {}},
      {"ask guar", {"guard", "guards"}},
      {"ask secret", {"secret"}},  // record 250: not on the panel, still answers
      {"ask last", {"last"}},
      {"ask a", {}},  // a name shorter than four letters needs its padding
      {"ask b", {"padded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptying the journal for each row leaves only the entries added by this line's scripts.
    data.Players.journalCount = 0;
    typed(c.typed);
    EXPECT_EQ(entries(), c.ran);
    // found is a flag and not a count: the two matches of "ask guar" still give 1.
    EXPECT_EQ(dialogue.found, c.ran.empty() ? 0 : 1);
    if (c.ran.empty()) {
      EXPECT_STREQ(dialogue.answer, "Sorry, I've never heard of that [Bad Topic]");
      EXPECT_EQ(dialogue.lengthresp, 20);
    } else {
      EXPECT_EQ(dialogue.lengthresp, 0);  // a script leaves no pause
    }
  }
}

// The ask searches topics 0 to UsedTopics inclusive: a negative count searches none, and
// no count searches past record 999.
TEST_F(ConversationTest, TopicSearchRunsUpToTheCountWithinTheTable) {
  // All three records share one name and type, so the count alone decides which of them run.
  topic(0, "LAST", KIND, "addentry first; ");
  topic(3, "LAST", KIND, "addentry early; ");
  topic(999, "LAST", KIND, "addentry last; ");
  using V = std::vector<std::string>;
  // With count 3 record 3 still answers, and 998 stops just short of record 999. The two extreme
  // values check that the bound is held to the table.
  struct Case {
    int32_t count;
    V ran;
  } cases[] = {
      {INT32_MIN, {}},
      {-1, {}},
      {0, {"first"}},
      {3, {"first", "early"}},
      {998, {"first", "early"}},
      {999, {"first", "early", "last"}},
      {INT32_MAX, {"first", "early", "last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    data.UsedTopics = c.count;
    data.Players.journalCount = 0;
    typed("ask last");
    EXPECT_EQ(entries(), c.ran);
    if (c.ran.empty()) {
      EXPECT_STREQ(dialogue.answer, "Sorry, I've never heard of that [Bad Topic]");
    }
  }
}

// Letters reach verbr and objectr in capitals. BACKSPACE on an empty line does nothing, and once
// 26 characters are in, the next key ends the line whatever it is, BACKSPACE included, which is
// why those two rows have no ENTER.
TEST_F(ConversationTest, LineEditing) {
  struct Case {
    const char* keys;
    const char* verb;
    const char* object;
  } cases[] = {
      {"100 tap BACKSPACE\n+200 type bye\n+50 tap ENTER\n", "BYE", ""},
      {"100 type  ask x\n+50 tap ENTER\n", "ASK", "X"},  // a leading space is ignored
      {"100 type ask t-r!a\n+50 tap ENTER\n", "ASK", "TRA"},  // other keys are ignored
      // What BACKSPACE removed does not come back into the object.
      {"100 type ask abcd\n+50 tap BACKSPACE\n+150 tap BACKSPACE\n+150 tap BACKSPACE\n"
       "+150 tap ENTER\n",
       "ASK", "A"},
      // The 27th key ends the line and is not added.
      {"100 type abcdefghijklmnopqrstuvwxyzq\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
      {"100 type abcdefghijklmnopqrstuvwxyz\n+50 tap BACKSPACE\n",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
      {"100 type ask one two\n+50 tap ENTER\n", "ASK", "ONE TWO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // line() is used instead of typed() because some rows must end without ENTER.
    line(c.keys);
    EXPECT_STREQ(dialogue.verbr, c.verb);
    EXPECT_EQ(object(), c.object);
  }
}

TEST_F(ConversationTest, TheObjectRunsOnToColumn85) {
  typed("ask x");
  // Columns 4 to 85 inclusive are 82 characters: the X and 81 spaces. The raw field is compared
  // because object() would trim away the padding under test.
  EXPECT_EQ(std::string(dialogue.objectr), "X" + std::string(81, ' '));  // columns 4 .. 85
  typed("bye");
  EXPECT_EQ(std::string(dialogue.objectr), std::string(82, ' '));  // nothing of the earlier line
}

// A longer word that begins with a known verb is accepted, as "byebye" shows, but a shortened one
// such as "as" is not. Goodbyes write no answer and ask for no pause.
TEST_F(ConversationTest, VerbsAndTheirAnswers) {
  struct Case {
    const char* typed;
    const char* answer;
    int pause;
    int goodbye;
  } cases[] = {
      {"as training", "I'm not sure of what you mean by that [Bad Verb]", 35, 0},
      {"hello", "I'm not sure of what you mean by that [Bad Verb]", 35, 0},
      {"barter", "Sorry, I am not a merchant.", 20, 0},
      {"bye", "", 0, 1},
      {"Exit", "", 0, 1},
      {"cya", "", 0, 1},
      {"goodbye", "", 0, 1},
      {"byebye", "", 0, 1},
      {"join", "Sorry, I'm not aware of what you want to join", 45, 0},  // nobody faced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both fields are cleared so that a goodbye or a pause left by one row cannot pass for the
    // result of the next.
    dialogue.goodbye = dialogue.lengthresp = 0;
    typed(c.typed);
    EXPECT_EQ(said(), c.answer);
    EXPECT_EQ(dialogue.lengthresp, c.pause);
    EXPECT_EQ(dialogue.goodbye, c.goodbye);
  }
}

// The amount must match as a whole: "10000" is not read as 1000, nor "10x" as 10. Each price is
// tried with one gold too few and with the exact sum, and a refused bribe leaves both gold and
// disposition alone.
TEST_F(ConversationTest, BribesByAmount) {
  const char* short_ = "You can not pay what you do not have.:(";
  const char* badamount = "Sorry, amount must be 10, 100, or 1000";
  struct Case {
    int gold;
    const char* typed;
    const char* answer;
    int pause, goldafter, raised;
  } cases[] = {
      {9, "bribe 10", short_, 24, 9, 0},
      {10, "bribe 10", "How, kind of you.", 15, 0, 5},
      {99, "bribe 100", short_, 24, 99, 0},
      {100, "bribe 100", "Oooh, I think we think alike.", 30, 0, 10},
      {999, "bribe 1000", short_, 24, 999, 0},
      {1000, "bribe 1000", "Wow, nicely done.", 15, 0, 20},
      {5000, "bribe 10000", badamount, 45, 5000, 0},
      {5000, "bribe", badamount, 45, 5000, 0},
      {5000, "bribe 50", badamount, 45, 5000, 0},
      {5000, "bribe 10x", badamount, 45, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + std::to_string(c.gold));
    data.Players.gold = c.gold;
    people.NPCs[TALKER].disposition = 40;
    typed(c.typed);
    EXPECT_STREQ(dialogue.answer, c.answer);
    EXPECT_EQ(dialogue.lengthresp, c.pause);
    EXPECT_EQ(data.Players.gold, c.goldafter);
    EXPECT_EQ(people.NPCs[TALKER].disposition, 40 + c.raised);
  }
  // Disposition has no upper bound, but it does not wrap round.
  data.Players.gold = 1000;
  // Adding the 20 for this bribe to INT32_MAX - 3 would overflow, so the result has to stop at
  // INT32_MAX.
  people.NPCs[TALKER].disposition = INT32_MAX - 3;
  typed("bribe 1000");
  EXPECT_EQ(people.NPCs[TALKER].disposition, INT32_MAX);
}

TEST_F(ConversationTest, JoinStoresTheFactionOfThePersonFaced) {
  // The facing point lies 80 to the right of the player, where the person linked to TALKER is
  // placed. join takes the faction from the person faced, so this must be in place before the line
  // is typed.
  data.Players.posX = 105;
  data.Players.posY = 25;
  data.Players.direction = 1;
  world.facingx = 185;
  world.facingy = 25;
  people.Peoples[0] = People{160, 0, 1, 0, 3, TALKER, 2};
  people.NPCs[TALKER].faction = 4;
  if (seenpc() == NOBODY) GTEST_SKIP() << "the people lookup is not built in this tree";
  // Joining twice is deliberate: a faction already held is stored again, giving a count of 2 with
  // 4 in both slots.
  typed("join");
  typed("join");
  EXPECT_STREQ(dialogue.answer, "Welcome to the guild");
  EXPECT_EQ(dialogue.lengthresp, 18);
  EXPECT_EQ(data.Players.factionCount, 2);
  EXPECT_EQ(data.Players.factions[0], 4);
  EXPECT_EQ(data.Players.factions[1], 4);
  // The refusal uses the same words as facing nobody, so the unchanged count is what shows that
  // nothing was stored.
  data.Players.factionCount = 10;  // every slot used: an eleventh is refused
  typed("join");
  EXPECT_STREQ(dialogue.answer, "Sorry, I'm not aware of what you want to join");
  EXPECT_EQ(data.Players.factionCount, 10);
}

// --- whole conversations ---

TEST_F(ConversationTest, GreetsByTypeAndDisposition) {
  struct Case {
    int type, disposition, guardhostility, gold, bounty;
    const char* greeting;
  } cases[] = {
      {KIND, 29, 0, 0, 0, "What is it now?"},
      {KIND, 30, 0, 0, 0, "Hello."},
      {KIND, 60, 0, 0, 0, "Hello."},
      {KIND, 61, 0, 0, 0, "Greetings friend!"},
      {3, 90, 0, 0, 0, "Some change for a poor beggar?"},
      {5, 90, 2, 49, 50,
       "You've broken the law, and do not have your bounty. I must kill you."},
      {5, 90, 2, 50, 50, "You've broken the law. I'm forced to take your bounty gold."},
      {5, 90, 0, 0, 50, "Greetings friend!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.greeting);
    people.NPCs[TALKER].type = c.type;
    people.NPCs[TALKER].disposition = c.disposition;
    // This is set on the BOUNTYGUARD record and not on the speaker's own.
    people.NPCs[BOUNTYGUARD].hostility = c.guardhostility;
    data.Players.gold = c.gold;
    data.Players.bounty = c.bounty;
    // Without a cleared buffer, text left from the previous row could satisfy the textdrawn check.
    clear_to_color(shell.buffer, storytest::black());
    testsupport::runscript("100 type bye\n+50 tap ENTER\n+100 end\n");
    conversation(TALKER);
    EXPECT_STREQ(dialogue.greeting, c.greeting);
    EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 620, c.greeting, storytest::white()));
  }
}

// The greeting is chosen when the conversation opens. The bribe lifts 29 to 34, across the limit
// of 30, yet the first greeting stands until the next conversation.
TEST_F(ConversationTest, ABribeChangesTheNextGreeting) {
  people.NPCs[TALKER].disposition = 29;
  data.Players.gold = 10;
  testsupport::runscript(
      "100 type bribe 10\n+50 tap ENTER\n+2000 type bye\n+50 tap ENTER\n+100 end\n");
  conversation(TALKER);
  EXPECT_STREQ(dialogue.greeting, "What is it now?");
  EXPECT_EQ(people.NPCs[TALKER].disposition, 34);
  testsupport::runscript("100 type bye\n+50 tap ENTER\n+100 end\n");
  conversation(TALKER);
  EXPECT_STREQ(dialogue.greeting, "Hello.");
}

// The pause of 1050 ms starts at about 150 ms and is over near 1200 ms. Only the second 'bye',
// entered at 2050 ms, can end the conversation, so an earlier finish would mean the dropped keys
// had been kept.
TEST_F(ConversationTest, AnAnswerStaysForItsPauseAndKeysTypedMeanwhileAreDropped) {
  data.Players.gold = 10;
  // 'bribe 10' is answered for 15 x 70 ms; the 'bye' typed at 600 ms falls into that pause.
  testsupport::runscript(
      "100 type bribe 10\n+50 tap ENTER\n"
      "600 type bye\n+50 tap ENTER\n"
      "2000 type bye\n+50 tap ENTER\n+100 end\n");
  conversation(TALKER);
  EXPECT_EQ(data.Players.gold, 0);
  EXPECT_GE(headless::now_ms(), 2050);
}

// A reply stays under the next line while it is typed, and when the whole picture is drawn
// again (the pointer moved), until the next reply replaces it.
TEST_F(ConversationTest, AReplyStaysUntilTheNextOne) {
  // Two conversations follow and each pays 10.
  data.Players.gold = 20;
  testsupport::runscript(
      "100 type bribe 10\n+50 tap ENTER\n+2000 move 500 500\n+100 type bri\n+200 end\n");
  // 'bri' is never entered, so the conversation cannot return and runs into the end of the script.
  // The throw is expected, and it freezes the frame with a half-typed line at 630 above the reply
  // at 640.
  EXPECT_THROW(conversation(TALKER), headless::ScriptEnd);
  EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 640, "How, kind of you.", storytest::white()));
  EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 630, "bri", storytest::white()));
  testsupport::runscript(
      "100 type bribe 10\n+50 tap ENTER\n+2000 type bribe 5\n+50 tap ENTER\n+500 end\n");
  EXPECT_THROW(conversation(TALKER), headless::ScriptEnd);
  EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 640, "Sorry, amount must be 10, 100, or 1000",
                        storytest::white()));
}

TEST_F(ConversationTest, ByeEndsWithoutThePause) {
  testsupport::runscript("100 type bye\n+50 tap ENTER\n+5000 end\n");
  conversation(TALKER);
  // ENTER falls at 150 ms, which leaves under 50 ms for returning.
  EXPECT_LT(headless::now_ms(), 200);
}

// ESC finishes the line as ENTER does and also sets goodbye. The bribe is still paid, but its 1050
// ms pause is skipped.
TEST_F(ConversationTest, EscAtTheEndOfALineEndsTheConversationAfterCarryingItOut) {
  data.Players.gold = 10;
  testsupport::runscript("100 type bribe 10\n+50 tap ESC\n+5000 end\n");
  conversation(TALKER);
  EXPECT_EQ(data.Players.gold, 0);
  EXPECT_EQ(dialogue.goodbye, 1);
  EXPECT_LT(headless::now_ms(), 400);  // no answer pause once the conversation is over
}

TEST_F(ConversationTest, EscAfterBarterStillTrades) {
  // To a non-merchant the barter line is answered even though ESC ended it ...
  testsupport::runscript("100 type barter\n+50 tap ESC 300\n+1000 end\n");
  conversation(TALKER);
  EXPECT_TRUE(textdrawn(headless::last_frame(), 360, 640, "Sorry, I am not a merchant.",
                        storytest::white()));
  // ... and a merchant opens the barter screen (leaving it with ESC) and answers nothing.
  people.NPCs[TALKER].type = npctype::merchant;
  testsupport::runscript("100 type barter\n+50 tap ESC 300\n+500 tap ESC 300\n+1000 end\n");
  conversation(TALKER);
  EXPECT_EQ(dialogue.goodbye, 1);
  // The area checked takes in the rows of the typed line and the reply, 630 and 640.
  EXPECT_TRUE(testsupport::blank(headless::last_frame(), 358, 628, 1000, 758, storytest::white()));
}

// With ESC already down at time 0 no character is read, so the count and the verb both stay empty.
TEST_F(ConversationTest, EscHeldWhenItOpensEndsItBeforeALine) {
  testsupport::runscript("0 down ESC\n+100 up ESC\n+100 end\n");
  conversation(TALKER);
  EXPECT_EQ(dialogue.chnum, 0);
  EXPECT_STREQ(dialogue.verbr, "");
}

// The panel stops after record 199 although asking searches further. Listed names take rows 10
// apart from 130 on, and a topic of another type leaves no gap.
TEST_F(ConversationTest, PanelListsTheTopicsOfTheTypeAmongTheFirst200Records) {
  topic(0, "TRAINING", KIND, "");
  topic(1, "ELSEWHERE", KIND + 1, "");
  topic(7, "GUARD", KIND, "");
  topic(199, "END OF LIST", KIND, "");
  topic(200, "NOT LISTED", KIND, "");
  std::memset(dialogue.Topics[3].name, 'W',
              sizeof dialogue.Topics[3].name);  // a name without its NUL
  dialogue.Topics[3].npcType = KIND;
  testsupport::runscript("100 type bye\n+50 tap ENTER\n+100 end\n");
  conversation(TALKER);
  BITMAP* f = headless::last_frame();
  int w = storytest::white();
  EXPECT_TRUE(textdrawn(f, 45, 70, "To ask something", w));
  EXPECT_TRUE(textdrawn(f, 45, 100, "or 'bribe $' to bribe", w));
  EXPECT_TRUE(textdrawn(f, 45, 120, "-------------------", w));
  EXPECT_TRUE(textdrawn(f, 45, 130, "TRAINING", w));
  // The name has no NUL to stop at, so drawing must be bounded by length: 21 letters and nothing
  // from the fields behind them.
  EXPECT_TRUE(textdrawn(f, 45, 140, std::string(21, 'W'), w));
  EXPECT_TRUE(textdrawn(f, 45, 150, "GUARD", w));
  EXPECT_TRUE(textdrawn(f, 45, 160, "END OF LIST", w));
  // The row after the last name must be empty, which shows that record 200 was left out.
  EXPECT_TRUE(testsupport::blank(f, 43, 170, 213, 180, w));
}

TEST_F(ConversationTest, AskedTopicShowsItsTextAndWaitsForAClick) {
  topic(0, "TRAINING", KIND, "display Practice every day.;addgold 500; ");
  // ENTER at 150 ms; the text waits for the click at 1000 ms; then 'bye'.
  testsupport::runscript(
      "100 type ask training\n+50 tap ENTER\n"
      "1000 click 500 500\n"
      "1500 type bye\n+50 tap ENTER\n+100 end\n");
  conversation(TALKER);
  // The gold comes after the display command in the same script, so it shows that the script went
  // on once the click had closed the text.
  EXPECT_EQ(data.Players.gold, 500);
  EXPECT_GE(headless::now_ms(), 1500);
}

}  // namespace
