// Start-up on files that are not what they seem: a FIFO or a folder by the name of a picture,
// a sound or a data file, and files far larger than any the game reads (sparse, so they cost
// no disk). Each start ends at once with that file's message, never waiting and never on a
// signal. Each start runs in a child process, so a start that hangs is seen and ended.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/headless.h"
#include "shell/shell.h"
#include "support/assets.h"
#include "support/fixture.h"
#include "world/world.h"

using namespace game;

namespace {

enum Kind { fifo, folder, huge };

struct Case {
  const char* file;
  Kind kind;
  const char* said;  // the message box, or with "stdout " the line printed
};

const Case cases[] = {
    {"Menu.bmp", fifo, "Error loading Menu.bmp file"},
    {"Loading.bmp", huge, "Error loading bitmap file"},
    {"Backdrop.bmp", folder, "Error loading Backdrop.bmp file"},
    {"door.wav", fifo, "Error loading sounds"},
    {"door.wav", huge, "Error loading sounds"},
    {"kesh.wav", folder, "Error loading sounds"},
    {"ZEDOZA.ovd", fifo, "Zedoza.ovd cannot be read: it is not a regular file"},
    {"OBJECTS.ovd", huge, "OBJECTS.ovd cannot be read: it is larger than 128 MB"},
    {"PEOPLE.ovd", folder, "PEOPLE.ovd cannot be read: it is not a regular file"},
    {"TALK.ovd", fifo, "stdout Error Making or Opening File"},
    {"Quests.ovd", huge, "stdout Error Making or Opening File"},
};

class StartFiles : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::make_unique<testsupport::TempDir>();
    world.Cells[0].width = 8;
    world.Cells[0].height = 7;
    testsupport::writeworldfiles();
    testsupport::makeassets();
    resetall();
  }
  void TearDown() override {
    GameTest::TearDown();
    dir_.reset();
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

void make(const Case& c) {
  ASSERT_EQ(std::remove(c.file), 0) << c.file;
  if (c.kind == fifo) {
    ASSERT_EQ(mkfifo(c.file, 0644), 0);
  } else if (c.kind == folder) {
    ASSERT_EQ(mkdir(c.file, 0755), 0);
  } else {
    int fd = open(c.file, O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1LL << 40), 0) << "a sparse file of 1 TB";  // 1 TB of zeros
    close(fd);
  }
}

// Starts the game in a child; what it said, one line each, and how it ended.
struct Start {
  bool ended = false;   // within the time allowed
  bool signalled = false;
  int status = -1;
  std::string said;
};

Start start() {
  Start s;
  int out[2];
  if (pipe(out) != 0) return s;
  pid_t child = fork();
  if (child < 0) return s;
  if (child == 0) {
    close(out[0]);
    bool up = false;
    // A picture or a sound is missing once the graphics mode is set: the game's own message
    // box shows it, and Enter closes it.
    testsupport::runscript("300 tap ENTER 50\n+300 end\n");
    try {
      up = startup();
    } catch (...) {
      _exit(98);  // out of start-up: the real game aborts on it
    }
    std::string said;
    for (const std::string& m : headless::messages()) said += m + "\n";
    for (const std::string& p : headless::printed()) said += "stdout " + p + "\n";
    (void)!write(out[1], said.data(), said.size());
    _exit(up ? 0 : 1);
  }
  close(out[1]);
  // The child closes its end of the pipe only by ending: what it said, up to the end of the
  // pipe, for at most ten seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[512];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) s.said.append(buf, static_cast<std::size_t>(n));
    else closed = n == 0;
  }
  int status = 0;
  if (!closed) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  s.ended = closed;
  close(out[0]);
  s.signalled = WIFSIGNALED(status);
  if (WIFEXITED(status)) s.status = WEXITSTATUS(status);
  return s;
}

TEST_F(StartFiles, EachEndsTheStartAtOnceWithItsFilesMessage) {
  const char* kinds[] = {"a FIFO", "a folder", "1 TB"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + kinds[c.kind]);
    const std::string whole = testsupport::readfile(c.file);
    make(c);
    Start s = start();
    EXPECT_TRUE(s.ended) << "the start hung";
    EXPECT_FALSE(s.signalled) << "the start ended on a signal";
    EXPECT_EQ(s.status, 1) << "the start went on (98: an exception, which aborts the game)";
    EXPECT_EQ(s.said, std::string(c.said) + "\n");
    // The next case starts from whole files.
    std::remove(c.file);
    testsupport::writefile(c.file, whole);
  }
}

}  // namespace
