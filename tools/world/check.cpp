// The checker. Each check reads the world image the way the game will, and says what the
// game would do wrong with it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "story/statements.h"
#include "shell/shell.h"
#include "worldcheck.h"
#include "worldtext.h"
#include "worldwalk.h"

namespace worldkit {

namespace {

// --- scripts ---

namespace lang = game::lang;

// A number that a script statement mentions, noted while the script is analysed and judged later
// by Checker::refs(), which needs to know what the whole world holds. The analysis itself knows
// nothing of the world, so it can also run on a lone script.
struct ScriptRef {
  lang::Ref ref;     // what the number names
  // Borrowed from the row of the language's table, not owned; it is used again in the message
  // about main-quest stages.
  const char* word;  // the word of the statement's condition or command
  int32_t n;
  // Counted from 0, an index into ScriptInfo::statements; messages show it plus one, through
  // stmtname().
  int statement;
};

// What analyse() learns from one script. The statement numbers kept in refs, displays and entries
// are indexes into `statements`, so that list must keep its order once they are recorded. A script
// with no text leaves the whole struct in its default state.
struct ScriptInfo {
  std::vector<std::string> statements;  // what the game runs
  std::vector<std::string> problems;
  std::vector<ScriptRef> refs;
  // Each text is kept uncut here, while `displays` holds just the part the game shows; password()
  // searches this list.
  std::vector<std::string> texts;       // display and addentry texts
  // Display statements: where each starts in the script's bytes, its number, its text.
  struct Display {
    // Lets warntopic() turn a place in the script into a line of the source file.
    std::size_t at;
    int statement;
    std::string text;
  };
  std::vector<Display> displays;
  std::vector<Display> entries;  // addentry statements, the same way
  // Quest first, stage second. quests() adds these stages to the ones a quest can reach.
  std::vector<std::pair<int32_t, int32_t>> setstages;  // ss Q S (topics)
  std::vector<int32_t> addquests;
  bool trans = false;
  // Quest scripts: the stage each setstage moves to, by the stage of its block (-1 before
  // the first block).
  std::vector<std::pair<int, int>> moves;
};

// Texts of up to 40 characters are shown whole. A longer one keeps its first 37 and gets three
// dots, so that the excerpt is again 40 characters: a statement of 41 loses its last four.
std::string excerpt(const std::string& s) {
  std::string e = s.size() > 40 ? s.substr(0, 37) + "..." : s;
  return "'" + e + "'";
}

// k counts from 0 and is shown from 1, so index 0 reads as "statement 1".
std::string stmtname(int k, const std::string& s) {
  return "statement " + std::to_string(k + 1) + " " + excerpt(s);
}

bool digit(char c) { return c >= '0' && c <= '9'; }
// Column i of a statement, or NUL past its end.
char col(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : 0; }

// The words of a table, as a list: "gold, dead, quest".
template <class Row>
std::string wordlist(const Row* rows, int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += (i ? ", " : "") + std::string(rows[i].word);
  return list;
}

// The language is a template argument, not a parameter, because its limits size the array and
// choose the instance of game::splitstatements. It is the game's own splitter that runs here, so
// what comes back is what the game would run, with its limits applied; written() gives the other
// view, without them.
template <const lang::Language& L>
std::vector<std::string> split(const char* text, std::size_t size) {
  // One row for each statement the language allows, each a byte longer than the longest statement
  // so that its closing NUL fits. make_unique zeroes the rows, and the table lives on the heap
  // rather than the stack.
  auto st = std::make_unique<char[][L.length + 1]>(L.statements);
  // The splitter takes a reference to an array of fixed dimensions, and a pointer to the rows does
  // not carry the first of them; the cast puts it back over the same memory.
  char (&arr)[L.statements][L.length + 1] =
      *reinterpret_cast<char (*)[L.statements][L.length + 1]>(st.get());
  int n = game::splitstatements<L.statements, L.length>(text, static_cast<int>(size), arr);
  std::vector<std::string> out;
  // Copied up to the NUL, so a statement's string has no padding and its size is the length of its
  // text.
  for (int i = 0; i < n; ++i) out.emplace_back(arr[i]);
  return out;
}

// The statements of a script as written, without the game's limits, to see which limits
// they break: where each starts and how long it is, and where the script ends.
struct Written {
  // The length counts the closing ';', as the limit in limits() does.
  std::vector<std::pair<std::size_t, std::size_t>> statements;  // start, length
  bool ended = false;                   // it has its end mark
  // It stays npos when a NUL ended the script or nothing did, and limits() then has no rest to
  // look at.
  std::size_t endat = std::string::npos;  // the space of a "; " end mark
};

// n is the length of the text before its first NUL, size that of the whole field. For "a;b; c" n
// is 6: the first ';' gives statement {0, 2}, the second gives {2, 2}, and the space at 4 ends the
// script with endat 4, so "c" is never taken as a statement.
Written written(const lang::Language& L, const char* text, std::size_t n, std::size_t size) {
  Written r;
  std::size_t pos = 0;
  while (pos < n) {
    const void* semi = std::memchr(text + pos, ';', n - pos);
    // Text left over without a ';' still counts as a statement, so that its length and the total
    // are judged, but `ended` stays false.
    if (!semi) {
      r.statements.push_back({pos, n - pos});
      pos = n;
      break;
    }
    std::size_t s = static_cast<const char*>(semi) - text;
    r.statements.push_back({pos, s + 1 - pos});
    pos = s + 1;
    // A space straight after a ';' is the end mark. Hence no statement after the first can begin
    // with a space.
    if (pos < n && text[pos] == ' ') {
      r.ended = true;
      r.endat = pos;
      break;
    }
    // n < size means there really is a NUL inside the field. A text that fills its field to the
    // last byte has none, and so has no end mark even in a language that accepts a NUL.
    if (pos == n && L.nulend && n < size) r.ended = true;  // a NUL ends the script
  }
  return r;
}

// What the script's end mark, its number of statements and their lengths make the game
// leave out.
void limits(const lang::Language& L, ScriptInfo& info, const Written& r, const char* text,
            std::size_t n) {
  if (!r.ended)
    info.problems.push_back(L.nulend ? "has no end mark: finish it with ';' and a space or the end of the text"
                                     : "has no end mark: finish it with '; '");
  // Spaces after the end mark are taken as padding and pass without a word; a problem is reported
  // only when something else follows. The column named is that of the ';', one before endat,
  // counted from 0.
  if (r.ended && r.endat != std::string::npos) {
    std::string rest(text + r.endat + 1, n - r.endat - 1);
    if (rest.find_first_not_of(' ') != std::string::npos)
      info.problems.push_back("stops at the '; ' at column " + std::to_string(r.endat - 1) +
                              "; the rest is never read: " + excerpt(rest) +
                              " (no space may follow a ';' inside a script)");
  }
  const auto& raw = r.statements;
  // Counted on the statements as written, because the list from split() has already been through
  // the game's limits and could not show what was dropped.
  if (static_cast<int>(raw.size()) > L.statements)
    info.problems.push_back("has " + std::to_string(raw.size()) + " statements; only the first " +
                            std::to_string(L.statements) + " run");
  for (std::size_t k = 0; k < raw.size(); ++k)
    if (raw[k].second > static_cast<std::size_t>(L.length))
      info.problems.push_back(stmtname(static_cast<int>(k), std::string(text + raw[k].first, raw[k].second)) +
                              " is " + std::to_string(raw[k].second) +
                              " characters long; the game cuts statements at " + std::to_string(L.length));
}

// One statement of a script as the game runs it: its number, where it starts in the
// script's bytes, its command's row, and what is told about it.
struct Statement {
  // A reference, so bad() and the handlers below add straight to the script's result although the
  // Statement itself is const. The other references point at locals of analyse(), so a Statement
  // must not be kept beyond the call it is made for.
  ScriptInfo& info;
  const std::string& s;
  const std::string& row;  // the statement as the game holds it, zero past its text
  const lang::Command& c;
  int i;
  std::size_t at;
  void bad(const std::string& why) const { info.problems.push_back(stmtname(i, s) + ": " + why); }
  int len() const { return static_cast<int>(s.size()); }
  // The argument from its column up to its ';'.
  std::string arg() const {
    // The column can lie past the end of a short statement. find() then just gives npos, but
    // substr() would throw for a start past the end, so the size is tested before it is called and
    // the argument comes back empty.
    std::size_t from = c.column, semi = s.find(';', from);
    return from < s.size() ? s.substr(from, (semi == std::string::npos ? s.size() : semi) - from)
                           : std::string();
  }
  // Its digit (Arg::digit), -1 when it has none.
  int digitarg() const { return digit(col(s, c.column)) ? col(s, c.column) - '0' : -1; }
};

// An "if" statement: its condition, and what its number refers to.
void condition(const lang::Language& L, const Statement& st) {
  // The condition is looked up in the padded row, so a column past the end of the statement reads
  // as zero. The number is then parsed from the unpadded text, with its length passed along.
  const lang::Condition* cond = lang::conditionof(L, st.c, st.row.c_str());
  int32_t num = 0;
  if (!cond) {
    st.bad("unknown condition; known: " + wordlist(L.conditions, L.conditioncount));
  } else if (!lang::conditionnumber(st.c, st.s.c_str(), st.len(), &num)) {
    st.bad("the condition has no number, so it is always false");
  } else if (cond->ref == lang::Ref::flag) {
    // A flag has no record behind it, so it is judged here and not handed on to refs().
    if (num != 0 && num != 1) st.bad(std::string(cond->word) + " is 1 or 0; this is never true");
  } else if (cond->ref != lang::Ref::none) {
    // Whether that NPC, item, quest, stage or cell exists is left for refs(); a condition whose
    // kind is `none` names nothing and is dropped.
    st.info.refs.push_back({cond->ref, cond->word, num, st.i});
  }
}

// A "display" or an "addentry": its text, and what of it the game keeps.
void textarg(const Statement& st) {
  std::string t = st.arg();
  const bool shown = st.c.op == lang::Op::display;
  // A limit of 0 means the command has none, so the length is not questioned.
  if (st.c.limit > 0 && t.size() > static_cast<std::size_t>(st.c.limit))
    st.bad((shown ? "shows only " : "writes only ") + std::to_string(st.c.limit) +
           " characters of its " + std::to_string(t.size()));
  // The whole text goes in before any cut. After this a display keeps only what fits its limit, so
  // that the checks on wrapping and capitals judge what the player sees, and an entry keeps its
  // full text.
  st.info.texts.push_back(t);
  if (shown)
    st.info.displays.push_back({st.at, st.i, t.substr(0, st.c.limit)});
  else
    st.info.entries.push_back({st.at, st.i, t});
}

// An "addgold": the game pays the first digit and the zeros right after it.
void gold(const Statement& st) {
  // For "500" z runs from 1 to 3, the end, and nothing is wrong. For "250" z stays at 1 because of
  // the 5, so the game pays 2; for "105" it stops at 2 and the game pays 10.
  std::string a = st.arg();
  std::size_t z = 1;
  while (z < a.size() && a[z] == '0') ++z;
  // The empty case must come first, since a[0] is looked at next. An argument such as "x00" also
  // lands here and pays nothing.
  if (a.empty() || !digit(a[0]))
    st.bad("pays nothing: the amount starts with a digit");
  else if (z < a.size())
    st.bad("pays " + a.substr(0, z) + ", not " + a + ": write one digit followed by zeros");
}

// An "addquest" and an "ss": the quest they name, and the stage "ss" sets.
void queststart(const Statement& st) {
  int32_t q = 0;
  if (!game::readint(st.s.c_str(), st.c.column, st.len(), &q))
    st.bad("has no quest number, so it starts quest 0");
  // Recorded even when no number could be read: the quest the game would then start is still the
  // one that counts as started.
  st.info.addquests.push_back(q);
  st.info.refs.push_back({st.c.ref, st.c.word, q, st.i});
}
void queststage(const Statement& st) {
  int32_t q = 0, stage = 0;
  // Where the stage number begins, after the space behind the quest number. It is negative when
  // there is no such place, which is why `at` is tested below before it is used as a column.
  int at = game::afterspace(st.s.c_str(), st.c.column, st.len());
  if (!game::readint(st.s.c_str(), st.c.column, st.len(), &q) || at < 0 ||
      !game::readint(st.s.c_str(), at, st.len(), &stage)) {
    st.bad("needs a quest and a stage (" + std::string(st.c.word) +
           " Q S); without them it only reloads the world");
  } else {
    // Kept only when both numbers were read. The pair tells quests() which stage becomes
    // reachable, and the reference lets refs() check that the quest exists.
    st.info.setstages.push_back({q, stage});
    st.info.refs.push_back({st.c.ref, st.c.word, q, st.i});
  }
}

// One statement by its command; *block is the stage of the quest block it is in.
void statement(const lang::Language& L, const Statement& st, int* block) {
  // The character after the digit must be the ';'. An argument of "12" is reported, yet digitarg()
  // still gives 1, so the cases below go on with the first digit.
  if (st.c.arg == lang::Arg::digit && (st.digitarg() < 0 || col(st.s, st.c.column + 1) != ';'))
    st.bad(std::string(st.c.word) + " takes one digit (0 to 9) in column " + std::to_string(st.c.column));
  switch (st.c.op) {
    case lang::Op::when: condition(L, st); break;
    case lang::Op::display:
    case lang::Op::addentry: textarg(st); break;
    case lang::Op::otherwise: break;
    case lang::Op::addgold: gold(st); break;
    case lang::Op::addquest: queststart(st); break;
    case lang::Op::ss: queststage(st); break;
    // A stage without a digit becomes -2, not -1, because -1 means "before the first block" and
    // quests() follows such moves whatever the stage is.
    case lang::Op::stage: *block = st.digitarg() >= 0 ? st.digitarg() : -2; break;
    case lang::Op::setstage:
      // The move is tied to the block it stands in, so `stage` statements have to be handled in
      // script order. Without a digit there is no target and no move is kept.
      if (st.digitarg() >= 0) st.info.moves.push_back({*block, st.digitarg()});
      break;
    case lang::Op::trans: st.info.trans = true; break;
  }
}

// A block of a quest script that writes an entry or carries the player must move the quest
// on, or it does so again in every frame. (A language without blocks has none to find.)
void repeatingblocks(const lang::Language& L, ScriptInfo& info) {
  // As in statement(): -1 before the first block, -2 for a block whose stage has no digit. A
  // language without blocks stays at -1 to the end, and close() then reports nothing.
  int blk = -1;
  bool pending = false;
  std::string what;
  int at = 0;
  // Settles the block that is ending. It reads blk, `at` and `what` as that block left them, so it
  // must run before any of them is changed for the next one.
  auto close = [&] {
    if (pending && blk != -1)
      info.problems.push_back(stmtname(at, info.statements[at]) + ": " + what +
                              " in every frame: its block never moves the quest to another stage");
    pending = false;
  };
  for (std::size_t k = 0; k < info.statements.size(); ++k) {
    const std::string& s = info.statements[k];
    const lang::Command* c = lang::commandof(L, s.c_str());
    if (!c) continue;
    switch (c->op) {
      case lang::Op::stage:
        // Called before blk is overwritten, or the finished block would be judged by the number of
        // the new one.
        close();
        blk = digit(col(s, c->column)) ? col(s, c->column) - '0' : -2;
        break;
      case lang::Op::addentry:
      case lang::Op::trans:
        // Only the first such action is remembered, so a block that both writes an entry and
        // carries the player off gives one problem, at the earlier statement.
        if (!pending) {
          pending = true;
          at = static_cast<int>(k);
          what = c->op == lang::Op::trans ? "carries the player away" : "writes its entry";
        }
        break;
      case lang::Op::setstage:
        // A setstage to the block's own stage changes nothing: in stage 1, "setstage 1" leaves the
        // block pending while "setstage 2" settles it.
        if (digit(col(s, c->column)) && col(s, c->column) - '0' != blk) pending = false;
        break;
      default:
        break;
    }
  }
  // The last block has no `stage` after it to close it.
  close();
}

// Looks at the script twice: limits() judges the text as written, then the statements the game
// would keep are gone through one by one. Problems about limits therefore come first in the list,
// and those about repeating blocks last.
template <const lang::Language& L>
ScriptInfo analyse(const char* text, std::size_t size) {
  ScriptInfo info;
  // A script may fill its field without a NUL, so the search for one is bounded by the field's
  // size.
  std::size_t n = strnlen(text, size);
  // A record without a script is no problem; it gives an empty result, which the later checks pass
  // over.
  if (n == 0) return info;
  limits(L, info, written(L, text, n, size), text, n);
  info.statements = split<L>(text, size);
  int block = -1;
  // With "a;bc;" the offsets are 0 and 2, since each statement's size includes its ';'. The sum is
  // made in the loop's step so that an unknown statement moves it on as well.
  std::size_t at = 0;  // where the statement starts: statements follow each other
  for (std::size_t k = 0; k < info.statements.size(); at += info.statements[k].size(), ++k) {
    const std::string& s = info.statements[k];
    // Its columns are read as the game reads them: zero past its text.
    std::string row = s;
    // One byte beyond the longest statement, the same width as a row in split().
    row.resize(L.length + 1, 0);
    const lang::Command* c = lang::commandof(L, row.c_str());
    if (c) {
      statement(L, Statement{info, s, row, *c, static_cast<int>(k), at}, &block);
    } else {
      info.problems.push_back(stmtname(static_cast<int>(k), s) + ": unknown statement; known: " +
                              wordlist(L.commands, L.commandcount));
    }
  }
  // Done in a pass of its own, because a block can be judged only once its end is known.
  repeatingblocks(L, info);
  return info;
}

// Words in capitals that point the player at a topic ("ask her about WORK"): runs of three
// or more upper-case letters, but the names of keys.
std::vector<std::string> capitalwords(const std::string& text) {
  static const char* const keys[] = {"TAB", "ESC", "ENTER", "SPACE", "ALT"};
  // Plain ASCII ranges, whatever the locale; bytes above 127 count as breaks between words.
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto letter = [&](char c) { return upper(c) || (c >= 'a' && c <= 'z'); };
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    if (!letter(text[i])) {
      ++i;
      continue;
    }
    // The whole run of letters is taken before it is judged, so the capitals in "WORKing" are not
    // mistaken for a word of their own.
    std::size_t j = i;
    bool caps = true;
    for (; j < text.size() && letter(text[j]); ++j)
      if (!upper(text[j])) caps = false;
    std::string w = text.substr(i, j - i);
    bool key = false;
    for (const char* k : keys) key = key || w == k;
    // "Ask me about WORK, or press TAB" yields just WORK: "Ask" is mixed and TAB is a key. An
    // apostrophe splits a word, so "I'M" gives two runs of one letter, both too short.
    if (caps && w.size() >= 3 && !key) words.push_back(w);
    i = j;
  }
  return words;
}

// --- the checker ---

class Checker {
 public:
  // Both are kept as a reference and a pointer, so they must outlive the checker. src is null when
  // the world was read from data files, and places are then told by file name alone.
  Checker(const World& w, const SourceMap* src) : w_(w), src_(src) {}
  std::vector<Problem> run();

 private:
  // A warning about byte `at` of topic t's script, at its own line of the source.
  void warntopic(int t, std::size_t at, const std::string& place, const std::string& text) {
    // report() appends the problem and the two steps after it amend the last one, so nothing may
    // be added to out_ in between.
    report(K_TOPIC, t, place, text);
    out_.back().warning = true;
    if (src_) out_.back().line = src_->lineof(t, at);
  }
  void report(Kind k, int id, const std::string& place, const std::string& text) {
    Problem p;
    if (src_) {
      Location l = src_->of(k, id);
      p.file = l.file;
      p.line = l.line;
    } else {
      // Indexed by Kind, as the names in named() are: a new kind, or a change in their order,
      // needs both tables changed.
      static const int files[KINDS] = {WORLDFILE, WORLDFILE, WORLDFILE, OBJECTS,
                                       PEOPLE,    TALK,      MAGIC,     QUESTS};
      p.file = filenames[files[k]];
    }
    p.place = place;
    p.text = text;
    // Added as an error; a caller that wants a warning or a better line changes out_.back()
    // straight afterwards.
    out_.push_back(p);
  }
  std::string cellplace(int c, int t = -1) const;
  // Why cell c (empty) is not there, and how to mend it.
  std::string missingcell(int c) const {
    return src_ ? "world.json names no map for it (add \"" + std::to_string(c) +
                      "\": \"cells/....json\" to its \"cells\")"
                : "its record is empty";
  }
  std::string named(Kind k, int id) const;

  void scripts();
  void topicscript(int t);
  void refs(Kind k, int id, const ScriptInfo& info);
  void password();
  void capitals();
  void cells();
  std::set<int> leadto() const;
  void nostart();
  void neighbours(int c);
  void tile(int c, int t, int* people);
  void chesttile(int c, int t);
  void placement(int c, int t, int* people);
  void horse(int c, int t);
  void questdoortile(int c, int t);
  void edges(int c);
  void doors();
  void containers();
  void records();
  void reach();
  void quests();
  void landings();

  // A number outside the table counts as empty, and the range is tested before the record is
  // touched. Callers that want to tell the two apart test the range themselves first.
  bool itemempty(long long i) const { return i < 0 || i >= RECORDS || blank(w_.items[i]); }
  bool npcempty(long long i) const { return i < 0 || i >= RECORDS || blank(w_.npcs[i]); }
  bool questempty(long long i) const { return i < 0 || i >= RECORDS || blank(w_.quests[i]); }
  // Cell 0 counts as used even when its record is blank, since the game starts there.
  bool cellused(long long c) const {
    return c >= 0 && c < RECORDS && (c == 0 || !blank(w_.cells[c]));
  }

  const World& w_;
  const SourceMap* src_;
  std::vector<Problem> out_;
  // Filled by scripts() and read by the checks that run after it. With one entry for each possible
  // record the two arrays make a Checker large, which is why checkworld() puts it on the heap.
  ScriptInfo topics_[RECORDS];
  ScriptInfo questinfo_[RECORDS];
  // Filled by placement() during cells(). The set after it also holds bodies, whose belongings can
  // be taken and which a script may ask about.
  std::set<int> placed_;        // NPC records placed alive somewhere
  std::set<int> placedany_;     // NPC records placed in any way
  std::set<int> placedtypes_;   // NPC types of live placements
  // Filled by containers() and records(), read by refs(). Both have to run before scripts(), or
  // items would be reported as impossible to carry.
  std::set<int> obtainable_;    // items the player can come to carry
  // topicscript() adds the quests that topics start, and quests() the two under way at a new game.
  std::set<int> started_;       // quests something starts
  bool questdoor_ = false, passworddoor_ = false, ownedchest_ = false, guards_ = false;
  bool ore_ = false, trees_ = false;
  std::string bountywhy_;  // the first owned chest or guard: why the world has bounties
};

// Takes any number for c: outside the table, or with a name that is not plain text, the cell is
// told by its number alone. A t of -1 leaves the tile out.
std::string Checker::cellplace(int c, int t) const {
  std::string s = "cell " + std::to_string(c);
  std::string name;
  if (c >= 0 && c < RECORDS && plaintext(w_.cells[c].name, sizeof w_.cells[c].name, &name) &&
      !name.empty())
    s += " (" + name + ")";
  // Tiles are numbered row by row from 0: in a cell 20 wide, tile 45 is (5, 2). A cell whose area
  // is 0 is skipped, since the width divides here.
  if (t >= 0 && c >= 0 && c < RECORDS && cellarea(w_.cells[c]) > 0)
    s += " tile (" + std::to_string(t % w_.cells[c].width) + ", " +
         std::to_string(t / w_.cells[c].width) + ")";
  return s;
}

std::string Checker::named(Kind k, int id) const {
  static const char* const names[KINDS] = {"cell", "door",  "chest", "item",
                                           "NPC",  "topic", "spell", "quest"};
  std::string s = std::string(names[k]) + " " + std::to_string(id);
  std::string n;
  const char* field = nullptr;
  std::size_t size = 0;
  if (id >= 0 && id < RECORDS) {
    // The comma ties both assignments to the one `if`. A quest's name is taken from its `reserved`
    // bytes; cells, doors and chests get no name here.
    if (k == K_ITEM) field = w_.items[id].name, size = sizeof w_.items[id].name;
    if (k == K_NPC) field = w_.npcs[id].name, size = sizeof w_.npcs[id].name;
    if (k == K_TOPIC) field = w_.topics[id].name, size = sizeof w_.topics[id].name;
    if (k == K_SPELL) field = w_.spells[id].name, size = sizeof w_.spells[id].name;
    if (k == K_QUEST) field = w_.quests[id].reserved, size = sizeof w_.quests[id].reserved;
  }
  if (field && plaintext(field, size, &n) && !n.empty()) s += " (" + n + ")";
  return s;
}

// What the cells hold: placements, chests, doors, and the sanity of each cell's shape.
void Checker::cells() {
  // Collected first, so that a blank cell 0 still gets through the test below and is reported.
  std::set<int> targets = leadto();
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w_.cells[c];
    bool used = !blank(cell) || targets.count(c);
    if (!used) continue;
    std::string place = cellplace(c);
    if (blank(cell)) {
      // A cell the world leads into but does not have: the doors and edges that lead there
      // are reported (doors(), below); cell 0 is where every new game starts.
      if (c == 0) nostart();
      continue;
    }
    // The product is taken in long long, so 70000 x 70000 is seen as too large instead of
    // overflowing an int. The plain int products after this check, here and in edges(), depend on
    // it having passed.
    if (cell.width <= 0 || cell.height <= 0 ||
        static_cast<long long>(cell.width) * cell.height > game::CELLTILES) {
      report(K_CELL, c, place,
             "is " + std::to_string(cell.width) + " x " + std::to_string(cell.height) +
                 " tiles; a cell has a positive size of at most 1000 tiles" +
                 (blank(cell) ? " (it is empty, but the world leads into it)" : ""));
      continue;
    }
    neighbours(c);
    // `people` is counted across the tiles through a pointer, because the limit holds for the cell
    // as a whole.
    int area = cell.width * cell.height, people = 0;
    for (int t = 0; t < area; ++t) tile(c, t, &people);
    if (people > game::CELLPEOPLE)
      report(K_CELL, c, place,
             "has " + std::to_string(people) + " person placements; only the first 100 take part");
    edges(c);
  }
  const Cell& start = w_.cells[0];
  if (cellarea(start) > 0)
    if (const char* why = unstandable(start, 0, 0))
      report(K_CELL, 0, cellplace(0, 0), std::string("the player starts here, but the tile ") + why);
}

// Which cells something leads to: the start, the cells' neighbours, the doors' cells.
std::set<int> Checker::leadto() const {
  // May hold numbers that are no cells at all, since neighbours and door targets go in as they
  // stand. That does no harm: the set is only asked about 0 to 999.
  std::set<int> targets = {0};
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w_.cells[c];
    if (blank(cell)) continue;
    // 0 means "no neighbour", so an edge cannot lead to cell 0.
    for (int n : {cell.west, cell.east, cell.north, cell.south})
      if (n != 0) targets.insert(n);
    int area = cellarea(cell);
    for (int t = 0; t < area; ++t)
      if (game::isdoor(cell.activatorMap[t]) && cell.activatorMap[t] != game::act::questdoor &&
          cell.refMap[t] >= 0 && cell.refMap[t] < RECORDS)
        targets.insert(w_.doors[cell.refMap[t]].cell);
  }
  return targets;
}

// Cell 0, where every new game starts, is not there.
void Checker::nostart() {
  // Built by hand and not through report(): the place to mend is the list of cells in the root
  // file, not a map that does not exist.
  Problem p;
  p.file = src_ ? src_->root : filenames[WORLDFILE];
  p.line = src_ ? src_->cellsline : 0;
  p.place = "cell 0";
  p.text = src_ ? "a new game starts in cell 0, and \"cells\" names no map for it"
                : "a new game starts in cell 0, and its record is empty";
  out_.push_back(p);
}

// The cells the edges of cell c lead to, each told at the line of its property.
void Checker::neighbours(int c) {
  const Cell& cell = w_.cells[c];
  struct N {
    const char* name;
    int32_t v;
  };
  // Counts along with the list below and picks the entry in edgeline, so the order west, east,
  // north, south has to match that table.
  int edge = 0;
  for (N n : {N{"west", cell.west}, N{"east", cell.east}, N{"north", cell.north},
              N{"south", cell.south}}) {
    std::string text;
    // The range comes first because the tests after it index the table with the number. Each edge
    // gives at most one problem, the first that applies.
    if (n.v < 0 || n.v >= RECORDS)
      text = std::string(n.name) + " neighbour " + std::to_string(n.v) + " is no cell number (0..999)";
    else if (n.v != 0 && blank(w_.cells[n.v]))
      text = std::string(n.name) + " neighbour " + std::to_string(n.v) + " is not in the world: " +
             missingcell(n.v) + "; or set " + n.name + " to 0 (no neighbour)";
    else if (n.v != 0 && cellarea(w_.cells[n.v]) == 0)
      text = std::string(n.name) + " neighbour " + std::to_string(n.v) + " is not a cell of any size";
    if (!text.empty()) {
      report(K_CELL, c, cellplace(c), text);
      // report() has given the line of the cell as a whole; a known line for this edge, one that
      // is not 0, replaces it.
      if (src_ && src_->edgeline[c][edge]) out_.back().line = src_->edgeline[c][edge];
    }
    // Outside the `if`, so that edges without a problem are counted too.
    ++edge;
  }
}

// Tile t of cell c: what its activator refers to, and the activators that the world's
// other checks ask about (ore, trees, the password and quest doors).
void Checker::tile(int c, int t, int* people) {
  const Cell& cell = w_.cells[c];
  int a = cell.activatorMap[t];
  int32_t ref = cell.refMap[t];
  // Quest doors are left out because their destination comes from a table of its own, which
  // quests() checks, and not from a door record.
  if (game::isdoor(a) && a != game::act::questdoor && (ref < 0 || ref >= RECORDS))
    report(K_CELL, c, cellplace(c, t), "door refers to door record " + std::to_string(ref) + ", outside 0..999");
  if (a == game::act::chest) chesttile(c, t);
  if (game::isplacement(a)) placement(c, t, people);
  horse(c, t);
  if (a == game::act::ore) ore_ = true;
  if (a == game::act::tree) trees_ = true;
  if (a == game::act::passworddoor) passworddoor_ = true;
  if (a == game::act::questdoor) questdoortile(c, t);
}

void Checker::chesttile(int c, int t) {
  const Cell& cell = w_.cells[c];
  int32_t ref = cell.refMap[t];
  std::string tp = cellplace(c, t);
  if (ref < 0 || ref >= RECORDS) {
    // The place gives the tile; the number is what the tile's refMap holds. An ownership test on
    // such a number would read outside the chest table, hence the `else`.
    report(K_CELL, c, tp, "chest refers to chest record " + std::to_string(ref) + ", outside 0..999");
  } else if (c != 0 && c != 12 && cell.dungeon != 1 && !blank(w_.chests[ref]) && !ownedchest_) {
    // One owned chest is enough to give the world bounties, so only the first is noted; bountywhy_
    // keeps whichever came first, this or a guard.
    ownedchest_ = true;
    if (bountywhy_.empty())
      bountywhy_ = "taking from chest " + std::to_string(ref) + " at " + tp +
                   " is theft (an owned chest: not in cell 0 or 12, nor in a dungeon)";
  }
}

// A person placed on tile t: who, and what the world's other checks need to know of them.
void Checker::placement(int c, int t, int* people) {
  const Cell& cell = w_.cells[c];
  int a = cell.activatorMap[t];
  int32_t ref = cell.refMap[t];
  std::string tp = cellplace(c, t);
  // Counted before the reference is looked at, so a person with a bad number still takes one of
  // the places in the cell.
  ++*people;
  if (ref < 0 || ref >= RECORDS) {
    report(K_CELL, c, tp, "person refers to NPC record " + std::to_string(ref) + ", outside 0..999");
  } else {
    placedany_.insert(ref);
    if (npcempty(ref))
      report(K_CELL, c, tp, "places NPC " + std::to_string(ref) + ", whose record is empty");
    if (game::islivetype(a)) {
      placed_.insert(ref);
      const NPC& n = w_.npcs[ref];
      // The types that can be talked to: a live placement whose record has health and is not
      // hostile. topicscript() reports a topic whose type is not among them.
      if (n.health > 0 && n.hostility != 1) placedtypes_.insert(n.type);
      if (w_.npcs[ref].type == game::npctype::guard && !guards_) {
        guards_ = true;
        if (bountywhy_.empty())
          bountywhy_ = "guard " + named(K_NPC, ref) + " stands at " + tp + " and comes for a bounty";
      }
    }
  }
  if (a == 12 || a == 14 || a == 29 || a == 31 || a == 33 || a == 35)
    report(K_CELL, c, tp,
           "a body placed with type " + std::to_string(a) + " is drawn with activator frame " +
               std::to_string(a + 1) + ", which is another picture; place bodies with type 37");
}

// A horse is two tiles, its front half left of its back half.
void Checker::horse(int c, int t) {
  const Cell& cell = w_.cells[c];
  int a = cell.activatorMap[t];
  if (a == game::act::horseleft) {
    if (c == 0) report(K_CELL, c, cellplace(c, t), "horses are never drawn in cell 0");
    // The last column is tested first: tile t + 1 would otherwise be the first of the next row, or
    // lie past the map. In a cell 10 wide, tile 9 has tile 10 after it in the array but nothing to
    // its right.
    if (t % cell.width == cell.width - 1 || cell.activatorMap[t + 1] != game::act::horseright)
      report(K_CELL, c, cellplace(c, t), "a horse's front half (16) needs its back half (17) right of it");
  }
  if (a == game::act::horseright &&
      (t % cell.width == 0 || cell.activatorMap[t - 1] != game::act::horseleft))
    report(K_CELL, c, cellplace(c, t), "a horse's back half (17) needs its front half (16) left of it");
}

// Using the quest door rewrites the door record of the tile the player stands on.
void Checker::questdoortile(int c, int t) {
  const Cell& cell = w_.cells[c];
  questdoor_ = true;
  int W = cell.width, col = t % W, row = t / W;
  // Right, left, below and above: the tiles from which the player can face the door.
  const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
  for (int k = 0; k < 4; ++k) {
    int nc = col + dc[k], nr = row + dr[k];
    // Taken as column and row, so a neighbour beyond the side of the cell is refused and does not
    // wrap into the next row.
    if (!inside(cell, nc, nr)) continue;
    int at = cell.activatorMap[nr * W + nc];
    if (game::isdoor(at) && at != game::act::questdoor)
      report(K_CELL, c, cellplace(c, nr * W + nc),
             "using the quest door from this door tile rewrites its door record " +
                 std::to_string(cell.refMap[nr * W + nc]));
  }
}

// Crossing an edge keeps the row (or column): the tile reached must be there.
void Checker::edges(int c) {
  const Cell& cell = w_.cells[c];
  // cells() calls this only after it has accepted the cell's size, so the product is positive and
  // fits.
  int area = cell.width * cell.height;
  WalkRules rules = staticrules(w_);
  for (int t = 0; t < area; ++t) {
    int col = t % cell.width, row = t / cell.width;
    if (unstandable(cell, col, row)) continue;
    // Relies on the four directions being consecutive, with NORTH the last; the names below have
    // an empty entry at 0 for the same numbering.
    for (int d = EAST; d <= NORTH; ++d) {
      // A corner tile lies on two edges and is tried in both directions; the single tile of a 1 x
      // 1 cell lies on all four.
      bool edge = (d == EAST && col == cell.width - 1) || (d == WEST && col == 0) ||
                  (d == SOUTH && row == cell.height - 1) || (d == NORTH && row == 0);
      if (!edge) continue;
      Step s = step(w_, rules, {c, t}, d);
      // An edge that leads nowhere is no fault. s.to is looked at only once a crossing is certain.
      if (!s.crossed) continue;
      static const char* const dirs[] = {"", "east", "west", "south", "north"};
      const Cell& n = w_.cells[s.to.cell];
      // A negative tile means the row or column that was kept does not exist in the neighbour:
      // leaving row 15 for a cell only 10 rows high, for instance.
      if (s.to.tile < 0) {
        report(K_CELL, c, cellplace(c, t),
               std::string("walking ") + dirs[d] + " enters " + cellplace(s.to.cell) +
                   " outside its " + std::to_string(n.width) + " x " + std::to_string(n.height) +
                   " tiles");
      } else if (const char* why = unstandable(n, s.to.tile % n.width, s.to.tile / n.width)) {
        report(K_CELL, c, cellplace(c, t),
               std::string("walking ") + dirs[d] + " enters " + cellplace(s.to.cell, s.to.tile) +
                   ", which " + why);
      }
    }
  }
}

void Checker::doors() {
  // One tile stands for each door, the first found, so a door shared by several tiles is checked
  // and reported once. Records that no tile uses are not looked at.
  std::map<int, std::pair<int, int>> used;  // door -> a cell and tile using it
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w_.cells[c];
    int area = cellarea(cell);
    for (int t = 0; t < area; ++t) {
      int a = cell.activatorMap[t];
      if (game::isdoor(a) && a != game::act::questdoor && cell.refMap[t] >= 0 &&
          cell.refMap[t] < RECORDS && !used.count(cell.refMap[t]))
        used[cell.refMap[t]] = {c, t};
    }
  }
  for (const auto& u : used) {
    const Door& d = w_.doors[u.first];
    std::string place = "door " + std::to_string(u.first) + " (used at " +
                        cellplace(u.second.first, u.second.second) + ")";
    if (d.cell < 0 || d.cell >= RECORDS) {
      report(K_DOOR, u.first, place, "leads to cell " + std::to_string(d.cell) + ", outside 0..999");
      continue;
    }
    const Cell& to = w_.cells[d.cell];
    if (blank(to)) {
      report(K_DOOR, u.first, place,
             "leads to cell " + std::to_string(d.cell) + ", which is not in the world: " +
                 missingcell(d.cell) + "; or mend the door's cell");
      continue;
    }
    std::string dest = cellplace(d.cell) + " column " + std::to_string(d.x) + ", row " +
                       std::to_string(d.y) + " (counted from 1)";
    // Door positions count from 1 and tiles from 0. Widening before the subtraction keeps the
    // smallest possible int from overflowing.
    if (!inside(to, static_cast<long long>(d.x) - 1, static_cast<long long>(d.y) - 1)) {
      report(K_DOOR, u.first, place, "leads to " + dest + ", outside that cell");
      continue;
    }
    // In a cell 20 wide, column 3 and row 2 give 1 * 20 + 2 = 22. Worked out after the test above,
    // so the result is a tile of the cell.
    int t = (d.y - 1) * to.width + (d.x - 1);
    if (const char* why = unstandable(to, d.x - 1, d.y - 1))
      report(K_DOOR, u.first, place, "leads to " + dest + ", which " + why);
    else if (staticrules(w_).personat(d.cell, t))
      report(K_DOOR, u.first, place, "leads to " + dest + ", where a person stands");
  }
}

// Chests and carried items: what the player can take, and what it refers to.
void Checker::containers() {
  auto list = [&](Kind k, int id, const std::string& place, const int32_t* items) {
    // The first 0 ends a list as far as the game is concerned. For 5, 0, 7 item 5 is obtainable,
    // while 7 in slot 2 is reported and does not count as something the player can get.
    bool ended = false;
    for (int s = 0; s < game::CONTAINER; ++s) {
      int32_t it = items[s];
      if (it == 0) {
        ended = true;
        continue;
      }
      if (ended) {
        report(k, id, place, "slot " + std::to_string(s) + " holds item " + std::to_string(it) +
                                 " after an empty slot; the game never sees it");
        continue;
      }
      if (it < 0 || it >= RECORDS)
        report(k, id, place, "holds item " + std::to_string(it) + ", outside 0..999");
      else if (itemempty(it))
        report(k, id, place, "holds item " + std::to_string(it) + ", whose record is empty");
      else
        obtainable_.insert(it);
    }
  };
  // Gathered in a set first, so that a chest record used by several tiles is reported once.
  std::set<int> chests;
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w_.cells[c];
    int area = cellarea(cell);
    for (int t = 0; t < area; ++t)
      if (cell.activatorMap[t] == game::act::chest && cell.refMap[t] >= 0 && cell.refMap[t] < RECORDS)
        chests.insert(cell.refMap[t]);
  }
  for (int id : chests) list(K_CHEST, id, "chest " + std::to_string(id), w_.chests[id].items);
  // Bodies count as well as the living, hence placedany_. cells() has to have filled it by now.
  for (int id : placedany_) list(K_NPC, id, named(K_NPC, id), w_.npcs[id].items);
}

void Checker::records() {
  // Items: what start-up numbers, and what it cannot.
  for (int id = 0; id < RECORDS; ++id) {
    const Item& it = w_.items[id];
    if (blank(it)) continue;
    // What is worn or held: the types written out as numbers here and whatever the game itself
    // calls a weapon.
    bool equip = it.type == 1 || game::isweapon(it) || it.type == 4 || it.type == 7;
    if (id >= 100 && equip)
      report(K_ITEM, id, named(K_ITEM, id),
             "is worn or held, but only records 0..99 get an equipment frame at start-up");
    if (id < 100 && it.type != 1 && (it.subtype == 2 || it.subtype == 3))
      report(K_ITEM, id, named(K_ITEM, id),
             std::string("has subtype ") + std::to_string(it.subtype) + " and so takes a " +
                 (it.subtype == 2 ? "legs" : "feet") +
                 " frame, moving the pictures of the armour after it");
    if (it.type == game::itemtype::scroll) {
      // For a scroll the subtype is the number of its spell, so the range is tested before it
      // indexes the spells.
      if (it.subtype < 0 || it.subtype >= RECORDS)
        report(K_ITEM, id, named(K_ITEM, id), "casts spell " + std::to_string(it.subtype) + ", outside 0..999");
      else if (blank(w_.spells[it.subtype]))
        report(K_ITEM, id, named(K_ITEM, id), "casts spell " + std::to_string(it.subtype) + ", whose record is empty");
    }
    if (id < 100 && game::isweapon(it) && it.damage != 0) obtainable_.insert(id);  // forged
  }
  // Added before the record is tested, so a blank one is reported here, and refs() calls it empty
  // and not out of the player's reach.
  for (int id : {1, 2, 4}) {
    obtainable_.insert(id);
    if (itemempty(id))
      report(K_ITEM, id, "item " + std::to_string(id), "the player starts with it, but its record is empty");
  }
  // ore_ and trees_ were set while cells() went over the tiles; a world without veins or trees
  // does not make these items obtainable.
  if (ore_) {
    obtainable_.insert(10);
    if (itemempty(10)) report(K_ITEM, 10, "item 10", "ore veins yield it, but its record is empty");
  }
  if (trees_) {
    obtainable_.insert(11);
    if (itemempty(11)) report(K_ITEM, 11, "item 11", "trees yield it, but its record is empty");
  }
  for (int s : {0, 1, 4, 5})
    if (blank(w_.spells[s]))
      report(K_SPELL, s, "spell " + std::to_string(s), "a new character knows it, but its record is empty");

  // The guard every bounty encounter talks with.
  if ((ownedchest_ || guards_) && w_.npcs[game::BOUNTYGUARD].type != game::npctype::guard)
    report(K_NPC, game::BOUNTYGUARD, named(K_NPC, game::BOUNTYGUARD),
           "every bounty is settled in a conversation with NPC 5, which must be a guard (type 5), "
           "and this world has bounties: " + bountywhy_ +
               "; make NPC 5 a guard (it need not be placed)");
  // Goes by the live placements only: a guard's body, or a guard record that is not placed, raises
  // nothing here.
  for (int id : placed_)
    if (id >= 100 && w_.npcs[id].type == game::npctype::guard)
      report(K_NPC, id, named(K_NPC, id), "only guard records 0..99 come for a bounty");
}

void Checker::scripts() {
  for (int t = 0; t < RECORDS; ++t) topicscript(t);
  for (int q = 0; q < RECORDS; ++q) {
    // A blank quest keeps an empty ScriptInfo, so the loops over questinfo_ need no test of their
    // own.
    if (blank(w_.quests[q])) continue;
    ScriptInfo& info = questinfo_[q];
    info = analyse<lang::quest>(w_.quests[q].script, sizeof w_.quests[q].script);
    for (const std::string& p : info.problems) report(K_QUEST, q, named(K_QUEST, q), "the script " + p);
  }
  for (int t = 0; t < RECORDS; ++t) refs(K_TOPIC, t, topics_[t]);
  for (int q = 0; q < RECORDS; ++q) refs(K_QUEST, q, questinfo_[q]);
  // Both this and password() need the texts of topics and quests alike, so they come after the two
  // loops that analyse them.
  capitals();
  if (passworddoor_) password();
}

// Topic t: its script, whether it can be asked, and who it belongs to.
void Checker::topicscript(int t) {
  // The highest topic the ask reaches, held between -1 and 999. A count of -5 becomes -1, so topic
  // 0 already lies past it; 5000 becomes 999, so none does.
  int last = std::min(std::max(w_.usedTopics, -1), RECORDS - 1);
  const Topic& tp = w_.topics[t];
  bool script = !blank(w_.scripts[t], sizeof w_.scripts[t]);
  // A topic without a name but with a script is still checked, since its script would otherwise go
  // unnoticed.
  if (blank(tp) && !script) return;
  std::string place = named(K_TOPIC, t);
  ScriptInfo& info = topics_[t];
  info = analyse<lang::topic>(w_.scripts[t], sizeof w_.scripts[t]);
  for (const std::string& p : info.problems) report(K_TOPIC, t, place, "the script " + p);
  for (const ScriptInfo::Display& d : info.displays) {
    // Room for two lines is enough to answer the question: fewer than two means the text fits on
    // one.
    game::AnswerLine lines[2];
    if (game::wrapanswer(d.text.c_str(), lines, 2) < 2) continue;
    warntopic(t, d.at, place,
              "the script " + stmtname(d.statement, info.statements[d.statement]) + ": its " +
                  std::to_string(d.text.size()) + " characters do not fit on one line of " +
                  std::to_string(game::ANSWERCOLUMNS) + "; the game wraps them");
  }
  // Asked by its first four bytes against the upper-cased typed word.
  bool askable = true;
  std::string why;
  // Stops at the first character that fails, so `why` gives one reason, the leftmost. "WORK"
  // passes; "ORE" fails at its fourth byte, the NUL, and passes once it is padded to "ORE ".
  for (int k = 0; k < 4 && askable; ++k) {
    char ch = tp.name[k];
    if (ch == 0) {
      askable = false;
      why = "its name is shorter than four characters; pad it with spaces";
    } else if (ch >= 'a' && ch <= 'z') {
      askable = false;
      why = "its first four characters must be upper case";
    } else if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ')) {
      askable = false;
      why = "its first four characters must be letters, digits or spaces";
    }
  }
  if (!askable) report(K_TOPIC, t, place, "cannot be asked: " + why);
  if (t > last)
    report(K_TOPIC, t, place,
           "lies past UsedTopics (" + std::to_string(w_.usedTopics) + "): the ask never reaches it");
  // Left out for a topic that cannot be asked anyway: its name has to be mended first.
  if (askable && !placedtypes_.count(tp.npcType))
    report(K_TOPIC, t, place,
           "belongs to NPC type " + std::to_string(tp.npcType) + ", and nobody of that type is placed alive");
  // quests() asks this set whether anything starts a quest, so the topics have to be gone through
  // before it runs.
  for (int q : info.addquests) started_.insert(q);
}

// What a script refers to: NPCs, items, quests, main-quest stages and cells that are there.
void Checker::refs(Kind k, int id, const ScriptInfo& info) {
  // The tests in each case run from a bad number to an empty record to one the player cannot meet
  // or carry. Only the first that applies is told, and the later ones may index by the number
  // because the earlier ones passed.
  std::string place = named(k, id);
  for (const ScriptRef& r : info.refs) {
    std::string st = stmtname(r.statement, info.statements[r.statement]) + ": ";
    switch (r.ref) {
      case lang::Ref::npc:
        if (r.n < 0 || r.n >= RECORDS)
          report(k, id, place, st + "NPC " + std::to_string(r.n) + " is outside 0..999");
        else if (npcempty(r.n))
          report(k, id, place, st + "NPC " + std::to_string(r.n) + " has an empty record");
        else if (!placedany_.count(r.n))
          report(k, id, place, st + "NPC " + std::to_string(r.n) + " is placed nowhere, so it never dies");
        break;
      case lang::Ref::item:
        if (r.n < 0 || r.n >= RECORDS)
          report(k, id, place, st + "item " + std::to_string(r.n) + " is outside 0..999");
        else if (itemempty(r.n))
          report(k, id, place, st + "item " + std::to_string(r.n) + " has an empty record");
        else if (!obtainable_.count(r.n))
          report(k, id, place, st + "item " + std::to_string(r.n) +
                                   " is in no chest, stock or body and cannot be made: nobody can carry it");
        break;
      case lang::Ref::quest:
        if (r.n == 0) break;  // "quest 0" tests for a free slot
        if (r.n < 0 || r.n >= RECORDS)
          report(k, id, place, st + "quest " + std::to_string(r.n) + " is outside 0..999");
        else if (questempty(r.n))
          report(k, id, place, st + "quest " + std::to_string(r.n) + " has an empty record");
        break;
      case lang::Ref::mainstage:
        if (r.n < 0 || r.n > lang::MAINSTAGES)
          report(k, id, place, st + "the main-quest stage runs from 0 to " +
                                   std::to_string(lang::MAINSTAGES) + "; " + r.word + " " +
                                   std::to_string(r.n) + " is never true");
        break;
      case lang::Ref::cell:
        // cellused() has to come first: it refuses numbers outside the table before the cell is
        // looked up. It also lets a blank cell 0 through, which the area test then catches.
        if (!cellused(r.n) || cellarea(w_.cells[r.n]) == 0)
          report(k, id, place, st + "cell " + std::to_string(r.n) + " is no cell of the world");
        break;
      case lang::Ref::none:
      case lang::Ref::flag:
        break;
    }
  }
}

// A world with a password door tells the player the password somewhere.
void Checker::password() {
  bool told = false;
  // Stops at the first record that holds the password; it may stand anywhere in a display or an
  // entry, but must match exactly.
  for (int t = 0; t < RECORDS && !told; ++t)
    for (const std::string& s : topics_[t].texts) told = told || s.find(game::password) != std::string::npos;
  for (int q = 0; q < RECORDS && !told; ++q)
    for (const std::string& s : questinfo_[q].texts) told = told || s.find(game::password) != std::string::npos;
  if (told) return;
  // No single record is to blame for this, so the problem is put at the world's main file.
  Problem p;
  p.file = src_ ? src_->root : filenames[WORLDFILE];
  p.place = "password door";
  p.text = std::string("no topic or quest tells the player the password \"") + game::password + "\"";
  out_.push_back(p);
}

// A word in capitals in a shown text or an entry is a topic to ask about: one that no
// topic answers is most likely a typo of a topic's name. The ask finds a topic by the first
// four letters of the word typed.
void Checker::capitals() {
  std::set<std::string> asked;  // the first four characters of every topic's name
  // strnlen keeps a name without a NUL from being read too far. A name shorter than four
  // characters gives a short key that no padded word can match, as the ask would not find it
  // either.
  for (int t = 0; t < RECORDS; ++t)
    if (!blank(w_.topics[t])) asked.insert(std::string(w_.topics[t].name, strnlen(w_.topics[t].name, 4)));
  auto check = [&](Kind k, int id, const ScriptInfo& info, const ScriptInfo::Display& d) {
    for (const std::string& word : capitalwords(d.text)) {
      // Cuts or pads to four characters: "TRADE" becomes "TRAD" and "ORE" becomes "ORE ", the form
      // in which topic names are kept in the set.
      std::string key = (word + "    ").substr(0, 4);
      if (asked.count(key)) continue;
      std::string text = "the script " + stmtname(d.statement, info.statements[d.statement]) +
                         ": \"" + word + "\" in capitals names no topic (no topic's name starts \"" +
                         key + "\", so asking about it finds nothing); mend the word or the topic's name";
      // A topic's warning can be placed at the very line of the statement; for a quest the line of
      // its record has to do.
      if (k == K_TOPIC) {
        warntopic(id, d.at, named(k, id), text);
      } else {
        report(k, id, named(k, id), text);
        out_.back().warning = true;
      }
    }
  };
  for (int t = 0; t < RECORDS; ++t) {
    for (const auto& d : topics_[t].displays) check(K_TOPIC, t, topics_[t], d);
    for (const auto& d : topics_[t].entries) check(K_TOPIC, t, topics_[t], d);
  }
  for (int q = 0; q < RECORDS; ++q)
    for (const auto& d : questinfo_[q].entries) check(K_QUEST, q, questinfo_[q], d);
}

void Checker::quests() {
  bool trans = false;
  for (int q = 0; q < RECORDS; ++q) trans = trans || questinfo_[q].trans;
  // Quests 1 and 2 are under way when a new game begins, so they need no topic to start them, and
  // they begin at stage 0 where the others begin at 1.
  started_.insert(1);
  started_.insert(2);
  for (int q = 0; q < RECORDS; ++q) {
    const Quest& quest = w_.quests[q];
    if (blank(quest)) {
      if (q == 1 || q == 2)
        report(K_QUEST, q, "quest " + std::to_string(q), "is under way at a new game, but its record is empty");
      continue;
    }
    std::string place = named(K_QUEST, q);
    // The stages of a quest that never starts are not judged: that would only repeat the same
    // fault in other words.
    if (!started_.count(q)) {
      report(K_QUEST, q, place,
             "nothing starts it (no topic says " +
                 std::string(lang::wordof(lang::topic, lang::Op::addquest)) + " " + std::to_string(q) + ")");
      continue;
    }
    // The stages it can reach: its start, the stages topics set, and every setstage of a
    // block whose stage it can reach.
    std::set<int> reach = {q == 1 || q == 2 ? 0 : 1};
    // A topic that starts one of these two again puts it at stage 1, as it would any other quest.
    if (q == 1 || q == 2) {
      for (int t = 0; t < RECORDS; ++t)
        for (int a : topics_[t].addquests)
          if (a == q) reach.insert(1);
    }
    for (int t = 0; t < RECORDS; ++t)
      for (const auto& s : topics_[t].setstages)
        if (s.first == q) reach.insert(s.second);
    // Repeats until a pass adds nothing, because moves may stand in any order. With stage 1
    // reachable and moves 2 to 3 and 1 to 2, the first pass adds 2, the second 3, and the third
    // ends the loop. Each further pass needs a new stage, so it cannot run for ever.
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& m : questinfo_[q].moves)
        if ((m.first == -1 || reach.count(m.first)) && !reach.count(m.second)) {
          reach.insert(m.second);
          grew = true;
        }
    }
    int start = q == 1 || q == 2 ? 0 : 1;
    // Tested before the reachable stages, since a quest that is over at its start reaches its
    // count in any case. The set always holds the starting stage, so asking for its highest
    // element is valid.
    if (quest.stageCount <= start)
      report(K_QUEST, q, place,
             "has stage count " + std::to_string(quest.stageCount) + " and so ends as soon as it starts");
    else if (*reach.rbegin() < quest.stageCount)
      report(K_QUEST, q, place,
             "never reaches its stage count " + std::to_string(quest.stageCount) +
                 " (its scripts reach stage " + std::to_string(*reach.rbegin()) + " at most)");
  }
  if (questdoor_) {
    for (const QuestDoorRow& row : questdoorrows()) {
      // A row of the quest door's table matters only if its quest can be under way in this world.
      if (questempty(row.quest) || !started_.count(row.quest)) continue;
      const Cell& c = w_.cells[row.cell];
      std::string place = "quest door, for quest " + std::to_string(row.quest);
      Problem p;
      p.file = src_ ? src_->of(K_CELL, row.cell).file : filenames[WORLDFILE];
      p.place = place;
      if (const char* why = unstandable(c, row.col, row.row)) {
        p.text = "leads to " + cellplace(row.cell) + " tile (" + std::to_string(row.col) + ", " +
                 std::to_string(row.row) + "), which " + why;
        out_.push_back(p);
      }
    }
  }
  // The target of `trans` is one fixed tile, the same for each quest, so it is checked once
  // however many scripts use it.
  if (trans) {
    const Cell& c = w_.cells[lang::TRANSCELL];
    if (const char* why = unstandable(c, lang::TRANSCOL, lang::TRANSROW)) {
      Problem p;
      p.file = src_ ? src_->of(K_CELL, lang::TRANSCELL).file : filenames[WORLDFILE];
      p.place = lang::wordof(lang::quest, lang::Op::trans);
      p.text = "carries the player to cell " + std::to_string(lang::TRANSCELL) + " tile (" +
               std::to_string(lang::TRANSCOL) + ", " + std::to_string(lang::TRANSROW) + "), which " + why;
      out_.push_back(p);
    }
  }
}

// What the player cannot get to from the start.
void Checker::reach() {
  const Cell& start = w_.cells[0];
  // Without a first cell nothing could be reached, and each cell would be reported; cells() has
  // already told the real cause.
  if (cellarea(start) == 0) return;
  WalkRules rules = staticrules(w_);
  Reach r = reachfrom(w_, rules, {0, 0});
  bool trans = false;
  for (int q = 0; q < RECORDS; ++q) trans = trans || questinfo_[q].trans;
  const Cell& to = w_.cells[lang::TRANSCELL];
  // A script may drop the player where no path leads, so what can be walked to from there counts
  // too. If the target tile cannot be stood on, the width used below might be 0; such a target is
  // skipped here and told by quests().
  if (trans && !unstandable(to, lang::TRANSCOL, lang::TRANSROW)) {
    Reach more = reachfrom(w_, rules, {lang::TRANSCELL, lang::TRANSROW * to.width + lang::TRANSCOL});
    for (int c = 0; c < RECORDS; ++c)
      for (std::size_t t = 0; t < more.tiles[c].size(); ++t)
        if (more.tiles[c][t]) {
          // A cell that the walk from the start never entered may have no tiles in r, so its list
          // is sized before the first mark is set.
          if (r.tiles[c].empty()) r.tiles[c].assign(more.tiles[c].size(), 0);
          r.tiles[c][t] = 1;
        }
  }
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w_.cells[c];
    int area = cellarea(cell);
    if (blank(cell) || area == 0) continue;
    // One problem for the whole cell; listing each door and person in it would say the same thing
    // many times.
    if (!r.cell(c)) {
      report(K_CELL, c, cellplace(c), "cannot be reached from the start (cell 0, tile (0, 0))");
      continue;
    }
    for (int t = 0; t < area; ++t) {
      int a = cell.activatorMap[t];
      // Doors and the forge are used while standing on them, so their own tile must be reached;
      // the activators that block are used from a tile beside them.
      bool standon = (game::isdoor(a) && a != game::act::questdoor) || a == game::act::forge;
      // Hostile people come to the player; the rest must be faced.
      bool hostile = game::isplacement(a) && cell.refMap[t] >= 0 && cell.refMap[t] < RECORDS &&
                     w_.npcs[cell.refMap[t]].hostility == 1 && game::islivetype(a);
      bool face = game::activatorblocks(a) || (game::isplacement(a) && !hostile);
      if (!standon && !face) continue;
      // A tile that is neither stood on nor faced was passed over above, so this picks the one
      // test that applies.
      if (standon ? r.at(c, t) : r.faces(w_, c, t)) continue;
      std::string what = game::isplacement(a) ? "this person" : a == game::act::chest ? "this chest"
                         : game::isdoor(a) ? "this door" : "this activator";
      report(K_CELL, c, cellplace(c, t), "the player cannot get to " + what);
    }
  }
}

// Where the player arrives, no hostile person stands close enough to chase and strike at
// once: a warning, for the world works but the player is hit before they can act.
void Checker::landings() {
  bool trans = false;
  for (int q = 0; q < RECORDS; ++q) trans = trans || questinfo_[q].trans;
  const char* transword = lang::wordof(lang::quest, lang::Op::trans);
  // Cleared by nothing while the loop runs: each way of arriving is paired with each hostile tile
  // once, even if several tiles of one edge bring the player near the same person.
  std::set<std::pair<std::string, int>> told;  // (how, hostile tile): an edge's tiles once
  // Qualified because the member function of the same name would hide the one that lists the
  // places of arrival.
  for (const Landing& l : worldkit::landings(w_)) {
    // The list also has arrivals that need a script or a quest door; those that cannot happen in
    // this world are passed over.
    if (l.kind == Landing::TRANS && !trans) continue;
    if (l.kind == Landing::QUESTDOOR && (!questdoor_ || questempty(l.from) || !started_.count(l.from)))
      continue;
    std::string how = l.kind == Landing::START       ? "a new game starts"
                      : l.kind == Landing::DOOR      ? named(K_DOOR, l.from) + " leads"
                      : l.kind == Landing::QUESTDOOR ? "the quest door, for quest " + std::to_string(l.from) + ", leads"
                      : l.kind == Landing::TRANS     ? std::string(transword) + " carries the player"
                                                     : "crossing the edge from " + cellplace(l.from) + " leads";
    const Cell& c = w_.cells[l.at.cell];
    // Tiles of the cell the player arrives in, which is why refMap and the width of that cell are
    // used to name the person and the place.
    for (int t : hostilesnear(w_, l.at.cell, l.at.tile)) {
      if (!told.insert({how, t}).second) continue;
      report(K_CELL, l.at.cell, cellplace(l.at.cell, l.at.tile),
             how + " here, within " + std::to_string(PURSUIT - 1) + " tiles of hostile " +
                 named(K_NPC, c.refMap[t]) + " at (" + std::to_string(t % c.width) + ", " +
                 std::to_string(t / c.width) + "), who chases and strikes at once");
      out_.back().warning = true;
    }
  }
}

// The order matters. cells() finds who and what is placed; containers() and records() turn that
// into obtainable items; scripts() needs both and finds the quests that topics start; quests(),
// reach() and landings() read the analysed scripts. doors() depends on none of these, and its
// place only sets where its problems come in the list.
std::vector<Problem> Checker::run() {
  cells();
  containers();
  records();
  scripts();
  doors();
  quests();
  reach();
  landings();
  return out_;
}

}  // namespace

// source may be null, and problems then name a data file instead of a place in the source. A
// Checker serves for one run: its sets and its list of problems are never cleared.
std::vector<Problem> checkworld(const World& w, const SourceMap* source) {
  auto c = std::make_unique<Checker>(w, source);
  return c->run();
}

// Judges a script on its own. Without a world nothing can be said about the records it names, so
// those references are gathered but not checked.
std::vector<std::string> scriptproblems(const char* text, std::size_t size, bool quest) {
  return quest ? analyse<lang::quest>(text, size).problems : analyse<lang::topic>(text, size).problems;
}

std::vector<Problem> checkdata(const std::string& dir) {
  auto w = newworld();
  std::vector<std::string> missing;
  std::vector<std::pair<std::string, std::string>> unreadable;
  readdata(dir, *w, &missing, &unreadable);
  std::vector<Problem> out;
  // Neither a missing file nor an unreadable one stops the check; both are told first, ahead of
  // the problems found in the world.
  for (const std::string& m : missing) out.push_back({m, 0, "", "is missing"});
  for (const auto& u : unreadable) out.push_back({u.first, 0, "", u.second});
  for (int f = 0; f < FILES; ++f) {
    // A file that is missing or unreadable has been reported already, so its length is not
    // questioned as well.
    bool absent = std::find(missing.begin(), missing.end(), filenames[f]) != missing.end();
    for (const auto& u : unreadable) absent = absent || u.first == filenames[f];
    if (absent) continue;
    // A negative length means there is nothing to say about the file's size.
    if (w->shape[f].length >= 0)
      out.push_back({filenames[f], 0, "",
                     "is " + std::to_string(w->shape[f].length) + " bytes long; its layout is " +
                         std::to_string(layoutsize(static_cast<FileId>(f))) +
                         " (the records past its end are read as zero)"});
  }
  // Without a source map, as data files carry no trace of the text they were made from.
  std::vector<Problem> more = checkworld(*w, nullptr);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

std::vector<Problem> checksource(const std::string& dir) {
  auto w = newworld();
  auto map = std::make_unique<SourceMap>();
  std::vector<Problem> errors;
  // When the source does not compile, only those errors are returned. Checking a half-built world
  // would bury them under problems that follow from them.
  if (!compilesource(dir, *w, map.get(), &errors)) return errors;
  return checkworld(*w, map.get());
}

}  // namespace worldkit
