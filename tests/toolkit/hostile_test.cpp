// Sources and data folders that are hostile or unlucky: numbers the JSON library refuses,
// absurd nesting, paths that leave the folder, FIFOs and files that cannot be read, and
// control bytes in what the tool prints. Each is a fault with its file, exit status 1 and
// nothing written, never a crash or a hang.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jsonlines.h"
#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;
using toolkittest::write;

namespace {

namespace fs = std::filesystem;

const char* const worldtext =
    "{\n"
    "  \"banner\": \"A test\",\n"
    "  \"cells\": {\"0\": \"cells/home.json\"}\n"
    "}\n";

// A 2 x 2 map; `width` and `refx` go where the map's width and a reference object's x are.
std::string cellmap(const std::string& width = "2", const std::string& refx = "0") {
  return "{\n"
         "  \"type\": \"map\", \"width\": " + width + ", \"height\": 2,\n"
         "  \"tilesets\": [{\"firstgid\": 1, \"source\": \"../tilesets/ground.tsj\"},\n"
         "               {\"firstgid\": 1001, \"source\": \"../tilesets/statics.tsj\"},\n"
         "               {\"firstgid\": 2001, \"source\": \"../tilesets/activators.tsj\"}],\n"
         "  \"layers\": [\n"
         "    {\"name\": \"ground\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2, \"data\": [10, 11, 12, 13]},\n"
         "    {\"name\": \"static\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2, \"data\": [0, 0, 0, 0]},\n"
         "    {\"name\": \"activator\", \"type\": \"tilelayer\", \"width\": 2, \"height\": 2, \"data\": [0, 0, 0, 0]},\n"
         "    {\"name\": \"refs\", \"type\": \"objectgroup\", \"objects\": [\n"
         "      {\"x\": " + refx + ", \"y\": 0, \"properties\": [{\"name\": \"ref\", \"value\": 1}]}]}\n"
         "  ]\n"
         "}\n";
}

// Keeps the source and the output in one scratch folder. Most tests start the tool as a separate
// process; faults() and hasfault() compile inside the test instead, for tests that need only the
// messages.
class HostileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    src = dir_->path() + "/src";
    out = dir_->path() + "/out";
    fresh();
  }
  // The small source again, alone in the scratch folder.
  void fresh() {
    // Clears everything in the scratch folder, including the output and files that a case put
    // beside the source. remove_all deletes a symbolic link itself and does not follow it, so
    // links to devices are no danger here.
    for (const auto& e : fs::directory_iterator(dir_->path())) fs::remove_all(e.path());
    write(src + "/world.json", worldtext);
    write(src + "/cells/home.json", cellmap());
  }
  void TearDown() override {
    dir_.reset();
    GameTest::TearDown();
  }
  // zedoza-world with the arguments; a hang guard turns a tool that never ends into a failure.
  static toolkittest::ToolRun run(const std::string& args) {
    // timeout ends a stuck tool after 120 seconds and itself exits with 124, which matches no
    // status expected here.
    return testsupport::runcommand("timeout 120 " + std::string(ZEDOZA_WORLDTOOL) + " " + args);
  }
  // compile fails with `message` at the start of a line, and writes nothing; check fails too.
  void refused(const std::string& message) {
    // The caller must have called fresh() before damaging the source, because the output folder
    // may not exist beforehand: its absence is checked after the compile.
    toolkittest::ToolRun c = run("compile " + src + " " + out);
    EXPECT_EQ(c.status, 1) << c.out;
    // A newline put before the output lets one search find the message at the start of any line,
    // the first included.
    EXPECT_NE(("\n" + c.out).find("\n" + message), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("nothing written"), std::string::npos) << c.out;
    // Not even an empty output folder may be left behind.
    EXPECT_FALSE(fs::exists(out));
    toolkittest::ToolRun k = run("check " + src);
    EXPECT_EQ(k.status, 1) << k.out;
    EXPECT_NE(("\n" + k.out).find("\n" + message), std::string::npos) << k.out;
  }
  std::vector<std::string> faults() {
    auto w = newworld();
    std::vector<Problem> errors;
    compilesource(src, *w, nullptr, &errors);
    return toolkittest::lines(errors);
  }
  // Compiles the source anew on each call, so it sees the files as they are at that moment.
  bool hasfault(const std::string& start) {
    for (const std::string& l : faults())
      if (l.compare(0, start.size(), start) == 0) return true;
    return false;
  }
  std::unique_ptr<testsupport::TempDir> dir_;
  std::string src, out;
};

// The small source has no cell the player can live in (no items, spells or quests): only
// --force writes it.
TEST_F(HostileTest, TheSmallSourceCompiles) {
  toolkittest::ToolRun c = run("compile --force " + src + " " + out);
  EXPECT_EQ(c.status, 0) << c.out;
}

// A case's make receives the source folder and damages the fresh source in it. The message is a
// std::string because some are put together from limits at run time.
struct Case {
  const char* what;
  std::function<void(const std::string& src)> make;
  std::string message;  // the start of a line of the output
};

TEST_F(HostileTest, NumbersTheLibraryRefusesAreFaultsAtTheirLine) {
  // A double ends near 1.8e308, so 1e400 and 2e308 cannot be held at all. 18446744073709551616 is
  // 2 to the power 64, one past the largest 64-bit integer: it is read as a fraction and fails
  // only at the field's own range. 1e300 is a valid double but far past any int, and it is
  // reported as the capped tile 1000000.
  const Case cases[] = {
      {"a value too large for any number",
       [](const std::string& s) { write(s + "/items.json", "[\n  {\"id\": 3,\n   \"value\": 1e400}\n]\n"); },
       "items.json:3: the number 1e400 is out of range"},
      {"a negative one in a list",
       [](const std::string& s) { write(s + "/chests.json", "[{\"id\": 1, \"items\": [\n  -1e400]}]\n"); },
       "chests.json:2: the number -1e400 is out of range"},
      {"a counter", [](const std::string& s) {
         write(s + "/world.json", "{\n  \"cells\": {},\n  \"counts\": {\"UsedCells\": 2e308}\n}\n");
       }, "world.json:3: the number 2e308 is out of range"},
      {"a map's width", [](const std::string& s) { write(s + "/cells/home.json", cellmap("1e400")); },
       "cells/home.json:2: cell 0: the number 1e400 is out of range"},
      {"an integer past 64 bits, read as a fraction",
       [](const std::string& s) { write(s + "/items.json", "[{\"id\": 3, \"value\": 18446744073709551616}]\n"); },
       "items.json:1: item 3: value must be a 32-bit integer"},
      {"an object's position past any int",
       [](const std::string& s) { write(s + "/cells/home.json", cellmap("2", "1e300")); },
       "cells/home.json:11: cell 0 tile (1000000, 0): lies outside the map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: without a fresh source the file damaged by the case before would still be
    // there and could give the fault.
    fresh();
    c.make(src);
    refused(c.message);
  }
}

// nested(3, "[", "]") gives "[[[]]]". An opening text with a newline in it puts each level on a
// line of its own.
std::string nested(int depth, const std::string& open, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST_F(HostileTest, AbsurdNestingIsRefusedAndLargeDocumentsStayCheap) {
  // 200 KB of brackets: refused at the level past the limit, at its line.
  write(src + "/items.json", nested(100000, "[", "]"));
  EXPECT_TRUE(hasfault("items.json:1: arrays and objects nest deeper than 64 levels"))
      << toolkittest::joined(faults());
  write(src + "/items.json", nested(JSONDEPTH + 1, "[\n", "]"));
  EXPECT_TRUE(hasfault("items.json:65: arrays and objects nest deeper")) << toolkittest::joined(faults());
  // At the limit the document is read (and its records found wanting).
  write(src + "/items.json", nested(JSONDEPTH, "[", "]"));
  // The limit itself is allowed. The parser accepts 64 levels, and the complaint then comes from
  // the item reader, which finds an array where a record should be.
  EXPECT_TRUE(hasfault("items.json:1: each item record is an object")) << toolkittest::joined(faults());
  EXPECT_FALSE(hasfault("items.json:1: arrays and objects nest"));

  // 60,000 keys in one record, one of them twice: the repeat is found at its line.
  std::string wide = "[{\"id\": 3";
  // Comparing each key with all the earlier ones would take about 1.8 billion comparisons for
  // 60,000 keys, so the search for repeats has to be cheaper than that.
  for (int k = 0; k < 60000; ++k) wide += ", \"k" + std::to_string(k) + "\": 1";
  write(src + "/items.json", wide + ",\n  \"k59999\": 2}]\n");
  EXPECT_TRUE(hasfault("items.json:2: \"k59999\" appears twice"));
  // A long key over a long list: each element's line is kept without the key's path.
  std::string list = "{\"" + std::string(1 << 20, 'k') + "\": [0";
  // With a key of 1 MB and some 100,000 elements, storing the full path for each element would
  // need about 100 GB, although the file itself is little more than 1 MB.
  for (int k = 0; k < 100000; ++k) list += ",0";
  write(src + "/people.json", list + "]}\n");
  EXPECT_TRUE(hasfault("people.json:1: must be a list of NPC records"));
}

TEST_F(HostileTest, CellsNamingOneMapAreTheSameCellAndACellIsNamedOnce) {
  // Every cell the same map (read once): each gets the whole cell.
  std::string cells;
  // The path holds a needless "./", so it must be brought to its plain form before it is looked
  // up. The first entry gets no comma before it.
  for (int c = 0; c < RECORDS; ++c) cells += (c ? ", \"" : "\"") + std::to_string(c) + "\": \"cells/./home.json\"";
  write(src + "/world.json", "{\"cells\": {" + cells + "}}\n");
  auto w = toolkittest::compiled(src);
  EXPECT_EQ(w->cells[0].width, 2);
  // The last ground tile is 13 in the map and the tileset starts at 1, so the record holds 12.
  EXPECT_EQ(w->cells[0].tileMap[3], 12);
  for (int c = 1; c < RECORDS; ++c)
    ASSERT_EQ(std::memcmp(&w->cells[c], &w->cells[0], sizeof(Cell)), 0) << c;
  // "0" and "00" are one cell.
  write(src + "/world.json", "{\"cells\": {\"0\": \"cells/home.json\",\n  \"00\": \"cells/other.json\"}}\n");
  // As JSON keys "0" and "00" differ, so the check for repeated keys does not catch them; the ids
  // must be compared as numbers. The second map does not exist, yet the repeat is what must be
  // reported.
  EXPECT_TRUE(hasfault("world.json:2: cell 0: is named twice (as \"00\")")) << toolkittest::joined(faults());
}

TEST_F(HostileTest, LinesOfKeysAndElementsThroughAnyPointer) {
  JsonDoc d;
  std::string why;
  int line = 0;
  ASSERT_TRUE(parsejson("{\"a/b\": [\n1,\n{\"c~\": 2,\n\"d\": 3}]}", "x.json", &d, &why, &line)) << why;
  struct L {
    const char* pointer;
    int line;
  };
  // In a JSON pointer ~1 stands for a slash and ~0 for a tilde, so /a~1b/1/c~0 is key "c~" in
  // element 1 of "a/b". A pointer to nothing gets the line of its nearest existing parent:
  // /a~1b/1/d/9 gives the 4 of "d", /a~1b/7 the 1 of the list, and /zz/0 the 1 of the document.
  for (const L& l : {L{"", 1}, L{"/a~1b", 1}, L{"/a~1b/0", 2}, L{"/a~1b/1", 3}, L{"/a~1b/1/c~0", 3},
                     L{"/a~1b/1/d", 4}, L{"/a~1b/1/d/9", 4}, L{"/a~1b/7", 1}, L{"/zz/0", 1}})
    EXPECT_EQ(d.line(l.pointer), l.line) << l.pointer;
}

TEST_F(HostileTest, PathsOutOfTheFolderAndFilesThatAreNoFilesAreRefused) {
  const std::string limit = std::to_string(SOURCELIMIT);
  // The targets are chosen to hang a careless reader: /dev/zero never ends, and opening a FIFO for
  // reading waits until something writes to it. They must therefore be refused before they are
  // opened and read in the usual way. The oversized file is valid JSON, an empty list padded with
  // blanks, so that only its length, SOURCELIMIT plus two brackets, is at fault.
  const Case cases[] = {
      {"a map out of the folder",
       [](const std::string& s) {
         write(s + "/world.json", "{\n  \"cells\": {\n    \"0\": \"../../../dev/zero\"}\n}\n");
       },
       "world.json:3: cell 0: the map file \"../../../dev/zero\" leads out of the source folder"},
      {"a map from the root",
       [](const std::string& s) { write(s + "/world.json", "{\"cells\": {\"0\": \"/dev/zero\"}}\n"); },
       "world.json:1: cell 0: the map file \"/dev/zero\" is not a path inside the source folder"},
      {"a map through a link out of the folder",
       [](const std::string& s) {
         // The file outside is a good map, so it can be refused only for where it lies. It sits
         // beside the source in the scratch folder, where the next fresh() removes it.
         write(s + "/../elsewhere.json", cellmap());
         // The regular file has to go first: a link cannot be made where a file already exists.
         fs::remove(s + "/cells/home.json");
         fs::create_symlink(s + "/../elsewhere.json", s + "/cells/home.json");
       },
       "world.json:3: cell 0: the map file \"cells/home.json\" leads out of the source folder (to "},
      {"a record file linked to a device",
       [](const std::string& s) { fs::create_symlink("/dev/zero", s + "/items.json"); },
       "items.json: leads out of the source folder (to /dev/zero)"},
      {"a FIFO for a record file",
       [](const std::string& s) { ASSERT_EQ(mkfifo((s + "/items.json").c_str(), 0600), 0); },
       "items.json: is a FIFO, not a regular file"},
      {"a FIFO for a map",
       [](const std::string& s) {
         fs::remove(s + "/cells/home.json");
         // ASSERT_EQ works here because the lambda returns nothing. A failure leaves only the
         // lambda, and the case then goes on to refused().
         ASSERT_EQ(mkfifo((s + "/cells/home.json").c_str(), 0600), 0);
       },
       "cells/home.json: cell 0: is a FIFO, not a regular file"},
      {"a FIFO for the topics", [](const std::string& s) { ASSERT_EQ(mkfifo((s + "/topics.txt").c_str(), 0600), 0); },
       "topics.txt: is a FIFO, not a regular file"},
      {"a file past the limit",
       [](const std::string& s) { write(s + "/doors.json", "[" + std::string(SOURCELIMIT, ' ') + "]"); },
       "doors.json: is " + std::to_string(SOURCELIMIT + 2) + " bytes long; at most 8 MB (" + limit +
           " bytes) are read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    c.make(src);
    refused(c.message);
  }
}

TEST_F(HostileTest, FilesThatAreThereButCannotBeReadAreFaults) {
  // The small source has none of these record files and still compiles, so an absent one is no
  // fault. These cases make sure that one which is present but unreadable is not taken for absent.
  // A map is different: world.json names it, so its absence is a fault.
  const Case cases[] = {
      {"a folder for the topics", [](const std::string& s) { fs::create_directory(s + "/topics.txt"); },
       "topics.txt: is a folder, not a file"},
      {"a folder for a record file", [](const std::string& s) { fs::create_directory(s + "/spells.json"); },
       "spells.json: is a folder, not a file"},
      {"a loop of links for the quests",
       [](const std::string& s) {
         // The two links point at each other, so following them never reaches a file.
         fs::create_symlink("loop", s + "/quests.txt");
         fs::create_symlink("quests.txt", s + "/loop");
       },
       "quests.txt: cannot be read: too many levels of symbolic links"},
      {"a link to nothing", [](const std::string& s) { fs::create_symlink("gone.json", s + "/people.json"); },
       "people.json: is a symbolic link to nothing"},
      {"a map that is missing", [](const std::string& s) { fs::remove(s + "/cells/home.json"); },
       "cells/home.json: cell 0: is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    c.make(src);
    refused(c.message);
  }
}

TEST_F(HostileTest, DataFilesThatCannotBeReadStopCheckAndDecompile) {
  ASSERT_EQ(run("compile --force " + src + " " + out).status, 0);
  fs::remove(out + "/real.ovd");  // the one file that may be missing
  fs::create_directory(out + "/real.ovd");
  fs::remove(out + "/TALK.ovd");
  ASSERT_EQ(mkfifo((out + "/TALK.ovd").c_str(), 0600), 0);
  toolkittest::ToolRun c = run("check " + out);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(("\n" + c.out).find("\nTALK.ovd: is a FIFO, not a regular file"), std::string::npos) << c.out;
  EXPECT_NE(("\n" + c.out).find("\nreal.ovd: is a folder, not a file"), std::string::npos) << c.out;
  toolkittest::ToolRun d = run("decompile " + out + " " + dir_->path() + "/back");
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.out.find("TALK.ovd: is a FIFO"), std::string::npos) << d.out;
  EXPECT_FALSE(fs::exists(dir_->path() + "/back/world.json"));
}

TEST_F(HostileTest, DataFilesFarPastTheirLayoutAreRefusedOrKeptInASourceThatCompiles) {
  ASSERT_EQ(run("compile --force " + src + " " + out).status, 0);
  std::string talk = testsupport::readfile(out + "/TALK.ovd");
  // 5 MB past the layout reads, but its hex would make world.json larger than a source file
  // may be: decompile writes nothing rather than a source that does not compile.
  toolkittest::write(out + "/TALK.ovd", talk + std::string(5u << 20, 'x'));
  toolkittest::ToolRun k = run("check " + out);
  EXPECT_EQ(k.out.find("TALK.ovd: is "), std::string::npos) << k.out;
  toolkittest::ToolRun d = run("decompile " + out + " " + dir_->path() + "/back");
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.out.find("world.json would be "), std::string::npos) << d.out;
  EXPECT_FALSE(fs::exists(dir_->path() + "/back/world.json"));
  // Past the reader's limit, the file is not read at all.
  toolkittest::write(out + "/TALK.ovd", talk + std::string(TRAILINGLIMIT + 1, 'x'));
  toolkittest::ToolRun c = run("check " + out);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.out.find("TALK.ovd: is " + std::to_string(talk.size() + TRAILINGLIMIT + 1) + " bytes long"),
            std::string::npos) << c.out;
}

TEST_F(HostileTest, PrintedTextKeepsPrintableCharactersAndEscapesTheRest) {
  struct P {
    const char* in;
    const char* out;
  };
  // Valid UTF-8 passes unchanged, while control characters, DEL and bytes that are not valid UTF-8
  // become \x and two hex digits. The newline is escaped as well, so a name cannot break a message
  // into two lines. The last row holds an overlong form, a surrogate and a character cut short.
  // Some literals are split because a hex escape would otherwise take the following "1" as another
  // digit.
  for (const P& p : {P{"plain: a-z ~!", "plain: a-z ~!"}, P{"\x1b[2J", "\\x1b[2J"}, P{"a\x7f", "a\\x7f"},
                     P{"\t\r\n", "\\x09\\x0d\\x0a"}, P{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x99", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x99"},
                     P{"\xc2\x9b" "1m", "\\xc2\\x9b1m"},  // a C1 control, in UTF-8
                     P{"\x9b" "1m", "\\x9b1m"},           // and as a byte
                     P{"\xe9t\xe9", "\\xe9t\\xe9"},       // Latin-1: no UTF-8
                     P{"\xc0\xaf \xed\xa0\x80 \xe2\x82", "\\xc0\\xaf \\xed\\xa0\\x80 \\xe2\\x82"}})
    EXPECT_EQ(printable(p.in), p.out) << p.out;
}

TEST_F(HostileTest, CheckAndCompileNeverPrintControlBytes) {
  // A topic script holding a terminal's escape sequences, from data files.
  fs::create_directories(out);
  // The fault is placed in data files directly, so that check meets the raw bytes without a source
  // in between.
  auto w = toolkittest::smallworld();
  toolkittest::settext(w->scripts[0], sizeof w->scripts[0], "display \x1b]0;pwned\x07\x1b[2J;");
  std::string error;
  ASSERT_TRUE(writedata(out, *w, &error)) << error;
  // A source whose unknown field and map file hold them.
  write(src + "/world.json", "{\"cells\": {\"0\": \"cells/\\u001b[31m.json\"}, \"\\u009b2J\": 1}\n");
  for (const std::string& args : {"check " + out, "check " + src, "compile " + src + " " + dir_->path() + "/o"}) {
    SCOPED_TRACE(args);
    toolkittest::ToolRun r = run(args);
    EXPECT_EQ(r.status, 1);
    // The escaped form must be present: the text has to be shown in a readable way, not dropped.
    EXPECT_NE(r.out.find("\\x1b"), std::string::npos) << r.out;
    // Bytes from 0x80 up are let through, because valid UTF-8 may be printed. That is why the C1
    // control c2 9b needs the separate check below.
    for (char c : r.out)
      EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) << r.out;
    EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos);
  }
}

}  // namespace
