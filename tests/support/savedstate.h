// The globals a save file holds, taken whole and compared: what a load must give back and
// what a refused load must leave alone. Needs no test framework (the fuzz targets use it).
// About 1.3 MB: keep one static or on the heap, not on the stack.
#pragma once

#include <cstdint>
#include <cstring>

#include "items/items.h"
#include "people/people.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace testsupport {

struct SavedState {
  game::Player player;
  game::NPC npcs[game::npcs];
  game::Inventory inv;
  game::Chest chests[game::CHESTS];
  int32_t cell, vx, vy, mines[game::CELLS];
  char journal[game::JOURNAL][game::ENTRYLEN];
  int32_t mq;

  void take() {
    player = game::data.Players;
    std::memcpy(npcs, game::people.NPCs, sizeof npcs);
    inv = game::goods.Inventorys;
    std::memcpy(chests, game::goods.Chests, sizeof chests);
    cell = game::world.CurCell;
    vx = game::world.x;
    vy = game::world.y;
    std::memcpy(mines, game::world.minerest, sizeof mines);
    std::memcpy(journal, game::story.journal, sizeof journal);
    mq = game::story.mqStage;
  }

  // The first block that differs from the game's, or nullptr. `loaded`: the game has loaded
  // this state since, and building the cell after a load turns the player east, so the
  // facing is not compared.
  const char* differs(bool loaded = false) const {
    game::Player p = player;
    if (loaded) p.direction = game::data.Players.direction;
    if (std::memcmp(&p, &game::data.Players, sizeof p)) return "player";
    if (std::memcmp(npcs, game::people.NPCs, sizeof npcs)) return "NPCs";
    if (std::memcmp(&inv, &game::goods.Inventorys, sizeof inv)) return "inventory";
    if (std::memcmp(chests, game::goods.Chests, sizeof chests)) return "chests";
    if (cell != game::world.CurCell || vx != game::world.x || vy != game::world.y)
      return "cell or view";
    if (std::memcmp(mines, game::world.minerest, sizeof mines)) return "mines";
    if (std::memcmp(journal, game::story.journal, sizeof journal)) return "journal";
    if (mq != game::story.mqStage) return "main-quest stage";
    return nullptr;
  }
  bool same() const { return differs() == nullptr; }
};

}  // namespace testsupport
