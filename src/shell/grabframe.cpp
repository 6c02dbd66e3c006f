// Cuts one frame out of a picture sheet of equal frames laid out in rows.
#include "shell/shell.h"

namespace game {

BITMAP* grabframe(BITMAP* sheet, int width, int height, int startX, int startY, int columns,
                  int frame) {
  BITMAP* b = create_bitmap(width, height);
  if (!b) return nullptr;
  clear_to_color(b, makecol(255, 0, 255));
  if (sheet && columns > 0 && frame >= 0)
    blit(sheet, b, (frame % columns) * width + startX, (frame / columns) * height + startY, 0, 0,
         width, height);
  return b;
}

}  // namespace game
