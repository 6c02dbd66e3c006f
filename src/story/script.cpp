// The topic-script language. (Not built yet.)
#include "story/story.h"

namespace game {

void doscript(int) {}

}  // namespace game
