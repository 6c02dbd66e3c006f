// The dialogue's state, and the last topic the ask command searches.
#include <type_traits>

#include "dialogue/dialogue.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
DialogueState::DialogueState() = default;
DialogueState dialogue;
static_assert(std::is_trivially_copyable_v<DialogueState>, "a state is copied as bytes");

int lasttopic() { return data.UsedTopics < 0 ? -1 : clampto(data.UsedTopics, topicnums - 1); }

void resetdialogue() { restart(dialogue); }

}  // namespace game
