// Every text the game writes on a panel lies inside the place the artwork keeps for it: each
// screen, drawn with the generated artwork and the longest values of its texts (the longest
// names of the default world, a name as long as creation takes, numbers in the millions),
// has every letter pixel inside a dark or light place of the panel under it, clear of the
// borders of the rows there, and nothing of the artwork but its ground inside those places.
// The letters are the pixels that differ from the same run drawn with a font of blank glyphs.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/places.h"
#include "data/data.h"
#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "robustness/refworld.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;
using places::Kind;

namespace {

struct BitmapDeleter {
  void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Picture = std::unique_ptr<BITMAP, BitmapDeleter>;

Picture copyof(BITMAP* b) {
  if (!b) return nullptr;
  Picture c(create_bitmap(b->w, b->h));
  blit(b, c.get(), 0, 0, 0, 0, b->w, b->h);
  return c;
}

// The longest texts of the default world, by what shows them.
struct Longest {
  std::string item, weapon, npc, cell, topic, spell;
  int value = 0;  // the largest item value
};

template <std::size_t N>
std::string field(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}
template <std::size_t N>
void setfield(char (&to)[N], const std::string& s) {
  std::memset(to, 0, N);
  std::memcpy(to, s.data(), std::min(s.size(), N - 1));
}
void longer(std::string& kept, const std::string& s) {
  if (s.size() > kept.size()) kept = s;
}

// Tiles of the reference world's home (cell 0) with the person or thing one step north.
struct Spot {
  int col, row;
};
constexpr Spot beforemerchant{1, 4}, beforechest{3, 2};
constexpr int MERCHANT = 1;

void standat(Spot s) {
  world.CurCell = 0;
  data.Players.posX = s.col * TILE + 25;
  data.Players.posY = s.row * TILE + 25;
  loadcell();
  placeview();
  data.Players.direction = 4;
  updatetile();
}

// A player at the far end of every number the screens show: a long game, and then some.
void bigplayer() {
  Player& p = data.Players;
  std::strcpy(p.name, "WWWWWWWWWWWWWWWWWWWWWWWWWW");  // as long as creation takes
  std::strcpy(p.raceName, "Gnome-Elf");
  std::strcpy(p.className, "Battle-mage");
  p.level = 9999;
  p.health = p.maxHealth = 99999;
  p.mana = p.maxMana = 99999;
  for (int32_t* a : {&p.strength, &p.agility, &p.endurance, &p.intelligence, &p.wisdom, &p.charisma})
    *a = 99999;
  for (int32_t* m : {&p.strengthMod, &p.agilityMod, &p.enduranceMod, &p.intelligenceMod, &p.wisdomMod,
                     &p.charismaMod})
    *m = -9999;
  for (int32_t& s : p.skills) s = 99999;
  p.experience = 99999999;
  p.gold = 99999999;
}

// One screen: the state it opens in, its input, how it is opened, the panels it shows in the
// order they are drawn, and rectangles of pictures the game draws with text of their own
// (left out: they are not the artwork's).
struct Screen {
  const char* name;
  std::function<void()> setup;
  std::string script;
  std::function<void()> open;
  std::vector<const char*> panels;
  std::vector<places::Place> own = {};
};

class TextFitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    for (const auto& e : std::filesystem::directory_iterator(ZEDOZA_RUNDIR))
      if (e.is_regular_file()) std::filesystem::copy_file(e.path(), e.path().filename());
    // The default world's longest texts, from its own data files.
    ASSERT_EQ(loadmap(), 1);
    for (const Item& it : goods.Items) {
      longer(longest_.item, field(it.name));
      if (isweapon(it)) longer(longest_.weapon, field(it.name));
      longest_.value = std::max(longest_.value, static_cast<int>(it.value));
    }
    for (const NPC& n : people.NPCs) longer(longest_.npc, field(n.name));
    for (const Cell& c : world.Cells) longer(longest_.cell, field(c.name));
    for (int t = 0; t < 200; ++t) longer(longest_.topic, field(dialogue.Topics[t].name));
    for (const Spell& s : people.Spells) longer(longest_.spell, field(s.name));
    ASSERT_GT(longest_.item.size(), 10u);
    char banner[256] = {};
    if (std::FILE* f = std::fopen("real.ovd", "rb")) {
      if (!std::fgets(banner, sizeof banner, f)) banner[0] = 0;
      std::fclose(f);
    }
    banner[std::strcspn(banner, "\r\n")] = 0;
    resetall();
    refworld::fill();
    refworld::writefiles(banner);
    ASSERT_TRUE(plat::set_graphics());
    blank_ = extract_font_range(font, ' ', ' ');
    ASSERT_NE(blank_, nullptr);
    for (const places::Panel& p : places::panels) {
      Picture b(load_bitmap(p.file, nullptr));
      ASSERT_TRUE(b) << p.file;
      pictures_.push_back(std::move(b));
    }
  }
  void TearDown() override {
    if (blank_) destroy_font(blank_);
    pictures_.clear();
    GameTest::TearDown();
    dir_.reset();
  }

  // The reference world with the default world's longest texts in every record a screen
  // shows.
  void longnames() {
    for (Item& it : goods.Items) setfield(it.name, isweapon(it) ? longest_.weapon : longest_.item);
    for (int k = 1; k <= 10; ++k) goods.Items[k].value = longest_.value;
    for (NPC& n : people.NPCs) setfield(n.name, longest_.npc);
    for (Cell& c : world.Cells) setfield(c.name, longest_.cell);
    for (Spell& s : people.Spells) setfield(s.name, longest_.spell);
  }

  // The screen's last frame, drawn with the font or with blank glyphs.
  Picture play(const Screen& s, bool blank) {
    quit();
    resetall();
    refworld::fill();
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename().string().rfind("Save", 0) == 0) std::filesystem::remove(e.path());
    if (init() != 1) {
      ADD_FAILURE() << "init failed";
      return nullptr;
    }
    longnames();
    if (s.setup) s.setup();
    testsupport::runscript(s.script);
    FONT* kept = font;
    int missing = allegro_404_char;
    if (blank) font = blank_, allegro_404_char = ' ';
    try {
      s.open();
    } catch (const headless::ScriptEnd&) {
    }
    font = kept;
    allegro_404_char = missing;
    headless::clear_script();
    return copyof(headless::last_frame());
  }

  const places::Panel* panelof(const char* file, BITMAP** picture) const {
    for (std::size_t k = 0; k < std::size(places::panels); ++k)
      if (std::strcmp(places::panels[k].file, file) == 0) {
        *picture = pictures_[k].get();
        return &places::panels[k];
      }
    return nullptr;
  }

  void check(const Screen& s) {
    SCOPED_TRACE(s.name);
    Picture shown = play(s, false), ground = play(s, true);
    ASSERT_TRUE(shown && ground);
    if (const char* keep = std::getenv("TEXTFIT_SHOTS")) {  // a folder to keep the frames in, to look at
      static int n = 0;
      save_bitmap((std::string(keep) + "/" + std::to_string(n++) + ".bmp").c_str(), shown.get(), nullptr);
    }
    auto own = [&](int x, int y) {
      for (const places::Place& o : s.own)
        if (o.x0 <= x && x <= o.x1 && o.y0 <= y && y <= o.y1) return true;
      return false;
    };
    // The panel on top at a screen pixel: the last drawn whose picture is not transparent there.
    auto under = [&](int x, int y) -> const places::Panel* {
      const places::Panel* top = nullptr;
      for (const char* file : s.panels) {
        BITMAP* pic = nullptr;
        const places::Panel* p = panelof(file, &pic);
        if (!p || x < p->x || y < p->y || x >= p->x + p->w || y >= p->y + p->h) continue;
        if (getpixel(pic, x - p->x, y - p->y) == makecol(255, 0, 255)) continue;
        top = p;
      }
      return top;
    };
    auto texts = [](const places::Panel* p) {
      std::vector<const places::Place*> out;
      for (const places::Place& q : places::table)
        if (std::strcmp(q.file, p->file) == 0 && (q.kind == Kind::Dark || q.kind == Kind::Light)) out.push_back(&q);
      return out;
    };
    // On the border of a row or slot of the panel (rows share their borders).
    auto onborder = [](const places::Panel* p, int x, int y) {
      for (const places::Place& q : places::table)
        if (std::strcmp(q.file, p->file) == 0 && places::quietborder(q.kind) && x >= q.x0 && x <= q.x1 &&
            y >= q.y0 && y <= q.y1 && (x == q.x0 || x == q.x1 || y == q.y0 || y == q.y1))
          return true;
      return false;
    };
    std::vector<const places::Place*> used;
    int letters = 0, outside = 0;
    std::string first;
    for (int y = 0; y < shown->h; ++y)
      for (int x = 0; x < shown->w; ++x) {
        if (getpixel(shown.get(), x, y) == getpixel(ground.get(), x, y) || own(x, y)) continue;
        const places::Panel* p = under(x, y);
        ++letters;
        if (!p) {  // off every panel (over the map view, or off a panel's edge)
          if (outside++ == 0) first = std::to_string(x) + ", " + std::to_string(y) + " on no panel";
          continue;
        }
        const places::Place* in = nullptr;
        for (const places::Place* q : texts(p))
          if (q->x0 <= x && x <= q->x1 && q->y0 <= y && y <= q->y1) in = q;
        if (!in || onborder(p, x, y)) {
          if (outside++ == 0) first = std::to_string(x) + ", " + std::to_string(y) + " on " + p->file;
          continue;
        }
        if (std::find(used.begin(), used.end(), in) == used.end()) used.push_back(in);
      }
    EXPECT_GT(letters, 0) << "no text on a panel";
    EXPECT_EQ(outside, 0) << "letter pixels outside their places, the first at " << first;
    // What lies under the text in its places is ground of the tone the text reads on.
    for (const places::Place* q : used) {
      BITMAP* pic = nullptr;
      const places::Panel* p = panelof(q->file, &pic);
      int wrong = 0;
      std::string at;
      for (int y = q->y0; y <= q->y1; ++y)
        for (int x = q->x0; x <= q->x1; ++x) {
          if (own(x, y) || onborder(p, x, y)) continue;
          int c = getpixel(ground.get(), x, y);
          double lum = 0.299 * getr(c) + 0.587 * getg(c) + 0.114 * getb(c);
          bool fits = q->kind == Kind::Dark ? lum <= 100 : lum >= 140;
          if (!fits && wrong++ == 0) at = std::to_string(x) + ", " + std::to_string(y);
        }
      EXPECT_EQ(wrong, 0) << q->file << " " << q->label << ": the text's ground is crossed, first at " << at;
    }
  }

  Longest longest_;

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
  FONT* blank_ = nullptr;
  std::vector<Picture> pictures_;
};

TEST_F(TextFitTest, EveryPanelTextLiesInsideItsPlace) {
  const Screen screens[] = {
      {"options, every value at its longest",
       [] {
         standat(beforechest);
         shell.speed = 0;
         shell.volume = shell.musicvol = 256;
         shell.difficulty = 10;
       },
       "300 move 700 700\n+300 end\n", [] { goptions(); }, {"Backdrop.bmp", "Options.bmp"}},
      {"creation: the longest name, the sex prompt", nullptr,
       "300 type WWWWWWWWWWWWWWWWWWWWWWWWWW\n+600 tap ENTER 20\n+300 end\n", [] { newgame(); },
       {"Chara.bmp"}},
      {"creation: the race asked again", nullptr,
       "300 type WWWWWWWWWWWWWWWWWWWWWWWWWW\n+600 tap ENTER 20\n+300 type m\n+300 click 600 320\n"
       "+300 move 700 600\n+300 end\n",
       [] { newgame(); }, {"Chara.bmp", "noyes.bmp"}},
      {"creation: the class lines", nullptr,
       "300 type WWWWWWWWWWWWWWWWWWWWWWWWWW\n+600 tap ENTER 20\n+300 type m\n+300 click 600 320\n"
       "+300 click 600 420\n+300 move 700 600\n+300 end\n",
       [] { newgame(); }, {"Chara.bmp"}},
      {"sleep: the most hours", [] { standat(beforechest); },
       "300 move 500 270\n+300 click 728 270\n+300 move 700 600\n+300 end\n", [] { sleepact(); },
       {"Backdrop.bmp", "Sleepmenu.bmp"}},
      {"inventory: the stats page and an item's lines",
       [] {
         standat(beforechest);
         bigplayer();
         goods.Inventorys = Inventory{};
         addItem(6);
         for (int id = 1; id <= 10; ++id) addItem(id);
       },
       "300 click 80 100\n+300 move 200 50\n+300 end\n", [] { pausegame(); },
       {"Backdrop.bmp", "Pausemenu.bmp"}},
      {"inventory: the magic page",
       [] {
         standat(beforechest);
         bigplayer();
       },
       "300 move 700 600\n+300 end\n", [] { pausegame(); }, {"Backdrop.bmp", "Pausemenu.bmp"},
       {places::at(places::inventory_spelllist)}},
      {"barter: the longest name offered",
       [] {
         standat(beforemerchant);
         goods.Inventorys = Inventory{};
         addItem(6);  // not a weapon: the longest name of all
         for (int id = 1; id <= 10; ++id) addItem(id);
         data.Players.gold = 0;
       },
       "300 move 320 130\n+300 click 320 130\n+300 end\n", [] { barternow(); },
       {"Backdrop.bmp", "barter.bmp"}},
      {"barter: too dear",
       [] {
         people.NPCs[MERCHANT].items[0] = 6;
         standat(beforemerchant);
         data.Players.gold = 0;
       },
       "300 move 500 130\n+300 click 500 130\n+300 end\n", [] { barternow(); },
       {"Backdrop.bmp", "barter.bmp"}},
      {"chest: the longest name",
       [] {
         goods.Chests[1].items[0] = 6;
         standat(beforechest);
       }, "300 move 200 40\n+300 end\n",
       [] { chestload(); }, {"Backdrop.bmp", "Chest.bmp"}},
      {"chest: a full pack",
       [] {
         standat(beforechest);
         while (goods.Inventorys.count < PACK) addItem(7);
       },
       "300 move 200 40\n+300 click 200 40\n+300 end\n", [] { chestload(); }, {"Backdrop.bmp", "Chest.bmp"}},
      {"forge: the longest weapon and its price",
       [] {
         standat(beforechest);
         data.Players.skills[Craft] = 100;
         data.Players.gold = 99999999;
       },
       "300 move 400 240\n+300 click 400 240\n+300 end\n", [] { forge(); }, {"Backdrop.bmp", "Craft.bmp"}},
      {"journal: full entries",
       [] {
         standat(beforechest);
         std::string entry;
         while (entry.size() < 480) entry += "Wandering west of Moonlake ";
         for (int k = 0; k < 4; ++k) updatejournal(entry.c_str());
       },
       "300 move 700 700\n+300 end\n", [] { open_journal(0); }, {"Backdrop.bmp", "journal.bmp"}},
      {"save: the longest slot rows",
       [] {
         standat(beforechest);
         bigplayer();
         for (int d = 0; d < 10; ++d) {
           testsupport::runscript("0 tap " + std::to_string(d) + " 100\n+100 end\n");
           savegame();
         }
         headless::clear_script();
       },
       "300 move 700 700\n+300 end\n", [] { savegame(); }, {"Backdrop.bmp", "saveg.bmp"}},
      {"load: empty and damaged slots",
       [] {
         testsupport::runscript("0 tap 5 100\n+100 end\n");
         savegame();
         savegame();
         headless::clear_script();
         testsupport::writefile("Save5.svg", "short");
       },
       "300 move 700 700\n+300 end\n", [] { loadgame(); }, {"Menu.bmp", "saveg.bmp"}},
      {"password: the longest word", [] { standat(beforechest); },
       "300 type wwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n+1000 end\n", [] { openPDoor(); },
       {"Backdrop.bmp", "pword.bmp"}},
      {"level-up",
       [] {
         standat(beforechest);
         data.Players.level = 9998;
       },
       "300 move 500 500\n+300 end\n", [] { levelup(); }, {"Backdrop.bmp", "levelup.bmp"}},
      {"conversation: the topics and a text shown",
       [this] {
         standat(beforemerchant);
         setfield(dialogue.Topics[5].name, longest_.topic);
         dialogue.Topics[5].npcType = npctype::merchant;
       },
       "300 type ask work\n+50 tap ENTER\n+600 end\n", [] { conversation(MERCHANT); }, {"Backdrop.bmp"}},
      {"conversation: the longest line typed", [] { standat(beforemerchant); },
       "300 type " + std::string(26, 'w') + "\n+1000 end\n", [] { conversation(MERCHANT); }, {"Backdrop.bmp"}},
      {"play: a door's label and the clock",
       [] {
         world.CurCell = 0;
         data.Players.posX = 7 * TILE + 25;
         data.Players.posY = 5 * TILE + 25;  // on the door to the cellar
         loadcell();
         placeview();
         updatetile();
         world.hours = 12, world.minutes = 59, world.pm = 1;
       },
       "100 end\n", [] { frame(); }, {"Backdrop.bmp"},
       {places::at(places::view)}},
      {"main menu: the banner and the credit line", nullptr, "300 move 700 600\n+300 end\n",
       [] { mainmenu(); }, {"Menu.bmp"}},
  };
  for (const Screen& s : screens) check(s);
}

}  // namespace
