// Movement, facing and collision: the move test, the key priority, turning on a refused
// step, scrolling, passing a cell's edge, blocking, and the line-of-fire target.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "world/worldtest.h"

using namespace game;

namespace {

class MoveTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    makecell(1, 5, 5, 0, "Yard");
    enter(1, 2, 2);  // tile 12, in the middle
  }
  // Index of the tile next to (2, 2) in direction d of the 5 x 5 yard.
  static int ahead(int d) { return d == 1 ? 13 : d == 2 ? 11 : d == 3 ? 17 : 7; }
  int footsteps() const {
    int n = 0;
    for (const auto& e : headless::sounds()) n += e.what == 'p' && e.name == "footstep.wav";
    return n;
  }
};

TEST_F(MoveTest, BlockingTable) {
  enum Layer { Own, Ground, Static, Activator };
  struct Case { Layer layer; int value; bool east, west, south, north; } cases[] = {
      {Own, 8, true, false, false, false},     // a wall on the east side only
      {Own, 13, true, true, false, true},      // north, east and west walls
      {Own, 39, false, true, true, true},
      {Own, 54, false, false, false, true},
      {Own, 9, false, false, false, false},    // a floor
      {Ground, 24, true, true, true, true},    // water ahead
      {Ground, 27, true, true, true, true},
      {Ground, 8, false, false, false, false}, // walls ahead do not matter
      {Static, 1, true, true, true, true},
      {Static, 20, false, false, true, true},  // the fence stops north and south steps only
      {Static, 2, false, false, false, false},
      {Activator, 1, true, true, true, true},  // a bed
      {Activator, 27, true, true, true, true}, // the quest door
      {Activator, 19, false, false, false, false},  // the forge
      {Activator, 6, false, false, false, false},   // a door
      {Activator, 11, false, false, false, false},  // a placement blocks only by its person
  };
  for (auto c : cases) {
    for (int d = 1; d <= 4; ++d) {
      makecell(1, 5, 5);
      Cell& cell = world.Cells[1];
      int k = c.layer == Own ? 12 : ahead(d);
      int32_t* layer = c.layer == Static      ? cell.staticMap
                       : c.layer == Activator ? cell.activatorMap
                                              : cell.tileMap;
      layer[k] = c.value;
      updatetile();
      bool blocked = d == 1 ? c.east : d == 2 ? c.west : d == 3 ? c.south : c.north;
      EXPECT_EQ(collision(d), blocked ? 0 : 1)
          << "layer " << c.layer << " value " << c.value << " direction " << d;
    }
  }
  EXPECT_EQ(collision(0), 0);
  EXPECT_EQ(collision(5), 0);
  // The table as the artwork generator reads it.
  EXPECT_TRUE(groundwalls(8, 1));
  EXPECT_FALSE(groundwalls(8, 2));
  EXPECT_TRUE(groundsolid(26));
  EXPECT_TRUE(staticblocks(20, 4));
  EXPECT_FALSE(staticblocks(20, 1));
  EXPECT_TRUE(activatorblocks(18));
}

TEST_F(MoveTest, LivePeopleBlockAndBodiesDoNot) {
  struct Case { int slot, state; bool blocks; } cases[] = {
      {0, 1, true}, {99, 1, true}, {0, 0, false}, {100, 1, false}};
  for (auto c : cases) {
    for (People& p : people.Peoples) p = People{1, 1, 0, 0, 0, 0, 0};
    people.Peoples[c.slot] = People{3 * TILE, 2 * TILE, c.state, 0, 0, 0, 0};  // east of the player
    EXPECT_EQ(collision(1), c.blocks ? 0 : 1) << "slot " << c.slot << " state " << c.state;
    EXPECT_EQ(collision(2), 1);
  }
}

TEST_F(MoveTest, KeyPriorityIsEastWestSouthNorth) {
  struct Case { std::initializer_list<int> keys; int col, row, direction; } cases[] = {
      {{KEY_D, KEY_W}, 3, 2, 1},
      {{KEY_A, KEY_S}, 1, 2, 2},
      {{KEY_W, KEY_S}, 2, 3, 3},
      {{KEY_W}, 2, 1, 4},
      {{KEY_A, KEY_D, KEY_S, KEY_W}, 3, 2, 1},
  };
  for (auto c : cases) {
    enter(1, 2, 2);
    walk(c.keys);
    EXPECT_EQ(col(), c.col);
    EXPECT_EQ(row(), c.row);
    EXPECT_EQ(data.Players.direction, c.direction);
    walk({});  // no key: no step
    EXPECT_EQ(col(), c.col);
    EXPECT_EQ(row(), c.row);
  }
  EXPECT_EQ(footsteps(), 5);
}

TEST_F(MoveTest, ARefusedStepStillTurnsAndFacesTheThingAhead) {
  world.Cells[1].activatorMap[ahead(1)] = 1;  // a bed east of the player
  world.Cells[1].activatorMap[ahead(4)] = 18;  // a tree north
  data.Players.direction = 3;
  walk({KEY_D});
  EXPECT_EQ(col(), 2);
  EXPECT_EQ(data.Players.direction, 1);
  EXPECT_EQ(world.facing, 1);
  EXPECT_EQ(footsteps(), 0);
  // The frame's tile values keep facing the bed, and the status line names it.
  updatetile();
  EXPECT_EQ(world.facing, 1);
  EXPECT_EQ(world.spritedir, 2);
  clear_to_color(shell.buffer, 0);
  gametext();
  EXPECT_TRUE(textdrawn(shell.buffer, 360, 746, "Bed"));
  walk({KEY_W});
  EXPECT_EQ(row(), 2);
  EXPECT_EQ(world.facing, 18);
  EXPECT_EQ(world.spritedir, 2);  // turned this frame; the picture follows in the next
  updatetile();
  EXPECT_EQ(world.spritedir, 0);
}

TEST_F(MoveTest, FacingFollowsWallsAndDoorsUnderThePlayer) {
  // A wall ahead that is no activator: the player faces what it stands on (here nothing,
  // although the last step faced a door). Standing on a door faces the door.
  data.Players.direction = 1;
  world.facing = 25;
  world.Cells[1].tileMap[ahead(1)] = 24;
  updatetile();
  EXPECT_EQ(world.facing, 0);
  world.Cells[1].activatorMap[12] = 7;
  world.facing = 3;
  updatetile();
  EXPECT_EQ(world.facing, 7);
  // With a free way ahead nothing is kept from an earlier step: the player faces what it
  // stands on.
  world.Cells[1].tileMap[ahead(1)] = 0;
  world.Cells[1].activatorMap[12] = 0;
  world.facing = 20;
  updatetile();
  EXPECT_EQ(world.facing, 0);
  world.Cells[1].activatorMap[12] = 25;
  updatetile();
  EXPECT_EQ(world.facing, 25);
}

// What is faced is worked out again each frame from where the player stands and which way
// it looks, whatever an earlier step attempt left: a chest is faced as soon as the player
// stands before it, and no longer once they turn or walk away.
TEST_F(MoveTest, FacingIsWhatIsInFrontNow) {
  world.Cells[1].activatorMap[ahead(3)] = 10;  // a chest south of the player
  data.Players.direction = 3;
  world.facing = 0;
  updatetile();
  EXPECT_EQ(world.facing, 10);
  data.Players.direction = 1;
  updatetile();
  EXPECT_EQ(world.facing, 0);
  // Standing on a door of any kind (the password and quest doors too) faces the door even
  // with a chest ahead; a forge stood on gives way to the chest.
  data.Players.direction = 3;
  struct Case { int under, faced; } cases[] = {
      {6, 6}, {7, 7}, {8, 8}, {9, 9}, {23, 23}, {24, 24}, {25, 25}, {26, 26}, {27, 27},
      {19, 10}};
  for (const Case& c : cases) {
    world.Cells[1].activatorMap[12] = c.under;
    updatetile();
    EXPECT_EQ(world.facing, c.faced) << "standing on " << c.under;
  }
}

// At a cell's edge the tile ahead is outside the cell and holds nothing: not the far end of
// the next row, and nothing kept from before the step out was refused.
TEST_F(MoveTest, AtTheCellsEdgeNothingOutsideIsFaced) {
  // A chest at the east end of row 0; the player at the west end of row 1 walks west into the
  // edge (no cell beyond). The chest is 4 tiles away and must not be faced or opened.
  Cell& c = makecell(2, 5, 3, 0, "Hall");
  c.activatorMap[4] = 10;
  c.refMap[4] = 0;
  enter(2, 0, 1);
  for (int f = 0; f < 3; ++f) walk({KEY_A});
  updatetile();
  EXPECT_EQ(col(), 0);
  EXPECT_EQ(data.Players.direction, 2);
  EXPECT_EQ(world.facing, 0);
  EXPECT_EQ(world.aalt, 0);
  clear_to_color(shell.buffer, 0);
  gametext();
  EXPECT_FALSE(textdrawn(shell.buffer, 360, 746, "Wooden Chest"));

  // A gate (a door stood on) in row 0 of a cell with nothing north: walking onto it with the
  // key held on tries to step out of the cell; once the key is let go the gate is faced.
  Cell& glade = makecell(3, 3, 3, 0, "Glade");
  makecell(4, 3, 3, 0, "Cellar");
  glade.activatorMap[1] = 25;
  glade.refMap[1] = 3;
  world.Doors[3] = {1, 1, 4};
  enter(3, 1, 1);
  for (int f = 0; f < 6; ++f) walk({KEY_W});
  updatetile();
  ASSERT_EQ(row(), 0);
  EXPECT_EQ(world.facing, 25);
  clear_to_color(shell.buffer, 0);
  gametext();
  EXPECT_TRUE(textdrawn(shell.buffer, 360, 746, "Door to: Cellar #3"));
  activate();
  EXPECT_EQ(world.CurCell, 4);
}

// Turning to a stool and pressing Space in the same frame seats the player on that stool,
// not on the tile they looked at before the turn.
TEST_F(MoveTest, AStoolFacedByTheFramesTurnIsTheOneSatOn) {
  world.Cells[1].activatorMap[ahead(4)] = act::stool;
  data.Players.direction = 1;
  walk({KEY_W});
  ASSERT_EQ(world.facing, act::stool);
  activate();
  EXPECT_EQ(world.sitting, 1);
  EXPECT_EQ(col(), 2);
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(data.Players.direction, 3);
}

TEST_F(MoveTest, SittingIgnoresTheMovementKeys) {
  world.sitting = 1;
  data.Players.direction = 2;
  for (int k : {KEY_D, KEY_A, KEY_S, KEY_W}) walk({k});
  EXPECT_EQ(col(), 2);
  EXPECT_EQ(row(), 2);
  EXPECT_EQ(data.Players.direction, 2);
  EXPECT_EQ(footsteps(), 0);
}

TEST_F(MoveTest, AFailedCastSaysSo) {
  data.Players.selectedSpell = 4;
  input({KEY_C});  // casting always fails while spells are not built
  EXPECT_STREQ(world.screenmessage, "Not enough mana or Skill");
  EXPECT_EQ(world.scounter, 0);
}

TEST_F(MoveTest, TheShieldRisesAfterTheRightButtonIsHeldLongEnough) {
  data.Players.agility = 25;  // more than 5 frames
  data.Players.shieldFrame = 1;
  headless::set_mouse(0, 0, 2);
  std::vector<int> seen;
  for (int f = 0; f < 8; ++f) {
    checkinput();
    seen.push_back(world.blockon);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(world.blocktimer, 8);
  headless::set_mouse(0, 0, 0);
  checkinput();
  EXPECT_EQ(world.blockon, 0);
  EXPECT_EQ(world.blocktimer, 0);
  // Without a shield it never rises; the reduced input blocks the same way.
  data.Players.shieldFrame = 0;
  headless::set_mouse(0, 0, 2);
  for (int f = 0; f < 40; ++f) checkinputa();
  EXPECT_EQ(world.blockon, 0);
  data.Players.shieldFrame = 2;
  checkinputa();
  EXPECT_EQ(world.blockon, 1);
}

TEST_F(MoveTest, ReducedInputWalksButDoesNotCast) {
  headless::set_key(KEY_C, true);
  headless::set_key(KEY_S, true);
  int timer = world.attacktimer;
  checkinputa();
  EXPECT_EQ(row(), 3);
  EXPECT_STREQ(world.screenmessage, "Yard");  // the cell's name, not the cast message
  EXPECT_EQ(world.attacktimer, timer);
  checkinput();
  EXPECT_EQ(world.attacktimer, timer + 1);
}

// A strike waits 45 frames less the strength since the last one; a strength no race gives
// (a saved game edited by hand) makes the wait longer or shorter, never wraps round.
TEST_F(MoveTest, AStrikeWaitsItsRecoveryWhateverTheStrength) {
  struct Case {
    int32_t strength;
    bool strikes;
  } cases[] = {{10, true}, {-100, false}, {INT32_MIN, false}, {INT32_MAX, true}};
  headless::set_mouse(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    data.Players.strength = c.strength;
    world.attacktimer = 100;
    checkinput();
    EXPECT_EQ(world.attacktimer, c.strikes ? 1 : 101);
  }
}

TEST_F(MoveTest, ChangefacingReversesTheDirection) {
  struct Case { int from, to; } cases[] = {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {0, 0}, {9, 9}};
  for (auto c : cases) {
    data.Players.direction = c.from;
    changefacing();
    EXPECT_EQ(data.Players.direction, c.to);
  }
}

TEST_F(MoveTest, FindtargetLooksSixTilesStraightAhead) {
  makecell(2, 20, 20);
  enter(2, 2, 10);
  auto place = [](int k, int c, int r, int state) {
    people.Peoples[k] = People{c * TILE, r * TILE, state, 0, 0, 0, 0};
  };
  data.Players.direction = 1;
  place(3, 8, 10, 1);  // six tiles east
  EXPECT_EQ(findtarget(), 3);
  place(5, 4, 10, 1);  // two tiles east, later in the table: the nearer one is hit
  EXPECT_EQ(findtarget(), 5);
  place(3, 9, 10, 1);  // seven tiles: too far
  place(5, 4, 10, 0);  // a body
  EXPECT_EQ(findtarget(), NOBODY);
  place(6, 3, 11, 1);  // diagonal
  EXPECT_EQ(findtarget(), NOBODY);
  data.Players.direction = 3;
  place(7, 2, 12, 1);
  EXPECT_EQ(findtarget(), 7);
  data.Players.direction = 4;
  EXPECT_EQ(findtarget(), NOBODY);
  place(120, 2, 9, 1);  // slots above 99 take no part
  EXPECT_EQ(findtarget(), NOBODY);
  data.Players.direction = 0;
  EXPECT_EQ(findtarget(), NOBODY);
}

// The line of fire goes only where a step could: the first wall side, blocking static or
// activator, or the cell's edge ends it, and nobody beyond is hit (a shot at a wolf must not
// reach the merchant behind the wall).
TEST_F(MoveTest, TheLineOfFireStopsWhereAStepWould) {
  enum Layer { Own, Ground, Static, Activator };
  struct Case {
    const char* what;
    Layer layer;
    int col, value;  // on row 10, the player on column 2 facing east, the person on 6
    bool hit;
  } cases[] = {
      {"nothing between", Ground, 4, 0, true},
      {"a wall on the east side of a tile between", Own, 4, 8, false},
      {"a wall on the east side of the player's tile", Own, 2, 8, false},
      {"a wall on the west side of a tile between", Own, 4, 1, true},  // entered from the west
      {"water between", Ground, 4, 24, false},
      {"a blocking static between", Static, 4, 1, false},
      {"a fence, which stops only north and south", Static, 4, 20, true},
      {"a chest between", Activator, 4, 10, false},
      {"a door between", Activator, 4, 6, true},
      {"the person behind a chest on their own tile", Activator, 6, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cell& cell = makecell(2, 20, 20);
    int32_t* layer = c.layer == Static      ? cell.staticMap
                     : c.layer == Activator ? cell.activatorMap
                                            : cell.tileMap;
    layer[10 * 20 + c.col] = c.value;
    enter(2, 2, 10);
    data.Players.direction = 1;
    for (People& p : people.Peoples) p = People{1, 1, 0, 0, 0, 0, 0};
    people.Peoples[4] = People{6 * TILE, 10 * TILE, 1, 0, 0, 0, 0};
    EXPECT_EQ(findtarget(), c.hit ? 4 : NOBODY);
  }
  // The cell's edge: a person on the next row's first tile is not "ahead" of the last column.
  makecell(2, 5, 5);
  enter(2, 4, 1);
  data.Players.direction = 1;
  for (People& p : people.Peoples) p = People{1, 1, 0, 0, 0, 0, 0};
  people.Peoples[0] = People{5 * TILE, 1 * TILE, 1, 0, 0, 0, 0};
  EXPECT_EQ(findtarget(), NOBODY);
}

// --- scrolling and edges ---

class ScrollTest : public WorldTest {
 protected:
  // The player's figure is inside the view.
  static bool onscreen() {
    int sx = data.Players.posX - world.x, sy = data.Players.posY - world.y;
    return sx >= 0 && sx + 30 <= 640 && sy >= 0 && sy + 30 <= 560;
  }
  // x and y are whole-tile offsets that keep the view inside the cell (or at 0 in a cell
  // no larger than the view).
  static bool viewinside() {
    const Cell& c = curcell();
    int maxx = std::max(0, c.width - 8) * TILE, maxy = std::max(0, c.height - 7) * TILE;
    return world.x % TILE == 0 && world.y % TILE == 0 && world.x >= 0 && world.y >= 0 &&
           world.x <= maxx && world.y <= maxy;
  }
};

TEST_F(ScrollTest, TheViewScrollsByWholeTilesAndKeepsThePlayerInside) {
  makecell(1, 20, 15);
  enter(1, 0, 0);
  std::vector<int> xs;
  for (int s = 0; s < 22; ++s) {
    walk({KEY_D});
    xs.push_back(world.x / TILE);
    ASSERT_TRUE(onscreen()) << "east step " << s;
    ASSERT_TRUE(viewinside());
  }
  EXPECT_EQ(col(), 19);
  // The first scroll comes with the step from column 5 to 6, the last when the view's
  // right edge reaches the cell's.
  EXPECT_EQ(xs[4], 0);
  EXPECT_EQ(xs[5], 1);
  EXPECT_EQ(world.x, 12 * TILE);
  for (int s = 0; s < 22; ++s) {
    walk({KEY_A});
    ASSERT_TRUE(onscreen()) << "west step " << s;
    ASSERT_TRUE(viewinside());
  }
  EXPECT_EQ(world.x, 0);
  std::vector<int> ys;
  for (int s = 0; s < 17; ++s) {
    walk({KEY_S});
    ys.push_back(world.y / TILE);
    ASSERT_TRUE(onscreen()) << "south step " << s;
    ASSERT_TRUE(viewinside());
  }
  EXPECT_EQ(row(), 14);
  EXPECT_EQ(ys[4], 0);
  EXPECT_EQ(ys[5], 1);
  EXPECT_EQ(world.y, 8 * TILE);
  for (int s = 0; s < 17; ++s) {
    walk({KEY_W});
    ASSERT_TRUE(onscreen()) << "north step " << s;
  }
  EXPECT_EQ(world.y, 0);
}

TEST_F(ScrollTest, NoNeighbourKeepsThePlayerAndTheViewAtTheEdge) {
  struct Case { int w, h, c, r, key, direction; } cases[] = {
      {8, 7, 7, 3, KEY_D, 1}, {8, 7, 0, 3, KEY_A, 2},  {8, 7, 3, 6, KEY_S, 3},
      {8, 7, 3, 0, KEY_W, 4}, {8, 6, 3, 5, KEY_S, 3},  // a short cell does not scroll
      {12, 9, 11, 8, KEY_D, 1}};
  for (auto c : cases) {
    makecell(1, c.w, c.h, 0, "Yard");
    enter(1, c.c, c.r);
    world.x = c.w > 8 ? (c.w - 8) * TILE : 0;
    world.y = c.h > 7 ? (c.h - 7) * TILE : 0;
    int ox = world.x, oy = world.y;
    walk({c.key});
    EXPECT_EQ(world.CurCell, 1);
    EXPECT_EQ(col(), c.c);
    EXPECT_EQ(row(), c.r);
    EXPECT_EQ(data.Players.direction, c.direction);
    EXPECT_EQ(world.x, ox);
    EXPECT_EQ(world.y, oy);
  }
}

// A cell the game cannot build (no tiles, as a damaged world or save may name) is shown as an
// empty view of 8 x 7 tiles, and a load keeps the player inside it; walking stops at its
// edges too, so a game saved there loads back where it was (found by save-play).
TEST_F(ScrollTest, ACellThatCannotBeBuiltIsAnEmptyViewWalkingStaysIn) {
  struct Case { int c, r, key; } cases[] = {
      {7, 3, KEY_D}, {0, 3, KEY_A}, {3, 6, KEY_S}, {3, 0, KEY_W}};
  makecell(1, 0, 0, 0, "Void");
  for (auto c : cases) {
    SCOPED_TRACE(c.key);
    enter(1, c.c, c.r);
    world.x = world.y = 0;
    for (int s = 0; s < 3; ++s) walk({c.key});
    EXPECT_EQ(col(), c.c);
    EXPECT_EQ(row(), c.r);
    EXPECT_EQ(world.x, 0);
    EXPECT_EQ(world.y, 0);
  }
}

TEST_F(ScrollTest, CrossingAnEdgeLandsOnTheNextTileFacingEast) {
  struct Case {
    int key, c, r;       // the step, from tile (c, r) of the 8 x 7 cell 1
    int w, h;            // the size of the neighbour, cell 2
    int ec, er;          // where the player lands
  } cases[] = {
      {KEY_D, 7, 3, 8, 7, 0, 3},   {KEY_A, 0, 3, 8, 7, 7, 3},  {KEY_S, 4, 6, 8, 7, 4, 0},
      {KEY_W, 4, 0, 8, 7, 4, 6},   {KEY_A, 0, 5, 20, 12, 19, 5}, {KEY_W, 6, 0, 15, 30, 6, 29},
      {KEY_D, 7, 6, 30, 30, 0, 6}, {KEY_S, 7, 6, 30, 30, 7, 0},
  };
  for (auto c : cases) {
    Cell& from = makecell(1, 8, 7, 0, "Yard");
    makecell(2, c.w, c.h, 9, "Meadow");
    from.east = from.west = from.north = from.south = 2;
    enter(1, c.c, c.r);
    walk({c.key});
    std::string what = "from (" + std::to_string(c.c) + ", " + std::to_string(c.r) + ")";
    EXPECT_EQ(world.CurCell, 2) << what;
    EXPECT_EQ(col(), c.ec) << what;
    EXPECT_EQ(row(), c.er) << what;
    EXPECT_EQ(data.Players.posX % TILE, 25);
    EXPECT_EQ(data.Players.direction, 1) << what;
    EXPECT_STREQ(world.screenmessage, "Meadow");
    EXPECT_EQ(world.scroll->w, c.w * TILE);
    EXPECT_TRUE(onscreen()) << what << " view " << world.x << "," << world.y;
    EXPECT_TRUE(viewinside()) << what << " view " << world.x << "," << world.y;
    // Walking on from there keeps the player in view.
    for (int s = 0; s < 3; ++s) {
      walk({c.key});
      EXPECT_TRUE(onscreen()) << what;
    }
  }
}

TEST_F(ScrollTest, TheOtherAxisOfTheViewStaysWhenItStillFits) {
  makecell(1, 20, 20, 0, "Wood");
  makecell(2, 20, 20, 9, "Field");
  world.Cells[1].east = 2;
  enter(1, 19, 10);
  world.x = 12 * TILE;
  world.y = 6 * TILE;
  walk({KEY_D});
  EXPECT_EQ(world.CurCell, 2);
  EXPECT_EQ(world.x, 0);
  EXPECT_EQ(world.y, 6 * TILE);
  // Into a narrower cell whose view cannot lie that far right: as far right as it goes.
  makecell(3, 30, 10, 0, "Hill");
  makecell(4, 26, 10, 9, "Ridge");
  world.Cells[3].north = 4;
  enter(3, 25, 0);
  world.x = 22 * TILE;
  walk({KEY_W});
  EXPECT_EQ(world.CurCell, 4);
  EXPECT_EQ(col(), 25);
  EXPECT_EQ(row(), 9);
  EXPECT_EQ(world.x, 18 * TILE);
  EXPECT_EQ(world.y, 3 * TILE);
}

TEST_F(ScrollTest, UnusableNeighboursAreNoWayOn) {
  struct Case { int east, w, h; } cases[] = {
      {5000, 8, 7}, {-4, 8, 7}, {2, 0, 7}, {2, 8, -1}, {2, 8, 2}};  // the last: no row 3
  for (auto c : cases) {
    Cell& from = makecell(1, 8, 7, 0, "Yard");
    from.east = c.east;
    makecell(2, c.w, c.h);
    enter(1, 7, 3);
    walk({KEY_D});
    EXPECT_EQ(world.CurCell, 1) << c.east << " " << c.w << "x" << c.h;
    EXPECT_EQ(col(), 7);
  }
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(ScrollTest, PassingAnEdgeInAFrameShowsTheNewCell) {
  makecell(1, 8, 7, 0, "Yard");
  makecell(2, 8, 7, 9, "Meadow");
  world.Cells[1].east = 2;
  enter(1, 7, 3);
  startplay();
  headless::set_key(KEY_D, true);
  frame();
  headless::set_key(KEY_D, false);
  EXPECT_EQ(world.CurCell, 2);
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  // Tile (3, 3) of the new cell, and the player's figure on its tile (0, 3).
  EXPECT_EQ(getpixel(shown, 360 + 3 * TILE + testsupport::groundprobe.x,
                     50 + 3 * TILE + testsupport::groundprobe.y),
            testsupport::tilecolour(9));
  EXPECT_EQ(getpixel(shown, 360 + 25 + 15, 50 + 3 * TILE + 25 + 16), makecol(240, 210, 40));
  EXPECT_TRUE(textdrawn(shown, 500, 480, "Meadow"));
}

}  // namespace
