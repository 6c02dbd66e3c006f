// The death screen: two lines of remembrance, then the load screen.
#include "platform/platform.h"
#include "shell/shell.h"

namespace game {

int die() {
  clear_to_color(buffer, makecol(0, 0, 0));
  int white = makecol(255, 255, 255);
  textprintf_ex(buffer, font, 400, 380, white, -1, "With that final blow you have been cut down.");
  textprintf_ex(buffer, font, 400, 390, white, -1, "May you be forever remembered");
  plat::present(buffer);
  plat::rest(1000);
  return loadgame() == 1 ? 1 : 0;
}

}  // namespace game
