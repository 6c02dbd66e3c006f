// The game's fuzz targets. Each sets up once (the working folder, the reference world, the
// pictures and sounds, whatever the target starts from), keeps that state (fuzz/restore.h),
// and runs every input from it.
//
// Fast targets run a loader, an interpreter or a parser on the input and check what it
// left; deep targets also build cells and play frames.
//
//   world objects people talk magic quests   the data file is the input; loadmap() reads
//       it, the tables must hold exactly its bytes (zeros after them), and every cell must
//       answer whether it can be built. For the two files whose tables lie far apart the
//       input is split: its first HEAD bytes are the start of the file, the rest is written
//       at TAIL, with zeros between (world: the counts and cells 0..15, then the doors,
//       chests and trailing count; TALK.ovd: the count and topics 0..15, then the scripts).
//   play       a selector byte (one of the six files) and that file, laid out as above;
//       the files are loaded and the pictures made as at start-up, then every cell that
//       can be built is built, its people talked to, and played (about 60 frames in all).
//   save, save-play   a change of a reference save (of a game under way in the yard; for
//       save-play, in the cellar) (format in the save target below); save reads and applies
//       it as the load screen does once a slot is chosen, save-play through the load screen
//       itself, building the cell. A refused file must change nothing; an accepted one is
//       saved (save: the bytes a save writes; save-play: 40 frames on, through the save
//       screen to another slot) and must load back to the same state.
//   script     the topic-script and quest-script interpreters (format below).
//   recording, recording-play   a recording's text: rec::parse and rec::Player; the
//       -play target replays the whole game from it for at most 150 frames (and a
//       recording of at most 200,000 seam calls).
//
// The other five data files lie in the folder empty: the tables they fill were loaded from
// the reference world before the state was kept, and a short file leaves a table as it was,
// so loading them again would only give the same bytes.
#include "targets.h"

#include <allegro.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "harness.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "restore.h"
#include "robustness/refworld.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/savedstate.h"
#include "world/world.h"

using namespace game;

namespace fuzz {

namespace {

[[noreturn]] void fail(const char* target, const char* what, const char* which = nullptr) {
  std::fprintf(stderr, "%s target: %s (%s)\n", target, what, which ? which : "");
  std::abort();
}

// --- the data files ---

struct Split {
  std::size_t head, tail;
};

Split split(int file) {
  switch (file) {
    case refworld::World:
      return {12 + 16 * sizeof(Cell), 12 + sizeof world.Cells};
    case refworld::Talk:
      return {4 + 16 * 360, 4 + 360 * 1000};
    default:
      return {SIZE_MAX, SIZE_MAX};
  }
}

using refworld::Block;
using refworld::blocks;

void emptydatafiles();

// Program start for that file's tables: zeros.
void cleartables(int file) {
  for (const Block& b : blocks(file)) std::memset(b.p, 0, b.size);
}

// Writes the input as data file `file` (split as above); the file's length.
std::size_t writedatafile(int file, const uint8_t* input, std::size_t size) {
  Split s = split(file);
  wrote(refworld::filename(file));
  std::FILE* f = std::fopen(refworld::filename(file), "wb");
  if (!f) std::abort();
  std::size_t head = size < s.head ? size : s.head;
  (void)std::fwrite(input, 1, head, f);
  std::size_t length = head;
  if (size > head) {
    (void)std::fseek(f, static_cast<long>(s.tail), SEEK_SET);  // the gap reads as zeros
    (void)std::fwrite(input + head, 1, size - head, f);
    length = s.tail + (size - head);
  }
  std::fclose(f);
  return length;
}

// Whether n bytes at p are all zero.
bool zero(const unsigned char* p, std::size_t n) {
  static const unsigned char zeros[65536] = {};
  for (std::size_t k = 0; k < n; k += sizeof zeros) {
    std::size_t m = n - k < sizeof zeros ? n - k : sizeof zeros;
    if (std::memcmp(p + k, zeros, m) != 0) return false;
  }
  return true;
}

// The tables hold exactly the file's bytes, and zeros after them (looked at for up to 64 KB
// past the file's end: the rest of a table no read reached). A counter is read only whole,
// so one that the file cuts stays 0.
void checktables(const char* target, int file, const uint8_t* input, std::size_t size,
                 std::size_t length) {
  Split s = split(file);
  std::size_t head = size < s.head ? size : s.head;
  // The pieces of the file: the head of the input, zeros up to the tail, the rest.
  struct Piece {
    std::size_t from, to;
    const uint8_t* bytes;  // null: zeros
  };
  const Piece pieces[] = {{0, head, input},
                          {head, size > head ? s.tail : head, nullptr},
                          {size > head ? s.tail : head, length, input + head}};
  std::size_t at = 0;
  for (const Block& b : blocks(file)) {
    const unsigned char* p = static_cast<const unsigned char*>(b.p);
    std::size_t have = length <= at ? 0 : (length - at < b.size ? length - at : b.size);
    if (b.size == 4 && have < 4) have = 0;
    for (const Piece& piece : pieces) {
      std::size_t from = piece.from > at ? piece.from : at;
      std::size_t to = piece.to < at + have ? piece.to : at + have;
      if (from >= to) continue;
      bool same = piece.bytes ? std::memcmp(p + (from - at), piece.bytes + (from - piece.from), to - from) == 0
                              : zero(p + (from - at), to - from);
      if (!same) fail(target, "a table differs from the file");
    }
    std::size_t rest = b.size - have, look = rest < (1u << 16) ? rest : (1u << 16);
    if (!zero(p + have, look)) fail(target, "a table holds more than the file");
    at += b.size;
  }
}

// Whatever other files the world has, the fuzzed file loads from an empty state.
void datasetup(int file) {
  enter();
  begin();
  if (!startworld()) std::abort();
  emptydatafiles();
  if (file >= 0) cleartables(file);
}

const char* const datanames[] = {"world", "objects", "people", "talk", "magic", "quests"};

template <int FILE>
void datarun(const uint8_t* input, std::size_t size) {
  std::size_t length = writedatafile(FILE, input, size);
  if (!loadmap()) fail(datanames[FILE], "the files would not load");
  checktables(datanames[FILE], FILE, input, size, length);
  if (FILE == refworld::Objects) assignItemFrames();
  if (FILE == refworld::World)
    for (int c = 0; c < 16; ++c) (void)buildable(c);  // the cells the input holds
}

template <int FILE>
void datasetupfor() {
  datasetup(FILE);
}

// The deep target: the selector picks the file.
void playsetup() { datasetup(-1); }

void playrun(const uint8_t* input, std::size_t size) {
  if (size < 1) return;
  int file = input[0] % refworld::Banner;
  cleartables(file);
  writedatafile(file, input + 1, size - 1);
  if (!loadmap()) return;
  if (init() != 1) return;
  tour(60);
}

// --- the save ---
//
// Input: a mode byte, then changes, each [block][offset: 4 bytes LE][length][bytes]:
//   block (mod 11): 0 the header, then the ten saved blocks in file order (player, NPCs,
//   inventory, chests, cell, x, y, mine countdowns, journal, main-quest stage); the offset
//   is taken modulo the block's size and the bytes run on into the next block if need be.
//   mode bit 0: the checksum is made right after the changes (else it stays as it was);
//   bit 1: the mark is removed (a file of the older layout, read unchecked);
//   bit 2: the file is cut to the length in the 4 bytes after the mode byte (modulo the
//   full size + 2, so a file one byte too long is possible too).

constexpr long HEADER = SAVEHEADER, MARKAT = 100, CHECKAT = 112;

// Block 0 is the header, block b > 0 the save's block b - 1.
long blocksize(int b) { return b == 0 ? HEADER : saveblocks[b - 1].size; }

uint32_t get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

testsupport::SavedState before, after;
std::string refsave;

// The checksum of a changed save, worked out from the reference's: the CRC-32 of each
// 4 KB piece of the checked bytes (after the header) is kept, those an input changed are
// worked out again, and the pieces joined (zlib's combination of two CRCs). A whole
// megabyte each time took as long as the game's own work.
constexpr long PIECE = 4096, CHECKED = SAVESIZE - HEADER;
constexpr long PIECES = (CHECKED + PIECE - 1) / PIECE;
uLong refpieces[PIECES];
uLong joinpiece, joinlast;  // zlib's operators for joining a piece, and the last (shorter) one

long piecelength(long k) { return k == PIECES - 1 ? CHECKED - k * PIECE : PIECE; }

void keeppieces() {
  const unsigned char* body = reinterpret_cast<const unsigned char*>(refsave.data()) + HEADER;
  for (long k = 0; k < PIECES; ++k)
    refpieces[k] = ::crc32(0L, body + k * PIECE, static_cast<uInt>(piecelength(k)));
  joinpiece = crc32_combine_gen(PIECE);
  joinlast = crc32_combine_gen(piecelength(PIECES - 1));
}

uint32_t checksum(const std::vector<uint8_t>& image, const std::vector<bool>& changed) {
  uLong c = 0;
  for (long k = 0; k < PIECES; ++k) {
    uInt n = static_cast<uInt>(piecelength(k));
    uLong piece = changed[k] ? ::crc32(0L, &image[HEADER + k * PIECE], n) : refpieces[k];
    c = k == 0 ? piece : crc32_combine_op(c, piece, k == PIECES - 1 ? joinlast : joinpiece);
  }
  return static_cast<uint32_t>(c);
}

// The pieces joined must give the checksum of the whole.
void checkpieces() {
  std::vector<uint8_t> image(refsave.begin(), refsave.end());
  uLong whole = ::crc32(0L, &image[HEADER], static_cast<uInt>(CHECKED));
  if (checksum(image, std::vector<bool>(PIECES, false)) != whole ||
      checksum(image, std::vector<bool>(PIECES, true)) != whole)
    fail("save", "the checksum's pieces do not join to the whole");
}

// Presses digit `d` at once, as the save and load screens wait for it.
void pressslot(int d) {
  char text[96];
  // Enter closes the message boxes a refused or damaged slot opens.
  std::snprintf(text, sizeof text,
                "0 down %d\n+40 up %d\n+100 tap ENTER 40\n+200 tap ENTER 40\n+300 end\n", d, d);
  script(text);
}

// The reference world with a game under way: in the yard for the fast target (a small
// cell: every accepted save builds it twice, and the cellar took four times as long), in
// the cellar for the one that plays (in the yard, an older save that stands the player off
// the tiles' spots, at the top edge, lets play walk them a row past the bottom one, and the
// loader then takes them back inside: docs/fuzzing.md).
int gamecell = 2;

void startgame() {
  begin();
  if (!startworld()) std::abort();
  data.Players.questCount = 2;
  data.Players.activeQuests[0] = 1;
  data.Players.activeQuests[1] = 2;
  data.Players.gold = 77;
  for (const char* entry : welcome) updatejournal(entry);
  world.CurCell = gamecell;
  data.Players.posX = gamecell == 2 ? 105 : 265;
  data.Players.posY = gamecell == 2 ? 185 : 265;
  loadcell();
  startplay();  // the cell's track, as when play starts after the main menu
  shell.begining = 0;  // and play is under way: a load builds its cell with the cell's track
}

void savesetup() {
  enter();
  startgame();
  play(30);
  pressslot(0);
  savegame();
  headless::clear_script();
  std::FILE* f = std::fopen("Save0.svg", "rb");
  if (!f) std::abort();
  refsave.assign(SAVESIZE, 0);
  if (std::fread(&refsave[0], 1, SAVESIZE, f) != static_cast<std::size_t>(SAVESIZE)) std::abort();
  std::fclose(f);
  keeppieces();
  checkpieces();
  startgame();
  emptydatafiles();
  // Every input's file is written over this one, which keeps its pages.
  writefile("Save3.svg", refsave.data(), refsave.size());
  // A load writes these whole (the file's image, then the tables it holds).
  copywhole({{data.image, sizeof data.image},
             {people.NPCs, sizeof people.NPCs},
             {goods.Chests, sizeof goods.Chests},
             {story.journal, sizeof story.journal}});
  // The game as kept, which every input starts from (and a refused file must leave).
  before.take();
}

// What a load must change, so that a load that changed nothing is seen.
void disturb() {
  data.Players.gold ^= 1;
  story.mqStage ^= 1;
  data.Players.posX ^= 64;
}

// The fast target: the slot is read and applied as the load screen does once its digit is
// pressed, without the screens and without building the cell (save-play does both). What
// was loaded must be inside its tables; the bytes a save of it writes must load back the
// same (save-play writes them to a slot and reads that file).
void savefile() {
  // Without the screens: its messages go to the system's box, which waits for nobody.
  plat::set_text_mode();
  int from = loadslot(3);
  if (!from) {
    if (const char* d = before.differs(false)) fail("save", "a refused save changed the game", d);
    return;
  }
  if (!inrange(world.CurCell, CELLS) || !inrange(goods.Inventorys.count, PACK + 1) ||
      !inrange(data.Players.journalCount, JOURNAL + 1))
    fail("save", "a loaded save left a count or an index outside its table");
  after.take();
  const unsigned char* saved = saveimage();
  disturb();
  if (!loadimage(saved, SAVESIZE)) fail("save", "a game the game saved would not load");
  if (const char* d = after.differs(false)) fail("save", "a saved game loaded differently", d);
}

void saverun(const char* target, int frames, const uint8_t* input, std::size_t size) {
  if (size < 1) return;
  static std::vector<uint8_t> image;
  static std::vector<bool> changed(PIECES);
  image.resize(SAVESIZE);
  std::memcpy(image.data(), refsave.data(), SAVESIZE);
  changed.assign(PIECES, false);
  uint8_t mode = input[0];
  std::size_t at = 1;
  long length = SAVESIZE;
  if ((mode & 4) && size >= 5) {
    length = static_cast<long>(get32(input + 1) % (SAVESIZE + 2));
    at = 5;
  }
  while (at + 6 <= size) {
    int block = input[at] % (SAVEBLOCKS + 1);
    long start = 0;
    for (int b = 0; b < block; ++b) start += blocksize(b);
    long offset = start + static_cast<long>(get32(input + at + 1) % blocksize(block));
    std::size_t n = input[at + 5];
    at += 6;
    for (std::size_t k = 0; k < n && at < size && offset < SAVESIZE; ++k) {
      if (offset >= HEADER) changed[(offset - HEADER) / PIECE] = true;
      image[offset++] = input[at++];
    }
  }
  if (mode & 2) std::memset(&image[MARKAT], 0, 8);
  if (mode & 1) {
    uint32_t c = checksum(image, changed);
    for (int k = 0; k < 4; ++k) image[CHECKAT + k] = static_cast<uint8_t>(c >> (8 * k));
  }
  image.resize(static_cast<std::size_t>(length), 0);
  writefile("Save3.svg", image.data(), image.size());

  if (frames == 0) {
    savefile();
    return;
  }
  before.take();
  pressslot(3);
  int loaded = 0;
  try {
    loaded = loadgame();
  } catch (const headless::ScriptEnd&) {
    fail(target, "the load screen still waited");
  }
  headless::clear_script();
  if (!loaded) {
    if (const char* d = before.differs(false)) fail(target, "a refused save changed the game", d);
    return;
  }

  // Play on, save to slot 5, disturb the game, and load slot 5 back.
  play(frames);
  // A game saved seated loads with the player standing on a free tile, which need not be
  // the one they sat down from: they stand up first, as Space does, so the game saved is
  // one that a load gives back as it was.
  if (world.sitting == 1) {
    world.sitting = 0;
    data.Players.posX = world.facingx;
    data.Players.posY = world.facingy;
    changefacing();
  }
  after.take();
  pressslot(5);
  try {
    savegame();
  } catch (const headless::ScriptEnd&) {
    fail(target, "the save screen still waited");
  }
  for (const std::string& m : headless::messages())
    if (m == "Error saving file. Please try again") fail(target, "saving failed");
  disturb();
  pressslot(5);
  try {
    loaded = loadgame();
  } catch (const headless::ScriptEnd&) {
    fail(target, "the load screen still waited");
  }
  if (!loaded) fail(target, "a game the game saved would not load");
  if (const char* d = after.differs(true)) fail(target, "a saved game loaded differently", d);
  headless::clear_script();
}

void savedeepsetup() {
  gamecell = 1;
  savesetup();
}

void savefast(const uint8_t* input, std::size_t size) { saverun("save", 0, input, size); }
void savedeep(const uint8_t* input, std::size_t size) { saverun("save-play", 40, input, size); }

// --- the scripts ---
//
// Input: a kind byte (bit 0: 0 a topic script run by doscript, 1 a quest script run by the
// quest check), then STATE bytes that set player fields, then the script text (at most
// 1000 bytes, not necessarily NUL-terminated). The script runs in the cellar (cell 1, built
// once; the state's cell byte is not used) under an input script that clicks and closes the journal,
// so the screens it opens are left again.

constexpr std::size_t STATE = 40;
// Frames presented at most: a quest check that goes round many quests, each moving the
// player to another cell (a frame each), would otherwise take seconds.
constexpr int FRAMES = 16;

struct Reader {
  const uint8_t* p;
  int32_t i32() {
    int32_t v;
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  }
  int i16() {
    int v = static_cast<int16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
  }
  int u8() { return *p++; }
};

const char* clicks =
    "50 click 600 700 40\n+100 tap J 60\n+100 click 557 650 40\n+100 tap ESC 60\n"
    "+100 click 600 700 40\n+100 tap J 60\n+100 click 600 700 40\n+100 tap ESC 60\n"
    "+100 click 600 700 40\n+100 tap J 60\n+100 click 600 700 40\n+100 tap ESC 60\n"
    "+200 end\n";

// The data files lie in the folder empty once loaded (see the top of this file): the quest
// scripts' stage changes read the doors again from the world file.
void emptydatafiles() {
  for (int f = 0; f < refworld::Banner; ++f) writefile(refworld::filename(f), "", 0);
}

void scriptsetup() {
  enter();
  begin();
  if (!startworld()) std::abort();
  emptydatafiles();
  // The screens the commands open draw into a small back buffer: the game clips every
  // drawing to it, and what they show decides nothing here (clearing and drawing the whole
  // screen on every frame took most of each input).
  destroy_bitmap(shell.buffer);
  shell.buffer = create_bitmap(16, 16);
  if (!shell.buffer) std::abort();
  world.CurCell = 1;
  data.Players.posX = data.Players.posY = 105;
  loadcell();
}

void scriptrun(const uint8_t* input, std::size_t size) {
  if (size < 1 + STATE) return;
  bool quest = input[0] & 1;
  Reader r{input + 1};
  data.Players.gold = r.i32();
  data.Players.questCount = r.i16();
  for (int k = 0; k < 4; ++k) data.Players.activeQuests[k] = r.i16();
  for (int k = 0; k < 4; ++k) {
    int32_t q = data.Players.activeQuests[k];
    int stage = r.u8() % 12;
    if (inrange(q, QUESTS)) data.Players.questStages[q] = stage;
  }
  data.Players.journalCount = r.i16();
  story.mqStage = r.u8() % 8;
  (void)r.u8();  // the cell: the script runs in the cellar, built once
  world.sleeped = r.u8() & 1;
  int item = r.i16();
  if (item) addItem(item);
  int dead = r.u8() % 8;
  people.NPCs[dead].health = 0;
  int topic = r.i16();
  int q = r.i16();
  int stagecount = r.u8() % 12;
  data.Players.posX = 25 + 80 * (r.u8() % 8);
  data.Players.posY = 25 + 80 * (r.u8() % 7);

  const uint8_t* text = input + 1 + STATE;
  std::size_t len = size - 1 - STATE;
  if (len > SCRIPTLEN) len = SCRIPTLEN;
  script(clicks);
  headless::set_frame_limit(FRAMES);
  try {
    if (!quest) {
      int t = inrange(topic, topicnums) ? topic : 0;
      std::memset(story.scripts[t], 0, SCRIPTLEN);
      std::memcpy(story.scripts[t], text, len);
      doscript(topic);
    } else {
      int n = inrange(q, QUESTS) ? q : 0;
      std::memset(story.Quests[n].script, 0, sizeof story.Quests[n].script);
      std::memcpy(story.Quests[n].script, text, len);
      story.Quests[n].stageCount = stagecount;
      quests_script(q);
      quest_check();
    }
  } catch (const headless::ScriptEnd&) {
  }
  headless::clear_script();
  headless::set_frame_limit(0);
}

// --- the recording ---

void recordingsetup() {
  enter();
  begin();
}

void recordingrun(const uint8_t* input, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(input), size);
  std::vector<rec::Event> events;
  std::string error;
  if (!rec::parse(text, &events, &error)) {
    if (error.empty()) fail("recording", "a refused recording says nothing");
    return;
  }
  for (std::size_t k = 1; k < events.size(); ++k)
    if (events[k].call < events[k - 1].call) fail("recording", "the events are out of order");
  // The same events handed back straight, as many calls as they number (bounded).
  rec::Player player;
  player.load(events);
  long long value = 0;
  static const rec::Kind kinds[] = {rec::Key,    rec::Typed,  rec::Pressed, rec::MouseX,
                                    rec::MouseY, rec::MouseB, rec::Time};
  for (std::size_t k = 0; k < events.size() && k < 4096; ++k) {
    const rec::Event& e = events[k];
    rec::Kind kind = e.kind == rec::End ? kinds[k % 7] : static_cast<rec::Kind>(e.kind);
    if (player.next(kind, e.a, &value) == rec::Player::Over) break;
  }
}

// Seam calls a replay may take at most: the menus draw only when something changes, so a
// recording that ends some hundred million calls on would keep the main menu waiting that
// long without a frame. 150 frames take some thousands.
constexpr unsigned long long CALLS = 200000;

void recordingdeep(const uint8_t* input, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(input), size);
  std::vector<rec::Event> events;
  std::string error;
  if (!rec::parse(text, &events, &error)) return;
  if (!events.empty() && events.back().call > CALLS) return;
  writefile("fuzz.rec", input, size);
  if (!headless::load_recording("fuzz.rec", &error)) return;
  headless::set_frame_limit(150);
  headless::start();
  try {
    gamemain();
  } catch (const headless::ScriptEnd&) {
  } catch (const headless::ReplayOutOfStep&) {
  }
  headless::clear_script();
  headless::set_frame_limit(0);
}

const Target targets[] = {
    {"world", datasetupfor<refworld::World>, datarun<refworld::World>},
    {"objects", datasetupfor<refworld::Objects>, datarun<refworld::Objects>},
    {"people", datasetupfor<refworld::People>, datarun<refworld::People>},
    {"talk", datasetupfor<refworld::Talk>, datarun<refworld::Talk>},
    {"magic", datasetupfor<refworld::Magic>, datarun<refworld::Magic>},
    {"quests", datasetupfor<refworld::QuestFile>, datarun<refworld::QuestFile>},
    {"play", playsetup, playrun},
    {"save", savesetup, savefast},
    {"save-play", savedeepsetup, savedeep},
    {"script", scriptsetup, scriptrun},
    {"recording", recordingsetup, recordingrun},
    {"recording-play", recordingsetup, recordingdeep},
};

}  // namespace

const Target* findtarget(const char* name) {
  for (const Target& t : targets)
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

void setup(const Target& t) {
  t.setup();
  headless::clear_script();
  headless::set_frame_limit(0);
  headless::keep_frame_hashes(false);
  headless::keep_last_frame(false);
  // Every frame a target plays keeps the invariants of play: a broken one ends the input
  // (headless::InvariantBroken, uncaught) and is a finding, with its message.
  headless::check_each_frame(brokeninvariant);
  keep();
}

void runinput(const Target& t, const uint8_t* input, std::size_t size) {
  putback();
  enter();
  t.run(input, size);
}

}  // namespace fuzz
