// The answer area of the conversation screen: an answer is cleared and drawn there, wrapped
// at spaces onto the lines below when it is wider than the area.
#include <allegro.h>

#include <cstring>

#include "dialogue/dialogue.h"
#include "shell/modal.h"
#include "shell/shell.h"

namespace game {

int wrapanswer(const char* text, AnswerLine* out, int max) {
  int end = static_cast<int>(std::strlen(text));
  while (end > 0 && text[end - 1] == ' ') --end;  // the padding of the blank line
  int n = 0, at = 0;
  while (at < end && n < max) {
    if (end - at <= ANSWERCOLUMNS) {
      out[n++] = {at, end - at};
      break;
    }
    // The last space that leaves at most a line before it; a word longer than a line is
    // cut at the line's end.
    int stop = at + ANSWERCOLUMNS, space = stop;
    while (space > at && text[space] != ' ') --space;
    int next = space > at ? space : stop, lineend = next;
    while (lineend > at && text[lineend - 1] == ' ') --lineend;
    out[n++] = {at, lineend - at};
    while (next < end && text[next] == ' ') ++next;
    at = next;
  }
  return n;
}

int drawanswer(const char* text, int cleartop) {
  if (!shell.buffer) return 0;
  const places::Place& cleared = places::at(places::conversation_cleared);
  rectfill(shell.buffer, cleared.x0, cleartop, cleared.x1, cleared.y1, makecol(0, 0, 0));
  AnswerLine lines[ANSWERMAXLINES];
  int n = wrapanswer(text, lines, ANSWERMAXLINES);
  for (int k = 0; k < n; ++k) {
    char line[ANSWERCOLUMNS + 1] = {};
    std::memcpy(line, text + lines[k].from, static_cast<std::size_t>(lines[k].length));
    kit::write(ANSWERLEFT, ANSWERTOP + k * ANSWERLINE, line);
  }
  return n;
}

}  // namespace game
