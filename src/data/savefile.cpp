// Save files: ten slots, each a raw dump of the player, NPCs, inventory, chests, the current
// cell and view, mine countdowns, journal and main-quest stage behind a 200-byte header.
#include "data/data.h"

namespace game {

// Not built yet: the save and load screens come with the save-file work.
void savegame() {}
int loadgame() { return 0; }

}  // namespace game
