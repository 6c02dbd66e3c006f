// Dialogue: topic records and the typed conversation.
//
// Owns: Topics and the conversation's lines and flags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data.h"

namespace game {

struct Topic {
  char name[356];    // asked by its first four bytes, stored upper case
  int32_t npcType;   // the NPC type that knows this topic
};
static_assert(sizeof(Topic) == 360, "Topic record is a file format");
static_assert(offsetof(Topic, npcType) == 356);

extern Topic Topics[topicnums];

// The last topic record the ask command may search: UsedTopics, at most 999; -1 (no topic at
// all) when the count is negative.
int lasttopic();

// --- the conversation's state ---

constexpr int BLANKLINE = 86;   // the blank line is 86 spaces
extern char greeting[128];
extern char intext[256];        // the line being typed
extern char answer[256];        // the answer shown after a line
extern char shownanswer[256];   // the answer last shown: it stays under the next line until
                                // the next answer (the conversation writes it)
extern char verbr[32];          // verb of the last line, upper case
extern char objectr[100];       // object of the last line, upper case
extern int32_t chnum;           // characters typed on the current line
extern int32_t goodbye;         // 1 ends the conversation after the current line
extern int32_t lengthresp;      // answer display time, in units of 70 ms
extern int32_t found;           // the ask command ran at least one topic

// The answer area: answers are drawn from (ANSWERLEFT, ANSWERTOP), one line every
// ANSWERLINE pixels, and never past x = ANSWERRIGHT: a wider text wraps at its spaces.
constexpr int ANSWERLEFT = 360, ANSWERTOP = 640, ANSWERRIGHT = 1000, ANSWERLINE = 10;
constexpr int ANSWERCOLUMNS = (ANSWERRIGHT - ANSWERLEFT) / 8;  // 80 characters of the font
constexpr int ANSWERMAXLINES = (758 - ANSWERTOP) / ANSWERLINE;  // lines the area holds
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

void resetdialogue();

}  // namespace game
