// `zedoza-world play`: the world written into a fresh folder, and the game started on it.
#include "worldplay.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace worldkit {

namespace {

bool runnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Runs a program with its arguments (no shell) and waits for it; its exit status, 128 + the
// signal that ended it, or -1 when it could not be started.
int run(const std::vector<std::string>& args, std::string* error) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // As system() does: an interrupt from the terminal ends the game, and this program
  // waits for it and cleans up.
  struct sigaction ignore {}, oldint {}, oldquit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldint);
  sigaction(SIGQUIT, &ignore, &oldquit);
  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldint, nullptr);
    sigaction(SIGQUIT, &oldquit, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  sigaction(SIGINT, &oldint, nullptr);
  sigaction(SIGQUIT, &oldquit, nullptr);
  if (pid < 0) {
    *error = std::string("cannot start ") + args[0] + ": " + std::strerror(errno);
    return -1;
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 127) {
      *error = "cannot start " + args[0];
      return -1;
    }
    return WEXITSTATUS(status);
  }
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

}  // namespace

std::string gameprogram(const std::string& programfolder, bool headless) {
  namespace fs = std::filesystem;
  fs::path here(programfolder);
  const char* name = headless ? "zedoza-headless" : "zedoza";
  std::vector<fs::path> places = {here / name};
  if (headless) {
    places.push_back(here.parent_path().parent_path() / name);
  } else {
    places.push_back(here.parent_path() / "lib" / "games" / "zedoza" / name);
    places.push_back(here.parent_path().parent_path() / "run" / name);
  }
  for (const fs::path& p : places)
    if (runnable(p.string())) return p.lexically_normal().string();
  return "";
}

int play(const World& w, const PlayOptions& o, std::string* error) {
  std::string self = plat::desktop::programfolder();
  std::string program = gameprogram(self, !o.script.empty());
  if (program.empty()) {
    *error = std::string("cannot find ") + (o.script.empty() ? "the game (zedoza)" : "zedoza-headless") +
             " beside " + self;
    return -1;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/zedoza-play-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  if (!mkdtemp(name.data())) {
    *error = "cannot make a folder " + pattern + ": " + std::strerror(errno);
    return -1;
  }
  std::string folder = name.data();
  int status = -1;
  if (writedata(folder, w, error)) {
    std::vector<std::string> args = {program};
    if (o.script.empty()) {
      args.insert(args.end(), {"--data", folder});
    } else {
      args.insert(args.end(), {"--dir", folder, "--script", o.script});
    }
    if (o.cell >= 0)
      args.insert(args.end(), {"--cell", std::to_string(o.cell), "--at",
                               std::to_string(o.col) + "," + std::to_string(o.row)});
    status = run(args, error);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // links in it are removed, not followed
  return status;
}

}  // namespace worldkit
