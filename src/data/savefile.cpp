// Save files: ten slots, each a raw dump of the player, NPCs, inventory, chests, the current
// cell and view, mine countdowns, journal and main-quest stage behind a 200-byte header.
// The save and load screens; writing a slot so that a crash never loses the old save, and
// reading one so that a damaged file changes nothing (its backup is loaded instead when it
// is whole). Layout: docs/save-file.md.
#include <cstddef>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "data/data.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

const SaveBlock saveblocks[SAVEBLOCKS] = {
    {"player", &data.Players, sizeof data.Players},                     // 200
    {"NPCs", people.NPCs, sizeof people.NPCs},                          // 12772
    {"inventory", &goods.Inventorys, sizeof goods.Inventorys},          // 344772
    {"chests", goods.Chests, sizeof goods.Chests},                      // 352776
    {"cell", &world.CurCell, sizeof world.CurCell},                     // 472776
    {"view x", &world.x, sizeof world.x},                               // 472780
    {"view y", &world.y, sizeof world.y},                               // 472784
    {"mines", world.minerest, sizeof world.minerest},                   // 472788
    {"journal", story.journal, sizeof story.journal},                   // 476788
    {"main-quest stage", &story.mqStage, sizeof story.mqStage},         // 976788
};

namespace {

// --- the layout ---

constexpr char headertext[] = "Warning: Don't edit this file. It will become corrupted.";
constexpr long HEADER = SAVEHEADER;
// Our mark in the header bytes that readers ignore: a name, a version and a CRC-32 of
// everything after the header. A file without the mark is read as before.
constexpr long MARKAT = 100, VERSIONAT = 108, CHECKAT = 112;
constexpr char mark[8] = {'Z', 'D', 'Z', 'S', 'A', 'V', 'E', 0};
constexpr uint32_t VERSION = 1;

constexpr long CURCELLAT = 472776;
static_assert(HEADER + sizeof(Player) + sizeof(NPC) * npcs + sizeof(Inventory) +
                      sizeof(Chest) * CHESTS == CURCELLAT,
              "CurCell follows the chests");
static_assert(CURCELLAT + 12 + 4 * CELLS + JOURNAL * ENTRYLEN + 4 == SAVESIZE,
              "a save file is 976792 bytes");
static_assert(sizeof headertext == 57, "the header text and its NUL");

// CRC-32 (the common one: reflected, polynomial 0xEDB88320), as zlib computes it: several
// bytes a step, a save's megabyte in a fraction of a millisecond.
uint32_t crc32(const unsigned char* p, long n) {
  uLong c = ::crc32(0L, Z_NULL, 0);
  while (n > 0) {
    uInt step = n > (1L << 30) ? 1u << 30 : static_cast<uInt>(n);
    c = ::crc32(c, p, step);
    p += step;
    n -= step;
  }
  return static_cast<uint32_t>(c);
}

void put32(unsigned char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
uint32_t get32(const unsigned char* p) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
  return v;
}

void buildimage() {
  std::memset(data.image, 0, HEADER);
  std::memcpy(data.image, headertext, sizeof headertext);
  long at = HEADER;
  for (const SaveBlock& b : saveblocks) {
    std::memcpy(data.image + at, b.at, static_cast<std::size_t>(b.size));
    at += b.size;
  }
  std::memcpy(data.image + MARKAT, mark, sizeof mark);
  put32(data.image + VERSIONAT, VERSION);
  put32(data.image + CHECKAT, crc32(data.image + HEADER, SAVESIZE - HEADER));
}

// An image that begins with the header text, and if it carries our mark, of our version and
// checksum. Every save ever written begins with the text; a file without it (zeros where a
// disk lost a block, a file of some other program) is not a save, and reading it as an older
// save without the mark would load whatever it holds.
bool imagewhole() {
  if (std::memcmp(data.image, headertext, sizeof headertext) != 0) return false;
  if (std::memcmp(data.image + MARKAT, mark, sizeof mark) != 0)
    return true;  // written before the mark
  return get32(data.image + VERSIONAT) == VERSION &&
         get32(data.image + CHECKAT) == crc32(data.image + HEADER, SAVESIZE - HEADER);
}

// An image that may be applied: whole, and its cell one of the world's.
bool imageloads() {
  if (!imagewhole()) return false;
  int32_t cell;
  std::memcpy(&cell, data.image + CURCELLAT, sizeof cell);
  return inrange(cell, CELLS);
}

// The sex of the player in the image.
int32_t imagesex() {
  int32_t sex;
  std::memcpy(&sex, data.image + HEADER + offsetof(Player, sex), sizeof sex);
  return sex;
}

// The figure shows the loaded player's sex, whichever sheets the run had in use. They are
// put in place before anything of the file is applied: a sheet that cannot be loaded
// refuses the game (message shown) and changes nothing.
bool sheetsforimage() {
  const char* missing = usesheets(imagesex());
  if (!missing) return true;
  char text[64];
  std::snprintf(text, sizeof text, "Error loading %s file", missing);
  messagebox(text);
  return false;
}

void copyblocks() {
  long at = HEADER;
  for (const SaveBlock& b : saveblocks) {
    std::memcpy(b.at, data.image + at, static_cast<std::size_t>(b.size));
    at += b.size;
  }
}

template <std::size_t N>
void terminate(char (&text)[N]) {
  text[N - 1] = 0;
}

// What later code uses as a table index or a length is brought inside its table.
void sanitize() {
  Player& p = data.Players;
  p.knownSpellCount = clampto(p.knownSpellCount, 1000);
  p.questCount = clampto(p.questCount, 1000);
  p.journalCount = clampto(p.journalCount, JOURNAL);
  p.factionCount = clampto(p.factionCount, 10);
  goods.Inventorys.count = clampto(goods.Inventorys.count, PACK);
  if (!inrange(p.race, 5)) p.race = 0;
  if (!inrange(p.weaponFrame, 256)) p.weaponFrame = 0;
  if (!inrange(p.ammoFrame, 250)) p.ammoFrame = 0;
  // The player stands inside the loaded cell, and the view's top-left corner lies in it, as
  // play keeps them (a position far outside made the figure's screen place overflow). A cell
  // that cannot be built is shown as an empty 640 x 560 view.
  int cols, rows;
  playedtiles(world.CurCell, &cols, &rows);
  long long w = static_cast<long long>(cols) * TILE, h = static_cast<long long>(rows) * TILE;
  p.posX = clampto(p.posX, static_cast<int>(w - 1));
  p.posY = clampto(p.posY, static_cast<int>(h - 1));
  world.x = clampto(world.x, static_cast<int>(w - 1));
  world.y = clampto(world.y, static_cast<int>(h - 1));
  // The view shows the player's tile, as play keeps it: a view saved elsewhere showed the
  // cell without them. It is then centred on them as far as the cell allows, in whole
  // tiles, as after passing an edge.
  long long px = p.posX - 25LL, py = p.posY - 25LL;
  if (px < world.x || py < world.y || px + TILE > world.x + 640LL || py + TILE > world.y + 560LL) {
    int col = clampto(px / TILE, cols - 1), row = clampto(py / TILE, rows - 1);
    world.x = clampto((col - 4LL) * TILE, (cols > 8 ? cols - 8 : 0) * TILE);
    world.y = clampto((row - 3LL) * TILE, (rows > 7 ? rows - 7 : 0) * TILE);
  }
  // A countdown below 0 would count on down past the int range: the ore is ready.
  for (int32_t& m : world.minerest)
    if (m < 0) m = 0;
  // Gold and a bounty are counts of coins: a hand-edited file's debt of either is none.
  if (p.gold < 0) p.gold = 0;
  if (p.bounty < 0) p.bounty = 0;
  terminate(p.name);
  terminate(p.raceName);
  terminate(p.className);
  for (auto& entry : story.journal) terminate(entry);
}

// Puts the game in the image in place, brought inside the tables. The player of a loaded
// game stands (whatever the running game was doing), on a tile of the grid they can stand
// on; and the people the loaded game has alive stand in their cells, also those who fell
// in this run where no body could lie.
void applyimage() {
  copyblocks();
  sanitize();
  world.sitting = 0;
  standfallen();
  standonfreetile();
}

// --- reading and writing slots ---

// "Save" followed by the slot digit and ".svg".
void slotname(char (&name)[16], int digit) {
  std::snprintf(name, sizeof name, "Save%c.svg", static_cast<char>('0' + digit % 10));
}

bool fault(int step) { return data.savefault && data.savefault(step); }

// Opens a file for reading only if it is a plain file: the open does not wait (a FIFO by
// the slot's name would block it until a writer came), and anything but a regular file is
// closed again. -1 with errno ENOENT when there is no such file.
int openplain(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Reads up to n bytes; the count read, -1 on an error.
long readsome(int fd, unsigned char* p, long n) {
  long got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, p + got, static_cast<std::size_t>(n - got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

enum class Read { whole, missing, refused };

// Reads a save file into the image: whole only for a file that may be applied. `modified`
// (when given) gets the modification time of the file read, -1 when there is none.
Read readsave(const char* name, long long* modified = nullptr) {
  if (modified) *modified = -1;
  int fd = openplain(name);
  if (fd < 0) return errno == ENOENT ? Read::missing : Read::refused;
  struct stat st;
  if (modified && ::fstat(fd, &st) == 0) *modified = st.st_mtime;
  long n = readsome(fd, data.image, SAVESIZE);
  unsigned char more;
  bool longer = n == SAVESIZE && readsome(fd, &more, 1) != 0;
  ::close(fd);
  return n == SAVESIZE && !longer && imageloads() ? Read::whole : Read::refused;
}

bool writeall(int fd, const unsigned char* p, long n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= w;
  }
  return true;
}

// A second name of this save's own for `from`, beside `base` (plat::tempname); its name in
// `tmp`.
bool linktemp(const char* from, const char* base, std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = plat::tempname(base, attempt);
    if (::link(from, tmp.c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void syncfolder() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Copies a whole file by way of a temporary name, so `to` is never half written.
bool copyfile(const char* from, const char* to) {
  std::string tmp;
  int in = openplain(from);
  if (in < 0) return false;
  int out = plat::createtemp(to, tmp);
  bool ok = out >= 0;
  unsigned char chunk[65536];
  while (ok) {
    long r = readsome(in, chunk, sizeof chunk);
    if (r < 0) ok = false;
    if (r <= 0) break;
    ok = writeall(out, chunk, r);
  }
  ::close(in);
  if (out >= 0) {
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), to) == 0;
    if (!ok) (void)::unlink(tmp.c_str());
  }
  return ok;
}

bool samefile(const char* a, const char* b) {
  struct stat sa, sb;
  return ::lstat(a, &sa) == 0 && ::lstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The old save becomes the backup: a second name for the very file (by way of a temporary
// name and a rename, so the backup is never half made), or, where the folder cannot hold
// two names for one file, a copy. A backup that already is the slot's file stays as it is
// (a rename of one name of a file over another leaves both, and the temporary with them).
bool backup(const char* from, const char* to) {
  if (samefile(from, to)) return true;
  std::string tmp;
  if (linktemp(from, to, tmp)) {
    if (std::rename(tmp.c_str(), to) == 0) {
      if (samefile(tmp.c_str(), to)) (void)::unlink(tmp.c_str());
      return true;
    }
    (void)::unlink(tmp.c_str());
  }
  return copyfile(from, to);
}

// The new file is written and flushed under a temporary name beside the slot; the old save
// becomes the backup; only then does a rename put the new file in the slot's place. The
// old save is never written again (a save always goes to a new file), so the backup may be
// the old file itself. Only a slot that would load becomes the backup: a damaged one is
// replaced and the backup it would have taken the place of stays. Every temporary is this
// save's own (plat::createtemp), so a second game saving the slot at the same moment cannot
// rename or remove it; what a crash leaves is cleared when a game next takes the folder.
bool writeslot(int digit) {
  char name[16], bak[24];
  std::string tmp;
  slotname(name, digit);
  std::snprintf(bak, sizeof bak, "%s.bak", name);
  bool keepold = readsave(name) == Read::whole;  // uses the image: before it is built
  buildimage();

  int fd = plat::createtemp(name, tmp);  // Save<d>.svg.tmpXXXXXX, this save's own
  if (fd < 0) return false;
  bool ok = true;
  constexpr long quarter = SAVESIZE / 4;
  for (int part = 0; part < 4 && ok; ++part) {
    long from = part * quarter, to = part == 3 ? SAVESIZE : from + quarter;
    ok = writeall(fd, data.image + from, to - from) && !fault(part);
  }
  // The file is dated by the game's clock, which a replay of a recorded session and a
  // headless run read as the run that made them did: the slot lists show the same dates.
  long now = plat::time_seconds();
  const timespec when[2] = {{now, 0}, {now, 0}};
  (void)::futimens(fd, when);  // failing, the file keeps the time the system gave it
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && !fault(4);
  if (ok && keepold) ok = backup(name, bak);
  ok = ok && !fault(5);
  ok = ok && std::rename(tmp.c_str(), name) == 0;
  if (!ok) {
    (void)::unlink(tmp.c_str());  // this save's own
    return false;
  }
  syncfolder();
  (void)fault(6);
  return true;
}

// Reads the chosen slot into the image, or when the slot is refused, its backup. 0: neither
// loads; 1: the slot; 2: the backup, the slot missing; 3: the backup, the slot damaged.
int readslot(int digit) {
  char name[16], bak[24];
  slotname(name, digit);
  std::snprintf(bak, sizeof bak, "%s.bak", name);
  Read slot = readsave(name);
  if (slot == Read::whole) return 1;
  if (readsave(bak) != Read::whole) return 0;
  return slot == Read::missing ? 2 : 3;
}

// --- the screens ---

bool loadpanel() {
  if (shell.ui) destroy_bitmap(shell.ui);
  shell.ui = loadpicture("saveg.bmp");
  if (!shell.ui) messagebox("Bitmap not found");
  return shell.ui != nullptr;
}

// The slots in the order of the keyboard's number row, as the panel lists them.
constexpr int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

// What a slot holds, as its row of the panel shows it: the texts of the columns, each cut to
// its column's width (a name longer than a column would run into the next one).
struct SlotRow {
  char name[27];   // the character's name, or what the slot holds instead of a game
  char level[7];
  char klass[12];
  char place[21];  // the name of the cell the game was saved in
  char saved[17];  // the date and time of the file, as YYYY-MM-DD HH:MM
};

// Copies up to N - 1 characters of `from` (which need not be terminated within n bytes).
template <std::size_t N>
void cut(char (&to)[N], const char* from, std::size_t n) {
  std::size_t k = 0;
  for (; k + 1 < N && k < n && from[k]; ++k) to[k] = from[k];
  to[k] = 0;
}
template <std::size_t N>
void cut(char (&to)[N], const char* from) {
  cut(to, from, std::strlen(from));
}

// A slot's row, from its file read by the loader's own reading and checks: a game the loader
// would load, or why it would not. Overwrites the image.
void readrow(int digit, SlotRow& row) {
  row = {};
  char name[16], bak[24];
  slotname(name, digit);
  std::snprintf(bak, sizeof bak, "%s.bak", name);
  long long modified;
  Read r = readsave(name, &modified);
  if (r != Read::whole) {
    // Loading such a slot loads its backup when the backup is whole.
    bool backup = readsave(bak) == Read::whole;
    if (r == Read::missing) cut(row.name, backup ? "empty (backup available)" : "empty");
    else cut(row.name, backup ? "damaged (backup available)" : "damaged");
    return;
  }
  const unsigned char* p = data.image + HEADER;
  cut(row.name, reinterpret_cast<const char*>(p + offsetof(Player, name)),
      sizeof data.Players.name);
  cut(row.klass, reinterpret_cast<const char*>(p + offsetof(Player, className)),
      sizeof data.Players.className);
  int32_t level, cell;
  std::memcpy(&level, p + offsetof(Player, level), sizeof level);
  std::memcpy(&cell, data.image + CURCELLAT, sizeof cell);
  char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(level));
  // A number too long for its column is not shown cut short: it would show another number.
  cut(row.level, std::strlen(number) < sizeof row.level ? number : "?");
  if (const Cell* c = slot(world.Cells, cell)) cut(row.place, c->name, sizeof c->name);
  std::tm when;
  const std::time_t t = static_cast<std::time_t>(modified);
  if (modified >= 0 && ::localtime_r(&t, &when)) {
    char date[32];
    if (std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &when) > 0) cut(row.saved, date);
  }
}

// Every slot's row, read once when a screen opens (the screen waits without reading again).
void readrows(SlotRow (&rows)[10]) {
  for (int d = 0; d < 10; ++d) readrow(d, rows[d]);
}

// The panel with "Save" and the slot once one is chosen, what each slot holds (a line in
// each row, in the columns' places), and what Escape does.
void paintpanel(int digit, const char* escape, const SlotRow (&rows)[10]) {
  if (!shell.buffer) return;
  kit::panel(shell.ui, places::save_panel);
  char save[8] = "Save";
  if (digit >= 0) save[4] = static_cast<char>('0' + digit);
  kit::write(places::save_title, save);
  int rowpitch = places::at(places::save_row1).y0 - places::at(places::save_row0).y0;
  auto column = [](places::Id c) { return places::at(c).x0; };
  int levelend = places::at(places::save_levelcol).x1 + 1;  // the level ends at its column's end
  for (int k = 0; k < 10; ++k) {
    const SlotRow& r = rows[order[k]];
    int ty = places::at(places::save_lines).y0 + rowpitch * k;
    kit::write(column(places::save_namecol), ty, r.name);
    kit::write(levelend - 8 * static_cast<int>(std::strlen(r.level)), ty, r.level);
    kit::write(column(places::save_classcol), ty, r.klass);
    kit::write(column(places::save_placecol), ty, r.place);
    kit::write(column(places::save_datecol), ty, r.saved);
  }
  kit::write(places::save_escape, escape);
}

void drawpanel(int digit, const char* escape, const SlotRow (&rows)[10]) {
  paintpanel(digit, escape, rows);
  plat::present(shell.buffer);
}

// Waits for a digit key (1..9 then 0 tested, the last one down wins); -1 when Escape is down
// in the same pass. The panel is drawn again only when its line changes.
struct PickSlot : Modal {
  const char* escape;
  const SlotRow (&rows)[10];
  int found = -1, shown = -1;
  PickSlot(const char* e, const SlotRow (&r)[10]) : escape(e), rows(r) { mouse = false; }
  bool closes() override {
    found = -1;
    for (int d : order)
      if (plat::key(KEY_0 + d)) found = d;
    if (found != shown) touch();
    shown = found;
    result = -1;
    return plat::key(KEY_ESC);
  }
  void closed() override {}
  void draw(int, int) override { paintpanel(found, escape, rows); }
  Next keys() override { return found >= 0 ? leavewith(found) : Next::stay; }
};

int pickslot(const char* escape, const SlotRow (&rows)[10]) { return PickSlot(escape, rows).run(); }

}  // namespace

bool saveslot(int digit) { return writeslot(digit); }

int loadslot(int digit) {
  int from = readslot(digit);
  if (from == 0) {
    messagebox("Bad File number, try again");
    return 0;
  }
  if (!sheetsforimage()) return 0;
  if (from > 1) {
    char text[64];
    std::snprintf(text, sizeof text, "Save %d was %s: the save before it was loaded", digit,
                  from == 2 ? "not found" : "damaged");
    messagebox(text);
  }
  applyimage();
  return from;
}

const unsigned char* saveimage() {
  buildimage();
  return data.image;
}

bool loadimage(const unsigned char* bytes, long size) {
  if (size != SAVESIZE) return false;
  if (bytes != data.image) std::memcpy(data.image, bytes, SAVESIZE);
  if (!imageloads() || !sheetsforimage()) return false;
  applyimage();
  return true;
}

void savegame() {
  if (!loadpanel()) return;
  SlotRow rows[10];
  readrows(rows);
  drawpanel(-1, "Esc leaves without saving", rows);
  int digit = pickslot("Esc leaves without saving", rows);
  if (digit < 0) return;
  if (!saveslot(digit)) messagebox("Error saving file. Please try again");
}

int loadgame() { return loadgame("Esc leaves without loading", nullptr); }

int loadgame(const char* escape, bool* gaveup) {
  if (gaveup) *gaveup = true;  // until a slot is chosen: no panel, or Escape
  if (!loadpanel()) return 0;
  SlotRow rows[10];
  readrows(rows);
  drawpanel(-1, escape, rows);
  int digit = pickslot(escape, rows);
  if (digit < 0) return 0;
  if (gaveup) *gaveup = false;
  if (loadslot(digit) == 0) return 0;
  plat::stop(shell.music[0]);
  loadcell();
  return 1;
}

}  // namespace game
