// Shared test fixtures.
#include "support/fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace testsupport {

// Gives tests a clean start: a scratch working folder, small file and command helpers, and globals
// put back before each test. GameTest::SetUp() runs first and leaves the clock at 0 with no input;
// runscript() then loads a test's input and starts the clock again. TempDir changes the working
// folder of the whole process, so relative file names lead into it while it lives.
TempDir::TempDir() {
  char buf[4096];
  old_ = getcwd(buf, sizeof buf) ? buf : ".";
  char tmpl[] = "/tmp/zedoza-test-XXXXXX";
  char* made = mkdtemp(tmpl);
  if (!made) std::abort();
  path_ = made;
  if (chdir(path_.c_str()) != 0) std::abort();
}

TempDir::~TempDir() {
  // Leaves the folder before removing it, so that the process is not left in a working folder that
  // no longer exists.
  if (chdir(old_.c_str()) != 0) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

CommandRun runcommand(const std::string& command) {
  CommandRun r{-1, {}};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

void writefile(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary);
  f << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readfile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool fileexists(const std::string& name) { return std::filesystem::exists(name); }

void runscript(const std::string& text) {
  std::string error;
  // Records a failure but does not stop the test, which goes on with the clock started.
  if (!headless::load_script(text, &error)) ADD_FAILURE() << "bad test script: " << error;
  headless::start();
}

namespace {
std::vector<std::pair<void**, void*>> handles;  // the shell's handles keeppictures() keeps

// Notes a handle's address and present value if it lies inside game::shell, and passes over
// handles kept elsewhere.
void keephandle(void** at) {
  const char* p = reinterpret_cast<const char*>(at);
  const char* from = reinterpret_cast<const char*>(&game::shell);
  if (p >= from && p < from + sizeof game::shell) handles.emplace_back(at, *at);
}
}  // namespace

void keeppictures(void (*reset)()) {
  handles.clear();
  game::eachpicture([](BITMAP*& b) { keephandle(reinterpret_cast<void**>(&b)); });
  game::eachsound([](SAMPLE*& s) { keephandle(reinterpret_cast<void**>(&s)); });
  // The handles must be noted before this call, which wipes them; the loop then writes them back
  // to the same addresses.
  reset();
  for (const auto& [at, was] : handles) *at = was;
}

}  // namespace testsupport

void GameTest::SetUp() {
  // Must come before resetall(), which would forget the pictures still held without releasing
  // them.
  game::quit();
  game::resetall();
  headless::clear_script();
  headless::set_frame_limit(0);
  headless::fail_graphics(false);
  headless::fail_sound(false);
  headless::set_start_place(-1, 0, 0);
  headless::set_repaint_every_pass(false);
  headless::keep_checkpoints(false);
  headless::write_checkpoint_frames("");
  // Every frame of play a test runs must keep the invariants of play.
  headless::check_each_frame(game::brokeninvariant);
  headless::start();
  ASSERT_TRUE(plat::init_system());
  set_color_depth(32);
}

void GameTest::TearDown() { game::quit(); }
