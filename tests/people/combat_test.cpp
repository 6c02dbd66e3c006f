// Melee and ranged combat: the player's rolls and damage, the bow, a person's strike and the
// fifth-frame rule, the shield, the strike and bow animations, levelling and round().
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "people/peoplefixture.h"

using namespace game;
using peopletest::PeopleTest;
using peopletest::framecolour;

namespace {

class CombatTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    // Weapon frame 1: item 5, a blade; frame 3: item 6, a bow; ammunition frame 1: item 9.
    goods.wepnums[1] = 5;
    goods.Items[5].type = itemtype::melee;
    goods.Items[5].damage = 6;
    goods.wepnums[3] = 6;
    goods.Items[6].type = itemtype::ranged;
    goods.Items[6].damage = 20;
    goods.ammonums[1] = 9;
    goods.Items[9].type = itemtype::ammunition;
    goods.Items[9].damage = 3;
    goods.Items[0].damage = 2;  // bare hands
  }
  // Start-of-run clock readings: each seeds the rolls differently.
  static std::vector<long> seconds() {
    std::vector<long> s;
    for (long t = 1000000; t < 1000024; ++t) s.push_back(t);
    return s;
  }
  // A person of `level` with NPC record 1 next to the player (player on (1, 3) facing east).
  void foeinfront(int level, int health = 50, int hostility = 0) {
    standat(1, 3, 1);
    npc(1, health, hostility, level, 5);
    place(2, 3, 28, 1);
    build();
  }
};

}  // namespace

// --- the player's melee strike ---

TEST_F(CombatTest, SlashTenWithStrengthMinusFourAlwaysMisses) {
  data.Players.skills[Slash] = 10;
  data.Players.strengthMod = -4;
  data.Players.weaponFrame = 1;
  for (long t : seconds()) {
    foeinfront(1);
    headless::start(t);
    pattack();
    EXPECT_TRUE(people.hitdie == -4 || people.hitdie == -3) << people.hitdie;
    EXPECT_GE(people.blockdiet, 8);
    EXPECT_EQ(people.pdamage, 0);
    EXPECT_EQ(people.NPCs[1].health, 50);
    EXPECT_EQ(people.NPCs[1].hostility, 0);
    EXPECT_EQ(plays("armor.wav"), 1);
    EXPECT_EQ(plays("hit.wav"), 0);
  }
}

TEST_F(CombatTest, AHitDealsWeaponDamagePlusStrengthAndMakesTheTargetHostile) {
  struct Case {
    const char* what;
    int weaponFrame, strengthMod, level, damage;
  } cases[] = {
      {"blade 6, strength +2, level 3", 1, 2, 3, 8},
      {"bare hands: item 0's damage", 0, 1, 1, 3},
      {"a weapon frame outside the table is bare hands", 9999, 1, 1, 3},
      {"a target of level 0 defends with 8", 1, 0, 0, 6},
  };
  for (const Case& c : cases) {
    data.Players.skills[Slash] = 60;
    data.Players.weaponFrame = c.weaponFrame;
    data.Players.strengthMod = c.strengthMod;
    int hits = 0, misses = 0;
    for (long t : seconds()) {
      foeinfront(c.level);
      headless::start(t);
      pattack();
      EXPECT_EQ(world.attacktimer, 0);
      EXPECT_EQ(people.agnum, 0) << c.what;
      int top = c.level > 0 ? 8 + c.level - 1 : 8;
      EXPECT_TRUE(people.blockdiet >= 8 && people.blockdiet <= top)
          << c.what << ": " << people.blockdiet;
      if (people.hitdie > people.blockdiet) {
        ++hits;
        EXPECT_EQ(people.pdamage, c.damage) << c.what;
        EXPECT_EQ(people.NPCs[1].health, 50 - c.damage) << c.what;
        EXPECT_EQ(people.NPCs[1].hostility, 1) << c.what;
        EXPECT_EQ(plays("hit.wav"), 1) << c.what;
      } else {
        ++misses;
        EXPECT_EQ(people.pdamage, 0) << c.what;
        EXPECT_EQ(people.NPCs[1].health, 50) << c.what;
        EXPECT_EQ(people.NPCs[1].hostility, 0) << c.what;
        EXPECT_EQ(plays("armor.wav"), 1) << c.what;
      }
    }
    EXPECT_GT(hits, 0) << c.what;
    EXPECT_GT(misses, 0) << c.what;
  }
}

// The player may walk while their strike runs; one who walks out of the cell with it hits
// nobody (the target's slot then held a person of the new cell, who took the blow and
// turned hostile), and the strike ends there.
TEST_F(CombatTest, AStrikeWalkedOutOfTheCellHitsNobody) {
  data.Players.skills[Slash] = 100;
  data.Players.strengthMod = 20;  // every strike lands where it is struck
  data.Players.weaponFrame = 1;
  for (long t : seconds()) {
    makecell(8, 7);
    world.Cells[0].west = 2;
    world.Cells[2] = world.Cells[0];
    world.Cells[2].west = 0;
    npc(2, 50, 0, 1, 5);
    world.Cells[2].activatorMap[3 * 8 + 6] = 28;  // slot 0 of the cell to the west
    world.Cells[2].refMap[3 * 8 + 6] = 2;
    npc(1, 50, 0, 1, 5);
    place(1, 3, 28, 1);
    build();
    standat(0, 3, 1);  // on the west edge, the foe in front
    headless::start(t);
    headless::set_key(KEY_A, true);
    pattack();
    headless::set_key(KEY_A, false);
    EXPECT_EQ(world.CurCell, 2);
    EXPECT_EQ(people.NPCs[1].health, 50);
    EXPECT_EQ(people.NPCs[2].health, 50) << "the person in the same slot of the new cell";
    EXPECT_EQ(people.NPCs[2].hostility, 0);
    EXPECT_LT(headless::frames(), 7) << "the strike ended with the cell";
  }
}

TEST_F(CombatTest, AStrikeAtNobodySwingsSevenFramesWithoutAFifthFrameSound) {
  standat(1, 3, 1);
  build();
  data.Players.weaponFrame = 1;
  pattack();
  EXPECT_EQ(people.agnum, NOBODY);
  EXPECT_EQ(plays("swing.wav"), 1);
  EXPECT_EQ(plays("hit.wav") + plays("armor.wav"), 0);
  EXPECT_EQ(headless::frames(), 7);
  EXPECT_GE(headless::now_ms(), 7 * (shell.speed / 2));
}

// --- the bow ---

TEST_F(CombatTest, TheBowDealsItsDamageWithoutARoll) {
  struct Case {
    int ranged, damage;
  } cases[] = {
      {40, 5},    // 20 / (25 - 10) = 1, + agility 1, + arrows 3
      {100, 24},  // the divisor would be 0: it stays at 1
      {160, 24},  // and would be negative
  };
  for (const Case& c : cases) {
    standat(0, 3, 1);
    npc(1, 50, 0, 3);
    place(3, 3, 11, 1);  // three tiles ahead, in line
    build();
    headless::start();
    data.Players.weaponFrame = 3;
    data.Players.ammoFrame = 1;
    data.Players.agilityMod = 1;
    data.Players.skills[Ranged] = c.ranged;
    int victim = findtarget();
    pattack();
    EXPECT_EQ(people.pdamage, c.damage) << c.ranged;
    EXPECT_EQ(world.attacktimer, 0);
    // 7 frames of drawing the bow, 5 of the arrow's flight.
    EXPECT_EQ(headless::frames(), 12);
    if (victim == NOBODY) continue;  // the line-of-fire lookup is not built in this tree
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(people.NPCs[1].health, 50 - c.damage);
    EXPECT_EQ(people.NPCs[1].hostility, 1);
  }
}

// Shooting west at the wolf next to the player: the merchant far down the row, earlier in
// the table, stays unhurt and friendly; with a wall between, even a lone merchant is safe.
TEST_F(CombatTest, AShotHitsTheNearestInLineAndNobodyBehindAWall) {
  struct Case {
    const char* what;
    bool wolf, wall;
    int wolfhealth, merchanthealth;
  } cases[] = {
      {"the wolf before the merchant", true, false, 45, 50},
      {"the wolf, a wall behind it", true, true, 45, 50},
      {"the merchant alone, behind a wall", false, true, 50, 50},
      {"the merchant alone, in the open", false, false, 50, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makecell(8, 7);
    standat(6, 3, 2);
    npc(1, 50, 0, 3);  // the merchant, slot 0 (the leftmost placement of the row)
    place(1, 3, 11, 1);
    npc(2, 50, 1, 3);  // the wolf
    if (c.wolf) place(5, 3, 11, 2);
    if (c.wall) world.Cells[0].staticMap[3 * 8 + 3] = 1;
    build();
    headless::start();
    data.Players.weaponFrame = 3;
    data.Players.ammoFrame = 1;
    data.Players.agilityMod = 1;
    data.Players.skills[Ranged] = 40;  // 5 damage
    pattack();
    EXPECT_EQ(people.NPCs[2].health, c.wolfhealth);
    EXPECT_EQ(people.NPCs[1].health, c.merchanthealth);
    EXPECT_EQ(people.NPCs[1].hostility, c.merchanthealth < 50 ? 1 : 0);
  }
}

TEST_F(CombatTest, ABowWithoutReadiedArrowsOnlyResetsTheTimer) {
  foeinfront(1);
  data.Players.weaponFrame = 3;
  data.Players.ammoFrame = 0;
  world.attacktimer = 99;
  people.pdamage = 77;
  pattack();
  EXPECT_EQ(world.attacktimer, 0);
  EXPECT_EQ(people.pdamage, 77);
  EXPECT_EQ(headless::frames(), 0);
  EXPECT_TRUE(headless::sounds().empty());
  EXPECT_EQ(people.NPCs[1].health, 50);
}

TEST_F(CombatTest, TheArrowFliesAwayFromThePlayerInItsFacingDirection) {
  // The left button is still held when the bow is drawn: the flight waits for its release.
  testsupport::runscript("0 press 1\n3000 release 1\n600000 end\n");
  standat(1, 3, 1);
  build();
  rangedanim(5, 160, 240);
  EXPECT_GE(headless::now_ms(), 3000 + 5 * 150);
  // The last flight frame: the arrow is in the fifth tile from the front tile, (6, 3).
  int shaft = makecol(150, 100, 50);
  EXPECT_EQ(at(6 * 80 + 400, 3 * 80 + 90), shaft);
  EXPECT_NE(at(2 * 80 + 400, 3 * 80 + 90), shaft);
  // Facing north from (3, 5), it flies up the column.
  standat(3, 5, 4);
  testsupport::runscript("600000 end\n");
  rangedanim(5, 240, 320);
  EXPECT_EQ(at(3 * 80 + 400, 0 * 80 + 90), shaft);
  EXPECT_NE(at(3 * 80 + 400, 4 * 80 + 90), shaft);
}

// --- a person's strike ---

class StrikeTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    shell.difficulty = 5;
    data.Players.health = data.Players.maxHealth = 30;
    data.Players.level = 1;
    data.Players.armorClass = 0;
    data.Players.agilityMod = 0;  // defence sum 2
  }
  // The striker: NPC record 1 of `level` on (2, 3) facing the player on (1, 3).
  void striker(int level, int col = 2) {
    standat(1, 3, 1);
    npc(1, 20, 1, level);
    place(col, 3, 28, 1);
    build();
    people.Peoples[0].facing = 3;
  }
};

TEST_F(StrikeTest, AnUnblockedHitCostsOneAtOnceAndDifficultyPlusLevelAtTheFifthFrame) {
  struct Case {
    int level, health;  // health 30 after a hit
  } cases[] = {
      {4, 22},  // 1 at once, then trunc(29 - (5 + 4 / 2.5)) = trunc(22.4)
      {3, 22},  // trunc(29 - 6.2)
      {8, 20},  // trunc(29 - 8.2)
  };
  for (const Case& c : cases) {
    int hits = 0;
    for (long t : seconds()) {
      striker(c.level);
      data.Players.health = 30;
      headless::start(t);
      attackplayer(0);
      EXPECT_TRUE(people.hitdie >= 0 && people.hitdie < 2 * c.level) << people.hitdie;
      EXPECT_EQ(people.clevel, c.level);
      EXPECT_EQ(people.attackcount, 0);
      EXPECT_EQ(headless::frames(), 7);
      bool hit = people.hitdie > people.blockdie;
      hits += hit;
      EXPECT_EQ(data.Players.health, hit ? c.health : 30) << "level " << c.level;
      // The swing sounds at the start, the blow (or the parry) after five frames.
      const auto& s = headless::sounds();
      ASSERT_EQ(s.size(), 2u);
      EXPECT_EQ(s[0].name, "swing.wav");
      EXPECT_EQ(s[1].name, hit ? "hit.wav" : "armor.wav");
      long long waited = s[1].t_us - s[0].t_us;
      EXPECT_GE(waited, 5 * (shell.speed / 2) * 1000LL);
      EXPECT_LT(waited, 6 * (shell.speed / 2) * 1000LL);
    }
    EXPECT_GT(hits, 0) << "level " << c.level;
  }
}

TEST_F(StrikeTest, NoHarmAtTheFifthFrameWhenThePlayerIsNoLongerNextToTheStriker) {
  // The player has stepped aside: the striker stands two tiles away when the blow lands.
  int hits = 0;
  for (long t : seconds()) {
    striker(4, 3);
    data.Players.health = 30;
    headless::start(t);
    attackplayer(0);
    EXPECT_EQ(plays("armor.wav"), 1);
    EXPECT_EQ(plays("hit.wav"), 0);
    if (people.hitdie > people.blockdie) ++hits;
    EXPECT_EQ(data.Players.health,
              people.hitdie > people.blockdie ? 29 : 30);  // the point lost at once stays lost
  }
  EXPECT_GT(hits, 0);
}

TEST_F(StrikeTest, TheRaisedShieldStopsTheBlow) {
  data.Players.shieldFrame = 1;
  data.Players.agility = 40;
  int blocked = 0;
  for (long t : seconds()) {
    striker(4);
    data.Players.health = 30;
    testsupport::runscript("0 press 2\n600000 end\n");
    headless::start(t);
    attackplayer(0);
    blocked += people.hitdie > people.blockdie;
    EXPECT_EQ(data.Players.health, 30);
    EXPECT_EQ(plays("hit.wav"), 0);
    EXPECT_EQ(world.blockon, 0);  // lowered at the end of the strike
  }
  EXPECT_GT(blocked, 0);
}

TEST_F(StrikeTest, DivisorsTheDataMakesZeroNeitherCrashNorHit) {
  for (long t : seconds()) {
    // A striker of level 0 or less always misses.
    for (int level : {0, -3}) {
      striker(level);
      data.Players.health = 30;
      headless::start(t);
      attackplayer(0);
      EXPECT_EQ(people.hitdie, 0);
      EXPECT_EQ(data.Players.health, 30);
    }
    // A defence sum of 0 or less rolls 0.
    data.Players.agilityMod = -2;
    striker(3);
    data.Players.health = 30;
    headless::start(t);
    attackplayer(0);
    EXPECT_EQ(people.blockdie, 0);
    data.Players.agilityMod = -7;
    striker(3);
    headless::start(t);
    attackplayer(0);
    EXPECT_EQ(people.blockdie, 0);
    data.Players.agilityMod = 0;
  }
}

TEST_F(StrikeTest, TheStrikerLungesTurnedTowardThePlayerAndIsDrawnLarge) {
  striker(2);
  attackplayer(0);
  // The last frame (no lunge): frame 28 of the activator sheet on the striker's tile, and
  // no small picture of it.
  EXPECT_EQ(at(2 * 80 + 360 + 40, 3 * 80 + 50 + 40), framecolour(2, 28));
  EXPECT_GE(headless::now_ms(), 7 * (shell.speed / 2));
  EXPECT_EQ(people.npcturn, NOBODY);
}

// --- levelling ---

TEST_F(CombatTest, LevelUpRaisesSkillsVitalsAndMajorSkills) {
  struct Case {
    const char* what;
    int majors[8];
    int skill, want;  // one skill checked
  } cases[] = {
      {"a major skill rises by 5", {0, 1, 2, 3, 4, 5, 6, 7}, 4, 15},
      {"another skill by 2", {0, 1, 2, 3, 4, 5, 6, 7}, 20, 12},
      {"a skill listed twice rises twice", {1, 1, 2, 3, 4, 5, 6, 7}, 1, 18},
      {"a major skill number outside the skills is ignored", {99, -1, 2, 3, 4, 5, 6, 7}, 0, 12},
  };
  for (const Case& c : cases) {
    headless::start();
    for (int32_t& s : data.Players.skills) s = 10;
    std::memcpy(data.Players.majorSkills, c.majors, sizeof c.majors);
    data.Players.level = 4;
    data.Players.endurance = 35;
    data.Players.intelligence = 48;
    data.Players.health = 20;
    data.Players.maxHealth = 40;
    data.Players.mana = 5;
    data.Players.maxMana = 30;
    levelup();
    EXPECT_EQ(data.Players.level, 5);
    EXPECT_EQ(data.Players.skills[c.skill], c.want) << c.what;
    EXPECT_EQ(data.Players.health, 23);
    EXPECT_EQ(data.Players.maxHealth, 43);
    EXPECT_EQ(data.Players.mana, 9);
    EXPECT_EQ(data.Players.maxMana, 34);
    EXPECT_EQ(headless::messages(), std::vector<std::string>{"You have risen to level 5"});
  }
}

TEST_F(CombatTest, TheLevelUpPanelWaitsForEnter) {
  BITMAP* panel = create_bitmap(300, 60);
  clear_to_color(panel, makecol(90, 60, 30));
  save_bitmap("levelup.bmp", panel, nullptr);
  destroy_bitmap(panel);
  testsupport::runscript("2000 down ENTER\n+100 up ENTER\n+100 end\n");
  data.Players.level = 1;
  levelup();
  EXPECT_GE(headless::now_ms(), 2000);
  EXPECT_TRUE(headless::messages().empty());
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(getpixel(shown, 305, 355), makecol(90, 60, 30));
  // Some white text on the line "You have risen to level 2" at (340, 305).
  int white = 0;
  for (int px = 340; px < 560; ++px)
    for (int py = 305; py < 313; ++py) white += getpixel(shown, px, py) == makecol(255, 255, 255);
  EXPECT_GT(white, 50);
  EXPECT_EQ(shell.ui, nullptr);  // the panel was not kept

  // Without Enter it keeps waiting.
  testsupport::runscript("500 end\n");
  EXPECT_THROW(levelup(), headless::ScriptEnd);
}

TEST(RoundTest, CountsColumnsOfFour) {
  struct Case {
    int a, b, want;
  } cases[] = {{0, 4, 1}, {4, 4, 2}, {9, 4, 3}, {7, 4, 2}, {8, 4, 3}, {-1, 4, 1}};
  for (const Case& c : cases) EXPECT_EQ(game::round(c.a, c.b), c.want) << c.a << "/" << c.b;
}
