// Definitions of the shell's pictures, sounds, settings and flags, and resetall().
#include <cstring>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

BITMAP *buffer, *loading, *tiles, *statics, *barter, *spellsk, *activators, *peoplepx, *blood,
    *options, *craft, *shields, *spellhit, *spells, *loada, *backdrop, *pointer, *pause, *sleep,
    *slider, *things, *chest, *statbar, *block, *menu, *noyes, *mainbutt, *igbutt, *chara, *ammo,
    *book, *steal, *ui, *guy, *msgpanel, *msgunder;
BITMAP* avatar[8];
BITMAP* sword[32];
BITMAP* heads[5];
BITMAP* equips[5];
int32_t sheetsex = 0;
BITMAP* stream[2];
BITMAP* quorvellogo[5];
SAMPLE* sfx[9];
SAMPLE* music[3];
SAMPLE* splash;

int32_t speed = 60, volume = 256, musicvol = 128, difficulty = 5;
const char* const creditline = "A Quorvel game";
const char* const password = "moonlake";

int32_t first = 0, begining = 1;
ScreenFrame screenframe;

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

void resetshell() {
  speed = 60;
  volume = 256;
  musicvol = 128;
  difficulty = 5;
  first = 0;
  begining = 1;
  sheetsex = 0;
  screenframe = ScreenFrame{};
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
