// The typed conversation: greeting, topic panel, one typed line at a time, and the commands
// ask, barter, bribe, join and the farewells.
#include <climits>
#include <cstring>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int LINEMAX = 26;       // characters a typed line holds
constexpr int SPLITEND = 244;     // last column the verb / object split looks at
constexpr int PANELTOPICS = 200;  // topic records the panel lists
constexpr int FACTIONS = 10;      // faction slots of the player record

void blankline(char* line) {
  std::memset(line, 0, 256);
  std::memset(line, ' ', BLANKLINE);
}

void setanswer(const char* text, int pause) {
  std::strncpy(dialogue.answer, text, sizeof dialogue.answer - 1);
  dialogue.answer[sizeof dialogue.answer - 1] = 0;
  dialogue.lengthresp = pause;
}

using kit::write;

const char* greetingfor(const NPC& n) {
  if (n.type == npctype::beggar) return "Some change for a poor beggar?";
  if (n.type == npctype::guard && npcat(BOUNTYGUARD).hostility == 2)
    return data.Players.gold < data.Players.bounty
               ? "You've broken the law, and do not have your bounty. I must kill you."
               : "You've broken the law. I'm forced to take your bounty gold.";
  if (n.disposition <= 29) return "What is it now?";
  if (n.disposition <= 60) return "Hello.";
  return "Greetings friend!";
}

void drawpanel(const NPC& n) {
  if (BITMAP* figure = shell.avatar[world.spritedir & 7])
    draw_sprite(shell.buffer, figure, data.Players.posX - world.x + places::VIEWX,
                data.Players.posY - world.y + places::VIEWY);
  const places::Place& panel = places::at(places::conversation_panel);
  rectfill(shell.buffer, panel.x0, panel.y0, panel.x1, panel.y1, makecol(0, 0, 0));
  static const char* const lines[] = {"To ask something",      "Type 'ask (topic)'",
                                      "or 'barter' to trade",  "or 'bribe $' to bribe",
                                      "Available Topics:",     "-------------------"};
  const places::Place& topics = places::at(places::conversation_topics);
  int ly = topics.y0;
  for (const char* l : lines) {
    write(topics.x0, ly, l);
    ly += places::LINEPITCH;
  }
  for (int t = 0; t < PANELTOPICS; ++t) {
    if (dialogue.Topics[t].npcType != n.type) continue;
    // A name that fills its whole field is shown up to the field's end.
    char name[sizeof dialogue.Topics[t].name + 1] = {};
    std::memcpy(name, dialogue.Topics[t].name, sizeof dialogue.Topics[t].name);
    write(topics.x0, ly, name);
    ly += places::LINEPITCH;
  }
}

// The greeting and the typed line (`line`: intext while it is typed, the line as typed
// once it has been read and folded). Only the typed line's row is cleared: the answer under
// it stays until the next answer replaces it.
void drawlines(const char* line) {
  const places::Place& cleared = places::at(places::conversation_cleared);
  const places::Place& typed = places::at(places::conversation_typed);
  rectfill(shell.buffer, cleared.x0, typed.y0, cleared.x1, ANSWERTOP - 1, makecol(0, 0, 0));
  write(places::conversation_greeting, dialogue.greeting);
  write(places::conversation_typed, line);
}

// The conversation's whole picture: the map view with its people under the screen's frame,
// as play shows them, the health and mana bars, the player and the panel, then the lines. Drawn when the conversation
// begins and whenever a screen it opened (the journal, the barter) has drawn over it.
void drawwhole(const NPC& n, const char* line) {
  if (world.scroll) kit::mapview();
  drawnpc(NOBODY);
  if (shell.backdrop) draw_sprite(shell.buffer, shell.backdrop, 0, 0);
  statbars();  // the frame over the view covers the bars: health and mana stay in sight
  drawpanel(n);
  // From the answer's top down, as it is left once an answer has been shown.
  const places::Place& cleared = places::at(places::conversation_cleared);
  rectfill(shell.buffer, cleared.x0, cleared.y0, cleared.x1, cleared.y1, makecol(0, 0, 0));
  drawlines(line);
  drawanswer(dialogue.shownanswer, ANSWERTOP);
}

void drawline(const NPC& n, plat::Repaint& repaint) {
  if (repaint.due(0, 0))
    drawwhole(n, dialogue.intext);
  else
    drawlines(dialogue.intext);
  plat::present(shell.buffer);
}

bool typable(int c, int count) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c == ' ' && count > 0);
}

// Reads one line into intext; ENTER, ESC or any key on a full line ends it.
void readline(const NPC& n, plat::Repaint& repaint) {
  for (;;) {
    drawline(n, repaint);
    int k = plat::readkey();
    int sc = (k >> 8) & 0xff, c = k & 0xff;
    if (sc == KEY_ENTER || sc == KEY_ESC || dialogue.chnum >= LINEMAX) break;
    if (sc == KEY_BACKSPACE) {
      // The removed character goes back to padding, so it cannot reach the object.
      if (dialogue.chnum > 0) dialogue.intext[--dialogue.chnum] = ' ';
    } else if (typable(c, dialogue.chnum)) {
      dialogue.intext[dialogue.chnum++] = static_cast<char>(c);
    }
    drawline(n, repaint);
  }
}

void splitline() {
  int f = -1, l = -1;
  for (int i = 0; i <= SPLITEND; ++i)
    if (dialogue.intext[i] == ' ') {
      if (f < 0) f = i;
      l = i;
    }
  if (f < 0) f = l = dialogue.chnum;  // cannot happen: the line always ends in a space
  int verblen = f < static_cast<int>(sizeof dialogue.verbr) - 1
                    ? f
                    : static_cast<int>(sizeof dialogue.verbr) - 1;
  std::memcpy(dialogue.verbr, dialogue.intext, verblen);
  dialogue.verbr[verblen] = 0;
  int objlen = l - f;
  if (objlen < 0) objlen = 0;
  if (objlen > static_cast<int>(sizeof dialogue.objectr) - 1) objlen = sizeof dialogue.objectr - 1;
  std::memcpy(dialogue.objectr, dialogue.intext + f + 1, objlen);
  dialogue.objectr[objlen] = 0;
}

bool verbis(const char* word) { return std::strncmp(dialogue.verbr, word, std::strlen(word)) == 0; }
bool objectis(const char* start) {
  return std::strncmp(dialogue.objectr, start, std::strlen(start)) == 0;
}

void ask(const NPC& n, plat::Repaint& repaint, const char* typed) {
  dialogue.found = 0;
  for (int t = 0; t <= lasttopic(); ++t) {
    if (dialogue.Topics[t].npcType != n.type ||
        std::memcmp(dialogue.Topics[t].name, dialogue.objectr, 4) != 0)
      continue;
    // A topic asked before may have opened the journal: this one's texts go over the
    // conversation, not over the book.
    if (repaint.due(0, 0)) drawwhole(n, typed);
    doscript(t);
    repaint.touch();  // its quest check may have opened the journal over the conversation
    dialogue.found = 1;
  }
  if (!dialogue.found) setanswer("Sorry, I've never heard of that [Bad Topic]", 20);
}

void barterwith(const NPC& n, plat::Repaint& repaint) {
  if (n.type == npctype::merchant) {
    barternow();
    repaint.touch();  // the barter screen has drawn over the conversation
    dialogue.goodbye = 1;
  } else {
    setanswer("Sorry, I am not a merchant.", 20);
  }
}

void raiseby(int32_t& value, int by) {
  value = value > INT32_MAX - by ? INT32_MAX : value + by;
}

void bribe(NPC& n) {
  struct Offer {
    const char* object;
    int gold, disposition;
    const char* thanks;
    int pause;
  };
  static const Offer offers[] = {{"10 ", 10, 5, "How, kind of you.", 15},
                                 {"100 ", 100, 10, "Oooh, I think we think alike.", 30},
                                 {"1000 ", 1000, 20, "Wow, nicely done.", 15}};
  for (const Offer& o : offers) {
    if (!objectis(o.object)) continue;
    if (data.Players.gold < o.gold) {
      setanswer("You can not pay what you do not have.:(", 24);
    } else {
      data.Players.gold -= o.gold;
      raiseby(n.disposition, o.disposition);
      setanswer(o.thanks, o.pause);
    }
    return;
  }
  setanswer("Sorry, amount must be 10, 100, or 1000", 45);
}

void join() {
  int p = seenpc();
  int32_t faction = inrange(p, CELLPEOPLE) ? npcof(people.Peoples[p]).faction : 0;
  // Ten faction slots: an eleventh faction is refused like a person without one.
  if (faction == 0 || !inrange(data.Players.factionCount, FACTIONS)) {
    setanswer("Sorry, I'm not aware of what you want to join", 45);
    return;
  }
  data.Players.factions[data.Players.factionCount++] = faction;
  setanswer("Welcome to the guild", 18);
}

}  // namespace

void toupper() {
  for (char& c : dialogue.intext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

namespace {

// One line of the conversation; `repaint` says when its whole picture must be drawn again.
void takeline(int npc, plat::Repaint& repaint) {
  NPC& n = npcat(npc);
  plat::reinstall_keyboard();  // drops the talk key and anything typed before this line
  dialogue.chnum = 0;
  readline(n, repaint);
  dialogue.intext[dialogue.chnum] = ' ';
  char typed[sizeof dialogue.intext];  // the line as the screen shows it
  std::memcpy(typed, dialogue.intext, sizeof typed);
  toupper();
  splitline();
  if (plat::key(KEY_ESC)) {
    while (plat::key(KEY_ESC)) plat::pace();
    dialogue.goodbye = 1;  // the line is still carried out
  }
  if (verbis("ASK")) {
    ask(n, repaint, typed);
  } else if (verbis("BARTER")) {
    barterwith(n, repaint);
  } else if (verbis("BRIBE")) {
    bribe(n);
  } else if (verbis("BYE") || verbis("EXIT") || verbis("CYA") || verbis("GOODBYE")) {
    dialogue.goodbye = 1;
  } else if (verbis("JOIN")) {
    join();
  } else {
    setanswer("I'm not sure of what you mean by that [Bad Verb]", 35);
  }
}

}  // namespace

void getinputtext(int npc) {
  plat::Repaint repaint;
  takeline(npc, repaint);
}

void conversation(int npc) {
  if (!shell.buffer) return;
  NPC& n = npcat(npc);
  dialogue.goodbye = 0;
  blankline(dialogue.answer);
  blankline(dialogue.intext);
  std::strncpy(dialogue.greeting, greetingfor(n), sizeof dialogue.greeting - 1);
  dialogue.greeting[sizeof dialogue.greeting - 1] = 0;
  blankline(dialogue.shownanswer);
  plat::Repaint repaint;  // the whole picture is drawn as the first line is read
  while (dialogue.goodbye == 0 && !plat::key(KEY_ESC)) {
    takeline(npc, repaint);
    std::memcpy(dialogue.shownanswer, dialogue.answer, sizeof dialogue.shownanswer);
    if (repaint.due(0, 0)) drawwhole(n, dialogue.intext);  // a screen the line opened drew over it
    drawanswer(dialogue.answer, places::at(places::conversation_cleared).y0);
    plat::present(shell.buffer);
    blankline(dialogue.answer);
    blankline(dialogue.intext);
    if (dialogue.goodbye == 0) plat::rest(70 * dialogue.lengthresp);
    plat::pace();
  }
  plat::waitkeyrelease(KEY_ESC);  // the Escape that ends it must not open the in-game menu
}

}  // namespace game
