// What the people of the current cell do each frame. (Not built yet.)
#include "people/people.h"

namespace game {

void updatenpcs() {}
void drawnpc(int) {}
int seenpc() { return NOBODY; }
int peoplecol(int) { return 0; }

}  // namespace game
