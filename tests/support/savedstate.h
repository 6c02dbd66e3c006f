// The globals a save file holds (its blocks, game::saveblocks), taken whole and compared:
// what a load must give back and what a refused load must leave alone. Needs no test
// framework (the fuzz targets use it). About 1 MB: keep one static or on the heap, not on
// the stack.
#pragma once

#include <cstddef>
#include <cstring>

#include "data/data.h"

namespace testsupport {

struct SavedState {
  unsigned char bytes[game::SAVESIZE - game::SAVEHEADER];  // the blocks, in file order

  void take() {
    std::size_t at = 0;
    for (const game::SaveBlock& b : game::saveblocks) {
      std::memcpy(bytes + at, b.at, static_cast<std::size_t>(b.size));
      at += static_cast<std::size_t>(b.size);
    }
  }

  // The name of the first block that differs from the game's, or nullptr. `loaded`: the game
  // has loaded this state since, and building the cell after a load turns the player east,
  // so the facing is not compared.
  const char* differs(bool loaded = false) const {
    std::size_t at = 0;
    for (const game::SaveBlock& b : game::saveblocks) {
      const unsigned char* kept = bytes + at;
      at += static_cast<std::size_t>(b.size);
      if (b.at == &game::data.Players) {
        game::Player p;
        std::memcpy(&p, kept, sizeof p);
        if (loaded) p.direction = game::data.Players.direction;
        if (std::memcmp(&p, &game::data.Players, sizeof p)) return b.name;
      } else if (std::memcmp(kept, b.at, static_cast<std::size_t>(b.size))) {
        return b.name;
      }
    }
    return nullptr;
  }
  bool same() const { return differs() == nullptr; }
};

}  // namespace testsupport
