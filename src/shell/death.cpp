// The death screen: two lines of remembrance, then the load screen.
#include <allegro.h>

#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"

namespace game {

int die() {
  clear_to_color(shell.buffer, makecol(0, 0, 0));
  const places::Place& lines = places::at(places::death_lines);
  kit::write(lines.x0, lines.y0, "With that final blow you have been cut down.");
  kit::write(lines.x0, lines.y0 + places::LINEPITCH, "May you be forever remembered");
  plat::present(shell.buffer);
  plat::rest(1000);
  // A slot that does not load (an empty one, a damaged one) offers the slots again: only
  // Escape gives up, and the panel says so.
  for (;;) {
    bool gaveup = true;
    if (loadgame("Esc ends the game", &gaveup) == 1) return 1;
    if (gaveup) return 0;
    // The press that chose the slot must not choose it again.
    for (int d = 0; d <= 9; ++d) plat::waitkeyrelease(KEY_0 + d);
  }
}

}  // namespace game
