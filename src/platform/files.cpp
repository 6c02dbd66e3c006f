// Opening the files the game reads as regular files of a bounded size (files.h).
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

// Answers a descriptor the caller must close, or -1 with errno set for whynot. O_NONBLOCK keeps
// open from hanging on a pipe without a writer.
int openregular(const char* name, long long limit, bool follow) {
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  int fd = ::open(name, flags);
  if (fd < 0) return -1;
  struct stat st;
  int err = 0;
  // fstat asks about the file already opened, so a name changed in the meantime cannot alter the
  // answer.
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (st.st_size > limit) err = EFBIG;
  // Reads of a regular file do not wait either way; the flag is dropped all the same, so
  // that no read ever answers "try again".
  if (!err) {
    int now = ::fcntl(fd, F_GETFL);
    if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

std::FILE* fopenregular(const char* name, long long limit) {
  int fd = openregular(name, limit);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes both.
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

std::string whynot(int err, long long limit) {
  switch (err) {
    case EINVAL:
      return "it is not a regular file";
    case ELOOP:
      return "it is a symbolic link";
    case EFBIG:
      // Whole units, rounded down: 65536 gives "64 KB", 1048576 gives "1 MB".
      return "it is larger than " +
             (limit >= 1 << 20 ? std::to_string(limit >> 20) + " MB"
                               : std::to_string(limit >> 10) + " KB");
    default:
      return std::strerror(err);
  }
}

std::string tempname(const std::string& base, int attempt) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char r[6];
  if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
    // Used when no random bytes are ready: process 100 at attempt 1 gives 6401, in base 62 the
    // digits 15, 41, 1, 0, 0, 0, or "pPbaaa".
    unsigned v = static_cast<unsigned>(::getpid()) * 64u + static_cast<unsigned>(attempt);
    for (unsigned char& c : r) c = static_cast<unsigned char>(v % 62), v /= 62;
  }
  std::string name = base + ".tmp";
  for (unsigned char c : r) name += letters[c % 62];
  return name;
}

int createtemp(const std::string& base, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = tempname(base, attempt);
    // O_EXCL makes open fail on a name already taken, even by a link, so no existing file is
    // overwritten. Only that failure leads to another name; others return at once with errno set.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace plat
