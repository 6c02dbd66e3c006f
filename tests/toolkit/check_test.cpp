// The checker: a small world that passes it, and each fault, made in that world, found with
// its file, place and message; faults in a source come with the source's file and line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;
using toolkittest::settext;

namespace {

class CheckTest : public GameTest {};

// Replaces a topic's script. No end mark is added, so each text must finish with '; ' itself,
// which lets a case leave it out on purpose, as "display Hello.;" does.
void script(World& w, int topic, const std::string& text) {
  settext(w.scripts[topic], sizeof w.scripts[topic], text);
}
// Sets a quest's stage count and script and leaves the record's other fields alone. The two belong
// together: a count of 1 fits a script that ends in setstage 1, while a count of 5 over scripts
// that get to stage 1 at most is reported as never reached.
void quest(World& w, int q, int stages, const std::string& text) {
  w.quests[q].stageCount = stages;
  settext(w.quests[q].script, sizeof w.quests[q].script, text);
}
// Builds scripts one statement past a limit: 17 copies of "display A;" where a topic runs 16, 26
// of "if cell 1;" where a quest runs 25. The piece has no space after its ';', since '; ' would
// end the script at the first copy; the caller adds the closing space.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Both reports must be empty, warnings included, since a warning is a line of the report too. The
// fault cases rest on this: they start from the same small world, so a line they find comes from
// their change and not from the base.
TEST_F(CheckTest, TheSmallWorldPassesAndSoDoesTheDefaultWorld) {
  EXPECT_EQ(toolkittest::joined(toolkittest::lines(checkworld(*toolkittest::smallworld(), nullptr))), "");
  EXPECT_EQ(toolkittest::joined(toolkittest::lines(checksource(toolkittest::contentdir()))), "");
}

// One change to the small world and the report text it must cause. The maps run row by row, index
// y * width + x, so in Home, 4 wide, refMap[11] is tile (3, 2). A door's x and y count from 1:
// doors[2].x = 4 aims at tile column 3, where the maid stands. The landing test also uses a null
// message, for a warning that must not come.
struct Case {
  const char* fault;
  std::function<void(World&)> make;
  const char* message;  // part of one line of the report
};

// Cell 0 "Home" is 4 x 3: the maid (NPC 0) at (3, 0), chest 1 at (0, 2), door 1 at (3, 2)
// to cell 1 "Yard" (3 x 3), whose door 2 at (2, 2) leads home to (1, 0).
const Case cases[] = {
    {"a door into a cell that is not there", [](World& w) { w.doors[1].cell = 7; },
     "ZEDOZA.ovd: door 1 (used at cell 0 (Home) tile (3, 2)): leads to cell 7, which is not in the "
     "world: its record is empty; or mend the door's cell"},
    {"a neighbour that is not there", [](World& w) { w.cells[1].east = 7; },
     "ZEDOZA.ovd: cell 1 (Yard): east neighbour 7 is not in the world: its record is empty; or set "
     "east to 0 (no neighbour)"},
    {"no cell 0", [](World& w) { w.cells[0] = Cell{}; },
     "ZEDOZA.ovd: cell 0: a new game starts in cell 0, and its record is empty"},
    {"a cell of a size but no tiles", [](World& w) { w.cells[1].width = 0; },
     "ZEDOZA.ovd: cell 1 (Yard): is 0 x 3 tiles; a cell has a positive size of at most 1000 tiles"},
    {"a cell of more than 1000 tiles", [](World& w) { w.cells[1].width = 40; w.cells[1].height = 30; },
     "ZEDOZA.ovd: cell 1 (Yard): is 40 x 30 tiles"},
    {"a neighbour outside the table", [](World& w) { w.cells[1].east = 1200; },
     "cell 1 (Yard): east neighbour 1200 is no cell number (0..999)"},
    {"a door record outside the table", [](World& w) { w.cells[0].refMap[11] = 1500; },
     "cell 0 (Home) tile (3, 2): door refers to door record 1500, outside 0..999"},
    {"a chest record outside the table", [](World& w) { w.cells[0].refMap[8] = -1; },
     "tile (0, 2): chest refers to chest record -1, outside 0..999"},
    {"a person outside the table", [](World& w) { w.cells[0].refMap[3] = 4000; },
     "tile (3, 0): person refers to NPC record 4000, outside 0..999"},
    {"a door outside its cell", [](World& w) { w.doors[1].x = 9; },
     "door 1 (used at cell 0 (Home) tile (3, 2)): leads to cell 1 (Yard) column 9, row 1 (counted from 1), outside that cell"},
    {"a door onto a chest", [](World& w) { w.doors[2].x = 1; w.doors[2].y = 3; },
     "door 2 (used at cell 1 (Yard) tile (2, 2)): leads to cell 0 (Home) column 1, row 3 (counted from 1), which holds a blocking activator"},
    {"a door onto closed ground", [](World& w) { w.cells[1].tileMap[0] = 24; },
     "leads to cell 1 (Yard) column 1, row 1 (counted from 1), which is ground that cannot be entered"},
    {"a door onto a person", [](World& w) { w.doors[2].x = 4; },
     "leads to cell 0 (Home) column 4, row 1 (counted from 1), where a person stands"},
    {"more than 100 people in a cell",
     [](World& w) {
       // The 20 x 20 yard has 400 tiles, inside the limit of 1000, so its size is no fault. Tiles
       // 40 to 140 are 101 placements, one more than take part, and they start in row 2, which
       // keeps door 1's landing at (0, 0) free.
       Cell& c = w.cells[1];
       c.width = 20;
       c.height = 20;
       for (int t = 40; t < 141; ++t) c.activatorMap[t] = 37;
     },
     "cell 1 (Yard): has 101 person placements; only the first 100 take part"},
    {"a topic in lower case", [](World& w) { settext(w.topics[0].name, 356, "talk"); },
     "TALK.ovd: topic 0 (talk): cannot be asked: its first four characters must be upper case"},
    {"a short topic name", [](World& w) { settext(w.topics[0].name, 356, "GEM"); },
     "topic 0 (GEM): cannot be asked: its name is shorter than four characters; pad it with spaces"},
    {"a topic past UsedTopics",
     [](World& w) {
       settext(w.topics[5].name, 356, "MORE");
       w.topics[5].npcType = 2;
       script(w, 5, "display More.; ");
     },
     "topic 5 (MORE): lies past UsedTopics (1): the ask never reaches it"},
    {"a topic nobody can be asked", [](World& w) { w.topics[0].npcType = 9; },
     "topic 0 (TALK): belongs to NPC type 9, and nobody of that type is placed alive"},
    {"a topic script of 17 statements", [](World& w) { script(w, 0, repeat("display A;", 17) + " "); },
     "topic 0 (TALK): the script has 17 statements; only the first 16 run"},
    {"a topic statement of 201 characters",
     [](World& w) { script(w, 0, "display " + std::string(192, 'a') + "; "); },
     "the script statement 1 'display aaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' is 201 characters long; the game cuts statements at 200"},
    {"a topic script without its end mark", [](World& w) { script(w, 0, "display Hello.;"); },
     "topic 0 (TALK): the script has no end mark: finish it with '; '"},
    {"a space after a ';' inside a script", [](World& w) { script(w, 0, "display A; display B; "); },
     "the script stops at the '; ' at column 9; the rest is never read: 'display B; '"},
    {"an unknown statement", [](World& w) { script(w, 0, "dance;display A; "); },
     "statement 1 'dance;': unknown statement; known: display, if, else, addgold, addentry, addquest, ss"},
    {"an unknown condition", [](World& w) { script(w, 0, "if weather 3;display A; "); },
     "statement 1 'if weather 3;': unknown condition; known: gold, dead, quest, item, noquest, mqst"},
    {"a condition without a number", [](World& w) { script(w, 0, "if gold;display A; "); },
     "statement 1 'if gold;': the condition has no number, so it is always false"},
    {"gold that is not one digit and zeros", [](World& w) { script(w, 0, "addgold 250; "); },
     "statement 1 'addgold 250;': pays 2, not 250: write one digit followed by zeros"},
    {"a display too long to show", [](World& w) { script(w, 0, "display " + std::string(95, 'b') + "; "); },
     "shows only 92 characters of its 95"},
    {"a main-quest stage that never comes", [](World& w) { script(w, 0, "if mqst 9;display A; "); },
     "the main-quest stage runs from 0 to 6; mqst 9 is never true"},
    {"a dead NPC that is placed nowhere",
     [](World& w) {
       settext(w.npcs[40].name, 100, "Ghost");
       script(w, 0, "if dead 40;display A; ");
     },
     "statement 1 'if dead 40;': NPC 40 is placed nowhere, so it never dies"},
    {"an item nobody can carry",
     [](World& w) {
       settext(w.items[33].name, 100, "Key");
       script(w, 0, "if item 33;display A; ");
     },
     "item 33 is in no chest, stock or body and cannot be made: nobody can carry it"},
    {"a quest 26 statements long", [](World& w) { quest(w, 1, 1, repeat("if cell 1;", 26) + " "); },
     "Quests.ovd: quest 1: the script has 26 statements; only the first 25 run"},
    {"a quest statement of 301 characters",
     [](World& w) { quest(w, 1, 1, "stage 0;addentry " + std::string(291, 'c') + ";setstage 1; "); },
     "is 301 characters long; the game cuts statements at 300"},
    {"a stage that is not a digit", [](World& w) { quest(w, 1, 1, "stage x;if cell 1;setstage 1; "); },
     "statement 1 'stage x;': stage takes one digit (0 to 9) in column 6"},
    {"a setstage of two digits", [](World& w) { quest(w, 1, 1, "stage 0;if cell 1;setstage 12; "); },
     "statement 3 'setstage 12;': setstage takes one digit (0 to 9) in column 9"},
    {"an entry written in every frame", [](World& w) { quest(w, 1, 1, "stage 0;if cell 1;addentry Out.; "); },
     "statement 3 'addentry Out.;': writes its entry in every frame: its block never moves the quest"},
    {"a quest that never reaches its stage count", [](World& w) { w.quests[1].stageCount = 5; },
     "Quests.ovd: quest 1: never reaches its stage count 5 (its scripts reach stage 1 at most)"},
    {"a quest nothing starts", [](World& w) { quest(w, 30, 2, "stage 1;if cell 1;setstage 2; "); },
     "quest 30: nothing starts it (no topic says addquest 30)"},
    {"a quest under way at a new game that is empty", [](World& w) { w.quests[2] = Quest{}; },
     "quest 2: is under way at a new game, but its record is empty"},
    {"an empty quest started", [](World& w) { script(w, 0, "addquest 50; "); },
     "statement 1 'addquest 50;': quest 50 has an empty record"},
    {"an empty item in a chest", [](World& w) { w.chests[1].items[1] = 77; },
     "ZEDOZA.ovd: chest 1: holds item 77, whose record is empty"},
    {"an item after an empty slot", [](World& w) { w.chests[1].items[5] = 3; },
     "chest 1: slot 5 holds item 3 after an empty slot; the game never sees it"},
    {"an empty NPC placed", [](World& w) { w.cells[0].refMap[3] = 300; },
     "cell 0 (Home) tile (3, 0): places NPC 300, whose record is empty"},
    {"a scroll of an empty spell",
     [](World& w) {
       // For this type of item the subtype is the number of the spell it casts, here an empty
       // record.
       settext(w.items[26].name, 100, "Scroll");
       w.items[26].type = 12;
       w.items[26].subtype = 60;
     },
     "OBJECTS.ovd: item 26 (Scroll): casts spell 60, whose record is empty"},
    {"a starting spell that is empty", [](World& w) { w.spells[4] = Spell{}; },
     "Magic.ovd: spell 4: a new character knows it, but its record is empty"},
    {"a starting item that is empty", [](World& w) { w.items[2] = Item{}; },
     "OBJECTS.ovd: item 2: the player starts with it, but its record is empty"},
    {"NPC 5 not a guard while guards are placed",
     [](World& w) {
       // A placed, living guard gives this world bounties while NPC 5 is no guard. The two maps
       // are set as a pair: activatorMap says what kind of thing stands on the tile, refMap which
       // record it is.
       settext(w.npcs[6].name, 100, "Guard");
       w.npcs[6].type = 5;
       w.npcs[6].health = 20;
       w.cells[1].activatorMap[0] = 28;
       w.cells[1].refMap[0] = 6;
       // The guard took tile (0, 0), where door 1 lands. Columns count from 1, so x = 2 moves the
       // landing to (1, 0) and the door does not end on a person.
       w.doors[1].x = 2;
     },
     "PEOPLE.ovd: NPC 5: every bounty is settled in a conversation with NPC 5, which must be a "
     "guard (type 5), and this world has bounties: guard NPC 6 (Guard) stands at cell 1 (Yard) "
     "tile (0, 0) and comes for a bounty; make NPC 5 a guard (it need not be placed)"},
    {"NPC 5 not a guard while a chest is owned",
     [](World& w) {
       // Tile 4 of the 3 wide yard is (1, 1). The chest goes into cell 1 because taking from an
       // owned chest in cell 0 or 12 is no theft and would bring no bounty.
       w.cells[1].activatorMap[4] = 10;
       w.cells[1].refMap[4] = 1;
     },
     "PEOPLE.ovd: NPC 5: every bounty is settled in a conversation with NPC 5, which must be a "
     "guard (type 5), and this world has bounties: taking from chest 1 at cell 1 (Yard) tile (1, 1) "
     "is theft (an owned chest: not in cell 0 or 12, nor in a dungeon)"},
    {"a word in capitals no topic answers",
     [](World& w) { script(w, 0, "display Ask me about WROK or TALK, and press SPACE.; "); },
     "TALK.ovd: warning: topic 0 (TALK): the script statement 1 'display Ask me about WROK or TALK, an...': "
     "\"WROK\" in capitals names no topic (no topic's name starts \"WROK\", so asking about it "
     "finds nothing); mend the word or the topic's name"},
    {"a word in capitals in a quest's entry",
     [](World& w) { quest(w, 1, 1, "stage 0;if cell 1;addentry I should ask about the MOON.;setstage 1; "); },
     "Quests.ovd: warning: quest 1: the script statement 3 'addentry I should ask about the MOON.;': "
     "\"MOON\" in capitals names no topic"},
    {"a guard record above 99",
     [](World& w) {
       // NPC 5 becomes a guard so that the rule about settling bounties is met; what remains is
       // the placed guard's number, 150, beyond the 0..99 that come for a bounty.
       w.npcs[5].type = 5;
       settext(w.npcs[150].name, 100, "Far guard");
       w.npcs[150].type = 5;
       w.npcs[150].health = 20;
       w.cells[1].activatorMap[0] = 28;
       w.cells[1].refMap[0] = 150;
       w.doors[1].x = 2;
     },
     "NPC 150 (Far guard): only guard records 0..99 come for a bounty"},
    {"a weapon past record 99",
     [](World& w) {
       settext(w.items[150].name, 100, "Late sword");
       w.items[150].type = 2;
     },
     "item 150 (Late sword): is worn or held, but only records 0..99 get an equipment frame at start-up"},
    {"a non-armour record taking a legs frame",
     [](World& w) {
       settext(w.items[26].name, 100, "Scroll of frost");
       w.items[26].type = 12;
       w.items[26].subtype = 2;
       // Subtype 2 also makes the scroll cast spell 2. Copying spell 0 there gives it a record to
       // cast, which keeps this case apart from the scroll of an empty spell.
       w.spells[2] = w.spells[0];
     },
     "item 26 (Scroll of frost): has subtype 2 and so takes a legs frame"},
    {"a body drawn with another person's picture", [](World& w) { w.cells[0].activatorMap[3] = 12; },
     "tile (3, 0): a body placed with type 12 is drawn with activator frame 13, which is another picture; place bodies with type 37"},
    {"a horse in cell 0",
     [](World& w) {
       // Tiles 5 and 6 of Home are (1, 1) and (2, 1), a front half with its back half right of it.
       // The horse is whole, so the fault is the cell it stands in.
       w.cells[0].activatorMap[5] = 16;
       w.cells[0].activatorMap[6] = 17;
     },
     "cell 0 (Home) tile (1, 1): horses are never drawn in cell 0"},
    {"half a horse", [](World& w) { w.cells[1].activatorMap[3] = 16; },
     "cell 1 (Yard) tile (0, 1): a horse's front half (16) needs its back half (17) right of it"},
    {"a start tile the player cannot stand on", [](World& w) { w.cells[0].staticMap[0] = 12; },
     "cell 0 (Home) tile (0, 0): the player starts here, but the tile holds a blocking static"},
    {"a cell nothing leads to",
     [](World& w) {
       w.cells[9].width = 2;
       w.cells[9].height = 2;
     },
     "cell 9: cannot be reached from the start (cell 0, tile (0, 0))"},
    {"a chest walled in",
     [](World& w) {
       // The chest is in the corner at (0, 2), so these are the two tiles beside it; with one
       // hedge alone the player could still come from the other side.
       w.cells[0].staticMap[4] = 21;  // hedges at (0, 1) and (1, 2)
       w.cells[0].staticMap[9] = 21;
     },
     "cell 0 (Home) tile (0, 2): the player cannot get to this chest"},
    {"an edge onto a hedge",
     [](World& w) {
       // Walking off Home's east side keeps the row and enters column 0, so (3, 2) leads to yard
       // tile (0, 2), index 2 * 3 + 0 = 6.
       w.cells[0].east = 1;
       w.cells[1].staticMap[6] = 21;
     },
     "cell 0 (Home) tile (3, 2): walking east enters cell 1 (Yard) tile (0, 2), which holds a blocking static"},
    {"an edge onto a row the neighbour lacks",
     [](World& w) {
       w.cells[0].east = 1;
       w.cells[1].height = 2;
       // The yard's door stood at (2, 2), index 8, in the row just cut away. It moves to (2, 1),
       // index 5, with its record number 2, so the yard keeps its way home.
       w.cells[1].activatorMap[8] = 0;
       w.cells[1].activatorMap[5] = 6;
       w.cells[1].refMap[5] = 2;
     },
     "cell 0 (Home) tile (3, 2): walking east enters cell 1 (Yard) outside its 3 x 2 tiles"},
    {"a password door nobody tells of", [](World& w) { w.cells[1].activatorMap[4] = 24; },
     "ZEDOZA.ovd: password door: no topic or quest tells the player the password \"moonlake\""},
    {"a quest door whose place is missing",
     [](World& w) {
       // Tile 6 of Home is (2, 1). The quest door is tied to quest 3, so that quest gets a script,
       // and topic 0 starts it so that it is not also reported as a quest nothing starts.
       w.cells[0].activatorMap[6] = 27;
       settext(w.quests[3].reserved, 200, "Away");
       quest(w, 3, 2, "stage 1;if cell 1;setstage 2; ");
       script(w, 0, "addquest 3; ");
     },
     "quest door, for quest 3: leads to cell 14 tile (3, 7), which lies outside the cell"},
    {"a quest door beside a door",
     [](World& w) {
       w.cells[0].activatorMap[7] = 27;  // (3, 1), above the door at (3, 2)
     },
     "cell 0 (Home) tile (3, 2): using the quest door from this door tile rewrites its door record 1"},
    {"a transport to a cell 12 that is missing",
     [](World& w) { quest(w, 1, 1, "stage 0;if cell 1;trans;setstage 1; "); },
     "trans: carries the player to cell 12 tile (3, 6), which lies outside the cell"},
};

TEST_F(CheckTest, EachFaultIsFoundWithItsPlace) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Each case gets a fresh world, since `make` changes it in place and an earlier fault could
    // hide or cause the line looked for.
    auto w = toolkittest::smallworld();
    c.make(*w);
    std::vector<std::string> got = toolkittest::lines(checkworld(*w, nullptr));
    bool found = false;
    // Any line may match and further lines are accepted, because one change can break more than
    // one rule. The test shows that a fault is reported, not that it is reported alone.
    for (const std::string& l : got) found = found || l.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << "expected: " << c.message << "\ngot:\n" << toolkittest::joined(got);
  }
}

// A statement ends where its text ends: the game reads it from a row that is zero past its
// text, and so does the checker. An "if" of two characters has no condition in column 3,
// whatever the memory after its text last held; the checker once read the string's spare
// bytes there. Small blocks are freed first with a condition's word where a one-statement
// list would hold column 3, so that reading past the text finds one.
TEST(ScriptAnalysis, AStatementShorterThanItsColumnsHasNothingThere) {
  for (bool questscript : {false, true}) {
    SCOPED_TRACE(questscript ? "a quest script" : "a topic script");
    // Calling through volatile pointers keeps the compiler from seeing malloc and free. Otherwise
    // it could drop the writes below as stores to memory about to be freed, and the old bytes
    // would not be there to find.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    void* blocks[16];
    for (void*& b : blocks) {
      b = allocate(40);
      std::memset(b, ' ', 40);
      // A string that puts "if" and its end mark at byte 16 covers bytes 16 to 18 and leaves
      // "gold" from byte 19, which is column 3. A read past the text would then see a gold
      // condition, and the expected message would not come.
      std::memcpy(static_cast<char*>(b) + 16, "if gold 1;", 10);  // a string's own bytes
    }
    for (void* b : blocks) release(b);
    std::vector<std::string> got = scriptproblems("if", 2, questscript);
    std::string all = toolkittest::joined(got);
    EXPECT_NE(all.find("statement 1 'if': unknown condition; known: gold, "), std::string::npos) << all;
  }
}

TEST_F(CheckTest, ProblemsInASourceNameItsFileAndLine) {
  testsupport::TempDir dir;
  std::string error;
  auto w = toolkittest::smallworld();
  // The first '; ' ends the script early, a fault for topics.txt; the door aimed at column 9 of a
  // 3 wide cell is the other, for doors.json.
  script(*w, 0, "display A; display B; ");
  w->doors[1].x = 9;
  ASSERT_TRUE(decompile(*w, dir.path() + "/src", dir.path(), &error)) << error;
  std::vector<std::string> got = toolkittest::lines(checksource(dir.path() + "/src"));
  // find(m) == 0 asks that a line start with `m`, so the file name and line number must be exact
  // while the end of the message may vary.
  auto has = [&](const std::string& m) {
    for (const std::string& l : got)
      if (l.find(m) == 0) return true;
    return false;
  };
  // topics.txt: the comment line, a blank line, then "topic 0".
  EXPECT_TRUE(has("topics.txt:3: topic 0 (TALK): the script stops at the '; '")) << toolkittest::joined(got);
  EXPECT_TRUE(has("doors.json:2: door 1 (used at cell 0 (Home) tile (3, 2)): leads to cell 1")) << toolkittest::joined(got);
  // A fault the compiler finds comes first and alone.
  toolkittest::write(dir.path() + "/src/items.json", "[{\"id\": 1, \"nmae\": \"x\"}]");
  got = toolkittest::lines(checksource(dir.path() + "/src"));
  // The script and door faults are still in the source, yet one line must come back. The assert
  // also guards got[0] below.
  ASSERT_EQ(got.size(), 1u) << toolkittest::joined(got);
  // The whole line is compared, so a new item field has to be entered in this list too.
  EXPECT_EQ(got[0], "items.json:1: item 1: unknown field \"nmae\" (known: id, name, type, subtype, value, health, damage, armor, weight, frame, reserved1, reserved2, note)");
}

// A display wider than a line of the answer area is a warning at the display's own line:
// the game wraps it, so the world still checks as sound.
TEST_F(CheckTest, ADisplayWiderThanALineIsAWarningAtItsLine) {
  testsupport::TempDir dir;
  std::string error;
  auto w = toolkittest::smallworld();
  // 80 characters fill a line exactly and must pass; 60 + 1 + 20 = 81 is the first length that
  // wraps. It stays under the 92 characters a display can show, so no text is lost and a warning
  // is enough.
  const std::string fits(80, 'a'), wide = std::string(60, 'b') + " " + std::string(20, 'c');
  // The report quotes the third statement by its first 37 characters, "display " and 29 b's, then
  // three dots, 40 in all.
  script(*w, 0, "display Short.;display " + fits + ";display " + wide + "; ");
  ASSERT_TRUE(decompile(*w, dir.path() + "/src", dir.path(), &error)) << error;
  std::vector<Problem> ps = checksource(dir.path() + "/src");
  ASSERT_EQ(ps.size(), 1u) << toolkittest::joined(toolkittest::lines(ps));
  EXPECT_TRUE(ps[0].warning);
  // "topic 0" on line 3, then its name, type and "script:", one statement a line.
  EXPECT_EQ(toolkittest::lines(ps)[0],
            "topics.txt:9: warning: topic 0 (TALK): the script statement 3 'display " +
                std::string(29, 'b') + "...': its 81 characters do not fit on one line of "
                "80; the game wraps them");
  // The command-line tool must agree: a warning alone leaves the exit status at 0, and the word
  // "problem" must not turn up in the output.
  toolkittest::ToolRun r = toolkittest::tool("check " + dir.path() + "/src");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("1 warning"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("problem"), std::string::npos) << r.out;
}

// Where the player arrives, a live hostile person fewer than four tiles away on both axes
// chases and strikes at once: a warning, at the landing.
TEST_F(CheckTest, ALandingWithinAHostilesReachIsAWarning) {
  // A wolf (NPC 7) on tile `tile` of the yard, made 5 x 1: in a row with door 1's landing
  // at (0, 0).
  auto wolf = [](World& w, int tile) {
    // In a single row the index is the column, so `tile` is also the distance from the landing at
    // (0, 0): 3 is within reach, 4 is not.
    w.cells[1].width = 5;
    w.cells[1].height = 1;
    w.cells[1].activatorMap[tile] = 11;
    w.cells[1].refMap[tile] = 7;
    NPC& n = w.npcs[7];
    settext(n.name, sizeof n.name, "Wolf");
    n.type = 10;
    // Any health above 0 makes the wolf a living one; the last case sets it back to 0 after this
    // call and expects no warning.
    n.health = 10;
    n.level = 1;
    n.hostility = 1;
  };
  // The lambdas hold `wolf` by reference and run inside this test, while it still exists. A null
  // message marks a case in which no landing warning at all may come.
  const Case landed[] = {
      {"the maid hostile, three tiles from the start", [](World& w) { w.npcs[0].hostility = 2; },
       "ZEDOZA.ovd: warning: cell 0 (Home) tile (0, 0): a new game starts here, within 3 tiles of "
       "hostile NPC 0 (Maid) at (3, 0), who chases and strikes at once"},
      {"a wolf three tiles from a door's landing", [&](World& w) { wolf(w, 3); },
       "warning: cell 1 (Yard) tile (0, 0): door 1 leads here, within 3 tiles of hostile NPC 7 (Wolf) at (3, 0)"},
      {"a wolf across the edge", [&](World& w) {
         wolf(w, 2);
         // This has to follow wolf(), which sets the width to 5. The yard is one row high, so
         // index 2 is (2, 0) at either width.
         w.cells[1].width = 3;  // the wolf at (2, 0), the landing's row
         // Door 1 lands on the same tile and can bring a warning of its own; the expected message
         // names the crossing to tell the two apart.
         w.cells[0].east = 1;
       },
       "warning: cell 1 (Yard) tile (0, 0): crossing the edge from cell 0 (Home) leads here, within 3 tiles"},
      {"a wolf four tiles away", [&](World& w) { wolf(w, 4); }, nullptr},
      {"a dead wolf", [&](World& w) { wolf(w, 3); w.npcs[7].health = 0; }, nullptr},
  };
  for (const Case& c : landed) {
    SCOPED_TRACE(c.fault);
    auto w = toolkittest::smallworld();
    c.make(*w);
    std::vector<Problem> ps = checkworld(*w, nullptr);
    std::vector<std::string> got = toolkittest::lines(ps);
    int found = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
      // Other lines are passed over, as these changes can raise further faults, such as Home's
      // three rows beside a yard of one. Reading ps and got by one index relies on lines() giving
      // one line per problem in the same order.
      if (got[i].find("within 3 tiles") == std::string::npos) continue;
      EXPECT_TRUE(ps[i].warning) << got[i];
      // The null test must come first, since find() may not be given a null pointer. Each line
      // adds 0 or 1, and the check for exactly 1 below also catches a landing reported twice.
      found += c.message && got[i].find(c.message) != std::string::npos;
      if (!c.message) ADD_FAILURE() << got[i];
    }
    if (c.message) {
      EXPECT_EQ(found, 1) << "expected: " << c.message << "\ngot:\n" << toolkittest::joined(got);
    }
  }
}

TEST_F(CheckTest, DataFilesThatAreShortOrMissingAreProblems) {
  testsupport::TempDir dir;
  auto w = toolkittest::smallworld();
  std::string error;
  ASSERT_TRUE(writedata(dir.path(), *w, &error)) << error;
  // Must come after writedata(), which writes the full file that this cuts to 100 bytes. The
  // 116004 in the message is a 4-byte counter and 116000 bytes of spell records.
  toolkittest::write(dir.path() + "/Magic.ovd", std::string(100, '\0'));
  std::remove((dir.path() + "/Quests.ovd").c_str());
  std::vector<std::string> got = toolkittest::lines(checkdata(dir.path()));
  // The whole line has to be equal here, unlike the match on a line's start in the source test.
  auto has = [&](const std::string& m) {
    for (const std::string& l : got)
      if (l == m) return true;
    return false;
  };
  EXPECT_TRUE(has("Quests.ovd: is missing")) << toolkittest::joined(got);
  EXPECT_TRUE(has("Magic.ovd: is 100 bytes long; its layout is 116004 (the records past its end are read as zero)"))
      << toolkittest::joined(got);
}

}  // namespace
