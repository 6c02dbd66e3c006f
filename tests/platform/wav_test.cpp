// Sounds read by the backends' own WAV reader are the library loader's samples, value for
// value: 8 and 16 bits, mono and stereo, other chunks around the sound, and the files it
// hands to the library.
#include <allegro.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/wav.h"
#include "support/fixture.h"

namespace {

class WavTest : public GameTest {
 protected:
  testsupport::TempDir dir;
};

void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8 & 0xff);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}
std::string chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  put32(s, static_cast<uint32_t>(body.size()));
  return s + body;
}
std::string fmt(int channels, int bits, int rate = 22050, int format = 1) {
  std::string s;
  put16(s, format);
  put16(s, channels);
  put32(s, rate);
  put32(s, rate * channels * bits / 8);
  put16(s, channels * bits / 8);
  put16(s, bits);
  return chunk("fmt ", s);
}
// `frames` sample frames of values that run through every byte.
std::string pcm(int frames, int channels, int bits) {
  std::string s;
  for (int k = 0; k < frames * channels; ++k) {
    if (bits == 8)
      s += static_cast<char>(k * 37 % 256);
    else
      put16(s, (k * 7919 + 13) % 65536);
  }
  return chunk("data", s);
}
std::string riff(const std::string& chunks) {
  std::string s = "RIFF";
  put32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

// Loads `file` both ways: 0 when the samples match in every field and value (or neither
// loads), 1 otherwise.
int differs(const char* file) {
  SAMPLE* ours = plat::readwav(file);
  SAMPLE* theirs = load_sample(file);
  int d = 0;
  if (!ours || !theirs) {
    d = ours != theirs;
  } else {
    std::size_t bytes = ours->len * (ours->bits / 8) * (ours->stereo ? 2 : 1);
    d = ours->bits != theirs->bits || ours->stereo != theirs->stereo ||
        ours->freq != theirs->freq || ours->len != theirs->len ||
        ours->loop_start != theirs->loop_start || ours->loop_end != theirs->loop_end ||
        std::memcmp(ours->data, theirs->data, bytes) != 0;
  }
  if (ours) destroy_sample(ours);
  if (theirs) destroy_sample(theirs);
  return d;
}

TEST_F(WavTest, TheSameSamplesAsTheLibrarysLoader) {
  const std::string list = chunk("LIST", std::string(10, 'x'));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"16-bit mono", riff(fmt(1, 16) + pcm(1001, 1, 16))},
      {"16-bit stereo", riff(fmt(2, 16, 44100) + pcm(333, 2, 16))},
      {"8-bit mono", riff(fmt(1, 8, 11025) + pcm(64, 1, 8))},
      {"8-bit stereo", riff(fmt(2, 8) + pcm(50, 2, 8))},
      {"a chunk before and after the sound", riff(list + fmt(1, 16) + pcm(40, 1, 16) + list)},
      {"no sound at all", riff(fmt(1, 16))},
      {"not PCM", riff(fmt(1, 16, 22050, 3) + pcm(10, 1, 16))},
      {"24 bits", riff(fmt(1, 24) + pcm(10, 1, 16))},
      {"cut short", riff(fmt(1, 16) + pcm(100, 1, 16)).substr(0, 150)},
      {"not a WAV file", std::string("RIFX") + std::string(60, '\0')},
  };
  for (const Case& c : cases) {
    testsupport::writefile("s.wav", c.bytes);
    EXPECT_EQ(differs("s.wav"), 0) << c.what;
  }
  // The plain files do load.
  testsupport::writefile("s.wav", cases[0].bytes);
  SAMPLE* s = plat::readwav("s.wav");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->len, 1001u);
  destroy_sample(s);
  EXPECT_EQ(plat::readwav("missing.wav"), nullptr);
}

}  // namespace
