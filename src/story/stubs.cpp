// The script languages and quests are not built yet; script.cpp and quests.cpp replace
// this file.
#include "story/story.h"

namespace game {

void doscript(int) {}
void quest_check() {}
void quests_script(int) {}
void finish_quest(int) {}

}  // namespace game
