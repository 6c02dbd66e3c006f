// Dialogue: topic records and the typed conversation.
//
// Owns: its state `dialogue` (Topics and the conversation's lines and flags).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data.h"
#include "shell/places.h"

namespace game {

struct Topic {
  char name[356];    // asked by its first four bytes, stored upper case
  int32_t npcType;   // the NPC type that knows this topic
};
static_assert(sizeof(Topic) == 360, "Topic record is a file format");
static_assert(offsetof(Topic, npcType) == 356);

// The last topic record the ask command may search: UsedTopics, at most 999; -1 (no topic at
// all) when the count is negative.
int lasttopic();

// --- the conversation's state ---

constexpr int BLANKLINE = 86;   // the blank line is 86 spaces

// The answer area (its place): answers are drawn from (ANSWERLEFT, ANSWERTOP), one line every
// ANSWERLINE pixels, and never past x = ANSWERRIGHT: a wider text wraps at its spaces.
inline constexpr const places::Place& ANSWERAREA = places::at(places::conversation_answer);
constexpr int ANSWERLEFT = ANSWERAREA.x0, ANSWERTOP = ANSWERAREA.y0, ANSWERRIGHT = ANSWERAREA.x1;
constexpr int ANSWERLINE = places::LINEPITCH;
constexpr int ANSWERCOLUMNS = (ANSWERRIGHT - ANSWERLEFT) / 8;  // 80 characters of the font
constexpr int ANSWERMAXLINES = (ANSWERAREA.y1 - ANSWERTOP) / ANSWERLINE;  // lines it holds
struct AnswerLine {
  int from, length;  // the characters of the text on that line
};
// Splits `text` (its trailing spaces left out) into lines of at most ANSWERCOLUMNS
// characters, breaking at spaces; at most `max` lines. Returns the count (0 for no text).
int wrapanswer(const char* text, AnswerLine* out, int max);
// Clears the answer area from y = `cleartop` down, across its whole width, and draws
// `text` wrapped into it. Returns the lines drawn.
int drawanswer(const char* text, int cleartop);

void conversation(int npc);
void getinputtext(int npc);
void toupper();                 // folds a-z of intext to upper case

// --- the state of the dialogue (one object, `dialogue`) ---

struct DialogueState {
  DialogueState();

  Topic Topics[topicnums];  // from Topics.ovd, read by loadmap()

  // The conversation (conversation.cpp writes them all).
  char greeting[128];      // the greeting of the person spoken to
  char intext[256];        // the line being typed
  char answer[256];        // the answer shown after a line
  // The answer last shown: it stays under the next line until the next answer.
  char shownanswer[256];
  char verbr[32];          // the verb of the last line, upper case
  char objectr[100];       // the object of the last line, upper case
  int32_t chnum = 0;       // characters typed on the current line
  int32_t goodbye = 0;     // 1 ends the conversation after the current line
  int32_t lengthresp = 0;  // the answer's display time, in units of 70 ms (scripts set it)
  int32_t found = 0;       // the ask command ran at least one topic
};
extern DialogueState dialogue;

// Puts the dialogue's state back to its program-start value.
void resetdialogue();

}  // namespace game
