// The shell's state, the welcome entries, and resetall().
#include <type_traits>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
ShellState::ShellState() = default;
ShellState shell;
static_assert(std::is_trivially_copyable_v<ShellState>, "a state is copied as bytes");

const char* const creditline = "A Quorvel game";
const char* const password = "moonlake";

const char* const welcome[4] = {
    "READ YOUR JOURNAL!! It helps. When in doubt, read. To access your journal press 'j'",
    "To begin training I need to talk to my maid in this room and ask her about training. I "
    "must complete the training before leaving the house.",
    "To move use the keys W,A,S, and D. To get to the menu press ESC. To get to your "
    "inventory press TAB. To activate something walk up to it until it's name is displayed "
    "in the lower left and press ENTER.",
    "To talk to the a person, walk up to them until his name is shown in the bottom left. "
    "Then hit SPACE. When in the dialogue screen, there are a few commands for you to "
    "communicate with. Type 'ask ' and then a subject and the hit ENTER to ask the npc about "
    "it. Type 'barter' and ENTER to trade with the player. Type 'join' to join the faction "
    "that the player belongs to. Type 'bribe' and then a number (10,100, or 1000) to try and "
    "raise a players disposition to you with money."};

void resetshell() { restart(shell); }

void eachstate(void (*visit)(const char* name, void* at, std::size_t size)) {
  visit("data", &data, sizeof data);
  visit("world", &world, sizeof world);
  visit("people", &people, sizeof people);
  visit("dialogue", &dialogue, sizeof dialogue);
  visit("goods", &goods, sizeof goods);
  visit("story", &story, sizeof story);
  visit("shell", &shell, sizeof shell);
}

void resetall() {
  resetdata();
  resetworld();
  resetpeople();
  resetdialogue();
  resetitems();
  resetstory();
  resetshell();
}

}  // namespace game
