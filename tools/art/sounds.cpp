// The sounds: nine effects, the splash sting and three music loops, synthesised here and
// written as 22050 Hz 16-bit mono WAV. The loops are rendered on a circular buffer (a note
// that rings past the loop's end carries on at its start, and the reverb runs round twice),
// so the end of each loop meets its start without a click.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "art.h"

namespace art {

namespace {

constexpr int RATE = 22050;
using Buf = std::vector<float>;

// --- output ---

bool wav(const Buf& b, const std::string& name, float peak) {
  Buf out = b;
  // Scaled so the loudest sample reaches `peak` (0: leave the level as it is).
  float m = 0;
  for (float v : out) m = std::max(m, std::fabs(v));
  if (m > 0 && peak > 0)
    for (float& v : out) v *= peak / m;
  SF_INFO info{};
  info.samplerate = RATE;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::string path = outdir() + "/" + name;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "zedoza-art: could not write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  bool ok = sf_writef_float(f, out.data(), static_cast<sf_count_t>(out.size())) == static_cast<sf_count_t>(out.size());
  sf_close(f);
  return ok;
}

// --- building blocks ---

struct Noise {
  unsigned s;
  float operator()() { return static_cast<float>(rnd(s) * 2 - 1); }
};

double hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// Adds `v` at sample i of a buffer that is circular (loops) or grows as needed.
struct Track {
  Buf b;
  bool circular;
  void add(long i, float v) {
    if (circular) {
      long n = static_cast<long>(b.size());
      b[static_cast<size_t>(((i % n) + n) % n)] += v;
    } else if (i >= 0) {
      if (static_cast<size_t>(i) >= b.size()) b.resize(static_cast<size_t>(i) + 1, 0.f);
      b[static_cast<size_t>(i)] += v;
    }
  }
};

float env(double t, double a, double d, double r, double len) {
  // Attack, then an exponential decay with time constant d, released over r after len.
  double e = t < a ? t / a : std::exp(-(t - a) / d);
  if (t > len) e *= std::max(0.0, 1 - (t - len) / r);
  return static_cast<float>(e);
}

// A plucked string (Karplus-Strong), `ring` seconds to fade to a tenth.
void pluck(Track& tr, double at, double f, double len, float vel, double ring, unsigned seed, double bright = 0.5) {
  int L = std::max(2, static_cast<int>(RATE / f + 0.5));
  Buf d(static_cast<size_t>(L));
  Noise n{seed};
  float prev = 0;
  for (float& v : d) {
    float x = n();
    v = prev + static_cast<float>(bright) * (x - prev);  // softer strings start from darker noise
    prev = v;
  }
  // No offset in the string: the averaging keeps one for ever, and it would click at the start.
  float mean = 0;
  for (float v : d) mean += v;
  mean /= static_cast<float>(L);
  for (float& v : d) v -= mean;
  double loss = std::pow(0.1, 1.0 / (ring * f));
  long start = static_cast<long>(at * RATE);
  long total = static_cast<long>((len + 0.08) * RATE);
  for (long i = 0; i < total; ++i) {
    size_t k = static_cast<size_t>(i % L), k1 = static_cast<size_t>((i + 1) % L);
    float out = d[k];
    d[k] = static_cast<float>(loss * 0.5 * (d[k] + d[k1]));
    double t = double(i) / RATE;
    float e = t > len ? static_cast<float>(std::max(0.0, 1 - (t - len) / 0.08)) : 1.f;
    e *= static_cast<float>(std::min(1.0, t / 0.002));  // a pick, not a click
    tr.add(start + i, out * vel * e);
  }
}

// A soft pad: three detuned saws through a gentle low-pass, slow to rise and fall.
void pad(Track& tr, double at, double f, double len, float vel, double attack = 0.6, double release = 1.2, double cutoff = 1400) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>((len + release) * RATE);
  double ph[3] = {0, 0.33, 0.66}, det[3] = {1.0, 1.004, 0.996};
  double lp = 0, lp2 = 0, a = 1 - std::exp(-2 * M_PI * cutoff / RATE);
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE, s = 0;
    for (int k = 0; k < 3; ++k) {
      ph[k] += f * det[k] / RATE;
      ph[k] -= std::floor(ph[k]);
      s += 2 * ph[k] - 1;
    }
    lp += a * (s / 3 - lp);
    lp2 += a * (lp - lp2);
    double e = std::min(1.0, t / attack);
    if (t > len) e *= std::max(0.0, 1 - (t - len) / release);
    tr.add(start + i, static_cast<float>(lp2 * e * vel));
  }
}

// A breathy flute: a sine with a little of its octave, vibrato that grows in, and breath.
void flute(Track& tr, double at, double f, double len, float vel, unsigned seed) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>((len + 0.25) * RATE);
  double ph = 0, br = 0;
  Noise n{seed};
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE;
    double vib = 1 + 0.006 * std::min(1.0, t / 0.4) * std::sin(2 * M_PI * 5.2 * t);
    ph += f * vib / RATE;
    br += 0.08 * (n() - br);
    double s = std::sin(2 * M_PI * ph) + 0.18 * std::sin(4 * M_PI * ph) + 0.25 * br;
    double e = std::min(1.0, t / 0.06);
    if (t > len) e *= std::max(0.0, 1 - (t - len) / 0.25);
    tr.add(start + i, static_cast<float>(s * e * vel));
  }
}

// A bell: frequency modulation at a ratio that rings inharmonically, fading slowly.
void bell(Track& tr, double at, double f, double len, float vel, double ratio = 3.5) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>(len * RATE);
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE;
    double e = std::exp(-t / (len * 0.3)) * std::min(1.0, t / 0.003) * std::max(0.0, 1 - t / len);
    double idx = 2.2 * std::exp(-t / (len * 0.12));
    double s = std::sin(2 * M_PI * f * t + idx * std::sin(2 * M_PI * f * ratio * t));
    tr.add(start + i, static_cast<float>(s * e * vel));
  }
}

// A round bass: a sine with a touch of its second harmonic.
void bass(Track& tr, double at, double f, double len, float vel) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>((len + 0.1) * RATE);
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE;
    double s = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t);
    tr.add(start + i, static_cast<float>(s * env(t, 0.01, len * 0.9, 0.1, len) * vel));
  }
}

// A drum: a tone falling in pitch, and a burst of noise.
void drum(Track& tr, double at, double f0, double f1, double len, float tone, float noise, unsigned seed, double hp = 0) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>(len * RATE);
  double ph = 0, prev = 0, hpo = 0;
  Noise n{seed};
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE;
    double f = f1 + (f0 - f1) * std::exp(-t / (len * 0.15));
    ph += f / RATE;
    double x = n();
    hpo = hp > 0 ? x - prev + hp * hpo : x;  // a high-pass for the snappy drums
    prev = x;
    double s = tone * std::sin(2 * M_PI * ph) * std::exp(-t / (len * 0.3)) + noise * hpo * std::exp(-t / (len * 0.12));
    tr.add(start + i, static_cast<float>(s * std::min(1.0, t / 0.001)));
  }
}

// A small room: four combs and two all-passes. Over a loop it runs round twice, so the
// reverb at the start already holds the sound of the loop's end.
Buf reverb(const Buf& in, bool circular, float wet, float feedback = 0.8f) {
  const int combs[] = {558, 594, 638, 678}, alls[] = {112, 278};
  std::vector<Buf> cb;
  for (int c : combs) cb.emplace_back(static_cast<size_t>(c), 0.f);
  std::vector<Buf> ab;
  for (int a : alls) ab.emplace_back(static_cast<size_t>(a), 0.f);
  size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
  float damp[4] = {0, 0, 0, 0};
  Buf out(in.size(), 0.f);
  int passes = circular ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < in.size(); ++i) {
      float x = in[i], s = 0;
      for (int k = 0; k < 4; ++k) {
        float y = cb[k][ci[k]];
        damp[k] = y * 0.7f + damp[k] * 0.3f;
        cb[k][ci[k]] = x + damp[k] * feedback;
        ci[k] = (ci[k] + 1) % cb[k].size();
        s += y;
      }
      s *= 0.25f;
      for (int k = 0; k < 2; ++k) {
        float y = ab[k][ai[k]];
        ab[k][ai[k]] = s + y * 0.5f;
        s = y - s * 0.5f;
        ai[k] = (ai[k] + 1) % ab[k].size();
      }
      out[i] = in[i] + wet * s;
    }
  return out;
}

// Fades the first and last few milliseconds of an effect, so it starts and ends at rest.
Buf edges(Buf b) {
  size_t in = RATE / 500, outn = RATE / 50;
  for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < outn && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / outn;
  return b;
}

Track effect(double seconds) { return Track{Buf(static_cast<size_t>(seconds * RATE), 0.f), false}; }

// A band of noise whose centre moves from f0 to f1 (a resonant two-pole filter).
void sweep(Track& tr, double at, double len, double f0, double f1, double q, float vel, double attack, unsigned seed) {
  long start = static_cast<long>(at * RATE), total = static_cast<long>(len * RATE);
  Noise n{seed};
  double y1 = 0, y2 = 0;
  for (long i = 0; i < total; ++i) {
    double t = double(i) / RATE, u = t / len;
    double f = f0 * std::pow(f1 / f0, u);
    double w = 2 * M_PI * f / RATE, r = 1 - w / (2 * q);
    double y = n() * (1 - r) * 2 + 2 * r * std::cos(w) * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    double e = t < attack ? t / attack : std::pow(std::max(0.0, 1 - (t - attack) / (len - attack)), 1.6);
    tr.add(start + i, static_cast<float>(y * e * vel));
  }
}

// --- the effects ---

bool sfx() {
  {  // a step on earth: a soft thud and the crunch under the sole
    Track t = effect(0.2);
    drum(t, 0, 140, 60, 0.12, 0.8f, 0.f, 1);
    sweep(t, 0.005, 0.09, 1800, 900, 2, 0.5f, 0.004, 2);
    if (!wav(edges(t.b), "footstep.wav", 0.55f)) return false;
  }
  {  // a spell taking shape: a rising shimmer and a run of bells
    Track t = effect(1.1);
    sweep(t, 0, 0.8, 500, 3000, 6, 0.25f, 0.3, 3);
    const double notes[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) bell(t, 0.12 + k * 0.1, hz(notes[k]), 0.9, 0.3f, 2.0);
    if (!wav(edges(reverb(t.b, false, 0.5f)), "spellcast.wav", 0.7f)) return false;
  }
  {  // a blow that lands: a heavy thump with a crack on top
    Track t = effect(0.32);
    drum(t, 0, 160, 45, 0.28, 1.f, 0.6f, 4);
    drum(t, 0, 900, 400, 0.04, 0.2f, 0.7f, 5, 0.6);
    if (!wav(edges(t.b), "hit.wav", 0.85f)) return false;
  }
  {  // a blade through the air
    Track t = effect(0.38);
    sweep(t, 0, 0.36, 500, 2600, 3, 0.8f, 0.14, 6);
    if (!wav(edges(t.b), "swing.wav", 0.7f)) return false;
  }
  {  // a wooden door: the hinge creaks, the door bumps shut
    Track t = effect(1.0);
    long n = static_cast<long>(0.62 * RATE);
    double ph = 0, lp = 0;
    Noise wob{7};
    double w = 0;
    for (long i = 0; i < n; ++i) {
      double tt = double(i) / RATE;
      w += 0.0008 * (wob() - w);
      double f = 70 + 45 * tt + 1200 * w;
      ph += f / RATE;
      double saw = 2 * (ph - std::floor(ph)) - 1;
      lp += 0.25 * (saw - lp);
      double grip = 0.6 + 0.4 * std::sin(2 * M_PI * 23 * tt) * std::sin(2 * M_PI * 3.1 * tt);
      double e = std::min(1.0, tt / 0.05) * std::min(1.0, (0.62 - tt) / 0.1);
      t.add(i, static_cast<float>((saw - lp) * grip * e * 0.35));
    }
    drum(t, 0.66, 110, 50, 0.3, 1.f, 0.35f, 8);
    if (!wav(edges(reverb(t.b, false, 0.3f)), "door.wav", 0.8f)) return false;
  }
  {  // a blow turned on metal: a clang
    Track t = effect(0.7);
    const double ratio[] = {1, 2.76, 5.4, 8.93}, gain[] = {1, 0.6, 0.4, 0.25};
    for (int k = 0; k < 4; ++k) {
      long n = static_cast<long>(0.68 * RATE);
      for (long i = 0; i < n; ++i) {
        double tt = double(i) / RATE;
        t.add(i, static_cast<float>(gain[k] * std::sin(2 * M_PI * 440 * ratio[k] * tt) * std::exp(-tt / (0.22 / (1 + k * 0.8)))));
      }
    }
    drum(t, 0, 2000, 1200, 0.02, 0.f, 0.6f, 9, 0.5);
    if (!wav(edges(t.b), "armor.wav", 0.75f)) return false;
  }
  {  // a spell that burns: a roaring burst, a falling zap, crackles
    Track t = effect(1.1);
    sweep(t, 0, 0.9, 300, 2400, 1.5, 0.7f, 0.05, 10);
    long n = static_cast<long>(0.5 * RATE);
    double ph = 0;
    for (long i = 0; i < n; ++i) {
      double tt = double(i) / RATE, f = 900 * std::exp(-tt * 5) + 90;
      ph += f / RATE;
      t.add(i, static_cast<float>(0.3 * (2 * (ph - std::floor(ph)) - 1) * std::exp(-tt * 4)));
    }
    drum(t, 0, 90, 40, 0.9, 0.8f, 0.f, 11);
    Noise c{12};
    for (int k = 0; k < 40; ++k) {
      double at = 0.1 + (c() + 1) * 0.35;
      drum(t, at, 3000, 2000, 0.006, 0.f, 0.5f, 13 + k, 0.7);
    }
    if (!wav(edges(reverb(t.b, false, 0.35f)), "dmgspell.wav", 0.85f)) return false;
  }
  {  // the pick on rock: three ringing strikes and falling grit
    Track t = effect(0.8);
    for (int k = 0; k < 3; ++k) {
      double at = k * 0.22;
      for (double f : {1850.0, 2710.0, 4130.0}) {
        long n = static_cast<long>(0.15 * RATE);
        for (long i = 0; i < n; ++i) {
          double tt = double(i) / RATE;
          t.add(static_cast<long>(at * RATE) + i, static_cast<float>(0.3 * std::sin(2 * M_PI * f * tt) * std::exp(-tt / 0.035)));
        }
      }
      drum(t, at, 300, 120, 0.06, 0.4f, 0.6f, 20 + k);
      sweep(t, at + 0.02, 0.15, 3000, 1500, 2, 0.12f, 0.01, 30 + k);
    }
    if (!wav(edges(t.b), "mine.wav", 0.7f)) return false;
  }
  {  // ore won: a bright rising arpeggio and a sparkle
    Track t = effect(1.2);
    const double notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) pluck(t, k * 0.09, hz(notes[k]), 0.5, 0.6f, 0.8, 40 + k, 0.8);
    bell(t, 0.36, hz(96), 0.7, 0.25f, 2.0);
    if (!wav(edges(reverb(t.b, false, 0.3f)), "mineyay.wav", 0.75f)) return false;
  }
  {  // the splash sting: a drum roll into a rising chord, and three bells
    Track t = effect(4.2);
    for (int k = 0; k < 6; ++k) drum(t, k * 0.07, 120, 70, 0.3, 0.5f + k * 0.08f, 0.2f, 50 + k);
    drum(t, 0.45, 90, 40, 1.5, 1.2f, 0.3f, 60);
    for (double m : {50.0, 57.0, 62.0, 66.0, 69.0}) pad(t, 0.45, hz(m), 2.4, 0.18f, 0.8, 1.2, 1800);
    const double bells[] = {74, 78, 81};
    for (int k = 0; k < 3; ++k) bell(t, 1.0 + k * 0.35, hz(bells[k]), 2.2, 0.3f, 2.0);
    if (!wav(edges(reverb(t.b, false, 0.45f)), "splash.wav", 0.8f)) return false;
  }
  return true;
}

// --- the music ---

struct Note {
  double beat, len;
  int midi;
};

struct Song {
  double bpm;
  int beats;
  Track t;
  double sec(double beat) const { return beat * 60.0 / bpm; }
};

Song song(double bpm, int beats) {
  double secs = beats * 60.0 / bpm;
  return Song{bpm, beats, Track{Buf(static_cast<size_t>(std::lround(secs * RATE)), 0.f), true}};
}

// The loops are brought to one loudness: a gain that sets their average level, and a soft
// limit on the few peaks above it (sample by sample, so the loop still meets its start).
bool finishloop(Song& s, const std::string& name, float wet) {
  Buf out = reverb(s.t.b, true, wet);
  double sum = 0;
  for (float v : out) sum += double(v) * v;
  double rms = std::sqrt(sum / std::max<size_t>(1, out.size()));
  double gain = rms > 0 ? 0.17 / rms : 1;
  for (float& v : out) v = static_cast<float>(0.9 * std::tanh(v * gain / 0.9));
  return wav(out, name, 0.0f);
}

// The menu's theme: calm and a little mysterious, in D dorian; harp, pad, bass and flute.
bool yinyang() {
  Song s = song(84, 48);
  struct Chord {
    int root;
    std::vector<int> tones;
  };
  const Chord bars[12] = {{38, {50, 53, 57, 64}}, {38, {50, 53, 57, 64}}, {36, {48, 52, 55, 62}},
                          {36, {48, 52, 55, 60}}, {34, {46, 50, 53, 57}}, {34, {46, 50, 53, 57}},
                          {33, {45, 48, 52, 55}}, {33, {45, 48, 52, 57}}, {38, {50, 53, 57, 62}},
                          {41, {53, 57, 60, 65}}, {36, {48, 52, 55, 60}}, {33, {45, 49, 52, 57}}};
  for (int b = 0; b < 12; ++b) {
    double at = s.sec(b * 4.0), len = s.sec(4.0);
    for (int m : bars[b].tones) pad(s.t, at, hz(m), len * 0.96, 0.05f, 0.5, 1.0, 1100);
    bass(s.t, at, hz(bars[b].root), len * 0.9, 0.14f);
    // The harp climbs and falls through the chord in eighths.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int k = 0; k < 8; ++k) {
      int m = bars[b].tones[static_cast<size_t>(pattern[k])] + 12;
      pluck(s.t, at + s.sec(k * 0.5), hz(m), s.sec(0.5) * 1.8, 0.3f, 1.6, 100 + b * 8 + k, 0.4);
    }
  }
  const Note melody[] = {
      {0, 2, 69},  {2, 1, 74},  {3, 1, 72},  {4, 3, 69},  {7, 1, 67},  {8, 2, 67},  {10, 1, 64},
      {11, 1, 67}, {12, 2, 72}, {14, 1, 71}, {15, 1, 67}, {16, 2, 65}, {18, 2, 74}, {20, 1, 72},
      {21, 1, 74}, {22, 2, 77}, {24, 3, 76}, {27, 1, 74}, {28, 2, 72}, {30, 2, 69}, {32, 2, 74},
      {34, 1, 77}, {35, 1, 76}, {36, 2, 72}, {38, 1, 69}, {39, 1, 72}, {40, 2, 67}, {42, 1, 64},
      {43, 1, 67}, {44, 2, 69}, {46, 1, 73}, {47, 1, 76}};
  int k = 0;
  for (const Note& n : melody) flute(s.t, s.sec(n.beat), hz(n.midi), s.sec(n.len) * 0.92, 0.2f, 200 + k++);
  return finishloop(s, "yinyang.wav", 0.35f);
}

// The dungeon: slow and dark in A phrygian; a low drone, a dulcimer, a heartbeat, drips.
bool dungeon() {
  Song s = song(66, 32);
  double whole = s.sec(32);
  for (int m : {33, 40}) pad(s.t, 0, hz(m), whole - 2, 0.09f, 2.0, 2.0, 500);
  struct Bar {
    std::vector<int> tones;
  };
  const Bar bars[8] = {{{45, 48, 52}}, {{45, 48, 52}}, {{46, 50, 53}}, {{45, 48, 52}},
                       {{43, 46, 50}}, {{41, 45, 48}}, {{46, 50, 53}}, {{40, 44, 47}}};
  for (int b = 0; b < 8; ++b)
    for (int m : bars[b].tones) pad(s.t, s.sec(b * 4.0), hz(m), s.sec(4) * 0.95, 0.05f, 0.8, 1.4, 700);
  const Note melody[] = {{0, 1.5, 64},  {2, 1, 69},    {3, 1, 70},  {4, 3, 69},  {8, 1.5, 74},
                         {9.5, 0.5, 72}, {10, 2, 70},  {12, 2, 69}, {14, 2, 64}, {16, 1.5, 67},
                         {17.5, 0.5, 70}, {18, 2, 74}, {20, 2, 72}, {22, 2, 69}, {24, 1, 70},
                         {25, 1, 69},   {26, 1, 67},   {27, 1, 65}, {28, 3, 64}, {31, 1, 68}};
  int k = 0;
  for (const Note& n : melody) pluck(s.t, s.sec(n.beat), hz(n.midi), s.sec(n.len) + 0.6, 0.9f, 2.5, 300 + k++, 0.4);
  for (int b = 0; b < 32; b += 2) {
    drum(s.t, s.sec(b), 70, 45, 0.35, 0.25f, 0.f, 400 + b);
    drum(s.t, s.sec(b + 0.35), 65, 42, 0.3, 0.16f, 0.f, 450 + b);
  }
  const Note drips[] = {{5.5, 1, 93}, {13.25, 1, 88}, {19.75, 1, 96}, {29.5, 1, 91}};
  for (const Note& n : drips) bell(s.t, s.sec(n.beat), hz(n.midi), 1.6, 0.06f, 1.41);
  return finishloop(s, "dungeon.wav", 0.5f);
}

// The road and the towns: a lively tune in G with lute, bass, hand drums and a flute.
bool kesh() {
  Song s = song(112, 64);
  const int roots[16] = {43, 48, 50, 43, 40, 48, 50, 50, 43, 48, 45, 50, 43, 48, 50, 43};
  const int thirds[16] = {71, 76, 78, 71, 67, 76, 78, 78, 71, 76, 72, 78, 71, 76, 78, 71};
  for (int b = 0; b < 16; ++b) {
    double at = s.sec(b * 4.0);
    int r = roots[b];
    pluck(s.t, at, hz(r), s.sec(1.5), 0.7f, 1.2, 500 + b, 0.4);
    pluck(s.t, at + s.sec(1.5), hz(r + 7), s.sec(0.5), 0.45f, 0.8, 520 + b, 0.4);
    pluck(s.t, at + s.sec(2), hz(r + 7), s.sec(1.5), 0.6f, 1.2, 540 + b, 0.4);
    pluck(s.t, at + s.sec(3.5), hz(r + 12), s.sec(0.5), 0.45f, 0.8, 560 + b, 0.4);
    // Strummed chord tones on the off-beats (E minor and A minor take the minor third).
    bool minor = b == 4 || b == 10;
    for (int k : {1, 3})
      for (int m : {r + 12, r + (minor ? 15 : 16), r + 19})
        pluck(s.t, at + s.sec(k) + (m - r) * 0.002, hz(m), s.sec(0.6), 0.25f, 0.6, 600 + b * 3 + m, 0.6);
    drum(s.t, at, 110, 60, 0.25, 0.35f, 0.1f, 700 + b);
    drum(s.t, at + s.sec(2.5), 110, 60, 0.25, 0.28f, 0.1f, 720 + b);
    drum(s.t, at + s.sec(1), 420, 300, 0.08, 0.15f, 0.3f, 740 + b, 0.3);
    drum(s.t, at + s.sec(3), 420, 300, 0.08, 0.15f, 0.3f, 760 + b, 0.3);
    for (int e = 0; e < 8; ++e) drum(s.t, at + s.sec(e * 0.5), 8000, 6000, 0.04, 0.f, e % 2 ? 0.05f : 0.09f, 800 + b * 8 + e, 0.9);
    if (b >= 8) flute(s.t, at, hz(thirds[b]), s.sec(3.8), 0.08f, 900 + b);
  }
  const Note melody[] = {
      {0, 1, 74},    {1, .5, 71},   {1.5, .5, 67}, {2, 1, 71},    {3, 1, 74},    {4, 1, 76},
      {5, .5, 72},   {5.5, .5, 76}, {6, 1.5, 79},  {7.5, .5, 76}, {8, 1, 78},    {9, .5, 74},
      {9.5, .5, 69}, {10, 1, 74},   {11, .5, 78},  {11.5, .5, 76}, {12, 1.5, 74}, {13.5, .5, 71},
      {14, 2, 67},   {16, 1, 76},   {17, 1, 71},   {18, .5, 67},  {18.5, .5, 71}, {19, 1, 76},
      {20, 1, 72},   {21, .5, 76},  {21.5, .5, 79}, {22, 1, 76},  {23, 1, 72},   {24, .5, 74},
      {24.5, .5, 76}, {25, 1, 78},  {26, 1.5, 81}, {27.5, .5, 78}, {28, 1, 76},  {29, 1, 74},
      {30, 1, 72},   {31, 1, 69},   {32, .5, 71},  {32.5, .5, 72}, {33, 1, 74},  {34, 1, 79},
      {35, 1, 74},   {36, 1.5, 76}, {37.5, .5, 74}, {38, 1, 72},  {39, 1, 67},   {40, .5, 69},
      {40.5, .5, 71}, {41, 1, 72},  {42, 1, 76},   {43, 1, 81},   {44, 1.5, 78}, {45.5, .5, 76},
      {46, 1, 74},   {47, 1, 69},   {48, .5, 67},  {48.5, .5, 71}, {49, .5, 74}, {49.5, .5, 79},
      {50, 1, 77},   {51, 1, 74},   {52, 1, 76},   {53, 1, 79},   {54, .5, 76},  {54.5, .5, 72},
      {55, 1, 76},   {56, 1, 74},   {57, 1, 78},   {58, 1, 81},   {59, 1, 78},   {60, 2, 79},
      {62, 1, 74},   {63, 1, 71}};
  int k = 0;
  for (const Note& n : melody) pluck(s.t, s.sec(n.beat), hz(n.midi), s.sec(n.len) * 0.95, 0.9f, 1.0, 1000 + k++, 0.6);
  return finishloop(s, "kesh.wav", 0.25f);
}

}  // namespace

bool sounds() { return sfx() && yinyang() && dungeon() && kesh(); }

}  // namespace art
