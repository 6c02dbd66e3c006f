// The default world's data: what it holds, that every door, topic and script works, and the
// records the pictures and the game's fixed rules expect.
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "story/statements.h"
#include "support/fixture.h"
#include "toolkit/toolkit.h"
#include "worldtext.h"
#include "worldwalk.h"

using namespace worldkit;

namespace {

class DefaultWorldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    w = toolkittest::compiled(toolkittest::contentdir());
  }
  // Every tile of every cell with the activator type, its cell and its index.
  template <class F>
  void tiles(F each) {
    for (int c = 0; c < RECORDS; ++c) {
      const Cell& cell = w->cells[c];
      for (int t = 0; t < cellarea(cell); ++t) each(c, t, cell.activatorMap[t], cell.refMap[t]);
    }
  }
  std::string where(int c, int t) const {
    return "cell " + std::to_string(c) + " tile (" + std::to_string(t % w->cells[c].width) + ", " +
           std::to_string(t / w->cells[c].width) + ")";
  }
  std::unique_ptr<World> w;
};

TEST_F(DefaultWorldTest, EveryDoorLeadsOntoATileThePlayerCanStandOn) {
  int doors = 0;
  WalkRules rules = staticrules(*w);
  tiles([&](int c, int t, int a, int ref) {
    if (!game::isdoor(a) || a == game::act::questdoor) return;
    ++doors;
    ASSERT_TRUE(ref >= 0 && ref < RECORDS) << where(c, t);
    const Door& d = w->doors[ref];
    ASSERT_TRUE(d.cell >= 0 && d.cell < RECORDS) << where(c, t);
    const Cell& to = w->cells[d.cell];
    const char* why = unstandable(to, d.x - 1, d.y - 1);
    EXPECT_EQ(why, nullptr) << where(c, t) << " -> cell " << d.cell << ": " << why;
    if (!why) {
      EXPECT_FALSE(rules.personat(d.cell, doortile(*w, d))) << where(c, t);
      // A door leads next to a way back, not onto another door.
      EXPECT_FALSE(game::isdoor(to.activatorMap[doortile(*w, d)])) << where(c, t);
    }
  });
  EXPECT_GE(doors, 15);
  // The quest door's places and the transport's.
  for (const QuestDoorRow& q : questdoorrows())
    EXPECT_EQ(unstandable(w->cells[q.cell], q.col, q.row), nullptr) << "quest " << q.quest;
  EXPECT_EQ(unstandable(w->cells[12], 3, 6), nullptr);
  EXPECT_EQ(unstandable(w->cells[0], 0, 0), nullptr);
}

// Wherever the player arrives (a new game, a door, the quest door, the transport, an edge),
// no hostile person stands close enough to chase and strike before the player can act.
TEST_F(DefaultWorldTest, NoLandingIsWithinReachOfAHostilePerson) {
  static const char* kinds[] = {"the start", "door", "quest door of quest", "the transport",
                                "the edge from cell"};
  std::vector<Landing> all = landings(*w);
  std::set<Landing::Kind> seen;
  for (const Landing& l : all) {
    seen.insert(l.kind);
    for (int t : hostilesnear(*w, l.at.cell, l.at.tile))
      ADD_FAILURE() << kinds[l.kind] << (l.from >= 0 ? " " + std::to_string(l.from) : "")
                    << " sets the player down on " << where(l.at.cell, l.at.tile) << ", near NPC "
                    << w->cells[l.at.cell].refMap[t] << " on " << where(l.at.cell, t);
  }
  EXPECT_EQ(seen.size(), 5u);  // every way of arriving was looked at
}

TEST_F(DefaultWorldTest, EveryTopicCanBeAskedOfSomeone) {
  std::set<int> types;  // NPC types that stand alive and peaceful somewhere
  tiles([&](int, int, int a, int ref) {
    if (game::islivetype(a) && w->npcs[ref].health > 0 && w->npcs[ref].hostility == 0)
      types.insert(w->npcs[ref].type);
  });
  int topics = 0;
  for (int t = 0; t < RECORDS; ++t) {
    const Topic& tp = w->topics[t];
    if (blank(tp)) continue;
    ++topics;
    SCOPED_TRACE(tp.name);
    for (int k = 0; k < 4; ++k) {
      char ch = tp.name[k];
      EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') << k;
    }
    EXPECT_LE(t, w->usedTopics);
    EXPECT_TRUE(types.count(tp.npcType)) << "type " << tp.npcType;
  }
  EXPECT_GE(topics, 25);
}

TEST_F(DefaultWorldTest, EveryScriptParses) {
  for (int t = 0; t < RECORDS; ++t)
    if (!blank(w->scripts[t], sizeof w->scripts[t])) {
      EXPECT_EQ(toolkittest::joined(scriptproblems(w->scripts[t], sizeof w->scripts[t], false)), "")
          << "topic " << t;
    }
  int quests = 0;
  for (int q = 0; q < RECORDS; ++q) {
    if (blank(w->quests[q])) continue;
    ++quests;
    EXPECT_EQ(toolkittest::joined(scriptproblems(w->quests[q].script, sizeof w->quests[q].script, true)), "")
        << "quest " << q;
  }
  EXPECT_EQ(quests, 9);
}

// The statements of a script as the game splits it.
std::vector<std::string> statements(const char* text, bool quest) {
  std::vector<std::string> out;
  if (quest) {
    static char st[25][301];
    int n = game::splitstatements<25, 300>(text, 1000, st);
    for (int i = 0; i < n; ++i) out.emplace_back(st[i]);
  } else {
    static char st[16][201];
    int n = game::splitstatements<16, 200>(text, 1000, st);
    for (int i = 0; i < n; ++i) out.emplace_back(st[i]);
  }
  return out;
}

TEST_F(DefaultWorldTest, TheMainQuestUsesEveryCommandAndCondition) {
  // The main quest: quests 3 to 8 and the topics of the one who gives them (the mage).
  std::set<std::string> topicwords, questwords;
  auto word = [](const std::string& s) {
    std::string first = s.substr(0, s.find_first_of(" ;"));
    if (first == "if") first += " " + s.substr(3, s.find(' ', 3) - 3);
    return first;
  };
  for (int t = 0; t < RECORDS; ++t)
    if (w->topics[t].npcType == 6 && !blank(w->topics[t]))
      for (const std::string& s : statements(w->scripts[t], false)) topicwords.insert(word(s));
  for (int q = 3; q <= 8; ++q)
    for (const std::string& s : statements(w->quests[q].script, true)) questwords.insert(word(s));
  EXPECT_EQ(topicwords, (std::set<std::string>{"display", "if gold", "if dead", "if quest", "if item",
                                               "if noquest", "if mqst", "else", "addgold", "addentry",
                                               "addquest", "ss"}));
  EXPECT_EQ(questwords, (std::set<std::string>{"if gold", "if cell", "if item", "if sleep", "if dead",
                                               "stage", "addentry", "setstage", "trans"}));
}

TEST_F(DefaultWorldTest, TheRecordsThePicturesAndRulesExpect) {
  // Into the game's tables, numbered as start-up numbers them.
  std::memcpy(game::goods.Items, w->items, sizeof game::goods.Items);
  game::assignItemFrames();
  EXPECT_EQ(game::goods.wepnums[4], 7);  // the pickaxe mines
  EXPECT_EQ(game::goods.wepnums[5], 8);  // the axe fells
  struct Frame {
    int item, frame;
  };
  for (Frame f : {Frame{1, 1}, Frame{2, 1}, Frame{4, 1}, Frame{12, 1}, Frame{13, 2}, Frame{16, 2},
                  Frame{17, 3}, Frame{18, 2}, Frame{19, 2}, Frame{3, 1}, Frame{5, 2}, Frame{6, 3},
                  Frame{20, 6}, Frame{21, 7}, Frame{22, 8}, Frame{23, 9}, Frame{15, 1}, Frame{25, 2},
                  Frame{9, 1}, Frame{24, 2}})
    EXPECT_EQ(game::goods.Items[f.item].frame, f.frame) << "item " << f.item;
  EXPECT_STREQ(game::goods.Items[10].name, "Iron ore");
  EXPECT_STREQ(game::goods.Items[11].name, "Oak wood");
  EXPECT_STREQ(game::goods.Items[14].name, "Portable forge");
  EXPECT_EQ(game::goods.Items[26].subtype, 6);
  EXPECT_EQ(game::goods.Items[27].subtype, 7);
  // The starting spells do something: a projectile that hurts or a healing of oneself.
  for (int s : {0, 1, 4, 5}) {
    const Spell& sp = w->spells[s];
    EXPECT_TRUE((sp.kind == 1 && sp.target == 2) || (sp.kind == 2 && sp.target == 1)) << s;
    EXPECT_GT(sp.magnitude, 0) << s;
  }
  EXPECT_EQ(w->npcs[game::BOUNTYGUARD].type, game::npctype::guard);
}

// A live person is drawn small by its NPC type, and large (struck, hit by a spell) and as a
// body by its placement: both must show the same figure. Beasts' placement is a grey wolf.
TEST_F(DefaultWorldTest, EveryPersonsPlacementShowsTheFigureOfItsType) {
  struct Figure {
    int placement;
    std::set<int> types;  // NPC types (frames of the people sheet) the placement's picture fits
  };
  static const Figure figures[] = {
      {11, {0, 1, 2, 3, 7, 8, 9}},  // townsfolk
      {13, {10}},                   // a grey wolf
      {28, {5}},                    // a guard
      {30, {4, 6, 15}},             // robed folk: merchant, mage, priest
      {32, {11}},                   // a skeleton
      {34, {12}},                   // a goblin
      {36, {14}},                   // a troll
  };
  int people = 0;
  tiles([&](int c, int t, int a, int ref) {
    if (!game::islivetype(a)) return;
    ++people;
    const Figure* f = nullptr;
    for (const Figure& g : figures)
      if (g.placement == a) f = &g;
    ASSERT_NE(f, nullptr) << where(c, t) << ": placement " << a;
    EXPECT_TRUE(f->types.count(w->npcs[ref].type))
        << where(c, t) << ": NPC " << ref << " of type " << w->npcs[ref].type
        << " is placed as " << a;
  });
  EXPECT_GT(people, 0);
}

// The world shows every feature of the game somewhere.
TEST_F(DefaultWorldTest, TheWorldShowsEveryFeature) {
  std::set<int> acts, freechests, ownedchests, hostiles, types;
  bool horsein0 = false, dungeonmonsters = false;
  tiles([&](int c, int, int a, int ref) {
    acts.insert(a);
    const Cell& cell = w->cells[c];
    bool free = c == 0 || c == 12 || cell.dungeon == 1;
    if (a == game::act::chest) (free ? freechests : ownedchests).insert(c);
    if (a == game::act::horseleft && c == 0) horsein0 = true;
    if (game::islivetype(a)) {
      types.insert(w->npcs[ref].type);
      if (w->npcs[ref].hostility == 1) {
        hostiles.insert(c);
        dungeonmonsters = dungeonmonsters || cell.dungeon == 1;
      }
    }
  });
  for (int a : {1, 3, 6, 7, 8, 10, 11, 13, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 30, 32, 34, 36, 37})
    EXPECT_TRUE(acts.count(a)) << "activator " << a;
  EXPECT_FALSE(horsein0);
  EXPECT_TRUE(dungeonmonsters);
  EXPECT_TRUE(freechests.count(0) && freechests.count(12));
  EXPECT_GE(ownedchests.size(), 2u);
  for (int t : {3, 4, 5}) EXPECT_TRUE(types.count(t)) << "NPC type " << t;
  // The house door holds the player in while training is under way.
  WalkRules rules = staticrules(*w);
  rules.doorpasses = [](int type, int, int) { return type != 8; };
  Reach r = reachfrom(*w, rules, {0, 0});
  for (int c = 1; c < RECORDS; ++c) EXPECT_FALSE(r.cell(c)) << c;
}

}  // namespace

// The default world gives its own welcome entries: the built-in ones with the keys the game
// uses (Space uses what the player faces; Enter only ends a typed line).
TEST_F(DefaultWorldTest, TheWelcomeEntriesNameTheKeysThatWork) {
  const game::Welcome& wel = w->welcome;
  ASSERT_EQ(wel.count, 4);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    std::string entry = wel.entries[k], builtin = game::welcome[k];
    if (k == 2) {
      EXPECT_NE(entry.find("To activate something walk up to it until it's name is displayed in "
                           "the lower left and press SPACE."),
                std::string::npos) << entry;
      EXPECT_EQ(builtin.find("press ENTER"), builtin.size() - 12) << "the built-in entry stays";
      EXPECT_EQ(entry.find("ENTER"), std::string::npos) << entry;
    } else {
      EXPECT_EQ(entry, builtin);
    }
  }
}
