// The Tiled files of a world source: the three tilesets, every tile of them named and
// classed by what it means in the game; the object types of the refs layer; and the project
// file that ties them together, with the commands that check and play the world.
#include <filesystem>
#include <string>

#include "jsonlines.h"
#include "worldsource.h"

namespace worldkit {

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

const char* const sheetfiles[SHEETS] = {"Kavrtiles1.bmp", "Statics.bmp", "Activates.bmp"};
const char* const tilesetnames[SHEETS] = {"ground", "statics", "activators"};
const int tilecounts[SHEETS] = {56, 24, 40};

// What each ground frame shows under its walls (docs/artwork.md).
const char* const groundpictures[56] = {
    "grass",                  // 0
    "wooden floor", "wooden floor", "wooden floor", "wooden floor",  // 1-4
    "wooden floor", "wooden floor", "wooden floor", "wooden floor",  // 5-8
    "wooden floor",           // 9
    "flagstone floor",        // 10
    "dirt road",              // 11
    "sand",                   // 12
    "wooden floor", "wooden floor", "wooden floor",  // 13-15
    "cobbled street",         // 16
    "wooden floor", "wooden floor",  // 17, 18
    "grass with flowers",     // 19
    "wooden floor", "wooden floor", "wooden floor", "wooden floor",  // 20-23
    "deep water", "rock face", "lava", "solid dark stone",           // 24-27
    "dungeon floor", "dungeon floor", "dungeon floor", "dungeon floor",  // 28-31
    "dungeon floor", "dungeon floor", "dungeon floor",  // 32-34
    "carpet",                 // 35
    "tilled field",           // 36
    "wooden bridge",          // 37
    "dungeon floor", "dungeon floor", "dungeon floor",  // 38-40
    "grass with stones", "forest floor", "mud",         // 41-43
    "dungeon floor", "dungeon floor", "dungeon floor",  // 44-46
    "dungeon floor", "dungeon floor", "dungeon floor",  // 47-49
    "dungeon floor with rubble", "dungeon floor with moss",  // 50, 51
    "dungeon floor", "dungeon floor", "dungeon floor",  // 52-54
    "grass",                  // 55
};

const char* const staticpictures[24] = {
    "nothing (the same as no tile)", "boulder", "flowers", "rug", "pebbles", "tall grass",
    "wall torch", "puddle", "table", "barrel", "bones", "bookshelf", "crates", "mushrooms",
    "stone pillar", "well", "signpost", "cobweb", "tree stump", "statue",
    "fence running east-west", "hedge", "candles", "hay"};

// The sides a step leaves or enters by, in the move test's direction codes.
const struct {
  int code;
  const char* name;
} sides[4] = {{4, "north"}, {1, "east"}, {3, "south"}, {2, "west"}};

// "north", "north and west", "north, east and west".
std::string listed(const std::vector<std::string>& words) {
  std::string s;
  for (std::size_t i = 0; i < words.size(); ++i)
    s += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  return s;
}

TileMeaning groundmeaning(int f) {
  const char* picture = f >= 0 && f < 56 ? groundpictures[f] : "no picture";
  if (game::groundsolid(f)) return {"solid", std::string(picture) + ": cannot be entered"};
  std::vector<std::string> walls;
  for (const auto& s : sides)
    if (game::groundwalls(f, s.code)) walls.push_back(s.name);
  if (walls.empty()) return {"floor", picture};
  bool house = std::string(picture) == "wooden floor";
  return {"wall", std::string(picture) + (house ? ", house walls " : ", stone walls ") + listed(walls)};
}

TileMeaning staticmeaning(int f) {
  const char* picture = f >= 0 && f < 24 ? staticpictures[f] : "no picture";
  if (f == 0) return {"empty", picture};
  std::vector<std::string> blocked;
  for (const auto& s : sides)
    if (game::staticblocks(f, s.code)) blocked.push_back(s.name);
  if (blocked.empty()) return {"scenery", picture};
  if (blocked.size() == 4) return {"obstacle", picture};
  return {"fence", std::string(picture) + ": stops steps " + listed(blocked) + " into it"};
}

// A person placement's picture and who is placed with it (docs/artwork.md).
const char* whois(int t) {
  switch (t) {
    case 11: return "townsfolk";
    case 13: return "a beast, the grey wolf (it strikes without a sword: place only wolves)";
    case 28: return "a guard";
    case 30: return "robed folk (merchants, mages, priests)";
    case 32: return "the undead";
    case 34: return "goblins and bandits";
    case 36: return "a great monster";
    default: return "";
  }
}

// The body a person placement leaves: frame t + 1 of a live placement t.
const char* bodyof(int t) {
  switch (t) {
    case 12: return "townsfolk's body";
    case 14: return "wolf's body";
    case 29: return "guard's body";
    case 31: return "robed body";
    case 33: return "undead remains";
    case 35: return "goblin's body";
    default: return "a body";
  }
}

// What the game does with an activator type, by its own rules.
const char* activatorkind(int t) {
  using namespace game;
  if (t == act::questdoor) return "quest door";
  if (t == act::passworddoor) return "password door";
  if (isdoor(t)) return "door";
  if (isbed(t)) return "bed";
  if (islivetype(t)) return "person";
  if (isplacement(t)) return "body";
  switch (t) {
    case act::stool: return "stool";
    case act::chest: return "chest";
    case act::ore: return "ore";
    case act::horseleft:
    case act::horseright: return "horse";
    case act::tree: return "tree";
    case act::forge: return "forge";
    case 0:
    case 39: return "empty";  // nothing, and the sheet's frame without a picture
    default: return "scenery";
  }
}

// What each activator frame shows (docs/artwork.md).
std::string activatorname(int t) {
  using namespace game;
  switch (t) {
    case 0: return "nothing (the same as no tile)";
    case 1: return "bed, red blanket";
    case 2: return "bed, blue blanket";
    case 4: return "wide bed, green blanket";
    case 5: return "wide bed, yellow blanket";
    case act::stool: return "wooden stool: the player sits on it";
    case 6: return "wooden door";
    case 7: return "studded wooden door";
    case 8: return "front door of a house: stays shut until quest 1 is done";
    case 9: return "trapdoor";
    case act::chest: return "wooden chest";
    case act::ore: return "iron ore vein: mined with a pickaxe in hand (item 10, iron ore)";
    case act::horseleft: return "horse, front half (its back half, 17, east of it)";
    case act::horseright: return "horse, back half (its front half, 16, west of it)";
    case act::tree: return "oak tree: cut with an axe in hand (item 11, oak wood)";
    case act::forge: return "forge";
    case 20: return "bedroll, brown";
    case 21: return "bedroll, green";
    case 22: return "cart";
    case 23: return "stairs";
    case act::passworddoor:
      return "rune-carved password door: opens to the password the player types (a topic or quest must tell it)";
    case 25: return "iron gate";
    case 26: return "cave mouth";
    case act::questdoor: return "glowing quest door: the player uses it from a tile beside it";
    case 37: return "old remains: a body the world places (the game draws it as frame 38)";
    case 38: return "scattered bones (how a placed body, 37, is drawn; placed itself, only a picture)";
    default: break;
  }
  if (islivetype(t)) return std::string("person: ") + whois(t);
  if (isplacement(t))
    return std::string(bodyof(t)) + ": not to be placed (the game would draw a body placed with it as frame " +
           std::to_string(t + 1) + "); place bodies with 37";
  return "no picture (nothing)";
}

std::string tileset(int k, const std::string& imagedir) {
  ojson t;
  t["type"] = "tileset";
  t["version"] = "1.10";
  t["tiledversion"] = "1.10.2";
  t["name"] = tilesetnames[k];
  t["image"] = imagedir + "/" + sheetfiles[k];
  t["imagewidth"] = 320;
  t["imageheight"] = tilecounts[k] / 4 * game::TILE;
  t["tilewidth"] = game::TILE;
  t["tileheight"] = game::TILE;
  t["columns"] = 4;
  t["tilecount"] = tilecounts[k];
  t["margin"] = 0;
  t["spacing"] = 0;
  t["transparentcolor"] = "#ff00ff";
  // The head as Tiled writes it, the tiles one a line.
  std::string s = t.dump(2);
  s.erase(s.size() - 2);  // "\n}"
  s += ",\n  \"tiles\": [";
  for (int f = 0; f < tilecounts[k]; ++f) {
    TileMeaning m = tilemeaning(k, f);
    ojson tile;
    tile["id"] = f;
    tile["type"] = m.kind;
    tile["properties"] = ojson::array({{{"name", "name"}, {"type", "string"}, {"value", m.name}}});
    s += (f ? ",\n    " : "\n    ") + compact(tile);
  }
  return s + "\n  ]\n}\n";
}

// The object types of the refs layer: what the `ref` of an object on such a tile names.
// Their `ref` is -1 until it is set, so an object given only its type is told of.
const struct {
  const char* name;
  const char* colour;
} objecttypes[] = {
    {"chest", "#ffd21f"}, {"door", "#ff8a3d"}, {"person", "#4db8ff"},
    {"quest door", "#d08cff"}, {"ref", "#c0c0c0"}};

std::string objecttypesfile() {
  std::string s = "[";
  bool first = true;
  for (const auto& t : objecttypes) {
    ojson o;
    o["name"] = t.name;
    o["color"] = t.colour;
    o["properties"] = ojson::array({{{"name", "ref"}, {"type", "int"}, {"value", -1}}});
    s += (first ? "\n  " : ",\n  ") + compact(o);
    first = false;
  }
  return s + "\n]\n";
}

// One command of the project: zedoza-world with arguments, run in the world's folder (so a
// program given relative to it is found) with the open map saved first.
ojson command(const std::string& name, const std::string& tool, const std::string& arguments) {
  ojson c;
  c["arguments"] = arguments;
  c["command"] = tool;
  c["enabled"] = true;
  c["name"] = name;
  c["saveBeforeExecute"] = true;
  c["shortcut"] = "";
  c["showOutput"] = true;
  c["workingDirectory"] = "%projectpath";
  return c;
}

std::string projectfile(const std::string& tool) {
  ojson p;
  p["automappingRulesFile"] = "";
  p["commands"] = ojson::array({command("Check the world", tool, "check --summary %projectpath"),
                                command("Play the world", tool, "play %projectpath")});
  p["extensionsPath"] = "extensions";
  p["folders"] = ojson::array({"."});
  p["objectTypesFile"] = OBJECTTYPES;
  p["propertyTypes"] = ojson::array();
  return p.dump(4) + "\n";
}

}  // namespace

const char* const PROJECTFILE = "world.tiled-project";
const char* const OBJECTTYPES = "objecttypes.json";

TileMeaning tilemeaning(int sheet, int frame) {
  switch (sheet) {
    case 0: return groundmeaning(frame);
    case 1: return staticmeaning(frame);
    case 2: return {activatorkind(frame), activatorname(frame)};
    default: return {"", ""};
  }
}

const char* objecttype(int activator) {
  if (game::isdoor(activator) && activator != game::act::questdoor) return "door";
  if (activator == game::act::chest) return "chest";
  if (game::isplacement(activator)) return "person";
  if (activator == 0) return "quest door";
  return "ref";
}

void tilesetfiles(const std::string& dir, const std::string& sheets, std::vector<OutFile>* out) {
  // The tilesets point at the sheets, relative to the tilesets folder.
  fs::path tilesets = fs::absolute(fs::path(dir) / "tilesets");
  fs::path images = fs::absolute(sheets.empty() ? fs::path(".") : fs::path(sheets));
  std::string rel = images.lexically_normal().lexically_relative(tilesets.lexically_normal()).string();
  if (rel.empty()) rel = ".";
  for (int k = 0; k < SHEETS; ++k)
    out->push_back({(tilesets / (std::string(tilesetnames[k]) + ".tsj")).string(), tileset(k, rel)});
}

void tiledfiles(const std::string& dir, const std::string& sheets, const std::string& tool,
                std::vector<OutFile>* out) {
  tilesetfiles(dir, sheets, out);
  // A program given by its path is found from the world's folder, as the sheets are.
  std::string program = tool;
  if (tool.find('/') != std::string::npos) {
    fs::path here = fs::absolute(fs::path(dir)).lexically_normal();
    program = fs::absolute(fs::path(tool)).lexically_normal().lexically_relative(here).string();
    if (program.find('/') == std::string::npos) program = "./" + program;
  }
  out->push_back({(fs::path(dir) / PROJECTFILE).string(), projectfile(program)});
  out->push_back({(fs::path(dir) / OBJECTTYPES).string(), objecttypesfile()});
}

}  // namespace worldkit
