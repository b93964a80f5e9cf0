#include "music.h"

#include <array>
#include <cmath>
#include <span>

#include "filters.h"
#include "instruments.h"
#include "platform/core/random.h"

namespace castaway::sfxgen::music {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Chord {
  int bass;                  // the root, two octaves down
  std::array<int, 3> tones;  // the triad around middle C
};

// One melody note: when (in beats from the start of its bar) and which.
struct Step {
  double beat;
  int note;
};

// A piece being written: notes placed by bar and beat onto a stereo mix.
// In a loop, notes that ring past the end continue at the start.
class Score {
 public:
  Score(double bpm, std::size_t frames, bool loop, std::uint64_t seed)
      : beatFrames_(kRate * 60.0 / bpm), mix_(Sound::stereo(frames)), loop_(loop), random_(seed) {}

  Random& random() { return random_; }
  Sound& mix() { return mix_; }
  double beatSeconds() const { return beatFrames_ / kRate; }

  // Places a rendered note at a beat, nudged by up to `swing` seconds either
  // way so the playing does not sound machine-made.
  void play(const Signal& note, double beat, float gain, float pan, double swing = 0.004) {
    const double nudge = (random_.value() * 2.0 - 1.0) * swing * kRate;
    auto start = static_cast<std::ptrdiff_t>(std::llround(beat * beatFrames_ + nudge));
    if (!loop_ && start < 0) start = 0;
    mixPanned(mix_, note, start, gain, pan, loop_);
  }

  // A touch of loudness variation for a played note.
  double humanise(double velocity) { return velocity * (0.9 + 0.1 * random_.value()); }

 private:
  double beatFrames_;
  Sound mix_;
  bool loop_;
  Random random_;
};

// Marimba bass on beats 1 and 3, root then fifth.
void bassLine(Score& score, const Chord& chord, double barBeat, float gain) {
  score.play(marimba(noteHz(chord.bass), score.humanise(0.8), score.random()), barBeat, gain, 0.0f);
  score.play(marimba(noteHz(chord.bass + 7), score.humanise(0.6), score.random()), barBeat + 2.0,
             gain * 0.8f, 0.0f);
}

// Eighth-note marimba figure over the triad and its octave.
void arpeggio(Score& score, const Chord& chord, double barBeat, float gain, float pan) {
  static constexpr int kPattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
  const std::array<int, 4> tones = {chord.tones[0], chord.tones[1], chord.tones[2],
                                    chord.tones[0] + 12};
  for (int i = 0; i < 8; ++i) {
    const double velocity = (i % 2 == 0 ? 0.55 : 0.4);
    score.play(marimba(noteHz(tones[kPattern[i]]), score.humanise(velocity), score.random()),
               barBeat + 0.5 * i, gain, pan);
  }
}

// A held chord that swells over the bar and a little into the next.
void padChord(Score& score, const Chord& chord, double barBeat, float gain) {
  const double seconds = score.beatSeconds() * 5.0;
  for (int i = 0; i < 3; ++i) {
    const float pan = -0.5f + 0.5f * static_cast<float>(i);
    score.play(pad(noteHz(chord.tones[i]), seconds, 0.7), barBeat, gain, pan, 0.0);
  }
}

// Soft wooden knocks on the off-beats and a quiet shaker on the "and"s.
void percussion(Score& score, double barBeat, float gain) {
  for (const double beat : {1.0, 3.0}) {
    score.play(woodKnock(820.0, score.humanise(0.6), score.random()), barBeat + beat, gain, 0.45f);
  }
  for (int i = 0; i < 4; ++i) {
    Signal shake = noiseBurst(0.05, 0.008, 0.012, 7000.0, 0.8, score.random());
    score.play(shake, barBeat + 0.5 + i, gain * 0.45f, -0.5f, 0.006);
  }
}

void melody(Score& score, std::span<const Step> steps, double barBeat, float gain) {
  for (const Step& step : steps) {
    score.play(steelPan(noteHz(step.note), score.humanise(0.75)), barBeat + step.beat, gain, 0.25f);
  }
}

// Waves on the shore: low-passed noise that swells and recedes every
// `period` seconds, with a thin wash of foam on top of each swell. With
// `loop`, the noise repeats every turn and the filters are run in over one
// turn first, so the sea has no seam either.
void addWaves(Sound& mix, double period, float gain, bool loop, Random& random) {
  const std::size_t frames = mix.frames();
  for (int c = 0; c < 2; ++c) {
    Signal raw(frames);
    for (float& sample : raw) sample = noise(random);
    Biquad body1 = Biquad::lowpass(520.0);
    Biquad body2 = Biquad::lowpass(520.0);
    Biquad foam = Biquad::bandpass(2600.0, 0.6);
    Signal body(frames);
    Signal wash(frames);
    for (int turn = loop ? 0 : 1; turn < 2; ++turn) {
      for (std::size_t i = 0; i < frames; ++i) {
        body[i] = body2.process(body1.process(raw[i]));
        wash[i] = foam.process(raw[i]);
      }
    }
    // Each side's swell lags the other a little, as waves reach the shore unevenly.
    const double lag = c == 0 ? 0.0 : 0.7;
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate + lag;
      const double rise = 0.5 - 0.5 * std::cos(2.0 * kPi * t / period);
      const double swell = 0.3 + 0.7 * rise * rise;
      const double foamLevel = rise * rise * rise * rise;
      mix.channels[c][i] +=
          gain * static_cast<float>(body[i] * 2.2 * swell + wash[i] * 0.25 * foamLevel);
    }
  }
}

constexpr double kIslandBpm = 80.0;
constexpr int kIslandBars = 12;
constexpr double kLamentBpm = 60.0;
constexpr int kLamentBars = 8;

}  // namespace

std::size_t islandLoopFrames() {
  // 12 bars of 4 beats at 0.75 s a beat: a whole number of frames.
  return static_cast<std::size_t>(kIslandBars * 4 * kRate * 60.0 / kIslandBpm);
}

Sound islandLoop() {
  const Chord C{48, {60, 64, 67}};
  const Chord Am{45, {57, 60, 64}};
  const Chord F{41, {57, 60, 65}};
  const Chord G{43, {55, 59, 62}};
  const Chord Em{40, {55, 59, 64}};
  const std::array<Chord, kIslandBars> bars = {C, Am, F, G, C, Em, F, G, Am, Em, F, G};

  // The tune in C pentatonic, one line per bar; bar 12 leads back to bar 1.
  static constexpr Step kTune[kIslandBars][4] = {
      {{0.0, 76}, {1.5, 79}, {2.0, 81}, {3.0, 79}}, {{0.0, 76}, {2.0, 76}, {2.5, 74}, {3.0, 72}},
      {{0.0, 72}, {1.5, 74}, {2.0, 76}, {3.0, 72}}, {{0.0, 74}, {2.0, 74}, {3.0, 67}, {3.5, 69}},
      {{0.0, 79}, {1.0, 76}, {1.5, 79}, {2.0, 84}}, {{0.0, 79}, {1.5, 76}, {2.0, 74}, {3.0, 76}},
      {{0.0, 81}, {1.5, 79}, {2.0, 76}, {3.0, 74}}, {{0.0, 74}, {1.0, 72}, {2.0, 74}, {3.5, 67}},
      {{0.0, 72}, {1.0, 76}, {2.0, 81}, {3.0, 79}}, {{0.0, 79}, {1.5, 76}, {2.0, 74}, {3.0, 72}},
      {{0.0, 72}, {1.0, 74}, {2.0, 76}, {3.0, 79}}, {{0.0, 74}, {1.5, 72}, {2.0, 74}, {3.0, 71}},
  };

  Score score(kIslandBpm, islandLoopFrames(), true, 0xF0C05001);
  for (int bar = 0; bar < kIslandBars; ++bar) {
    const double start = bar * 4.0;
    const Chord& chord = bars[bar];
    padChord(score, chord, start, 0.10f);
    bassLine(score, chord, start, 0.5f);
    arpeggio(score, chord, start, 0.26f, -0.3f);
    percussion(score, start, 0.10f);
    // The tune rests in the first bar of each half so the loop breathes.
    if (bar != 0 && bar != 8) melody(score, kTune[bar], start, 0.4f);
  }
  Sound& mix = score.mix();
  Reverb room(0.55, 0.45);
  room.apply(mix, 0.9f, true);
  // Four waves a turn; the sea goes on under the join without a seam.
  addWaves(mix, 9.0, 0.16f, true, score.random());
  return std::move(mix);
}

std::size_t lamentFrames() {
  // 8 bars of 4 beats at 1 s a beat: a whole number of frames.
  return static_cast<std::size_t>(kLamentBars * 4 * kRate * 60.0 / kLamentBpm);
}

Sound lament() {
  const Chord Am{45, {57, 60, 64}};
  const Chord F{41, {57, 60, 65}};
  const Chord C{48, {55, 60, 64}};
  const Chord E{40, {56, 59, 64}};
  const Chord Dm{38, {57, 62, 65}};
  const std::array<Chord, kLamentBars> bars = {Am, F, C, E, Am, Dm, F, E};
  // Two bell notes a bar, falling; bar 8 leans back towards bar 1.
  static constexpr Step kTune[kLamentBars][2] = {
      {{0.0, 76}, {2.0, 72}}, {{0.0, 72}, {2.0, 69}}, {{0.0, 67}, {2.0, 72}},
      {{0.0, 71}, {2.0, 68}}, {{0.0, 76}, {2.0, 74}}, {{0.0, 74}, {2.0, 69}},
      {{0.0, 72}, {2.0, 69}}, {{0.0, 68}, {2.0, 71}},
  };
  Score score(kLamentBpm, lamentFrames(), true, 0x1A3E0003);
  for (int bar = 0; bar < kLamentBars; ++bar) {
    const double start = bar * 4.0;
    const Chord& chord = bars[bar];
    padChord(score, chord, start, 0.13f);
    score.play(marimba(noteHz(chord.bass), score.humanise(0.6), score.random()), start, 0.42f,
               0.0f);
    score.play(marimba(noteHz(chord.tones[0]), score.humanise(0.35), score.random()), start + 2.0,
               0.22f, -0.2f);
    for (const Step& step : kTune[bar]) {
      score.play(bell(noteHz(step.note), score.humanise(0.45), 1.1), start + step.beat, 0.2f,
                 0.25f);
    }
  }
  Sound& mix = score.mix();
  Reverb room(0.7, 0.5);
  room.apply(mix, 1.0f, true);
  addWaves(mix, 8.0, 0.1f, true, score.random());
  return std::move(mix);
}

Sound endingTheme() {
  constexpr double kBpm = 72.0;
  const Chord F{41, {60, 65, 69}};
  const Chord C{48, {60, 64, 67}};
  const Chord Dm{38, {62, 65, 69}};
  const Chord Bb{46, {58, 62, 65}};
  // Two bars of sea and chimes, eight of the tune, two to settle, then the last chord.
  const std::array<Chord, 12> bars = {F, F, F, C, Dm, Bb, F, C, Bb, C, Dm, Bb};
  static constexpr Step kTune[8][4] = {
      {{0.0, 81}, {1.5, 79}, {2.0, 77}, {3.0, 81}}, {{0.0, 79}, {1.0, 76}, {2.0, 72}, {3.5, 74}},
      {{0.0, 77}, {1.0, 81}, {2.0, 86}, {3.0, 84}}, {{0.0, 82}, {1.5, 81}, {2.0, 77}, {3.0, 79}},
      {{0.0, 81}, {1.0, 84}, {2.0, 89}, {3.0, 88}}, {{0.0, 86}, {1.5, 84}, {2.0, 79}, {3.0, 76}},
      {{0.0, 77}, {1.0, 82}, {2.0, 86}, {3.0, 84}}, {{0.0, 84}, {1.0, 82}, {2.0, 79}, {3.0, 76}},
  };
  constexpr double kFinalBeat = 12 * 4.0;
  const double beatSeconds = 60.0 / kBpm;
  const std::size_t frames = framesFor(kFinalBeat * beatSeconds + 7.0);

  Score score(kBpm, frames, false, 0xE4D10002);
  for (int bar = 0; bar < 12; ++bar) {
    const double start = bar * 4.0;
    const Chord& chord = bars[bar];
    padChord(score, chord, start, bar < 2 ? 0.14f : 0.10f);
    if (bar < 2) {
      // The intro: only chimes over the pad.
      for (int i = 0; i < 3; ++i) {
        score.play(bell(noteHz(chord.tones[i] + 24), 0.5, 0.8), start + 1.0 * i + (bar ? 0.5 : 0.0),
                   0.12f, -0.4f + 0.4f * i);
      }
      continue;
    }
    bassLine(score, chord, start, 0.5f);
    arpeggio(score, chord, start, 0.24f, -0.3f);
    if (bar < 10) {
      percussion(score, start, 0.09f);
      melody(score, kTune[bar - 2], start, 0.42f);
    } else {
      // Settling: the tune thins out to two long notes a bar.
      const Step settle[2] = {{0.0, chord.tones[2] + 12}, {2.0, chord.tones[1] + 12}};
      melody(score, settle, start, 0.36f);
    }
  }
  // The last chord: F held on pad, pans and bells, over a low F.
  const Chord last = F;
  score.play(pad(noteHz(last.tones[0]), 6.5, 0.8), kFinalBeat, 0.14f, -0.4f, 0.0);
  score.play(pad(noteHz(last.tones[1]), 6.5, 0.8), kFinalBeat, 0.14f, 0.0f, 0.0);
  score.play(pad(noteHz(last.tones[2]), 6.5, 0.8), kFinalBeat, 0.14f, 0.4f, 0.0);
  score.play(marimba(noteHz(last.bass), 0.9, score.random()), kFinalBeat, 0.55f, 0.0f);
  static constexpr int kLastPans[] = {77, 81, 84, 89};
  for (int i = 0; i < 4; ++i) {
    score.play(steelPan(noteHz(kLastPans[i]), 0.7), kFinalBeat + 0.12 * i, 0.3f, 0.3f);
  }
  static constexpr int kLastBells[] = {89, 93, 96};
  for (int i = 0; i < 3; ++i) {
    score.play(bell(noteHz(kLastBells[i]), 0.5, 1.2), kFinalBeat + 0.5 + 0.25 * i, 0.12f,
               -0.3f + 0.3f * i);
  }
  Sound& mix = score.mix();
  Reverb room(0.65, 0.45);
  room.apply(mix, 1.0f, false);
  addWaves(mix, 8.0, 0.14f, false, score.random());
  for (Signal& channel : mix.channels) {
    fadeIn(channel, 1.5);
    fadeOut(channel, 3.0);
  }
  return std::move(mix);
}

}  // namespace castaway::sfxgen::music
