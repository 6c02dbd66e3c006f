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

constexpr int STATEMENTS = 25;
constexpr int STATEMENTLEN = 300;
constexpr int ENTRYPAD = 400;      // a quest entry is padded with spaces to this length
constexpr int ACTIVE = 1000;       // slots of activeQuests

// The condition of an "if" statement; a keyword that is none of the five or a number that
// cannot be read is false.
int condition(const char* st) {
  int at = afterspace(st, 3, STATEMENTLEN);
  int32_t n = 0;
  if (at < 0 || !readint(st, at, STATEMENTLEN, &n)) return 0;
  if (hasword(st, 3, "gold")) return data.Players.gold == n;
  if (hasword(st, 3, "cell")) return world.CurCell == n;
  if (hasword(st, 3, "item")) return hasItem(n);
  if (hasword(st, 3, "sleep")) return world.sleeped == n;
  if (hasword(st, 3, "dead")) return inrange(n, npcs) && people.NPCs[n].health <= 0;
  return 0;
}

// The single digit in column `col`, or -1 when it holds none.
int digitat(const char* st, int col) {
  return st[col] >= '0' && st[col] <= '9' ? st[col] - '0' : -1;
}

void addentry(const char* st) {
  char text[ENTRYPAD + 1];
  std::memset(text, ' ', ENTRYPAD);
  text[ENTRYPAD] = 0;
  int k = 0;
  for (int col = 9; col < STATEMENTLEN && st[col] != ';' && st[col] != 0; ++col)
    text[k++] = st[col];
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
  data.Players.posX = 265;  // tile (3, 6)
  data.Players.posY = 505;
  world.CurCell = 12;
  loadcell();
  placeview();
}

}  // namespace

void quests_script(int q) {
  if (!inrange(q, QUESTS)) return;
  char st[STATEMENTS][STATEMENTLEN + 1];
  int n = splitstatements<STATEMENTS, STATEMENTLEN>(story.Quests[q].script,
                                                    sizeof story.Quests[q].script, st);
  int gate = 1;
  for (int i = 0; i < n; ++i) {
    const char* s = st[i];
    if (hasword(s, 0, "if")) {
      if (gate == 1) gate = condition(s);
    } else if (hasword(s, 0, "stage")) {
      gate = data.Players.questStages[q] == digitat(s, 6) ? 1 : 0;
    } else if (hasword(s, 0, "addentry")) {
      if (gate == 1) addentry(s);
    } else if (hasword(s, 0, "setstage")) {
      if (gate == 1) {
        int d = digitat(s, 9);
        if (d >= 0) data.Players.questStages[q] = d;
        reloaddoors();
      }
    } else if (hasword(s, 0, "trans")) {
      if (gate == 1) transport();
    }
  }
}

void finish_quest(int q) {
  if (q >= 3 && q <= 8) story.mqStage = q - 2;  // the chapters of the main quest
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
