// The story's state.
#include <type_traits>

#include "story/story.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
StoryState::StoryState() = default;
StoryState story;
static_assert(std::is_trivially_copyable_v<StoryState>, "a state is copied as bytes");

void resetstory() { restart(story); }

}  // namespace game
