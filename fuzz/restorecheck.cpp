// zedoza-restore-check --names: the names of the globals the targets keep.
// zedoza-restore-check TARGET DIR [SELECTOR]: shows that a fuzz target's kept state is put
// back whole, so that no input leaks into the next. Inputs are taken from DIR (the kept
// corpus: the smallest, the largest and a few between; SELECTOR, a number, is put before
// each as its first byte). For each input A and the next one B, A runs, B runs, A runs
// again: both runs of A must end in the same state, and putting the kept state back after
// them must give exactly the state kept at setup (every global, the pictures' pixels, the
// backend's clock, logs and frames, the folder's files). Exit status 1 with the part of the
// state that differs. Built with the test suite (tests/CMakeLists.txt), so it also runs
// under the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/headless.h"
#include "restore.h"
#include "targets.h"

namespace fs = std::filesystem;
using Print = std::vector<std::pair<std::string, uint64_t>>;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The first part that differs, or "".
std::string differs(const Print& a, const Print& b) {
  if (a.size() != b.size()) return "the number of parts";
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return a[k].first;
  return "";
}

// One input as runinput() runs it, with every frame's hash kept (putting the kept state
// back turns the keeping off again).
Print run(const fuzz::Target& t, const std::string& input) {
  fuzz::putback();
  headless::keep_frame_hashes(true);
  fuzz::enter();
  t.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  Print p = fuzz::fingerprint();
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--names") {  // for globals_check.cmake
    for (const std::string& n : fuzz::keptnames()) std::printf("%s\n", n.c_str());
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: zedoza-restore-check TARGET DIR [SELECTOR]\n");
    return 2;
  }
  const fuzz::Target* t = fuzz::findtarget(argv[1]);
  if (!t) {
    std::fprintf(stderr, "no target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::pair<std::uintmax_t, fs::path>> files;
  for (const auto& e : fs::directory_iterator(fs::absolute(argv[2])))
    if (e.is_regular_file()) files.emplace_back(e.file_size(), e.path());
  std::sort(files.begin(), files.end());
  if (files.size() < 2) {
    std::fprintf(stderr, "%s holds fewer than two inputs\n", argv[2]);
    return 2;
  }
  // Five inputs spread from the smallest to the largest.
  std::vector<std::string> inputs;
  const std::string prefix = argc > 3 ? std::string(1, static_cast<char>(std::atoi(argv[3]))) : "";
  for (int k = 0; k < 5; ++k)
    inputs.push_back(prefix + slurp(files[(files.size() - 1) * static_cast<std::size_t>(k) / 4].second));

  fuzz::setup(*t);
  const Print kept = fuzz::fingerprint();
  int failures = 0;
  for (std::size_t k = 0; k + 1 < inputs.size(); ++k) {
    Print first = run(*t, inputs[k]);
    (void)run(*t, inputs[k + 1]);
    Print again = run(*t, inputs[k]);
    std::string d = differs(first, again);
    if (!d.empty()) {
      std::fprintf(stderr, "%s: input %zu ended otherwise after input %zu ran: %s\n", t->name, k,
                   k + 1, d.c_str());
      ++failures;
    }
    fuzz::putback();
    d = differs(kept, fuzz::fingerprint());
    if (!d.empty()) {
      std::fprintf(stderr, "%s: after inputs %zu and %zu the kept state came back otherwise: %s\n",
                   t->name, k, k + 1, d.c_str());
      ++failures;
    }
  }
  if (failures) return 1;
  std::printf("%s: %zu inputs, each run twice around another: the same end, the kept state back\n",
              t->name, inputs.size());
  return 0;
}
