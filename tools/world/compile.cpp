// Compiling a world source into the world image: the JSON record files, the Tiled cell maps
// and the line format of topics and quests. Every fault is reported with its file and line,
// and a source with faults gives no world.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <zlib.h>

#include "jsonlines.h"
#include "worldsource.h"
#include "worldtext.h"

namespace worldkit {

namespace {

// Fills the caller's World from a folder of source files, while a SourceMap notes the files and
// lines its parts came from. compilesource makes one Compiler for one run; run resolves the
// folder, reads world.json and the cell maps it names, then the record files, then the two text
// files, and sets the counters last because they are worked out from the records. The parts share
// the world, the source map and the list of problems. A fault goes on that list and reading goes
// on with the next part where it can, so one run can tell many faults. The world is written along
// the way, so a failed run leaves it partly filled.
struct Names {
  // Gives the name of value i, or null for a value without one; the readers pass over the nulls.
  const char* (*fn)(int);
  int count;
};

struct MapRead;  // a cell map being read (below)
struct Extra;    // one of its extra entries
struct TextRecord;  // a record of topics.txt or quests.txt

// One object serves one run: counted_ and counts_ are gathered from world.json and not cleared
// again. The world, map and errors are the caller's and have to outlive it; map_ and errors_ are
// used without a null test.
class Compiler {
 public:
  Compiler(const std::string& dir, World& w, SourceMap* map, std::vector<Problem>* errors)
      : dir_(dir), w_(w), map_(map), errors_(errors) {}

  bool run();

 private:
  // --- reporting ---
  void error(const std::string& file, int line, const std::string& place,
             const std::string& text) {
    errors_->push_back({file, line, place, text});
  }

  // What the JSON library throws while a part is read: a fault at `line`, not the end.
  template <class F>
  void guarded(const std::string& file, int line, const std::string& place, F part) {
    // A throw costs the rest of this one part; what was written before it stays in the world, and
    // the caller goes on with its next record or map. Exceptions of other kinds pass through.
    try {
      part();
    } catch (const json::exception& e) {
      // The library's messages open with a bracketed tag: of "[json.exception.type_error.302] type
      // must be ..." the text after the first "] " is kept. A message without a tag is told whole.
      std::string what = e.what();
      std::size_t cut = what.find("] ");
      error(file, line, place, "cannot be read: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
  }

  // --- source files ---
  // Reads a source file by its path relative to the folder. READ_FAILED with *why; *pathfault
  // when it is the path that is refused (it leads out of the folder).
  ReadResult readsource(const std::string& rel, std::string* text, std::string* why,
                        bool* pathfault);
  // Reads and parses a JSON file; false (the fault reported) when it cannot. A map file
  // named at `namedline` of world.json has the faults of its path reported there.
  bool load(const std::string& rel, JsonDoc* doc, bool required, const std::string& place = "",
            int namedline = 0);

  // --- JSON values ---
  void unknownkeys(const JsonDoc& d, const std::string& ptr, const json& obj,
                   std::initializer_list<const char*> allowed, const std::string& place);
  bool getint(const JsonDoc& d, const std::string& ptr, const json& v, const std::string& place,
              const std::string& what, int32_t* out, Names names = {nullptr, 0});
  bool gettext(const JsonDoc& d, const std::string& ptr, const json& v,
               const std::string& place, const std::string& what, void* field,
               std::size_t size);
  bool getlist(const JsonDoc& d, const std::string& ptr, const json& v,
               const std::string& place, const std::string& what, int32_t* out,
               std::size_t size);
  // The records of one JSON record file: an array of objects with an "id", each read by
  // `each` (record `r` at pointer `ptr`, its id and its place).
  using RecordReader = void (Compiler::*)(const JsonDoc& d, const std::string& ptr,
                                          const json& r, int id, const std::string& place);
  void records(Kind k, RecordReader each);
  void door(const JsonDoc& d, const std::string& ptr, const json& r, int id,
            const std::string& place);
  void chest(const JsonDoc& d, const std::string& ptr, const json& r, int id,
             const std::string& place);
  void item(const JsonDoc& d, const std::string& ptr, const json& r, int id,
            const std::string& place);
  void npc(const JsonDoc& d, const std::string& ptr, const json& r, int id,
           const std::string& place);
  void spell(const JsonDoc& d, const std::string& ptr, const json& r, int id,
             const std::string& place);

  // world.json
  void worldfile();
  void welcome(const JsonDoc& d);
  void counts(const JsonDoc& d);
  void fileshapes(const JsonDoc& d);
  void fileshape(const JsonDoc& d, const std::string& ptr, const std::string& name,
                 const json& s, FileId which);
  void cellfiles(const JsonDoc& d);

  // A cell's map, named at `namedline` of world.json, into cell `id`.
  void cellmap(int id, const std::string& rel, int namedline);
  bool mapsize(MapRead& r);
  void sizefault(MapRead& r);
  void mapform(const MapRead& r);
  void tilesets(MapRead& r);
  std::string cellproperties(MapRead& r);
  void cellproperty(MapRead& r, const json& p, const std::string& ptr, std::string* extra);
  std::vector<Extra> extraentries(MapRead& r, const std::string& extra);
  void maplayer(MapRead& r, std::size_t i, bool have[]);
  void refobjects(MapRead& r, const json& layer, const std::string& ptr);
  void refobject(MapRead& r, const json& o, const std::string& ptr, std::set<int>& used);
  bool objectref(const MapRead& r, const json& o, const std::string& ptr,
                 const std::string& at, int32_t* ref);
  void tilelayer(MapRead& r, const json& layer, const std::string& ptr, int which,
                 const std::string& name);
  bool layergids(const MapRead& r, const json& layer, const std::string& ptr,
                 const std::string& name, std::vector<long long>* gids);
  bool base64gids(const MapRead& r, const json& layer, const std::string& ptr,
                  const std::string& name, const std::string& text,
                  std::vector<long long>* gids);
  void layertiles(MapRead& r, const std::vector<long long>& gids, int which,
                  const std::string& name, const std::string& dptr);

  // topics.txt and quests.txt
  void textrecords(Kind k);
  std::vector<TextRecord> readtextrecords(const std::string& rel, const std::string& text,
                                          const char* header);
  void textrecord(Kind k, const std::string& rel, const TextRecord& r,
                  const std::string& place);
  void textnumber(Kind k, const std::string& rel, const std::string& key, int at,
                  const std::string& v, const std::string& place, int32_t* out);
  void textscript(const std::string& rel, const TextRecord& r, int at,
                  const std::string& place, char* field, std::size_t size);

  std::string dir_;
  // Set by run before the first file is read; readsource compares resolved paths with it.
  std::filesystem::path root_;  // the folder, resolved
  World& w_;
  SourceMap* map_;
  std::vector<Problem>* errors_;
  // Marks the counters world.json gave, with their values in counts_; run works the others out.
  bool counted_[COUNTERS] = {};
  int32_t counts_[COUNTERS] = {};
};

std::string kindname(Kind k) {
  // Indexed by Kind, so the order has to follow that enum. The words go into messages and, with an
  // id, into a record's place, as in "chest 12".
  static const char* const names[KINDS] = {"cell", "door",  "chest", "item",
                                           "NPC",  "topic", "spell", "quest"};
  return names[k];
}

// The path is checked by its text and then, if it can be resolved, by where it really ends up.
// *pathfault starts true and is cleared once the checks are passed, so a later failure is known to
// be the file's own.
ReadResult Compiler::readsource(const std::string& rel, std::string* text, std::string* why,
                                bool* pathfault) {
  namespace fs = std::filesystem;
  *pathfault = true;
  fs::path r(rel);
  if (rel.empty() || r.is_absolute()) {
    *why = "is not a path inside the source folder";
    return READ_FAILED;
  }
  // Normalising folds the inner steps first: "maps/../a.json" becomes "a.json" and is taken,
  // "maps/../../a.json" becomes "../a.json" and is refused by its first component.
  fs::path norm = r.lexically_normal();
  if (norm.empty() || *norm.begin() == "..") {
    *why = "leads out of the source folder";
    return READ_FAILED;
  }
  // Where it really is, through any links: it must be in the folder too.
  std::string path = dir_ + "/" + rel;
  std::error_code ec;
  // This fails for a path that does not exist. The path then goes on unchanged to readfile, and
  // its result is what the caller sees.
  fs::path real = fs::canonical(path, ec);
  if (!ec) {
    // Compared component by component and not as text, so with the root /w/src a file in /w/src2
    // does not count as inside. Reaching the end of root_ means that the whole root leads the
    // path.
    auto a = root_.begin(), b = real.begin();
    for (; a != root_.end() && b != real.end() && *a == *b; ++a, ++b) {
    }
    if (a != root_.end()) {
      *why = "leads out of the source folder (to " + real.string() + ")";
      return READ_FAILED;
    }
    path = real.string();
  }
  *pathfault = false;
  return readfile(path, SOURCELIMIT, text, why);
}

bool Compiler::load(const std::string& rel, JsonDoc* doc, bool required,
                    const std::string& place, int namedline) {
  std::string text, why;
  bool pathfault = false;
  switch (readsource(rel, &text, &why, &pathfault)) {
    case READ_OK:
      break;
    case READ_MISSING:
      if (required) error(rel, 0, place, "is missing");
      return false;
    case READ_FAILED:
      // A refused path is the mistake of the line in world.json that names it, so it is told
      // there. A namedline of 0 means there is no such line.
      if (pathfault && namedline > 0)
        error(worldjson, namedline, place, "the map file \"" + rel + "\" " + why);
      else
        error(rel, 0, place, why);
      return false;
  }
  int line = 0;
  if (!parsejson(text, rel, doc, &why, &line)) {
    error(rel, line, place, why);
    return false;
  }
  // Repeated keys make the compile fail but not the load: the document is still read, so its other
  // faults are told in the same run.
  for (const auto& d : doc->duplicates) error(rel, d.first, "", "\"" + d.second + "\" appears twice");
  return true;
}

// This only reports; the caller reads the known fields whatever is found here. A field that a
// reader learns to read has to join its allowed list too, or it is told as unknown.
void Compiler::unknownkeys(const JsonDoc& d, const std::string& ptr, const json& obj,
                           std::initializer_list<const char*> allowed,
                           const std::string& place) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
      error(d.file, d.line(child(ptr, it.key())), place,
            "unknown field \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

// Takes an integer or, if the caller gives names, a name, for which its index is stored. *out is
// written on success alone, so a refused value leaves the world's field as it was.
bool Compiler::getint(const JsonDoc& d, const std::string& ptr, const json& v,
                      const std::string& place, const std::string& what, int32_t* out,
                      Names names) {
  // Without names a string falls through to the integer fault at the end.
  if (v.is_string() && names.fn) {
    std::string s = v.get<std::string>();
    for (int i = 0; i < names.count; ++i)
      if (names.fn(i) && s == names.fn(i)) {
        *out = i;
        return true;
      }
    error(d.file, d.line(ptr), place, what + " \"" + s + "\" is not a known name");
    return false;
  }
  if (v.is_number_integer()) {
    // The library keeps non-negative numbers apart as unsigned. They are compared as such because
    // 18446744073709551615 read as a long long would come out as -1 and seem to fit. 2147483647 is
    // taken, 2147483648 refused.
    bool fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= INT32_MAX
                                       : (v.get<long long>() >= INT32_MIN &&
                                          v.get<long long>() <= INT32_MAX);
    if (fits) {
      *out = static_cast<int32_t>(v.get<long long>());
      return true;
    }
  }
  error(d.file, d.line(ptr), place,
        what + " must be a 32-bit integer" + (names.fn ? " or a name" : ""));
  return false;
}

// Text goes through settext and hex through fromhex, both told the field's size. The hex form has
// to be an object with that one key; a second key beside it makes it refused.
bool Compiler::gettext(const JsonDoc& d, const std::string& ptr, const json& v,
                       const std::string& place, const std::string& what, void* field,
                       std::size_t size) {
  std::string why;
  if (v.is_string()) {
    if (settext(static_cast<char*>(field), size, v.get<std::string>(), &why)) return true;
  } else if (v.is_object() && v.size() == 1 && v.contains("hex") && v["hex"].is_string()) {
    if (fromhex(v["hex"].get<std::string>(), field, size, &why)) return true;
  } else {
    why = "must be a string or {\"hex\": \"...\"}";
  }
  error(d.file, d.line(ptr), place, what + " " + why);
  return false;
}

// A list that is too long is refused before a slot is written. Slots beyond the end of a short one
// are not touched and keep what they held.
bool Compiler::getlist(const JsonDoc& d, const std::string& ptr, const json& v,
                       const std::string& place, const std::string& what, int32_t* out,
                       std::size_t size) {
  if (!v.is_array()) {
    error(d.file, d.line(ptr), place, what + " must be a list of numbers");
    return false;
  }
  if (v.size() > size) {
    error(d.file, d.line(ptr), place,
          what + " holds " + std::to_string(v.size()) + " entries; there are " +
              std::to_string(size) + " slots");
    return false;
  }
  bool ok = true;
  // getint stands left of && so that it also runs for the entries after a bad one; the other order
  // would stop at the first fault. Good entries are stored even when the list as a whole fails.
  for (std::size_t i = 0; i < v.size(); ++i)
    ok = getint(d, child(ptr, i), v[i], place, what, &out[i]) && ok;
  return ok;
}

// A missing file just means no records of this kind. An element is checked for its shape, its id,
// the id's range and a repeat, in this order, and a failed check skips that element alone.
void Compiler::records(Kind k, RecordReader each) {
  JsonDoc d;
  if (!load(kindfiles[k], &d, false)) return;
  if (!d.root.is_array()) {
    error(d.file, 1, "", "must be a list of " + kindname(k) + " records");
    return;
  }
  std::set<int> seen;
  for (std::size_t i = 0; i < d.root.size(); ++i) {
    std::string ptr = child("", i);
    const json& r = d.root[i];
    int line = d.line(ptr);
    if (!r.is_object() || !r.contains("id")) {
      error(d.file, line, "", "each " + kindname(k) + " record is an object with an \"id\"");
      continue;
    }
    int32_t id = 0;
    // The place is still empty here, since it is made from the id being read.
    if (!getint(d, child(ptr, "id"), r["id"], "", "id", &id)) continue;
    std::string place = kindname(k) + " " + std::to_string(id);
    if (id < 0 || id >= RECORDS) {
      error(d.file, line, place, "ids run from 0 to 999");
      continue;
    }
    // Of two records with one id the first stays; the later one is not read, so it cannot
    // overwrite the first one's fields.
    if (!seen.insert(id).second) {
      error(d.file, line, place, "is defined twice");
      continue;
    }
    // Noted before the record is read, so its place is known even if the reader gives up half way.
    map_->at[k][id] = {d.file, line};
    guarded(d.file, line, place, [&] { (this->*each)(d, ptr, r, id, place); });
  }
}

// --- world.json ---

void Compiler::worldfile() {
  JsonDoc d;
  if (!load(worldjson, &d, true)) return;
  if (!d.root.is_object()) {
    error(d.file, 1, "", "must be an object");
    return;
  }
  // A "note" is let through and not read, here and in the record files.
  unknownkeys(d, "", d.root, {"banner", "bannerNumber", "welcome", "cells", "counts", "files", "note"}, "");
  if (d.root.contains("welcome")) welcome(d);
  if (d.root.contains("banner"))
    gettext(d, "/banner", d.root["banner"], "", "banner", w_.banner, sizeof w_.banner);
  if (d.root.contains("bannerNumber"))
    getint(d, "/bannerNumber", d.root["bannerNumber"], "", "bannerNumber", &w_.bannerNumber);
  if (d.root.contains("counts")) counts(d);
  if (d.root.contains("files")) fileshapes(d);
  if (d.root.contains("cells")) cellfiles(d);
}

// The counters a world gives instead of those its records make.
void Compiler::counts(const JsonDoc& d) {
  const json& c = d.root["counts"];
  if (!c.is_object()) {
    error(d.file, d.line("/counts"), "", "counts must be an object");
    return;
  }
  for (auto it = c.begin(); it != c.end(); ++it) {
    int which = -1;
    for (int i = 0; i < COUNTERS; ++i)
      if (it.key() == counternames[i]) which = i;
    std::string ptr = child("/counts", it.key());
    if (which < 0) {
      error(d.file, d.line(ptr), "", "unknown counter \"" + it.key() + "\"");
      continue;
    }
    // Marked as given only when the value could be read; it waits in counts_ until run has read
    // the records.
    if (getint(d, ptr, it.value(), "", it.key(), &counts_[which])) counted_[which] = true;
  }
}

// How data files depart from their layouts: cut short, or followed by more bytes.
void Compiler::fileshapes(const JsonDoc& d) {
  const json& f = d.root["files"];
  if (!f.is_object()) error(d.file, d.line("/files"), "", "files must be an object");
  // The test in the loop condition keeps a value that is no object from being walked after its
  // fault was told; its elements would have no keys.
  for (auto it = f.begin(); f.is_object() && it != f.end(); ++it) {
    int which = -1;
    for (int i = 0; i < FILES; ++i)
      if (it.key() == filenames[i]) which = i;
    std::string ptr = child("/files", it.key());
    if (which < 0 || !it.value().is_object()) {
      error(d.file, d.line(ptr), "", "\"" + it.key() + "\" is not one of the data files");
      continue;
    }
    fileshape(d, ptr, it.key(), it.value(), static_cast<FileId>(which));
  }
}

// What world.json says of one data file's shape.
void Compiler::fileshape(const JsonDoc& d, const std::string& ptr, const std::string& name,
                         const json& s, FileId which) {
  unknownkeys(d, ptr, s, {"length", "trailing"}, name);
  FileShape& shape = w_.shape[which];
  const long long layout = layoutsize(which);
  if (s.contains("length")) {
    const json& n = s["length"];
    // A length equal to the layout's is refused as well, since it would cut nothing: for a layout
    // of 100 bytes, 0 to 99 are taken. The type is tested first because get would throw on a
    // string.
    if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() >= layout)
      error(d.file, d.line(child(ptr, "length")), name,
            "length must be below the layout's " + std::to_string(layout) + " bytes");
    else
      shape.length = n.get<long long>();
  }
  if (s.contains("trailing")) {
    const json& t = s["trailing"];
    // Two hex digits make a byte, so the buffer is half as long as the text: "0a0b" needs 2. A
    // value that is no string gets an empty buffer and is refused below.
    std::string bytes(t.is_string() ? t.get<std::string>().size() / 2 : 0, '\0');
    std::string why;
    if (!t.is_string() || !fromhex(t.get<std::string>(), bytes.data(), bytes.size(), &why))
      error(d.file, d.line(child(ptr, "trailing")), name,
            "trailing must be a string of hex digits");
    else
      shape.trailing = bytes;
  }
}

// The list of cells: each cell's number and its map file, read in turn.
void Compiler::cellfiles(const JsonDoc& d) {
  map_->cellsline = d.line("/cells");
  const json& c = d.root["cells"];
  if (!c.is_object()) {
    error(d.file, d.line("/cells"), "", "cells must map cell numbers to map files");
    return;
  }
  // A map named by several cells is read once (they are the same cell), so a world.json
  // cannot make the compiler read a large map a thousand times.
  std::map<std::string, int> maps;  // the map file, lexically normal -> its first cell
  std::set<long> named;
  for (auto it = c.begin(); it != c.end(); ++it) {
    std::string ptr = child("/cells", it.key());
    char* end = nullptr;
    // strtol takes several spellings of a number, so "7" and "07" are different keys but the same
    // cell; the set of numbers below catches that. A number too big for a long comes back as
    // LONG_MAX and fails the range test.
    long n = std::strtol(it.key().c_str(), &end, 10);
    if (it.key().empty() || *end || n < 0 || n >= RECORDS) {
      error(d.file, d.line(ptr), "", "\"" + it.key() + "\" is not a cell number 0..999");
      continue;
    }
    std::string place = "cell " + std::to_string(n);
    if (!named.insert(n).second) {
      error(d.file, d.line(ptr), place, "is named twice (as \"" + it.key() + "\")");
      continue;
    }
    if (!it.value().is_string()) {
      error(d.file, d.line(ptr), place, "must name a map file");
      continue;
    }
    const std::string rel = it.value().get<std::string>();
    map_->at[K_CELL][n] = {rel, 0};
    // Normalising makes "maps/a.json" and "maps/./a.json" one key. The file itself is still opened
    // by the path as world.json writes it.
    auto first = maps.emplace(std::filesystem::path(rel).lexically_normal().string(), n);
    if (!first.second) {
      // Copies the cell as the first reading left it. Faults in the map were told then, under the
      // first cell, and are not told again.
      w_.cells[n] = w_.cells[first.first->second];
      continue;
    }
    guarded(rel, 1, place, [&] { cellmap(static_cast<int>(n), rel, d.line(ptr)); });
  }
}

// The welcome entries: a list of texts, or the whole record in hex.
void Compiler::welcome(const JsonDoc& d) {
  const json& v = d.root["welcome"];
  game::Welcome& out = w_.welcome;
  std::string why;
  if (v.is_object() && v.size() == 1 && v.contains("hex") && v["hex"].is_string()) {
    if (!fromhex(v["hex"].get<std::string>(), &out, sizeof out, &why))
      error(d.file, d.line("/welcome"), "welcome", why);
    return;
  }
  if (!v.is_array()) {
    error(d.file, d.line("/welcome"), "welcome", "must be a list of texts (the journal entries of a new game)");
    return;
  }
  if (v.size() > static_cast<std::size_t>(game::WELCOMES)) {
    error(d.file, d.line("/welcome"), "welcome",
          "holds " + std::to_string(v.size()) + " entries; a world gives at most " +
              std::to_string(game::WELCOMES));
    return;
  }
  // Clears the record and sets its count before the entries are filled in, so those after the last
  // text given are empty. Three texts make a count of 3.
  out = game::Welcome{static_cast<int32_t>(v.size()), {}};
  for (std::size_t k = 0; k < v.size(); ++k) {
    std::string ptr = child("/welcome", k);
    std::string place = "welcome entry " + std::to_string(k + 1);
    if (!v[k].is_string()) {
      error(d.file, d.line(ptr), place, "must be a text");
    } else if (v[k].get<std::string>().size() > static_cast<std::size_t>(game::ENTRYLEN - 1)) {
      // Tested ahead of settext so that the message can give both the text's length and the most
      // an entry holds.
      error(d.file, d.line(ptr), place,
            "is " + std::to_string(v[k].get<std::string>().size()) +
                " characters long; a journal entry holds " + std::to_string(game::ENTRYLEN - 1));
    } else if (!settext(out.entries[k], sizeof out.entries[k], v[k].get<std::string>(), &why)) {
      error(d.file, d.line(ptr), place, why);
    }
  }
}

// --- cell maps (Tiled JSON) ---

enum Layer { GROUND, STATIC, ACTIVATOR, REFS, LAYERS };
// In the order of Layer, which has the three tile layers first and REFS last; cellmap walks from
// GROUND to ACTIVATOR to find missing ones. The sheet names in layertiles follow the same order.
const char* const layernames[LAYERS] = {"ground", "static", "activator", "ref"};

// The array a layer fills, one value a tile, row after row: tile (col, row) is at row * width +
// col. A number other than the three tile layers gives refMap.
int32_t* layerof(Cell& c, int l) {
  switch (l) {
    case GROUND: return c.tileMap;
    case STATIC: return c.staticMap;
    case ACTIVATOR: return c.activatorMap;
    default: return c.refMap;
  }
}

// The tileset a source names: "ground", "statics" or "activators" by its file's stem.
int tilesetkind(const std::string& name) {
  // The folder and everything from the first dot on are dropped: "sheets/ground.tsx" and
  // "ground.v2.json" both give "ground". Upper and lower case differ.
  std::string s = name;
  std::size_t slash = s.find_last_of('/');
  if (slash != std::string::npos) s = s.substr(slash + 1);
  std::size_t dot = s.find('.');
  if (dot != std::string::npos) s = s.substr(0, dot);
  if (s == "ground") return GROUND;
  if (s == "statics") return STATIC;
  if (s == "activators") return ACTIVATOR;
  return -1;
}

// Line breaks and blanks are skipped. The '=' signs are not counted, so "TQ" and "TQ==" both give
// one byte, and bits left over at the end are dropped.
bool base64(const std::string& in, std::string* out) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  out->clear();
  uint32_t acc = 0;  // the bits not yet written, at most 13 of them
  int bits = 0;
  bool padded = false;
  for (char c : in) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    int v = val(c);
    if (v < 0 || padded) return false;  // nothing but padding after the padding
    // Six bits come in with a character and eight go out with a byte. For "TWFu", T (19) and W
    // (22) make the 12 bits 010011 010110; the top eight are 0x4d, 'M', and 0110 waits for the
    // next character. The mask sheds bits already written.
    acc = ((acc << 6) | static_cast<uint32_t>(v)) & 0x3fff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      *out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return true;
}

// A layer's bytes inflated from zlib or gzip, as Tiled writes them; at most `limit` bytes.
// false with *why when the data is no such stream or holds more.
bool inflated(const std::string& in, bool gzip, std::size_t limit, std::string* out,
              std::string* why) {
  z_stream z{};
  // 15 is the largest window; adding 16 makes zlib expect a gzip header instead of its own.
  if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) {
    *why = "cannot be inflated";
    return false;
  }
  // One byte more than allowed, so that data over the limit shows as n > limit and not as an exact
  // fit. The fixed buffer also bounds the memory, however far the stream would expand.
  out->assign(limit + 1, '\0');
  // zlib declares the input pointer without const but does not write through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = static_cast<uInt>(out->size());
  // Input and output are both whole, so one call with Z_FINISH is enough. It returns Z_STREAM_END
  // only if the stream was complete and fitted.
  int r = inflate(&z, Z_FINISH);
  std::size_t n = out->size() - z.avail_out;
  inflateEnd(&z);
  out->resize(n);
  if (r == Z_STREAM_END && n <= limit) return true;
  *why = n > limit ? "holds more tiles than a cell has"
                   : std::string("holds data that is not ") + (gzip ? "gzip" : "zlib") + " compressed";
  return false;
}

// What a reference object without its "ref" is told: what its ref names, by its type (Tiled
// writes an object's type as "type", versions 1.9.x as "class").
std::string norefmessage(const json& o) {
  // The type serves the message alone. "class" is looked at only if "type" gave nothing.
  std::string type;
  for (const char* k : {"type", "class"})
    if (type.empty() && o.contains(k) && o[k].is_string()) type = o[k].get<std::string>();
  const char* names = type == "door"         ? "the door record (its id in doors.json) the door leads by"
                      : type == "chest"      ? "the chest record (its id in chests.json) that holds what is in it"
                      : type == "person"     ? "the NPC record (its id in people.json) of who is placed there"
                      : type == "quest door" ? "the door record the quest door beside it rewrites"
                                             : nullptr;
  if (!names)
    return "a reference object needs a \"ref\" property (int): the record of the door, chest or "
           "person on its tile";
  return "the " + type + " object has no \"ref\" of its own (Tiled shows its type's -1 until it is "
         "set): set ref to " + names;
}

// A cell map being read: the map, the cell it fills, and what its parts tell the others.
struct MapRead {
  MapRead(const JsonDoc& doc, const std::string& file, const std::string& where, int cell,
          Cell& into)
      : d(doc), m(doc.root), rel(file), place(where), id(cell), c(into) {}
  // The document, file name and place are held by reference; cellmap and its caller keep them
  // alive while the map is read.
  const JsonDoc& d;
  const json& m;  // the map
  const std::string& rel;
  const std::string& place;  // "cell N"
  int id;
  Cell& c;
  int32_t width = 0, height = 0;
  bool valid = false;      // a size a cell can have
  int area = 0;            // its tiles; 0 when the size is not valid
  bool toldsize = false;   // the size to mend was told
  // Sorted by gid, which layertiles needs to find the range a tile falls in.
  std::map<long long, int> firstgids;         // tileset firstgid -> layer kind
  std::set<std::pair<int, int>> overridden;  // (layer, tile) that an extra entry gives
};

// An extra entry "g:INDEX=VALUE": a value of a layer (g ground, s static, a activator,
// r ref) that the layers cannot hold.
struct Extra {
  int layer = -1;
  int tile = 0;
  int32_t value = 0;
};

// Takes one token apart: "g:12=-5" gives GROUND, tile 12 and the value -5. *e is written on
// success alone.
bool extraentry(const std::string& tok, Extra* e) {
  int l = tok.size() > 2 && tok[1] == ':'
              ? (tok[0] == 'g' ? GROUND
                 : tok[0] == 's' ? STATIC
                 : tok[0] == 'a' ? ACTIVATOR
                 : tok[0] == 'r' ? REFS
                                 : -1)
              : -1;
  std::size_t eq = tok.find('=');
  if (l < 0 || eq == std::string::npos) return false;
  char* e1 = nullptr;
  char* e2 = nullptr;
  // The layer test has settled the first two characters, so '=' stands at index 2 at the earliest
  // and eq - 2 cannot wrap. "g:=5" gives an empty index and is refused below.
  std::string a = tok.substr(2, eq - 2), b = tok.substr(eq + 1);
  long long idx = std::strtoll(a.c_str(), &e1, 10);
  long long val = std::strtoll(b.c_str(), &e2, 10);
  // The index is held against the most tiles a cell can have, not against the map's size, so an
  // entry may give a tile beyond the map's own. On overflow strtoll returns its limit, which these
  // ranges refuse too.
  if (a.empty() || b.empty() || *e1 || *e2 || idx < 0 || idx >= game::CELLTILES ||
      val < INT32_MIN || val > INT32_MAX)
    return false;
  *e = {l, static_cast<int>(idx), static_cast<int32_t>(val)};
  return true;
}

// The tile of a position in pixels; a position far outside any map is outside it (and must
// not overflow an int).
int tileof(double v) { return v < 0 ? -1 : v >= 1e6 ? 1000000 : static_cast<int>(v) / game::TILE; }

void Compiler::cellmap(int id, const std::string& rel, int namedline) {
  std::string place = "cell " + std::to_string(id);
  JsonDoc d;
  if (!load(rel, &d, true, place, namedline)) return;
  if (!d.root.is_object()) {
    error(rel, 1, place, "a cell map is a Tiled map (an object)");
    return;
  }
  // The steps below depend on their order. The size comes first because layers are measured
  // against it, and the tilesets come before the layers because tiles are looked up in them. The
  // extra entries are parsed before the layers too, so that a ground tile they give is not told as
  // missing.
  MapRead r(d, rel, place, id, w_.cells[id]);
  if (!mapsize(r)) return;
  mapform(r);
  tilesets(r);
  std::vector<Extra> extras = extraentries(r, cellproperties(r));
  if (!r.m.contains("layers") || !r.m["layers"].is_array()) {
    error(rel, 1, place, "a map needs its layers: ground, static, activator (and refs)");
    return;
  }
  bool have[LAYERS] = {};
  for (std::size_t i = 0; i < r.m["layers"].size(); ++i) maplayer(r, i, have);
  // A map may go without a refs layer, and one of no valid size may lack the tile layers as well.
  for (int l = GROUND; l <= ACTIVATOR; ++l)
    if (!have[l] && r.valid)
      error(rel, 1, place, std::string("the map has no ") + layernames[l] + " layer");
  // Written after the layers, because a tile layer sets its empty tiles to 0 and would wipe these
  // values. Of two entries for one tile the later wins.
  for (const Extra& e : extras) layerof(r.c, e.layer)[e.tile] = e.value;
}

// The map's width and height, into the cell; false when it has none that can be read.
bool Compiler::mapsize(MapRead& r) {
  // getint has told a value it could not read, so only a missing one is told below. A true result
  // means that the size is known, not that a cell can have it; r.valid says that.
  bool sized = r.m.contains("width") && r.m.contains("height") &&
               getint(r.d, "/width", r.m["width"], r.place, "width", &r.width) &&
               getint(r.d, "/height", r.m["height"], r.place, "height", &r.height);
  if (!sized) {
    if (!r.m.contains("width") || !r.m.contains("height"))
      error(r.rel, 1, r.place, "a map needs its width and height");
    return false;
  }
  // Stored even when the size is not valid, since such a map can still be a cell with its values
  // in extra entries.
  r.c.width = r.width;
  r.c.height = r.height;
  // Both sides are bounded and the product is taken in long long, so it cannot overflow. The tile
  // indexes made from this size stay below CELLTILES, which keeps the layers' writes inside the
  // cell's arrays.
  r.valid = r.width >= 1 && r.height >= 1 && r.width <= 1000 && r.height <= 1000 &&
            static_cast<long long>(r.width) * r.height <= game::CELLTILES;
  r.area = r.valid ? r.width * r.height : 0;
  return true;
}

// A map of no valid size holds no tiles (a decompiled one keeps its values as extras);
// layers that hold some are told the size to mend, once.
void Compiler::sizefault(MapRead& r) {
  if (r.toldsize) return;
  r.toldsize = true;
  std::string size = std::to_string(r.width) + " x " + std::to_string(r.height);
  error(r.rel, r.d.line("/width"), r.place,
        r.width < 1 || r.height < 1
            ? "the map is " + size + " tiles, but its layers hold tiles; a cell is at least 1 x 1"
            : "the map is " + size + " = " +
                  std::to_string(static_cast<long long>(r.width) * r.height) +
                  " tiles; a cell holds at most " + std::to_string(game::CELLTILES) +
                  ": make the map smaller (in Tiled: Map > Resize Map)");
}

// What a map of Tiled's may be and a cell may not: infinite, or of tiles of another size.
void Compiler::mapform(const MapRead& r) {
  const json& m = r.m;
  if (m.contains("infinite") && m["infinite"].is_boolean() && m["infinite"].get<bool>())
    error(r.rel, r.d.line("/infinite"), r.place, "infinite maps are not cells; make a fixed-size map");
  // A key that is missing is let through; one that is present has to be right.
  for (const char* k : {"tilewidth", "tileheight"})
    if (m.contains(k) && !(m[k].is_number_integer() && m[k].get<long long>() == game::TILE))
      error(r.rel, r.d.line(child("", k)), r.place, std::string(k) + " must be 80");
}

// Tilesets: which gid range belongs to which sheet.
void Compiler::tilesets(MapRead& r) {
  if (!r.m.contains("tilesets") || !r.m["tilesets"].is_array()) return;
  for (std::size_t i = 0; i < r.m["tilesets"].size(); ++i) {
    const json& t = r.m["tilesets"][i];
    std::string ptr = child("/tilesets", i);
    std::string name;
    if (t.is_object() && t.contains("source") && t["source"].is_string())
      name = t["source"].get<std::string>();
    else if (t.is_object() && t.contains("name") && t["name"].is_string())
      name = t["name"].get<std::string>();
    int kind = tilesetkind(name);
    // Gid 0 stands for an empty tile, so ranges start at 1.
    if (!t.is_object() || !t.contains("firstgid") || !t["firstgid"].is_number_integer() ||
        t["firstgid"].get<long long>() < 1) {
      error(r.rel, r.d.line(ptr), r.place, "a tileset needs its firstgid");
      continue;
    }
    if (kind < 0) {
      error(r.rel, r.d.line(ptr), r.place,
            "tileset \"" + name + "\" is none of ground, statics, activators");
      continue;
    }
    // Only the start of a range is kept; it runs up to the next firstgid. A tileset refused above
    // leaves no entry, so its tiles may be told again by layertiles.
    r.firstgids[t["firstgid"].get<long long>()] = kind;
  }
}

// Properties: the cell's name, neighbours, dungeon flag, and what the layers cannot say
// (its "extra", returned).
std::string Compiler::cellproperties(MapRead& r) {
  std::string extra;
  if (!r.m.contains("properties")) return extra;
  const json& ps = r.m["properties"];
  if (!ps.is_array()) error(r.rel, r.d.line("/properties"), r.place, "properties must be a list");
  for (std::size_t i = 0; ps.is_array() && i < ps.size(); ++i)
    cellproperty(r, ps[i], child("/properties", i), &extra);
  return extra;
}

void Compiler::cellproperty(MapRead& r, const json& p, const std::string& ptr,
                            std::string* extra) {
  if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) {
    error(r.rel, r.d.line(ptr), r.place, "a property needs a name and a value");
    return;
  }
  Cell& c = r.c;
  std::string name = p["name"].get<std::string>();
  const json& v = p["value"];
  std::string vptr = child(ptr, "value");
  if (name == "name") {
    gettext(r.d, vptr, v, r.place, "name", c.name, sizeof c.name);
  } else if (name == "name-hex") {
    // This stays empty when the value is no string, as fromhex is then not reached; the message
    // falls back to saying what is needed.
    std::string why;
    if (!v.is_string() || !fromhex(v.get<std::string>(), c.name, sizeof c.name, &why))
      error(r.rel, r.d.line(vptr), r.place, "name-hex " + (why.empty() ? "must be hex" : why));
  } else if (name == "west" || name == "east" || name == "north" || name == "south") {
    int32_t* f = name == "west" ? &c.west
                 : name == "east" ? &c.east
                 : name == "north" ? &c.north
                                   : &c.south;
    getint(r.d, vptr, v, r.place, name, f);
    // The slot in edgeline is the field's distance from west, so west has slot 0. The four edge
    // fields have to stay side by side in Cell for this. The line is noted even if the number was
    // refused.
    map_->edgeline[r.id][f - &c.west] = r.d.line(ptr);
  } else if (name == "dungeon") {
    if (v.is_boolean())
      c.dungeon = v.get<bool>() ? 1 : 0;
    else
      getint(r.d, vptr, v, r.place, "dungeon", &c.dungeon);
  } else if (name == "note") {
    // a comment for the world's maker
  } else if (name == "extra") {
    if (!v.is_string())
      error(r.rel, r.d.line(vptr), r.place, "extra must be a string");
    else
      *extra = v.get<std::string>();
  } else {
    error(r.rel, r.d.line(ptr), r.place,
          "unknown property \"" + name +
              "\" (known: name, west, east, north, south, dungeon, extra, note)");
  }
}

// The extra entries, each noted as giving its tile.
std::vector<Extra> Compiler::extraentries(MapRead& r, const std::string& extra) {
  std::vector<Extra> extras;
  std::istringstream in(extra);
  std::string tok;
  // Entries are split at white space: "g:0=5 r:3=-1" is two of them. A bad one is told and the
  // rest still count.
  while (in >> tok) {
    Extra e;
    if (!extraentry(tok, &e)) {
      error(r.rel, 0, r.place, "extra entry \"" + tok + "\" is not LAYER:INDEX=VALUE");
      continue;
    }
    extras.push_back(e);
    // layertiles asks this set before it tells a ground tile as missing; the value itself is
    // written later, by cellmap.
    r.overridden.insert({e.layer, e.tile});
  }
  return extras;
}

// Layer i of the map: its name says which layer of the cell it fills (each once).
void Compiler::maplayer(MapRead& r, std::size_t i, bool have[]) {
  const json& L = r.m["layers"][i];
  std::string ptr = child("/layers", i);
  int lline = r.d.line(ptr);
  if (!L.is_object() || !L.contains("name") || !L["name"].is_string()) {
    error(r.rel, lline, r.place, "a layer needs a name");
    return;
  }
  std::string name = L["name"].get<std::string>();
  std::string type = L.contains("type") && L["type"].is_string() ? L["type"].get<std::string>()
                                                                 : "";
  int which = name == "ground" ? GROUND
              : name == "static" ? STATIC
              : name == "activator" ? ACTIVATOR
              : name == "refs" ? REFS
                               : -1;
  if (which < 0) {
    error(r.rel, lline, r.place,
          "unknown layer \"" + name + "\" (known: ground, static, activator, refs)");
    return;
  }
  if (have[which]) {
    error(r.rel, lline, r.place, "layer \"" + name + "\" appears twice");
    return;
  }
  // Marked before the layer's type and data are looked at, so a layer that is there but faulty is
  // not also told as missing.
  have[which] = true;
  if (which == REFS) {
    if (type != "objectgroup")
      error(r.rel, lline, r.place, "layer refs must be an object layer");
    else
      refobjects(r, L, ptr);
    return;
  }
  if (type != "tilelayer") {
    error(r.rel, lline, r.place, "layer " + name + " must be a tile layer");
    return;
  }
  tilelayer(r, L, ptr, which, name);
}

// The refs layer: an object on a tile gives the tile its reference (the record of the door,
// chest or person there).
void Compiler::refobjects(MapRead& r, const json& layer, const std::string& ptr) {
  // The conditional makes a value of its own, which the reference keeps alive to the end of the
  // function. A layer without the list has no objects, and that is no fault.
  const json& objs = layer.contains("objects") ? layer["objects"] : json::array();
  std::set<int> used;  // the tiles that have their object
  for (std::size_t k = 0; objs.is_array() && k < objs.size(); ++k)
    refobject(r, objs[k], child(child(ptr, "objects"), k), used);
}

void Compiler::refobject(MapRead& r, const json& o, const std::string& ptr,
                         std::set<int>& used) {
  int oline = r.d.line(ptr);
  if (!o.is_object() || !o.contains("x") || !o.contains("y") || !o["x"].is_number() ||
      !o["y"].is_number()) {
    error(r.rel, oline, r.place, "a reference object needs its position");
    return;
  }
  // At 80 pixels a tile, x = 250 is column 3. A negative position gives -1; a plain cast and
  // division would turn -10 into 0 and put the object on the map's edge.
  int col = tileof(o["x"].get<double>()), row = tileof(o["y"].get<double>());
  std::string at = r.place + " tile (" + std::to_string(col) + ", " + std::to_string(row) + ")";
  int32_t ref = 0;
  // Read before the size is judged, so an object without its reference is told even on a map of no
  // valid size.
  if (!objectref(r, o, ptr, at, &ref)) {
    error(r.rel, oline, at, norefmessage(o));
    return;
  }
  if (!r.valid) {
    sizefault(r);
    return;
  }
  if (col < 0 || row < 0 || col >= r.width || row >= r.height) {
    error(r.rel, oline, at, "lies outside the map");
    return;
  }
  // In range after the tests above: on a map 20 wide, tile (3, 2) is 2 * 20 + 3 = 43. The first
  // object on a tile gives its reference; a second is told and left out.
  int idx = row * r.width + col;
  if (!used.insert(idx).second) {
    error(r.rel, oline, at, "has two reference objects");
    return;
  }
  r.c.refMap[idx] = ref;
}

// An object's "ref" property, its only one; false when it has none that can be read.
bool Compiler::objectref(const MapRead& r, const json& o, const std::string& ptr,
                         const std::string& at, int32_t* ref) {
  bool hasref = false;
  const json& props = o.contains("properties") ? o["properties"] : json::array();
  for (std::size_t q = 0; props.is_array() && q < props.size(); ++q) {
    const json& p = props[q];
    std::string pptr = child(child(ptr, "properties"), q);
    std::string pname = p.is_object() && p.contains("name") && p["name"].is_string()
                            ? p["name"].get<std::string>()
                            : "";
    // A property of another name is told but does not cost the object its ref.
    if (pname != "ref" || !p.contains("value")) {
      error(r.rel, r.d.line(pptr), at, "unknown object property \"" + pname + "\" (known: ref)");
      continue;
    }
    hasref = getint(r.d, child(pptr, "value"), p["value"], at, "ref", ref);
  }
  return hasref;
}

// A tile layer of the map's size: its tiles, as frames of its sheet, into the cell.
void Compiler::tilelayer(MapRead& r, const json& layer, const std::string& ptr, int which,
                         const std::string& name) {
  const json& L = layer;
  int32_t lw = 0, lh = 0;
  // The sizes have to agree because a tile's column and row are worked out with the map's width. A
  // 20 x 10 layer in a 10 x 20 map has the right number of tiles, yet they would land in the wrong
  // places.
  if (!L.contains("width") || !L.contains("height") ||
      !getint(r.d, child(ptr, "width"), L["width"], r.place, "layer width", &lw) ||
      !getint(r.d, child(ptr, "height"), L["height"], r.place, "layer height", &lh) ||
      lw != r.width || lh != r.height) {
    error(r.rel, r.d.line(ptr), r.place,
          "layer " + name + " must be " + std::to_string(r.width) + " x " +
              std::to_string(r.height) + " like its map");
    return;
  }
  std::vector<long long> gids;
  if (!layergids(r, L, ptr, name, &gids)) return;
  // An empty layer on a map of no valid size passes: its 0 tiles match an area of 0, and
  // layertiles has nothing to do.
  if (!r.valid && !gids.empty()) {
    sizefault(r);
    return;
  }
  std::string dptr = child(ptr, "data");
  // layertiles relies on this test: it reads gids[idx] for the indexes below area without looking
  // at the vector's size.
  if (static_cast<long long>(gids.size()) != r.area) {
    error(r.rel, r.d.line(dptr), r.place,
          "layer " + name + " holds " + std::to_string(gids.size()) + " tiles; a " +
              std::to_string(r.width) + " x " + std::to_string(r.height) + " map has " +
              std::to_string(r.area));
    return;
  }
  layertiles(r, gids, which, name, dptr);
}

// The tiles of a tile layer as Tiled numbers them (gids), from its CSV or base64 data (-1
// for a value that is no number); false when they cannot be read.
bool Compiler::layergids(const MapRead& r, const json& layer, const std::string& ptr,
                         const std::string& name, std::vector<long long>* gids) {
  const json& data = layer.contains("data") ? layer["data"] : json();
  if (data.is_array()) {
    // Tiled's CSV form is a JSON list. A value that is no integer becomes -1 and is not dropped,
    // so the count stays right and layertiles can name the tile at fault.
    for (const json& g : data) gids->push_back(g.is_number_integer() ? g.get<long long>() : -1);
    return true;
  }
  if (data.is_string() && layer.contains("encoding") && layer["encoding"] == "base64")
    return base64gids(r, layer, ptr, name, data.get<std::string>(), gids);
  error(r.rel, r.d.line(child(ptr, "data")), r.place,
        "layer " + name + " needs its data (CSV or base64)");
  return false;
}

// Base64 data: 4 bytes a tile, little-endian, perhaps zlib or gzip compressed.
bool Compiler::base64gids(const MapRead& r, const json& layer, const std::string& ptr,
                          const std::string& name, const std::string& text,
                          std::vector<long long>* gids) {
  const json& L = layer;
  std::string dptr = child(ptr, "data");
  std::string compression =
      L.contains("compression") && L["compression"].is_string() ? L["compression"].get<std::string>() : "";
  // A compression that is no string becomes "?", which is none of the known ones, so it is refused
  // below and not taken for uncompressed data.
  if (L.contains("compression") && !L["compression"].is_string()) compression = "?";
  if (compression != "" && compression != "zlib" && compression != "gzip") {
    error(r.rel, r.d.line(child(ptr, "compression")), r.place,
          "layer " + name + " is compressed with \"" + compression +
              "\"; save the map with tile layer format CSV, Base64 (uncompressed), Base64 "
              "(zlib compressed) or Base64 (gzip compressed)");
    return false;
  }
  std::string raw, why;
  if (!base64(text, &raw)) {
    error(r.rel, r.d.line(dptr), r.place, "layer " + name + " holds bad base64 data");
    return false;
  }
  if (!compression.empty()) {
    std::string plain;
    // The limit is the largest cell at 4 bytes a tile, so a small stream cannot swell into a huge
    // buffer.
    if (!inflated(raw, compression == "gzip", 4 * static_cast<std::size_t>(game::CELLTILES),
                  &plain, &why)) {
      error(r.rel, r.d.line(dptr), r.place, "layer " + name + " " + why);
      return false;
    }
    raw.swap(plain);
  }
  // Needed by the loop below, which takes four bytes at a step: with 10 bytes its third step would
  // run past the end.
  if (raw.size() % 4) {
    error(r.rel, r.d.line(dptr), r.place,
          "layer " + name + " holds " + std::to_string(raw.size()) +
              " bytes, which is not 4 bytes a tile");
    return false;
  }
  for (std::size_t b = 0; b < raw.size(); b += 4) {
    uint32_t v = 0;
    // The highest byte goes in first and is pushed up by the others: 01 02 00 00 gives 0x0201 =
    // 513. The cast to unsigned char keeps a byte of 0x80 or more from spreading its sign over the
    // higher bits.
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(raw[b + k]);
    gids->push_back(v);
  }
  return true;
}

// Each gid of a layer as a frame of the layer's own sheet; a tile it cannot be is told.
void Compiler::layertiles(MapRead& r, const std::vector<long long>& gids, int which,
                          const std::string& name, const std::string& dptr) {
  // Points into the cell itself. A refused tile leaves its place there as it was, and the tiles
  // after it are still read.
  int32_t* out = layerof(r.c, which);
  for (int idx = 0; idx < r.area; ++idx) {
    long long g = gids[idx];
    std::string at = r.place + " tile (" + std::to_string(idx % r.width) + ", " +
                     std::to_string(idx / r.width) + ")";
    // The -1 of layergids ends here. A CSV list can also hold numbers wider than the 32 bits of a
    // gid, which base64 data cannot.
    if (g < 0 || g > 0xffffffffLL) {
      error(r.rel, r.d.line(dptr), at, "layer " + name + " holds a value that is no tile");
      continue;
    }
    // Tiled keeps flips in the top three bits of a gid: 0x80000005 is tile 5 mirrored left to
    // right. Without this test such a number would fall into the last tileset with a huge frame.
    if (g & 0xe0000000LL) {
      error(r.rel, r.d.line(dptr), at, "flipped or turned tiles cannot be drawn by the game");
      continue;
    }
    // An empty tile is stored as 0, the same number as the first frame of the sheet. On the ground
    // layer it is a fault unless an extra entry gives the tile's value.
    if (g == 0) {
      if (which == GROUND && !r.overridden.count({GROUND, idx}))
        error(r.rel, r.d.line(dptr), at, "has no ground tile");
      out[idx] = 0;
      continue;
    }
    // Stepping back from upper_bound gives the last firstgid not above g. With ground at 1 and
    // statics at 101, g = 105 finds 101 and is frame 4 of statics; g = 100 finds 1 and is frame 99
    // of ground. begin() means that g lies below the first range or that there are no tilesets.
    auto ts = r.firstgids.upper_bound(g);
    if (ts == r.firstgids.begin()) {
      error(r.rel, r.d.line(dptr), at, "tile " + std::to_string(g) + " is in no tileset");
      continue;
    }
    --ts;
    // The cell stores bare frame numbers, so a tile of another sheet would silently become a
    // different tile of this layer's sheet.
    if (ts->second != which) {
      static const char* const sheets[] = {"ground", "statics", "activators"};
      error(r.rel, r.d.line(dptr), at,
            "layer " + name + " holds a tile of the " + sheets[ts->second] + " tileset");
      continue;
    }
    out[idx] = static_cast<int32_t>(g - ts->first);
  }
}

// --- topics.txt and quests.txt ---

struct TextRecord {
  int id = -1;
  int line = 0;
  // Sorted by key, so textrecord meets the fields in the order of their names and not of the file.
  std::map<std::string, std::pair<int, std::string>> fields;  // key -> line, value
  ScriptForm script;
  // Runs parallel to script.lines: entry i belongs to script line i.
  std::vector<int> scriptlinenos;  // the source line of each script line
  bool hasscript = false;
  int scriptline = 0;
};

void Compiler::textrecords(Kind k) {
  const std::string rel = kindfiles[k];
  std::string text, why;
  bool pathfault = false;
  ReadResult read = readsource(rel, &text, &why, &pathfault);
  // A missing file is no fault and ends quietly at the next line, so a world may have no topics or
  // no quests.
  if (read == READ_FAILED) error(rel, 0, "", why);
  if (read != READ_OK) return;
  const char* header = k == K_QUEST ? "quest" : "topic";
  std::set<int> seen;
  for (const TextRecord& r : readtextrecords(rel, text, header)) {
    if (r.id < 0) continue;
    std::string place = std::string(header) + " " + std::to_string(r.id);
    // As with the JSON records, the first definition stays and the later one is not read.
    if (!seen.insert(r.id).second) {
      error(rel, r.line, place, "is defined twice");
      continue;
    }
    textrecord(k, rel, r, place);
  }
}

// The lines of the file as records: "HEADER N", its "field: value" lines, and the script
// lines (indented by four spaces) below its "script:". A record with a bad number has the
// id -1 and takes its fields with it.
std::vector<TextRecord> Compiler::readtextrecords(const std::string& rel,
                                                  const std::string& text,
                                                  const char* header) {
  std::vector<TextRecord> recs;
  bool inscript = false;
  int n = 0;
  for (std::string& line : textlines(text)) {
    // Counted before a test can skip the line, so that the numbers agree with the file's.
    ++n;
    if (line.find('\t') != std::string::npos) {
      error(rel, n, "", "tabs are not allowed; indent script lines with four spaces");
      continue;
    }
    // Tested ahead of blank lines and comments: inside a script an indented "# x" or a line of
    // four spaces is script text. Just four spaces are taken off, so deeper indentation reaches
    // the script.
    if (line.compare(0, 4, "    ") == 0) {
      if (!inscript || recs.empty()) {
        error(rel, n, "", "an indented line belongs to a script: put \"script:\" above it");
        continue;
      }
      recs.back().script.lines.push_back(line.substr(4));
      recs.back().scriptlinenos.push_back(n);
      continue;
    }
    std::size_t first = line.find_first_not_of(' ');
    // '#' marks a comment in the first column alone. These lines leave inscript as it is, so a
    // script goes on after a blank line or a comment in its midst.
    if (first == std::string::npos || line[0] == '#') continue;  // blank or comment
    if (first != 0) {
      error(rel, n, "", "indent script lines with exactly four spaces");
      continue;
    }
    // A line that gets here starts in the first column and ends the script above it, be it a
    // header, a field or neither.
    inscript = false;
    // The space is part of the match: "topic 12" is a header, while "topic: 12" is read as a
    // field.
    if (line.compare(0, std::strlen(header) + 1, std::string(header) + " ") == 0) {
      std::string num = line.substr(std::strlen(header) + 1);
      char* end = nullptr;
      long id = std::strtol(num.c_str(), &end, 10);
      if (num.empty() || *end || id < 0 || id >= RECORDS) {
        error(rel, n, "", std::string(header) + " numbers run from 0 to 999");
        // Without this record the lines up to the next header would be added to the record before
        // it.
        recs.push_back(TextRecord{});  // swallow its fields
        continue;
      }
      TextRecord r;
      r.id = static_cast<int>(id);
      r.line = n;
      recs.push_back(r);
      continue;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      error(rel, n, "", std::string("expected \"") + header + " N\" or \"field: value\"");
      continue;
    }
    if (recs.empty()) {
      error(rel, n, "", std::string("a field before the first \"") + header + " N\"");
      continue;
    }
    TextRecord& r = recs.back();
    // Split at the first colon, with one space after it dropped: "name:  A: B", with two spaces,
    // has the key "name" and the value " A: B".
    std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    // The first value stays. A repeated "script:" opens no script either, so the indented lines
    // below it are told as belonging to none.
    if (r.fields.count(key)) {
      error(rel, n, std::string(header) + " " + std::to_string(r.id), key + " appears twice");
      continue;
    }
    r.fields[key] = {n, value};
    if (key == "script") {
      // Told, yet the script is still opened, so that its lines do not add faults of their own.
      if (!value.empty())
        error(rel, n, "", "write the script on the lines below \"script:\", indented");
      inscript = true;
      r.hasscript = true;
      r.scriptline = n;
    }
  }
  return recs;
}

// A topic's or a quest's fields into its records.
void Compiler::textrecord(Kind k, const std::string& rel, const TextRecord& r,
                          const std::string& place) {
  const bool quest = k == K_QUEST;
  map_->at[k][r.id] = {rel, r.line};
  // Pairs the place where a line begins in a topic's joined script with its source line. Line
  // breaks are not counted: after lines of 10 and 7 bytes the third begins at 17. Quests get no
  // such list.
  if (!quest) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < r.script.lines.size(); ++i) {
      map_->scriptlines[r.id].push_back({at, r.scriptlinenos[i]});
      at += r.script.lines[i].size();
    }
  }
  // These pointers let one loop serve both kinds; a quest's title goes into its reserved field.
  // The sizes are taken beside them because a char* no longer tells how long its array is.
  char* namefield = quest ? w_.quests[r.id].reserved : w_.topics[r.id].name;
  std::size_t namesize =
      quest ? sizeof w_.quests[r.id].reserved : sizeof w_.topics[r.id].name;
  char* scriptfield = quest ? w_.quests[r.id].script : w_.scripts[r.id];
  std::size_t scriptsize = quest ? sizeof w_.quests[r.id].script : sizeof w_.scripts[r.id];
  int32_t* number = quest ? &w_.quests[r.id].stageCount : &w_.topics[r.id].npcType;
  const std::string namekey = quest ? "title" : "name";
  // In key order the plain name comes before the hex one, so if both are given the hex one is
  // written second.
  for (const auto& f : r.fields) {
    const std::string& key = f.first;
    int at = f.second.first;
    std::string v = f.second.second;
    std::string why;
    if (key == namekey) {
      // One pair of quotes around the value is dropped, which shows where a name with spaces at
      // its ends begins and stops. A lone quote is one character long and stays.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      if (!settext(namefield, namesize, v, &why)) error(rel, at, place, namekey + " " + why);
    } else if (key == namekey + "-hex") {
      if (!fromhex(v, namefield, namesize, &why)) error(rel, at, place, key + " " + why);
    } else if (key == (quest ? "stages" : "type")) {
      textnumber(k, rel, key, at, v, place, number);
    } else if (key == "script") {
      textscript(rel, r, at, place, scriptfield, scriptsize);
    } else if (key == "script-hex") {
      if (!fromhex(v, scriptfield, scriptsize, &why)) error(rel, at, place, key + " " + why);
    } else if (key == "end") {
      // Only checked here; textscript looks for the field itself and acts on it.
      if (v != "none" || !r.hasscript)
        error(rel, at, place, "the only end is \"end: none\", after a script");
    } else {
      error(rel, at, place,
            "unknown field \"" + key + "\" (known: " + namekey + ", " +
                (quest ? "stages" : "type") + ", script, " + namekey + "-hex, script-hex)");
    }
  }
}

// A quest's stage count (a number), or a topic's NPC type (a number or a type's name).
void Compiler::textnumber(Kind k, const std::string& rel, const std::string& key, int at,
                          const std::string& v, const std::string& place, int32_t* out) {
  const bool quest = k == K_QUEST;
  char* end = nullptr;
  // The whole value has to be the number: "12x" leaves *end at 'x' and fails. On overflow strtoll
  // returns its own limit, far outside 32 bits, so that fails as well.
  long long num = std::strtoll(v.c_str(), &end, 10);
  bool ok = !v.empty() && !*end && num >= INT32_MIN && num <= INT32_MAX;
  // Names are tried for topics alone, and only after the value has failed as a number. Types
  // without a name are passed over.
  if (!ok && !quest)
    for (int t = 0; t < 16; ++t)
      if (npctypename(t) && v == npctypename(t)) {
        ok = true;
        num = t;
      }
  if (ok)
    *out = static_cast<int32_t>(num);
  else
    error(rel, at, place,
          key + (quest ? " must be a number" : " must be a number or an NPC type name"));
}

// The script lines of record r joined into its script field.
void Compiler::textscript(const std::string& rel, const TextRecord& r, int at,
                          const std::string& place, char* field, std::size_t size) {
  std::string bytes, why;
  // A copy, because the record is const and the end flag has to be set before joinscript builds
  // the bytes.
  ScriptForm form = r.script;
  form.noend = r.fields.count("end") > 0;
  if (r.fields.count("script-hex")) {
    error(rel, at, place, "has both script and script-hex");
  } else if (!joinscript(form, size, &bytes)) {
    // Told at the "script:" line, since the length is a fault of the script as a whole and not of
    // one line.
    error(rel, r.scriptline, place,
          "the script is longer than its " + std::to_string(size) + " bytes");
  } else if (!settext(field, size, bytes, &why)) {
    error(rel, r.scriptline, place, "the script " + why);
  }
}

// --- the JSON record files ---

void Compiler::door(const JsonDoc& d, const std::string& p, const json& r, int id,
                    const std::string& place) {
  unknownkeys(d, p, r, {"id", "cell", "x", "y", "note"}, place);
  // The id was checked by records, so it can index the array. Fields the record leaves out keep
  // what the world held, here and in the readers below.
  Door& door = w_.doors[id];
  if (r.contains("cell")) getint(d, child(p, "cell"), r["cell"], place, "cell", &door.cell);
  if (r.contains("x")) getint(d, child(p, "x"), r["x"], place, "x", &door.x);
  if (r.contains("y")) getint(d, child(p, "y"), r["y"], place, "y", &door.y);
}

void Compiler::chest(const JsonDoc& d, const std::string& p, const json& r, int id,
                     const std::string& place) {
  unknownkeys(d, p, r, {"id", "items", "note"}, place);
  if (r.contains("items"))
    getlist(d, child(p, "items"), r["items"], place, "items", w_.chests[id].items,
            game::CONTAINER);
}

void Compiler::item(const JsonDoc& d, const std::string& p, const json& r, int id,
                    const std::string& place) {
  unknownkeys(d, p, r,
              {"id", "name", "type", "subtype", "value", "health", "damage", "armor",
               "weight", "frame", "reserved1", "reserved2", "note"},
              place);
  Item& it = w_.items[id];
  // A row ties a key to the field it fills and, where names are allowed, to those names; {} means
  // numbers alone. A new field needs a row here and its key in the list above.
  struct F {
    const char* key;
    int32_t* field;
    Names names;
  };
  for (const F& f : {F{"type", &it.type, {itemtypename, 13}},
                     F{"subtype", &it.subtype, {slotname, 4}},
                     F{"value", &it.value, {}}, F{"health", &it.health, {}},
                     F{"damage", &it.damage, {}}, F{"armor", &it.armor, {}},
                     F{"weight", &it.weight, {}}, F{"frame", &it.frame, {}},
                     F{"reserved1", &it.reserved1, {}}, F{"reserved2", &it.reserved2, {}}})
    if (r.contains(f.key)) getint(d, child(p, f.key), r[f.key], place, f.key, f.field, f.names);
  if (r.contains("name")) gettext(d, child(p, "name"), r["name"], place, "name", it.name, sizeof it.name);
}

void Compiler::npc(const JsonDoc& d, const std::string& p, const json& r, int id,
                   const std::string& place) {
  unknownkeys(d, p, r,
              {"id", "name", "type", "health", "level", "hostility", "faction",
               "disposition", "items", "reserved108", "reserved120", "reserved244", "note"},
              place);
  NPC& n = w_.npcs[id];
  // The same kind of table as in item. The 16 type names are those that textnumber tries for a
  // topic.
  struct F {
    const char* key;
    int32_t* field;
    Names names;
  };
  for (const F& f : {F{"type", &n.type, {npctypename, 16}}, F{"health", &n.health, {}},
                     F{"level", &n.level, {}}, F{"hostility", &n.hostility, {hostilityname, 3}},
                     F{"faction", &n.faction, {}}, F{"disposition", &n.disposition, {}},
                     F{"reserved108", &n.reserved108, {}}, F{"reserved120", &n.reserved120, {}}})
    if (r.contains(f.key)) getint(d, child(p, f.key), r[f.key], place, f.key, f.field, f.names);
  if (r.contains("name")) gettext(d, child(p, "name"), r["name"], place, "name", n.name, sizeof n.name);
  if (r.contains("reserved244"))
    gettext(d, child(p, "reserved244"), r["reserved244"], place, "reserved244", n.reserved244,
            sizeof n.reserved244);
  if (r.contains("items"))
    getlist(d, child(p, "items"), r["items"], place, "items", n.items, game::CONTAINER);
}

void Compiler::spell(const JsonDoc& d, const std::string& p, const json& r, int id,
                     const std::string& place) {
  unknownkeys(d, p, r, {"id", "name", "kind", "target", "magnitude", "graphic", "note"}, place);
  Spell& s = w_.spells[id];
  if (r.contains("name")) gettext(d, child(p, "name"), r["name"], place, "name", s.name, sizeof s.name);
  // The number beside the name function says how many indexes are tried, from 0 up; a name beyond
  // it would not be found.
  if (r.contains("kind")) getint(d, child(p, "kind"), r["kind"], place, "kind", &s.kind, {spellkindname, 3});
  if (r.contains("target"))
    getint(d, child(p, "target"), r["target"], place, "target", &s.target, {spelltargetname, 3});
  if (r.contains("magnitude"))
    getint(d, child(p, "magnitude"), r["magnitude"], place, "magnitude", &s.magnitude);
  if (r.contains("graphic"))
    getint(d, child(p, "graphic"), r["graphic"], place, "graphic", &s.graphic, {graphicname, 4});
}

bool Compiler::run() {
  map_->root = worldjson;
  // Cells have no record file of their own, so world.json, which lists them, takes its place.
  for (int k = 0; k < KINDS; ++k) map_->fallback[k] = k == K_CELL ? worldjson : kindfiles[k];
  std::error_code ec;
  // Has to come before the first file is read. If the folder cannot be resolved, because it is
  // missing for example, its absolute path is used and the reads that follow report the trouble.
  root_ = std::filesystem::canonical(dir_, ec);
  if (ec) root_ = std::filesystem::absolute(dir_, ec).lexically_normal();
  // The guard covers world.json as a whole; a throw inside a cell map is caught by that map's own
  // guard, so the cells after it are still read.
  guarded(worldjson, 1, "", [&] { worldfile(); });
  records(K_DOOR, &Compiler::door);
  records(K_CHEST, &Compiler::chest);
  records(K_ITEM, &Compiler::item);
  records(K_NPC, &Compiler::npc);
  records(K_SPELL, &Compiler::spell);
  textrecords(K_TOPIC);
  textrecords(K_QUEST);
  // Last, because usedcount works from the records now in the world. A counter given in world.json
  // goes before it, even if the records would make another number.
  for (int i = 0; i < COUNTERS; ++i)
    counter(w_, i) = counted_[i] ? counts_[i] : usedcount(w_, i);
  // Faults that stood in the list before the call count as well, so the list has to start empty
  // for a true result.
  return errors_->empty();
}

}  // namespace

// w is not cleared first: what the source leaves out keeps the caller's values. On false it must
// not be used as a finished world.
bool compilesource(const std::string& dir, World& w, SourceMap* map,
                   std::vector<Problem>* errors) {
  // Compiler writes to the map without asking whether there is one, so a null map is replaced. The
  // scratch map is declared out here to live until run is done.
  std::unique_ptr<SourceMap> scratch;
  if (!map) {
    scratch = std::make_unique<SourceMap>();
    map = scratch.get();
  }
  Compiler c(dir, w, map, errors);
  return c.run();
}

}  // namespace worldkit
