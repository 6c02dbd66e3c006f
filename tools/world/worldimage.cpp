// The world image: the byte layouts of the seven files and writing them all or nothing.
#include "worldimage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace worldkit {

// Moves a World between memory and its files on disk, byte for byte. parts() lists the memory
// blocks that make up each file, and loadbytes() and filebytes() both walk that list, so reading
// and writing cannot disagree on order. What does not fit the layout is held in the file's
// FileShape. readdata() and writedata() loop over the FileIds, the first through readfile(), the
// second through writeall(), which stages new files beside their targets before renaming them. The
// usedcount() and counter() pair gives the count the records imply and the count the file stores;
// the two may differ.
const char* const filenames[FILES] = {"ZEDOZA.ovd", "OBJECTS.ovd", "PEOPLE.ovd", "TALK.ovd",
                                      "Magic.ovd",  "Quests.ovd",  "real.ovd", "Welcome.ovd"};
// Indexed by Counter, so the order here must follow that enum; "UsedArray" sits fourth because
// C_ARRAY is 3.
const char* const counternames[COUNTERS] = {"UsedCells",   "UsedDoors", "UsedChests",
                                            "UsedArray",   "UsedObjects", "UsedNpcs",
                                            "UsedTopics",  "UsedSpells", "UsedQuests"};

namespace {

// A block points straight into the World it was listed from, so one list serves copying in and
// copying out, and is valid only while that World lives.
struct Part {
  void* p;
  std::size_t n;
};

// The blocks of a file, in file order.
std::vector<Part> parts(World& w, FileId f) {
  // The order and sizes given here are the file format: swapping two blocks, or changing the size
  // of a record, shifts every byte after it. The sums must agree with layoutsize().
  switch (f) {
    // The three counters stand together ahead of their tables, while usedArray comes after the
    // chests, at the very end of the file.
    case WORLDFILE:
      return {{&w.usedCells, 4},      {&w.usedDoors, 4},      {&w.usedChests, 4},
              {w.cells, sizeof w.cells}, {w.doors, sizeof w.doors}, {w.chests, sizeof w.chests},
              {&w.usedArray, 4}};
    case OBJECTS: return {{&w.usedObjects, 4}, {w.items, sizeof w.items}};
    case PEOPLE: return {{&w.usedNpcs, 4}, {w.npcs, sizeof w.npcs}};
    case TALK:
      // All topic records come first and all scripts after them, so record i and script i are far
      // apart in the file though they share an index.
      return {{&w.usedTopics, 4}, {w.topics, sizeof w.topics}, {w.scripts, sizeof w.scripts}};
    case MAGIC: return {{&w.usedSpells, 4}, {w.spells, sizeof w.spells}};
    case QUESTS: return {{&w.usedQuests, 4}, {w.quests, sizeof w.quests}};
    case BANNER: return {{&w.bannerNumber, 4}, {w.banner, sizeof w.banner}};
    case WELCOME: return {{&w.welcome, sizeof w.welcome}};
    // A number that is no file has no blocks: filebytes() then starts from nothing, matching the 0
    // of layoutsize().
    default: return {};
  }
}

}  // namespace

std::unique_ptr<World> newworld() {
  // The empty parentheses of make_unique zero the counters and tables. Only the welcome count
  // needs setting, because 0 is not the value that means "no entries of its own".
  auto w = std::make_unique<World>();
  w->welcome.count = -1;
  return w;
}

long long layoutsize(FileId f) {
  // Each size is the sum of the file's blocks. OBJECTS is a 4-byte counter and 1000 items of 140
  // bytes, 140004; BANNER is 4 + 100 = 104. loadbytes() uses these numbers to tell a short file
  // from a long one, so a change to a record must be made here too.
  static const long long sizes[FILES] = {16260016, 140004, 332004, 1360004,
                                         116004,   1204004, 104,    sizeof(game::Welcome)};
  return f >= 0 && f < FILES ? sizes[f] : 0;
}

std::string filebytes(const World& w, FileId f) {
  std::string out;
  out.reserve(static_cast<std::size_t>(layoutsize(f)));
  // The const_cast only lets parts() serve both directions; the blocks are read here and not
  // written.
  for (const Part& p : parts(const_cast<World&>(w), f))
    out.append(static_cast<const char*>(p.p), p.n);
  // Cutting and trailing bytes exclude each other. With length 10 the output is the first 10 bytes
  // of the layout and trailing is ignored; with length -1 the whole layout is followed by
  // trailing.
  const FileShape& s = w.shape[f];
  if (s.length >= 0 && s.length < static_cast<long long>(out.size()))
    out.resize(static_cast<std::size_t>(s.length));
  else
    out += s.trailing;
  return out;
}

void loadbytes(World& w, FileId f, const std::string& bytes) {
  std::size_t at = 0;
  for (const Part& p : parts(w, f)) {
    // Each block is cleared before the copy, so nothing of an earlier load survives behind the end
    // of a short file.
    std::memset(p.p, 0, p.n);
    // The count is what is left of the input, at most the block. For an OBJECTS file of 10 bytes
    // the counter gets 4 and the items the other 6; once `at` has passed the end, n is 0, which
    // also keeps the subtraction from wrapping.
    std::size_t n = at < bytes.size() ? std::min(p.n, bytes.size() - at) : 0;
    if (n) std::memcpy(p.p, bytes.data() + at, n);
    at += p.n;
  }
  FileShape& s = w.shape[f];
  // The old shape is dropped first, so a whole file loaded over a short one does not keep the
  // short length.
  s = FileShape{};
  long long size = layoutsize(f);
  // A file of exactly the layout's size takes the other branch and gets an empty trailing and
  // length -1, which means whole. An empty file gets length 0, which is a cut and not the same as
  // -1.
  if (static_cast<long long>(bytes.size()) < size)
    s.length = static_cast<long long>(bytes.size());
  else
    s.trailing = bytes.substr(static_cast<std::size_t>(size));
}

bool blank(const void* record, std::size_t size) {
  const unsigned char* b = static_cast<const unsigned char*>(record);
  for (std::size_t i = 0; i < size; ++i)
    if (b[i]) return false;
  return true;
}

namespace {

template <class T, std::size_t N>
int32_t lastused(const T (&table)[N]) {
  // The scan runs from the end, so blank records between used ones are counted: with only records
  // 0 and 7 in use the result is 8.
  for (int i = static_cast<int>(N) - 1; i >= 0; --i)
    if (!blank(table[i])) return i + 1;
  return 0;
}

}  // namespace

int32_t usedcount(const World& w, int which) {
  switch (which) {
    case C_CELLS: return lastused(w.cells);
    case C_DOORS: return lastused(w.doors);
    case C_CHESTS: return lastused(w.chests);
    case C_OBJECTS: return lastused(w.items);
    case C_NPCS: return lastused(w.npcs);
    // Topics need their own scan because their data lies in two tables; a script whose record is
    // all zero still keeps its number in use.
    case C_TOPICS: {
      // A topic is in use when its record or its script holds anything.
      for (int i = RECORDS - 1; i >= 0; --i)
        if (!blank(w.topics[i]) || !blank(w.scripts[i], sizeof w.scripts[i])) return i + 1;
      return 0;
    }
    case C_SPELLS: return lastused(w.spells);
    case C_QUESTS: return lastused(w.quests);
    default: return 0;  // UsedArray drives nothing and counts nothing
  }
}

// The reference lets a caller set the stored counter as well as read it. A number outside the enum
// falls to usedQuests, so callers must pass a valid Counter.
int32_t& counter(World& w, int which) {
  switch (which) {
    case C_CELLS: return w.usedCells;
    case C_DOORS: return w.usedDoors;
    case C_CHESTS: return w.usedChests;
    case C_ARRAY: return w.usedArray;
    case C_OBJECTS: return w.usedObjects;
    case C_NPCS: return w.usedNpcs;
    case C_TOPICS: return w.usedTopics;
    case C_SPELLS: return w.usedSpells;
    default: return w.usedQuests;
  }
}
// Returns a copy of the value, so the const_cast gives nobody a way to change the const world.
int32_t counter(const World& w, int which) { return counter(const_cast<World&>(w), which); }

std::string sizelimit(std::size_t bytes) {
  // Megabytes are named only when they come out even: 8388608 gives "8 MB (8388608 bytes)", while
  // 1000 gives just "1000 bytes". An empty mb also tells the next line to leave out the closing
  // bracket.
  std::string mb = bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB (" : "";
  return mb + std::to_string(bytes) + " bytes" + (mb.empty() ? "" : ")");
}

namespace {

// "cannot be read: permission denied"
std::string cannotread(int error) {
  std::string e = std::strerror(error);
  // The first letter is lowered only when a small letter follows it, so "Permission denied"
  // changes but "I/O error" keeps its capital.
  if (!e.empty() && e[0] >= 'A' && e[0] <= 'Z' && (e.size() < 2 || (e[1] >= 'a' && e[1] <= 'z')))
    e[0] = static_cast<char>(e[0] - 'A' + 'a');
  return "cannot be read: " + e;
}

}  // namespace

ReadResult readfile(const std::string& path, std::size_t limit, std::string* out,
                    std::string* why) {
  std::string scratch;
  // Lets every failure path write its text without testing for a null `why`.
  if (!why) why = &scratch;
  // Cleared at the start and filled only at the very end, so after a failure the caller finds an
  // empty string and no partial file.
  out->clear();
  auto failed = [&](const std::string& text) {
    *why = text;
    return READ_FAILED;
  };
  // Gives the reason a file type is refused, or null for a regular file; it is asked once for the
  // path and once for the opened descriptor.
  auto kind = [](mode_t m) -> const char* {
    if (S_ISDIR(m)) return "is a folder, not a file";
    if (S_ISFIFO(m)) return "is a FIFO, not a regular file; only regular files are read";
    if (S_ISSOCK(m)) return "is a socket, not a regular file; only regular files are read";
    if (S_ISCHR(m) || S_ISBLK(m)) return "is a device, not a regular file; only regular files are read";
    return S_ISREG(m) ? nullptr : "is not a regular file; only regular files are read";
  };
  struct stat st;
  // lstat looks at the path itself, so READ_MISSING means that not even a dangling link is there.
  // The stat below follows links, and its ENOENT can then be reported as a link to nothing.
  if (lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? READ_MISSING
                           : failed(cannotread(errno));
  // Follow a link; a link to nothing or a loop of links is there, but cannot be read.
  if (stat(path.c_str(), &st) != 0)
    return failed(errno == ENOENT ? "is a symbolic link to nothing"
                                  : cannotread(errno));
  if (const char* k = kind(st.st_mode)) return failed(k);
  auto toolong = [&](unsigned long long size) {
    return failed("is " + std::to_string(size) + " bytes long; at most " + sizelimit(limit) +
                  " are read");
  };
  // Turns down an oversized file before any of it is read; the loop below enforces the limit again
  // on the bytes that really arrive.
  if (static_cast<unsigned long long>(st.st_size) > limit) return toolong(st.st_size);
  // Opened without blocking, and checked again: it may have changed since.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(cannotread(errno));
  // The descriptor is examined, not the path, so the answer holds for the very file that will be
  // read even if the path now leads elsewhere. O_NONBLOCK on the open matters here: a FIFO put
  // there in between would otherwise hang the open until a writer came.
  if (fstat(fd, &st) != 0 || kind(st.st_mode)) {
    close(fd);
    return failed(kind(st.st_mode) ? kind(st.st_mode) : "cannot be read");
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A read interrupted by a signal has lost nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close() may overwrite errno.
      int e = errno;
      close(fd);
      return failed(cannotread(e));
    }
    if (n == 0) break;
    // The file can grow after its size was taken. The size reported here is what has been read so
    // far, which may be less than the whole file.
    if (data.size() + static_cast<std::size_t>(n) > limit) {
      close(fd);
      return toolong(data.size() + static_cast<std::size_t>(n));
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  *out = std::move(data);
  return READ_OK;
}

bool readwhole(const std::string& path, std::string* out) {
  // With the largest size_t as the limit, neither length check can fail.
  return readfile(path, static_cast<std::size_t>(-1), out, nullptr) == READ_OK;
}

int failrenameat = -1;

namespace {

// A name beside `path` that nothing holds yet: `path` + tag + random letters.
std::string freshname(const std::string& path, const char* tag, std::mt19937_64& rng) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    std::string name = path + tag;
    // `sizeof letters` counts the terminating zero, so 1 is taken off to draw from the 36 real
    // characters.
    for (int i = 0; i < 10; ++i) name += letters[rng() % (sizeof letters - 1)];
    // Nothing there (or the folder cannot be looked into: creating it will say why).
    struct stat st;
    // lstat makes a dangling link count as taken. The name is free only at this moment, so the
    // callers still need a creation that fails when it exists.
    if (lstat(name.c_str(), &st) != 0) return name;
  }
}

std::string reason(int e) {
  std::string s = std::strerror(e);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

// Creates a new file at a name nothing holds, never through a link, and writes `bytes`.
// false with *why (the file is then removed again).
bool writenew(const std::string& path, const std::string& bytes, std::string* why) {
  // O_EXCL makes creation fail when anything, even a link, has taken the name since freshname()
  // looked; an existing file is thus never truncated.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    *why = reason(errno);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is taken as a failure too, since retrying it could loop forever.
    if (n <= 0) {
      *why = n < 0 ? reason(errno) : "nothing could be written";
      close(fd);
      unlink(path.c_str());
      return false;
    }
    // write() may take only part of the data, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result decides whether the file
  // counts as complete.
  if (close(fd) != 0) {
    *why = reason(errno);
    unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool writeall(const std::vector<OutFile>& files, std::string* error) {
  std::random_device seed;
  std::mt19937_64 rng((static_cast<uint64_t>(seed()) << 32) ^ seed() ^
                      static_cast<uint64_t>(getpid()));
  // These lists run parallel to `files`: index i is the same target in each. They may be shorter
  // while a phase is under way, and fail() relies on their lengths to know how far it got.
  std::vector<std::string> temps;   // written, not yet in place
  std::vector<std::string> backups;  // the old file of each target ("" when it had none)
  std::vector<bool> moved;           // the old file was renamed away (not linked)
  std::size_t placed = 0;            // targets that hold their new file
  auto fail = [&](const std::string& why) {
    // The old files go back in place, newest first; then nothing of this write is left.
    for (std::size_t i = placed; i-- > 0;) {
      // Placed targets hold new content: the backup is renamed over it, or the file is removed
      // where there was none before.
      if (!backups[i].empty())
        std::rename(backups[i].c_str(), files[i].path.c_str());
      else
        unlink(files[i].path.c_str());
    }
    for (std::size_t i = placed; i < temps.size(); ++i) unlink(temps[i].c_str());
    for (std::size_t i = placed; i < backups.size(); ++i) {
      if (backups[i].empty()) continue;
      // Targets not yet replaced differ by how they were kept. A renamed file must go back to its
      // path; a linked one is still at its path, so only the second name is removed.
      if (moved[i])
        std::rename(backups[i].c_str(), files[i].path.c_str());
      else
        unlink(backups[i].c_str());
    }
    if (error) *error = why;
    return false;
  };
  // What is in the way is found before anything is written.
  for (const OutFile& f : files) {
    struct stat st;
    // A symbolic link passes, because the later rename replaces the link itself. A folder or
    // device is refused while there is still nothing to undo.
    if (lstat(f.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
      return fail("cannot write " + f.path + ": something that is not a file is there");
  }
  for (const OutFile& f : files) {
    // The temporary lies in the target's own folder, which keeps the final rename within one file
    // system.
    std::string temp = freshname(f.path, ".new-", rng), why;
    // writenew() removes its own partial file, so the name joins `temps` only after success.
    if (!writenew(temp, f.bytes, &why)) return fail("cannot write " + f.path + ": " + why);
    temps.push_back(temp);
  }
  // The old file of each target is kept under a second name until every new one is in
  // place (a link, so that the target is never missing; a rename where links are not made).
  for (const OutFile& f : files) {
    struct stat st;
    std::string backup;
    bool renamed = false;
    if (lstat(f.path.c_str(), &st) == 0) {
      for (int tries = 0; backup.empty() && tries < 100; ++tries) {
        std::string name = freshname(f.path, ".old-", rng);
        if (link(f.path.c_str(), name.c_str()) == 0) {
          // EEXIST means that the name was taken after freshname() chose it, and the loop draws
          // another, up to 100 times. Any other error leads to the rename below.
          backup = name;
        } else if (errno != EEXIST) {
          if (std::rename(f.path.c_str(), name.c_str()) != 0)
            return fail("cannot keep the old " + f.path + ": " + reason(errno));
          backup = name;
          renamed = true;
        }
      }
      if (backup.empty()) return fail("cannot keep the old " + f.path);
    }
    // Pushed in step with `moved`, also for a target without an old file, so that the indexes stay
    // aligned; the empty name then tells fail() to remove rather than restore.
    backups.push_back(backup);
    moved.push_back(renamed);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (static_cast<int>(i) == failrenameat) {
      // Sets errno as a real failing rename would, so the test goes through the same message and
      // rollback.
      errno = EIO;
      return fail("cannot rename " + temps[i] + " to " + files[i].path + ": " + reason(errno));
    }
    if (std::rename(temps[i].c_str(), files[i].path.c_str()) != 0)
      return fail("cannot rename " + temps[i] + " to " + files[i].path + ": " + reason(errno));
    // Counted only after the rename succeeded: when file 2 fails, `placed` is 2, so files 0 and 1
    // are rolled back and temporaries from 2 on are deleted.
    ++placed;
  }
  // Every target now holds its new file, so the backups are no longer needed for a rollback.
  for (const std::string& b : backups)
    if (!b.empty()) unlink(b.c_str());
  return true;
}

void readdata(const std::string& dir, World& w, std::vector<std::string>* missing,
              std::vector<std::pair<std::string, std::string>>* unreadable) {
  for (int f = 0; f < FILES; ++f) {
    std::string bytes, why;
    // The limit is layout plus allowance: for the banner, 104 + 8388608 = 8388712 bytes. What
    // loadbytes() keeps as trailing is therefore bounded by TRAILINGLIMIT.
    std::size_t limit = static_cast<std::size_t>(layoutsize(static_cast<FileId>(f))) + TRAILINGLIMIT;
    ReadResult r = readfile(dir + "/" + filenames[f], limit, &bytes, &why);
    if (r == READ_MISSING && f == WELCOME) {
      // No welcome file: the world gives no entries of its own.
      game::Welcome none{-1, {}};
      // Loaded as a full record so that the shape says whole; zero bytes would give a count of 0
      // instead of -1.
      loadbytes(w, WELCOME, std::string(reinterpret_cast<const char*>(&none), sizeof none));
      continue;
    }
    if (r != READ_OK) {
      if (r == READ_MISSING && missing) missing->push_back(filenames[f]);
      // Without a list for them, unreadable files count as missing.
      if (r == READ_FAILED && (unreadable || missing)) {
        if (unreadable)
          unreadable->push_back({filenames[f], why});
        else
          missing->push_back(filenames[f]);
      }
      // Zeros of the full layout size, not an empty string: an empty one would be recorded as a
      // file cut to length 0 and written back that way.
      loadbytes(w, static_cast<FileId>(f), std::string(static_cast<std::size_t>(
                                                layoutsize(static_cast<FileId>(f))), '\0'));
      continue;
    }
    loadbytes(w, static_cast<FileId>(f), bytes);
  }
}

bool writedata(const std::string& dir, const World& w, std::string* error) {
  std::vector<OutFile> out;
  // All FILES are written, including a welcome file with count -1 for a world that was read
  // without one.
  for (int f = 0; f < FILES; ++f)
    out.push_back({dir + "/" + filenames[f], filebytes(w, static_cast<FileId>(f))});
  return writeall(out, error);
}

}  // namespace worldkit
