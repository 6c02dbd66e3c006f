// No waiting screen shows an old picture: every screen of the game, opened and used on the
// reference world with the real artwork, shows at every input change the same frame whether
// it draws only when its picture changed or in every pass (the headless switch). Also the
// conversation's picture after the screens it opens.
#include <allegro.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "robustness/refworld.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using testsupport::click;

namespace {

// Tiles of the reference world's home (cell 0) with the person or thing one step north.
struct Spot {
  int col, row;
};
constexpr Spot beforemerchant{1, 4}, beforebody{2, 4}, beforechest{3, 2};
constexpr int MERCHANT = 1;  // Mara's NPC record
constexpr int BREAD = 7;

// The player in the home, on `s`, facing north.
void standat(Spot s) {
  world.CurCell = 0;
  data.Players.posX = s.col * TILE + 25;
  data.Players.posY = s.row * TILE + 25;
  loadcell();
  placeview();
  data.Players.direction = 4;  // building the cell turned the player east
  updatetile();
}

struct Screen {
  const char* name;
  std::function<void()> setup;  // the state the screen opens in
  std::string script;
  std::function<void()> open;
};

// What a run showed: the frame on the screen at every input change, and at the end.
struct Shown {
  std::vector<headless::Checkpoint> checkpoints;
  unsigned long long end = 0;
  bool closed = false;  // the screen returned before the script ended
};

class RepaintTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    // The real pictures and sounds, copied from the run folder (a shot must not write
    // through to them).
    for (const auto& e : std::filesystem::directory_iterator(ZEDOZA_RUNDIR)) {
      std::string ext = e.path().extension().string();
      if (ext == ".bmp" || ext == ".wav")
        std::filesystem::copy_file(e.path(), e.path().filename());
    }
    refworld::make();
    ASSERT_TRUE(plat::set_graphics());
  }
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }

  // Plays the screen from a fresh start of the reference world.
  Shown play(const Screen& s, bool everypass) {
    quit();
    resetall();
    // Both runs begin with the same folder: the save screens list the slots' files.
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename().string().rfind("Save", 0) == 0) std::filesystem::remove(e.path());
    refworld::fill();
    Shown out;
    if (init() != 1) {
      ADD_FAILURE() << "init failed";
      return out;
    }
    if (s.setup) s.setup();
    testsupport::runscript(s.script);
    if (!plat::set_graphics()) ADD_FAILURE() << "no graphics mode";  // the run's start left none
    headless::keep_checkpoints(true);
    headless::set_repaint_every_pass(everypass);
    try {
      s.open();
      out.closed = true;
    } catch (const headless::ScriptEnd&) {
    }
    headless::set_repaint_every_pass(false);
    out.checkpoints = headless::checkpoints();
    out.end = rec::framehash(headless::last_frame());
    headless::keep_checkpoints(false);
    return out;
  }

  // The screen played both ways shows the same frames.
  void sameboth(const Screen& s) {
    Shown once = play(s, false), every = play(s, true);
    EXPECT_TRUE(once.closed) << s.name << ": still open when its script ended";
    ASSERT_EQ(once.checkpoints.size(), every.checkpoints.size()) << s.name;
    ASSERT_FALSE(once.checkpoints.empty()) << s.name;
    int differ = 0;
    std::string first;
    for (std::size_t k = 0; k < once.checkpoints.size(); ++k) {
      const headless::Checkpoint &a = once.checkpoints[k], &b = every.checkpoints[k];
      ASSERT_EQ(a.t_us, b.t_us) << s.name << ": the runs went out of step";
      if (a.frame == b.frame) continue;
      if (differ++ == 0)
        first = std::to_string(a.t_us / 1000) + " ms (" + a.input + ")";
    }
    EXPECT_EQ(differ, 0) << s.name << ": an old picture on the screen at " << first;
    EXPECT_EQ(once.end, every.end) << s.name << ": an old picture on the screen at the end";
  }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
};

// A save in slot 4, for the screens that load one.
void saveslot4() {
  testsupport::runscript("0 tap 4 100\n+100 end\n");
  savegame();
  headless::clear_script();
}

const Screen screens[] = {
    {"creation: name, sex, race (no, another, yes), class", nullptr,
     "300 type Adx\n+50 tap BACKSPACE 30\n+50 tap ENTER 30\n+300 type f\n"
     "+300 " + click(places::chara_elf) + "\n"
     "+300 move 640 300\n+300 " + click(places::noyes_no) + "\n"
     "+300 " + click(places::chara_dwarf) + "\n"
     "+300 move 610 425\n+300 " + click(places::noyes_yes) + "\n"
     "+300 move 380 470\n+300 " + click(places::chara_pick3) + "\n+300 end\n",
     [] { newgame(); }},
    {"main menu, options with held arrows, load panel left with Escape", nullptr,
     "100 move 300 300\n+300 " + click(places::mainmenu_options) + "\n"
     "+300 " + click(places::options_faster, 400) + "\n"
     "+300 " + click(places::options_harder) + "\n"
     "+300 tap ESC\n+500 " + click(places::mainmenu_load) + "\n"
     "+400 tap ESC\n+400 move 200 200\n+300 " + click(places::mainmenu_quit) + "\n"
     "+300 end\n",
     [] { mainmenu(); }},
    {"in-game menu: save left with Escape, save, options, load", [] { standat(beforechest); },
     "300 move 600 600\n+300 " + click(places::ingame_save) + "\n"
     "+300 tap ESC 100\n+400 " + click(places::ingame_save) + "\n+300 tap 3 100\n"
     "+400 " + click(places::ingame_options) + "\n"
     "+300 tap ESC\n+400 " + click(places::ingame_load) + "\n+300 tap 3 100\n+500 end\n",
     [] { IGmenu(); }},
    {"message box: an empty slot on the load screen, the pointer moved, a click", nullptr,
     "300 move 600 600\n+300 " + click(places::ingame_load) + "\n"
     "+300 tap 6 100\n+400 move 700 500\n"
     "+300 move 720 520\n+300 click 720 520\n+400 " + click(places::ingame_back) + "\n+300 end\n",
     [] { IGmenu(); }},
    {"inventory: an item worn, the stats page and back, page arrows, a spell",
     [] {
       standat(beforechest);
       for (int id : {1, 4, 5, 8, 9, 10, 3}) addItem(id);
       data.Players.knownSpellCount = 4;
       for (int k = 0; k < 4; ++k) data.Players.knownSpells[k] = k;
     },
     "300 move 200 50\n+300 click 200 50\n+300 move 200 112\n+300 click 80 100\n"
     "+300 click 80 100\n+300 click 343 272\n+300 click 177 272\n+300 click 100 370\n"
     "+300 move 300 600\n+300 tap TAB\n+500 end\n",
     [] { pausegame(); }},
    {"barter: a sale refused, a purchase made, the page arrows",
     [] {
       standat(beforemerchant);
       data.Players.gold = 100;
     },
     "300 move 320 130\n+300 click 320 130\n+300 tap N\n+300 click 500 130\n+300 tap Y\n"
     "+300 click 655 350\n+300 click 490 350\n+300 move 700 600\n+300 tap ESC\n+500 end\n",
     [] { barternow(); }},
    {"chest: two things taken", [] { standat(beforechest); },
     "300 move 200 40\n+300 click 200 40\n+300 click 200 40\n+300 move 500 500\n+300 tap ESC\n"
     "+500 end\n",
     [] { chestload(); }},
    {"loot: a body emptied", [] { standat(beforebody); },
     "300 move 200 40\n+300 click 200 40\n+300 click 200 40\n+300 tap ESC\n+500 end\n",
     [] { lootbody(checkdead()); }},
    {"forge: a weapon chosen and made, the list arrows",
     [] {
       standat(beforechest);
       data.Players.skills[Craft] = 100;
       data.Players.gold = 500;
     },
     "300 move 400 240\n+300 " + click(places::forge_entry0) + "\n"
     "+300 " + click(places::forge_button) + "\n"
     "+300 " + click(places::forge_down) + "\n"
     "+300 " + click(places::forge_up) + "\n+300 move 700 700\n+300 tap ESC\n+500 end\n",
     [] { forge(); }},
    {"journal: pages on and back, closed",
     [] {
       standat(beforechest);
       for (int k = 0; k < 10; ++k) updatejournal(("Entry number " + std::to_string(k)).c_str());
     },
     "300 move 700 600\n+300 " + click(places::journal_next) + "\n"
     "+300 " + click(places::journal_next) + "\n"
     "+300 " + click(places::journal_back) + "\n"
     "+300 " + click(places::journal_close) + "\n+300 end\n",
     [] { open_journal(0); }},
    {"sleep: the slider moved, then sleep", [] { standat(beforechest); },
     "300 move 500 270\n+300 click 500 270\n+300 click 600 270\n+300 " + click(places::sleep_sleep) + "\n"
     "+300 end\n",
     [] { sleepact(); }},
    {"password box: typed, a letter taken back, entered", [] { standat(beforechest); },
     "300 type abc\n+300 tap BACKSPACE\n+300 type d\n+300 tap ENTER\n+300 end\n",
     [] { openPDoor(); }},
    {"conversation: a text, the journal it opens, a bribe, the barter it opens",
     [] {
       standat(beforemerchant);
       addItem(BREAD);
       data.Players.gold = 20;
     },
     "300 type ask work\n+50 tap ENTER\n+400 move 600 500\n+300 click 600 500\n"
     "+600 click 557 650\n+400 type bribe 10\n+50 tap ENTER\n+1500 type barter\n+50 tap ENTER\n"
     "+400 move 500 130\n+300 tap ESC\n+500 end\n",
     [] { conversation(MERCHANT); }},
    {"level-up panel", [] { standat(beforechest); }, "300 move 500 500\n+500 tap ENTER\n+300 end\n",
     [] { levelup(); }},
    {"death, then the load panel", saveslot4, "1300 move 500 500\n+300 tap 4 100\n+500 end\n",
     [] { die(); }},
};

TEST_F(RepaintTest, EveryScreenShowsTheSameFramesDrawnOnChangeAsDrawnInEveryPass) {
  for (const Screen& s : screens) sameboth(s);
}

// After the journal a topic's quest opened, and after the barter screen, the conversation is
// back on the screen whole: the same picture as before the first line, nothing of the book or
// the barter panel behind it.
TEST_F(RepaintTest, TheConversationDrawsItsWholePictureAfterTheScreensItOpens) {
  quit();
  resetall();
  refworld::fill();
  ASSERT_EQ(init(), 1);
  standat(beforemerchant);
  addItem(BREAD);
  data.Players.gold = 20;  // not 10: "ask work" shows a text and adds the quest whose entry opens
                      // the journal
  testsupport::runscript(
      "200 shot shot-first.bmp\n"
      "300 type ask work\n+50 tap ENTER\n+400 click 600 500\n"
      "+500 shot shot-journal.bmp\n+100 click 557 650\n+400 shot shot-afterjournal.bmp\n"
      "+100 type barter\n+50 tap ENTER\n+500 shot shot-barter.bmp\n+100 tap ESC\n+500 end\n");
  conversation(MERCHANT);
  EXPECT_EQ(data.Players.questStages[3], 2) << "the quest's entry was not written";
  auto hash = [](const char* file) {
    BITMAP* b = load_bitmap(file, nullptr);
    unsigned long long h = b ? rec::framehash(b) : 0;
    if (b) destroy_bitmap(b);
    return h;
  };
  unsigned long long first = hash("shot-first.bmp");
  ASSERT_NE(first, 0u);
  EXPECT_NE(hash("shot-journal.bmp"), first) << "the journal did not open";
  EXPECT_NE(hash("shot-barter.bmp"), first) << "the barter screen did not open";
  EXPECT_EQ(hash("shot-afterjournal.bmp"), first) << "the book stayed behind the conversation";
  EXPECT_EQ(rec::framehash(headless::last_frame()), first)
      << "the barter panel stayed behind the conversation";
}

TEST_F(RepaintTest, TheBarsStayInSightWhileTalking) {
  quit();
  resetall();
  refworld::fill();
  ASSERT_EQ(init(), 1);
  standat(beforemerchant);
  data.Players.health = data.Players.maxHealth = 50;
  data.Players.mana = data.Players.maxMana = 50;
  testsupport::runscript("200 type bye\n+50 tap ENTER\n+200 end\n");
  conversation(MERCHANT);
  // The bars as play draws them, on a copy of the frame the conversation showed.
  BITMAP* shown = headless::last_frame();
  ASSERT_NE(shown, nullptr);
  BITMAP* saved = shell.buffer;
  BITMAP* expected = create_bitmap(shown->w, shown->h);
  blit(shown, expected, 0, 0, 0, 0, shown->w, shown->h);
  shell.buffer = expected;
  statbars();
  shell.buffer = saved;
  int differ = 0, lit = 0;
  for (int yy = 5; yy < 45; ++yy)
    for (int xx = 900; xx < 1004; ++xx) {
      differ += getpixel(shown, xx, yy) != getpixel(expected, xx, yy);
      lit += getpixel(shown, xx, yy) != makecol(0, 0, 0);
    }
  destroy_bitmap(expected);
  EXPECT_EQ(differ, 0) << "the health and mana bars are not drawn during the conversation";
  EXPECT_GT(lit, 0);
}

}  // namespace
