// Fuzz target: the topic-script and quest-script interpreters over any text, with any
// player state, in the reference world.
//
// Input: a kind byte (bit 0: 0 a topic script run by doscript, 1 a quest script run by the
// quest check), then STATE bytes that set player fields (below), then the script text (at
// most 1000 bytes, not necessarily NUL-terminated). The script runs under an input script
// that clicks and closes the journal, so the screens it opens are left again.
#include <cstdint>
#include <cstring>

#include "harness.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "story/story.h"
#include "world/world.h"

using namespace game;

namespace {

constexpr std::size_t STATE = 40;

struct Reader {
  const uint8_t* p;
  int32_t i32() {
    int32_t v;
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  }
  int i16() {
    int v = static_cast<int16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
  }
  int u8() { return *p++; }
};

// Clicks "Click to continue" away and closes the journal, again and again.
const char* clicks =
    "50 click 600 700 40\n+100 tap J 60\n+100 click 557 650 40\n+100 tap ESC 60\n"
    "+100 click 600 700 40\n+100 tap J 60\n+100 click 600 700 40\n+100 tap ESC 60\n"
    "+100 click 600 700 40\n+100 tap J 60\n+100 click 600 700 40\n+100 tap ESC 60\n"
    "+200 end\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 + STATE) return 0;
  fuzz::enter();
  fuzz::begin();
  if (!fuzz::startworld()) return 0;
  bool quest = data[0] & 1;

  // The player's state: what a save file could hold.
  Reader r{data + 1};
  Players.gold = r.i32();
  Players.questCount = r.i16();
  for (int k = 0; k < 4; ++k) Players.activeQuests[k] = r.i16();
  for (int k = 0; k < 4; ++k) {
    int32_t q = Players.activeQuests[k];
    int stage = r.u8() % 12;
    if (inrange(q, QUESTS)) Players.questStages[q] = stage;
  }
  Players.journalCount = r.i16();
  mqStage = r.u8() % 8;
  CurCell = r.u8() % 16;
  sleeped = r.u8() & 1;
  int item = r.i16();
  if (item) addItem(item);
  int dead = r.u8() % 8;
  NPCs[dead].health = 0;
  int topic = r.i16();
  int q = r.i16();
  int stagecount = r.u8() % 12;
  Players.posX = 25 + 80 * (r.u8() % 8);
  Players.posY = 25 + 80 * (r.u8() % 7);
  // (STATE bytes read so far: 4 + 2 + 8 + 4 + 2 + 1 + 1 + 1 + 2 + 1 + 2 + 2 + 1 + 1 + 1 = 33)
  loadcell();

  const uint8_t* text = data + 1 + STATE;
  std::size_t len = size - 1 - STATE;
  if (len > SCRIPTLEN) len = SCRIPTLEN;
  fuzz::script(clicks);
  try {
    if (!quest) {
      int t = inrange(topic, topicnums) ? topic : 0;
      std::memset(scripts[t], 0, SCRIPTLEN);
      std::memcpy(scripts[t], text, len);
      doscript(topic);
    } else {
      int n = inrange(q, QUESTS) ? q : 0;
      std::memset(Quests[n].script, 0, sizeof Quests[n].script);
      std::memcpy(Quests[n].script, text, len);
      Quests[n].stageCount = stagecount;
      quests_script(q);
      quest_check();
    }
  } catch (const headless::ScriptEnd&) {
  }
  headless::clear_script();
  return 0;
}
