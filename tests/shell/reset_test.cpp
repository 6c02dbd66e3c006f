// resetall(): after a game has been played, every byte of every folder's state is back to
// what it was when the program started.
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "data/data.h"
#include "items/items.h"
#include "shell/shell.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The states' bytes as the program started: taken before any test runs (a test program runs
// its environments before its first test, after every static object is made).
struct StartState : ::testing::Environment {
  struct Kept {
    std::string name;
    const unsigned char* at;
    std::vector<unsigned char> bytes;
  };
  static std::vector<Kept>& kept() {
    static std::vector<Kept> k;
    return k;
  }
  void SetUp() override {
    kept().clear();
    game::eachstate([](const char* name, void* at, std::size_t size) {
      const unsigned char* p = static_cast<const unsigned char*>(at);
      kept().push_back({name, p, std::vector<unsigned char>(p, p + size)});
    });
  }
};
::testing::Environment* const startstate = ::testing::AddGlobalTestEnvironment(new StartState);

// The first state whose bytes differ from the program's start, and the first byte that does.
std::string differsfromstart() {
  for (const StartState::Kept& k : StartState::kept()) {
    if (std::memcmp(k.at, k.bytes.data(), k.bytes.size()) == 0) continue;
    std::size_t b = 0;
    while (k.at[b] == k.bytes[b]) ++b;
    return k.name + " differs from byte " + std::to_string(b) + " of " +
           std::to_string(k.bytes.size());
  }
  return "";
}

// The default world's run folder, its files linked into the test's folder (its saves left
// out), and the start of the warrior's first errand: the main menu, creation, the welcome
// journal, a conversation, a chest, the inventory, the bed and the journal again.
std::string firstscreens() {
  for (const fs::directory_entry& e : fs::directory_iterator(ZEDOZA_RUNDIR))
    if (e.path().filename().string().rfind("Save", 0) != 0)
      fs::create_symlink(e.path(), e.path().filename());
  std::ifstream in(ZEDOZA_SOURCE_DIR "/tests/golden/first-errand-warrior.txt");
  std::stringstream script;
  for (std::string line; std::getline(in, line) && line.rfind("# --- out of the house", 0);)
    script << line << "\n";
  return script.str();
}

class ResetTest : public GameTest {};

}  // namespace

TEST_F(ResetTest, EveryByteOfTheStateIsBackAfterAGameWasPlayed) {
  testsupport::TempDir dir;
  testsupport::runscript(firstscreens());
  EXPECT_THROW(game::gamemain(), headless::ScriptEnd);
  // The game did play: the errand's warrior stands in the house with the chest's things.
  ASSERT_NE(differsfromstart(), "");
  EXPECT_EQ(std::string(game::data.Players.name, 4), "Brin");
  EXPECT_GE(game::goods.Inventorys.count, 2);
  EXPECT_GT(game::data.Players.journalCount, 1);
  game::quit();  // the pictures and sounds released (they were null at the start)
  game::resetall();
  EXPECT_EQ(differsfromstart(), "");
}
