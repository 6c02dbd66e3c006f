// The people pass: drawing, where people may step, pursuit, the shared strike counter, the
// no-step-back rule, deaths with their experience and moved placements, the bounty; and who
// stands (or lies) in front of the player.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "people/peoplefixture.h"

using namespace game;
using peopletest::PeopleTest;
using peopletest::framecolour;

namespace {

class BehaviourTest : public PeopleTest {
 protected:
  // Runs the people pass n times; the strike animations it starts run on the virtual clock.
  void passes(int n) {
    for (int i = 0; i < n; ++i) updatenpcs();
  }
  static int col(int k) { return people.Peoples[k].x / TILE; }
  static int row(int k) { return people.Peoples[k].y / TILE; }
};

int yellow() { return makecol(255, 255, 0); }

}  // namespace

TEST_F(BehaviourTest, DrawsTheLivingSmallAndTurnedAndTheDeadAsTheirBodyFrame) {
  npc(1, 10, 0, 1, 3);
  npc(2, 0, 0);
  place(2, 1, 11, 1);
  place(4, 1, 37, 2);
  build();
  people.Peoples[0].facing = 1;
  updatenpcs();
  // Alive: frame NPC.type of the people sheet, centred in the tile, turned a quarter
  // clockwise (the top-left marker is now top right).
  EXPECT_EQ(at(2 * 80 + 385 + 15, 80 + 75 + 15), framecolour(1, 3));
  EXPECT_EQ(at(2 * 80 + 385 + 27, 80 + 75 + 2), yellow());
  EXPECT_NE(at(2 * 80 + 385 + 2, 80 + 75 + 2), yellow());
  // A body: activator frame placement + 1, over the whole tile.
  EXPECT_EQ(at(4 * 80 + 360 + 40, 80 + 50 + 40), framecolour(2, 38));
}

TEST_F(BehaviourTest, OnlyPeopleWhoseTileIsInTheViewAreDrawn) {
  makecell(12, 7);
  npc(1, 10, 0, 1, 3);
  place(0, 0, 11, 1);
  place(8, 0, 11, 1);
  build();
  world.x = 80;  // the view starts at column 1
  clear_to_color(shell.buffer, 0);
  updatenpcs();
  EXPECT_EQ(at(8 * 80 - 80 + 385 + 15, 75 + 15), framecolour(1, 3));
  // Column 0 lies left of the view: it is not drawn where it would have shown, outside it.
  EXPECT_EQ(at(0 - 80 + 385 + 15, 75 + 15), 0);
}

TEST_F(BehaviourTest, DrawnpcDrawsEveryoneButOne) {
  npc(1, 10, 0, 1, 3);
  place(1, 1, 11, 1);
  place(3, 1, 11, 1);
  build();
  drawnpc(0);
  EXPECT_EQ(at(80 + 385 + 15, 80 + 75 + 15), 0);
  EXPECT_EQ(at(3 * 80 + 385 + 15, 80 + 75 + 15), framecolour(1, 3));
}

// --- where people may step ---

struct StepCase {
  const char* what;
  int layer;  // 0 own ground, 1 static ahead, 2 activator ahead, 3 ground ahead
  int value;
  int direction;
  int allowed;
};

TEST_F(BehaviourTest, PeoplecolFollowsThePeoplesBlockingTable) {
  const StepCase cases[] = {
      {"open ground right", 0, 0, 1, 1},
      {"open ground left", 0, 0, 2, 1},
      {"open ground down", 0, 0, 3, 1},
      {"open ground up", 0, 0, 4, 1},
      {"wall east of own tile", 0, 2, 1, 0},
      {"wall west of own tile", 0, 1, 2, 0},
      {"wall south of own tile", 0, 4, 3, 0},
      {"wall north of own tile", 0, 22, 4, 0},
      {"a west wall does not stop a step east", 0, 1, 1, 1},
      {"frame 40 has walls for the player only", 0, 40, 1, 1},
      {"boulder ahead", 1, 1, 1, 0},
      {"table ahead", 1, 8, 3, 0},
      {"a barrel stops the player, not people", 1, 9, 1, 1},
      {"bed ahead", 2, 1, 2, 0},
      {"stool ahead", 2, 3, 4, 0},
      {"chest ahead", 2, 10, 1, 0},
      {"a door is walked through", 2, 6, 1, 1},
      {"ore is walked through", 2, 15, 1, 1},
      {"another placement is walked through", 2, 11, 1, 1},
      {"deep water ahead", 3, 24, 1, 0},
      {"solid stone ahead", 3, 27, 4, 0},
  };
  for (const StepCase& c : cases) {
    makecell(8, 7);
    Cell& cell = curcell();
    int own = 3 * 8 + 3;
    int ahead = own + (c.direction == 1 ? 1 : c.direction == 2 ? -1 : c.direction == 3 ? 8 : -8);
    if (c.layer == 0) cell.tileMap[own] = c.value;
    if (c.layer == 1) cell.staticMap[ahead] = c.value;
    if (c.layer == 2) cell.activatorMap[ahead] = c.value;
    if (c.layer == 3) cell.tileMap[ahead] = c.value;
    people.Peoples[0] = People{3 * 80, 3 * 80, 1, 0, 0, 1, own};
    people.npcturn = 0;
    EXPECT_EQ(peoplecol(c.direction), c.allowed) << c.what;
  }
}

TEST_F(BehaviourTest, PeoplecolRefusesStepsOffTheGridAndStrangeCalls) {
  struct Edge {
    int col, row, direction;
  } edges[] = {{7, 3, 1}, {0, 3, 2}, {3, 6, 3}, {3, 0, 4}};
  for (const Edge& e : edges) {
    people.Peoples[0] = People{e.col * 80, e.row * 80, 1, 0, 0, 1, 0};
    people.npcturn = 0;
    EXPECT_EQ(peoplecol(e.direction), 0) << e.col << "," << e.row << " dir " << e.direction;
  }
  people.Peoples[0] = People{3 * 80, 3 * 80, 1, 0, 0, 1, 0};
  EXPECT_EQ(peoplecol(5), 0);
  people.npcturn = NOBODY;
  EXPECT_EQ(peoplecol(1), 0);
}

// --- pursuit ---

TEST_F(BehaviourTest, APeacefulPersonNeverMoves) {
  npc(1, 10, 0);
  place(1, 0, 11, 1);  // next to the player
  place(3, 3, 11, 1);
  build();
  passes(20);
  EXPECT_EQ(people.Peoples[0].x, 80);
  EXPECT_EQ(people.Peoples[0].y, 0);
  EXPECT_EQ(people.Peoples[1].x, 240);
  EXPECT_EQ(people.Peoples[1].y, 240);
  EXPECT_EQ(plays("swing.wav"), 0);
}

TEST_F(BehaviourTest, AHostilePersonApproachesOneTileAFrameUntilNextToThePlayer) {
  npc(1, 10, 1);
  place(3, 3, 11, 1);  // 240 pixels away on both axes
  build();
  int lastcol = 3, lastrow = 3;
  for (int i = 0; i < 5; ++i) {
    updatenpcs();
    int moved = std::abs(col(0) - lastcol) + std::abs(row(0) - lastrow);
    EXPECT_EQ(moved, 1) << "frame " << i;
    lastcol = col(0);
    lastrow = row(0);
  }
  // Horizontal steps come first, then vertical ones, never onto the player's tile.
  EXPECT_EQ(col(0), 0);
  EXPECT_EQ(row(0), 1);
  updatenpcs();
  EXPECT_EQ(col(0), 0);
  EXPECT_EQ(row(0), 1);
}

TEST_F(BehaviourTest, PursuitReachesStrictlyLessThan320PixelsOnEachAxis) {
  struct Case {
    int col, row;
    bool moves;
  } cases[] = {{3, 0, true}, {4, 0, false}, {4, 1, false}, {0, 4, false},
               {2, 4, false}, {3, 3, true}, {0, 3, true}};
  for (const Case& c : cases) {
    std::memset(world.Cells[0].activatorMap, 0, sizeof world.Cells[0].activatorMap);
    npc(1, 10, 1);
    place(c.col, c.row, 11, 1);
    build();
    people.Peoples[0].lastMove = 0;
    updatenpcs();
    bool moved = col(0) != c.col || row(0) != c.row;
    EXPECT_EQ(moved, c.moves) << c.col << "," << c.row;
  }
}

TEST_F(BehaviourTest, ADiagonalNeighbourStepsSidewaysFirst) {
  npc(1, 10, 1);
  place(1, 1, 11, 1);
  build();
  updatenpcs();
  EXPECT_EQ(col(0), 0);
  EXPECT_EQ(row(0), 1);
  EXPECT_EQ(people.Peoples[0].facing, 3);
  EXPECT_EQ(people.Peoples[0].lastMove, 2);
}

TEST_F(BehaviourTest, TwoHostileNeighboursShareOneStrikeEverySixFrames) {
  standat(3, 3, 1);
  npc(1, 10, 1, 2);
  npc(2, 10, 1, 2);
  place(2, 3, 11, 1);
  place(4, 3, 11, 2);
  build();
  std::vector<int> strikes;
  for (int frame = 1; frame <= 18; ++frame) {
    int before = plays("swing.wav");
    updatenpcs();
    int now = plays("swing.wav");
    EXPECT_LE(now - before, 1) << "frame " << frame;
    if (now > before) strikes.push_back(frame);
  }
  EXPECT_EQ(strikes, (std::vector<int>{6, 12, 18}));
  // The first in slot order took every strike and turned to face the player; neither moved.
  EXPECT_EQ(people.Peoples[0].facing, 1);
  EXPECT_EQ(col(0), 2);
  EXPECT_EQ(col(1), 4);
}

TEST_F(BehaviourTest, APersonNeverStepsStraightBackUnlessStuck) {
  struct Case {
    const char* what;
    bool blockright, blockup, blockdown;
    int col, row, lastMove;  // after one frame
  } cases[] = {
      {"right is open: it goes on right", false, false, false, 6, 3, 1},
      {"right blocked: up", true, false, false, 5, 2, 4},
      {"right and up blocked: down", true, true, false, 5, 4, 3},
      {"all but the way back blocked: stays, forgets its step", true, true, true, 5, 3, 0},
  };
  for (const Case& c : cases) {
    makecell(8, 7);
    standat(2, 3, 1);
    npc(1, 10, 1);
    place(5, 3, 11, 1);
    Cell& cell = curcell();
    if (c.blockright) cell.staticMap[3 * 8 + 6] = 1;
    if (c.blockup) cell.staticMap[2 * 8 + 5] = 1;
    if (c.blockdown) cell.staticMap[4 * 8 + 5] = 1;
    build();
    people.Peoples[0].lastMove = 1;  // its last step was to the right
    updatenpcs();
    EXPECT_EQ(col(0), c.col) << c.what;
    EXPECT_EQ(row(0), c.row) << c.what;
    EXPECT_EQ(people.Peoples[0].lastMove, c.lastMove) << c.what;
  }
  // Stuck last frame: now the step left is taken.
  updatenpcs();
  EXPECT_EQ(col(0), 4);
  EXPECT_EQ(people.Peoples[0].lastMove, 2);
}

// --- deaths ---

TEST_F(BehaviourTest, AKillGivesItsExperienceAndAtMostOneLevel) {
  struct Case {
    int level, experience, after, newlevel;
  } cases[] = {
      {3, 0, 750, 1},
      {3, 5300, 6050, 2},  // 6050 - 3000 > 2999
      {3, 8300, 9050, 2},  // past two thresholds: still one level
      {0, 5000, 5000, 1},
  };
  for (const Case& c : cases) {
    headless::start();
    data.Players.level = 1;
    data.Players.experience = c.experience;
    npc(1, 10, 0, c.level);
    place(2, 2, 11, 1);
    build();
    people.NPCs[1].health = 0;
    updatenpcs();
    EXPECT_EQ(people.Peoples[0].state, 0);
    EXPECT_EQ(data.Players.experience, c.after) << c.experience;
    EXPECT_EQ(data.Players.level, c.newlevel) << c.experience;
    // Without the panel picture the level-up is told in a message box.
    std::vector<std::string> want;
    if (c.newlevel == 2) want.push_back("You have risen to level 2");
    EXPECT_EQ(headless::messages(), want);
    updatenpcs();  // a body never dies twice
    EXPECT_EQ(data.Players.experience, c.after);
  }
}

TEST_F(BehaviourTest, TwoPlacementsOfOneRecordDieTogetherAndEachGivesExperience) {
  npc(1, 10, 0, 2);
  place(1, 1, 11, 1);
  place(5, 5, 28, 1);
  build();
  people.NPCs[1].health = -3;
  updatenpcs();
  EXPECT_EQ(people.Peoples[0].state, 0);
  EXPECT_EQ(people.Peoples[1].state, 0);
  EXPECT_EQ(data.Players.experience, 1000);
}

TEST_F(BehaviourTest, AFallenPersonsPlacementMovesToWhereItFell) {
  struct Case {
    const char* what;
    int fellcol, fellrow;
    int there, thereref;  // what the tile it fell on holds beforehand
    int wantsource, wantthere, wantthereref;
  } cases[] = {
      {"on an empty tile: the body lies there", 4, 2, 0, 0, 0, 11, 7},
      {"on a door: the door stays, the body is gone", 4, 2, 6, 3, 0, 6, 3},
      {"on its own tile: nothing changes", 2, 2, 11, 7, 11, 11, 7},
      {"off the grid: nothing changes", -1, 2, 0, 0, 11, 0, 0},
  };
  for (const Case& c : cases) {
    makecell(8, 7);
    npc(7, 10, 0, 1);
    place(2, 2, 11, 7);
    int d = 2 * 8 + 4;
    if (c.fellcol == 4) {
      world.Cells[0].activatorMap[d] = c.there;
      world.Cells[0].refMap[d] = c.thereref;
    }
    build();
    people.Peoples[0].x = c.fellcol * 80;
    people.Peoples[0].y = c.fellrow * 80;
    people.NPCs[7].health = 0;
    updatenpcs();
    int s = 2 * 8 + 2;
    EXPECT_EQ(world.Cells[0].activatorMap[s], c.wantsource) << c.what;
    EXPECT_EQ(world.Cells[0].refMap[s], c.wantsource ? 7 : 0) << c.what;
    if (c.fellcol == 4) {
      EXPECT_EQ(world.Cells[0].activatorMap[d], c.wantthere) << c.what;
      EXPECT_EQ(world.Cells[0].refMap[d], c.wantthereref) << c.what;
    }
    // The work map keeps the cell's pairing of slots and placements while it is current.
    EXPECT_EQ(world.actmap[s], 11) << c.what;
  }
}

// A person who fell on a door left no body, and their placement went with them. A load of a
// game from before the death has them alive: they stand on their tile again (or, when a
// body has been laid there since, on the nearest tile holding nothing), and no other tile of
// the cell changes. A load of a game in which they are dead leaves them gone, and a later
// load of one in which they live still brings them back.
TEST_F(BehaviourTest, ALoadBringsBackThoseWhoFellWhereNoBodyCouldLie) {
  struct Case {
    const char* what;
    bool tiletaken;  // a body laid on the placement tile since
    int wantat;
  } cases[] = {
      {"their own tile", false, 2 * 8 + 2},
      {"the nearest free tile, theirs taken", true, 1 * 8 + 2},
  };
  const int s = 2 * 8 + 2, door = 2 * 8 + 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetpeople();
    makecell(8, 7);
    npc(7, 10, 0, 1);
    place(2, 2, 11, 7);
    place(4, 2, 6, 3);  // a door (record 3)
    build();
    std::vector<unsigned char> alive(saveimage(), saveimage() + SAVESIZE);
    // Killed on the door tile.
    people.Peoples[0].x = 4 * 80;
    people.Peoples[0].y = 2 * 80;
    people.NPCs[7].health = 0;
    updatenpcs();
    ASSERT_EQ(world.Cells[0].activatorMap[s], 0);
    std::vector<unsigned char> dead(saveimage(), saveimage() + SAVESIZE);
    if (c.tiletaken) place(2, 2, 12, 9);
    Cell before = world.Cells[0];

    ASSERT_TRUE(loadimage(dead.data(), SAVESIZE));
    EXPECT_EQ(std::memcmp(&before, &world.Cells[0], sizeof before), 0) << "dead in the loaded game";
    ASSERT_TRUE(loadimage(alive.data(), SAVESIZE));
    Cell want = before;
    want.activatorMap[c.wantat] = 11;
    want.refMap[c.wantat] = 7;
    EXPECT_EQ(std::memcmp(&want, &world.Cells[0], sizeof want), 0);
    EXPECT_EQ(world.Cells[0].activatorMap[door], 6);
    // Once back, a further load brings nobody twice.
    ASSERT_TRUE(loadimage(alive.data(), SAVESIZE));
    EXPECT_EQ(std::memcmp(&want, &world.Cells[0], sizeof want), 0) << "placed twice";
    build();
    EXPECT_EQ(people.Peoples[0].state, 1);  // the first placement of the cell
    EXPECT_EQ(people.Peoples[0].npc, 7);
  }
}

// --- the bounty ---

class BountyTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    // Holding Esc ends a conversation.
    testsupport::runscript("0 down ESC\n+300 up ESC\n600000 end\n");
    npc(BOUNTYGUARD, 20, 2, 2, npctype::guard);
    npc(150, 20, 2, 2, npctype::guard);
    npc(250, 20, 2, 2, npctype::guard);
    npc(9, 20, 2, 2, npctype::merchant);
    place(1, 0, 28, BOUNTYGUARD);
    build();
    people.attackcount = 10;
  }
};

TEST_F(BountyTest, AGuardTakesTheBountyWhenThePlayerCanPay) {
  data.Players.gold = 80;
  data.Players.bounty = 50;
  updatenpcs();
  EXPECT_EQ(data.Players.gold, 30);
  EXPECT_EQ(data.Players.bounty, 0);
  EXPECT_EQ(people.NPCs[BOUNTYGUARD].hostility, 0);
  EXPECT_EQ(people.NPCs[150].hostility, 0);  // every guard of records 0..199
  EXPECT_EQ(people.NPCs[250].hostility, 2);
  EXPECT_EQ(people.NPCs[9].hostility, 2);    // not a guard
  EXPECT_EQ(plays("swing.wav"), 0);
  EXPECT_EQ(people.Peoples[0].facing, 3);    // turned to the player
  EXPECT_GE(headless::frames(), 1);   // the backdrop was shown
  passes(10);
  EXPECT_EQ(people.Peoples[0].x, 80);        // no longer hunting
}

TEST_F(BountyTest, AGuardFightsWhenThePlayerCannotPay) {
  data.Players.gold = 20;
  data.Players.bounty = 50;
  updatenpcs();
  EXPECT_EQ(data.Players.gold, 20);
  EXPECT_EQ(data.Players.bounty, 50);
  EXPECT_EQ(people.NPCs[BOUNTYGUARD].hostility, 1);
  EXPECT_EQ(plays("swing.wav"), 0);
  updatenpcs();  // the strike counter still allows it
  EXPECT_EQ(plays("swing.wav"), 1);
}

// Gold is checked before the guard's conversation and the bounty taken after it: a bribe in
// between leaves less gold than the bounty. It is taken as far as the gold reaches, never
// below 0, and what is still owed stays owed (the guards keep hunting for it).
TEST_F(BountyTest, ABribeDuringTheBountyNeverLeavesTheGoldBelowZero) {
  struct Case {
    int gold, bounty;
    const char* bribe;
    int goldafter, owed, guard;
  } cases[] = {
      {100, 60, "bribe 100", 0, 60, 2},
      {120, 100, "bribe 100", 0, 80, 2},
      {100, 50, "bribe 10", 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bribe) + " with " + std::to_string(c.gold));
    npc(BOUNTYGUARD, 20, 2, 2, npctype::guard);
    npc(150, 20, 2, 2, npctype::guard);
    build();
    people.attackcount = 10;
    data.Players.gold = c.gold;
    data.Players.bounty = c.bounty;
    testsupport::runscript(std::string("100 type ") + c.bribe +
                           "\n+50 tap ENTER\n+3000 down ESC\n+300 up ESC\n600000 end\n");
    updatenpcs();
    EXPECT_EQ(data.Players.gold, c.goldafter);
    EXPECT_EQ(data.Players.bounty, c.owed);
    EXPECT_EQ(people.NPCs[BOUNTYGUARD].hostility, c.guard);
    EXPECT_EQ(people.NPCs[150].hostility, c.guard);
  }
}

// --- in front of the player ---

TEST_F(BehaviourTest, SeenpcFindsTheLivingAndCheckdeadTheDeadOnTheSameTile) {
  standat(0, 0, 1);
  EXPECT_EQ(seenpc(), NOBODY);
  EXPECT_EQ(checkdead(), NOBODY);
  people.Peoples[0] = People{80, 0, 0, 0, 0, 1, 1};  // a body
  people.Peoples[1] = People{80, 0, 1, 0, 0, 2, 1};  // alive, same tile
  for (int k = 2; k < CELLPEOPLE; ++k) people.Peoples[k].x = people.Peoples[k].y = 1;
  EXPECT_EQ(seenpc(), 1);
  EXPECT_EQ(checkdead(), 0);
  data.Players.direction = 3;  // now facing an empty tile
  EXPECT_EQ(seenpc(), NOBODY);
  EXPECT_EQ(checkdead(), NOBODY);
  data.Players.direction = 0;  // not a direction
  EXPECT_EQ(seenpc(), NOBODY);
  // Only slots 0..99 are looked at.
  data.Players.direction = 1;
  people.Peoples[0] = people.Peoples[1] = People{1, 1, 0, 0, 0, 0, 0};
  people.Peoples[100] = People{80, 0, 1, 0, 0, 2, 1};
  EXPECT_EQ(seenpc(), NOBODY);
}
