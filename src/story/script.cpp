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
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/statements.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

constexpr const lang::Language& L = lang::topic;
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

// The condition of an "if" statement; a word that names no condition or a number that
// cannot be read is false.
int condition(const lang::Command& c, const char* st) {
  int32_t n = 0;
  if (!lang::conditionnumber(c, st, L.length, &n)) return 0;
  const lang::Condition* cond = lang::conditionof(L, c, st);
  if (!cond) return 0;
  switch (cond->test) {
    case lang::Test::gold: return data.Players.gold == n;
    case lang::Test::dead: return inrange(n, npcs) && people.NPCs[n].health <= 0;
    case lang::Test::quest: return questlisted(n);
    case lang::Test::item: return hasItem(n);
    case lang::Test::noquest: return !questlisted(n);
    case lang::Test::mqst: return story.mqStage == n;
    case lang::Test::cell:  // the quest scripts' own
    case lang::Test::sleep: return 0;
  }
  return 0;
}

// "Click to continue" under a displayed text: any button goes on, once the left one is let
// go (and a moment more, so the click does not reach the screen under it).
struct ClickToContinue : Modal {
  const char* shown;
  explicit ClickToContinue(const char* text) : shown(text) { mouse = false; }
  bool closes() override { return false; }
  void draw(int, int) override {
    // A text wider than the screen goes on over the next lines; the prompt keeps its place
    // below one or two lines and moves down to the line under more.
    const places::Place& at = places::at(places::conversation_continue);
    int lines = drawanswer(shown, ANSWERTOP);
    int prompt = ANSWERTOP + ANSWERLINE * (lines + 1);
    kit::write(at.x0, prompt > at.y0 ? prompt : at.y0, "Click to continue");
  }
  Next keys() override {
    plat::poll_mouse();
    return plat::mouse_b() != 0 ? Next::close : Next::stay;
  }
  void closed() override {
    for (;;) {
      plat::poll_mouse();
      if ((plat::mouse_b() & 1) == 0) break;
      plat::pace();
    }
    plat::rest(75);
  }
};

void display(const lang::Command& c, const char* st) {
  blankline(dialogue.answer);
  int end = lang::textend(L, c, st);
  std::memcpy(dialogue.answer, st + c.column, end - c.column);
  dialogue.lengthresp = end;
  char shown[sizeof dialogue.answer];
  std::memcpy(shown, dialogue.answer, sizeof shown);
  blankline(dialogue.answer);
  blankline(dialogue.intext);
  ClickToContinue(shown).run();
  dialogue.lengthresp = 0;
}

// The amount of "addgold": the digit in its column times ten for each '0' right after it
// (at most 19). A column that holds no digit pays nothing.
long long goldamount(const lang::Command& c, const char* st) {
  int digit = lang::digitof(c, st);
  if (digit < 0) return 0;
  long long amount = digit;
  for (int col = c.column + 1, zeros = 0; zeros < 19 && st[col] == '0'; ++col, ++zeros) {
    if (amount > INT32_MAX) break;  // already more than any purse holds
    amount *= 10;
  }
  return amount;
}

void addgold(const lang::Command& c, const char* st) {
  long long sum = static_cast<long long>(data.Players.gold) + goldamount(c, st);
  data.Players.gold = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}

void addentry(const lang::Command& c, const char* st) {
  char text[L.length + 1] = {};
  std::memcpy(text, st + c.column, lang::textend(L, c, st) - c.column);
  updatejournal(text);
}

void addquest(const lang::Command& c, const char* st) {
  int32_t q = 0;
  readint(st, c.column, L.length, &q);  // no readable number: quest 0
  // A full list or a number that names no quest adds nothing.
  if (!inrange(q, QUESTS) || !inrange(data.Players.questCount, 1000)) return;
  data.Players.activeQuests[data.Players.questCount++] = q;
  data.Players.questStages[q] = 1;
  showmessage("Quest added, check your journal.");
}

// Returns 0 when the world file could not be read again (the run ends).
int setstage(const lang::Command& c, const char* st) {
  int32_t q = 0, s = 0;
  int at = afterspace(st, c.column, L.length);
  if (readint(st, c.column, L.length, &q) && at >= 0 && readint(st, at, L.length, &s) &&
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
  char st[L.statements][L.length + 1];
  int n = splitstatements<L.statements, L.length>(story.scripts[topic], SCRIPTLEN, st);
  story.doit = 1;
  int32_t gate = 1;
  dialogue.lengthresp = 0;  // a script that shows nothing leaves no pause behind
  for (int i = 0; i < n; ++i) {
    const char* s = st[i];
    const lang::Command* c = lang::commandof(L, s);
    if (!c) continue;
    switch (c->op) {
      case lang::Op::display:
        if (story.doit == 1) display(*c, s);
        break;
      case lang::Op::when:
        if (gate == 1) story.doit = gate = condition(*c, s);
        break;
      case lang::Op::otherwise:
        gate = gate == 3 ? 0 : 1;
        story.doit = story.doit == 1 ? 0 : 1;
        break;
      case lang::Op::addgold:
        if (story.doit == 1) {
          addgold(*c, s);
          gate = 3;
        }
        break;
      case lang::Op::addentry:
        if (story.doit == 1) addentry(*c, s);
        break;
      case lang::Op::addquest:
        if (story.doit == 1) addquest(*c, s);
        break;
      case lang::Op::ss:
        if (story.doit == 1 && !setstage(*c, s)) return;
        break;
      case lang::Op::stage:  // the quest scripts' own
      case lang::Op::setstage:
      case lang::Op::trans:
        break;
    }
  }
  quest_check();
}

}  // namespace game
