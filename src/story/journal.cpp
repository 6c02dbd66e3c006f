// The journal: an append-only list of entries, read in the book screen four at a time.
#include <cstring>

#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

using namespace kit;

constexpr int WRAPAFTER = 25;  // a space after this column starts a new line

// The book: Close, Next and Back turn its pages or close it, Escape or J closes it. Drawn
// only when the page or the pointer changed; the journal reads the button after a poll of
// its own.
struct Book : Modal {
  int page;
  explicit Book(int first) : page(first) {}
  bool closes() override { return plat::key(KEY_ESC) || plat::key(KEY_J); }
  void closed() override {
    plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu
    plat::poll_mouse();
  }
  void draw(int, int) override {
    clearbuffer();
    sprite(shell.backdrop, 0, 0);
    mapview();
    panel(shell.book, places::journal_panel);
    panel(story.entrys, places::journal_panel);
  }
  bool pressed() override {
    plat::poll_mouse();
    return (plat::mouse_b() & 1) != 0;
  }
  Next click(int, int) override {
    int mx = plat::mouse_x(), my = plat::mouse_y();
    if (places::at(places::journal_close).holds(mx, my)) {
      plat::waitbuttonrelease();
      return Next::endpass;
    }
    if (places::at(places::journal_next).holds(mx, my) && page + 4 < data.Players.journalCount) {
      plat::waitbuttonrelease();
      page += 4;
      write_journal(page);
      touch();
    } else if (places::at(places::journal_back).holds(mx, my) && page != 0) {
      plat::waitbuttonrelease();
      page = page > 4 ? page - 4 : 0;
      write_journal(page);
      touch();
    }
    return Next::stay;
  }
};

}  // namespace

int pageof(int e) { return e < 0 ? 0 : e - e % 4; }

void updatejournal(const char* text) {
  int n = data.Players.journalCount;
  if (n < 0) n = 0;
  if (n >= JOURNAL) {
    // The store is full: the oldest entry makes room, so the newest 1000 are kept.
    std::memmove(story.journal[0], story.journal[1], sizeof(story.journal[0]) * (JOURNAL - 1));
    n = JOURNAL - 1;
  }
  data.Players.journalCount = n + 1;
  showmessage("Your journal has been updated");
  std::strncpy(story.journal[n], text, ENTRYLEN - 1);
  story.journal[n][ENTRYLEN - 1] = 0;
}

void write_journal(int first) {
  // The page bitmap lives for the run; quit() releases it.
  const places::Panel& pn = places::panel(places::journal_panel);
  if (!story.entrys) story.entrys = create_bitmap(pn.w, pn.h);
  if (!story.entrys) return;
  clear_to_color(story.entrys, makecol(255, 0, 255));
  int black = makecol(0, 0, 0);
  for (int place = 0; place < 4; ++place) {
    long long k = static_cast<long long>(first) + place;
    if (!inrange(k, JOURNAL)) continue;
    const char* entry = story.journal[k];
    int len = static_cast<int>(strnlen(entry, ENTRYLEN));
    // The entry's place on the page (its place on the screen, from the page's corner).
    const places::Place& at = places::at(places::journal_entry1, place);
    int col = 0, ly = at.y0 - pn.y;
    for (int i = 0; i < len; ++i) {
      if (col > WRAPAFTER && entry[i] == ' ') {
        ly += places::LINEPITCH;
        col = -1;
      }
      // One character at a time, as text: a '%' is just a character. (textout_ex, not
      // textprintf_ex, which takes heap memory for every call.)
      char one[2] = {entry[i], 0};
      textout_ex(story.entrys, font, one, at.x0 - pn.x + col * 8, ly, black, -1);
      ++col;
    }
  }
}

void open_journal(int first) {
  if (!shell.buffer) return;
  plat::rest(200);
  int page = first < 0 ? 0 : first;
  write_journal(page);
  Book(page).run();
}

}  // namespace game
