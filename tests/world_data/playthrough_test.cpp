// The default world can be played to its end: a player who walks wherever the move rules,
// the doors and the quest door let it, asks everyone about everything, takes what free
// chests and bodies hold, buys what scripts ask for, mines, sleeps and wins its fights
// finishes every quest, through the game's own topic and quest scripts.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "story/screens.h"
#include "story/statements.h"
#include "toolkit/toolkit.h"
#include "worldwalk.h"

using namespace worldkit;

namespace {

class PlaythroughTest : public StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    source_ = toolkittest::compiled(toolkittest::contentdir());
    std::string error;
    ASSERT_TRUE(writedata(".", *source_, &error)) << error;
    ASSERT_EQ(game::loadmap(), 1);
    view_ = newworld();
    std::memcpy(view_->items, game::goods.Items, sizeof view_->items);
    std::memcpy(view_->topics, game::dialogue.Topics, sizeof view_->topics);
    view_->usedTopics = game::data.UsedTopics;
    // A new character, as creation and start-up leave it.
    using game::data;
    data.Players.gold = 10;
    data.Players.questCount = 2;
    data.Players.activeQuests[0] = 1;
    data.Players.activeQuests[1] = 2;
    data.Players.level = 1;
    data.Players.health = data.Players.maxHealth = 60;
    game::goods.Inventorys.count = 3;
    game::goods.Inventorys.items[0] = 1;
    game::goods.Inventorys.items[1] = 2;
    game::goods.Inventorys.items[2] = 4;
    game::world.CurCell = 0;
    data.Players.posX = data.Players.posY = 25;
    // Every text shown waits for a click, and every entry a quest writes opens the journal
    // until its close button is clicked: one click at the close button serves both.
    std::string clicks;
    for (int k = 0; k < 4000; ++k) clicks += "+250 click 557 650\n";
    testsupport::runscript(clicks + "+1000 end\n");
  }
  void TearDown() override {
    StoryScreenTest::TearDown();
    dir_.reset();
  }

  // The world as it stands now, for the walking model.
  void refresh() {
    std::memcpy(view_->cells, game::world.Cells, sizeof view_->cells);
    std::memcpy(view_->doors, game::world.Doors, sizeof view_->doors);
    std::memcpy(view_->npcs, game::people.NPCs, sizeof view_->npcs);
  }
  bool knowspassword() const {
    for (int e = 0; e < game::data.Players.journalCount && e < game::JOURNAL; ++e)
      if (std::strstr(game::story.journal[e], game::password)) return true;
    return false;
  }
  WalkRules rules() {
    WalkRules r = staticrules(*view_);
    r.doorpasses = [this](int type, int, int) {
      if (type == 8)
        return game::data.Players.activeQuests[0] != 1;  // the house door during training
      if (type == game::act::passworddoor) return knowspassword();
      return true;
    };
    r.questdoor = [this] {
      std::vector<Spot> out;
      for (int k = 0; k <= game::clampto(game::data.Players.questCount, 999); ++k)
        for (const QuestDoorRow& q : questdoorrows())
          if (q.quest == game::data.Players.activeQuests[k]) {
            out.push_back({q.cell, q.row * view_->cells[q.cell].width + q.col});
            return out;
          }
      return out;
    };
    return r;
  }
  // Where the game has put the player.
  Spot here() const {
    const Cell& c = game::world.Cells[game::world.CurCell];
    int col = (game::data.Players.posX - 25) / 80, row = (game::data.Players.posY - 25) / 80;
    return {game::world.CurCell, row * c.width + col};
  }
  // What the state of play is: what every script can see.
  std::string state() const {
    using game::data;
    std::string s = std::to_string(game::story.mqStage) + "/" + std::to_string(data.Players.gold) +
                    "/" + std::to_string(game::goods.Inventorys.count) + "/" +
                    std::to_string(game::world.CurCell) + ":";
    for (int k = 0; k < data.Players.questCount; ++k)
      s += std::to_string(data.Players.activeQuests[k]) + ",";
    for (int q = 0; q < 10; ++q) s += std::to_string(data.Players.questStages[q]) + ".";
    for (int n = 0; n < 40; ++n) s += game::people.NPCs[n].health > 0 ? "1" : "0";
    return s;
  }
  void invariants() {
    if (HasFailure()) return;  // the first broken rule is enough
    std::set<int> seen;
    for (int k = 0; k < game::data.Players.questCount; ++k)
      EXPECT_TRUE(seen.insert(game::data.Players.activeQuests[k]).second)
          << "quest " << game::data.Players.activeQuests[k] << " is under way twice";
    EXPECT_LT(game::data.Players.journalCount, 500) << "a script writes its entry again and again";
    EXPECT_EQ(game::data.Players.bounty, 0);
  }
  // The quest check as if the player stood in cell c.
  void checkin(int c) {
    game::world.CurCell = c;
    game::quest_check();
  }

  // Items some script asks the player to carry.
  std::set<int> wanted() const {
    std::set<int> out;
    auto scan = [&](const char* text) {
      for (const char* p = std::strstr(text, "if item "); p; p = std::strstr(p + 1, "if item "))
        out.insert(std::atoi(p + 8));
    };
    for (int t = 0; t < RECORDS; ++t) scan(game::story.scripts[t]);
    for (int q = 0; q < RECORDS; ++q) scan(game::story.Quests[q].script);
    return out;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
  std::unique_ptr<World> source_, view_;
};

TEST_F(PlaythroughTest, EveryQuestCanBeFinished) {
  using game::data;
  std::map<std::string, std::string> asked;  // (type, word) -> state when last asked
  std::set<int> want = wanted();
  Spot at = here();
  std::vector<int> mqsteps;
  for (int round = 0; round < 80; ++round) {
    std::string before = state();
    refresh();
    WalkRules r = rules();
    Reach reach = reachfrom(*view_, r, at);
    bool moved = false;
    auto act = [&](int c) {  // the player is in cell c now; a transport moves it on
      checkin(c);
      invariants();
      if (game::world.CurCell != c) {
        at = here();
        moved = true;
      }
      if (mqsteps.empty() || mqsteps.back() != game::story.mqStage)
        mqsteps.push_back(game::story.mqStage);
    };
    for (int c = 0; c < RECORDS && !moved; ++c) {
      if (!reach.cell(c)) continue;
      act(c);
      const Cell& cell = game::world.Cells[c];
      int area = cellarea(cell);
      for (int t = 0; t < area && !moved; ++t) {
        int a = cell.activatorMap[t], ref = cell.refMap[t];
        bool faced = reach.faces(*view_, c, t);
        if (game::isplacement(a) && ref >= 0 && ref < RECORDS) {
          game::NPC& n = game::people.NPCs[ref];
          bool alive = game::islivetype(a) && n.health > 0;
          if (alive && n.hostility == 1) {  // a fight the player wins
            n.health = 0;
            alive = false;
          }
          if (alive && faced) {
            // Ask about every topic this person knows, by its first four letters.
            std::set<std::string> words;
            for (int k = 0; k <= game::lasttopic(); ++k)
              if (game::dialogue.Topics[k].npcType == n.type && game::dialogue.Topics[k].name[0])
                words.insert(std::string(game::dialogue.Topics[k].name, 4));
            for (const std::string& word : words) {
              std::string key = std::to_string(n.type) + word;
              if (asked[key] == state()) continue;
              asked[key] = state();
              game::world.CurCell = c;
              for (int k = 0; k <= game::lasttopic() && !moved; ++k)
                if (game::dialogue.Topics[k].npcType == n.type &&
                    std::strncmp(game::dialogue.Topics[k].name, word.c_str(), 4) == 0) {
                  game::doscript(k);
                  act(game::world.CurCell);
                }
            }
            if (n.type == game::npctype::merchant)
              for (int s = game::CONTAINER - 1; s >= 0; --s) {
                int id = n.items[s];
                if (id && want.count(id) && !game::hasItem(id) &&
                    data.Players.gold >= game::goods.Items[id].value) {
                  data.Players.gold -= game::goods.Items[id].value;
                  game::addItem(id);
                  game::takeFromContainer(n.items, s);
                }
              }
          }
          if (!alive && faced)  // loot the body
            while (n.items[0]) {
              game::addItem(n.items[0]);
              game::takeFromContainer(n.items, 0);
            }
        }
        if (a == game::act::chest && faced && ref >= 0 && ref < RECORDS &&
            (c == 0 || c == 12 || cell.dungeon == 1))
          while (game::goods.Chests[ref].items[0]) {
            game::addItem(game::goods.Chests[ref].items[0]);
            game::takeFromContainer(game::goods.Chests[ref].items, 0);
          }
        if (a == game::act::ore && faced && game::hasItem(7) && want.count(10) && !game::hasItem(10))
          game::addItem(10);
        if (game::isbed(a) && faced) {
          game::world.sleeped = 1;
          act(c);
          game::world.sleeped = 0;
        }
      }
    }
    invariants();
    if (!moved && state() == before) break;
  }
  EXPECT_EQ(game::story.mqStage, 6);
  EXPECT_EQ(mqsteps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(data.Players.questCount, 0) << "still under way: " << data.Players.activeQuests[0];
  for (int q = 1; q <= 9; ++q)
    EXPECT_GE(data.Players.questStages[q], game::story.Quests[q].stageCount) << "quest " << q;
}

}  // namespace
