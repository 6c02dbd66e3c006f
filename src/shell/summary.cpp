// A short text summary of the game state, for the headless runner and golden runs.
#include <sstream>
#include <string>

#include "items/items.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

// Only reads the state. Golden runs compare this text, so a changed label, order or space shows up
// as a difference.
std::string gamesummary() {
  std::ostringstream o;
  const Player& p = data.Players;
  o << "cell " << world.CurCell << " pos " << p.posX << "," << p.posY << " dir " << p.direction
    << " view " << world.x << "," << world.y << "\n";
  o << "health " << p.health << "/" << p.maxHealth << " mana " << p.mana << "/" << p.maxMana
    << " level " << p.level << " xp " << p.experience << "\n";
  o << "gold " << p.gold << " bounty " << p.bounty << " items " << goods.Inventorys.count << "\n";
  o << "quests";
  // Bounds the loop, since the stored count is used to index activeQuests.
  int qc = clampto(p.questCount, 1000);
  for (int k = 0; k < qc; ++k) {
    int q = p.activeQuests[k];
    // Quest 3 at stage 2 prints " 3:2"; a number outside the stage table prints stage 0 instead of
    // indexing it.
    o << " " << q << ":" << (inrange(q, 1000) ? p.questStages[q] : 0);
  }
  o << " main " << story.mqStage << "\n";
  o << "journal " << p.journalCount << "\n";
  // Minutes are padded by hand: hour 9, minute 5 gives "9:05".
  o << "clock " << world.hours << ":" << (world.minutes < 10 ? "0" : "") << world.minutes
    << (world.pm ? " PM" : " AM") << "\n";
  return o.str();
}

}  // namespace game
