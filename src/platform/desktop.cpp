// The command line, the XDG data home and the player's folder of links (desktop.h).
#include "platform/desktop.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::desktop {

namespace {

bool isdir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, new folders readable by their owner only (as the XDG folders are).
bool makefolders(const std::string& path) {
  if (path.empty() || isdir(path)) return true;
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makefolders(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isdir(path));
}

bool endswith(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A whole number from 1 to maxscale, or 0.
int scalevalue(const char* s) {
  if (!s || !*s) return 0;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno || *end || v < 1 || v > maxscale) return 0;
  return static_cast<int>(v);
}

}  // namespace

const char* usage() {
  return "usage: zedoza [--window | --fullscreen] [--scale N] [--data DIR] [--help] [--version]\n";
}

const char* help() {
  return "Zedoza, a top-down role-playing game.\n"
         "\n"
         "  --window       play in a window of 1024 x 768 (remembered)\n"
         "  --fullscreen   play full screen, the default (remembered)\n"
         "  --scale N      draw every pixel N x N, for large displays (1 to 8, remembered)\n"
         "  --data DIR     play the world in DIR: its data files, and its saves kept there\n"
         "                 (also ZEDOZA_DATA=DIR)\n"
         "  --help         this text\n"
         "  --version      the version\n"
         "\n"
         "Alt+Enter switches between full screen and a window while playing. An installed\n"
         "game keeps its saves and settings in $XDG_DATA_HOME/zedoza (~/.local/share/zedoza).\n";
}

Options parse(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    std::string a = argv[i];
    std::string value;
    bool hasvalue = false;
    std::size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasvalue = true;
    }
    auto takevalue = [&]() {
      if (hasvalue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    if ((a == "--help" || a == "-h") && !hasvalue) {
      o.help = true;
    } else if (a == "--version" && !hasvalue) {
      o.version = true;
    } else if (a == "--window" && !hasvalue) {
      o.window = 1;
    } else if (a == "--fullscreen" && !hasvalue) {
      o.window = 0;
    } else if (a == "--scale") {
      if (!takevalue()) o.error = "--scale needs a number";
      else if (!(o.scale = scalevalue(value.c_str())))
        o.error = "--scale takes a whole number from 1 to " + std::to_string(maxscale) + ", not '" +
                  value + "'";
    } else if (a == "--data") {
      if (!takevalue() || value.empty()) o.error = "--data needs a folder";
      else o.data = value;
    } else {
      o.error = "unknown option '" + std::string(argv[i]) + "'";
    }
  }
  return o;
}

std::string datahome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string h = home && *home ? home : "";
  if (h.empty()) {
    if (passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
  }
  if (h.empty()) return "";
  return h + "/.local/share";
}

std::string programfolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string p(path);
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

std::string installedfiles(const std::string& programfolder) {
  const char* lib = "/lib/games/zedoza";
  if (!endswith(programfolder, lib)) return "";
  std::string share =
      programfolder.substr(0, programfolder.size() - std::strlen(lib)) + "/share/games/zedoza";
  return isdir(share) ? share : "";
}

bool gamefile(const std::string& name) {
  return name.size() > 4 && name[0] != '.' &&
         (endswith(name, ".bmp") || endswith(name, ".wav") || endswith(name, ".ovd"));
}

bool linkfiles(const std::string& from, const std::string& folder, std::string& error) {
  if (!makefolders(folder)) {
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  DIR* d = opendir(from.c_str());
  if (!d) {
    error = "cannot read the game's files in " + from + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!gamefile(name)) continue;
    std::string target = from + "/" + name, here = folder + "/" + name;
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (lstat(here.c_str(), &st) == 0) {
      // A real file, or a link that still leads to a file: the player's or ours, kept.
      if (!S_ISLNK(st.st_mode) || stat(here.c_str(), &st) == 0) continue;
      unlink(here.c_str());
    }
    if (symlink(target.c_str(), here.c_str()) != 0) {
      error = "cannot link " + here + ": " + std::strerror(errno);
      ok = false;
    }
  }
  closedir(d);
  // Links into the installation to files it no longer has (an update removed them).
  if (DIR* h = opendir(folder.c_str())) {
    while (dirent* e = readdir(h)) {
      std::string here = folder + "/" + e->d_name;
      struct stat st;
      if (lstat(here.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(here.c_str(), &st) == 0)
        continue;
      char to[PATH_MAX];
      ssize_t n = readlink(here.c_str(), to, sizeof to - 1);
      if (n <= 0) continue;
      to[n] = 0;
      if (std::string(to).rfind(from + "/", 0) == 0) unlink(here.c_str());
    }
    closedir(h);
  }
  return ok;
}

}  // namespace plat::desktop
