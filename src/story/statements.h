// The two script languages: their command tables, splitting a text into statements and
// reading the numbers of a statement. Read by the topic-script and the quest-script
// interpreters and by the world toolkit's checker and decompiler.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace game {

// Splits `text` (at most `textlen` bytes; a NUL also ends it) into at most COUNT statements
// of at most LEN characters, NUL-terminated in `out`. A statement runs up to and including
// its first ';'; one that reaches LEN characters first is cut there and the next statement
// goes on with the following character. After a statement, a space, a NUL or the end of the
// bytes ends the script. Returns the number of statements; statements 0..n-1 are zero
// past their text (a reader may look at any column), the rows after them are not written.
template <int COUNT, int LEN>
int splitstatements(const char* text, int textlen, char (&out)[COUNT][LEN + 1]) {
  int pos = 0, n = 0;
  while (n < COUNT && pos < textlen && text[pos] != 0) {
    std::memset(out[n], 0, sizeof out[n]);
    int k = 0;
    while (k < LEN && pos < textlen && text[pos] != 0) {
      char c = text[pos++];
      out[n][k++] = c;
      if (c == ';') break;
    }
    ++n;
    if (pos >= textlen || text[pos] == ' ' || text[pos] == 0) break;
  }
  return n;
}

// Whether statement `s` has the word `w` at column `col`.
inline bool hasword(const char* s, int col, const char* w) {
  for (s += col; *w; ++s, ++w)
    if (*s != *w) return false;
  return true;
}

// Reads the integer that starts at column `col` of `s` after any spaces: an optional sign
// and at least one digit; values beyond 32 bits stop at the nearest limit. false (and *out
// untouched) when no integer starts there.
inline bool readint(const char* s, int col, int len, int32_t* out) {
  int i = col;
  while (i < len && s[i] == ' ') ++i;
  bool neg = false;
  if (i < len && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  if (i >= len || s[i] < '0' || s[i] > '9') return false;
  long long v = 0;
  for (; i < len && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v <= INT32_MAX) v = v * 10 + (s[i] - '0');
  if (neg) v = -v;
  *out = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  return true;
}

// Column just after the first space at or after column `col` of `s`, or -1 when the
// statement has none.
inline int afterspace(const char* s, int col, int len) {
  for (int i = col; i < len && s[i] != 0; ++i)
    if (s[i] == ' ') return i + 1;
  return -1;
}

// --- the languages ---
//
// Both languages are read by fixed columns: a statement starts with its command word at
// column 0 (only the word's letters are compared: "iffy" is "if", "display2" is "display")
// and each argument is read from its own column, counted from 0. A language is its limits
// and two tables, one row a command and one row a condition; the interpreters dispatch on
// a row's `op` (story/script.cpp, story/quests.cpp), the world checker checks by it
// (tools/world/check.cpp), and its messages and the lists of known words come from the
// rows. HACKING.md says how to add a command.
namespace lang {

// What a command takes at its column.
enum class Arg : uint8_t {
  none,        // nothing ("else;", "trans;")
  text,        // the characters up to the ';' or the statement's end, `limit` at most
  number,      // an integer, the spaces before it skipped
  digit,       // one digit (0 to 9)
  amount,      // a digit and the zeros right after it
  condition,   // a condition's word (a row of the conditions), then a number after a space
  queststage,  // a quest's number, then a stage after the next space
};

// What a number in a statement names, for the checker.
enum class Ref : uint8_t { none, npc, item, quest, mainstage, cell, flag };

// What a command does; each has its handler in the interpreter of its language and its
// check in the world checker.
enum class Op : uint8_t {
  display,   // shows its text and waits for a click
  when,      // "if": the condition decides what runs after it
  otherwise,  // "else"
  addgold,   // pays gold
  addentry,  // writes its text into the journal
  addquest,  // starts a quest
  ss,        // sets a quest's stage and reloads the world
  stage,     // opens the block of a quest stage
  setstage,  // moves the quest to a stage and reloads the doors
  trans,     // carries the player to cell TRANSCELL
};

// What a condition tests.
enum class Test : uint8_t { gold, dead, quest, item, noquest, mqst, cell, sleep };

struct Command {
  const char* word;  // at column 0
  Op op;
  Arg arg;
  int column;  // where its argument starts
  int limit;   // Arg::text: characters kept at most (0: up to the statement's end)
  Ref ref;     // what its number names
};

struct Condition {
  const char* word;  // at the column of its "if"
  Test test;
  Ref ref;           // what its number names
};

struct Language {
  int statements;  // statements read at most
  int length;      // characters of a statement at most: a longer one is cut there, and the
                   // rest is read as the next statement
  const Command* commands;
  int commandcount;
  const Condition* conditions;
  int conditioncount;
  // For the checker: a script may end with a ';' and its NUL as well as with "; ".
  bool nulend;
};

// The topic scripts (TALK.ovd): run when the player asks about a topic.
inline constexpr Command topiccommands[] = {
    {"display", Op::display, Arg::text, 8, 92, Ref::none},
    {"if", Op::when, Arg::condition, 3, 0, Ref::none},
    {"else", Op::otherwise, Arg::none, 0, 0, Ref::none},
    {"addgold", Op::addgold, Arg::amount, 8, 0, Ref::none},
    {"addentry", Op::addentry, Arg::text, 9, 190, Ref::none},
    {"addquest", Op::addquest, Arg::number, 9, 0, Ref::quest},
    {"ss", Op::ss, Arg::queststage, 3, 0, Ref::quest},
};
inline constexpr Condition topicconditions[] = {
    {"gold", Test::gold, Ref::none},        {"dead", Test::dead, Ref::npc},
    {"quest", Test::quest, Ref::quest},     {"item", Test::item, Ref::item},
    {"noquest", Test::noquest, Ref::quest}, {"mqst", Test::mqst, Ref::mainstage},
};
inline constexpr Language topic = {
    16, 200, topiccommands, std::size(topiccommands), topicconditions, std::size(topicconditions),
    false};

// The quest scripts (Quests.ovd): every active quest's runs at each quest check.
inline constexpr Command questcommands[] = {
    {"if", Op::when, Arg::condition, 3, 0, Ref::none},
    {"stage", Op::stage, Arg::digit, 6, 0, Ref::none},
    {"addentry", Op::addentry, Arg::text, 9, 0, Ref::none},
    {"setstage", Op::setstage, Arg::digit, 9, 0, Ref::none},
    {"trans", Op::trans, Arg::none, 0, 0, Ref::none},
};
inline constexpr Condition questconditions[] = {
    {"gold", Test::gold, Ref::none}, {"cell", Test::cell, Ref::cell},
    {"item", Test::item, Ref::item}, {"sleep", Test::sleep, Ref::flag},
    {"dead", Test::dead, Ref::npc},
};
inline constexpr Language quest = {
    25, 300, questcommands, std::size(questcommands), questconditions, std::size(questconditions),
    true};

// Where "trans" carries the player: a tile of a cell.
constexpr int TRANSCELL = 12, TRANSCOL = 3, TRANSROW = 6;
// Finishing quest MAINFIRST + s - 1 moves the main quest to stage s, 1..MAINSTAGES ("mqst").
constexpr int MAINFIRST = 3, MAINSTAGES = 6;

// No word of a table begins another, so a statement names at most one row and the order
// of the rows decides nothing but the order of the lists in the checker's messages.
template <class Row>
constexpr bool prefixfree(const Row* rows, int n) {
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      const char *w = rows[a].word, *v = rows[b].word;
      while (*w && *w == *v) ++w, ++v;
      if (*w == 0) return false;  // rows[a].word begins rows[b].word
    }
  return true;
}
// Every argument lies inside a statement.
constexpr bool inside(const Language& l) {
  for (int i = 0; i < l.commandcount; ++i)
    if (l.commands[i].column + l.commands[i].limit >= l.length) return false;
  return true;
}
static_assert(prefixfree(topiccommands, topic.commandcount) &&
              prefixfree(topicconditions, topic.conditioncount));
static_assert(prefixfree(questcommands, quest.commandcount) &&
              prefixfree(questconditions, quest.conditioncount));
static_assert(inside(topic) && inside(quest));

// The command statement `s` names, or null when it names none (the statement is ignored).
inline const Command* commandof(const Language& l, const char* s) {
  for (int i = 0; i < l.commandcount; ++i)
    if (hasword(s, 0, l.commands[i].word)) return &l.commands[i];
  return nullptr;
}

// The word of a language's command, for messages ("" when the language has none).
inline const char* wordof(const Language& l, Op op) {
  for (int i = 0; i < l.commandcount; ++i)
    if (l.commands[i].op == op) return l.commands[i].word;
  return "";
}

// The condition of the "if" statement `s` (its word at the command's column), or null.
inline const Condition* conditionof(const Language& l, const Command& c, const char* s) {
  for (int i = 0; i < l.conditioncount; ++i)
    if (hasword(s, c.column, l.conditions[i].word)) return &l.conditions[i];
  return nullptr;
}

// The number of the "if" statement `s`: after the first space at or after the condition's
// column. false when there is none to read.
inline bool conditionnumber(const Command& c, const char* s, int len, int32_t* n) {
  int at = afterspace(s, c.column, len);
  return at >= 0 && readint(s, at, len, n);
}

// Statement `s` of a text command: the column just past its text, which ends at its ';',
// at the statement's end or after `limit` characters.
inline int textend(const Language& l, const Command& c, const char* s) {
  int last = c.limit > 0 ? c.column + c.limit : l.length;
  int col = c.column;
  while (col < last && s[col] != ';' && s[col] != 0) ++col;
  return col;
}

// The digit in the command's column of `s`, or -1 when it holds none.
inline int digitof(const Command& c, const char* s) {
  char d = s[c.column];
  return d >= '0' && d <= '9' ? d - '0' : -1;
}

}  // namespace lang

}  // namespace game
