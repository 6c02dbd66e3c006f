// Story: the topic-script language, the journal, quests and the quest-script language.
//
// Owns: its state `story` (the quests, the topic scripts, the journal, the main quest's stage).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

// --- records ---

struct Quest {
  char reserved[200];
  int32_t stageCount;    // finished when the player's stage reaches this
  char script[1000];     // the quest script, NUL-terminated
};
static_assert(sizeof(Quest) == 1204, "Quest record is a file format");
static_assert(offsetof(Quest, stageCount) == 200);
static_assert(offsetof(Quest, script) == 204);


// --- journal ---

constexpr int JOURNAL = 1000;      // entries
constexpr int ENTRYLEN = 500;      // characters of one entry, NUL included

void updatejournal(const char* text);
void write_journal(int first);
void open_journal(int first);
// The page (multiple of 4) that holds entry e.
int pageof(int e);

// --- the welcome entries ---

// "Welcome.ovd", beside the six data files: the entries a new game writes into the journal
// (and then opens it on), as the world gives them. A world without the file, or whose count
// is below 0, gives none of its own: a new game writes the four built-in ones (shell.h).
constexpr int WELCOMES = 10;  // entries a world may give
struct Welcome {
  int32_t count;                     // entries given, 0..WELCOMES; below 0: the built-in four
  char entries[WELCOMES][ENTRYLEN];  // each up to its NUL (499 characters are kept)
};
static_assert(sizeof(Welcome) == 4 + WELCOMES * ENTRYLEN, "Welcome.ovd is a file format");
static_assert(offsetof(Welcome, entries) == 4);

// --- scripts and quests ---

void doscript(int topic);
void quest_check();
void quests_script(int quest);
void finish_quest(int quest);

// --- the state of the story (one object, `story`) ---

struct StoryState {
  StoryState();

  // The tables, read from the world file by loadmap().
  Quest Quests[QUESTS];                 // from Quests.ovd
  char scripts[topicnums][SCRIPTLEN];   // the topic scripts, index = topic number
  // The journal's entries: updatejournal() adds one, a load puts back the saved ones.
  char journal[JOURNAL][ENTRYLEN];
  // The text of the journal page on screen: made by the first write_journal(), kept for the
  // run; null until then.
  BITMAP* entrys = nullptr;
  // The welcome entries of the world, read by loadmap(); count -1 (the built-in four) until
  // a world gives its own.
  Welcome Welcomes = {-1, {}};
  int32_t doit = 0;     // 1 = script commands run (doscript() sets it per statement)
  int32_t mqStage = 0;  // the stage of the main quest: quest scripts move it, saved
};
extern StoryState story;

// Puts the story's state back to its program-start value.
void resetstory();

}  // namespace game
