// The real game under a real (virtual) display, played as a player would: one character's
// first hour, in order. Each test is one step of the same session and starts where the last
// one left the game; once a step fails, the later ones fail at once. Both runs of the game
// are recorded (ZEDOZA_RECORD) with a hash of every frame (ZEDOZA_HASHES); the last step
// replays the recordings headless and wants the same frames and the same save files.
//
// Shots of every step are kept in build/e2e-shots. With ZEDOZA_E2E_KEEP naming a folder the
// two recordings are also copied there (tools/rerecord.sh uses it for tests/replays).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "e2e/driver.h"

namespace fs = std::filesystem;

using e2e::MENUX, e2e::NEWGAMEY, e2e::LOADY, e2e::OPTIONSY, e2e::SAVEY, e2e::BACKY,
    e2e::LEAVEY;

namespace {

// Where things are on the screens the steps look at.
constexpr int JOURNALX = 200, JOURNALY = 75;
constexpr int STATUSX = 360, STATUSY = 746;

// The save file: the player record at 200, the current cell after the chests.
constexpr std::size_t PLAYER = 200, POSX = 0, POSY = 4, DIRECTION = 8, GOLD = 476, JOURNALCOUNT = 4556;
constexpr std::size_t CHECKSUM = 112;  // our CRC-32 of everything after the header
constexpr std::size_t PACK = 344772, CURCELL = 472776, SAVESIZE = 976792;

// The save and load screens' row of a slot (in the order of the number keys) and its columns.
int slotrow(int digit) { return 191 + 12 * ((digit + 9) % 10); }
constexpr int SLOTNAME = 338, SLOTCLASS = 616, SLOTPLACE = 712, SLOTSAVED = 882;
// The date and time a file was last written, as the slot lists show it.
std::string saved(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&st.st_mtime));
  return text;
}

// A journal line as the book breaks it: at the first space from the 27th character on.
std::string firstline(const std::string& entry) {
  for (std::size_t i = 26; i < entry.size(); ++i)
    if (entry[i] == ' ') return entry.substr(0, i);
  return entry;
}

std::string banner(const std::string& folder) {
  std::vector<unsigned char> b = e2e::readbytes(folder + "/real.ovd");
  std::string line;
  for (std::size_t i = 4; i < b.size() && i < 104 && b[i]; ++i) line += static_cast<char>(b[i]);
  return line;
}

std::vector<std::string> lines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Play : public ::testing::Test {
 protected:
  struct Session {
    e2e::Display display;
    e2e::Game game{display, ZEDOZA_RUNDIR, ZEDOZA_SHOTDIR};
    e2e::Figure figure;
    std::map<std::string, e2e::Pic> pics;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    e2e::Pic beforesave;  // the screen just before saving, to compare with the loaded game
  };
  static inline std::unique_ptr<Session> s;
  static inline bool broken = false;
  // How long a single step's key is held: under one frame of the game's speed (a frame is
  // at least `speed` ms: 60 at the start of a run, 100 once the options slowed it).
  static inline int steptap = 45;
  static inline std::string why;

  static void SetUpTestSuite() {
    std::error_code ec;
    fs::remove_all(ZEDOZA_SHOTDIR, ec);
    fs::create_directories(ZEDOZA_SHOTDIR);
    why = e2e::missingtools();
    if (!why.empty()) {
      why = "the end-to-end tests need " + why +
            " on the PATH (packages xvfb, xdotool, imagemagick: tools/deps.sh test installs them)";
      return;
    }
    s = std::make_unique<Session>();
    if (!s->display.up()) why = "Xvfb did not start on any display from :90 to :119";
    else if (!s->figure.load(ZEDOZA_RUNDIR)) why = "TestPlayer.bmp is missing from the run folder";
  }
  static void TearDownTestSuite() {
    if (s) {
      auto took = std::chrono::steady_clock::now() - s->began;
      std::printf("[ e2e      ] the session took %.1f s; shots in %s\n",
                  std::chrono::duration<double>(took).count(), ZEDOZA_SHOTDIR);
    }
    s.reset();
  }
  void SetUp() override {
    if (!why.empty()) GTEST_FAIL() << why;
    if (broken) GTEST_FAIL() << "not run: an earlier step failed";
  }
  void TearDown() override {
    if (HasFailure() && s) {
      broken = true;
      std::istringstream log(s->game.log());
      std::string said;
      for (std::string l; std::getline(log, l);)
        if (l.rfind("ALSA lib", 0) != 0) said += l + "\n";  // no sound card: harmless
      std::printf("[ e2e      ] what the game wrote:\n%s\n", said.c_str());
    }
  }

  e2e::Game& game() { return s->game; }
  std::string folder() { return s->game.folder(); }
  std::string shots(const std::string& file) { return std::string(ZEDOZA_SHOTDIR) + "/" + file; }
  BITMAP* pic(const std::string& name) {
    e2e::Pic& p = s->pics[name];
    if (!p) p = e2e::loadpic(std::string(ZEDOZA_RUNDIR) + "/" + name);
    return p.get();
  }

  bool see(const std::string& name, double seconds, const std::function<bool(BITMAP*)>& seen) {
    return game().waitfor(name, seconds, seen);
  }
  bool text(BITMAP* shot, int x, int y, const std::string& t) { return e2e::showstext(shot, x, y, t); }
  bool ink(BITMAP* shot, int x, int y, const std::string& t) { return e2e::showstext(shot, x, y, t, 0, 0, 0); }
  // The world with the player on it, no screen over it.
  bool inplay(BITMAP* shot) {
    return e2e::shows(shot, pic("Backdrop.bmp"), 0, 0, 0.95) &&
           !e2e::shows(shot, pic("journal.bmp"), JOURNALX, JOURNALY, 0.6) &&
           s->figure.find(shot).found;
  }
  // The player stands on tile (col, row) of the view, turned to `turn` (any when -1).
  bool at(BITMAP* shot, int col, int row, int turn = -1) {
    e2e::Figure::Seen f = s->figure.find(shot);
    return f.found && f.col == col && f.row == row && (turn < 0 || f.turn == turn);
  }
  std::string where(BITMAP* shot) {
    e2e::Figure::Seen f = s->figure.find(shot);
    if (!f.found) return "the player is not on the screen";
    return "the player is on tile " + std::to_string(f.col) + "," + std::to_string(f.row) +
           " turned " + std::to_string(f.turn);
  }

  // Holds a walking key until the player stands on (col, row) of the view, where something
  // stops it (so holding a little longer changes nothing, however slow the game runs).
  // `also` tells the end where the tile alone does not (the view scrolls along).
  void walk(const std::string& key, int col, int row, int turn = -1,
            const std::function<bool(BITMAP*)>& also = nullptr) {
    game().down(key);
    bool ok = see("walk-" + key, 8, [&](BITMAP* b) { return at(b, col, row, turn) && (!also || also(b)); });
    game().up(key);
    e2e::sleepms(150);
    e2e::Pic last = game().shot("walk-" + key + (ok ? "-done" : "-lost"));
    ASSERT_TRUE(ok && at(last.get(), col, row, turn))
        << "walking with " << key << ": " << where(last.get()) << ", not " << col << "," << row;
  }
  // One step with a tap too short for two frames to see; a tap that no frame saw is tried
  // again. Facing something that refuses the step only turns the player, and may be held.
  void step(const std::string& key, int col, int row, int turn) { press(key, steptap, col, row, turn); }
  void face(const std::string& key, int col, int row, int turn) { press(key, 200, col, row, turn); }
  void press(const std::string& key, int ms, int col, int row, int turn) {
    e2e::Pic b;
    for (int tries = 0; tries < 10; ++tries) {
      game().tap(key, ms);
      e2e::sleepms(250);
      b = game().shot("step-" + key);
      if (at(b.get(), col, row, turn)) return;
    }
    FAIL() << "stepping " << key << ": " << where(b.get()) << ", not " << col << "," << row
           << " turned " << turn;
  }
  // Closes the journal with its close button and waits for the world.
  void closejournal() {
    game().click(557, 650);
    ASSERT_TRUE(see("journal-closed", 5, [&](BITMAP* b) { return inplay(b); }));
  }
  // The journal is open and shows `entry` at place 0..3 of its page (the left page's top
  // and bottom, then the right page's).
  void journalshows(int place, const std::string& entry) {
    int px = JOURNALX + (place < 2 ? 35 : 325), py = JOURNALY + (place % 2 ? 330 : 45);
    ASSERT_TRUE(see("journal", 8, [&](BITMAP* b) {
      return e2e::shows(b, pic("journal.bmp"), JOURNALX, JOURNALY, 0.6) &&
             ink(b, px, py, firstline(entry));
    })) << "the journal did not open on \"" << entry << "\"";
  }
  // Types a line in a conversation and presses Enter.
  void say(const std::string& line) {
    game().type(line);
    game().key("Return", 100);
  }
  // Clicks a script's text away and waits for the next screen.
  void clickon() { game().click(600, 700, 120); }

};

TEST_F(Play, TheIntroThenTheSplashThenTheMainMenu) {
  ASSERT_TRUE(game().start("ZEDOZA_RECORD='" + shots("session1.rec") + "' ZEDOZA_HASHES='" +
                           shots("session1.hashes") + "'"));
  // The intro: the moon over the night landscape.
  EXPECT_TRUE(see("intro", 10, [](BITMAP* b) {
    return e2e::count(b, 130, 90, 220, 175, 157, 153, 137) > 2000;
  }));
  std::string line = banner(ZEDOZA_RUNDIR);
  ASSERT_FALSE(line.empty()) << "real.ovd holds no banner";
  EXPECT_TRUE(see("splash", 15, [&](BITMAP* b) {
    return e2e::shows(b, pic("Quorvel0.bmp"), 192, 282) && text(b, 150, 500, line);
  })) << "the splash with the maker's logo and the banner line";
  EXPECT_TRUE(see("main-menu", 10, [&](BITMAP* b) {
    return e2e::shows(b, pic("Menu.bmp"), 0, 0, 0.8) &&
           e2e::shows(b, pic("MButtons1.bmp"), 424, 244) && text(b, 10, 750, line);
  })) << "the main menu with its buttons and the banner line";
}

TEST_F(Play, TheOptionsScreenChangesTheSpeed) {
  game().click(MENUX, OPTIONSY);
  ASSERT_TRUE(see("options", 5, [&](BITMAP* b) {
    return e2e::shows(b, pic("Options.bmp"), 300, 200, 0.8) && text(b, 422, 227, "40") &&
           text(b, 361, 304, "Press ESC when done");
  })) << "the options screen shows the speed as 100 - 60";
  // Holding the button on the slower arrow repeats (after 400 ms, then every 100 ms) to the
  // slowest: the 40 steps from 60 to 100 take a little over four seconds.
  game().move(461, 229);
  game().press();
  e2e::sleepms(5000);
  game().release();
  EXPECT_TRUE(see("options-slowest", 5, [&](BITMAP* b) {
    return text(b, 422, 227, "0") && !text(b, 422, 227, "40");
  })) << "the slowest speed shows as 0";
  steptap = 70;
  game().key("Escape", 150);
  EXPECT_TRUE(see("menu-again", 5, [&](BITMAP* b) {
    return e2e::shows(b, pic("MButtons1.bmp"), 424, 244) && !e2e::shows(b, pic("Options.bmp"), 300, 200, 0.8);
  })) << "Escape goes back to the main menu, and only there";
}

TEST_F(Play, ANewCharacterIsMade) {
  game().click(MENUX, NEWGAMEY);
  ASSERT_TRUE(see("name", 5, [&](BITMAP* b) {
    return e2e::shows(b, pic("Chara.bmp"), 312, 134, 0.6) && text(b, 487, 160, "type name");
  }));
  game().type("Brin");
  ASSERT_TRUE(see("name-typed", 5, [&](BITMAP* b) {
    return text(b, 487, 160, "Brin") && text(b, 487, 184, "Press enter when done");
  }));
  game().key("Return", 100);
  ASSERT_TRUE(see("sex", 5, [&](BITMAP* b) { return text(b, 487, 184, "Hit 'm'-male, or 'f'-female"); }));
  game().type("m");
  ASSERT_TRUE(see("race", 5, [&](BITMAP* b) { return text(b, 487, 184, "Choose Race By Clicking"); }));
  game().click(590, 206);  // Human
  ASSERT_TRUE(see("race-sure", 5, [&](BITMAP* b) {
    return text(b, 487, 184, "Are you sure?") && e2e::shows(b, pic("noyes.bmp"), 487, 404);
  }));
  game().click(600, 420);  // yes
  ASSERT_TRUE(see("class", 5, [&](BITMAP* b) {
    return text(b, 487, 184, "Choose Class By Clicking") &&
           text(b, 322, 440, "Knight-skilled fighters and healers") &&
           text(b, 322, 404 + 12 * 9, "Warrior-the ultimate fighter, good with weapons");
  }));
  game().click(400, 446);  // Knight
}

TEST_F(Play, TheWelcomeJournalOpensAndCloses) {
  journalshows(0, "READ YOUR JOURNAL!! It helps. When in doubt, read.");
  journalshows(1, "To begin training I need to talk to my maid in this room");
  closejournal();
  EXPECT_TRUE(see("house", 3, [&](BITMAP* b) { return at(b, 0, 0); }))
      << "a new character starts in the top left corner of the house";
}

TEST_F(Play, WalkingMovesThePlayerInARoom) {
  // The house fits the view: the view stays, the player moves. East until the bookshelf,
  // south until the table, then a refused step turns the player to the maid.
  walk("d", 3, 0, 2);
  walk("s", 3, 2, 4);
  face("a", 3, 2, 6);
  EXPECT_TRUE(see("facing-maid", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Marta"); }))
      << "the status line names the person in front";
}

TEST_F(Play, AskingTheMaidAboutTrainingRunsItsScript) {
  game().key("space", 150);
  ASSERT_TRUE(see("talk", 5, [&](BITMAP* b) {
    return text(b, 360, 620, "Greetings friend!") && text(b, 45, 130, "TRAINING");
  })) << "the conversation greets and lists the maid's topics";
  say("ask training");
  ASSERT_TRUE(see("training-1", 5, [&](BITMAP* b) {
    return text(b, 360, 640, "First take the dagger from the chest by the east wall.") &&
           text(b, 360, 670, "Click to continue");
  }));
  clickon();
  ASSERT_TRUE(see("training-2", 5, [&](BITMAP* b) {
    return text(b, 360, 640, "Then lie down on the bed and rest an hour. That is all the training you need.");
  }));
  clickon();
  e2e::sleepms(300);
  say("bye");
  EXPECT_TRUE(see("talk-over", 5, [&](BITMAP* b) {
    return inplay(b) && text(b, 500, 480, "Your journal has been updated");
  })) << "the script wrote the journal";
}

TEST_F(Play, TheChestByTheEastWallIsOpened) {
  walk("d", 7, 2, 2);
  face("s", 7, 2, 4);
  ASSERT_TRUE(see("facing-chest", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Wooden Chest"); }));
  game().key("space", 150);
  ASSERT_TRUE(see("chest", 5, [&](BITMAP* b) { return e2e::shows(b, pic("Chest.bmp"), 164, 4, 0.5); }));
  game().move(200, 40);
  ASSERT_TRUE(see("chest-dagger", 5, [&](BITMAP* b) { return text(b, 182, 276, "Name: Dagger"); }))
      << "pointing at the first item names it";
  game().click(200, 40);
  EXPECT_TRUE(see("chest-taken", 5, [&](BITMAP* b) {
    return text(b, 182, 276, "Name: Hunting bow");  // the rest moved up a slot
  }));
  game().key("Escape", 120);
  // The training quest sees the dagger in the pack.
  journalshows(1, "I have the dagger from the chest. The last of my training is a rest in my bed.");
  closejournal();
}

TEST_F(Play, SleepingEndsTheTrainingAndTheFrontDoorOpens) {
  walk("w", 7, 0, 0);
  walk("a", 6, 0, 6);
  face("s", 6, 0, 4);
  ASSERT_TRUE(see("facing-bed", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Bed"); }));
  game().key("space", 150);
  ASSERT_TRUE(see("sleep", 5, [&](BITMAP* b) { return e2e::shows(b, pic("Sleepmenu.bmp"), 400, 150, 0.8); }));
  game().click(506, 270);  // eight hours on the slider
  ASSERT_TRUE(see("sleep-8", 5, [&](BITMAP* b) { return text(b, 570, 300, "8"); }));
  game().click(620, 350);
  journalshows(2, "I rested in my bed, and my training is done.");
  closejournal();
  EXPECT_TRUE(see("night", 3, [&](BITMAP* b) { return text(b, 360, 734, "9:"); }))
      << "eight hours later";
  // To the front door: around the bed and the chest, down the east side, along the south wall.
  step("d", 7, 0, 2);
  walk("s", 7, 2, 4);
  step("a", 6, 2, 6);
  walk("s", 6, 6, 4);
  step("a", 5, 6, 6);
  step("a", 4, 6, 6);
  step("a", 3, 6, 6);
  ASSERT_TRUE(see("on-door", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Door to: Brindle Square #1"); }));
  game().key("space", 150);
  journalshows(3, "Brindle at last. Ilsa the mage lives in the tower on the north side of the square.");
  closejournal();
  EXPECT_TRUE(see("square", 3, [&](BITMAP* b) { return at(b, 3, 1); }))
      << "the player comes out in front of the house";
}

TEST_F(Play, WalkingMovesTheViewInALargerCell) {
  walk("s", 3, 2, 4);  // to the woman in the square
  step("d", 4, 2, 2);
  step("d", 5, 2, 2);
  walk("s", 5, 3, 4);  // to the well
  e2e::Pic before = game().shot("before-east");
  // East along the row until the merchant's chest: the view follows by four tiles, so the
  // player stays in the fifth column of the view.
  walk("d", 5, 3, 2, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Wooden Chest"); });
  e2e::Pic after = game().shot("after-east");
  // The well, a tile south-west of where the player stood, is four tiles further left now.
  int wx = 360 + 5 * 80, wy = 50 + 4 * 80;
  EXPECT_GT(e2e::same(before.get(), wx, wy, after.get(), wx - 320, wy, 80, 80), 0.95);
  EXPECT_LT(e2e::same(before.get(), wx, wy, after.get(), wx, wy, 80, 80), 0.9);
  face("s", 5, 3, 4);
  EXPECT_TRUE(see("facing-merchant", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Tomas the merchant"); }));
}

TEST_F(Play, TheMerchantSellsArrows) {
  game().key("space", 150);
  ASSERT_TRUE(see("merchant", 5, [&](BITMAP* b) { return text(b, 360, 620, "Hello."); }));
  say("barter");
  ASSERT_TRUE(see("barter", 5, [&](BITMAP* b) { return e2e::shows(b, pic("barter.bmp"), 300, 100, 0.5); }));
  game().click(515, 320);  // the fourth of his wares
  ASSERT_TRUE(see("barter-offer", 5, [&](BITMAP* b) { return text(b, 320, 385, "Buy Arrows for 5gp(y or n)"); }));
  game().key("y", 150);
  ASSERT_TRUE(see("barter-bought", 5, [&](BITMAP* b) { return !text(b, 320, 385, "Buy Arrows for 5gp(y or n)"); }));
  game().key("Escape", 120);
  ASSERT_TRUE(see("barter-over", 5, [&](BITMAP* b) { return inplay(b); }));
  // The pack: the arrows in the fifth slot, five gold left.
  game().key("Tab", 100);
  game().move(262, 49);
  EXPECT_TRUE(see("pack", 5, [&](BITMAP* b) {
    return text(b, 20, 282, "Name: Arrows") && text(b, 38, 271, "Gold: 5");
  }));
  game().key("Tab", 100);
  EXPECT_TRUE(see("pack-closed", 5, [&](BITMAP* b) { return inplay(b); }));
}

TEST_F(Play, TheInGameMenuSavesToASlot) {
  s->beforesave = game().shot("before-save");
  game().key("Escape", 100);
  ASSERT_TRUE(see("in-game-menu", 5, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons2.bmp"), 424, 244); }));
  game().click(MENUX, SAVEY);
  ASSERT_TRUE(see("save", 5, [&](BITMAP* b) {
    return e2e::shows(b, pic("saveg.bmp"), 312, 134, 0.6) && text(b, 318, 160, "Save") &&
           text(b, SLOTNAME, slotrow(3), "empty") && text(b, 338, 316, "Esc leaves without saving");
  }));
  game().key("3", 150);
  std::string slot = folder() + "/Save3.svg";
  for (int i = 0; i < 50 && e2e::readbytes(slot).size() != SAVESIZE; ++i) e2e::sleepms(100);
  std::vector<unsigned char> save = e2e::readbytes(slot);
  ASSERT_EQ(save.size(), SAVESIZE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(save.data())),
            "Warning: Don't edit this file. It will become corrupted.");
  EXPECT_EQ(e2e::int32at(save, CURCELL), 1);
  EXPECT_EQ(e2e::int32at(save, PLAYER + POSX), 25 + 9 * 80);
  EXPECT_EQ(e2e::int32at(save, PLAYER + POSY), 25 + 3 * 80);
  EXPECT_EQ(e2e::int32at(save, PLAYER + GOLD), 5);
  EXPECT_EQ(e2e::int32at(save, PLAYER + JOURNALCOUNT), 8);
  EXPECT_EQ(e2e::int32at(save, PACK + 4 * 4), 9) << "the arrows in the fifth slot of the pack";
  EXPECT_EQ(e2e::int32at(save, PACK + 4 * 2000), 5) << "five things in the pack";
  fs::copy_file(slot, shots("Save3.svg"), fs::copy_options::overwrite_existing);
  ASSERT_TRUE(see("saved", 5, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons2.bmp"), 424, 244); }))
      << "the menu stays after saving";
  game().click(MENUX, LEAVEY);
  EXPECT_TRUE(game().waitexit(10)) << "leaving the game ends the program";
}

TEST_F(Play, TheSlotLoadsInANewRunOfTheGame) {
  steptap = 45;  // the settings last one run: the game is at its usual speed again
  ASSERT_TRUE(game().start("ZEDOZA_RECORD='" + shots("session2.rec") + "' ZEDOZA_HASHES='" +
                           shots("session2.hashes") + "'"));
  // Any key ends the intro early.
  ASSERT_TRUE(see("intro-again", 10, [](BITMAP* b) {
    return e2e::count(b, 130, 90, 220, 175, 157, 153, 137) > 2000;
  }));
  game().key("Escape", 100);
  ASSERT_TRUE(see("menu-2", 15, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons1.bmp"), 424, 244); }));
  game().click(MENUX, LOADY);
  // The slot's row says whose game it holds, where and when it was saved.
  const std::string when = saved(folder() + "/Save3.svg");
  ASSERT_TRUE(see("load", 5, [&](BITMAP* b) {
    return text(b, 318, 160, "Save") && text(b, SLOTNAME, slotrow(3), "Brin") &&
           text(b, 600 - 8, slotrow(3), "1") && text(b, SLOTCLASS, slotrow(3), "Knight") &&
           text(b, SLOTPLACE, slotrow(3), "Brindle Square") && text(b, SLOTSAVED, slotrow(3), when) &&
           text(b, SLOTNAME, slotrow(4), "empty") && text(b, 338, 316, "Esc leaves without loading");
  }));
  game().key("3", 150);
  // The same place, the same view, the same people as when the game was saved.
  ASSERT_TRUE(see("loaded", 8, [&](BITMAP* b) { return inplay(b); }));
  e2e::Pic loaded = game().shot("loaded");
  EXPECT_TRUE(at(loaded.get(), 5, 3, 2)) << where(loaded.get());
  EXPECT_GT(e2e::same(s->beforesave.get(), 360, 50, loaded.get(), 360, 50, 640, 420), 0.97)
      << "the view after loading is the view that was saved";
  game().key("Tab", 100);
  game().move(262, 49);
  EXPECT_TRUE(see("pack-loaded", 5, [&](BITMAP* b) {
    return text(b, 20, 282, "Name: Arrows") && text(b, 38, 271, "Gold: 5");
  }));
  game().key("Tab", 100);
  ASSERT_TRUE(see("pack-loaded-closed", 5, [&](BITMAP* b) { return inplay(b); }));
  game().tap("j", 80);  // the journal opens at its newest page
  journalshows(3, "Brindle at last. Ilsa the mage lives in the tower on the north side of the square.");
  closejournal();
  game().key("Escape", 100);
  ASSERT_TRUE(see("in-game-menu-2", 5, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons2.bmp"), 424, 244); }));
  game().click(MENUX, SAVEY);
  ASSERT_TRUE(see("save-2", 5, [&](BITMAP* b) { return text(b, 318, 160, "Save"); }));
  game().key("4", 150);
  std::string slot = folder() + "/Save4.svg";
  for (int i = 0; i < 50 && e2e::readbytes(slot).size() != SAVESIZE; ++i) e2e::sleepms(100);
  // Saved again at once, the loaded game gives the same file, but for the way the player
  // faces: building the cell on loading turns the player east (and the checksum follows).
  std::vector<unsigned char> first = e2e::readbytes(folder() + "/Save3.svg"), again = e2e::readbytes(slot);
  ASSERT_EQ(again.size(), SAVESIZE);
  EXPECT_EQ(e2e::int32at(first, PLAYER + DIRECTION), 3);
  EXPECT_EQ(e2e::int32at(again, PLAYER + DIRECTION), 1);
  for (std::vector<unsigned char>* f : {&first, &again})
    for (std::size_t at : {CHECKSUM, PLAYER + DIRECTION}) std::memset(f->data() + at, 0, 4);
  EXPECT_TRUE(first == again) << "a loaded game saved again is the same file";
  fs::copy_file(slot, shots("Save4.svg"), fs::copy_options::overwrite_existing);
  game().click(MENUX, BACKY);
  ASSERT_TRUE(see("back-to-the-game", 5, [&](BITMAP* b) { return inplay(b); }));
}

TEST_F(Play, IlsaSendsThePlayerThroughTheGlowingDoor) {
  // Across the square to the tower door on its north side.
  walk("w", 5, 1, 0);
  step("a", 4, 1, 6);
  step("w", 4, 0, 0);
  ASSERT_TRUE(see("tower-door", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Door to: Ilsa's Tower #3"); }));
  game().key("space", 150);
  ASSERT_TRUE(see("tower", 5, [&](BITMAP* b) { return inplay(b) && at(b, 3, 5); }));
  walk("d", 6, 5, 2);  // to her chest
  walk("w", 6, 4, 0);   // to Ilsa
  ASSERT_TRUE(see("facing-ilsa", 3, [&](BITMAP* b) { return text(b, STATUSX, STATUSY, "Ilsa the mage"); }));
  game().key("space", 150);
  ASSERT_TRUE(see("ilsa", 5, [&](BITMAP* b) { return text(b, 360, 620, "Greetings friend!") && text(b, 45, 130, "WORK"); }));
  say("ask work");
  ASSERT_TRUE(see("work-1", 5, [&](BITMAP* b) {
    return text(b, 360, 640, "You are Marta's charge? Good: I have WORK for a steady hand.");
  }));
  clickon();
  ASSERT_TRUE(see("work-2", 5, [&](BITMAP* b) {
    return text(b, 360, 640, "An old grey wolf is killing sheep in a glade. My glowing door takes you there.");
  }));
  clickon();
  e2e::sleepms(300);
  say("bye");
  EXPECT_TRUE(see("work-taken", 5, [&](BITMAP* b) {
    return inplay(b) && text(b, 500, 480, "Quest added, check your journal.");
  }));
  // The glowing door on the north wall leads to the errand under way.
  step("a", 5, 4, 6);
  step("a", 4, 4, 6);
  walk("w", 4, 1, 0);
  game().key("space", 150);
  journalshows(1, "The glowing door set me down in a moonlit glade. The old grey wolf hunts here somewhere.");
  closejournal();
  EXPECT_TRUE(see("glade", 3, [&](BITMAP* b) { return at(b, 3, 6); }))
      << "the player stands at the foot of the glade (the view shows its last seven rows)";
  game().key("Escape", 100);
  ASSERT_TRUE(see("in-game-menu-3", 5, [&](BITMAP* b) { return e2e::shows(b, pic("MButtons2.bmp"), 424, 244); }));
  game().click(MENUX, LEAVEY);
  EXPECT_TRUE(game().waitexit(10));
}

TEST_F(Play, TheRecordedRunsReplayHeadlessFrameForFrame) {
  std::string dir = shots("replay");
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::copy(ZEDOZA_RUNDIR, dir, fs::copy_options::recursive);
  for (const auto& f : fs::directory_iterator(dir))  // as the live runs began: no saves
    if (f.path().filename().string().rfind("Save", 0) == 0) fs::remove(f.path());
  for (const char* run : {"session1", "session2"}) {
    SCOPED_TRACE(run);
    std::string base = shots(run);
    int status = ::run(std::string(ZEDOZA_HEADLESS) + " --dir '" + dir + "' --replay '" + base +
                       ".rec' --hashes '" + base + ".replayed-hashes' --summary '" + base +
                       ".summary' 2>'" + base + ".replay-errors'");
    EXPECT_EQ(status, 0) << "the replay ended as the run did (0: the game quit)";
    std::vector<std::string> live = lines(base + ".hashes"), again = lines(base + ".replayed-hashes");
    EXPECT_GT(live.size(), 100u);
    EXPECT_EQ(live.size(), again.size()) << "as many frames";
    std::size_t n = std::min(live.size(), again.size()), k = 0;
    while (k < n && live[k] == again[k]) ++k;
    EXPECT_EQ(k, n) << "the frames differ from frame " << k;
  }
  EXPECT_TRUE(e2e::readbytes(dir + "/Save3.svg") == e2e::readbytes(shots("Save3.svg")))
      << "the first run's save, replayed";
  EXPECT_TRUE(e2e::readbytes(dir + "/Save4.svg") == e2e::readbytes(shots("Save4.svg")))
      << "the second run's save, replayed";
  if (const char* keep = std::getenv("ZEDOZA_E2E_KEEP"); keep && *keep && !HasFailure()) {
    fs::copy_file(shots("session1.rec"), std::string(keep) + "/01-training-and-market.rec",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(shots("session2.rec"), std::string(keep) + "/02-load-and-the-glowing-door.rec",
                  fs::copy_options::overwrite_existing);
  }
}

}  // namespace
