// The typed conversation. (Not built yet.)
#include "dialogue/dialogue.h"

namespace game {

void conversation(int) {}
void getinputtext(int) {}
void toupper() {
  for (char& c : intext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace game
