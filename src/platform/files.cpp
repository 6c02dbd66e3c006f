// Opening the files the game reads as regular files of a bounded size (files.h).
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

int openregular(const char* name, long long limit, bool follow) {
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  int fd = ::open(name, flags);
  if (fd < 0) return -1;
  struct stat st;
  int err = 0;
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
      return "it is larger than " +
             (limit >= 1 << 20 ? std::to_string(limit >> 20) + " MB"
                               : std::to_string(limit >> 10) + " KB");
    default:
      return std::strerror(err);
  }
}

}  // namespace plat
