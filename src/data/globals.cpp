// The game-data state and its program-start values, and the constant tables.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "data/data.h"

namespace game {

// One name too few still compiles and leaves a null pointer at the end.
const char* const skillnames[SKILLS] = {
    "Bludgeoning", "Slash",    "Block",   "Ranged",     "Armor",    "Destruction", "Healing",
    "Conjuring",   "Deception", "Alteration", "Balance", "Spy",      "Security",    "Speech",
    "Consumer",    "Alchemy",  "Enchant", "Craft",      "Rider",    "Cook",        "Lumberjack",
    "Mine",        "Fisher",   "Grapple", "Stitch",     "Scribe",   "Use Rope"};

const char* const website = "https://zedoza.example.org";

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
DataState::DataState() = default;
DataState data;
static_assert(std::is_trivially_copyable_v<DataState>, "a state is copied as bytes");

void copydiffering(void* to, const void* from, std::size_t n) {
  constexpr std::size_t PAGE = 4096;
  unsigned char* t = static_cast<unsigned char*>(to);
  const unsigned char* f = static_cast<const unsigned char*>(from);
  for (std::size_t done = 0; done < n;) {
    std::size_t piece = PAGE - reinterpret_cast<std::uintptr_t>(t + done) % PAGE;
    if (piece > n - done) piece = n - done;
    if (std::memcmp(t + done, f + done, piece) != 0) std::memcpy(t + done, f + done, piece);
    done += piece;
  }
}

void resetdata() { restart(data); }

}  // namespace game
