// Fuzz targets of the world toolkit, on the default world (content/, compiled into the run
// folder). Which one this is, TOOL says when it is built:
//
//   0 source-roundtrip: the input replaces one file of the world source (its first byte
//                picks which: world.json, doors, chests, items, people, spells, topics,
//                quests, or the first cell's map); the folder is compiled, and a world that
//                compiles is checked and must come back byte for byte from its decompiled
//                source.
//   3 source:    the same input, to the readers alone (fast): a JSON file is parsed, and
//                every line the document names must lie inside the text; the text of
//                topics.txt or quests.txt is taken as a script field, and a field that has a
//                readable form must join back from it to the same bytes.
//   1 decompile: the input replaces one data file of the compiled default world (its first
//                byte picks which, the rest is the file's bytes, any length); the world is
//                decompiled, and the source must compile back to the same bytes.
//   2 check:     the same input; the checker runs over the world, and over the input as a
//                topic and as a quest script.
//
// A failed round trip stops the run (abort), as a crash would.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "jsonlines.h"
#include "worldcheck.h"
#include "worldimage.h"
#include "worldsource.h"
#include "worldtext.h"

#ifndef TOOL
#error "TOOL names the toolkit target"
#endif

namespace fs = std::filesystem;
using namespace worldkit;

namespace {

std::string folder;              // this process's working folder
std::unique_ptr<World> defaults; // the default world, compiled
std::vector<std::string> sourcefiles;  // relative names of the files the source target swaps
std::vector<std::string> originals;    // and their contents

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "toolkit target: %s\n", what.c_str());
  std::abort();
}

std::string difference(const World& a, const World& b) {
  for (int f = 0; f < FILES; ++f)
    if (filebytes(a, static_cast<FileId>(f)) != filebytes(b, static_cast<FileId>(f)))
      return filenames[f];
  return "";
}

// The world decompiled into a fresh folder and compiled back must be the same bytes.
void roundtrip(const World& w) {
  fs::path dir = fs::path(folder) / "back";
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::string error;
  if (!decompile(w, dir.string(), ZEDOZA_RUNDIR, &error)) fail("decompile: " + error);
  auto back = newworld();
  std::vector<Problem> errors;
  if (!compilesource(dir.string(), *back, nullptr, &errors))
    fail("the decompiled source does not compile: " +
         (errors.empty() ? std::string() : format(errors[0])));
  std::string d = difference(w, *back);
  if (!d.empty()) fail("the round trip changed " + d);
}

void setup() {
  char tmpl[] = "/tmp/zedoza-fuzz-world-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  folder = tmpl;
  fs::copy(ZEDOZA_SOURCE_DIR "/content", fs::path(folder) / "src", fs::copy_options::recursive);
  defaults = newworld();
  std::vector<std::string> missing;
  readdata(ZEDOZA_RUNDIR, *defaults, &missing);
  if (!missing.empty()) fail("the default world is not compiled in " ZEDOZA_RUNDIR);
  sourcefiles = {"world.json", "doors.json", "chests.json", "items.json", "people.json",
                 "spells.json", "topics.txt", "quests.txt"};
  std::vector<std::string> cells;
  for (const auto& e : fs::directory_iterator(fs::path(folder) / "src" / "cells"))
    cells.push_back("cells/" + e.path().filename().string());
  std::sort(cells.begin(), cells.end());
  if (!cells.empty()) sourcefiles.push_back(cells[0]);
  for (const std::string& f : sourcefiles) originals.push_back(slurp(fs::path(folder) / "src" / f));
}

// The readers alone: JSON documents and the scripts' readable form.
void readers(int which, const std::string& text) {
  static const char* const files[] = {"world.json", "doors.json",  "chests.json",
                                      "items.json", "people.json", "spells.json",
                                      "topics.txt", "quests.txt",  "cells/first.json"};
  which %= 9;
  if (which == 6 || which == 7) {
    bool blocks = which == 7;
    char field[1000] = {};
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
    ScriptForm form;
    if (!readablescript(field, sizeof field, blocks, &form)) return;
    std::string bytes;
    if (!joinscript(form, sizeof field, &bytes)) fail("a readable script does not fit back");
    bytes.resize(sizeof field, '\0');
    if (std::memcmp(bytes.data(), field, sizeof field) != 0)
      fail("a readable script joins back to other bytes");
    return;
  }
  JsonDoc doc;
  std::string error;
  int errorline = 0;
  // Lines end at an LF, a CRLF or a CR alone.
  long lines = 1 + static_cast<long>(textlines(text).size());
  if (!parsejson(text, files[which], &doc, &error, &errorline)) {
    if (errorline < 0 || errorline > lines + 1) fail("a JSON error outside the text: " + error);
    return;
  }
  for (const JsonDoc::Node& n : doc.nodes) {
    for (const JsonDoc::Entry& e : n.elements)
      if (e.line < 1 || e.line > lines || e.node >= static_cast<int>(doc.nodes.size()))
        fail("a JSON element outside the text or the tree");
    for (const auto& [key, e] : n.members)
      if (e.line < 1 || e.line > lines || e.node >= static_cast<int>(doc.nodes.size()))
        fail("a JSON member outside the text or the tree: " + key);
  }
  for (const auto& [line, key] : doc.duplicates)
    if (line < 1 || line > lines) fail("a repeated key outside the text: " + key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (TOOL == 3) {
    readers(data[0], rest);
    return 0;
  }
  if (folder.empty()) setup();

  if (TOOL == 0) {
    std::size_t which = data[0] % sourcefiles.size();
    fs::path file = fs::path(folder) / "src" / sourcefiles[which];
    put(file, rest);
    auto w = newworld();
    std::vector<Problem> errors;
    bool ok = compilesource((fs::path(folder) / "src").string(), *w, nullptr, &errors);
    put(file, originals[which]);
    if (!ok) return 0;
    (void)checkworld(*w, nullptr);
    roundtrip(*w);
    return 0;
  }

  auto w = newworld();
  *w = *defaults;
  loadbytes(*w, static_cast<FileId>(data[0] % FILES), rest);
  if (TOOL == 1) {
    roundtrip(*w);
  } else {
    (void)checkworld(*w, nullptr);
    (void)scriptproblems(rest.data(), rest.size(), false);
    (void)scriptproblems(rest.data(), rest.size(), true);
  }
  return 0;
}
