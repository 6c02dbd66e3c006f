// Fixture for the talking and reading screens: the pictures they draw with, made as plain
// placeholders (tests/support/text.h checks the texts they draw).
#pragma once

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "story/story.h"
#include "support/fixture.h"
#include "support/text.h"
#include "world/world.h"

namespace storytest {

inline BITMAP* filled(int w, int h, int colour) {
  BITMAP* b = create_bitmap(w, h);
  clear_to_color(b, colour);
  return b;
}

inline int white() { return makecol(255, 255, 255); }
inline int black() { return makecol(0, 0, 0); }

// The journal's entries 0 .. journalCount-1, without the padding quest entries carry.
inline std::vector<std::string> entries() {
  std::vector<std::string> out;
  for (int k = 0; k < game::data.Players.journalCount && k < game::JOURNAL; ++k) {
    std::string e(game::story.journal[k], strnlen(game::story.journal[k], game::ENTRYLEN));
    while (!e.empty() && e.back() == ' ') e.pop_back();
    out.push_back(e);
  }
  return out;
}

}  // namespace storytest

// Every picture the conversation, the scripts and the journal draw with, as placeholders
// (released by quit() in TearDown).
class StoryScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    using namespace game;
    using storytest::filled;
    shell.buffer = filled(1024, 768, makecol(0, 0, 0));
    shell.backdrop = filled(1024, 768, makecol(255, 0, 255));
    rectfill(shell.backdrop, 0, 0, 1023, 40, makecol(90, 60, 30));
    shell.pointer = filled(8, 8, makecol(255, 255, 0));
    shell.book = filled(640, 600, makecol(200, 180, 130));
    for (BITMAP*& a : shell.avatar) a = filled(30, 30, makecol(0, 0, 200));
    world.scroll = filled(640, 560, makecol(20, 90, 20));
    // What building a cell draws with (the quest transport builds cell 12).
    shell.loading = filled(800, 600, makecol(0, 0, 0));
    shell.tiles = filled(320, 320, makecol(20, 90, 20));
    shell.statics = filled(320, 320, makecol(255, 0, 255));
    shell.activators = filled(320, 800, makecol(255, 0, 255));
    shell.peoplepx = filled(120, 120, makecol(255, 0, 255));
  }
};
