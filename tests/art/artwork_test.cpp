// The generated artwork and sounds in the run folder: every file the game loads is there at
// its size; every panel has its buttons, arrows, rows and slots exactly on the rectangles the
// screens click, and dark or light ground where the game writes; the ground tiles show walls
// on exactly the sides the move test closes; the loops meet their start; the intro ends.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "../../tools/art/canvas.h"
#include "shell/places.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "world/world.h"

namespace {

using art::Rgb;
namespace pal = art::pal;
using places::Kind;

std::string inrun(const std::string& name) { return std::string(ZEDOZA_RUNDIR) + "/" + name; }

struct BitmapDeleter {
  void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Picture = std::unique_ptr<BITMAP, BitmapDeleter>;

Picture picture(const std::string& name) { return Picture(load_bitmap(inrun(name).c_str(), nullptr)); }

Rgb at(BITMAP* b, int x, int y) {
  int c = getpixel(b, x, y);
  return {getr(c), getg(c), getb(c)};
}
bool transparent(BITMAP* b, int x, int y) { return at(b, x, y) == art::MAGENTA; }

// Share of the non-transparent pixels of a w x h frame.
double filled(BITMAP* b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += !transparent(b, x, y);
  return double(n) / (w * h);
}

class ArtworkTest : public GameTest {};

// --- every file, at its size ---

struct Expected {
  const char* file;
  int w, h;
};

// Sheets hold 4 frames a row at the frame sizes the game cuts by, with rows for every frame
// the game or the default world uses; panels are sized for where the game draws them.
const Expected sizes[] = {
    {"Kavrtiles1.bmp", 320, 1120}, {"Statics.bmp", 320, 480},   {"Activates.bmp", 320, 800},
    {"npcs.bmp", 120, 120},        {"Blood.bmp", 320, 80},      {"mattack.bmp", 320, 80},
    {"spellhit.bmp", 320, 320},    {"spells.bmp", 80, 80},      {"Loadarrow.bmp", 120, 60},
    {"TestPlayer.bmp", 30, 30},    {"Block.bmp", 30, 30},       {"Items.bmp", 240, 1500},
    {"Hheads.bmp", 108, 31},       {"Eheads.bmp", 108, 31},     {"Oheads.bmp", 108, 31},
    {"Dheads.bmp", 108, 31},       {"GEheads.bmp", 108, 31},    {"FHheads.bmp", 108, 31},
    {"FEheads.bmp", 108, 31},      {"FOheads.bmp", 108, 31},    {"FDheads.bmp", 108, 31},
    {"FGEheads.bmp", 108, 31},     {"Torso.bmp", 340, 54},      {"FTorso.bmp", 340, 54},
    {"Legs.bmp", 248, 116},        {"feet.bmp", 248, 23},       {"Weapons.bmp", 340, 282},
    {"Shields.bmp", 448, 94},      {"ammo.bmp", 340, 84},       {"Health.bmp", 103, 15},
    {"Mouse.bmp", 20, 20},         {"steal.bmp", 60, 62},       {"Slider.bmp", 10, 20},
    {"Quorvel0.bmp", 640, 200},    {"Quorvel1.bmp", 640, 200},  {"Quorvel2.bmp", 640, 200},
    {"Quorvel3.bmp", 640, 200},    {"Quorvel4.bmp", 640, 200},  {"Loading.bmp", 814, 608},
};

TEST_F(ArtworkTest, EveryPictureIsThereAtItsSize) {
  std::vector<Expected> all(std::begin(sizes), std::end(sizes));
  for (const places::Panel& p : places::panels) all.push_back({p.file, p.w, p.h});
  for (const Expected& e : all) {
    Picture b = picture(e.file);
    ASSERT_TRUE(b) << e.file << " missing or not a picture Allegro loads";
    EXPECT_EQ(b->w, e.w) << e.file;
    EXPECT_EQ(b->h, e.h) << e.file;
  }
  // The panels that are only drawn fit on the screen where they are drawn.
  for (const places::Panel& p : places::panels) {
    EXPECT_LE(p.x + p.w, 1024) << p.file;
    EXPECT_LE(p.y + p.h, 768) << p.file;
  }
}

TEST_F(ArtworkTest, EverySoundIsThereAsTheGameLoadsIt) {
  struct Sound {
    const char* file;
    double min, max;  // seconds
  };
  const Sound sounds[] = {
      {"footstep.wav", 0.05, 1},  {"spellcast.wav", 0.2, 2}, {"hit.wav", 0.1, 1},     {"swing.wav", 0.1, 1},
      {"door.wav", 0.3, 2},       {"armor.wav", 0.1, 1.5},   {"dmgspell.wav", 0.2, 2}, {"mine.wav", 0.2, 2},
      {"mineyay.wav", 0.2, 2},    {"splash.wav", 1, 6},      {"yinyang.wav", 20, 60},  {"dungeon.wav", 20, 60},
      {"kesh.wav", 20, 60},
  };
  for (const Sound& s : sounds) {
    SAMPLE* smp = load_sample(inrun(s.file).c_str());
    ASSERT_NE(smp, nullptr) << s.file;
    EXPECT_EQ(smp->freq, 22050) << s.file;
    EXPECT_EQ(smp->bits, 16) << s.file;
    EXPECT_FALSE(smp->stereo) << s.file;
    double secs = double(smp->len) / smp->freq;
    EXPECT_GE(secs, s.min) << s.file;
    EXPECT_LE(secs, s.max) << s.file;
    // Not silent.
    const uint16_t* d = static_cast<const uint16_t*>(smp->data);
    int peak = 0;
    for (unsigned long i = 0; i < smp->len; ++i) peak = std::max(peak, std::abs(int(d[i]) - 32768));
    EXPECT_GT(peak, 8000) << s.file;
    destroy_sample(smp);
  }
}

// A loop's last sample leads into its first as smoothly as any two neighbours inside it.
TEST_F(ArtworkTest, MusicLoopsMeetTheirStart) {
  for (const char* f : {"yinyang.wav", "dungeon.wav", "kesh.wav"}) {
    SAMPLE* smp = load_sample(inrun(f).c_str());
    ASSERT_NE(smp, nullptr) << f;
    const uint16_t* d = static_cast<const uint16_t*>(smp->data);
    std::vector<int> steps;
    for (unsigned long i = 1; i < smp->len; ++i) steps.push_back(std::abs(int(d[i]) - int(d[i - 1])));
    std::sort(steps.begin(), steps.end());
    int typical = steps[steps.size() * 99 / 100];
    int seam = std::abs(int(d[0]) - int(d[smp->len - 1]));
    EXPECT_LE(seam, typical) << f << ": the loop jumps where it wraps";
    // And the seam is not a silence either: the music plays on across it.
    int level = 0;
    for (unsigned long i = smp->len - 2205; i < smp->len; ++i) level = std::max(level, std::abs(int(d[i]) - 32768));
    EXPECT_GT(level, 1000) << f;
    destroy_sample(smp);
  }
}

// --- the panels: every place on its rectangle ---

bool isborder(Rgb c, bool quiet) {
  return quiet ? c == pal::rowedge : (c == pal::edgelit || c == pal::edgedark);
}
bool anyborder(Rgb c) { return c == pal::rowedge || c == pal::edgelit || c == pal::edgedark; }

// Inside another bordered place of the same panel (whose border may touch this one's).
bool inother(const places::Place& self, int sx, int sy) {
  for (const places::Place& q : places::table)
    if (&q != &self && std::strcmp(q.file, self.file) == 0 && places::bordered(q.kind) && sx >= q.x0 &&
        sx <= q.x1 && sy >= q.y0 && sy <= q.y1)
      return true;
  return false;
}

TEST_F(ArtworkTest, EveryPlaceLiesOnItsRectangle) {
  for (const places::Panel& pn : places::panels) {
    Picture b = picture(pn.file);
    ASSERT_TRUE(b) << pn.file;
    for (const places::Place& p : places::table) {
      if (std::strcmp(p.file, pn.file) != 0) continue;
      SCOPED_TRACE(std::string(p.file) + ": " + p.label);
      int x0 = p.x0 - pn.x, y0 = p.y0 - pn.y, x1 = p.x1 - pn.x, y1 = p.y1 - pn.y;
      ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 < b->w && y1 < b->h) << "the place does not fit its panel";
      if (p.kind == Kind::Spot) continue;  // the game's alone: the artwork shows nothing there
      if (p.kind == Kind::Clear) {
        int opaque = 0;
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) opaque += !transparent(b.get(), x, y);
        EXPECT_EQ(opaque, 0);
        continue;
      }
      if (p.kind == Kind::Dark || p.kind == Kind::Light) {
        double sum = 0;
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) { Rgb c = at(b.get(), x, y); sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
        double mean = sum / ((x1 - x0 + 1) * (y1 - y0 + 1));
        if (p.kind == Kind::Dark) {
          EXPECT_LT(mean, 70) << "white text would not read here";
        } else {
          EXPECT_GT(mean, 150) << "black text would not read here";
        }
        // The words here are the game's own: the picture writes none of its own under them.
        int letters = 0;
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            Rgb c = at(b.get(), x, y);
            letters += c == pal::text || c == pal::textdim;
          }
        EXPECT_EQ(letters, 0) << "the picture writes words where the game writes its own";
        continue;
      }
      bool quiet = places::quietborder(p.kind);
      // The border is the rectangle's outermost pixels...
      int wrong = 0;
      for (int x = x0; x <= x1; ++x) wrong += !isborder(at(b.get(), x, y0), quiet) + !isborder(at(b.get(), x, y1), quiet);
      for (int y = y0; y <= y1; ++y) wrong += !isborder(at(b.get(), x0, y), quiet) + !isborder(at(b.get(), x1, y), quiet);
      EXPECT_EQ(wrong, 0) << "border not on the rectangle";
      // ...and nothing like it lies just outside (where another place does not begin).
      int outside = 0;
      auto ring = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= b->w || y >= b->h || inother(p, x + pn.x, y + pn.y)) return;
        outside += anyborder(at(b.get(), x, y));
      };
      for (int x = x0 - 1; x <= x1 + 1; ++x) ring(x, y0 - 1), ring(x, y1 + 1);
      for (int y = y0; y <= y1; ++y) ring(x0 - 1, y), ring(x1 + 1, y);
      EXPECT_EQ(outside, 0) << "the drawn border is larger than the rectangle";
      // Inside: something that is neither border nor transparent, and for buttons their label,
      // for arrows their glyph.
      Rgb centre = at(b.get(), (x0 + x1) / 2, (y0 + y1) / 2);
      EXPECT_FALSE(centre == art::MAGENTA || anyborder(centre));
      bool labelled = false, glyph = false;
      for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x) {
          labelled = labelled || at(b.get(), x, y) == pal::text;
          glyph = glyph || at(b.get(), x, y) == pal::goldlit;
        }
      if (p.kind == Kind::Button) {
        EXPECT_TRUE(labelled) << "no label";
      }
      if (p.kind == Kind::Up || p.kind == Kind::Down || p.kind == Kind::Left || p.kind == Kind::Right) {
        EXPECT_TRUE(glyph) << "no arrow";
      }
    }
  }
}

// The class screen as the game draws it on the generated panel: every letter of the eleven
// lines lies inside a row, clear of its border, and a click in the middle of a row chooses
// that row's class.
TEST_F(ArtworkTest, TheClassLinesSitInsideTheRowsThatChooseThem) {
  using namespace game;
  shell.buffer = create_bitmap(1024, 768);
  struct Load {
    BITMAP** into;
    const char* file;
  } loads[] = {{&shell.chara, "Chara.bmp"},     {&shell.pointer, "Mouse.bmp"},
               {&shell.noyes, "noyes.bmp"},     {&shell.heads[0], "Hheads.bmp"},
               {&shell.heads[1], "Eheads.bmp"}, {&shell.heads[2], "Oheads.bmp"},
               {&shell.heads[3], "Dheads.bmp"}, {&shell.heads[4], "GEheads.bmp"},
               {&shell.equips[1], "Torso.bmp"}, {&shell.equips[2], "Legs.bmp"},
               {&shell.equips[3], "feet.bmp"},  {&shell.equips[4], "Weapons.bmp"}};
  for (const Load& l : loads) ASSERT_TRUE(*l.into = loadpicture(inrun(l.file).c_str())) << l.file;
  std::vector<places::Place> rows;
  for (const places::Place& p : places::table)
    if (std::strcmp(p.file, "Chara.bmp") == 0 && p.kind == Kind::Row) rows.push_back(p);
  ASSERT_EQ(rows.size(), 11u);
  // A man of the first race, then the given step on the class screen: the class chosen, or
  // -1 when the screen still waits.
  auto create = [](const std::string& step) {
    testsupport::runscript("300 type C\n+20 tap ENTER 20\n+50 type m\n+300 click 500 200\n"
                           "+300 click 600 420\n+300 " + step + "\n+300 end\n");
    try {
      return newgame() == 1 ? static_cast<int>(data.Players.classIndex) : -2;
    } catch (const headless::ScriptEnd&) {
      return -1;
    }
  };
  ASSERT_EQ(create("move 100 100"), -1);
  BITMAP* f = headless::last_frame();
  ASSERT_TRUE(f);
  const int white = makecol(255, 255, 255);
  int letters = 0, outside = 0;
  std::string first;  // where the first letter outside a row is
  for (int y = 400; y < 560; ++y)
    for (int x = 312; x < 712; ++x) {
      if (getpixel(f, x, y) != white) continue;
      ++letters;
      bool inside = false;
      for (const places::Place& r : rows)
        inside = inside || (r.x0 < x && x < r.x1 && r.y0 < y && y < r.y1);
      if (!inside && outside++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
    }
  EXPECT_GT(letters, 11 * 100);
  EXPECT_EQ(outside, 0) << "letters outside the rows or on their borders, the first at " << first;
  for (int k = 0; k < 11; ++k) {
    const places::Place& r = rows[static_cast<std::size_t>(k)];
    int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    std::string click = "click " + std::to_string(cx) + " " + std::to_string(cy);
    EXPECT_EQ(create(click), k) << r.label;
  }
}

// The up arrow of the options points up and the down arrow down: the glyph is wider at the
// bottom of an up arrow than at its top.
TEST_F(ArtworkTest, ArrowsPointTheirWay) {
  for (const places::Place& p : places::table) {
    if (p.kind != Kind::Up && p.kind != Kind::Down && p.kind != Kind::Left && p.kind != Kind::Right) continue;
    const places::Panel* pn = nullptr;
    for (const places::Panel& q : places::panels)
      if (std::strcmp(q.file, p.file) == 0) pn = &q;
    ASSERT_NE(pn, nullptr);
    Picture b = picture(p.file);
    ASSERT_TRUE(b);
    bool vertical = p.kind == Kind::Up || p.kind == Kind::Down;
    auto count = [&](int k) {  // glyph pixels on line k (row or column) inside the border
      int n = 0;
      for (int u = (vertical ? p.x0 : p.y0) + 1; u < (vertical ? p.x1 : p.y1); ++u)
        n += vertical ? at(b.get(), u - pn->x, k - pn->y) == pal::goldlit : at(b.get(), k - pn->x, u - pn->y) == pal::goldlit;
      return n;
    };
    int first = count((vertical ? p.y0 : p.x0) + 2), last = count((vertical ? p.y1 : p.x1) - 2);
    bool tipfirst = p.kind == Kind::Up || p.kind == Kind::Left;
    EXPECT_LT(tipfirst ? first : last, tipfirst ? last : first) << p.file << ": " << p.label;
  }
}

// --- the sheets ---

// The ground shows a wall on a side exactly when the move test refuses a step out that way:
// a band along a walled side differs clearly from the floor in the middle of the tile.
TEST_F(ArtworkTest, GroundTilesShowTheirWallsOnTheSidesTheMoveTestCloses) {
  Picture t = picture("Kavrtiles1.bmp");
  ASSERT_TRUE(t);
  auto mean = [&](int f, int x0, int y0, int x1, int y1) {
    double r = 0, g = 0, bl = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++n) {
        Rgb c = at(t.get(), (f % 4) * 80 + x, (f / 4) * 80 + y);
        r += c.r, g += c.g, bl += c.b;
      }
    return Rgb{int(r / n), int(g / n), int(bl / n)};
  };
  auto distance = [](Rgb a, Rgb b) { return std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b))); };
  for (int f = 0; f < 56; ++f) {
    if (game::groundsolid(f)) continue;
    Rgb floor = mean(f, 28, 28, 51, 51);
    // The band 2..9 pixels in from each side, along its middle.
    const struct {
      int d, x0, y0, x1, y1;
    } sides[] = {{1, 70, 28, 77, 51}, {2, 2, 28, 9, 51}, {3, 28, 70, 51, 77}, {4, 28, 2, 51, 9}};
    for (const auto& s : sides) {
      double d = distance(mean(f, s.x0, s.y0, s.x1, s.y1), floor);
      if (game::groundwalls(f, s.d)) {
        EXPECT_GT(d, 60) << "frame " << f << " side " << s.d << " should show a wall";
      } else {
        EXPECT_LT(d, 45) << "frame " << f << " side " << s.d << " should show no wall";
      }
    }
  }
}

// Frames that something in the world stands for are drawn; "nothing" frames are empty.
TEST_F(ArtworkTest, EveryFrameInUseShowsSomething) {
  struct Sheet {
    const char* file;
    int w, h, first, last;
    bool emptyzero;
  };
  const Sheet sheets[] = {
      {"Statics.bmp", 80, 80, 1, 23, true},   {"Activates.bmp", 80, 80, 1, 38, true},
      {"npcs.bmp", 30, 30, 0, 15, false},     {"Items.bmp", 60, 60, 0, 99, false},
      {"Weapons.bmp", 85, 94, 1, 9, true},    {"Shields.bmp", 112, 94, 1, 2, true},
      {"ammo.bmp", 85, 84, 1, 1, true},       {"Torso.bmp", 85, 54, 0, 3, false},
      {"FTorso.bmp", 85, 54, 0, 3, false},    {"Legs.bmp", 62, 116, 0, 2, false},
      {"feet.bmp", 62, 23, 0, 2, false},      {"Hheads.bmp", 27, 31, 0, 2, false},
      {"FGEheads.bmp", 27, 31, 0, 2, false},  {"spells.bmp", 20, 20, 0, 15, false},
      {"spellhit.bmp", 80, 80, 0, 15, false}, {"Blood.bmp", 80, 80, 0, 3, false},
      {"mattack.bmp", 80, 80, 0, 3, false},   {"Loadarrow.bmp", 30, 30, 0, 6, false},
  };
  for (const Sheet& s : sheets) {
    Picture b = picture(s.file);
    ASSERT_TRUE(b) << s.file;
    if (s.emptyzero) {
      EXPECT_EQ(filled(b.get(), 0, 0, s.w, s.h), 0) << s.file << " frame 0 should be empty";
    }
    for (int f = s.first; f <= s.last; ++f)
      EXPECT_GT(filled(b.get(), (f % 4) * s.w, (f / 4) * s.h, s.w, s.h), 0.02) << s.file << " frame " << f;
  }
}

// Statics that stop a step stand up from the ground: they cover a good part of their tile.
// The fence (20) runs east-west: its rail reaches both side edges and neither the top nor the
// bottom edge, so fences in a row join and the way across them looks open.
TEST_F(ArtworkTest, BlockingStaticsLookSolidAndTheFenceRunsEastWest) {
  Picture s = picture("Statics.bmp");
  ASSERT_TRUE(s);
  for (int f = 1; f < 24; ++f) {
    bool blocks = false;
    for (int d = 1; d <= 4; ++d) blocks = blocks || game::staticblocks(f, d);
    if (blocks) {
      EXPECT_GT(filled(s.get(), (f % 4) * 80, (f / 4) * 80, 80, 80), 0.2) << "static " << f;
    }
  }
  const int ox = (20 % 4) * 80, oy = (20 / 4) * 80;
  EXPECT_FALSE(game::staticblocks(20, 1) || game::staticblocks(20, 2));
  EXPECT_TRUE(game::staticblocks(20, 3) && game::staticblocks(20, 4));
  bool west = false, east = false;
  for (int y = 0; y < 80; ++y) west = west || !transparent(s.get(), ox, oy + y), east = east || !transparent(s.get(), ox + 79, oy + y);
  EXPECT_TRUE(west && east);
  EXPECT_EQ(filled(s.get(), ox, oy, 80, 8), 0);
  EXPECT_EQ(filled(s.get(), ox, oy + 72, 80, 8), 0);
}

// Things cast a shadow (down and to the right, speckled) exactly when they stop a step, so
// what looks in the way is in the way: statics by the move test's static column, furniture
// and the like by its activator column.
TEST_F(ArtworkTest, WhatCastsAShadowIsWhatBlocks) {
  const Rgb shadow{16, 14, 20};
  auto shaded = [&](BITMAP* b, int f) {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (at(b, (f % 4) * 80 + x, (f / 4) * 80 + y) == shadow) return true;
    return false;
  };
  Picture s = picture("Statics.bmp"), a = picture("Activates.bmp");
  ASSERT_TRUE(s && a);
  for (int f = 1; f < 24; ++f) {
    bool blocks = false;
    for (int d = 1; d <= 4; ++d) blocks = blocks || game::staticblocks(f, d);
    EXPECT_EQ(shaded(s.get(), f), blocks) << "static " << f;
  }
  // Activators other than people and horses (those are drawn by the game, not into the cell).
  for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27})
    EXPECT_EQ(shaded(a.get(), t), game::activatorblocks(t)) << "activator " << t;
}

// The bar sheet: a frame, then a red and a blue column the full height of the bar; the
// pointer's tip is its top-left pixel, where the game puts the mouse.
TEST_F(ArtworkTest, BarColumnsAndPointerTip) {
  Picture h = picture("Health.bmp"), m = picture("Mouse.bmp");
  ASSERT_TRUE(h && m);
  Rgb red = at(h.get(), 101, 7), blue = at(h.get(), 102, 7);
  EXPECT_GT(red.r, 2 * red.b);
  EXPECT_GT(blue.b, 2 * blue.r);
  for (int y = 0; y < 15; ++y) EXPECT_FALSE(transparent(h.get(), 101, y) || transparent(h.get(), 102, y));
  EXPECT_FALSE(transparent(m.get(), 0, 0));
}

// The player's figure and the sword frames are turned by the game in 45-degree steps inside
// their own square: nothing may stick out past the circle that fits the square.
TEST_F(ArtworkTest, TurnedPicturesStayInsideTheirCircle) {
  struct Turned {
    const char* file;
    int w, frames;
  };
  for (const Turned& t : {Turned{"TestPlayer.bmp", 30, 1}, Turned{"Block.bmp", 30, 1}, Turned{"Loadarrow.bmp", 30, 7},
                          Turned{"mattack.bmp", 80, 4}}) {
    Picture b = picture(t.file);
    ASSERT_TRUE(b) << t.file;
    for (int f = 0; f < t.frames; ++f) {
      int outside = 0;
      for (int y = 0; y < t.w; ++y)
        for (int x = 0; x < t.w; ++x) {
          double r = std::hypot(x + 0.5 - t.w / 2.0, y + 0.5 - t.w / 2.0);
          if (r > t.w / 2.0 + 0.5) outside += !transparent(b.get(), (f % 4) * t.w + x, (f / 4) * t.w + y);
        }
      EXPECT_EQ(outside, 0) << t.file << " frame " << f;
    }
  }
}

// --- the intro ---

TEST_F(ArtworkTest, IntroIsBesideTheGameAndEndsWithoutADisplay) {
  std::string prog = inrun("ulvomir.exe");
  struct stat st;
  ASSERT_EQ(stat(prog.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // The watchdog of `timeout` only guards this test; the intro itself ends at once here.
  int status = std::system(("env -u DISPLAY timeout 30 " + prog + " > /dev/null 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
