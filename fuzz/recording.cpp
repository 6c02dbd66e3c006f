// Fuzz target: the recording reader. The input is a recording's text; rec::parse reads it,
// and one that parses is replayed through rec::Player: the whole game on the reference
// world, from start-up through the splash and the menus into play, handed the recorded
// values call by call, for at most FRAMES presented frames.
#include "platform/recording.h"

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/headless.h"
#include "shell/shell.h"

namespace {
constexpr int FRAMES = 150;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::enter();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<rec::Event> events;
  std::string error;
  if (!rec::parse(text, &events, &error)) return 0;

  // The same events handed back straight, as many calls as they number (bounded).
  rec::Player player;
  player.load(events);
  long long value = 0;
  static const rec::Kind kinds[] = {rec::Key,    rec::Typed,  rec::Pressed, rec::MouseX,
                                    rec::MouseY, rec::MouseB, rec::Time};
  for (std::size_t k = 0; k < events.size() && k < 4096; ++k) {
    const rec::Event& e = events[k];
    rec::Kind kind = e.kind == rec::End ? kinds[k % 7] : static_cast<rec::Kind>(e.kind);
    if (player.next(kind, e.a, &value) == rec::Player::Over) break;
  }

  // And replayed into the game.
  fuzz::begin();
  fuzz::writefile("fuzz.rec", data, size);
  if (!headless::load_recording("fuzz.rec", &error)) return 0;
  headless::set_frame_limit(FRAMES);
  headless::start();
  try {
    game::gamemain();
  } catch (const headless::ScriptEnd&) {
  } catch (const headless::ReplayOutOfStep&) {
  }
  headless::clear_script();
  headless::set_frame_limit(0);
  return 0;
}
