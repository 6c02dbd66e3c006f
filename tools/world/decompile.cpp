// Writing a world image back as source: readable wherever the bytes allow it, hex or extra
// entries wherever they do not, so that compiling the result gives the same bytes.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "jsonlines.h"
#include "worldsource.h"
#include "worldtext.h"

namespace worldkit {

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// A record file: one record a line.
std::string recordfile(const std::vector<ojson>& recs) {
  // An empty list gets a form of its own, since the loop below would leave the two brackets on
  // separate lines with nothing between them.
  if (recs.empty()) return "[]\n";
  std::string s = "[\n";
  for (std::size_t i = 0; i < recs.size(); ++i)
    s += "  " + compact(recs[i]) + (i + 1 < recs.size() ? ",\n" : "\n");
  return s + "]\n";
}

// A text field: a string when plain, {"hex": ...} otherwise.
ojson textvalue(const void* field, std::size_t size) {
  std::string s;
  // The hex form covers the whole field, not just the part up to a terminator, so stray bytes
  // after the text survive as well.
  if (plaintext(static_cast<const char*>(field), size, &s)) return s;
  return ojson{{"hex", tohex(field, size)}};
}

// The lookup returns null for a value it has no name for; the number itself is then written, so an
// unknown value is kept rather than lost.
ojson named(int32_t v, const char* (*fn)(int)) {
  const char* n = fn(v);
  return n ? ojson(n) : ojson(v);
}

// Zero is left out of the record, so a missing key stands for zero. Fields whose zero should be
// visible are assigned directly instead.
void put(ojson& o, const char* key, int32_t v) {
  if (v) o[key] = v;
}

// Trims zeros from the end only. A zero between used slots stays, because an item's place in the
// list is its slot number: {5, 0, 7, 0, 0} gives [5, 0, 7]. All zeros give an empty list.
std::vector<int32_t> slotlist(const int32_t* slots, int n) {
  int last = n;
  while (last > 0 && slots[last - 1] == 0) --last;
  return std::vector<int32_t>(slots, slots + last);
}

// Lower-cases letters and digits and turns each run of other characters into one dash, with none
// at either end: "Old Mill (east)!" becomes "old-mill-east". Different names can give the same
// slug, so the caller has to add something unique.
std::string slug(const std::string& name) {
  std::string s;
  for (char c : name) {
    // The cast matters: char may be signed, and passing a negative value to isalnum or tolower is
    // undefined.
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!s.empty() && s.back() != '-')
      s += '-';
    // The cut can fall just after a dash, which is why the trimming of dashes comes after the
    // loop.
    if (s.size() >= 30) break;
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  // A name without a single letter or digit would leave the file name ending in a bare dash, so a
  // fixed word takes its place.
  return s.empty() ? "cell" : s;
}

// What a reference names, for the object's label.
std::string reflabel(const World& w, int type, int32_t ref) {
  std::string r = std::to_string(ref);
  if (game::isdoor(type) && type != game::act::questdoor) {
    // The reference comes straight from the image and can be any number, so it is checked before
    // it indexes the door table. One out of range is labelled with its number alone.
    const Door* d = ref >= 0 && ref < RECORDS ? &w.doors[ref] : nullptr;
    return d ? "door " + r + " to cell " + std::to_string(d->cell) : "door " + r;
  }
  if (type == game::act::chest) return "chest " + r;
  if (game::isplacement(type)) {
    std::string n;
    // For a reference out of range the name stays empty, and the label is just "NPC" and the
    // number.
    if (ref >= 0 && ref < RECORDS) plaintext(w.npcs[ref].name, sizeof w.npcs[ref].name, &n);
    return "NPC " + r + (n.empty() ? "" : " " + n);
  }
  // A reference on a tile whose activator is 0 still needs a label; it is taken to be a quest
  // door.
  if (type == 0) return "door " + r + " (quest door)";
  return "ref " + r;
}

// Whether a cell's size is one its layers can hold; its tiles when it is, else 0.
int validarea(const Cell& c) {
  // The limits on each side are tested before the product, so the multiplication in the return is
  // reached with sides of at most 1000 and cannot overflow. A result of 0 makes the callers treat
  // every tile as lying past the map.
  const bool valid = c.width >= 1 && c.height >= 1 && c.width <= 1000 && c.height <= 1000 &&
                     static_cast<long long>(c.width) * c.height <= game::CELLTILES;
  return valid ? c.width * c.height : 0;
}

// The three tile layers of a cell as Tiled numbers them (gids), and the extra entries
// "g:INDEX=VALUE" of what they cannot hold: a frame out of the sheet's range, a tile
// past the map's area.
struct MapTiles {
  // Ground, static and activator, in that order; each ends up with exactly as many entries as the
  // map has tiles.
  std::vector<long long> gids[3];
  std::string extra;
};

// Walks each full layer, not just the map's area, since tiles past the area can hold values too.
// References inside the area are not handled here: refslayer writes those as objects. With area
// 100, static frame 1200 at index 7 becomes gid 0 plus the entry "s:7=1200".
MapTiles maptiles(const Cell& c, int area) {
  const int32_t* layers[4] = {c.tileMap, c.staticMap, c.activatorMap, c.refMap};
  const int firstgid[3] = {GROUNDGID, STATICGID, ACTIVATORGID};
  const char letters[4] = {'g', 's', 'a', 'r'};
  MapTiles m;
  // Entries are separated by single spaces, and the letter picks the layer, so ground 3 at index
  // 250 and reference 9 at index 400 read "g:250=3 r:400=9".
  auto addextra = [&](int l, int idx, int32_t v) {
    m.extra += (m.extra.empty() ? "" : " ") + std::string(1, letters[l]) + ":" +
               std::to_string(idx) + "=" + std::to_string(v);
  };
  for (int l = 0; l < 3; ++l) {
    for (int idx = 0; idx < game::CELLTILES; ++idx) {
      int32_t v = layers[l][idx];
      bool inrange = v >= 0 && v < 1000;
      if (idx < area) {
        // In the static and activator layers 0 means no tile, which is also what gid 0 means to
        // Tiled. In the ground layer 0 is a real frame and becomes GROUNDGID + 0.
        if (l > 0 && v == 0)
          m.gids[l].push_back(0);
        else if (inrange)
          m.gids[l].push_back(firstgid[l] + v);
        else {
          // The 0 holds the tile's place; without it every later tile of the layer would move one
          // index down.
          m.gids[l].push_back(0);
          addextra(l, idx, v);
        }
      } else if (v != 0) {
        // Past the area zeros are left implied. For a cell whose size is not valid the area is 0,
        // so all its non-zero tiles come through here.
        addextra(l, idx, v);
      }
    }
  }
  // References have no gid layer, so those past the area are added here with letter 'r'. The ones
  // inside become objects.
  for (int idx = area; idx < game::CELLTILES; ++idx)
    if (c.refMap[idx]) addextra(3, idx, c.refMap[idx]);
  return m;
}

// The map's properties: the cell's name, neighbours, dungeon flag and extra entries.
ojson mapproperties(const Cell& c, const std::string& extra) {
  ojson props = ojson::array();
  std::string name;
  // The property's own name, "name" or "name-hex", tells which form the value has, so a plain name
  // that happens to look like hex digits is not mistaken for one.
  if (plaintext(c.name, sizeof c.name, &name))
    props.push_back({{"name", "name"}, {"type", "string"}, {"value", name}});
  else
    props.push_back({{"name", "name-hex"}, {"type", "string"}, {"value", tohex(c.name, sizeof c.name)}});
  for (auto p : {std::make_pair("west", c.west), std::make_pair("east", c.east),
                 std::make_pair("north", c.north), std::make_pair("south", c.south)})
    props.push_back({{"name", p.first}, {"type", "int"}, {"value", p.second}});
  // A bool can stand for 0 and 1 alone. Any other value, such as 2, is written as an int so that
  // it is not flattened to true.
  if (c.dungeon == 0 || c.dungeon == 1)
    props.push_back({{"name", "dungeon"}, {"type", "bool"}, {"value", c.dungeon == 1}});
  else
    props.push_back({{"name", "dungeon"}, {"type", "int"}, {"value", c.dungeon}});
  if (!extra.empty()) props.push_back({{"name", "extra"}, {"type", "string"}, {"value", extra}});
  return props;
}

// Tile layer l (0 ground, 1 static, 2 activator), its data a row a line.
void tilelayer(std::ostringstream& o, const Cell& c, int area, const std::vector<long long>& gids,
               int l) {
  const int width = c.width;
  o << "    {\"id\": " << l + 1 << ", \"name\": \"" << (l == 0 ? "ground" : l == 1 ? "static" : "activator")
    << "\", \"type\": \"tilelayer\", \"width\": " << width << ", \"height\": " << c.height
    << ", \"x\": 0, \"y\": 0, \"opacity\": 1, \"visible\": true,\n     \"data\": [";
  // With an area of 0 the body does not run, so the division by width below is never reached with
  // a width of 0.
  for (int idx = 0; idx < area; ++idx) {
    if (idx % width == 0) o << "\n       ";
    o << gids[idx] << (idx + 1 < area ? "," : "");
    // The space goes between tiles of one row only, so no line ends in a blank.
    if (idx + 1 < area && (idx + 1) % width != 0) o << " ";
  }
  // The comma after the bracket is right for all three tile layers because the refs layer follows
  // them.
  o << (area ? "\n     " : "") << "]},\n";
}

// The refs layer, its objects one a line; *objects their count.
void refslayer(std::ostringstream& o, const World& w, const Cell& c, int area, int* objects) {
  o << "    {\"id\": 4, \"name\": \"refs\", \"type\": \"objectgroup\", \"draworder\": \"topdown\", "
       "\"x\": 0, \"y\": 0, \"opacity\": 1, \"visible\": true,\n     \"objects\": [";
  for (int idx = 0; idx < area; ++idx) {
    // Every reference is an object, and so is a door, chest or person that refers to
    // record 0, so that each shows its label in the editor.
    int a = c.activatorMap[idx];
    // A quest door is left out of this test, so one with reference 0 gets no object.
    bool refers = (game::isdoor(a) && a != game::act::questdoor) || a == game::act::chest ||
                  game::isplacement(a);
    if (!c.refMap[idx] && !refers) continue;
    ojson obj;
    // The count must start at 0. It gives ids from 1, decides below whether a comma is needed, and
    // lets cellmap work out the next free id.
    obj["id"] = ++*objects;
    obj["name"] = reflabel(w, c.activatorMap[idx], c.refMap[idx]);
    obj["type"] = objecttype(c.activatorMap[idx]);
    // Tile index to pixels: in a map 20 tiles wide, index 45 is column 5 of row 2, so x is 5 *
    // TILE and y is 2 * TILE.
    obj["x"] = idx % c.width * game::TILE;
    obj["y"] = idx / c.width * game::TILE;
    obj["width"] = game::TILE;
    obj["height"] = game::TILE;
    obj["rotation"] = 0;
    obj["visible"] = true;
    obj["properties"] = ojson::array({{{"name", "ref"}, {"type", "int"}, {"value", c.refMap[idx]}}});
    o << (*objects > 1 ? "," : "") << "\n       " << compact(obj);
  }
  o << (*objects ? "\n     " : "") << "]}\n";
}

// Cell id as a Tiled map.
std::string cellmap(const World& w, int id) {
  const Cell& c = w.cells[id];
  const int area = validarea(c);
  // Worked out before anything is written, because the extra entries belong to the properties,
  // which come ahead of the layers. The width and height are written as stored even when they are
  // not valid; the layers are then empty and the contents sit in the extra entries.
  const MapTiles tiles = maptiles(c, area);
  std::ostringstream o;
  o << "{\n  \"type\": \"map\", \"version\": \"1.10\", \"tiledversion\": \"1.10.2\",\n"
    << "  \"orientation\": \"orthogonal\", \"renderorder\": \"right-down\", "
       "\"infinite\": false, \"compressionlevel\": -1,\n"
    << "  \"width\": " << c.width << ", \"height\": " << c.height
    << ", \"tilewidth\": 80, \"tileheight\": 80,\n";
  ojson props = mapproperties(c, tiles.extra);
  o << "  \"properties\": [\n";
  for (std::size_t i = 0; i < props.size(); ++i)
    o << "    " << compact(props[i]) << (i + 1 < props.size() ? ",\n" : "\n");
  o << "  ],\n";
  // The first gids must be the same constants maptiles adds to the frames, or the editor would
  // show tiles from the wrong sheet. The paths are relative to the cells folder.
  o << "  \"tilesets\": [\n"
    << "    {\"firstgid\": " << GROUNDGID << ", \"source\": \"../tilesets/ground.tsj\"},\n"
    << "    {\"firstgid\": " << STATICGID << ", \"source\": \"../tilesets/statics.tsj\"},\n"
    << "    {\"firstgid\": " << ACTIVATORGID << ", \"source\": \"../tilesets/activators.tsj\"}\n"
    << "  ],\n";
  o << "  \"layers\": [\n";
  for (int l = 0; l < 3; ++l) tilelayer(o, c, area, tiles.gids[l], l);
  int objects = 0;
  refslayer(o, w, c, area, &objects);
  o << "  ],\n";
  // Layer ids 1 to 4 are taken, so 5 is next. Object ids run from 1 without gaps, so the next is
  // the count plus one.
  o << "  \"nextlayerid\": 5, \"nextobjectid\": " << objects + 1 << "\n}\n";
  return o.str();
}

// The value of a line-format text field: quoted when spaces at its ends would be lost.
std::string linevalue(const std::string& s) {
  // A text that begins with a quote is quoted as well, so that its own quote is not taken for the
  // opening one: "a becomes ""a". An empty text becomes "".
  if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.front() == '"')
    return "\"" + s + "\"";
  return s;
}

// A blank field gives no line at all. Otherwise the key's "-hex" ending marks the form the value
// is in.
void textfield(std::ostringstream& o, const char* key, const char* field, std::size_t size) {
  if (blank(field, size)) return;
  std::string s;
  if (plaintext(field, size, &s))
    o << key << ": " << linevalue(s) << "\n";
  else
    o << key << "-hex: " << tohex(field, size) << "\n";
}

// Tries the readable form first and falls back to hex of the whole field. The blocks flag is
// handed on to readablescript: questfile passes true, topicfile false.
void scriptfield(std::ostringstream& o, const char* field, std::size_t size, bool blocks) {
  if (blank(field, size)) return;
  ScriptForm f;
  if (readablescript(field, size, blocks, &f)) {
    o << "script:\n";
    for (const std::string& l : f.lines) o << "    " << l << "\n";
    if (f.noend) o << "end: none\n";
  } else {
    o << "script-hex: " << tohex(field, size) << "\n";
  }
}


// --- world.json ---

// Where cell id's map goes: cells/NNN-its-name.json.
std::string cellpath(const World& w, int id) {
  std::string name;
  plaintext(w.cells[id].name, sizeof w.cells[id].name, &name);
  char num[16];  // room for any int
  // The id keeps paths apart when two cells have the same slug. It is padded to three digits and
  // grows past that when needed: cell 7 named "Old Mill" goes to cells/007-old-mill.json.
  std::snprintf(num, sizeof num, "%03d", id);
  return std::string("cells/") + num + "-" + slug(name) + ".json";
}

// The welcome entries: a list of texts where the record has that form, else the record in
// hex.
ojson welcomevalue(const game::Welcome& wel) {
  ojson list = ojson::array();
  // A count outside 0 to WELCOMES cannot be told by the length of a list, so such a record goes to
  // hex without its entries being looked at.
  bool readable = wel.count >= 0 && wel.count <= game::WELCOMES;
  for (int k = 0; readable && k < game::WELCOMES; ++k) {
    std::string text;
    // Entries at or past the count must be blank, as a list has no place for their bytes. Those
    // before it must be plain and shorter than their field; a text that fills it completely sends
    // the record to hex.
    if (k >= wel.count)
      readable = blank(wel.entries[k], sizeof wel.entries[k]);
    else
      readable = plaintext(wel.entries[k], sizeof wel.entries[k], &text) &&
                 text.size() < sizeof wel.entries[k];
    if (readable && k < wel.count) list.push_back(text);
  }
  // One entry that does not fit discards the whole list, even if earlier texts were already added,
  // and the record is kept as hex in one piece.
  return readable ? list : ojson{{"hex", tohex(&wel, sizeof wel)}};
}

// What world.json holds: the banner, the cells' map files, and what departs from the usual
// (welcome entries, counters, the shapes of the data files).
ojson worldroot(const World& w, const ojson& cells) {
  ojson root;
  root["banner"] = textvalue(w.banner, sizeof w.banner);
  if (w.bannerNumber) root["bannerNumber"] = w.bannerNumber;
  root["cells"] = cells;
  const game::Welcome& wel = w.welcome;
  // Blank entries with a count of -1 are the usual state and are left out. Blank entries with a
  // count of 0 are not the same: they are written as an empty list.
  if (!blank(&wel.entries, sizeof wel.entries) || wel.count != -1) root["welcome"] = welcomevalue(wel);
  ojson counts = ojson::object();
  // A counter is written only where it differs from what usedcount works out from the world. If
  // the stored count is 40 and usedcount gives 38, the 40 appears; if both are 38, nothing does.
  for (int i = 0; i < COUNTERS; ++i)
    if (counter(w, i) != usedcount(w, i)) counts[counternames[i]] = counter(w, i);
  if (!counts.empty()) root["counts"] = counts;
  ojson files = ojson::object();
  for (int f = 0; f < FILES; ++f) {
    const FileShape& s = w.shape[f];
    if (s.length >= 0) files[filenames[f]] = {{"length", s.length}};
    if (!s.trailing.empty())
      files[filenames[f]] = {{"trailing", tohex(s.trailing.data(), s.trailing.size(), true)}};
  }
  if (!files.empty()) root["files"] = files;
  return root;
}

// world.json's text: the welcome entries and the list of cells one a line, the rest as usual.
std::string worldtext(const ojson& root) {
  std::ostringstream o;
  // The banner and cells are read without a test because worldroot sets both every time. The other
  // keys are optional and need contains first: reading a missing key of a const json object is
  // undefined.
  o << "{\n  \"banner\": " << compact(root["banner"]);
  if (root.contains("bannerNumber")) o << ",\n  \"bannerNumber\": " << root["bannerNumber"].dump();
  if (root.contains("welcome")) {
    const ojson& list = root["welcome"];
    // The hex form is an object, not an array, and goes with the empty list to the compact branch.
    if (list.is_array() && !list.empty()) {
      o << ",\n  \"welcome\": [";
      for (std::size_t k = 0; k < list.size(); ++k)
        o << (k ? "," : "") << "\n    " << list[k].dump();
      o << "\n  ]";
    } else {
      o << ",\n  \"welcome\": " << compact(list);
    }
  }
  const ojson& cells = root["cells"];
  o << ",\n  \"cells\": {";
  std::size_t i = 0;
  // The key is wrapped in a json value so that dump adds the quotes and any escapes.
  for (auto it = cells.begin(); it != cells.end(); ++it, ++i)
    o << (i ? "," : "") << "\n    " << ojson(it.key()).dump() << ": " << it.value().dump();
  o << (cells.empty() ? "}" : "\n  }");
  if (root.contains("counts")) o << ",\n  \"counts\": " << compact(root["counts"]);
  if (root.contains("files")) o << ",\n  \"files\": " << compact(root["files"]);
  o << "\n}\n";
  return o.str();
}

// --- the record files ---

std::string doorfile(const World& w) {
  std::vector<ojson> recs;
  for (int id = 0; id < RECORDS; ++id) {
    const Door& d = w.doors[id];
    // Blank records are skipped, so a record's place in the file says nothing about its number;
    // the id field does. Doors 0 and 5 in use give two lines, with ids 0 and 5.
    if (blank(d)) continue;
    recs.push_back({{"id", id}, {"cell", d.cell}, {"x", d.x}, {"y", d.y}});
  }
  return recordfile(recs);
}

std::string chestfile(const World& w) {
  std::vector<ojson> recs;
  for (int id = 0; id < RECORDS; ++id) {
    const Chest& c = w.chests[id];
    if (blank(c)) continue;
    recs.push_back({{"id", id}, {"items", slotlist(c.items, game::CONTAINER)}});
  }
  return recordfile(recs);
}

ojson itemrecord(int id, const Item& it) {
  ojson o;
  o["id"] = id;
  o["name"] = textvalue(it.name, sizeof it.name);
  if (it.type) o["type"] = named(it.type, itemtypename);
  // For type 1 the subtype names a slot and is written even when 0. For other types it is a plain
  // number, left out when 0.
  if (it.type == 1)
    o["subtype"] = named(it.subtype, slotname);
  else
    put(o, "subtype", it.subtype);
  put(o, "value", it.value);
  put(o, "damage", it.damage);
  put(o, "armor", it.armor);
  put(o, "health", it.health);
  put(o, "weight", it.weight);
  put(o, "frame", it.frame);
  put(o, "reserved1", it.reserved1);
  put(o, "reserved2", it.reserved2);
  return o;
}

std::string itemfile(const World& w) {
  std::vector<ojson> recs;
  for (int id = 0; id < RECORDS; ++id)
    if (!blank(w.items[id])) recs.push_back(itemrecord(id, w.items[id]));
  return recordfile(recs);
}

ojson npcrecord(int id, const NPC& n) {
  ojson o;
  o["id"] = id;
  o["name"] = textvalue(n.name, sizeof n.name);
  // Written even when 0, unlike hostility below, which is left out then.
  o["type"] = named(n.type, npctypename);
  put(o, "health", n.health);
  put(o, "level", n.level);
  if (n.hostility) o["hostility"] = named(n.hostility, hostilityname);
  put(o, "faction", n.faction);
  put(o, "disposition", n.disposition);
  std::vector<int32_t> items = slotlist(n.items, game::CONTAINER);
  if (!items.empty()) o["items"] = items;
  put(o, "reserved108", n.reserved108);
  put(o, "reserved120", n.reserved120);
  // Reserved fields are written when they hold something, as dropping them would change the bytes
  // of the record.
  if (!blank(n.reserved244, sizeof n.reserved244))
    o["reserved244"] = textvalue(n.reserved244, sizeof n.reserved244);
  return o;
}

std::string peoplefile(const World& w) {
  std::vector<ojson> recs;
  for (int id = 0; id < RECORDS; ++id)
    if (!blank(w.npcs[id])) recs.push_back(npcrecord(id, w.npcs[id]));
  return recordfile(recs);
}

std::string spellfile(const World& w) {
  std::vector<ojson> recs;
  for (int id = 0; id < RECORDS; ++id) {
    const Spell& s = w.spells[id];
    if (blank(s)) continue;
    // Every field is written here, zeros included, so a spell's line shows its full set of values.
    ojson o;
    o["id"] = id;
    o["name"] = textvalue(s.name, sizeof s.name);
    o["kind"] = named(s.kind, spellkindname);
    o["target"] = named(s.target, spelltargetname);
    o["magnitude"] = s.magnitude;
    o["graphic"] = named(s.graphic, graphicname);
    recs.push_back(o);
  }
  return recordfile(recs);
}

std::string topicfile(const World& w) {
  std::ostringstream o;
  o << "# Topics: each is asked by its first four letters; its script runs when asked.\n";
  for (int id = 0; id < RECORDS; ++id) {
    const Topic& t = w.topics[id];
    // A topic and its script share one id but are separate records. The block is skipped only when
    // both are blank; a script without a topic record gets a block with no name or type.
    if (blank(t) && blank(w.scripts[id], sizeof w.scripts[id])) continue;
    o << "\ntopic " << id << "\n";
    if (!blank(t)) {
      std::string name;
      if (plaintext(t.name, sizeof t.name, &name))
        o << "name: " << linevalue(name) << "\n";
      else
        o << "name-hex: " << tohex(t.name, sizeof t.name) << "\n";
      const char* n = npctypename(t.npcType);
      o << "type: " << (n ? n : std::to_string(t.npcType)) << "\n";
    }
    scriptfield(o, w.scripts[id], sizeof w.scripts[id], false);
  }
  return o.str();
}

std::string questfile(const World& w) {
  std::ostringstream o;
  o << "# Quests: the stage count and the quest script, one stage block a line.\n";
  for (int id = 0; id < RECORDS; ++id) {
    const Quest& q = w.quests[id];
    if (blank(q)) continue;
    o << "\nquest " << id << "\n";
    // The title is kept in the field called reserved; when that is blank the quest simply has no
    // title line.
    textfield(o, "title", q.reserved, sizeof q.reserved);
    o << "stages: " << q.stageCount << "\n";
    scriptfield(o, q.script, sizeof q.script, true);
  }
  return o.str();
}

// A source the compiler would refuse is not written (only bytes past the data files'
// layouts, kept in hex in world.json, can make a file that large): true, with *error, when
// a file would be one.
bool oversized(const std::vector<OutFile>& out, std::string* error) {
  for (const OutFile& f : out)
    if (f.bytes.size() > SOURCELIMIT) {
      // The error pointer may be null here, in which case the result alone reports the failure.
      // The first file over the limit ends the search.
      if (error)
        *error = f.path + " would be " + std::to_string(f.bytes.size()) +
                 " bytes long; a source file holds at most " + sizelimit(SOURCELIMIT) +
                 " (the data files run too far past their layouts)";
      return true;
    }
  return false;
}

}  // namespace

// Folders that already exist are fine. A failure on the second folder leaves the first in place,
// as nothing is removed again.
bool sourcefolders(const std::string& dir, std::string* error) {
  std::error_code ec;
  for (const char* sub : {"cells", "tilesets"}) {
    fs::path p = fs::path(dir) / sub;
    fs::create_directories(p, ec);
    if (ec) {
      *error = "cannot make " + p.string() + ": " + ec.message();
      return false;
    }
    // The files go into real folders of the source, never through a link to elsewhere.
    if (fs::is_symlink(p, ec)) {
      *error = p.string() + " is a symbolic link; nothing written";
      return false;
    }
  }
  return true;
}

bool decompile(const World& w, const std::string& dir, const std::string& sheets,
               std::string* error, const std::string& tool) {
  if (!sourcefolders(dir, error)) return false;
  // The texts are collected here and handed to writeall together at the end, so that a problem
  // found on the way leaves the existing files alone.
  std::vector<OutFile> out;
  auto file = [&](const std::string& rel, const std::string& text) {
    out.push_back({(fs::path(dir) / rel).string(), text});
  };
  tiledfiles(dir, sheets, tool, &out);
  // Filled by the loop below and then put into world.json, so the loop must come before worldroot.
  // The same path serves as the entry in the index and as the map's file name, which keeps the two
  // in step.
  ojson cells = ojson::object();
  for (int id = 0; id < RECORDS; ++id) {
    if (blank(w.cells[id])) continue;
    std::string path = cellpath(w, id);
    cells[std::to_string(id)] = path;
    file(path, cellmap(w, id));
  }
  file(worldjson, worldtext(worldroot(w, cells)));
  file(kindfiles[K_DOOR], doorfile(w));
  file(kindfiles[K_CHEST], chestfile(w));
  file(kindfiles[K_ITEM], itemfile(w));
  file(kindfiles[K_NPC], peoplefile(w));
  file(kindfiles[K_SPELL], spellfile(w));
  file(kindfiles[K_TOPIC], topicfile(w));
  file(kindfiles[K_QUEST], questfile(w));
  // Checked before writing starts; found later, an oversized file could leave the source half
  // replaced. The folders have been made by then and stay.
  if (oversized(out, error)) return false;
  return writeall(out, error);
}

}  // namespace worldkit
