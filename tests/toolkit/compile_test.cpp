// Compiling sources: what each part of the source gives in the records, and faults in the
// source reported with their file and line, with nothing written.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;
using toolkittest::write;

namespace {

// A small source: one cell of 2 x 2 tiles, a door, an item, a topic and a quest.
const char* const worldtext =
    "{\n"
    "  \"banner\": \"A test\",\n"
    "  \"cells\": {\"0\": \"cells/home.json\"}\n"
    "}\n";

// `ground` and `extra` are pasted in as they are, so `extra` has to begin with its own comma. The
// fault table counts on this layout: the ground data is on the map's 13th line, the reference
// object opens on the 19th, and an `extra` starting with a comma and a newline puts its property
// on the 7th.
std::string cellmap(const std::string& ground = "10, 11, 12, 13",
                    const std::string& extra = "") {
  return "{\n"
         "  \"type\": \"map\", \"width\": 2, \"height\": 2, \"tilewidth\": 80, \"tileheight\": 80,\n"
         "  \"properties\": [\n"
         "    {\"name\": \"name\", \"type\": \"string\", \"value\": \"Home\"},\n"
         "    {\"name\": \"east\", \"type\": \"int\", \"value\": 4},\n"
         "    {\"name\": \"dungeon\", \"type\": \"bool\", \"value\": true}" + extra + "\n"
         "  ],\n"
         "  \"tilesets\": [{\"firstgid\": 1, \"source\": \"../tilesets/ground.tsj\"},\n"
         "               {\"firstgid\": 1001, \"source\": \"../tilesets/statics.tsj\"},\n"
         "               {\"firstgid\": 2001, \"source\": \"../tilesets/activators.tsj\"}],\n"
         "  \"layers\": [\n"
         "    {\"name\": \"ground\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2,\n"
         "     \"data\": [" + ground + "]},\n"
         "    {\"name\": \"static\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2,\n"
         "     \"data\": [0, 1003, 0, 0]},\n"
         "    {\"name\": \"activator\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2,\n"
         "     \"data\": [0, 0, 2007, 0]},\n"
         "    {\"name\": \"refs\", \"type\": \"objectgroup\", \"objects\": [\n"
         "      {\"id\": 1, \"name\": \"door 5\", \"x\": 0, \"y\": 80, \"width\": 80, \"height\": 80,\n"
         "       \"properties\": [{\"name\": \"ref\", \"type\": \"int\", \"value\": 5}]}]}\n"
         "  ]\n"
         "}\n";
}

// The map with another size, its layers as large.
std::string resized(std::string map, int width, int height) {
  // The search text must match cellmap()'s spelling, spaces included; it occurs in the map and in
  // its three tile layers, but not in the 80 x 80 object.
  std::string from = "\"width\": 2, \"height\": 2", to = "\"width\": " + std::to_string(width) +
                                                       ", \"height\": " + std::to_string(height);
  // The search goes on after the replacement, because the new text can contain the old: a height
  // of 20 starts with the 2 being looked for, and searching from the same place would never end.
  for (std::size_t at = map.find(from); at != std::string::npos; at = map.find(from, at + to.size()))
    map.replace(at, from.size(), to);
  // Tile 10 repeated for every place, 1200 times for 40 x 30, all on one line so that the lines
  // below keep their numbers.
  std::string tiles;
  for (int i = 0; i < width * height; ++i) tiles += i ? ", 10" : "10";
  // The lists are found by cellmap()'s default contents. With another `ground` the find would fail
  // and replace() would throw.
  for (const char* data : {"[10, 11, 12, 13]", "[0, 1003, 0, 0]", "[0, 0, 2007, 0]"})
    map.replace(map.find(data), std::strlen(data), "[" + tiles + "]");
  return map;
}

// The map with its reference object given a type and no properties.
std::string norefs(const std::string& type) {
  // The text cut out runs from the comma after the height to the object's closing brace, so the
  // replacement has to supply the brace again. The object still opens on the same line, where the
  // fault is expected.
  std::string map = cellmap();
  std::string props = ",\n       \"properties\": [{\"name\": \"ref\", \"type\": \"int\", \"value\": 5}]}";
  map.replace(map.find(props), props.size(), type.empty() ? "}" : ", \"type\": \"" + type + "\"}");
  return map;
}

// The ids leave a gap between 3 and 12, which shows that the used-object counter follows the
// highest id and not the number of items.
const char* const itemstext =
    "[\n"
    "  {\"id\": 3, \"name\": \"Dagger\", \"type\": \"melee\", \"damage\": 4},\n"
    "  {\"id\": 12, \"name\": \"Cap\", \"type\": \"armour\", \"subtype\": \"head\", \"armor\": 1}\n"
    "]\n";

// The quotes keep the blank at the end of the name, and the doubled space in the display line must
// survive too, while the four-space indent is dropped.
const char* const topicstext =
    "# a comment\n"
    "topic 4\n"
    "name: \"GEM \"\n"
    "type: merchant\n"
    "script:\n"
    "    if item 3;\n"
    "    display  Two spaces kept.;\n";

// The script lasts as long as its lines are indented; the unindented "end:" closes it.
const char* const queststext =
    "quest 2\n"
    "title: Out\n"
    "stages: 3\n"
    "script:\n"
    "    stage 1;if cell 4;setstage 2;\n"
    "    stage 2;trans;setstage 3;\n"
    "end: none\n";

// Gives each test a good source folder of its own in `src`. A test spoils one or more files there
// and then calls faults(), or runs the tool on the folder.
class CompileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    src = dir_->path() + "/src";
    writegood();
  }
  // Rewrites the six files but removes nothing, so a file that a test adds under another name
  // would stay for its next case.
  void writegood() {
    write(src + "/world.json", worldtext);
    write(src + "/cells/home.json", cellmap());
    write(src + "/items.json", itemstext);
    // Door 5 is the record that the map's reference object names.
    write(src + "/doors.json", "[{\"id\": 5, \"cell\": 0, \"x\": 2, \"y\": 1}]\n");
    write(src + "/topics.txt", topicstext);
    write(src + "/quests.txt", queststext);
  }
  void TearDown() override {
    dir_.reset();
    GameTest::TearDown();
  }
  // Compiles in this process into a new world each time, so nothing carries over from an earlier
  // call. The return value is dropped because callers look only at the reported lines, which are
  // empty for a source without faults.
  std::vector<std::string> faults() {
    auto w = newworld();
    std::vector<Problem> errors;
    compilesource(src, *w, nullptr, &errors);
    return toolkittest::lines(errors);
  }
  std::unique_ptr<testsupport::TempDir> dir_;
  std::string src;
};

TEST_F(CompileTest, EachPartOfTheSourceLandsInItsRecord) {
  auto w = toolkittest::compiled(src);
  const Cell& c = w->cells[0];
  EXPECT_EQ(c.width, 2);
  EXPECT_STREQ(c.name, "Home");
  EXPECT_EQ(c.east, 4);
  EXPECT_EQ(c.dungeon, 1);
  // A stored tile is the map's number less the firstgid of its tileset: 10 - 1 = 9 for ground,
  // 1003 - 1001 = 2 for static and 2007 - 2001 = 6 for activator.
  EXPECT_EQ(std::vector<int>(c.tileMap, c.tileMap + 4), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(c.staticMap[1], 2);
  EXPECT_EQ(c.activatorMap[2], 6);
  // The object's pixels become a tile and then an index: y 80 / 80 is row 1 and x 0 is column 0,
  // so row 1 * width 2 + 0 = 2.
  EXPECT_EQ(c.refMap[2], 5);
  EXPECT_EQ(w->doors[5].x, 2);
  EXPECT_EQ(w->items[3].type, 2);
  EXPECT_EQ(w->items[12].subtype, 0);
  EXPECT_EQ(std::string(w->topics[4].name), "GEM ");
  EXPECT_EQ(w->topics[4].npcType, 4);
  // A topic's script lines are joined with a blank left at the end; the quest script below has
  // none.
  EXPECT_EQ(std::string(w->scripts[4]), "if item 3;display  Two spaces kept.; ");
  EXPECT_EQ(std::string(w->quests[2].reserved), "Out");
  EXPECT_EQ(w->quests[2].stageCount, 3);
  EXPECT_EQ(std::string(w->quests[2].script), "stage 1;if cell 4;setstage 2;stage 2;trans;setstage 3;");
  EXPECT_STREQ(w->banner, "A test");
  // Counters not given: one past the last record in use.
  EXPECT_EQ(w->usedCells, 1);
  // Item 12 is the highest, so the counter is 13 although only two items exist. Topic 4 gives 5
  // and door 5 gives 6 in the same way.
  EXPECT_EQ(w->usedObjects, 13);
  EXPECT_EQ(w->usedTopics, 5);
  EXPECT_EQ(w->usedDoors, 6);
}

// `text` replaces the whole of `file` while the other source files stay good. It is a std::string
// because some cases are put together at run time.
struct Fault {
  const char* file;
  std::string text;
  const char* message;  // the start of the line reported
};

TEST_F(CompileTest, FaultsAreReportedWithTheirFileAndLine) {
  // Several cases sit just past a limit: id 1000 where 999 is the last, a name of 101 characters
  // in a field of 100, and 3000000000 above the 32-bit maximum of 2147483647. Tile 2147483661 is
  // 2^31 + 13, tile 13 with the top bit that Tiled sets for a flipped tile. A missing comma is
  // reported on the line after it, where the parser meets the next key.
  const Fault faults_[] = {
      {"world.json", "{\n  \"banner\": \"x\"\n  \"cells\": {}\n}\n", "world.json:3: bad JSON"},
      {"world.json", "{\n  \"banner\": \"x\",\n  \"colour\": 1\n}\n",
       "world.json:3: unknown field \"colour\""},
      {"world.json", "{\n  \"banner\": \"x\",\n  \"banner\": \"y\"\n}\n",
       "world.json:3: \"banner\" appears twice"},
      {"items.json", "[\n  {\"id\": 3,\n   \"dammage\": 4}\n]\n",
       "items.json:3: item 3: unknown field \"dammage\""},
      {"items.json", "[\n  {\"id\": 3},\n  {\"id\": 3}\n]\n", "items.json:3: item 3: is defined twice"},
      {"items.json", "[\n  {\"id\": 1000}\n]\n", "items.json:2: item 1000: ids run from 0 to 999"},
      {"items.json", "[\n  {\"id\": 3, \"type\": \"sword\"}\n]\n",
       "items.json:2: item 3: type \"sword\" is not a known name"},
      {"items.json", "[\n  {\"id\": 3, \"value\": 3000000000}\n]\n",
       "items.json:2: item 3: value must be a 32-bit integer"},
      {"items.json", "[\n  {\"id\": 3,\n   \"name\": \"" + std::string(101, 'a') + "\"}\n]\n",
       "items.json:3: item 3: name is 101 characters long; the field holds 100"},
      {"items.json", "[{\"id\": 3, \"name\": \"Caf\xc3\xa9\"}]\n",
       "items.json:1: item 3: name holds a character the game cannot show"},
      {"cells/home.json", cellmap("10, 11, 12"), "cells/home.json:13: cell 0: layer ground holds 3 tiles; a 2 x 2 map has 4"},
      {"cells/home.json", resized(cellmap(), 40, 30),
       "cells/home.json:2: cell 0: the map is 40 x 30 = 1200 tiles; a cell holds at most 1000: make "
       "the map smaller (in Tiled: Map > Resize Map)"},
      {"cells/home.json", cellmap("10, 11, 1005, 13"),
       "cells/home.json:13: cell 0 tile (0, 1): layer ground holds a tile of the statics tileset"},
      {"cells/home.json", cellmap("0, 11, 12, 13"), "cells/home.json:13: cell 0 tile (0, 0): has no ground tile"},
      {"cells/home.json", cellmap("10, 11, 12, 2147483661"),
       "cells/home.json:13: cell 0 tile (1, 1): flipped or turned tiles"},
      {"cells/home.json",
       cellmap("10, 11, 12, 13", ",\n    {\"name\": \"weather\", \"type\": \"string\", \"value\": \"rain\"}"),
       "cells/home.json:7: cell 0: unknown property \"weather\""},
      {"cells/home.json", norefs(""),
       "cells/home.json:19: cell 0 tile (0, 1): a reference object needs a \"ref\" property (int): the "
       "record of the door, chest or person on its tile"},
      {"cells/home.json", norefs("door"),
       "cells/home.json:19: cell 0 tile (0, 1): the door object has no \"ref\" of its own (Tiled shows its "
       "type's -1 until it is set): set ref to the door record (its id in doors.json) the door leads by"},
      {"topics.txt", "topic 4\nname: GEMS\ncolour: red\n", "topics.txt:3: topic 4: unknown field \"colour\""},
      {"topics.txt", "topic 4\n    display Hi.;\n", "topics.txt:2: an indented line belongs to a script"},
      {"topics.txt", "name: GEMS\n", "topics.txt:1: a field before the first \"topic N\""},
      {"topics.txt", "topic 4\ntype: dragon\n", "topics.txt:2: topic 4: type must be a number or an NPC type name"},
      {"topics.txt", "topic 4\nscript:\n\tdisplay Hi.;\n", "topics.txt:3: tabs are not allowed"},
      {"topics.txt", "topic 4\nscript:\n    display " + std::string(1000, 'a') + ";\n",
       "topics.txt:2: topic 4: the script is longer than its 1000 bytes"},
      {"topics.txt", "topic 4\ntopic 4\n", "topics.txt:2: topic 4: is defined twice"},
      {"quests.txt", "quest 2\nstages: many\n", "quests.txt:2: quest 2: stages must be a number"},
  };
  for (const Fault& f : faults_) {
    SCOPED_TRACE(f.message);
    write(src + "/" + f.file, f.text);
    std::vector<std::string> got = faults();
    bool found = false;
    // Only the start of a line has to match, and other faults may be reported beside it, since one
    // spoiled file can give rise to several.
    for (const std::string& l : got) found = found || l.compare(0, std::strlen(f.message), f.message) == 0;
    EXPECT_TRUE(found) << toolkittest::joined(got);
    writegood();  // the next case starts from the good source again
  }
}

TEST_F(CompileTest, AFaultySourceWritesNothing) {
  std::string out = dir_->path() + "/out";
  // The small source is no world to play (no starting items, a neighbour that is not there):
  // only --force writes it.
  ASSERT_EQ(toolkittest::tool("compile --force " + src + " " + out).status, 0);
  // Kept from the first, good compile, to show that the failed one leaves the bytes alone.
  std::string before;
  ASSERT_TRUE(readwhole(out + "/ZEDOZA.ovd", &before));
  write(src + "/cells/home.json", cellmap("10, 11, 12"));
  // This change is valid by itself. It shows that a good part of the source is not written while
  // another part has a fault.
  write(src + "/items.json", "[{\"id\": 3, \"name\": \"Sword\"}]\n");
  toolkittest::ToolRun r = toolkittest::tool("compile " + src + " " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cells/home.json:13: cell 0: layer ground holds 3 tiles"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("nothing written"), std::string::npos) << r.out;
  std::string after, items;
  ASSERT_TRUE(readwhole(out + "/ZEDOZA.ovd", &after));
  EXPECT_TRUE(after == before);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(out)) {
    ++files;
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  }
  // With no .tmp file among them, the full count means that every data file is still there and
  // nothing was added.
  EXPECT_EQ(files, FILES);
}

TEST_F(CompileTest, AFailedWriteLeavesTheOldFilesAndNoTemporaries) {
  std::string out = dir_->path() + "/out";
  // The file that could be written comes first in the list given to writeall(), so replacing files
  // one by one as they come would already have changed it when the second fails.
  write(out + "/a", "old a");
  std::string error;
  // The second file's folder does not exist: nothing may change.
  EXPECT_FALSE(writeall({{out + "/a", "new a"}, {out + "/missing/b", "new b"}}, &error));
  EXPECT_NE(error.find("missing/b"), std::string::npos) << error;
  std::string a;
  ASSERT_TRUE(readwhole(out + "/a", &a));
  EXPECT_EQ(a, "old a");
  for (const auto& e : std::filesystem::directory_iterator(out))
    EXPECT_EQ(e.path().filename(), "a");
}

// Text sources saved on any system read alike: lines end at an LF, a CRLF or a CR alone,
// and a fault is at its line whichever ends them.
TEST_F(CompileTest, EveryLineEndReadsAlike) {
  // Compiled before any file is converted, as the world the other line ends are measured against.
  auto lf = toolkittest::compiled(src);
  const char* const files[] = {"world.json", "cells/home.json", "items.json", "doors.json",
                               "topics.txt", "quests.txt"};
  // Expects text with bare LFs. Given CRLF text, it would keep the old CR and add the new end
  // after it.
  auto convert = [](const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
  };
  for (const std::string end : {"\r\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : "CRLF");
    for (const char* f : files) write(src + "/" + f, convert(testsupport::readfile(src + "/" + f), end));
    auto other = toolkittest::compiled(src);
    EXPECT_EQ(toolkittest::difference(*lf, *other), "");
    // Both faults are on a third line. Counting a CRLF as two ends, or not counting a lone CR,
    // would move them.
    write(src + "/topics.txt", convert("topic 4\nname: GEMS\ncolour: red\n", end));
    write(src + "/items.json", convert("[\n  {\"id\": 3,\n   \"dammage\": 4}\n]\n", end));
    std::string got = toolkittest::joined(faults());
    EXPECT_NE(got.find("topics.txt:3: topic 4: unknown field \"colour\""), std::string::npos) << got;
    EXPECT_NE(got.find("items.json:3: item 3: unknown field \"dammage\""), std::string::npos) << got;
    // Puts the LF files back, because the next pass converts whatever it reads from the folder.
    writegood();
  }
}

}  // namespace

namespace {

// A tile layer in one of Tiled's formats: "csv", "base64", "zlib" or "gzip" (base64 of the
// compressed bytes), as Tiled writes it.
void encodelayers(nlohmann::json& map, const std::string& format) {
  // The standard base64 alphabet: a digit's place in the string is its six-bit value.
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (auto& layer : map["layers"]) {
    // Object layers have no tile data to encode, and for "csv" the plain number list stays as it
    // is.
    if (layer["type"] != "tilelayer" || format == "csv") continue;
    std::string raw;
    for (const auto& g : layer["data"]) {
      uint32_t v = g.get<uint32_t>();
      // Tiled stores each tile as four bytes, lowest first. Shifting gives that order on any
      // machine: 1003 is 0x3EB and becomes EB 03 00 00.
      for (int k = 0; k < 4; ++k) raw += static_cast<char>((v >> (8 * k)) & 0xff);
    }
    if (format != "base64") {
      z_stream z{};
      // In zlib, 15 window bits ask for a zlib header, and adding 16, hence 31, asks for a gzip
      // one.
      ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, format == "gzip" ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
      // deflateBound() gives the largest size the result can have and needs the stream set up
      // first. With that much room, a single deflate() call with Z_FINISH reaches the end of the
      // stream.
      std::string packed(deflateBound(&z, raw.size()), '\0');
      z.next_in = reinterpret_cast<Bytef*>(raw.data());
      z.avail_in = static_cast<uInt>(raw.size());
      z.next_out = reinterpret_cast<Bytef*>(packed.data());
      z.avail_out = static_cast<uInt>(packed.size());
      ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
      // Drops the unused end of the buffer, which would otherwise be encoded as zero bytes after
      // the stream.
      packed.resize(z.total_out);
      deflateEnd(&z);
      raw = packed;
      layer["compression"] = format;
    }
    std::string text;
    // Three bytes make four digits. The bytes C8 00 00 split into 50, 0, 0, 0 and give "yAAA". The
    // 16 bytes of a 2 x 2 layer leave one byte over, so the last group is two digits and "==".
    for (std::size_t i = 0; i < raw.size(); i += 3) {
      uint32_t n = static_cast<unsigned char>(raw[i]) << 16;
      if (i + 1 < raw.size()) n |= static_cast<unsigned char>(raw[i + 1]) << 8;
      if (i + 2 < raw.size()) n |= static_cast<unsigned char>(raw[i + 2]);
      text += digits[(n >> 18) & 63];
      text += digits[(n >> 12) & 63];
      text += i + 1 < raw.size() ? digits[(n >> 6) & 63] : '=';
      text += i + 2 < raw.size() ? digits[n & 63] : '=';
    }
    layer["encoding"] = "base64";
    // Replaces the number list, so this has to come after the loop that reads it.
    layer["data"] = text;
  }
}

// Asks the shell whether the program is on the path. Where it is not, the test leaves out the
// Tiled step and still passes.
bool havetiled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

// Opens a map in Tiled and saves it again, in place: Tiled keeps the map's layer format.
void savedbytiled(const std::string& map) {
  // Saves beside the map and moves the result over it only if Tiled succeeded, so a failed export
  // leaves the map whole. The paths are in single quotes and so must not contain one. The
  // offscreen platform lets Tiled run without a display.
  std::string saved = map + ".tiled.json";
  std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map json '" + map + "' '" + saved +
                    "' >/dev/null 2>&1 && mv '" + saved + "' '" + map + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << map;
}

// Every cell of the default world with its tile layers in each of Tiled's formats (and,
// where Tiled is installed, a few of them as Tiled itself saves that format) compiles to the
// same bytes. The layers hold tiles above 127, whose bytes took the base64 reader's shifts
// past an int.
TEST(TileLayers, EveryFormatOfTiledCompilesAlike) {
  auto ours = toolkittest::compiled(toolkittest::contentdir());
  for (const char* format : {"base64", "zlib", "gzip"}) {
    SCOPED_TRACE(format);
    testsupport::TempDir dir;
    std::string src = dir.path() + "/src";
    // Takes the whole folder, tilesets and record files included, so the layer format is the one
    // thing that differs from the default world.
    std::filesystem::copy(toolkittest::contentdir(), src, std::filesystem::copy_options::recursive);
    std::vector<std::string> maps;
    for (const auto& e : std::filesystem::directory_iterator(src + "/cells")) maps.push_back(e.path().string());
    // Directory order is unspecified; sorting makes the three maps given to Tiled the same ones on
    // each run.
    std::sort(maps.begin(), maps.end());
    for (std::size_t i = 0; i < maps.size(); ++i) {
      nlohmann::json map = nlohmann::json::parse(testsupport::readfile(maps[i]));
      encodelayers(map, format);
      toolkittest::write(maps[i], map.dump(1));
      if (i < 3 && havetiled()) savedbytiled(maps[i]);
    }
    std::string first = src + "/cells/000-your-house.json";
    // Makes sure that the map really is encoded, and stayed so if Tiled saved it. Otherwise the
    // comparison below could pass on plain number lists.
    EXPECT_NE(testsupport::readfile(first).find("\"base64\""), std::string::npos);
    auto theirs = toolkittest::compiled(src);
    EXPECT_EQ(toolkittest::difference(*ours, *theirs), "");
  }
}

TEST(TileLayers, ALayerInAFormatNotReadIsNamedWithTheFormatsThatAre) {
  testsupport::TempDir dir;
  std::string src = dir.path() + "/src";
  std::filesystem::copy(toolkittest::contentdir(), src, std::filesystem::copy_options::recursive);
  std::string file = src + "/cells/000-your-house.json";
  nlohmann::json map = nlohmann::json::parse(testsupport::readfile(file));
  encodelayers(map, "zlib");
  // Only the label changes and the bytes are still zlib, so the refusal has to come from the name
  // of the format.
  map["layers"][0]["compression"] = "zstd";
  // Eight digits are still well-formed base64 but decode to just 6 bytes, too few for a whole zlib
  // stream. The fault therefore lies in the compression and not in the encoding.
  map["layers"][1]["data"] = map["layers"][1]["data"].get<std::string>().substr(0, 8);
  // The line expected for the ground layer depends on this dump: one field to a line, with the
  // keys in alphabetical order.
  toolkittest::write(file, map.dump(1));
  auto w = newworld();
  std::vector<Problem> errors;
  // One compile must report both layers, so the fault in the first may not end the reading of the
  // map.
  EXPECT_FALSE(compilesource(src, *w, nullptr, &errors));
  std::string got = toolkittest::joined(toolkittest::lines(errors));
  EXPECT_NE(got.find("cells/000-your-house.json:7: cell 0: layer ground is compressed with \"zstd\"; save the map with "
                     "tile layer format CSV, Base64 (uncompressed), Base64 (zlib compressed) or Base64 "
                     "(gzip compressed)"),
            std::string::npos) << got;
  EXPECT_NE(got.find("layer static holds data that is not zlib compressed"), std::string::npos) << got;
}

}  // namespace
