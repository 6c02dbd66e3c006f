// Helpers for the world toolkit's tests: the default world's source, a small world that
// passes the checker, round trips, and running zedoza-world as a program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "worldcheck.h"
#include "worldsource.h"

namespace toolkittest {

using worldkit::World;

// The default world's source folder.
std::string contentdir();

// Compiles a source folder; fails the test on a fault.
std::unique_ptr<World> compiled(const std::string& dir);

// Decompiles `w` into a scratch folder and compiles that again; "" when every byte of
// every file came back, else which file differed and where.
std::string roundtrip(const World& w);

// The first difference between the files of two worlds, or "".
std::string difference(const World& a, const World& b);

// A world of two small cells joined by doors, with a maid, a chest, the starting items,
// spells and quests: it passes the checker.
std::unique_ptr<World> smallworld();

// Sets a fixed-size text field.
void settext(char* field, std::size_t size, const std::string& text);

// The problems as lines of text, for assertions and failure messages.
std::vector<std::string> lines(const std::vector<worldkit::Problem>& ps);
std::string joined(const std::vector<std::string>& ls);

// Runs zedoza-world with the arguments; its exit status (-1 when it did not exit, e.g.
// killed by a signal) and what it printed.
using ToolRun = testsupport::CommandRun;
ToolRun tool(const std::string& args);

// Writes a text file, making its folder.
void write(const std::string& path, const std::string& text);

}  // namespace toolkittest
