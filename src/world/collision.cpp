// Movement, facing and collision. (Not built yet.)
#include "world/world.h"

namespace game {

int collision(int) { return 0; }
void checkinput() {}
void checkinputa() {}
void changefacing() {
  switch (Players.direction) {
    case 1: Players.direction = 2; break;
    case 2: Players.direction = 1; break;
    case 3: Players.direction = 4; break;
    case 4: Players.direction = 3; break;
    default: break;
  }
}
int findtarget() { return 1000; }

}  // namespace game
