// zedoza-fuzz-seeds DIR: writes the seed inputs made from the reference world and the
// default world into DIR/<target>/: each data file (in the input layout of its target: the
// used records, and the file cut at a few places; the play target has them all behind their
// selector bytes), their scripts, and save-file changes. The script and recording targets'
// seeds are text and live in fuzz/corpus/.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/headless.h"
#include "robustness/refworld.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

std::string outdir;

void write(const char* target, const std::string& name, const std::string& bytes) {
  std::filesystem::path dir = std::filesystem::path(outdir) / target;
  std::filesystem::create_directories(dir);
  std::FILE* f = std::fopen((dir / name).c_str(), "wb");
  if (!f) return;
  (void)std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A seed of a target; a data file's seed is one of the play target's too, behind the
// file's selector byte.
void seed(const char* target, const std::string& name, const std::string& bytes) {
  write(target, name, bytes);
  static const char* const files[] = {"world", "objects", "people", "talk", "magic", "quests"};
  for (int k = 0; k < 6; ++k)
    if (std::string(target) == files[k])
      write("play", std::string(target) + "-" + name, std::string(1, static_cast<char>(k)) + bytes);
}

// The reference file `file` cut to `head` bytes, followed by the bytes from `tail` on.
std::string part(int file, std::size_t head, std::size_t tail = std::string::npos,
                 std::size_t taillen = std::string::npos) {
  const std::string& ref = fuzz::reference(file);
  std::string s = ref.substr(0, head);
  if (tail != std::string::npos) s += ref.substr(tail, taillen);
  return s;
}

std::string slurp(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string s;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

std::string le32(uint32_t v) {
  std::string s(4, 0);
  for (int k = 0; k < 4; ++k) s[k] = static_cast<char>(v >> (8 * k));
  return s;
}

// One change of the save target: block, offset, bytes.
std::string change(int block, uint32_t offset, const std::string& bytes) {
  return std::string(1, static_cast<char>(block)) + le32(offset) +
         std::string(1, static_cast<char>(bytes.size())) + bytes;
}

// A script target's input: kind, player state, text.
std::string scriptinput(bool quest, const std::string& text, uint32_t gold = 10,
                        int activequest = 3, int stage = 1) {
  std::string state(40, 0);
  std::memcpy(&state[0], &gold, 4);
  state[4] = 2;                               // two active quests
  state[6] = static_cast<char>(activequest);  // activeQuests[0]
  state[8] = 1;                               // activeQuests[1]
  state[14] = static_cast<char>(stage);       // their stages
  state[15] = 1;
  state[20] = 1;                               // main-quest stage
  state[21] = 1;                               // cell
  state[23] = 7;                               // carries item 7
  state[25] = 3;                               // NPC 3 is dead
  state[26] = static_cast<char>(activequest);  // topic
  state[28] = static_cast<char>(activequest);  // quest
  state[30] = 3;                               // stage count
  state[31] = 2;                               // tile (2, 2)
  state[32] = 2;
  return std::string(1, quest ? '\1' : '\0') + state + text;
}

// Records a whole run of the game under an input script, for the recording target.
void record(const char* name, const std::string& script, int frames) {
  std::filesystem::path dir = std::filesystem::path(outdir) / "recording";
  std::filesystem::create_directories(dir);
  fuzz::begin();
  std::string error;
  if (!headless::load_script(script, &error)) return;
  headless::record_to((dir / name).string());
  headless::set_frame_limit(frames);
  headless::start();
  try {
    game::gamemain();
  } catch (const headless::ScriptEnd&) {
  }
  headless::stop_recording();
  headless::clear_script();
  headless::set_frame_limit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zedoza-fuzz-seeds DIR\n");
    return 2;
  }
  outdir = std::filesystem::absolute(argv[1]).string();
  fuzz::enter();

  const std::size_t cell = sizeof(game::Cell), cells = 12 + 16 * cell,
                    doors = 12 + sizeof game::world.Cells;
  seed("world", "cells-0-15-doors-chests", part(refworld::World, cells, doors));
  seed("world", "cells-0-2", part(refworld::World, 12 + 3 * cell));
  seed("world", "counts", part(refworld::World, 12));
  seed("objects", "used", part(refworld::Objects, 4 + 140 * 11));
  seed("objects", "cut", part(refworld::Objects, 4 + 140 * 3 + 70));
  seed("people", "used", part(refworld::People, 4 + 332 * 8));
  seed("people", "cut", part(refworld::People, 4 + 332 * 2 + 200));
  seed("talk", "topics-scripts", part(refworld::Talk, 4 + 360 * 16, 4 + 360 * 1000, 5 * 1000));
  seed("talk", "topics", part(refworld::Talk, 4 + 360 * 5));
  seed("magic", "used", part(refworld::Magic, 4 + 116 * 4));
  seed("quests", "used", part(refworld::QuestFile, 4 + 1204 * 5));
  seed("quests", "cut", part(refworld::QuestFile, 4 + 1204 * 3 + 300));

  // The default world's files in the same layouts, when the build has made them.
  const std::string dir = ZEDOZA_RUNDIR "/";
  const std::string world = slurp(dir + "ZEDOZA.ovd"), talk = slurp(dir + "TALK.ovd"),
                    questfile = slurp(dir + "Quests.ovd");
  if (world.size() > doors)
    seed("world", "default-cells-0-15-doors-chests",
         world.substr(0, cells) + world.substr(doors));
  const std::pair<const char*, std::size_t> heads[] = {
      {"objects", 140004}, {"people", 16384}, {"magic", 116004}, {"quests", 20000}};
  const char* names[] = {"OBJECTS.ovd", "PEOPLE.ovd", "Magic.ovd", "Quests.ovd"};
  for (int i = 0; i < 4; ++i) {
    std::string bytes = slurp(dir + names[i]).substr(0, heads[i].second);
    if (!bytes.empty()) seed(heads[i].first, "default", bytes);
  }
  const std::size_t topics0 = 4, scripts0 = 4 + 360 * 1000;
  if (talk.size() >= scripts0 + 16 * 1000)
    seed("talk", "default", talk.substr(0, topics0 + 16 * 360) + talk.substr(scripts0, 16 * 1000));

  // Save changes: none; the checksum kept or made right; the older layout; cut files.
  seed("save", "as-saved", std::string(1, '\0'));
  seed("save", "cell-12", std::string(1, '\1') + change(5, 0, le32(12)));
  seed("save", "bad-cell", std::string(1, '\1') + change(5, 0, le32(1000)));
  seed("save", "counts-unchecked",
       std::string(1, '\2') + change(1, 4564, le32(0x7fffffff)) + change(1, 480, le32(5000)) +
           change(3, 8000, le32(0xffffffff)));
  seed("save", "frames-unchecked",
       std::string(1, '\2') + change(1, 20, le32(900)) + change(1, 36, le32(300)) +
           change(1, 464, le32(0x80000000)) + change(6, 0, le32(0xfff00000)));
  seed("save", "stale-checksum", std::string(1, '\0') + change(10, 0, le32(3)));
  seed("save", "cut", std::string(1, '\4') + le32(472780));
  seed("save", "one-long", std::string(1, '\5') + le32(976793));

  const char* topics[] = {
      "display Hello; ",
      "if gold 10;addgold 100;else;display Y;if item 7;display A; ",
      "if dead 3;addgold 50;else;display Not yet; ",
      "addgold 250;addgold 9000;addentry I was paid.;addquest 5;ss 5 3; ",
      "if quest 3;if noquest 4;if mqst 1;display Deep.;else;display Shallow.; ",
      "display A; display B; ",
  };
  int k = 0;
  for (const char* t : topics)
    seed("script", ("topic-" + std::to_string(k++)).c_str(), scriptinput(false, t));
  const char* quests[] = {
      ("stage 1;if item 7;addentry I found the bread.;setstage 2;stage 2;if cell 1;"
       "addentry Home.;setstage 3; "),
      "stage 1;if sleep 1;addentry Slept.;setstage 2; ",
      "stage 1;if dead 3;trans;setstage 2; ",
      "stage 1;if gold 10;setstage 9; ",
  };
  k = 0;
  for (const char* q : quests)
    seed("script", ("quest-" + std::to_string(k++)).c_str(), scriptinput(true, q));

  // Every topic and quest script of the default world.
  for (std::size_t i = 0; i < 1000 && scripts0 + (i + 1) * 1000 <= talk.size(); ++i) {
    std::string text = talk.substr(scripts0 + i * 1000, 1000);
    text.resize(std::strlen(text.c_str()));
    if (!text.empty())
      seed("script", "default-topic-" + std::to_string(i),
           scriptinput(false, text, 10, static_cast<int>(i % 128)));
  }
  for (std::size_t i = 0; i < 1000 && 4 + (i + 1) * 1204 <= questfile.size(); ++i) {
    std::string text = questfile.substr(4 + i * 1204 + 204, 1000);
    text.resize(std::strlen(text.c_str()));
    if (!text.empty())
      seed("script", "default-quest-" + std::to_string(i),
           scriptinput(true, text, 10, static_cast<int>(i % 128)));
  }

  // The toolkit: each source file of the default world behind its selector byte, and each
  // compiled data file, cut to its first 20000 bytes, behind its own.
  const char* sources[] = {"world.json", "doors.json", "chests.json", "items.json",
                           "people.json", "spells.json", "topics.txt", "quests.txt",
                           "cells/000-your-house.json"};
  k = 0;
  for (const char* name : sources) {
    std::string text = slurp(std::string(ZEDOZA_SOURCE_DIR "/content/") + name);
    std::string file = name;
    for (char& ch : file)
      if (ch == '/') ch = '-';
    if (!text.empty()) seed("source", file, std::string(1, char(k)) + text);
    ++k;
  }
  const char* datafiles[] = {"ZEDOZA.ovd", "OBJECTS.ovd", "PEOPLE.ovd", "TALK.ovd",
                             "Magic.ovd",  "Quests.ovd",  "real.ovd"};
  k = 0;
  for (const char* name : datafiles) {
    std::string bytes = slurp(std::string(ZEDOZA_RUNDIR "/") + name).substr(0, 20000);
    if (!bytes.empty()) {
      seed("decompile", name, std::string(1, char(k)) + bytes);
      seed("check", name, std::string(1, char(k)) + bytes);
    }
    ++k;
  }
  seed("check", "script", std::string(1, '\6') + "if gold 10;addgold 100;else;display Y; ");

  // Recordings: a new character who walks about; the load screen and leaving from the menu.
  record("newgame",
         "4300 click 500 270 50\n+300 type Ada\n+20 tap ENTER 20\n+50 type m\n"
         "+300 click 500 290\n+300 click 600 420\n+300 click 400 446\n"
         "+500 down D\n+400 up D\n+100 down S\n+400 up S\n+100 tap SPACE\n+300 tap TAB\n"
         "+300 tap TAB\n+200 tap ESC\n+300 click 500 460\n+500 end\n",
         200);
  record("menu", "4300 click 500 320 50\n+300 tap 3\n+300 tap ESC\n+300 click 500 410\n+300 end\n",
         100);
  return 0;
}
