// Shared test fixtures: a scratch folder, data files written from the in-memory tables, and
// a base fixture that puts every global back to its program-start value.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/worldfiles.h"

namespace testsupport {

// A fresh temporary folder that the test works in (it becomes the working folder); removed
// afterwards, and the old working folder restored.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, old_;
};

void writefile(const std::string& name, const std::string& bytes);
std::string readfile(const std::string& name);
bool fileexists(const std::string& name);

// Runs a command line through the shell with its error output joined to its output: the
// exit status (-1 when it did not exit, e.g. killed by a signal) and what it printed.
struct CommandRun {
  int status;
  std::string out;
};
CommandRun runcommand(const std::string& command);

// Loads an input script into the headless backend and starts the clock at 0.
void runscript(const std::string& text);

// Runs `reset` (game::resetall, game::resetshell) but keeps the pictures and sounds the
// shell holds: for a test that starts the game again over the pictures its fixture made,
// which a reset alone would forget without releasing them.
void keeppictures(void (*reset)());

}  // namespace testsupport

// Base fixture: every global at its program-start value, pictures released, the headless
// clock at 0 with no input script, screens drawn only on change and no checkpoints kept, the
// library up with 32-bit colour.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
