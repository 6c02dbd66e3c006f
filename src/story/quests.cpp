// Quests and the quest-script language: every active quest's script runs once per check,
// and a quest whose stage reaches its stage count leaves the active list.
//
// A quest script is a sequence of blocks: "stage s" sets `gate` afresh (1 while the quest is
// at stage s), conditions narrow it, and the block's "setstage" moves the quest on.
#include <cstring>

#include "items/items.h"
#include "people/people.h"
#include "story/statements.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

constexpr const lang::Language& L = lang::quest;
constexpr int ENTRYPAD = 400;      // a quest entry is padded with spaces to this length
static_assert(ENTRYPAD >= L.length, "an entry holds the text of a whole statement");
constexpr int ACTIVE = 1000;       // slots of activeQuests

// The condition of an "if" statement; a word that names no condition or a number that
// cannot be read is false.
int condition(const lang::Command& c, const char* st) {
  int32_t n = 0;
  if (!lang::conditionnumber(c, st, L.length, &n)) return 0;
  const lang::Condition* cond = lang::conditionof(L, c, st);
  if (!cond) return 0;
  switch (cond->test) {
    case lang::Test::gold: return data.Players.gold == n;
    case lang::Test::cell: return world.CurCell == n;
    case lang::Test::item: return hasItem(n);
    case lang::Test::sleep: return world.sleeped == n;
    case lang::Test::dead: return inrange(n, npcs) && people.NPCs[n].health <= 0;
    case lang::Test::quest:  // the topic scripts' own
    case lang::Test::noquest:
    case lang::Test::mqst: return 0;
  }
  return 0;
}

void addentry(const lang::Command& c, const char* st) {
  char text[ENTRYPAD + 1];
  std::memset(text, ' ', ENTRYPAD);
  text[ENTRYPAD] = 0;
  std::memcpy(text, st + c.column, lang::textend(L, c, st) - c.column);
  updatejournal(text);
  open_journal(pageof(data.Players.journalCount - 1));
}

// Only the doors come back from the world file: the quest door's changes are undone.
void reloaddoors() {
  if (!readworldfile(nullptr, world.Doors, nullptr)) notfoundmessage("Zedoza.ovd");
}

void transport() {
  if (world.scroll) destroy_bitmap(world.scroll);
  world.scroll = nullptr;
  world.oldcell = world.CurCell;
  data.Players.posX = lang::TRANSCOL * TILE + 25;
  data.Players.posY = lang::TRANSROW * TILE + 25;
  world.CurCell = lang::TRANSCELL;
  loadcell();
  placeview();
}

}  // namespace

void quests_script(int q) {
  if (!inrange(q, QUESTS)) return;
  char st[L.statements][L.length + 1];
  int n = splitstatements<L.statements, L.length>(story.Quests[q].script,
                                                  sizeof story.Quests[q].script, st);
  int gate = 1;
  for (int i = 0; i < n; ++i) {
    const char* s = st[i];
    const lang::Command* c = lang::commandof(L, s);
    if (!c) continue;
    switch (c->op) {
      case lang::Op::when:
        if (gate == 1) gate = condition(*c, s);
        break;
      case lang::Op::stage:
        gate = data.Players.questStages[q] == lang::digitof(*c, s) ? 1 : 0;
        break;
      case lang::Op::addentry:
        if (gate == 1) addentry(*c, s);
        break;
      case lang::Op::setstage:
        if (gate == 1) {
          int d = lang::digitof(*c, s);
          if (d >= 0) data.Players.questStages[q] = d;
          reloaddoors();
        }
        break;
      case lang::Op::trans:
        if (gate == 1) transport();
        break;
      case lang::Op::display:  // the topic scripts' own
      case lang::Op::otherwise:
      case lang::Op::addgold:
      case lang::Op::addquest:
      case lang::Op::ss:
        break;
    }
  }
}

void finish_quest(int q) {
  // The chapters of the main quest.
  if (q >= lang::MAINFIRST && q < lang::MAINFIRST + lang::MAINSTAGES)
    story.mqStage = q - lang::MAINFIRST + 1;
}

void quest_check() {
  int count = clampto(data.Players.questCount, ACTIVE);
  bool finished[QUESTS] = {};
  int removed = 0;
  for (int k = 0; k < count; ++k) {
    int32_t q = data.Players.activeQuests[k];
    if (!inrange(q, QUESTS)) continue;  // a number that names no quest is left alone
    quests_script(q);
    if (data.Players.questStages[q] >= story.Quests[q].stageCount) {
      finish_quest(q);
      finished[q] = true;
    }
  }
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    int32_t q = data.Players.activeQuests[k];
    if (inrange(q, QUESTS) && finished[q]) {
      ++removed;
      continue;
    }
    data.Players.activeQuests[kept++] = q;
  }
  if (removed == 0) return;
  for (int k = kept; k < count; ++k) data.Players.activeQuests[k] = 0;
  data.Players.questCount = kept;
}

}  // namespace game
