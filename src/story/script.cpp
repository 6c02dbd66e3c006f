// The topic-script language: the statements a topic runs when the player asks about it.
//
// Two flags make the whole control structure. `doit` says whether commands run; `gate` says
// whether the next condition is evaluated, and is 3 once gold was paid in the current
// branch, so that the "else" after a paying branch closes it instead of opening it.
#include <climits>
#include <cstring>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/statements.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int STATEMENTS = 16;
constexpr int STATEMENTLEN = 200;
constexpr int DISPLAYEND = 99;     // last column a display text may come from
constexpr int TOPICENTRY = 190;    // longest journal entry a topic script writes
constexpr int QUESTSLOTS = 100;    // activeQuests slots the conditions and "ss" look at

void blankline(char* line) {
  std::memset(line, 0, 256);
  std::memset(line, ' ', BLANKLINE);
}

bool questlisted(int32_t q) {
  for (int k = 0; k < QUESTSLOTS; ++k)
    if (data.Players.activeQuests[k] == q) return true;
  return false;
}

// The condition of an "if" statement; a keyword that is none of the six or a number that
// cannot be read is false.
int condition(const char* st) {
  int at = afterspace(st, 3, STATEMENTLEN);
  int32_t n = 0;
  if (at < 0 || !readint(st, at, STATEMENTLEN, &n)) return 0;
  if (hasword(st, 3, "gold")) return data.Players.gold == n;
  if (hasword(st, 3, "dead")) return inrange(n, npcs) && people.NPCs[n].health <= 0;
  if (hasword(st, 3, "quest")) return questlisted(n);
  if (hasword(st, 3, "item")) return hasItem(n);
  if (hasword(st, 3, "noquest")) return !questlisted(n);
  if (hasword(st, 3, "mqst")) return story.mqStage == n;
  return 0;
}

// Waits for a click; `draw` puts the text back on the screen whenever a pass must draw it.
template <class Draw>
void waitforclick(Draw draw) {
  plat::Repaint repaint;  // the text does not change while it waits
  for (;;) {
    if (repaint.due(0, 0)) draw();
    plat::poll_mouse();
    if (plat::mouse_b() != 0) break;
    plat::pace();
  }
  for (;;) {
    plat::poll_mouse();
    if ((plat::mouse_b() & 1) == 0) break;
    plat::pace();
  }
  plat::rest(75);
}

void display(const char* st) {
  blankline(dialogue.answer);
  int col = 8;
  for (; col <= DISPLAYEND && st[col] != ';' && st[col] != 0; ++col)
    dialogue.answer[col - 8] = st[col];
  dialogue.lengthresp = col;
  char shown[sizeof dialogue.answer];
  std::memcpy(shown, dialogue.answer, sizeof shown);
  auto draw = [&shown] {
    if (!shell.buffer) return;
    // A text wider than the screen goes on over the next lines; the prompt stays at 670
    // below one or two lines and moves down under more.
    int lines = drawanswer(shown, ANSWERTOP);
    int prompt = 650 + ANSWERLINE * lines;
    textprintf_ex(shell.buffer, font, ANSWERLEFT, prompt > 670 ? prompt : 670,
                  makecol(255, 255, 255), -1, "%s", "Click to continue");
    plat::present(shell.buffer);
  };
  blankline(dialogue.answer);
  blankline(dialogue.intext);
  waitforclick(draw);
  dialogue.lengthresp = 0;
}

// The amount of "addgold": the digit in column 8 times ten for each '0' right after it (at
// most 19). A column 8 that is not a digit pays nothing.
long long goldamount(const char* st) {
  if (st[8] < '0' || st[8] > '9') return 0;
  long long amount = st[8] - '0';
  for (int col = 9, zeros = 0; zeros < 19 && st[col] == '0'; ++col, ++zeros) {
    if (amount > INT32_MAX) break;  // already more than any purse holds
    amount *= 10;
  }
  return amount;
}

void addgold(const char* st) {
  long long sum = static_cast<long long>(data.Players.gold) + goldamount(st);
  data.Players.gold = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}

void addentry(const char* st) {
  char text[TOPICENTRY + 1] = {};
  for (int col = 9, k = 0; k < TOPICENTRY && st[col] != ';' && st[col] != 0; ++col, ++k)
    text[k] = st[col];
  updatejournal(text);
}

void addquest(const char* st) {
  int32_t q = 0;
  readint(st, 9, STATEMENTLEN, &q);  // no readable number: quest 0
  // A full list or a number that names no quest adds nothing.
  if (!inrange(q, QUESTS) || !inrange(data.Players.questCount, 1000)) return;
  data.Players.activeQuests[data.Players.questCount++] = q;
  data.Players.questStages[q] = 1;
  showmessage("Quest added, check your journal.");
}

// Returns 0 when the world file could not be read again (the run ends).
int setstage(const char* st) {
  int32_t q = 0, s = 0;
  int at = afterspace(st, 3, STATEMENTLEN);
  if (readint(st, 3, STATEMENTLEN, &q) && at >= 0 && readint(st, at, STATEMENTLEN, &s) &&
      inrange(q, QUESTS) && questlisted(q))
    data.Players.questStages[q] = s;
  if (!readworldfile(world.Cells, world.Doors, goods.Chests)) {
    notfoundmessage("Zedoza.ovd");
    return 0;
  }
  return 1;
}

}  // namespace

void doscript(int topic) {
  if (!inrange(topic, topicnums)) return;
  char st[STATEMENTS][STATEMENTLEN + 1];
  int n = splitstatements<STATEMENTS, STATEMENTLEN>(story.scripts[topic], SCRIPTLEN, st);
  story.doit = 1;
  int32_t gate = 1;
  dialogue.lengthresp = 0;  // a script that shows nothing leaves no pause behind
  for (int i = 0; i < n; ++i) {
    const char* s = st[i];
    if (hasword(s, 0, "display")) {
      if (story.doit == 1) display(s);
    } else if (hasword(s, 0, "if")) {
      if (gate == 1) story.doit = gate = condition(s);
    } else if (hasword(s, 0, "else")) {
      gate = gate == 3 ? 0 : 1;
      story.doit = story.doit == 1 ? 0 : 1;
    } else if (hasword(s, 0, "addgold")) {
      if (story.doit == 1) {
        addgold(s);
        gate = 3;
      }
    } else if (hasword(s, 0, "addentry")) {
      if (story.doit == 1) addentry(s);
    } else if (hasword(s, 0, "addquest")) {
      if (story.doit == 1) addquest(s);
    } else if (hasword(s, 0, "ss")) {
      if (story.doit == 1 && !setstage(s)) return;
    }
  }
  quest_check();
}

}  // namespace game
