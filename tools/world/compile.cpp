// Compiling a world source into the world image: the JSON record files, the Tiled cell maps
// and the line format of topics and quests. Every fault is reported with its file and line,
// and a source with faults gives no world.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <zlib.h>

#include "jsonlines.h"
#include "worldsource.h"
#include "worldtext.h"

namespace worldkit {

namespace {

struct Names {
  const char* (*fn)(int);
  int count;
};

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
    try {
      part();
    } catch (const json::exception& e) {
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
  // The records of one JSON record file: an array of objects with an "id".
  void records(Kind k, const std::function<void(const JsonDoc&, const std::string&,
                                                const json&, int, const std::string&)>& each);

  void worldfile();
  void welcome(const JsonDoc& d);
  void cellmap(int id, const std::string& rel, int namedline);
  void textrecords(Kind k);

  std::string dir_;
  std::filesystem::path root_;  // the folder, resolved
  World& w_;
  SourceMap* map_;
  std::vector<Problem>* errors_;
  bool counted_[COUNTERS] = {};
  int32_t counts_[COUNTERS] = {};
};

std::string kindname(Kind k) {
  static const char* const names[KINDS] = {"cell", "door",  "chest", "item",
                                           "NPC",  "topic", "spell", "quest"};
  return names[k];
}

ReadResult Compiler::readsource(const std::string& rel, std::string* text, std::string* why,
                                bool* pathfault) {
  namespace fs = std::filesystem;
  *pathfault = true;
  fs::path r(rel);
  if (rel.empty() || r.is_absolute()) {
    *why = "is not a path inside the source folder";
    return READ_FAILED;
  }
  fs::path norm = r.lexically_normal();
  if (norm.empty() || *norm.begin() == "..") {
    *why = "leads out of the source folder";
    return READ_FAILED;
  }
  // Where it really is, through any links: it must be in the folder too.
  std::string path = dir_ + "/" + rel;
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (!ec) {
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
  for (const auto& d : doc->duplicates) error(rel, d.first, "", "\"" + d.second + "\" appears twice");
  return true;
}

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

bool Compiler::getint(const JsonDoc& d, const std::string& ptr, const json& v,
                      const std::string& place, const std::string& what, int32_t* out,
                      Names names) {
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
  for (std::size_t i = 0; i < v.size(); ++i)
    ok = getint(d, child(ptr, i), v[i], place, what, &out[i]) && ok;
  return ok;
}

void Compiler::records(Kind k, const std::function<void(const JsonDoc&, const std::string&,
                                                        const json&, int,
                                                        const std::string&)>& each) {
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
    if (!getint(d, child(ptr, "id"), r["id"], "", "id", &id)) continue;
    std::string place = kindname(k) + " " + std::to_string(id);
    if (id < 0 || id >= RECORDS) {
      error(d.file, line, place, "ids run from 0 to 999");
      continue;
    }
    if (!seen.insert(id).second) {
      error(d.file, line, place, "is defined twice");
      continue;
    }
    map_->at[k][id] = {d.file, line};
    guarded(d.file, line, place, [&] { each(d, ptr, r, id, place); });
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
  unknownkeys(d, "", d.root, {"banner", "bannerNumber", "welcome", "cells", "counts", "files", "note"}, "");
  if (d.root.contains("welcome")) welcome(d);
  if (d.root.contains("banner"))
    gettext(d, "/banner", d.root["banner"], "", "banner", w_.banner, sizeof w_.banner);
  if (d.root.contains("bannerNumber"))
    getint(d, "/bannerNumber", d.root["bannerNumber"], "", "bannerNumber", &w_.bannerNumber);
  if (d.root.contains("counts")) {
    const json& c = d.root["counts"];
    if (!c.is_object()) {
      error(d.file, d.line("/counts"), "", "counts must be an object");
    } else {
      for (auto it = c.begin(); it != c.end(); ++it) {
        int which = -1;
        for (int i = 0; i < COUNTERS; ++i)
          if (it.key() == counternames[i]) which = i;
        std::string ptr = child("/counts", it.key());
        if (which < 0) {
          error(d.file, d.line(ptr), "", "unknown counter \"" + it.key() + "\"");
          continue;
        }
        if (getint(d, ptr, it.value(), "", it.key(), &counts_[which])) counted_[which] = true;
      }
    }
  }
  if (d.root.contains("files")) {
    const json& f = d.root["files"];
    if (!f.is_object()) error(d.file, d.line("/files"), "", "files must be an object");
    for (auto it = f.begin(); f.is_object() && it != f.end(); ++it) {
      int which = -1;
      for (int i = 0; i < FILES; ++i)
        if (it.key() == filenames[i]) which = i;
      std::string ptr = child("/files", it.key());
      if (which < 0 || !it.value().is_object()) {
        error(d.file, d.line(ptr), "", "\"" + it.key() + "\" is not one of the data files");
        continue;
      }
      const json& s = it.value();
      unknownkeys(d, ptr, s, {"length", "trailing"}, it.key());
      FileShape& shape = w_.shape[which];
      if (s.contains("length")) {
        const json& n = s["length"];
        if (!n.is_number_integer() || n.get<long long>() < 0 ||
            n.get<long long>() >= layoutsize(static_cast<FileId>(which)))
          error(d.file, d.line(child(ptr, "length")), it.key(),
                "length must be below the layout's " +
                    std::to_string(layoutsize(static_cast<FileId>(which))) + " bytes");
        else
          shape.length = n.get<long long>();
      }
      if (s.contains("trailing")) {
        const json& t = s["trailing"];
        std::string bytes(t.is_string() ? t.get<std::string>().size() / 2 : 0, '\0');
        std::string why;
        if (!t.is_string() || !fromhex(t.get<std::string>(), bytes.data(), bytes.size(), &why))
          error(d.file, d.line(child(ptr, "trailing")), it.key(),
                "trailing must be a string of hex digits");
        else
          shape.trailing = bytes;
      }
    }
  }
  if (d.root.contains("cells")) {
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
      auto first = maps.emplace(std::filesystem::path(rel).lexically_normal().string(), n);
      if (!first.second) {
        w_.cells[n] = w_.cells[first.first->second];
        continue;
      }
      guarded(rel, 1, place, [&] { cellmap(static_cast<int>(n), rel, d.line(ptr)); });
    }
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
  out = game::Welcome{static_cast<int32_t>(v.size()), {}};
  for (std::size_t k = 0; k < v.size(); ++k) {
    std::string ptr = child("/welcome", k);
    std::string place = "welcome entry " + std::to_string(k + 1);
    if (!v[k].is_string()) {
      error(d.file, d.line(ptr), place, "must be a text");
    } else if (v[k].get<std::string>().size() > static_cast<std::size_t>(game::ENTRYLEN - 1)) {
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
const char* const layernames[LAYERS] = {"ground", "static", "activator", "ref"};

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
  if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) {
    *why = "cannot be inflated";
    return false;
  }
  out->assign(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = static_cast<uInt>(out->size());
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

void Compiler::cellmap(int id, const std::string& rel, int namedline) {
  std::string place = "cell " + std::to_string(id);
  JsonDoc d;
  if (!load(rel, &d, true, place, namedline)) return;
  const json& m = d.root;
  if (!m.is_object()) {
    error(rel, 1, place, "a cell map is a Tiled map (an object)");
    return;
  }
  Cell& c = w_.cells[id];
  int32_t width = 0, height = 0;
  bool sized = m.contains("width") && m.contains("height") &&
               getint(d, "/width", m["width"], place, "width", &width) &&
               getint(d, "/height", m["height"], place, "height", &height);
  if (!sized) {
    if (!m.contains("width") || !m.contains("height"))
      error(rel, 1, place, "a map needs its width and height");
    return;
  }
  c.width = width;
  c.height = height;
  bool valid = width >= 1 && height >= 1 && width <= 1000 && height <= 1000 &&
               static_cast<long long>(width) * height <= game::CELLTILES;
  int area = valid ? width * height : 0;
  // A map of no valid size holds no tiles (a decompiled one keeps its values as extras);
  // layers that hold some are told the size to mend, once.
  bool toldsize = false;
  auto sizefault = [&] {
    if (toldsize) return;
    toldsize = true;
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    error(rel, d.line("/width"), place,
          width < 1 || height < 1
              ? "the map is " + size + " tiles, but its layers hold tiles; a cell is at least 1 x 1"
              : "the map is " + size + " = " +
                    std::to_string(static_cast<long long>(width) * height) +
                    " tiles; a cell holds at most " + std::to_string(game::CELLTILES) +
                    ": make the map smaller (in Tiled: Map > Resize Map)");
  };
  if (m.contains("infinite") && m["infinite"].is_boolean() && m["infinite"].get<bool>())
    error(rel, d.line("/infinite"), place, "infinite maps are not cells; make a fixed-size map");
  for (const char* k : {"tilewidth", "tileheight"})
    if (m.contains(k) && !(m[k].is_number_integer() && m[k].get<long long>() == game::TILE))
      error(rel, d.line(child("", k)), place, std::string(k) + " must be 80");

  // Tilesets: which gid range belongs to which sheet.
  std::map<long long, int> firstgids;  // firstgid -> layer kind
  if (m.contains("tilesets") && m["tilesets"].is_array()) {
    for (std::size_t i = 0; i < m["tilesets"].size(); ++i) {
      const json& t = m["tilesets"][i];
      std::string ptr = child("/tilesets", i);
      std::string name;
      if (t.is_object() && t.contains("source") && t["source"].is_string())
        name = t["source"].get<std::string>();
      else if (t.is_object() && t.contains("name") && t["name"].is_string())
        name = t["name"].get<std::string>();
      int kind = tilesetkind(name);
      if (!t.is_object() || !t.contains("firstgid") || !t["firstgid"].is_number_integer() ||
          t["firstgid"].get<long long>() < 1) {
        error(rel, d.line(ptr), place, "a tileset needs its firstgid");
        continue;
      }
      if (kind < 0) {
        error(rel, d.line(ptr), place,
              "tileset \"" + name + "\" is none of ground, statics, activators");
        continue;
      }
      firstgids[t["firstgid"].get<long long>()] = kind;
    }
  }

  // Properties: the cell's name, neighbours, dungeon flag, and what the layers cannot say.
  std::string extra;
  if (m.contains("properties")) {
    const json& ps = m["properties"];
    if (!ps.is_array()) error(rel, d.line("/properties"), place, "properties must be a list");
    for (std::size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
      const json& p = ps[i];
      std::string ptr = child("/properties", i);
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
          !p.contains("value")) {
        error(rel, d.line(ptr), place, "a property needs a name and a value");
        continue;
      }
      std::string name = p["name"].get<std::string>();
      const json& v = p["value"];
      std::string vptr = child(ptr, "value");
      if (name == "name") {
        gettext(d, vptr, v, place, "name", c.name, sizeof c.name);
      } else if (name == "name-hex") {
        std::string why;
        if (!v.is_string() || !fromhex(v.get<std::string>(), c.name, sizeof c.name, &why))
          error(rel, d.line(vptr), place, "name-hex " + (why.empty() ? "must be hex" : why));
      } else if (name == "west" || name == "east" || name == "north" || name == "south") {
        int32_t* f = name == "west" ? &c.west
                     : name == "east" ? &c.east
                     : name == "north" ? &c.north
                                       : &c.south;
        getint(d, vptr, v, place, name, f);
        map_->edgeline[id][f - &c.west] = d.line(ptr);
      } else if (name == "dungeon") {
        if (v.is_boolean())
          c.dungeon = v.get<bool>() ? 1 : 0;
        else
          getint(d, vptr, v, place, "dungeon", &c.dungeon);
      } else if (name == "note") {
        // a comment for the world's maker
      } else if (name == "extra") {
        if (!v.is_string())
          error(rel, d.line(vptr), place, "extra must be a string");
        else
          extra = v.get<std::string>();
      } else {
        error(rel, d.line(ptr), place,
              "unknown property \"" + name +
                  "\" (known: name, west, east, north, south, dungeon, extra, note)");
      }
    }
  }

  // The extra entries: "g:INDEX=VALUE" (g ground, s static, a activator, r ref).
  std::set<std::pair<int, int>> overridden;
  std::vector<std::tuple<int, int, int32_t>> extras;
  {
    std::istringstream in(extra);
    std::string tok;
    while (in >> tok) {
      int l = tok.size() > 2 && tok[1] == ':'
                  ? (tok[0] == 'g' ? GROUND
                     : tok[0] == 's' ? STATIC
                     : tok[0] == 'a' ? ACTIVATOR
                     : tok[0] == 'r' ? REFS
                                     : -1)
                  : -1;
      std::size_t eq = tok.find('=');
      long long idx = -1, val = 0;
      bool ok = l >= 0 && eq != std::string::npos;
      if (ok) {
        char* e1 = nullptr;
        char* e2 = nullptr;
        std::string a = tok.substr(2, eq - 2), b = tok.substr(eq + 1);
        idx = std::strtoll(a.c_str(), &e1, 10);
        val = std::strtoll(b.c_str(), &e2, 10);
        ok = !a.empty() && !b.empty() && !*e1 && !*e2 && idx >= 0 && idx < game::CELLTILES &&
             val >= INT32_MIN && val <= INT32_MAX;
      }
      if (!ok) {
        error(rel, 0, place, "extra entry \"" + tok + "\" is not LAYER:INDEX=VALUE");
        continue;
      }
      extras.emplace_back(l, static_cast<int>(idx), static_cast<int32_t>(val));
      overridden.insert({l, static_cast<int>(idx)});
    }
  }

  // Layers.
  bool have[LAYERS] = {};
  if (!m.contains("layers") || !m["layers"].is_array()) {
    error(rel, 1, place, "a map needs its layers: ground, static, activator (and refs)");
    return;
  }
  for (std::size_t i = 0; i < m["layers"].size(); ++i) {
    const json& L = m["layers"][i];
    std::string ptr = child("/layers", i);
    int lline = d.line(ptr);
    if (!L.is_object() || !L.contains("name") || !L["name"].is_string()) {
      error(rel, lline, place, "a layer needs a name");
      continue;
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
      error(rel, lline, place,
            "unknown layer \"" + name + "\" (known: ground, static, activator, refs)");
      continue;
    }
    if (have[which]) {
      error(rel, lline, place, "layer \"" + name + "\" appears twice");
      continue;
    }
    have[which] = true;
    if (which == REFS) {
      if (type != "objectgroup") {
        error(rel, lline, place, "layer refs must be an object layer");
        continue;
      }
      const json& objs = L.contains("objects") ? L["objects"] : json::array();
      std::set<int> used;
      for (std::size_t k = 0; objs.is_array() && k < objs.size(); ++k) {
        const json& o = objs[k];
        std::string optr = child(child(ptr, "objects"), k);
        int oline = d.line(optr);
        if (!o.is_object() || !o.contains("x") || !o.contains("y") || !o["x"].is_number() ||
            !o["y"].is_number()) {
          error(rel, oline, place, "a reference object needs its position");
          continue;
        }
        // A position far outside any map is outside it (and must not overflow an int).
        auto tileof = [](double v) {
          return v < 0 ? -1 : v >= 1e6 ? 1000000 : static_cast<int>(v) / game::TILE;
        };
        int col = tileof(o["x"].get<double>()), row = tileof(o["y"].get<double>());
        std::string at = place + " tile (" + std::to_string(col) + ", " + std::to_string(row) + ")";
        bool hasref = false;
        int32_t ref = 0;
        const json& props = o.contains("properties") ? o["properties"] : json::array();
        for (std::size_t q = 0; props.is_array() && q < props.size(); ++q) {
          const json& p = props[q];
          std::string pptr = child(child(optr, "properties"), q);
          std::string pname = p.is_object() && p.contains("name") && p["name"].is_string()
                                  ? p["name"].get<std::string>()
                                  : "";
          if (pname != "ref" || !p.contains("value")) {
            error(rel, d.line(pptr), at, "unknown object property \"" + pname + "\" (known: ref)");
            continue;
          }
          hasref = getint(d, child(pptr, "value"), p["value"], at, "ref", &ref);
        }
        if (!hasref) {
          error(rel, oline, at, norefmessage(o));
          continue;
        }
        if (!valid) {
          sizefault();
          continue;
        }
        if (col < 0 || row < 0 || col >= width || row >= height) {
          error(rel, oline, at, "lies outside the map");
          continue;
        }
        int idx = row * width + col;
        if (!used.insert(idx).second) {
          error(rel, oline, at, "has two reference objects");
          continue;
        }
        c.refMap[idx] = ref;
      }
      continue;
    }
    if (type != "tilelayer") {
      error(rel, lline, place, "layer " + name + " must be a tile layer");
      continue;
    }
    int32_t lw = 0, lh = 0;
    if (!L.contains("width") || !L.contains("height") ||
        !getint(d, child(ptr, "width"), L["width"], place, "layer width", &lw) ||
        !getint(d, child(ptr, "height"), L["height"], place, "layer height", &lh) ||
        lw != width || lh != height) {
      error(rel, lline, place,
            "layer " + name + " must be " + std::to_string(width) + " x " +
                std::to_string(height) + " like its map");
      continue;
    }
    std::vector<long long> gids;
    const json& data = L.contains("data") ? L["data"] : json();
    std::string dptr = child(ptr, "data");
    if (data.is_array()) {
      for (const json& g : data) gids.push_back(g.is_number_integer() ? g.get<long long>() : -1);
    } else if (data.is_string() && L.contains("encoding") && L["encoding"] == "base64") {
      std::string compression =
          L.contains("compression") && L["compression"].is_string() ? L["compression"].get<std::string>() : "";
      if (L.contains("compression") && !L["compression"].is_string()) compression = "?";
      if (compression != "" && compression != "zlib" && compression != "gzip") {
        error(rel, d.line(child(ptr, "compression")), place,
              "layer " + name + " is compressed with \"" + compression +
                  "\"; save the map with tile layer format CSV, Base64 (uncompressed), Base64 "
                  "(zlib compressed) or Base64 (gzip compressed)");
        continue;
      }
      std::string raw, why;
      if (!base64(data.get<std::string>(), &raw)) {
        error(rel, d.line(dptr), place, "layer " + name + " holds bad base64 data");
        continue;
      }
      if (!compression.empty()) {
        std::string plain;
        if (!inflated(raw, compression == "gzip", 4 * static_cast<std::size_t>(game::CELLTILES),
                      &plain, &why)) {
          error(rel, d.line(dptr), place, "layer " + name + " " + why);
          continue;
        }
        raw.swap(plain);
      }
      if (raw.size() % 4) {
        error(rel, d.line(dptr), place,
              "layer " + name + " holds " + std::to_string(raw.size()) +
                  " bytes, which is not 4 bytes a tile");
        continue;
      }
      for (std::size_t b = 0; b < raw.size(); b += 4) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(raw[b + k]);
        gids.push_back(v);
      }
    } else {
      error(rel, d.line(dptr), place, "layer " + name + " needs its data (CSV or base64)");
      continue;
    }
    if (!valid && !gids.empty()) {
      sizefault();
      continue;
    }
    if (static_cast<long long>(gids.size()) != area) {
      error(rel, d.line(dptr), place,
            "layer " + name + " holds " + std::to_string(gids.size()) + " tiles; a " +
                std::to_string(width) + " x " + std::to_string(height) + " map has " +
                std::to_string(area));
      continue;
    }
    int32_t* out = layerof(c, which);
    for (int idx = 0; idx < area; ++idx) {
      long long g = gids[idx];
      std::string at = place + " tile (" + std::to_string(idx % width) + ", " +
                       std::to_string(idx / width) + ")";
      if (g < 0 || g > 0xffffffffLL) {
        error(rel, d.line(dptr), at, "layer " + name + " holds a value that is no tile");
        continue;
      }
      if (g & 0xe0000000LL) {
        error(rel, d.line(dptr), at, "flipped or turned tiles cannot be drawn by the game");
        continue;
      }
      if (g == 0) {
        if (which == GROUND && !overridden.count({GROUND, idx}))
          error(rel, d.line(dptr), at, "has no ground tile");
        out[idx] = 0;
        continue;
      }
      auto ts = firstgids.upper_bound(g);
      if (ts == firstgids.begin()) {
        error(rel, d.line(dptr), at, "tile " + std::to_string(g) + " is in no tileset");
        continue;
      }
      --ts;
      if (ts->second != which) {
        static const char* const sheets[] = {"ground", "statics", "activators"};
        error(rel, d.line(dptr), at,
              "layer " + name + " holds a tile of the " + sheets[ts->second] + " tileset");
        continue;
      }
      out[idx] = static_cast<int32_t>(g - ts->first);
    }
  }
  for (int l = GROUND; l <= ACTIVATOR; ++l)
    if (!have[l] && valid)
      error(rel, 1, place, std::string("the map has no ") + layernames[l] + " layer");
  for (const auto& e : extras) layerof(c, std::get<0>(e))[std::get<1>(e)] = std::get<2>(e);
}

// --- topics.txt and quests.txt ---

struct TextRecord {
  int id = -1;
  int line = 0;
  std::map<std::string, std::pair<int, std::string>> fields;  // key -> line, value
  ScriptForm script;
  std::vector<int> scriptlinenos;  // the source line of each script line
  bool hasscript = false;
  int scriptline = 0;
};

void Compiler::textrecords(Kind k) {
  const std::string rel = kindfiles[k];
  std::string text, why;
  bool pathfault = false;
  ReadResult read = readsource(rel, &text, &why, &pathfault);
  if (read == READ_FAILED) error(rel, 0, "", why);
  if (read != READ_OK) return;
  const bool quest = k == K_QUEST;
  const char* header = quest ? "quest" : "topic";
  std::vector<TextRecord> recs;
  bool inscript = false;
  int n = 0;
  for (std::string& line : textlines(text)) {
    ++n;
    if (line.find('\t') != std::string::npos) {
      error(rel, n, "", "tabs are not allowed; indent script lines with four spaces");
      continue;
    }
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
    if (first == std::string::npos || line[0] == '#') continue;  // blank or comment
    if (first != 0) {
      error(rel, n, "", "indent script lines with exactly four spaces");
      continue;
    }
    inscript = false;
    if (line.compare(0, std::strlen(header) + 1, std::string(header) + " ") == 0) {
      std::string num = line.substr(std::strlen(header) + 1);
      char* end = nullptr;
      long id = std::strtol(num.c_str(), &end, 10);
      if (num.empty() || *end || id < 0 || id >= RECORDS) {
        error(rel, n, "", std::string(header) + " numbers run from 0 to 999");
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
    std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (r.fields.count(key)) {
      error(rel, n, std::string(header) + " " + std::to_string(r.id), key + " appears twice");
      continue;
    }
    r.fields[key] = {n, value};
    if (key == "script") {
      if (!value.empty())
        error(rel, n, "", "write the script on the lines below \"script:\", indented");
      inscript = true;
      r.hasscript = true;
      r.scriptline = n;
    }
  }

  std::set<int> seen;
  for (TextRecord& r : recs) {
    if (r.id < 0) continue;
    std::string place = std::string(header) + " " + std::to_string(r.id);
    if (!seen.insert(r.id).second) {
      error(rel, r.line, place, "is defined twice");
      continue;
    }
    map_->at[k][r.id] = {rel, r.line};
    if (!quest) {
      std::size_t at = 0;
      for (std::size_t i = 0; i < r.script.lines.size(); ++i) {
        map_->scriptlines[r.id].push_back({at, r.scriptlinenos[i]});
        at += r.script.lines[i].size();
      }
    }
    char* namefield = quest ? w_.quests[r.id].reserved : w_.topics[r.id].name;
    std::size_t namesize =
        quest ? sizeof w_.quests[r.id].reserved : sizeof w_.topics[r.id].name;
    char* scriptfield = quest ? w_.quests[r.id].script : w_.scripts[r.id];
    std::size_t scriptsize = quest ? sizeof w_.quests[r.id].script : sizeof w_.scripts[r.id];
    const std::string namekey = quest ? "title" : "name";
    for (auto& f : r.fields) {
      const std::string& key = f.first;
      int at = f.second.first;
      std::string v = f.second.second;
      std::string why;
      if (key == namekey) {
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (!settext(namefield, namesize, v, &why)) error(rel, at, place, namekey + " " + why);
      } else if (key == namekey + "-hex") {
        if (!fromhex(v, namefield, namesize, &why)) error(rel, at, place, key + " " + why);
      } else if (key == (quest ? "stages" : "type")) {
        int32_t* out = quest ? &w_.quests[r.id].stageCount : &w_.topics[r.id].npcType;
        char* end = nullptr;
        long long num = std::strtoll(v.c_str(), &end, 10);
        bool ok = !v.empty() && !*end && num >= INT32_MIN && num <= INT32_MAX;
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
      } else if (key == "script") {
        std::string bytes;
        ScriptForm form = r.script;
        form.noend = r.fields.count("end") > 0;
        if (r.fields.count("script-hex")) {
          error(rel, at, place, "has both script and script-hex");
        } else if (!joinscript(form, scriptsize, &bytes)) {
          error(rel, r.scriptline, place,
                "the script is longer than its " + std::to_string(scriptsize) + " bytes");
        } else if (!settext(scriptfield, scriptsize, bytes, &why)) {
          error(rel, r.scriptline, place, "the script " + why);
        }
      } else if (key == "script-hex") {
        if (!fromhex(v, scriptfield, scriptsize, &why)) error(rel, at, place, key + " " + why);
      } else if (key == "end") {
        if (v != "none" || !r.hasscript)
          error(rel, at, place, "the only end is \"end: none\", after a script");
      } else {
        error(rel, at, place,
              "unknown field \"" + key + "\" (known: " + namekey + ", " +
                  (quest ? "stages" : "type") + ", script, " + namekey + "-hex, script-hex)");
      }
    }
  }
}

bool Compiler::run() {
  map_->root = worldjson;
  for (int k = 0; k < KINDS; ++k) map_->fallback[k] = k == K_CELL ? worldjson : kindfiles[k];
  std::error_code ec;
  root_ = std::filesystem::canonical(dir_, ec);
  if (ec) root_ = std::filesystem::absolute(dir_, ec).lexically_normal();
  guarded(worldjson, 1, "", [&] { worldfile(); });

  records(K_DOOR, [&](const JsonDoc& d, const std::string& p, const json& r, int id,
                      const std::string& place) {
    unknownkeys(d, p, r, {"id", "cell", "x", "y", "note"}, place);
    Door& door = w_.doors[id];
    if (r.contains("cell")) getint(d, child(p, "cell"), r["cell"], place, "cell", &door.cell);
    if (r.contains("x")) getint(d, child(p, "x"), r["x"], place, "x", &door.x);
    if (r.contains("y")) getint(d, child(p, "y"), r["y"], place, "y", &door.y);
  });
  records(K_CHEST, [&](const JsonDoc& d, const std::string& p, const json& r, int id,
                       const std::string& place) {
    unknownkeys(d, p, r, {"id", "items", "note"}, place);
    if (r.contains("items"))
      getlist(d, child(p, "items"), r["items"], place, "items", w_.chests[id].items,
              game::CONTAINER);
  });
  records(K_ITEM, [&](const JsonDoc& d, const std::string& p, const json& r, int id,
                      const std::string& place) {
    unknownkeys(d, p, r,
                {"id", "name", "type", "subtype", "value", "health", "damage", "armor",
                 "weight", "frame", "reserved1", "reserved2", "note"},
                place);
    Item& it = w_.items[id];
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
  });
  records(K_NPC, [&](const JsonDoc& d, const std::string& p, const json& r, int id,
                     const std::string& place) {
    unknownkeys(d, p, r,
                {"id", "name", "type", "health", "level", "hostility", "faction",
                 "disposition", "items", "reserved108", "reserved120", "reserved244", "note"},
                place);
    NPC& n = w_.npcs[id];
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
  });
  records(K_SPELL, [&](const JsonDoc& d, const std::string& p, const json& r, int id,
                       const std::string& place) {
    unknownkeys(d, p, r, {"id", "name", "kind", "target", "magnitude", "graphic", "note"}, place);
    Spell& s = w_.spells[id];
    if (r.contains("name")) gettext(d, child(p, "name"), r["name"], place, "name", s.name, sizeof s.name);
    if (r.contains("kind")) getint(d, child(p, "kind"), r["kind"], place, "kind", &s.kind, {spellkindname, 3});
    if (r.contains("target"))
      getint(d, child(p, "target"), r["target"], place, "target", &s.target, {spelltargetname, 3});
    if (r.contains("magnitude"))
      getint(d, child(p, "magnitude"), r["magnitude"], place, "magnitude", &s.magnitude);
    if (r.contains("graphic"))
      getint(d, child(p, "graphic"), r["graphic"], place, "graphic", &s.graphic, {graphicname, 4});
  });
  textrecords(K_TOPIC);
  textrecords(K_QUEST);

  for (int i = 0; i < COUNTERS; ++i)
    counter(w_, i) = counted_[i] ? counts_[i] : usedcount(w_, i);
  return errors_->empty();
}

}  // namespace

bool compilesource(const std::string& dir, World& w, SourceMap* map,
                   std::vector<Problem>* errors) {
  std::unique_ptr<SourceMap> scratch;
  if (!map) {
    scratch = std::make_unique<SourceMap>();
    map = scratch.get();
  }
  Compiler c(dir, w, map, errors);
  return c.run();
}

}  // namespace worldkit
