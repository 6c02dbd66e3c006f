// Building a cell: the view of the cell bitmap, the people and horses taken from the
// placements, the name and the turn east, the music, inconsistent cells, and the per-frame
// tile values.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/worldtest.h"

using namespace game;
using testsupport::activatorcolour;
using testsupport::activatorprobe;
using testsupport::groundprobe;
using testsupport::Probe;
using testsupport::staticcolour;
using testsupport::staticprobe;
using testsupport::tilecolour;

namespace {

class CellTest : public WorldTest {
 protected:
  // The colour the last presented frame shows at point p of cell tile (c, r).
  static int shownat(int c, int r, Probe p) {
    return getpixel(headless::last_frame(), c * TILE + p.x - world.x + 360,
                    r * TILE + p.y - world.y + 50);
  }
  // The colour of point p of tile (c, r) in the cell bitmap.
  static int drawnat(int c, int r, Probe p) {
    return getpixel(world.scroll, c * TILE + p.x, r * TILE + p.y);
  }
};

TEST_F(CellTest, TheViewShowsTheCellAtTheScrollOffsets) {
  Cell& c = makecell(1, 12, 10);
  for (int r = 0; r < 10; ++r)
    for (int k = 0; k < 12; ++k) c.tileMap[r * 12 + k] = (k + 2 * r) % 20;
  c.staticMap[4 * 12 + 5] = 8;
  c.activatorMap[4 * 12 + 6] = 10;
  c.activatorMap[3 * 12 + 4] = 11;  // a person placement: drawn by the people, not here
  enter(1, 6, 5);
  world.x = 2 * TILE;
  world.y = 1 * TILE;
  frame();
  ASSERT_NE(headless::last_frame(), nullptr);
  for (int r = 1; r < 8; ++r)
    for (int k = 2; k < 10; ++k)
      EXPECT_EQ(shownat(k, r, groundprobe), tilecolour((k + 2 * r) % 20)) << k << "," << r;
  EXPECT_EQ(shownat(5, 4, staticprobe), staticcolour(8));
  EXPECT_EQ(shownat(6, 4, activatorprobe), activatorcolour(10));
  EXPECT_EQ(drawnat(4, 3, activatorprobe), tilecolour((4 + 6) % 20));  // not in the cell bitmap
  // The frame around the view is the back drop's.
  EXPECT_EQ(getpixel(headless::last_frame(), 359, 300), makecol(50, 50, 70));
  EXPECT_EQ(getpixel(headless::last_frame(), 1000, 300), makecol(50, 50, 70));
}

TEST_F(CellTest, ACellAsLargeAsTheViewFillsItAndASmallerOneLeavesBlack) {
  struct Size { int w, h; } sizes[] = {{8, 7}, {5, 4}, {3, 7}, {8, 1}, {1, 1}};
  for (auto s : sizes) {
    makecell(1, s.w, s.h, 9);
    enter(1, 0, 0);
    world.x = world.y = 0;
    frame();
    BITMAP* shown = headless::last_frame();
    int wrong = 0;
    for (int py = 0; py < 560; ++py)
      for (int px = 0; px < 640; ++px) {
        bool inside = px < s.w * TILE && py < s.h * TILE;
        bool black = getpixel(shown, 360 + px, 50 + py) == 0;
        wrong += inside == black;
      }
    EXPECT_EQ(wrong, 0) << s.w << " x " << s.h;
  }
}

TEST_F(CellTest, PlacementsBecomePeopleInTheirOrder) {
  Cell& c = makecell(1, 6, 5);
  people.NPCs[4].health = 10;
  people.NPCs[5].health = 0;
  people.NPCs[6].health = 1;
  struct Placement { int col, row, type, npc; } placements[] = {
      {0, 0, 11, 4}, {1, 0, 11, 5}, {2, 0, 12, 4}, {0, 1, 28, 5000}, {1, 1, 37, -1}, {2, 1, 13, 6},
      {5, 4, 36, 4}};
  for (auto p : placements) {
    c.activatorMap[p.row * 6 + p.col] = p.type;
    c.refMap[p.row * 6 + p.col] = p.npc;
  }
  c.activatorMap[3 * 6 + 3] = 22;  // scenery
  people.Peoples[0].lastMove = 2;
  people.Peoples[7] = People{400, 400, 1, 3, 2, 9, 9};
  enter(1, 4, 2);
  struct Want { int x, y, state, npc, tile; } want[] = {
      {0, 0, 1, 4, 0},    {80, 0, 0, 5, 1},       {160, 0, 0, 4, 2},  {0, 80, 0, 5000, 6},
      {80, 80, 0, -1, 7}, {160, 80, 1, 6, 8},     {400, 320, 1, 4, 29}, {1, 1, 0, 0, 0}};
  for (int k = 0; k < 8; ++k) {
    const People& p = people.Peoples[k];
    EXPECT_EQ(p.x, want[k].x) << "slot " << k;
    EXPECT_EQ(p.y, want[k].y) << "slot " << k;
    EXPECT_EQ(p.state, want[k].state) << "slot " << k;
    EXPECT_EQ(p.npc, want[k].npc) << "slot " << k;
    EXPECT_EQ(p.tile, want[k].tile) << "slot " << k;
  }
  EXPECT_EQ(people.Peoples[0].lastMove, 2);  // not reset
  EXPECT_EQ(people.Peoples[7].lastMove, 3);
  // Placements are not drawn; scenery is.
  EXPECT_EQ(drawnat(0, 0, activatorprobe), tilecolour(0));
  EXPECT_EQ(drawnat(1, 1, activatorprobe), tilecolour(0));
  EXPECT_EQ(drawnat(3, 3, activatorprobe), activatorcolour(22));
  EXPECT_EQ(world.actmap[29], 36);
}

TEST_F(CellTest, AThousandPlacementsFillTheSlotsWithoutOverrunning) {
  Cell& c = makecell(1, 25, 40);
  for (int k = 0; k < 1000; ++k) {
    c.activatorMap[k] = 11;
    c.refMap[k] = 4;
  }
  people.NPCs[4].health = 5;
  enter(1, 0, 0);
  EXPECT_EQ(people.Peoples[999].tile, 999);
  EXPECT_EQ(people.Peoples[999].x, 24 * TILE);
  EXPECT_EQ(people.Peoples[999].y, 39 * TILE);
  EXPECT_EQ(people.Peoples[999].state, 1);
  // The next cell has nobody: no lookup finds anyone.
  makecell(2, 8, 7);
  enter(2, 3, 3);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(collision(d), 1);
  EXPECT_EQ(findtarget(), NOBODY);
}

TEST_F(CellTest, HorsesMoveFromTheCellIntoTheFirstFreeSlot) {
  Cell& c = makecell(3, 8, 7);
  c.activatorMap[3 * 8 + 2] = 16;
  c.activatorMap[3 * 8 + 3] = 17;
  c.activatorMap[5 * 8 + 5] = 16;  // no right half: no horse, nothing drawn
  c.activatorMap[55] = 16;         // the last tile
  world.Horses[0] = Horse{80, 80, 5};
  enter(3, 0, 0);
  EXPECT_EQ(world.Horses[1].x, 2 * TILE);
  EXPECT_EQ(world.Horses[1].y, 3 * TILE);
  EXPECT_EQ(world.Horses[1].cell, 3);
  EXPECT_EQ(world.Horses[2].cell, 0);
  EXPECT_EQ(c.activatorMap[26], 0);
  EXPECT_EQ(c.activatorMap[27], 0);
  EXPECT_EQ(world.actmap[26], 16);  // this visit's work map keeps them
  EXPECT_EQ(world.actmap[27], 17);
  EXPECT_EQ(c.activatorMap[45], 16);
  for (int n : {26, 27, 45, 55})
    EXPECT_EQ(drawnat(n % 8, n / 8, activatorprobe), tilecolour(0)) << n;
  // The next visit finds no horse in the cell: it is not registered again.
  enter(3, 0, 0);
  EXPECT_EQ(world.Horses[2].cell, 0);
  EXPECT_EQ(world.actmap[26], 0);
  // With every slot taken the horse stays in the cell.
  for (Horse& h : world.Horses) h = Horse{0, 0, 5};
  c.activatorMap[26] = 16;
  c.activatorMap[27] = 17;
  enter(3, 0, 0);
  EXPECT_EQ(c.activatorMap[26], 16);
  for (const Horse& h : world.Horses) EXPECT_EQ(h.cell, 5);
}

TEST_F(CellTest, BuildingShowsTheNameAndTurnsThePlayerEast) {
  Cell& c = makecell(1, 8, 7);
  std::memset(c.name, 'A', sizeof c.name);  // no end mark in the record
  data.Players.direction = 4;
  world.scounter = 50;
  enter(1, 2, 2);
  EXPECT_EQ(std::string(world.screenmessage), std::string(100, 'A'));
  EXPECT_EQ(world.scounter, 0);
  EXPECT_EQ(data.Players.direction, 1);
  EXPECT_EQ(world.spritedir, 2);
}

TEST_F(CellTest, TheLoadingPictureShowsWhileBuilding) {
  makecell(1, 8, 7);
  enter(1, 0, 0);
  ASSERT_EQ(headless::frames(), 1);
  EXPECT_EQ(getpixel(headless::last_frame(), 505, 380), makecol(60, 40, 30));
  EXPECT_EQ(getpixel(shell.buffer, 505, 380), 0);
}

class MusicTest : public CellTest {
 protected:
  // A start time at which the cell builder's coin comes up r.
  static long startfor(int r) {
    for (long t = 1000000;; ++t) {
      seedrnd(static_cast<unsigned>(t));
      if (rnd() % 2 == r) return t;
    }
  }
  static std::vector<std::string> played() {
    std::vector<std::string> names;
    for (const auto& e : headless::sounds())
      if (e.what == 'p') names.push_back(e.name + (e.loop ? "" : " once"));
    return names;
  }
  // The tracks started (looping sounds played) from entry `from` of the sound log on.
  static std::vector<std::string> started(std::size_t from) {
    std::vector<std::string> names;
    const auto& log = headless::sounds();
    for (std::size_t k = from; k < log.size(); ++k)
      if (log[k].what == 'p' && log[k].loop) names.push_back(log[k].name);
    return names;
  }
  // The looping tracks the recorded sounds leave playing: started and not stopped since. A
  // track started again while it plays is listed twice.
  static std::vector<std::string> playing() {
    std::vector<std::string> on;
    for (const auto& e : headless::sounds()) {
      if (e.what == 'p' && e.loop) on.push_back(e.name);
      if (e.what == 's') on.erase(std::remove(on.begin(), on.end(), e.name), on.end());
    }
    std::sort(on.begin(), on.end());
    return on;
  }
};

TEST_F(MusicTest, TheTrackFollowsTheCell) {
  using V = std::vector<std::string>;
  // Whatever cell was left (oldcell), the track follows what plays and the cell entered.
  struct Case { int dungeon, olddungeon, playing, coin, after; V plays; } cases[] = {
      {1, 1, 1, 0, 1, {}},                  // the dungeon track goes on ...
      {1, 0, 1, 0, 1, {}},                  // ... whichever cell was left
      {1, 1, 2, 0, 1, {"dungeon.wav"}},     // an outdoor track gives way to it
      {1, 0, 0, 0, 1, {"dungeon.wav"}},
      {0, 0, 2, 0, 2, {}},                  // the second outdoor track may go on ...
      {0, 0, 2, 1, 0, {"yinyang.wav"}},     // ... or give way to the first
      {0, 0, 0, 0, 2, {"kesh.wav"}},        // the first always gives way to the second
      {0, 0, 0, 1, 2, {"kesh.wav"}},
      {0, 1, 1, 1, 0, {"yinyang.wav"}},
      {0, 1, 1, 0, 2, {"kesh.wav"}},
  };
  shell.begining = 0;
  for (auto c : cases) {
    makecell(1, 8, 7).dungeon = c.dungeon;
    makecell(7, 8, 7).dungeon = c.olddungeon;
    world.oldcell = 7;
    world.playingmus = c.playing;
    usetrack(c.playing);  // the track that plays is held, the others not
    keeptrack(c.playing);
    headless::start(startfor(c.coin));
    enter(1, 0, 0);
    std::string what = "dungeon " + std::to_string(c.dungeon) + " playing " +
                       std::to_string(c.playing) + " coin " + std::to_string(c.coin);
    EXPECT_EQ(played(), c.plays) << what;
    EXPECT_EQ(world.playingmus, c.after) << what;
    // Only the track that plays is held, at the music volume.
    int adjusted = 0;
    for (const auto& e : headless::sounds())
      adjusted += e.what == 'a' && e.loop && e.volume == shell.musicvol;
    EXPECT_EQ(adjusted, 1) << what;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(shell.music[k] != nullptr, k == world.playingmus) << what;
  }
}

// A track let go is read again when it is to play; one that cannot be read any more says
// so, and nothing plays.
TEST_F(MusicTest, ATrackLetGoIsReadAgainWhenItIsToPlay) {
  shell.begining = 0;
  makecell(1, 8, 7).dungeon = 0;
  makecell(2, 8, 7).dungeon = 1;
  world.playingmus = 2;
  headless::start(startfor(0));
  enter(1, 0, 0);  // kesh goes on; the other two are let go
  ASSERT_EQ(shell.music[1], nullptr);
  headless::start(startfor(0));
  enter(2, 0, 0);
  ASSERT_NE(shell.music[1], nullptr);
  EXPECT_EQ(shell.music[2], nullptr);
  EXPECT_EQ(playing(), std::vector<std::string>{"dungeon.wav"});

  std::remove("kesh.wav");
  headless::start(startfor(0));
  enter(1, 0, 0);
  EXPECT_EQ(world.playingmus, 2);
  EXPECT_EQ(shell.music[2], nullptr);
  EXPECT_EQ(shell.music[1], nullptr);  // the dungeon track stopped and let go
  EXPECT_TRUE(playing().empty());
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error loading sounds");
}

// The track follows the player however they move: a game loaded in a dungeon, a door into
// another dungeon, edges out of it and back in; play started outdoors goes on over an edge.
TEST_F(MusicTest, WhatPlaysFollowsTheCellOverDoorsEdgesAndLoads) {
  makecell(1, 8, 7, 0, "Meadow");
  makecell(4, 8, 7, 0, "Field");
  makecell(2, 8, 7, 0, "Crypt").dungeon = 1;
  Cell& vault = makecell(3, 8, 7, 0, "Vault");
  vault.dungeon = 1;
  vault.east = 1;
  world.Cells[1].west = 3;
  world.Cells[1].east = 4;
  world.Doors[7] = {8, 1, 3};  // into the vault's last column
  world.Cells[2].activatorMap[0] = 6;
  world.Cells[2].refMap[0] = 7;
  // Play starts in cell `cell` as after the main menu (a new game or a loaded one).
  auto startin = [](int cell) {
    return [cell] {
      shell.begining = 1;
      enter(cell, 0, 0);
      startplay();
      shell.begining = 0;
    };
  };
  auto door = [] {
    world.curtile = 0;
    world.facing = 6;
    activate();
  };
  auto east = [] { walk({KEY_D}); };
  auto west = [] {
    data.Players.posX = 25;
    walk({KEY_A});
  };
  using V = std::vector<std::string>;
  struct Step {
    const char* what;
    std::function<void()> move;
    int cell;
    V playing, started;  // started: by this step
  };
  const Step loaded[] = {
      {"loaded in a dungeon", startin(2), 2, {"dungeon.wav"}, {"dungeon.wav"}},
      {"a door into another dungeon", door, 3, {"dungeon.wav"}, {}},
      {"an edge out into the open", east, 1, {"kesh.wav"}, {"kesh.wav"}},
      {"the edge back into the dungeon", west, 3, {"dungeon.wav"}, {"dungeon.wav"}},
  };
  const Step outdoors[] = {
      {"play starts outdoors", startin(1), 1, {"kesh.wav"}, {"kesh.wav"}},
      {"an edge into the open", [] {
         data.Players.posX = 7 * TILE + 25;
         walk({KEY_D});
       }, 4, {"kesh.wav"}, {}},
  };
  for (const auto& route : {std::vector<Step>(std::begin(loaded), std::end(loaded)),
                            std::vector<Step>(std::begin(outdoors), std::end(outdoors))}) {
    headless::start(startfor(0));  // the coin keeps the second outdoor track
    world.playingmus = 0;
    for (const Step& s : route) {
      SCOPED_TRACE(s.what);
      std::size_t before = headless::sounds().size();
      s.move();
      ASSERT_EQ(world.CurCell, s.cell);
      EXPECT_EQ(playing(), s.playing);
      EXPECT_EQ(started(before), s.started);
      EXPECT_EQ(world.playingmus, s.playing[0] == "dungeon.wav" ? 1 : 2);
    }
  }
}

TEST_F(MusicTest, TheStartUpBuildLeavesTheMusicAlone) {
  makecell(1, 8, 7).dungeon = 1;
  shell.begining = 1;
  world.playingmus = 2;
  enter(1, 0, 0);
  for (const auto& e : headless::sounds()) EXPECT_EQ(e.what, 'a') << e.name;
  EXPECT_EQ(headless::sounds().size(), 3u);
  EXPECT_EQ(world.playingmus, 2);
}

TEST_F(CellTest, InconsistentCellsAreRefusedOrCutToWhatFits) {
  struct Case { int w, h; const char* message; int builtw, builth; } cases[] = {
      {0, 5, "Cell 1 cannot be built: it is 0 x 5 tiles", 0, 0},
      {5, -1, "Cell 1 cannot be built: it is 5 x -1 tiles", 0, 0},
      {2000, 1, "Cell 1 cannot be built: it is 2000 x 1 tiles", 0, 0},
      {-40, -40, "Cell 1 cannot be built: it is -40 x -40 tiles", 0, 0},
      {40, 40, "Cell 1 is larger than 1000 tiles: only its first 25 rows are used", 40, 25},
      {1000000, 1000000, "Cell 1 cannot be built: it is 1000000 x 1000000 tiles", 0, 0},
      {1000, 1, nullptr, 1000, 1},
  };
  for (auto c : cases) {
    Cell& cell = world.Cells[1];
    std::memset(&cell, 0, sizeof cell);
    cell.width = c.w;
    cell.height = c.h;
    for (int k = 0; k < CELLTILES; ++k) {
      cell.activatorMap[k] = 11;
      cell.refMap[k] = 4;
    }
    people.NPCs[4].health = 5;
    headless::start();
    enter(1, 0, 0);
    std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
    if (c.message) {
      ASSERT_EQ(headless::messages().size(), 1u) << what;
      EXPECT_EQ(headless::messages()[0], c.message);
    } else {
      EXPECT_TRUE(headless::messages().empty()) << what;
    }
    ASSERT_NE(world.scroll, nullptr);
    EXPECT_EQ(world.scroll->w, c.builtw ? c.builtw * TILE : 640) << what;
    EXPECT_EQ(world.scroll->h, c.builth ? c.builth * TILE : 560) << what;
    EXPECT_EQ(people.Peoples[0].state, c.builtw ? 1 : 0) << what;
    EXPECT_EQ(people.Peoples[999].tile, c.builtw ? 999 : people.Peoples[999].tile);
    // The frame goes on in the refused cell; nothing is read outside the tables.
    for (int d = 1; d <= 4; ++d) collision(d);
    frame();
  }
  EXPECT_EQ(world.Cells[1].height, 1);
}

TEST_F(CellTest, FramesTheSheetsDoNotHoldDrawNothing) {
  Cell& c = makecell(1, 4, 1, 0);
  c.tileMap[0] = 5000;
  c.tileMap[1] = -7;
  c.tileMap[2] = 55;    // the last frame of the tile sheet
  c.staticMap[3] = 24;  // one past the last static
  c.activatorMap[3] = 900;
  enter(1, 0, 0);
  EXPECT_EQ(drawnat(0, 0, groundprobe), 0);
  EXPECT_EQ(drawnat(1, 0, groundprobe), 0);
  EXPECT_EQ(drawnat(2, 0, groundprobe), tilecolour(55));
  EXPECT_EQ(drawnat(3, 0, staticprobe), tilecolour(0));
  EXPECT_EQ(drawnat(3, 0, activatorprobe), tilecolour(0));
}

TEST_F(CellTest, TileValuesAroundThePlayer) {
  Cell& c = makecell(1, 10, 100);
  for (int k = 0; k < CELLTILES; ++k) {
    c.tileMap[k] = k % 50;
    c.staticMap[k] = 100 + k % 50;
    c.activatorMap[k] = 200 + k % 50;
    c.refMap[k] = 300 + k % 50;
  }
  std::memset(c.name, 'Z', sizeof c.name);
  c.west = c.east = c.north = c.south = 77;
  // In the middle: plain index neighbours.
  enter(1, 4, 3);
  EXPECT_EQ(world.curtile, 34);
  EXPECT_EQ(world.tile, 34);
  EXPECT_EQ(world.tltile, 33);
  EXPECT_EQ(world.trtile, 35);
  EXPECT_EQ(world.tutile, 24);
  EXPECT_EQ(world.tdtile, 44);
  EXPECT_EQ(world.srtile, 135);
  EXPECT_EQ(world.autile, 224);
  EXPECT_EQ(world.aadt, 344);
  EXPECT_EQ(world.curact, 234);
  // Past the cell's left and right edges lies nothing, not the end of the row above or the
  // start of the row below.
  enter(1, 0, 3);
  EXPECT_EQ(world.tltile, 0);
  EXPECT_EQ(world.sltile, 0);
  EXPECT_EQ(world.altile, 0);
  EXPECT_EQ(world.aalt, 0);
  EXPECT_EQ(world.trtile, 31);
  enter(1, 9, 3);
  EXPECT_EQ(world.trtile, 0);
  EXPECT_EQ(world.srtile, 0);
  EXPECT_EQ(world.artile, 0);
  EXPECT_EQ(world.aart, 0);
  EXPECT_EQ(world.tltile, 38);
  // Neighbours outside the layers read 0, not the record's other fields.
  enter(1, 5, 0);
  EXPECT_EQ(world.tutile, 0);
  EXPECT_EQ(world.sutile, 0);
  EXPECT_EQ(world.autile, 0);
  EXPECT_EQ(world.aaut, 0);
  enter(1, 9, 99);
  EXPECT_EQ(world.tdtile, 0);
  EXPECT_EQ(world.trtile, 0);
  EXPECT_EQ(world.sdtile, 0);
  EXPECT_EQ(world.adtile, 0);
  EXPECT_EQ(world.aadt, 0);
  EXPECT_EQ(world.aart, 0);
  EXPECT_EQ(world.tile, 999 % 50);
  // The view's first column and row, and the position one tile ahead.
  world.x = 160;
  world.y = 240;
  data.Players.direction = 4;
  updatetile();
  EXPECT_EQ(world.xpos, 2);
  EXPECT_EQ(world.ypos, 3);
  EXPECT_EQ(world.facingx, data.Players.posX);
  EXPECT_EQ(world.facingy, data.Players.posY - TILE);
  EXPECT_EQ(world.spritedir, 0);
}

TEST_F(CellTest, ACellEnteredByADoorFacesNothingUntilTheFirstStep) {
  // Cell 1: the player on a door to tile (1, 0) of cell 3. Door record 0 leads elsewhere:
  // a door faced in the old cell must not carry the player through the new tile's record 0.
  Cell& from = makecell(1, 3, 1);
  from.activatorMap[0] = 6;
  from.refMap[0] = 2;
  makecell(3, 3, 1, 0, "Landing");
  makecell(4, 3, 1);
  world.Doors[2] = {2, 1, 3};
  world.Doors[0] = {1, 1, 4};
  enter(1, 0, 0);
  ASSERT_EQ(world.facing, 6);
  activate();
  ASSERT_EQ(world.CurCell, 3);
  EXPECT_EQ(world.facing, 0);
  testsupport::runscript("0 down SPACE\n+100 up SPACE\n+2000 end\n");
  frame();
  EXPECT_EQ(world.CurCell, 3);
  EXPECT_EQ(col(), 1);
}

TEST_F(CellTest, ViewAfterAJump) {
  struct Case { int w, h, px, py, x, y; } cases[] = {
      {25, 20, 25, 25, 0, 0},     {25, 20, 640, 480, 0, 0}, {25, 20, 665, 505, 160, 80},
      {25, 20, 1625, 25, 1120, 0},
      {8, 7, 585, 505, 0, 0},     // the last row of a cell as tall as the view: no black band
      {10, 8, 745, 585, 160, 80}, // kept at the cell's right and bottom edges
  };
  for (auto c : cases) {
    makecell(1, c.w, c.h);
    world.CurCell = 1;
    world.x = world.y = 999;
    data.Players.posX = c.px;
    data.Players.posY = c.py;
    placeview();
    EXPECT_EQ(world.x, c.x) << c.px;
    EXPECT_EQ(world.y, c.y) << c.py;
  }
}

}  // namespace
