// The checker: every inconsistency of a world that the game cannot survive or that leaves
// content unreachable or broken, each with its file and place.
#pragma once

#include <string>
#include <vector>

#include "worldsource.h"

namespace worldkit {

// Checks a world image. `source` names the source files the records came from; null when
// the world was read from data files (problems then name the data files).
std::vector<Problem> checkworld(const World& w, const SourceMap* source);

// Checks the data files of a folder (missing and short files included).
std::vector<Problem> checkdata(const std::string& dir);
// Compiles a source folder and checks the result; compile faults come back as problems.
std::vector<Problem> checksource(const std::string& dir);

// The script statements a topic or quest script is made of, as the checker reads them, for
// tools and tests: whether the script (topic or quest) parses without a problem.
std::vector<std::string> scriptproblems(const char* text, std::size_t size, bool quest);

}  // namespace worldkit
