// Round trips: data files written as source and compiled again give back every byte, for
// the default world, for hand-made files with odd bytes in them, and for arbitrary bytes.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "toolkit/toolkit.h"
#include "worldtext.h"

using namespace worldkit;
using toolkittest::roundtrip;
using toolkittest::settext;

namespace {

class RoundTripTest : public GameTest {};

TEST_F(RoundTripTest, TheDefaultWorldComesBackByteForByte) {
  auto w = toolkittest::compiled(toolkittest::contentdir());
  EXPECT_EQ(roundtrip(*w), "");
}

// Hand-made records with what a readable form cannot show plainly: bytes after a NUL,
// values outside the tilesets, references past a cell's tiles, scripts without an end mark,
// files of the wrong length.
struct Odd {
  const char* what;
  std::function<void(World&)> make;
};

const Odd odds[] = {
    {"an empty world", [](World&) {}},
    {"a cell name with bytes after its NUL",
     [](World& w) {
       w.cells[3].width = 2;
       w.cells[3].height = 1;
       std::memcpy(w.cells[3].name, "Town\0junk", 9);
     }},
    {"ground, statics and activators outside the sheets, references past the tiles",
     [](World& w) {
       Cell& c = w.cells[0];
       c.width = 3;
       c.height = 2;
       c.tileMap[0] = -3;
       c.tileMap[5] = 5000;
       c.staticMap[2] = 1000;
       c.activatorMap[4] = -1;
       c.refMap[1] = -77;
       c.refMap[999] = 12;
       c.tileMap[6] = 4;  // past the 6 tiles
       c.dungeon = 7;
     }},
    {"cells of no valid size that still hold data",
     [](World& w) {
       w.cells[1].width = 0;
       w.cells[1].height = 5;
       w.cells[1].tileMap[3] = 9;
       w.cells[2].width = 40;
       w.cells[2].height = 40;
       w.cells[2].refMap[0] = 1;
       w.cells[4].width = -2;
       w.cells[4].height = -9;
     }},
    {"topic scripts without an end mark, with text after it, after a NUL, filling the field",
     [](World& w) {
       settext(w.scripts[0], 1000, "display A;");
       settext(w.scripts[1], 1000, "display A; display B; ");
       std::memcpy(w.scripts[2], "display A; \0after", 17);
       std::memset(w.scripts[3], 'x', 1000);
       settext(w.scripts[4], 1000, "display tab\there; ");
       settext(w.scripts[5], 1000, "display trailing ;  ");
       settext(w.scripts[6], 1000, " ");
     }},
    {"topic names with spaces and quotes at their ends",
     [](World& w) {
       settext(w.topics[0].name, 356, "GEM ");
       settext(w.topics[1].name, 356, "\"QUOTED\"");
       settext(w.topics[2].name, 356, " LEADING");
       w.topics[3].npcType = 77;  // a record with no name at all
     }},
    {"quests with binary titles, negative stage counts and odd scripts",
     [](World& w) {
       w.quests[1].reserved[0] = 1;
       w.quests[1].reserved[199] = static_cast<char>(0xff);
       w.quests[2].stageCount = -4;
       std::memset(w.quests[3].script, ';', 1000);
       settext(w.quests[4].script, 1000, "stage 1;if cell 3;setstage 2;stage 2;trans;");
     }},
    {"items, NPCs and spells with every field set",
     [](World& w) {
       Item& it = w.items[150];
       it = Item{-1, 2, 3, 4, {}, 6, 99, 7, 8, 9, 10};
       settext(it.name, 100, "Odd thing");
       NPC& n = w.npcs[7];
       n.items[0] = 3;
       n.items[5] = 9;  // after an empty slot
       n.reserved244[79] = 5;
       n.reserved108 = 1;
       n.reserved120 = -1;
       n.hostility = 9;
       n.type = 200;
       Spell& s = w.spells[999];
       s.kind = 42;
       s.target = 0;
       s.graphic = -1;
       w.chests[5].items[29] = 1;
       w.doors[998] = Door{-1, 0, 2000};
     }},
    {"counters that are not the usual ones",
     [](World& w) {
       w.usedCells = -5;
       w.usedArray = 7;
       w.usedTopics = 5000;
       w.usedQuests = 3;
       w.quests[900].stageCount = 1;
     }},
    {"a banner in bytes, and its leading word",
     [](World& w) {
       w.banner[0] = 7;
       w.banner[50] = 'x';
       w.bannerNumber = -12;
     }},
    {"files cut short and files with bytes after their layout",
     [](World& w) {
       loadbytes(w, QUESTS, std::string(4, '\x02'));
       loadbytes(w, TALK, std::string(static_cast<std::size_t>(layoutsize(TALK)), '\0') + "tail\0\0");
       loadbytes(w, BANNER, "");
       loadbytes(w, OBJECTS, std::string(141, 'a'));
     }},
};

TEST_F(RoundTripTest, HandMadeFilesComeBackByteForByte) {
  for (const Odd& o : odds) {
    SCOPED_TRACE(o.what);
    auto w = newworld();
    o.make(*w);
    EXPECT_EQ(roundtrip(*w), "");
  }
}

TEST_F(RoundTripTest, ArbitraryBytesComeBackByteForByte) {
  std::mt19937 rng(20240611);
  auto bytes = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
  };
  // Every file full of noise, some of them shorter or longer than their layouts.
  {
    auto w = newworld();
    for (int f = 0; f < FILES; ++f) {
      long long size = layoutsize(static_cast<FileId>(f));
      long long n = f == MAGIC ? size - 9 : f == TALK ? size + 3 : f == BANNER ? 7 : size;
      loadbytes(*w, static_cast<FileId>(f), bytes(static_cast<std::size_t>(n)));
    }
    EXPECT_EQ(roundtrip(*w), "");
  }
  // Mostly empty files with noise here and there, the way damaged worlds look.
  for (int seed = 0; seed < 3; ++seed) {
    SCOPED_TRACE(seed);
    auto w = newworld();
    for (int f = 0; f < FILES; ++f) {
      std::string s(static_cast<std::size_t>(layoutsize(static_cast<FileId>(f))), '\0');
      for (int k = 0; k < 3000; ++k) s[rng() % s.size()] = static_cast<char>(rng() & 0xff);
      loadbytes(*w, static_cast<FileId>(f), s);
    }
    EXPECT_EQ(roundtrip(*w), "");
  }
}

// What the readable form looks like where the bytes allow it.
TEST_F(RoundTripTest, ScriptsAreWrittenOneStatementOrOneBlockALine) {
  char field[1000] = {};
  ScriptForm f;
  settext(field, sizeof field, "if gold 5;display A b;addgold 10; ");
  ASSERT_TRUE(readablescript(field, sizeof field, false, &f));
  EXPECT_EQ(f.lines, (std::vector<std::string>{"if gold 5;", "display A b;", "addgold 10;"}));
  EXPECT_FALSE(f.noend);

  settext(field, sizeof field, "stage 1;if cell 2;setstage 2;stage 2;trans;setstage 3;");
  ASSERT_TRUE(readablescript(field, sizeof field, true, &f));
  EXPECT_EQ(f.lines, (std::vector<std::string>{"stage 1;if cell 2;setstage 2;",
                                               "stage 2;trans;setstage 3;"}));
  EXPECT_TRUE(f.noend);

  // A piece that would end in spaces (an editor drops them) has no readable form.
  settext(field, sizeof field, "display A ;  ");
  EXPECT_FALSE(readablescript(field, sizeof field, false, &f));
}

}  // namespace

namespace {

// The welcome entries of a source: a list of texts in world.json, none (the game's built-in
// four), or any record at all in hex; each comes back from the data files as it went in.
TEST_F(RoundTripTest, WelcomeEntriesInEveryForm) {
  struct Form {
    const char* what;
    std::function<void(game::Welcome&)> make;
    const char* source;  // what world.json says of them, "" nothing
  };
  const Form forms[] = {
      {"none of its own", [](game::Welcome& w) { w = game::Welcome{-1, {}}; }, ""},
      {"an empty list", [](game::Welcome& w) { w = game::Welcome{0, {}}; }, "\"welcome\": []"},
      {"two texts",
       [](game::Welcome& w) {
         w = game::Welcome{2, {}};
         std::strcpy(w.entries[0], "Press J.");
         std::strcpy(w.entries[1], "Ask Marta about WORK.");
       },
       "\"welcome\": [\n    \"Press J.\",\n    \"Ask Marta about WORK.\"\n  ]"},
      {"a count past the record", [](game::Welcome& w) { w = game::Welcome{20, {}}; },
       "\"welcome\": {\"hex\": \"14\"}"},
      {"text past the count",
       [](game::Welcome& w) {
         w = game::Welcome{0, {}};
         std::strcpy(w.entries[3], "x");
       },
       "\"welcome\": {\"hex\": \"00000000"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    auto w = toolkittest::smallworld();
    f.make(w->welcome);
    EXPECT_EQ(toolkittest::roundtrip(*w), "");
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(decompile(*w, dir.path() + "/src", dir.path(), &error)) << error;
    std::string text = testsupport::readfile(dir.path() + "/src/world.json");
    if (*f.source)
      EXPECT_NE(text.find(f.source), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("welcome"), std::string::npos) << text;
  }
  // Data files without the welcome file: a world that gives none of its own, and not missing.
  testsupport::TempDir dir;
  std::string error;
  auto w = toolkittest::smallworld();
  ASSERT_TRUE(writedata(dir.path(), *w, &error)) << error;
  std::remove((dir.path() + "/Welcome.ovd").c_str());
  auto back = newworld();
  std::vector<std::string> missing;
  back->welcome.count = 7;
  readdata(dir.path(), *back, &missing);
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(back->welcome.count, -1);
}

TEST_F(RoundTripTest, WelcomeEntriesTheCompilerRefuses) {
  struct Bad {
    std::string welcome;
    const char* message;
  };
  const Bad bad[] = {
      {"[\"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\", \"i\", \"j\", \"k\"]",
       "world.json:2: welcome: holds 11 entries; a world gives at most 10"},
      {"[\"a\",\n  \"" + std::string(500, 'x') + "\"]",
       "world.json:3: welcome entry 2: is 500 characters long; a journal entry holds 499"},
      {"[3]", "world.json:2: welcome entry 1: must be a text"},
      {"\"Hello\"", "world.json:2: welcome: must be a list of texts"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    testsupport::TempDir dir;
    toolkittest::write(dir.path() + "/world.json",
                       "{\"banner\": \"x\",\n  \"welcome\": " + b.welcome + "}\n");
    auto w = newworld();
    std::vector<Problem> errors;
    EXPECT_FALSE(compilesource(dir.path(), *w, nullptr, &errors));
    std::string got = toolkittest::joined(toolkittest::lines(errors));
    EXPECT_NE(got.find(b.message), std::string::npos) << got;
  }
}

}  // namespace
