// The journal: an append-only list of entries, read in the book screen four at a time.
#include <cstring>

#include "platform/platform.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

int pageof(int e) { return e < 0 ? 0 : e - e % 4; }

void updatejournal(const char* text) {
  int n = Players.journalCount;
  if (n < 0) n = 0;
  if (n >= JOURNAL) {
    // The store is full: the oldest entry makes room, so the newest 1000 are kept.
    std::memmove(journal[0], journal[1], sizeof(journal[0]) * (JOURNAL - 1));
    n = JOURNAL - 1;
  }
  Players.journalCount = n + 1;
  showmessage("Your journal has been updated");
  std::strncpy(journal[n], text, ENTRYLEN - 1);
  journal[n][ENTRYLEN - 1] = 0;
}

// Not built yet: the book screen comes with the journal work.
void write_journal(int) {}
void open_journal(int) {}

}  // namespace game
