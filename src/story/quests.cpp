// Quests and the quest-script language. (Not built yet.)
#include "story/story.h"

namespace game {

void quest_check() {}
void quests_script(int) {}
void finish_quest(int) {}

}  // namespace game
