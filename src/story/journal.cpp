// The journal: an append-only list of entries, read in the book screen four at a time.
#include <cstring>

#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

constexpr int WRAPAFTER = 25;  // a space after this column starts a new line

struct Area {
  int x0, x1, y0, y1;
  bool has(int mx, int my) const { return mx >= x0 && mx <= x1 && my >= y0 && my <= y1; }
};
constexpr Area closearea{535, 579, 641, 659};
constexpr Area nextarea{756, 799, 636, 649};
constexpr Area prevarea{236, 314, 636, 649};


// The book at the pointer's new place; drawn only when the page or the pointer changed.
void drawbook(plat::Repaint& repaint) {
  plat::poll_mouse();
  int mx = plat::mouse_x();
  int my = plat::mouse_y();
  if (!repaint.due(mx, my)) return;
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  if (shell.backdrop) draw_sprite(shell.buffer, shell.backdrop, 0, 0);
  if (world.scroll) blit(world.scroll, shell.buffer, world.x, world.y, 360, 50, 640, 560);
  if (shell.book) draw_sprite(shell.buffer, shell.book, 200, 75);
  if (story.entrys) draw_sprite(shell.buffer, story.entrys, 200, 75);
  if (shell.pointer) draw_sprite(shell.buffer, shell.pointer, mx, my);
  plat::present(shell.buffer);
}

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
  if (!story.entrys) story.entrys = create_bitmap(640, 600);
  if (!story.entrys) return;
  clear_to_color(story.entrys, makecol(255, 0, 255));
  int black = makecol(0, 0, 0);
  for (int place = 0; place < 4; ++place) {
    long long k = static_cast<long long>(first) + place;
    if (!inrange(k, JOURNAL)) continue;
    const char* entry = story.journal[k];
    int len = static_cast<int>(strnlen(entry, ENTRYLEN));
    int col = 0, ly = liney[place];
    for (int i = 0; i < len; ++i) {
      if (col > WRAPAFTER && entry[i] == ' ') {
        ly += 10;
        col = -1;
      }
      // One character at a time, as text: a '%' is just a character. (textout_ex, not
      // textprintf_ex, which takes heap memory for every call.)
      char one[2] = {entry[i], 0};
      textout_ex(story.entrys, font, one, linex[place] + col * 8, ly, black, -1);
      ++col;
    }
  }
}

void open_journal(int first) {
  if (!shell.buffer) return;
  plat::rest(200);
  int page = first < 0 ? 0 : first;
  write_journal(page);
  bool open = true;
  plat::Repaint repaint;
  while (open && !plat::key(KEY_ESC) && !plat::key(KEY_J)) {
    drawbook(repaint);
    plat::poll_mouse();
    if (plat::mouse_b() & 1) {
      int mx = plat::mouse_x(), my = plat::mouse_y();
      if (closearea.has(mx, my)) {
        plat::waitbuttonrelease();
        open = false;
      } else if (nextarea.has(mx, my) && page + 4 < data.Players.journalCount) {
        plat::waitbuttonrelease();
        page += 4;
        write_journal(page);
        repaint.touch();
      } else if (prevarea.has(mx, my) && page != 0) {
        plat::waitbuttonrelease();
        page = page > 4 ? page - 4 : 0;
        write_journal(page);
        repaint.touch();
      }
    }
    plat::pace();
  }
  plat::waitkeyrelease(KEY_ESC);  // the Escape that closes it must not open the in-game menu
  plat::poll_mouse();
}

}  // namespace game
