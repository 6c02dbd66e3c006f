// Definitions of the topic table and the conversation's globals.
#include <cstring>

#include "dialogue/dialogue.h"

namespace game {

Topic Topics[topicnums];

char greeting[128];
char intext[256];
char answer[256];
char shownanswer[256];
char verbr[32];
char objectr[100];
int32_t chnum, goodbye, lengthresp, found;

int lasttopic() { return data.UsedTopics < 0 ? -1 : clampto(data.UsedTopics, topicnums - 1); }

void resetdialogue() {
  std::memset(Topics, 0, sizeof Topics);
  greeting[0] = intext[0] = answer[0] = shownanswer[0] = verbr[0] = objectr[0] = 0;
  chnum = goodbye = lengthresp = found = 0;
}

}  // namespace game
