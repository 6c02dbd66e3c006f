// Definitions of the story tables and globals, and their program-start values.
#include <cstring>

#include "story/story.h"

namespace game {

Quest Quests[QUESTS];
char scripts[topicnums][SCRIPTLEN];
char journal[JOURNAL][ENTRYLEN];
BITMAP* entrys;
int32_t doit, mqStage;
Welcome Welcomes = {-1, {}};

void resetstory() {
  std::memset(Quests, 0, sizeof Quests);
  std::memset(scripts, 0, sizeof scripts);
  std::memset(journal, 0, sizeof journal);
  entrys = nullptr;
  doit = mqStage = 0;
  Welcomes = Welcome{-1, {}};
}

}  // namespace game
