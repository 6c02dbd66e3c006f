// Names the source uses for numbers: NPC types by their pictures, item kinds, body slots,
// spell kinds, targets and pictures, hostility; and the problem format.
#include "worldsource.h"

#include <string>
#include <utility>
#include <vector>

namespace worldkit {

namespace {

// Turns the numbers of a world into the words its source uses, and its problems into lines of
// text. The name functions share one bounds-checked table lookup, where a number's position is its
// meaning and null stands for a number without a name. format() joins the parts of a Problem and
// passes the whole line through printable(). The SourceMap methods find the file and line to put
// in such a problem, falling back to less exact places when a record has none.
template <std::size_t N>
const char* lookup(const char* const (&names)[N], int v) {
  return v >= 0 && v < static_cast<int>(N) ? names[v] : nullptr;
}

// The people sheet's figures (docs/artwork.md).
const char* const npctypes[] = {"townsman", "townswoman", "maid",     "beggar",
                                "merchant", "guard",      "mage",     "smith",
                                "farmer",   "noble",      "wolf",     "skeleton",
                                "goblin",   "spider",     "troll",    "priest"};
// The null entries hold the place of numbers without a name, so that "shield" stays 7, "handitem"
// 9 and "scroll" 12; removing one would rename all that follow.
const char* const itemtypes[] = {"plain",  "armour", "melee",    "ranged", "ammunition",
                                 nullptr,  nullptr,  "shield",   nullptr,  "handitem",
                                 "melee2", nullptr,  "scroll"};
const char* const slots[] = {"head", "torso", "legs", "feet"};
// Number 0 has no name here, so "damage" is 1 and "heal" 2.
const char* const kinds[] = {nullptr, "damage", "heal"};
const char* const targets[] = {nullptr, "self", "projectile"};
const char* const graphics[] = {"fire", "healing", "frost", "lightning"};
const char* const hostilities[] = {"peaceful", "hostile", "hunting"};

}  // namespace

const char* npctypename(int t) { return lookup(npctypes, t); }
const char* itemtypename(int t) { return lookup(itemtypes, t); }
const char* slotname(int s) { return lookup(slots, s); }
const char* spellkindname(int k) { return lookup(kinds, k); }
const char* spelltargetname(int t) { return lookup(targets, t); }
const char* graphicname(int g) { return lookup(graphics, g); }
const char* hostilityname(int h) { return lookup(hostilities, h); }

const char* const worldjson = "world.json";
// Indexed by Kind, so the order must follow that enum.
const char* const kindfiles[KINDS] = {"",           "doors.json",  "chests.json", "items.json",
                                      "people.json", "topics.txt", "spells.json", "quests.txt"};

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned c = b[i];
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence (not overlong, no surrogate, at most U+10FFFF) of a character
    // that is not a C1 control.
    std::size_t len = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    // The length is checked against the end of the text before any continuation byte is read; a
    // sequence cut off at the end fails here and is escaped.
    bool ok = len > 0 && i + len <= n;
    // Takes the payload bits of the first byte, then adds six for each byte after it: c3 a9 starts
    // as 3 and becomes (3 << 6) | 0x29 = 0xe9.
    unsigned cp = len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
    for (std::size_t k = 1; ok && k < len; ++k) {
      ok = (b[i + k] & 0xc0) == 0x80;
      cp = (cp << 6) | (b[i + k] & 0x3f);
    }
    // Two-byte overlong forms need no test, as the leads c0 and c1 were given no length. The last
    // condition rejects C1 controls: c2 85 decodes to 0x85 and is written as \xc2\x85.
    ok = ok && !(len == 3 && cp < 0x800) && !(len == 4 && (cp < 0x10000 || cp > 0x10ffff)) &&
         !(cp >= 0xd800 && cp <= 0xdfff) && cp > 0x9f;
    if (ok) {
      out.append(text, i, len);
      i += len;
      continue;
    }
    static const char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
    // Only one byte is consumed after a failure, so a good character behind a broken lead
    // survives: c3 41 gives \xc3 and then "A".
    ++i;
  }
  return out;
}

std::string format(const Problem& p) {
  std::string s = p.file;
  if (p.line > 0) s += ":" + std::to_string(p.line);
  if (!s.empty()) s += ": ";
  if (p.warning) s += "warning: ";
  if (!p.place.empty()) s += p.place + ": ";
  // Escaping is applied to the joined line, so a control character in a file name or place is
  // caught as well as one in the text.
  return printable(s + p.text);
}

int SourceMap::lineof(int topic, std::size_t offset) const {
  if (topic < 0 || topic >= RECORDS) return 0;
  int line = at[K_TOPIC][topic].line;
  for (const auto& l : scriptlines[topic])
    if (l.first <= offset) line = l.second;
  return line;
}

Location SourceMap::of(Kind k, int id) const {
  if (k >= 0 && k < KINDS && id >= 0 && id < RECORDS && !at[k][id].file.empty())
    return at[k][id];
  Location l;
  l.file = k >= 0 && k < KINDS && !fallback[k].empty() ? fallback[k] : root;
  return l;
}

}  // namespace worldkit
