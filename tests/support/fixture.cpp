// Shared test fixtures.
#include "support/fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  if (chdir(old_.c_str()) != 0) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {
void put(std::ofstream& f, const void* p, std::size_t n) {
  f.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
}
}  // namespace

void writeworldfiles(const char* banner) {
  using namespace game;
  {
    std::ofstream f(FileName, std::ios::binary);
    put(f, &UsedCells, 4);
    put(f, &UsedDoors, 4);
    put(f, &UsedChests, 4);
    put(f, Cells, sizeof Cells);
    put(f, Doors, sizeof Doors);
    put(f, Chests, sizeof Chests);
    put(f, &UsedArray, 4);
  }
  {
    std::ofstream f("OBJECTS.ovd", std::ios::binary);
    put(f, &UsedObjects, 4);
    put(f, Items, sizeof Items);
  }
  {
    std::ofstream f("PEOPLE.ovd", std::ios::binary);
    put(f, &UsedNpcs, 4);
    put(f, NPCs, sizeof NPCs);
  }
  {
    std::ofstream f("TALK.ovd", std::ios::binary);
    put(f, &UsedTopics, 4);
    put(f, Topics, sizeof Topics);
    put(f, scripts, sizeof scripts);
  }
  {
    std::ofstream f("Magic.ovd", std::ios::binary);
    put(f, &UsedSpells, 4);
    put(f, Spells, sizeof Spells);
  }
  {
    std::ofstream f("Quests.ovd", std::ios::binary);
    put(f, &UsedQuests, 4);
    put(f, Quests, sizeof Quests);
  }
  {
    std::ofstream f("real.ovd", std::ios::binary);
    int32_t zero = 0;
    char line[100] = {};
    std::strncpy(line, banner, sizeof line - 1);
    put(f, &zero, 4);
    put(f, line, sizeof line);
  }
}

void writefile(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary);
  f << bytes;
}

std::string readfile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool fileexists(const std::string& name) { return std::filesystem::exists(name); }

void runscript(const std::string& text) {
  std::string error;
  if (!headless::load_script(text, &error)) ADD_FAILURE() << "bad test script: " << error;
  headless::start();
}

}  // namespace testsupport

void GameTest::SetUp() {
  game::quit();
  game::resetall();
  headless::clear_script();
  headless::set_frame_limit(0);
  headless::fail_graphics(false);
  headless::fail_sound(false);
  headless::start();
  ASSERT_TRUE(plat::init_system());
  set_color_depth(32);
}

void GameTest::TearDown() { game::quit(); }
