// The default world walked in the game itself: routes found on the world's tables are
// replayed with the game's own input, move test, edges, doors and quest door, and end
// where they should. This ties the checker's walking model to the game.
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "world/worldtest.h"
#include "toolkit/toolkit.h"
#include "worldwalk.h"

using namespace worldkit;

namespace {

// One move of a route: a step (a direction), or using what the player faces or stands on.
struct Move {
  int dir;       // 1..4 a step; 0 use the door underfoot; 5..8 use the quest door in dir - 4
  Spot to;
};

class RouteTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto w = toolkittest::compiled(toolkittest::contentdir());
    std::string error;
    ASSERT_TRUE(writedata(".", *w, &error)) << error;
    ASSERT_EQ(game::loadmap(), 1);
    // The password box's panel, which the box loads itself.
    BITMAP* panel = create_bitmap(400, 60);
    clear_to_color(panel, makecol(90, 20, 90));
    save_bitmap("pword.bmp", panel, nullptr);
    destroy_bitmap(panel);
    view_ = newworld();
    std::memcpy(view_->cells, game::world.Cells, sizeof view_->cells);
    std::memcpy(view_->doors, game::world.Doors, sizeof view_->doors);
    std::memcpy(view_->npcs, game::people.NPCs, sizeof view_->npcs);
  }
  // Training is over; `quests` are under way, in that order.
  void questsunderway(std::initializer_list<int> quests) {
    game::data.Players.questCount = 0;
    for (int q : quests) game::data.Players.activeQuests[game::data.Players.questCount++] = q;
  }
  WalkRules rules() {
    WalkRules r = staticrules(*view_);
    r.personat = [this](int c, int t) {  // nobody moves during a route: everyone alive blocks
      const Cell& cell = view_->cells[c];
      int n = cell.refMap[t];
      return game::islivetype(cell.activatorMap[t]) && n >= 0 && n < RECORDS && view_->npcs[n].health > 0;
    };
    r.doorpasses = [](int type, int, int) {
      return type != 8 || game::data.Players.activeQuests[0] != 1;
    };
    r.questdoor = [this] {
      for (int k = 0; k < game::data.Players.questCount; ++k)
        for (const QuestDoorRow& q : questdoorrows())
          if (q.quest == game::data.Players.activeQuests[k])
            return std::vector<Spot>{{q.cell, q.row * view_->cells[q.cell].width + q.col}};
      return std::vector<Spot>{};
    };
    return r;
  }
  // The shortest route on the tables, by breadth-first search.
  std::vector<Move> route(Spot from, Spot to) {
    WalkRules r = rules();
    std::map<std::pair<int, int>, std::pair<std::pair<int, int>, Move>> came;
    std::deque<Spot> todo{from};
    came[{from.cell, from.tile}] = {{-1, -1}, {}};
    auto reach = [&](Spot s, Spot next, Move m) {
      if (next.cell < 0 || next.tile < 0 || came.count({next.cell, next.tile})) return;
      m.to = next;
      came[{next.cell, next.tile}] = {{s.cell, s.tile}, m};
      todo.push_back(next);
    };
    while (!todo.empty()) {
      Spot s = todo.front();
      todo.pop_front();
      const Cell& c = view_->cells[s.cell];
      for (int d = 1; d <= 4; ++d) {
        Step st = step(*view_, r, s, d);
        if (st.moved) reach(s, st.to, {d, {}});
      }
      int a = c.activatorMap[s.tile];
      if (game::isdoor(a) && a != 27 && r.doorpasses(a, s.cell, s.tile)) {
        const Door& d = view_->doors[c.refMap[s.tile]];
        reach(s, {d.cell, doortile(*view_, d)}, {0, {}});
      }
      int W = c.width, col = s.tile % W, row = s.tile / W;
      const int dc[5] = {0, 1, -1, 0, 0}, dr[5] = {0, 0, 0, 1, -1};
      for (int d = 1; d <= 4; ++d)
        if (inside(c, col + dc[d], row + dr[d]) && c.activatorMap[(row + dr[d]) * W + col + dc[d]] == 27)
          for (Spot q : r.questdoor()) reach(s, q, {4 + d, {}});
    }
    std::vector<Move> out;
    for (auto at = std::make_pair(to.cell, to.tile); came.count(at) && came[at].first.first >= 0;
         at = came[at].first)
      out.insert(out.begin(), came[at].second);
    return out;
  }
  Spot spot() const {
    const Cell& c = game::curcell();
    return {game::world.CurCell, row() * c.width + col()};
  }
  // Plays a route in the game; "" when every move ends where the tables said it would.
  std::string play(const std::vector<Move>& moves) {
    const int keys[5] = {0, KEY_D, KEY_A, KEY_S, KEY_W};
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Move& m = moves[i];
      if (m.dir >= 1 && m.dir <= 4) {
        walk({keys[m.dir]});
      } else {
        if (m.dir >= 5) walk({keys[m.dir - 4]});  // face the quest door: the step is refused
        game::updatetile();
        if (game::world.facing == game::act::passworddoor)
          testsupport::runscript("10 type moonlake\n+50 tap ENTER 50\n+500 end\n");
        game::activate();
      }
      Spot s = spot();
      if (s.cell != m.to.cell || s.tile != m.to.tile)
        return "move " + std::to_string(i) + " (" + std::to_string(m.dir) + ") ended in cell " +
               std::to_string(s.cell) + " tile " + std::to_string(s.tile) + ", not cell " +
               std::to_string(m.to.cell) + " tile " + std::to_string(m.to.tile);
    }
    return "";
  }
  // Walks from where the player is to (cell, col, row).
  void go(int cell, int col, int row) {
    SCOPED_TRACE("to cell " + std::to_string(cell));
    int W = view_->cells[cell].width;
    std::vector<Move> moves = route(spot(), {cell, row * W + col});
    ASSERT_FALSE(moves.empty()) << "no route on the tables";
    EXPECT_EQ(play(moves), "");
  }
  std::unique_ptr<World> view_;
};

TEST_F(RouteTest, OutOfTheHouseOnlyAfterTraining) {
  questsunderway({1, 2});
  enter(0, 0, 0);
  EXPECT_TRUE(route(spot(), {1, 1 * 12 + 3}).empty());  // the front door stays shut
  go(0, 3, 6);                                           // onto the door itself
  game::activate();
  EXPECT_EQ(game::world.CurCell, 0);
  questsunderway({2});
  go(1, 3, 1);
}

TEST_F(RouteTest, TheQuestDoorReachesEveryChapterAndBack) {
  for (const QuestDoorRow& q : questdoorrows()) {
    SCOPED_TRACE("quest " + std::to_string(q.quest));
    questsunderway({q.quest});
    enter(1, 3, 1);  // Brindle Square, before the house
    go(q.cell, q.col, q.row);
    go(3, 4, 1);     // back in the tower, before the quest door
  }
}

TEST_F(RouteTest, AcrossTheFieldsAndThroughTheRuneDoor) {
  questsunderway({2});
  enter(1, 3, 1);
  go(5, 6, 1);    // east across the square's edge, on the road
  go(6, 9, 2);    // north into the wood, below the cave
  go(21, 10, 3);  // through the cave, across the barrow hall
  go(22, 6, 2);   // the password door, then beside the crown's chest
  enter(12, 3, 6);  // where the crown's spell carries the player
  go(3, 2, 4);    // up the sanctum's stairs into the tower
  go(1, 8, 1);    // and out into the square
}

}  // namespace
