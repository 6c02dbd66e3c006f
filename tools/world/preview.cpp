// Drawing cells to PNG files: the ground, static and activator layers as the cell builder
// draws them, people and horses where they stand, and labels for the references.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "worldpreview.h"
#include "worldtext.h"
#include "worldwalk.h"

namespace worldkit {

namespace {

// Turns each usable cell of a world into one PNG file. preview starts the picture library, loads
// the four sheets once, then takes the cells in number order: drawcell paints a bitmap, encodepng
// turns it into bytes in memory, and writeall puts them on disk. Pictures are taken from the
// sheets through frame, and when it returns false the caller paints a coloured block instead, so a
// run works with all, some or none of the sheets. Sheets owns its bitmaps and frees them on every
// return from preview; a copy of it would free them twice.
struct Sheets {
  BITMAP* tiles = nullptr;
  BITMAP* statics = nullptr;
  BITMAP* activators = nullptr;
  BITMAP* people = nullptr;
  ~Sheets() {
    for (BITMAP* b : {tiles, statics, activators, people})
      if (b) destroy_bitmap(b);
  }
};

// A null result is an ordinary outcome here: frame returns false for a null sheet, which sends the
// caller to its coloured blocks.
BITMAP* sheet(const std::string& dir, const char* name) {
  if (dir.empty()) return nullptr;
  std::string path = dir + "/" + name;
  // Only a regular file: opening a FIFO would wait for a writer.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // The game's own reader: a picture too large to make or damaged is refused as the game
  // refuses it, and the cell is drawn in colour blocks.
  return game::loadpicture(path.c_str());
}

// Frame f of a sheet of 4 frames a row, if the sheet holds it.
bool frame(BITMAP* dst, BITMAP* src, int f, int size, int x, int y, bool masked) {
  // Frames count from 0 along the rows. With size 30, frame 5 is column 1 of row 1, so it is cut
  // from (30, 30).
  if (!src || f < 0) return false;
  int sx = (f % 4) * size, sy = (f / 4) * size;
  // A frame that lies only partly on the sheet is refused, not clipped, so a sheet that is too
  // short gives blocks for its missing frames.
  if (sx + size > src->w || sy + size > src->h) return false;
  // The masked copy skips pixels in the library's transparent colour, which keeps the layers
  // already drawn visible around a static or a person.
  if (masked)
    masked_blit(src, dst, sx, sy, x, y, size, size);
  else
    blit(src, dst, sx, sy, x, y, size, size);
  return true;
}

// The order matters: 35, 36, 37, 41, 42 and 43 also fall in the range 28 to 54 and must be matched
// before it. Numbers that match nothing, such as 1 to 9, end as wooden floor.
int groundcolour(int f) {
  if (f == 24) return makecol(30, 60, 160);                   // water
  if (f == 25) return makecol(90, 80, 70);                    // rock
  if (f == 26) return makecol(200, 60, 20);                   // lava
  if (f == 27) return makecol(25, 25, 30);                    // solid stone
  if (f == 0 || f == 19 || f == 41) return makecol(70, 140, 60);  // grass
  if (f == 42) return makecol(50, 100, 45);                   // forest floor
  if (f == 11 || f == 43) return makecol(140, 110, 70);       // road, mud
  if (f == 12) return makecol(210, 190, 130);                 // sand
  if (f == 16 || f == 10) return makecol(150, 150, 140);      // cobbles, flagstones
  if (f == 35) return makecol(130, 40, 50);                   // carpet
  if (f == 36) return makecol(120, 90, 50);                   // tilled
  if (f == 37) return makecol(160, 120, 70);                  // bridge
  if (f >= 28 && f <= 54) return makecol(100, 100, 110);      // dungeon floor
  return makecol(170, 130, 80);                               // wooden floor
}

// The black box is sized for a font 8 pixels wide: "chest" gives w = 40 and a box from x to x +
// 41. The -1 leaves the text background undrawn, so the box shows through.
void label(BITMAP* b, int x, int y, int colour, const std::string& text) {
  int w = static_cast<int>(text.size()) * 8;
  rectfill(b, x, y, x + w + 1, y + 9, makecol(0, 0, 0));
  textprintf_ex(b, font, x + 1, y + 1, colour, -1, "%s", text.c_str());
}

// Short names of the statics (docs/artwork.md), for the colour blocks.
const char* staticname(int s) {
  static const char* const names[] = {"",       "boulder", "flowers", "rug",    "pebbles", "grass",
                                      "torch",  "puddle",  "table",   "barrel", "bones",   "shelf",
                                      "crates", "mushroom", "pillar", "well",   "sign",    "cobweb",
                                      "stump",  "statue",  "fence",   "hedge",  "candles", "hay"};
  // Null tells drawcell to print the number instead, so a static 30 is labelled "s30". The table's
  // own length sets the limit, so a name added at its end needs no other change here.
  return s >= 0 && s < static_cast<int>(sizeof names / sizeof names[0]) ? names[s] : nullptr;
}

// The password and quest doors are tested before isdoor, so they keep their own words even where
// isdoor holds for them too. On null the caller prints "a" and the number.
const char* actcode(int a) {
  if (game::isbed(a)) return "bed";
  if (a == 3) return "stool";
  if (a == game::act::chest) return "chest";
  if (a == game::act::ore) return "ore";
  if (a == game::act::tree) return "tree";
  if (a == game::act::forge) return "forge";
  if (a == 20 || a == 21) return "bedroll";
  if (a == game::act::passworddoor) return "word";
  if (a == game::act::questdoor) return "quest";
  if (game::isdoor(a)) return "door";
  return nullptr;
}

// libpng hands over the file in pieces, so each call must append. The pointer it gives back is the
// string that encodepng registered.
void appendbytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// The picture as the bytes of a PNG file; false when it cannot be made.
bool encodepng(BITMAP* b, std::string* out) {
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The row buffer is built before setjmp on purpose: an error in libpng jumps back there without
  // running destructors, and a vector created after that point could leak.
  std::vector<png_byte> row(static_cast<std::size_t>(b->w) * 3);
  // Any later libpng error lands here a second time with setjmp returning nonzero, so one branch
  // cleans up for failed creation and failed writing alike. After such a failure the output string
  // may hold part of a file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendbytes, nullptr);
  png_set_IHDR(png, info, b->w, b->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < b->h; ++y) {
    for (int x = 0; x < b->w; ++x) {
      // getr, getg and getb unpack a pixel by the current colour depth, so this relies on preview
      // having set 32 bits before creating the bitmap.
      int c = getpixel(b, x, y);
      row[x * 3] = static_cast<png_byte>(getr(c));
      row[x * 3 + 1] = static_cast<png_byte>(getg(c));
      row[x * 3 + 2] = static_cast<png_byte>(getb(c));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The caller must pass a cell whose area is not 0, since the width is used as a divisor. Ground,
// statics and activators are separate passes so that a block or label reaching past its tile is
// not covered by the neighbour's ground.
void drawcell(BITMAP* b, const World& w, int id, const Sheets& s, bool labels) {
  const Cell& c = w.cells[id];
  const int W = c.width, area = cellarea(c);
  const int white = makecol(255, 255, 255), yellow = makecol(255, 230, 80);
  clear_to_color(b, makecol(0, 0, 0));
  for (int t = 0; t < area; ++t) {
    // The operators bind left to right, so the column or row is found first and then scaled to
    // pixels. In a cell 5 wide, tile 7 is column 2, row 1.
    int x = t % W * game::TILE, y = t / W * game::TILE;
    int g = c.tileMap[t];
    if (!frame(b, s.tiles, g, game::TILE, x, y, false)) {
      rectfill(b, x, y, x + 79, y + 79, groundcolour(g));
      int wall = makecol(60, 35, 15);
      // Walls are added only to the colour blocks, as strips 6 pixels thick along the sides that
      // groundwalls reports for this ground.
      if (game::groundwalls(g, NORTH)) rectfill(b, x, y, x + 79, y + 5, wall);
      if (game::groundwalls(g, SOUTH)) rectfill(b, x, y + 74, x + 79, y + 79, wall);
      if (game::groundwalls(g, WEST)) rectfill(b, x, y, x + 5, y + 79, wall);
      if (game::groundwalls(g, EAST)) rectfill(b, x + 74, y, x + 79, y + 79, wall);
    }
  }
  for (int t = 0; t < area; ++t) {
    int x = t % W * game::TILE, y = t / W * game::TILE;
    int st = c.staticMap[t];
    if (st != 0 && !frame(b, s.statics, st, game::TILE, x, y, true)) {
      // One sideways and one vertical direction are enough to give a dark block to a fence, which
      // stops steps along one axis only.
      bool blocks = game::staticblocks(st, EAST) || game::staticblocks(st, NORTH);
      rectfill(b, x + 20, y + 20, x + 59, y + 59, blocks ? makecol(60, 60, 60) : makecol(120, 170, 90));
      const char* n = staticname(st);
      label(b, x + 22, y + 36, white, n ? n : "s" + std::to_string(st));
    }
  }
  for (int t = 0; t < area; ++t) {
    int x = t % W * game::TILE, y = t / W * game::TILE;
    int a = c.activatorMap[t];
    int32_t ref = c.refMap[t];
    if (a == 0) {
      // A reference can stand on a tile without an activator, and this label is then its only
      // trace in the picture. Reference 0 is left unlabelled.
      if (ref && labels) label(b, x + 2, y + 68, yellow, "d" + std::to_string(ref));
      continue;
    }
    if (game::isplacement(a)) {
      // A reference outside the records leaves n null. The placement is then drawn as a body,
      // while its label still shows the number as stored.
      const NPC* n = ref >= 0 && ref < RECORDS ? &w.npcs[ref] : nullptr;
      // Someone with no health left is drawn as a body even on a live placement. The body is frame
      // a + 1, so placement 11 uses frame 12.
      bool alive = game::islivetype(a) && n && n->health > 0;
      if (alive) {
        if (!s.people || !n || !frame(b, s.people, n->type, 30, x + 25, y + 25, true))
          circlefill(b, x + 40, y + 40, 14, n && n->hostility == 1 ? makecol(200, 30, 30) : makecol(40, 90, 220));
      } else if (!frame(b, s.activators, a + 1, game::TILE, x, y, true)) {
        rectfill(b, x + 15, y + 50, x + 65, y + 62, makecol(110, 90, 80));
      }
      if (labels) {
        std::string name;
        if (n) plaintext(n->name, sizeof n->name, &name);
        label(b, x + 2, y + 2, white, "n" + std::to_string(ref));
        // Nine characters take 72 pixels, which keeps the box between x + 2 and x + 75, inside the
        // tile.
        if (!name.empty()) label(b, x + 2, y + 68, white, name.substr(0, 9));
      }
      continue;
    }
    if (a == game::act::horseleft || a == game::act::horseright) {
      if (!frame(b, s.activators, a, game::TILE, x, y, true))
        rectfill(b, x + 5, y + 25, x + 74, y + 55, makecol(120, 80, 40));
      continue;
    }
    if (!frame(b, s.activators, a, game::TILE, x, y, true)) {
      rectfill(b, x + 10, y + 10, x + 69, y + 69, makecol(150, 100, 40));
      const char* code = actcode(a);
      label(b, x + 12, y + 30, white, code ? code : "a" + std::to_string(a));
    }
    if (labels && ref && (game::isdoor(a) || a == game::act::chest))
      label(b, x + 2, y + 68, yellow, (a == game::act::chest ? "c" : "d") + std::to_string(ref));
  }
  // Drawn last so that nothing covers it. The first tile of cell 0 is the one landings records as
  // the start.
  if (id == 0 && labels && area > 0) label(b, 2, 2, yellow, "start");
}

}  // namespace

// Stops at the first failure. Pictures finished before it stay on disk and are already listed in
// written, which may be null.
bool preview(const World& w, const std::string& outdir, const PreviewOptions& o,
             std::vector<std::string>* written, std::string* error) {
  if (!plat::init_system()) {
    *error = "cannot start the picture library";
    return false;
  }
  // Depth and conversion must be set before the sheets load: pictures are converted as they are
  // read, so sheets and cell bitmaps share one pixel format.
  set_color_depth(32);
  set_color_conversion(COLORCONV_TOTAL);
  std::error_code ec;
  std::filesystem::create_directories(outdir, ec);
  Sheets s;
  s.tiles = sheet(o.sheets, "Kavrtiles1.bmp");
  s.statics = sheet(o.sheets, "Statics.bmp");
  s.activators = sheet(o.sheets, "Activates.bmp");
  s.people = sheet(o.sheets, "npcs.bmp");
  for (int id = 0; id < RECORDS; ++id) {
    const Cell& c = w.cells[id];
    // Skipped cells leave gaps in the file numbers. The area test also keeps a zero width away
    // from drawcell.
    if (blank(c) || cellarea(c) == 0) continue;
    BITMAP* b = create_bitmap(c.width * game::TILE, c.height * game::TILE);
    if (!b) {
      *error = "cannot make a picture of cell " + std::to_string(id);
      return false;
    }
    drawcell(b, w, id, s, o.labels);
    char name[32];
    std::snprintf(name, sizeof name, "cell-%03d.png", id);
    std::string path = outdir + "/" + name;
    OutFile picture{path, ""};
    bool ok = encodepng(b, &picture.bytes);
    // Freed before the result is tested, so success and failure both release it.
    destroy_bitmap(b);
    if (!ok) {
      *error = "cannot make the picture " + path;
      return false;
    }
    // A new file in place of the old one, whole (a link at its name is replaced, not
    // followed).
    if (!writeall({picture}, error)) return false;
    if (written) written->push_back(path);
  }
  return true;
}

}  // namespace worldkit
