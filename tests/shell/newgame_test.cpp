// Character creation: the name and sex prompts, the female sheets, the race list with its
// preview and confirmation, the class lines, and the starting record.
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/screenfixture.h"
#include "shell/shell.h"
#include "support/clicks.h"
#include "world/world.h"

using namespace game;
using testsupport::runscript;

namespace {

constexpr int waiting = -1;

// Clicks at the places' centres: a race's row, the answer buttons, class line k.
const std::string dwarf = testsupport::click(places::chara_dwarf);
const std::string elf = testsupport::click(places::chara_elf);
const std::string yes = testsupport::click(places::noyes_yes);
const std::string no = testsupport::click(places::noyes_no);
std::string classline(int k) { return testsupport::click(places::chara_pick0 + k); }

class NewGameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The start-up values creation keeps.
    data.Players.level = 1;
    data.Players.health = data.Players.maxHealth = 30;
    data.Players.torsoFrame = data.Players.legsFrame = data.Players.feetFrame = 1;
    data.Players.selectedSpell = 1;
    data.Players.posX = data.Players.posY = 25;
  }
  // Runs creation: typed name keys, then the sex keys, then mouse steps, 300 ms apart.
  int create(const std::string& name, const std::string& sex,
             const std::vector<std::string>& clicks) {
    std::string s = "300 type " + name + "\n+20 tap ENTER 20\n+50 type " + sex + "\n";
    for (const std::string& c : clicks) s += "+300 " + c + "\n";
    s += "+300 end\n";
    runscript(s);
    try {
      return newgame();
    } catch (const headless::ScriptEnd&) {
      return waiting;
    }
  }
};

}  // namespace

TEST_F(NewGameTest, ADwarfKnightStartsWithItsRaceAndClassValues) {
  ASSERT_EQ(create("Borin", "m", {"tap ESC", dwarf, yes, classline(3)}), 1);
  const Player& p = data.Players;
  EXPECT_STREQ(p.name, "Borin");
  EXPECT_EQ(p.sex, 0);
  EXPECT_EQ(p.race, 3);
  EXPECT_STREQ(p.raceName, "Dwarf");
  EXPECT_EQ(p.classIndex, 3);
  EXPECT_STREQ(p.className, "Knight");
  EXPECT_EQ(p.strength, 70);
  EXPECT_EQ(p.strengthMod, 11);
  EXPECT_EQ(p.agility, 30);
  EXPECT_EQ(p.agilityMod, 1);
  EXPECT_EQ(p.wisdomMod, 6);
  EXPECT_EQ(p.health, 80);
  EXPECT_EQ(p.maxHealth, 80);
  EXPECT_EQ(p.mana, 120);
  EXPECT_EQ(p.maxMana, 120);
  const int majors[8] = {Bludgeoning, Craft, Slash, Rider, Armor, Block, Mine, Healing};
  const int values[8] = {50, 50, 45, 40, 35, 30, 30, 25};
  int expect[SKILLS];
  for (int& v : expect) v = 10;
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(p.majorSkills[k], majors[k]);
    expect[majors[k]] = values[k];
  }
  for (int s = 0; s < SKILLS; ++s) EXPECT_EQ(p.skills[s], expect[s]) << skillnames[s];
  EXPECT_EQ(p.gold, 10);
  ASSERT_EQ(p.knownSpellCount, 4);
  EXPECT_EQ(p.knownSpells[0], 0);
  EXPECT_EQ(p.knownSpells[1], 1);
  EXPECT_EQ(p.knownSpells[2], 4);
  EXPECT_EQ(p.knownSpells[3], 5);
  EXPECT_EQ(p.selectedSpell, 0);
  ASSERT_EQ(p.questCount, 2);
  EXPECT_EQ(p.activeQuests[0], 1);
  EXPECT_EQ(p.activeQuests[1], 2);
  EXPECT_EQ(p.questStages[1], 0);
  EXPECT_EQ(shell.first, 1);
  // What creation does not name keeps its start-up value.
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.posX, 25);
  EXPECT_EQ(p.torsoFrame, 1);
}

TEST_F(NewGameTest, AWarriorsSecondBlockEndsAtTheLaterValue) {
  ASSERT_EQ(create("W", "m", {testsupport::click(places::chara_human), yes, classline(9)}), 1);
  EXPECT_STREQ(data.Players.className, "Warrior");
  EXPECT_EQ(data.Players.skills[Block], 25);
  EXPECT_EQ(data.Players.skills[Slash], 50);
  EXPECT_EQ(data.Players.majorSkills[3], Block);
  EXPECT_EQ(data.Players.majorSkills[7], Block);
  EXPECT_EQ(data.Players.health, 60);  // Human
  EXPECT_EQ(data.Players.mana, 140);
}

TEST_F(NewGameTest, TheNameTakesLettersAndSpacesUpToTwentySix) {
  const std::string az = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    const char* what;
    std::string typed;  // before Enter
    std::string expect;
  } cases[] = {
      {"enter first", "", ""},
      {"a 27th letter is ignored", az + "Q", az},
      {"letters, spaces, case", "Ann Lee", "Ann Lee"},
      {"digits and signs are ignored", "R2-d!2", "Rd"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(create(c.typed, "m", {dwarf, yes, classline(0)}), 1) << c.what;
    EXPECT_EQ(std::string(data.Players.name), c.expect) << c.what;
  }
  // Backspace removes the last letter, the 26th after an ignored 27th; nothing when empty.
  runscript("300 tap BACKSPACE 10\n+20 type " + az + "Q\n+20 tap BACKSPACE 10\n+20 type Z\n" +
            "+20 tap ENTER 10\n+50 type m\n+300 " + dwarf + "\n+300 " + yes + "\n+300 " +
            classline(0) + "\n+300 end\n");
  ASSERT_EQ(newgame(), 1);
  EXPECT_EQ(std::string(data.Players.name), az.substr(0, 25) + "Z");
}

TEST_F(NewGameTest, TheSexPromptTakesOnlyLowerCaseMOrF) {
  writefemalesheets();
  ASSERT_EQ(create("Ada", "MFf", {dwarf, yes, classline(4)}), 1);
  EXPECT_EQ(data.Players.sex, 1);
  // The female sheets replaced the male ones for the rest of the run.
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(getpixel(shell.heads[r], 5, 5), screens::colours().femaleheads[r]);
  EXPECT_EQ(getpixel(shell.equips[1], 5, 5), makecol(220, 150, 150));
  // The preview on the panel wears the Dwarf's female head.
  EXPECT_EQ(getpixel(shell.chara, 10 + 58 + 5, 10 + 7 + 5), screens::colours().femaleheads[3]);
}

TEST_F(NewGameTest, AManMadeAfterAWomanInTheSameRunWearsTheMaleSheetsAgain) {
  writefemalesheets();
  writemalesheets();
  ASSERT_EQ(create("Ada", "f", {dwarf, yes, classline(4)}), 1);
  ASSERT_EQ(create("Bo", "m", {dwarf, yes, classline(4)}), 1);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(getpixel(shell.heads[r], 5, 5), screens::colours().heads[r]);
  EXPECT_EQ(getpixel(shell.equips[1], 5, 5), makecol(150, 150, 220));
  EXPECT_EQ(getpixel(shell.chara, 10 + 58 + 5, 10 + 7 + 5), screens::colours().heads[3]);
}

TEST_F(NewGameTest, AMissingFemaleSheetEndsCreationWithItsMessageAndTheMenuComesBack) {
  writefemalesheets("FEheads.bmp");
  EXPECT_EQ(create("Ada", "f", {}), 0);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading FEheads.bmp file");

  // In the game's own screen: the graphics mode stays, the box is closed, and the main menu
  // is drawn again (a menu in text mode was a dead screen).
  ASSERT_TRUE(plat::set_graphics());
  runscript("20 " + testsupport::click(places::mainmenu_newgame, 50) + "\n400 type Ada\n+20 tap ENTER 20\n+50 type f\n"
            "+600 tap SPACE 50\n+600 end\n");
  EXPECT_THROW(mainmenu(), headless::ScriptEnd);
  EXPECT_FALSE(headless::in_text_mode());
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading FEheads.bmp file");
  EXPECT_EQ(screens::shown(430, 250), screens::colours().mainbutt) << "the menu is not back";
}

TEST_F(NewGameTest, NoGoesBackToTheRaceListAndTheNextPreviewReplacesTheFirst) {
  ASSERT_EQ(create("Eli", "m", {elf, no, "click 600 340", dwarf, yes, classline(1)}), 1);
  EXPECT_EQ(data.Players.race, 3);
  EXPECT_EQ(getpixel(shell.chara, 10 + 58 + 5, 10 + 7 + 5), screens::colours().heads[3]);
  EXPECT_EQ(data.Players.classIndex, 1);
  EXPECT_STREQ(data.Players.className, "Assassin");
}

TEST_F(NewGameTest, ClassLinesAreHitOnlyStrictlyBetweenTheirEdges) {
  struct Case {
    const char* what;
    const char* missed;  // a click that must choose nothing
    int k;               // the line clicked next
  } cases[] = {
      {"y = 416 lies between lines 0 and 1", "click 400 416", 2},
      {"y = 404 belongs to no line", "click 400 404", 0},
      {"x = 322 is left of the lines", "click 322 410", 0},
      {"x = 692 is right of the lines", "click 692 410", 0},
      {"y = 536 is below the last line", "click 400 536", 10},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(create("C", "m", {dwarf, yes, c.missed, classline(c.k)}), 1) << c.what;
    EXPECT_EQ(data.Players.classIndex, c.k) << c.what;
  }
  ASSERT_EQ(create("C", "m", {dwarf, yes, "click 400 417"}), 1);
  EXPECT_STREQ(data.Players.className, "Assassin");
  ASSERT_EQ(create("C", "m", {dwarf, yes, "click 691 535"}), 1);
  EXPECT_STREQ(data.Players.className, "Wizard");
}

TEST_F(NewGameTest, AConfirmingClickHeldDownDoesNotAlsoPickAClass) {
  // The yes button lies over the line of class 1; holding it must not choose that class.
  ASSERT_EQ(create("H", "m", {dwarf, "click 600 420 600", "move 600 420", "move 600 420",
                              classline(6)}),
            1);
  EXPECT_STREQ(data.Players.className, "Ranger");
}

TEST_F(NewGameTest, TheScreensShowThePromptsOnThePanel) {
  EXPECT_EQ(create("Mira", "", {}), waiting);
  EXPECT_EQ(screens::shown(315, 137), screens::colours().chara);
  EXPECT_TRUE(testsupport::textshown(487, 160, "Mira"));
  EXPECT_TRUE(testsupport::textshown(487, 184, "Hit 'm'-male, or 'f'-female"));

  EXPECT_EQ(create("Mira", "m", {dwarf}), waiting);
  EXPECT_TRUE(testsupport::textshown(487, 184, "Are you sure?"));
  EXPECT_EQ(screens::shown(489, 406), screens::colours().noyes);

  EXPECT_EQ(create("Mira", "m", {dwarf, yes}), waiting);
  EXPECT_TRUE(testsupport::textshown(487, 184, "Choose Class By Clicking"));
  EXPECT_TRUE(testsupport::textshown(322, 404 + 12 * 8, "Theif-the elites in stealth"));
  EXPECT_EQ(screens::shown(312 + 10 + 58 + 5, 134 + 10 + 7 + 5), screens::colours().heads[3]);
}

// Under "Are you sure?" the chosen race's figure is on the panel at once, with the pointer
// still where it clicked, and a race chosen after a "no" replaces the one before.
TEST_F(NewGameTest, TheChosenRacesFigureShowsAtOnceUnderAreYouSure) {
  struct Case {
    std::vector<std::string> clicks;
    int race;  // whose head the panel shows
  } cases[] = {{{elf}, 1}, {{dwarf}, 3}, {{elf, no, dwarf}, 3}, {{dwarf, no, elf}, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(create("Mira", "m", c.clicks), waiting);
    EXPECT_TRUE(testsupport::textshown(487, 184, "Are you sure?"));
    EXPECT_EQ(screens::shown(312 + 10 + 58 + 5, 134 + 10 + 7 + 5), screens::colours().heads[c.race])
        << c.clicks.size() << " clicks, race " << c.race;
  }
}
