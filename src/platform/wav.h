// Reading a WAV sound in one go, for both backends' load_sound().
#pragma once

#include <allegro.h>

namespace plat {

// The sample load_sample() gives for an uncompressed PCM file of 8 or 16 bits, mono or
// stereo, with its chunks in order and whole; other files go to the library. Null when the
// file cannot be read, or is no regular file of at most `filelimit` bytes (files.h).
SAMPLE* readwav(const char* file);

}  // namespace plat
