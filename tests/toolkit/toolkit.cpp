// Helpers for the world toolkit's tests.
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/fixture.h"

namespace toolkittest {

using namespace worldkit;

// Builds worlds, turns them into source folders and back, and reports where two of them part. The
// round trip writes a world out as source, compiles that into a second world and hands both to the
// byte comparison, so an empty string means nothing was lost. Problems from the compiler pass
// through the line formatter and the joiner into one message. The small world is filled in
// directly, without the compiler.
std::string contentdir() { return std::string(ZEDOZA_SOURCE_DIR) + "/content"; }

std::unique_ptr<World> compiled(const std::string& dir) {
  auto w = newworld();
  std::vector<Problem> errors;
  bool ok = compilesource(dir, *w, nullptr, &errors);
  EXPECT_TRUE(ok) << joined(lines(errors));
  return w;
}

std::string difference(const World& a, const World& b) {
  for (int f = 0; f < FILES; ++f) {
    std::string x = filebytes(a, static_cast<FileId>(f)), y = filebytes(b, static_cast<FileId>(f));
    if (x == y) continue;
    // Stops at the first unequal byte or at the end of the shorter text. When one file is a prefix
    // of the other, as with lengths 10 and 12, it reports byte 10, and the lengths tell why.
    std::size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    return std::string(filenames[f]) + " differs at byte " + std::to_string(i) + " (lengths " +
           std::to_string(x.size()) + ", " + std::to_string(y.size()) + ")";
  }
  return "";
}

std::string roundtrip(const World& w) {
  testsupport::TempDir dir;
  std::string error;
  if (!decompile(w, dir.path() + "/src", dir.path(), &error)) return "decompile: " + error;
  auto back = newworld();
  std::vector<Problem> errors;
  if (!compilesource(dir.path() + "/src", *back, nullptr, &errors))
    return "compile: " + joined(lines(errors));
  return difference(w, *back);
}

void settext(char* field, std::size_t size, const std::string& text) {
  // Clearing first leaves no tail of a longer earlier text. Text that is as long as the field or
  // longer is cut to fit and leaves no closing zero.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

std::unique_ptr<World> smallworld() {
  auto w = newworld();
  Cell& home = w->cells[0];
  home.width = 4;
  home.height = 3;
  settext(home.name, sizeof home.name, "Home");
  Cell& yard = w->cells[1];
  yard.width = 3;
  yard.height = 3;
  settext(yard.name, sizeof yard.name, "Yard");
  // Maps run row by row, at index row * width + column: home is 4 wide, so tile (3, 2) is 2 * 4 +
  // 3 = 11, the last of its 12.
  for (int t = 0; t < 12; ++t) home.tileMap[t] = 9;
  home.activatorMap[3] = 11;   // (3, 0): the maid, NPC 0
  home.activatorMap[8] = 10;   // (0, 2): chest 1
  home.refMap[8] = 1;
  home.activatorMap[11] = 6;   // (3, 2): a door to the yard
  home.refMap[11] = 1;
  yard.activatorMap[8] = 6;    // (2, 2): a door home
  yard.refMap[8] = 2;
  // A door tile's refMap entry is the index here: home's tile 11 holds 1, and door 1 ends in cell
  // 1, the yard.
  w->doors[1] = Door{1, 1, 1};
  w->doors[2] = Door{2, 1, 0};
  w->chests[1].items[0] = 3;
  NPC& maid = w->npcs[0];
  settext(maid.name, sizeof maid.name, "Maid");
  maid.type = 2;
  maid.health = 10;
  maid.level = 1;
  settext(w->topics[0].name, sizeof w->topics[0].name, "TALK");
  w->topics[0].npcType = 2;
  settext(w->scripts[0], sizeof w->scripts[0], "display Hello.; ");
  const char* items[] = {"Shirt", "Trousers", "Dagger", "Shoes"};
  for (int i = 1; i <= 4; ++i) settext(w->items[i].name, sizeof w->items[i].name, items[i - 1]);
  w->items[3].type = 2;
  w->items[3].damage = 3;
  for (int s : {0, 1, 4, 5}) {
    settext(w->spells[s].name, sizeof w->spells[s].name, "Spark");
    w->spells[s].kind = 1;
    w->spells[s].target = 2;
    w->spells[s].magnitude = 4;
  }
  for (int q : {1, 2}) {
    w->quests[q].stageCount = 1;
    settext(w->quests[q].script, sizeof w->quests[q].script,
            "stage 0;if cell 1;addentry Out.;setstage 1; ");
  }
  // Must stay last: the counts are taken from the content set above.
  for (int c = 0; c < COUNTERS; ++c) counter(*w, c) = usedcount(*w, c);
  return w;
}

std::vector<std::string> lines(const std::vector<Problem>& ps) {
  std::vector<std::string> out;
  for (const Problem& p : ps) out.push_back(format(p));
  return out;
}

std::string joined(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\n";
  return s;
}

ToolRun tool(const std::string& args) {
  return testsupport::runcommand(std::string(ZEDOZA_WORLDTOOL) + " " + args);
}

void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << text;
}

}  // namespace toolkittest
