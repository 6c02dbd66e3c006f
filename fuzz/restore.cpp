#include "restore.h"

#include <allegro.h>
#include <sanitizer/asan_interface.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "data/data.h"
#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

// The pictures and sounds made and freed, seen through the linker's --wrap (fuzz/CMakeLists.txt):
// those made after the state was kept are freed when it is put back, and those kept are
// not freed while it is kept (their pointers come back with the globals).
extern "C" {
// With --wrap, calls to create_bitmap() and the others arrive at the __wrap_ functions at the end;
// the __real_ names reach the library's own versions.
BITMAP* __real_create_bitmap(int w, int h);
BITMAP* __real_create_bitmap_ex(int depth, int w, int h);
BITMAP* __real_load_bitmap(const char* file, RGB* pal);
void __real_destroy_bitmap(BITMAP* b);
SAMPLE* __real_create_sample(int bits, int stereo, int freq, int len);
void __real_destroy_sample(SAMPLE* s);
}

namespace fuzz {

namespace {

// A piece of memory kept whole. Pages wholly inside it (when there are enough) are mapped
// copy-on-write from a memory file holding their kept bytes; the ends are copied.
struct Region {
  std::string name;        // the state it is part of, or whose pixels it holds
  std::size_t offset = 0;  // where it starts in that state (a state is cut around the
                           // tables a target copies whole)
  unsigned char* at = nullptr;
  std::size_t size = 0;
  bool picture = false;  // every word a BITMAP* or SAMPLE* (fingerprinted by what it points to)
  bool whole = false;  // copied, not mapped (copywhole())
  std::vector<unsigned char> copy;  // the bytes outside the mapped pages
  unsigned char* pages = nullptr;
  std::size_t pagebytes = 0;
  int fd = -1;
};

std::vector<Region> regions;
std::vector<Table> wholes;  // copywhole()
bool kept = false;
headless::SavedState* backend = nullptr;

std::set<BITMAP*> keptbitmaps, madebitmaps;
// Pictures of a run freed (by the game or when the state is put back), kept for the next
// picture of the same size and depth: making and freeing a picture of a megabyte or more
// (a cell's) maps and unmaps its memory each time, which took a large part of each input.
// While in the pool, a picture's memory is marked unusable to AddressSanitizer, so a use
// after it was freed is still reported, until the next picture of its size takes it.
// Each with its size and its pixels' block (a pointer the leak check at exit sees, as it
// does not look inside memory marked unusable); the pool is never destroyed, so that they
// are still reachable then.
struct Pooled {
  BITMAP* b;
  void* pixels;
  int depth, w, h;
};
std::vector<Pooled>& pool = *new std::vector<Pooled>;
constexpr std::size_t POOL = 8;
std::set<SAMPLE*> keptsamples, madesamples;
std::set<BITMAP*> livebitmaps;  // every bitmap made and not freed
std::set<SAMPLE*> livesamples;

struct KeptFile {
  std::string bytes;
  struct timespec mtime;
  ino_t inode;
};
std::map<std::string, KeptFile> files;
std::set<std::string> written;  // files written in place since the state was put back
// Kept files an input was written over where it differs from them (writeinput()): the pages
// written, and the file as it was left, to know that nothing else wrote it since.
struct Patch {
  std::vector<std::size_t> pages;
  std::size_t size;
  ino_t inode;
  struct timespec mtime;
};
std::map<std::string, Patch> patches;
struct timespec foldertime;

// mmap() and madvise() work on whole pages, so the bounds of the mapped part are rounded to this
// size.
const std::size_t PAGE = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

Region region(const std::string& name, std::size_t offset, void* at, std::size_t size,
              bool picture, bool whole) {
  Region r;
  r.name = name;
  r.offset = offset;
  r.at = static_cast<unsigned char*>(at);
  r.size = size;
  r.picture = picture;
  r.whole = whole;
  return r;
}

void add(const char* name, void* at, std::size_t size, bool picture = false) {
  regions.push_back(region(name, 0, at, size, picture, false));
}

// The regions cut around the tables that copywhole() named, each such table a region of
// its own.
void cutwholes() {
  for (const Table& t : wholes) {
    const unsigned char* a = static_cast<const unsigned char*>(t.at);
    for (std::size_t k = 0; k < regions.size(); ++k) {
      Region r = regions[k];
      if (a < r.at || a + t.size > r.at + r.size || r.picture) continue;
      std::size_t from = static_cast<std::size_t>(a - r.at), to = from + t.size;
      std::vector<Region> pieces;
      if (from > 0) pieces.push_back(region(r.name, r.offset, r.at, from, false, r.whole));
      pieces.push_back(region(r.name, r.offset + from, r.at + from, t.size, false, true));
      if (to < r.size)
        pieces.push_back(region(r.name, r.offset + to, r.at + to, r.size - to, false, r.whole));
      regions.erase(regions.begin() + static_cast<long>(k));
      regions.insert(regions.begin() + static_cast<long>(k), pieces.begin(), pieces.end());
      break;
    }
  }
}

// Each folder's state is kept whole: a field added to a state is kept with it.
void listglobals() {
  game::eachstate([](const char* name, void* at, std::size_t size) { add(name, at, size); });
}

void keepregion(Region& r) {
  r.copy.assign(r.at, r.at + r.size);
  std::uintptr_t a = reinterpret_cast<std::uintptr_t>(r.at), e = a + r.size;
  std::uintptr_t pa = (a + PAGE - 1) / PAGE * PAGE, pe = e / PAGE * PAGE;
  if (pe <= pa || pe - pa < 4 * PAGE) return;  // small: copied whole
  if (r.whole) return;
  if (r.fd < 0) {
    r.fd = memfd_create("zedoza-kept", 0);
    if (r.fd < 0) return;
  }
  r.pages = reinterpret_cast<unsigned char*>(pa);
  r.pagebytes = pe - pa;
  if (ftruncate(r.fd, static_cast<off_t>(r.pagebytes)) != 0 ||
      pwrite(r.fd, r.pages, r.pagebytes, 0) != static_cast<ssize_t>(r.pagebytes)) {
    std::perror("fuzz: keeping a table");
    std::abort();
  }
  if (mmap(r.pages, r.pagebytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, r.fd, 0) !=
      r.pages) {
    std::perror("fuzz: mapping a kept table");
    std::abort();
  }
}

void putregion(const Region& r) {
  if (!r.pages) {
    std::memcpy(r.at, r.copy.data(), r.size);
    return;
  }
  // The copy covers the region from its first byte, so an offset from r.at is the same offset in
  // the copy. Only the ends before and after the mapped pages are written here.
  std::size_t head = static_cast<std::size_t>(r.pages - r.at);
  std::memcpy(r.at, r.copy.data(), head);
  std::size_t tail = head + r.pagebytes;
  std::memcpy(r.at + tail, r.copy.data() + tail, r.size - tail);
  // The pages touched since are let go: the next use of each maps the kept page again.
  if (madvise(r.pages, r.pagebytes, MADV_DONTNEED) != 0) {
    std::perror("fuzz: letting a kept table's pages go");
    std::abort();
  }
}

bool pixels(BITMAP* b, unsigned char** at, std::size_t* size);

// The two blocks of a memory picture: its record with the row pointers, and its pixels.
std::size_t recordsize(BITMAP* b) { return sizeof(BITMAP) + sizeof(char*) * static_cast<std::size_t>(b->h); }

void poison(BITMAP* b, bool unusable) {
  unsigned char* at;
  std::size_t size;
  if (unusable) {
    if (!pixels(b, &at, &size)) std::abort();
    ASAN_POISON_MEMORY_REGION(at, size);
    ASAN_POISON_MEMORY_REGION(b, recordsize(b));
  } else {
    ASAN_UNPOISON_MEMORY_REGION(b, sizeof(BITMAP));
    ASAN_UNPOISON_MEMORY_REGION(b, recordsize(b));
    if (!pixels(b, &at, &size)) std::abort();
    ASAN_UNPOISON_MEMORY_REGION(at, size);
  }
}

// A picture freed goes to the pool when it is a plain memory picture and there is room.
void release(BITMAP* b) {
  unsigned char* at;
  std::size_t size;
  if (pool.size() < POOL && is_memory_bitmap(b) && pixels(b, &at, &size) && b->dat == at) {
    pool.push_back({b, at, bitmap_color_depth(b), b->w, b->h});
    poison(b, true);
    return;
  }
  __real_destroy_bitmap(b);
}

// A picture of the pool as the library makes a new one: every pixel 0, clipped to itself.
BITMAP* reuse(int depth, int w, int h) {
  for (std::size_t k = 0; k < pool.size(); ++k) {
    const Pooled& p = pool[k];
    if (p.w != w || p.h != h || p.depth != depth) continue;
    BITMAP* b = p.b;
    pool.erase(pool.begin() + static_cast<long>(k));
    poison(b, false);
    unsigned char* at;
    std::size_t size;
    pixels(b, &at, &size);
    std::memset(at, 0, size);
    set_clip_rect(b, 0, 0, w - 1, h - 1);
    set_clip_state(b, TRUE);
    return b;
  }
  return nullptr;
}

// The pixels of a memory bitmap, one block (the library lays its rows end to end).
bool pixels(BITMAP* b, unsigned char** at, std::size_t* size) {
  // A sub-bitmap has no pixels of its own; they lie inside its parent's.
  if (!b || is_sub_bitmap(b) || b->h < 1 || b->w < 1) return false;
  // Bits are rounded up to whole bytes: 15 bits take 2 bytes and 32 bits take 4, so a 400 x 60
  // picture in 32 bits has rows of 1600 bytes and 96000 bytes in all.
  std::size_t row = static_cast<std::size_t>(b->w) * static_cast<std::size_t>((bitmap_color_depth(b) + 7) / 8);
  if (b->h > 1 && b->line[1] != b->line[0] + row) return false;
  *at = b->line[0];
  *size = row * static_cast<std::size_t>(b->h);
  return true;
}

void keepfiles() {
  files.clear();
  DIR* d = opendir(".");
  if (!d) std::abort();
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (stat(e->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::FILE* f = std::fopen(e->d_name, "rb");
    if (!f) continue;
    KeptFile k;
    k.bytes.resize(static_cast<std::size_t>(st.st_size));
    if (st.st_size && std::fread(&k.bytes[0], 1, k.bytes.size(), f) != k.bytes.size()) std::abort();
    std::fclose(f);
    k.mtime = st.st_mtim;
    k.inode = st.st_ino;
    files[e->d_name] = std::move(k);
  }
  closedir(d);
  struct stat dir;
  if (stat(".", &dir) != 0) std::abort();
  foldertime = dir.st_mtim;
  written.clear();
}

// Every file the harness writes carries one date, the one a fresh headless session's clock
// starts at, so a screen that shows a save's date (the load and save screens) shows the same
// on every run of an input, whenever it runs.
bool dated(int fd) {
  const struct timespec when[2] = {{1000000, 0}, {1000000, 0}};
  return ::futimens(fd, when) == 0;
}

bool samemtime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes a kept file back as it was: over its bytes in place where it still is (so that a
// file in a memory file system keeps its pages), then cut to its length.
void putfile(const std::string& name, KeptFile& k) {
  if (!writeover(name.c_str(), k.bytes.data(), k.bytes.size())) std::abort();
  struct stat st;
  if (stat(name.c_str(), &st) != 0) std::abort();
  k.mtime = st.st_mtim;
  k.inode = st.st_ino;
}

// A kept file written over by writeinput() and by nothing since gets back the pages written
// and its length; else the whole of it.
void unpatch(const std::string& name, const Patch& p, KeptFile& k) {
  struct stat st;
  int fd = -1;
  if (stat(name.c_str(), &st) == 0 && st.st_ino == p.inode && samemtime(st.st_mtim, p.mtime) &&
      st.st_size == static_cast<off_t>(p.size))
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    putfile(name, k);
    return;
  }
  std::size_t n = k.bytes.size();
  bool ok = true;
  auto put = [&](std::size_t from, std::size_t to) {
    if (ok && to > from)
      ok = ::pwrite(fd, k.bytes.data() + from, to - from, static_cast<off_t>(from)) ==
           static_cast<ssize_t>(to - from);
  };
  for (std::size_t page : p.pages) put(page, std::min(page + PAGE, n));
  put(std::min(p.size, n), n);  // what a shorter input cut off
  if (p.size != n) ok = ok && ::ftruncate(fd, static_cast<off_t>(n)) == 0;
  ok = ok && dated(fd);
  if (::close(fd) != 0 || !ok) std::abort();
  if (stat(name.c_str(), &st) == 0) k.mtime = st.st_mtim;
}

// The folder as it was kept. The game writes a file only by way of a new one renamed over
// it, which changes the folder's own time; the files the targets write in place are named
// to wrote() or written by writeinput(). Only when the folder changed is every file looked
// at.
void putfiles() {
  for (const auto& [name, p] : patches) unpatch(name, p, files.at(name));
  patches.clear();
  for (const std::string& name : written) {
    auto it = files.find(name);
    if (it != files.end()) putfile(name, it->second);
    else std::remove(name.c_str());
  }
  written.clear();
  struct stat dir;
  if (stat(".", &dir) != 0) std::abort();
  if (samemtime(dir.st_mtim, foldertime)) return;
  DIR* d = opendir(".");
  if (!d) std::abort();
  std::vector<std::string> extra;
  std::size_t present = 0;  // kept files found
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
      continue;
    auto it = files.find(e->d_name);
    if (it != files.end()) ++present;
    // A kept name on its kept file is as kept: the game writes only new files, renamed into
    // place, and what a target wrote in place was put back above.
    if (it != files.end() && e->d_ino == it->second.inode) continue;
    extra.push_back(e->d_name);  // new, or another file under a kept name (written again below)
  }
  closedir(d);
  for (const std::string& name : extra) {
    auto it = files.find(name);
    if (it == files.end()) std::remove(name.c_str());
    else putfile(name, it->second);
  }
  struct stat st;
  if (present < files.size())
    for (auto& [name, k] : files)
      if (lstat(name.c_str(), &st) != 0) putfile(name, k);
  if (stat(".", &dir) != 0) std::abort();
  foldertime = dir.st_mtim;
}

// Takes eight bytes at a time and the rest singly: 20 bytes are two words and four single bytes.
// Passing an earlier result as h chains several pieces into one hash. With n 0 it returns h
// unchanged.
uint64_t hashbytes(const void* p, std::size_t n, uint64_t h = 1469598103934665603ull) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t v;
    std::memcpy(&v, b + k, 8);
    h = (h ^ v) * 0x100000001b3ull;
    // Multiplying carries changes only towards the higher bits; this brings them back down to the
    // lower ones.
    h ^= h >> 29;
  }
  for (; k < n; ++k) h = (h ^ b[k]) * 0x100000001b3ull;
  return h;
}

// A kept picture counts by its address, which stays the same, and its pixels are hashed as a
// region of their own. One made later may lie elsewhere in each run, so it counts by its size and
// pixels.
uint64_t hashpicture(BITMAP* b) {
  if (!b) return 0;
  if (keptbitmaps.count(b)) return reinterpret_cast<std::uintptr_t>(b);
  uint64_t h = hashbytes(&b->w, sizeof b->w);
  h = hashbytes(&b->h, sizeof b->h, h);
  unsigned char* at;
  std::size_t size;
  if (pixels(b, &at, &size)) h = hashbytes(at, size, h);
  return h;
}

}  // namespace

void keep() {
  static std::size_t globals = 0;
  if (regions.empty()) {
    listglobals();
    cutwholes();
    globals = regions.size();
  }
  // Pictures and sounds that exist now are kept (and their pixels); later ones are not.
  for (BITMAP* b : madebitmaps) keptbitmaps.insert(b);
  for (SAMPLE* s : madesamples) keptsamples.insert(s);
  madebitmaps.clear();
  madesamples.clear();
  for (BITMAP* b : livebitmaps) keptbitmaps.insert(b);
  for (SAMPLE* s : livesamples) keptsamples.insert(s);
  regions.resize(globals);
  for (BITMAP* b : keptbitmaps) {
    unsigned char* at;
    std::size_t size;
    if (pixels(b, &at, &size))
      add(("pixels of a " + std::to_string(b->w) + " x " + std::to_string(b->h) + " picture").c_str(),
          at, size);
  }
  for (Region& r : regions) keepregion(r);
  if (backend) headless::free_state(backend);
  backend = headless::save_state();
  keepfiles();
  kept = true;
}

void putback() {
  if (!kept) return;
  headless::restore_state(backend);
  for (const Region& r : regions) putregion(r);
  for (BITMAP* b : madebitmaps) {
    livebitmaps.erase(b);
    release(b);
  }
  madebitmaps.clear();
  for (SAMPLE* s : madesamples) {
    livesamples.erase(s);
    __real_destroy_sample(s);
  }
  madesamples.clear();
  putfiles();
}

// To be called for each file a target writes in place. Before keep() nothing is noted, as such
// files become part of the snapshot.
void wrote(const char* name) {
  if (kept) written.insert(name);
}

void writeinput(const char* name, const void* data, std::size_t size) {
  auto it = kept ? files.find(name) : files.end();
  struct stat st;
  if (it == files.end() || patches.count(name) || written.count(name) || stat(name, &st) != 0 ||
      st.st_ino != it->second.inode || st.st_size != static_cast<off_t>(it->second.bytes.size()) ||
      !samemtime(st.st_mtim, it->second.mtime)) {
    wrote(name);
    if (!writeover(name, data, size)) std::abort();
    return;
  }
  const std::string& was = it->second.bytes;
  const unsigned char* b = static_cast<const unsigned char*>(data);
  int fd = ::open(name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  Patch p;
  p.size = size;
  bool ok = true;
  for (std::size_t at = 0; at < size && at < was.size(); at += PAGE) {
    std::size_t n = std::min({PAGE, size - at, was.size() - at});
    if (std::memcmp(b + at, was.data() + at, n) == 0) continue;
    p.pages.push_back(at);
    ok = ok && ::pwrite(fd, b + at, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
  }
  if (size > was.size())
    ok = ok && ::pwrite(fd, b + was.size(), size - was.size(), static_cast<off_t>(was.size())) ==
                   static_cast<ssize_t>(size - was.size());
  if (size != was.size()) ok = ok && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ok = ok && dated(fd);
  if (::close(fd) != 0 || !ok || stat(name, &st) != 0) std::abort();
  p.inode = st.st_ino;
  p.mtime = st.st_mtim;
  patches[name] = std::move(p);
}

void copywhole(std::initializer_list<Table> tables) {
  wholes.insert(wholes.end(), tables.begin(), tables.end());
}

bool writeover(const char* name, const void* data, std::size_t size) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  bool ok = true;
  for (std::size_t done = 0; ok && done < size;) {
    ssize_t w = ::pwrite(fd, p + done, size - done, static_cast<off_t>(done));
    ok = w > 0;
    if (ok) done += static_cast<std::size_t>(w);
  }
  ok = ok && ::ftruncate(fd, static_cast<off_t>(size)) == 0 && dated(fd);
  return ::close(fd) == 0 && ok;
}

std::vector<std::string> keptnames() {
  std::vector<Region> was;
  was.swap(regions);
  listglobals();
  std::vector<std::string> out;
  for (const Region& r : regions) out.push_back(r.name);
  regions.swap(was);
  return out;
}

namespace {

// The words of the states that hold a picture or a sound: the handles the game visits
// (eachpicture(), eachsound()), found anew for each fingerprint.
std::set<const void*> handles;

void findhandles() {
  handles.clear();
  game::eachpicture([](BITMAP*& b) { handles.insert(&b); });
  game::eachsound([](SAMPLE*& s) { handles.insert(&s); });
}

// A handle by what it points to: one kept by its address, one made since by its size and
// pixels (or length), any other word by itself.
uint64_t handlevalue(const unsigned char* at) {
  void* p;
  std::memcpy(&p, at, sizeof p);
  BITMAP* b = static_cast<BITMAP*>(p);
  SAMPLE* s = static_cast<SAMPLE*>(p);
  return livebitmaps.count(b)   ? hashpicture(b)
         : livesamples.count(s) ? (keptsamples.count(s) ? reinterpret_cast<std::uintptr_t>(s)
                                                        : hashbytes(&s->len, sizeof s->len))
                                : reinterpret_cast<std::uintptr_t>(p);
}

// Bytes [from, to) of a region, its handles by what they point to.
uint64_t hashpart(const Region& r, std::size_t from, std::size_t to) {
  uint64_t h = 0;
  if (r.picture) {
    for (std::size_t k = from; k + sizeof(void*) <= to; k += sizeof(void*)) {
      uint64_t v = handlevalue(r.at + k);
      h = hashbytes(&v, sizeof v, h);
    }
    return h;
  }
  const unsigned char* at = r.at + from;
  for (auto it = handles.lower_bound(at); it != handles.end() && *it < r.at + to; ++it) {
    const unsigned char* hp = static_cast<const unsigned char*>(*it);
    h = hashbytes(at, static_cast<std::size_t>(hp - at), h);
    uint64_t v = handlevalue(hp);
    h = hashbytes(&v, sizeof v, h);
    at = hp + sizeof(void*);
  }
  return hashbytes(at, static_cast<std::size_t>(r.at + to - at), h);
}

}  // namespace

std::vector<std::pair<std::string, uint64_t>> fingerprint() {
  std::vector<std::pair<std::string, uint64_t>> out;
  findhandles();
  // A state in parts of 64 KB, each named by its bytes, so that a difference says where.
  constexpr std::size_t PART = 65536;
  for (const Region& r : regions) {
    if (r.size <= PART && r.offset == 0) {
      out.emplace_back(r.name, hashpart(r, 0, r.size));
      continue;
    }
    for (std::size_t k = 0; k < r.size;) {
      std::size_t end = std::min(r.size, (r.offset + k) / PART * PART + PART - r.offset);
      out.emplace_back(r.name + " bytes " + std::to_string(r.offset + k) + ".." +
                           std::to_string(r.offset + end - 1),
                       hashpart(r, k, end));
      k = end;
    }
  }
  uint64_t h = 0;
  for (const std::string& m : headless::messages()) h = hashbytes(m.data(), m.size(), h + 1);
  out.emplace_back("messages", h);
  h = 0;
  for (const std::string& m : headless::printed()) h = hashbytes(m.data(), m.size(), h + 1);
  out.emplace_back("printed texts", h);
  h = 0;
  for (const headless::SoundEvent& s : headless::sounds()) {
    h = hashbytes(&s.t_us, sizeof s.t_us, h);
    h = hashbytes(s.name.data(), s.name.size(), h);
    h = hashbytes(&s.volume, sizeof s.volume, h + static_cast<uint64_t>(s.what) + s.loop);
  }
  out.emplace_back("sounds", h);
  const std::vector<unsigned long long>& frames = headless::frame_hashes();
  h = hashbytes(frames.data(), frames.size() * sizeof frames[0]);
  int n = headless::frames();
  long long now = headless::now_us();
  h = hashbytes(&n, sizeof n, h);
  out.emplace_back("frames", h);
  out.emplace_back("clock", hashbytes(&now, sizeof now));
  h = 0;
  DIR* d = opendir(".");
  std::set<std::string> names;
  while (dirent* e = d ? readdir(d) : nullptr) names.insert(e->d_name);
  if (d) closedir(d);
  for (const std::string& name : names) {
    h = hashbytes(name.data(), name.size(), h + 1);
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) continue;
    char buf[65536];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) h = hashbytes(buf, got, h);
    std::fclose(f);
  }
  out.emplace_back("files", h);
  // The saves' dates, which the load and save screens show.
  h = 0;
  for (const std::string& name : names) {
    struct stat st;
    if (name.rfind("Save", 0) != 0 || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    h = hashbytes(name.data(), name.size(), h + 1);
    h = hashbytes(&st.st_mtim.tv_sec, sizeof st.st_mtim.tv_sec, h);
    h = hashbytes(&st.st_mtim.tv_nsec, sizeof st.st_mtim.tv_nsec, h);
  }
  out.emplace_back("the saves' dates", h);
  return out;
}

namespace {

// A failed creation gives null and is not recorded. Before keep() a picture is only noted as
// living, and keep() later takes it from there.
void born(BITMAP* b) {
  if (!b) return;
  livebitmaps.insert(b);
  if (kept) madebitmaps.insert(b);
}
void born(SAMPLE* s) {
  if (!s) return;
  livesamples.insert(s);
  if (kept) madesamples.insert(s);
}

}  // namespace

}  // namespace fuzz

extern "C" {

BITMAP* __wrap_create_bitmap(int w, int h) {
  BITMAP* b = fuzz::reuse(get_color_depth(), w, h);
  if (!b) b = __real_create_bitmap(w, h);
  fuzz::born(b);
  return b;
}
BITMAP* __wrap_create_bitmap_ex(int depth, int w, int h) {
  BITMAP* b = fuzz::reuse(depth, w, h);
  if (!b) b = __real_create_bitmap_ex(depth, w, h);
  fuzz::born(b);
  return b;
}
BITMAP* __wrap_load_bitmap(const char* file, RGB* pal) {
  BITMAP* b = __real_load_bitmap(file, pal);
  fuzz::born(b);
  return b;
}
void __wrap_destroy_bitmap(BITMAP* b) {
  if (!b) return;
  if (fuzz::kept && fuzz::keptbitmaps.count(b)) return;  // its pointer comes back
  fuzz::madebitmaps.erase(b);
  fuzz::livebitmaps.erase(b);
  fuzz::keptbitmaps.erase(b);
  if (fuzz::kept) fuzz::release(b);
  else __real_destroy_bitmap(b);
}
SAMPLE* __wrap_create_sample(int bits, int stereo, int freq, int len) {
  SAMPLE* s = __real_create_sample(bits, stereo, freq, len);
  fuzz::born(s);
  return s;
}
void __wrap_destroy_sample(SAMPLE* s) {
  if (!s) return;
  if (fuzz::kept && fuzz::keptsamples.count(s)) return;
  fuzz::madesamples.erase(s);
  fuzz::livesamples.erase(s);
  fuzz::keptsamples.erase(s);
  __real_destroy_sample(s);
}
}
