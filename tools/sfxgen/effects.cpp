#include "effects.h"

#include <cmath>

#include "filters.h"
#include "instruments.h"
#include "platform/core/random.h"

namespace castaway::sfxgen::effects {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Signed, unlike the frame count it is made from, to suit the offset that add() hands to mixInto.
std::ptrdiff_t at(double seconds) {
  return static_cast<std::ptrdiff_t>(framesFor(seconds));
}

// Writes to channel 0 alone, which is enough because every effect here is mono.
void add(Sound& sound, const Signal& part, double seconds, float gain) {
  mixInto(sound.channels[0], part, at(seconds), gain, false);
}

// A rising or falling tone whose pitch glides from `fromHz` to `toHz`.
Signal glide(double fromHz, double toHz, double seconds, double tau) {
  Signal tone(framesFor(seconds), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(tone.size());
    // Moves by equal ratios rather than equal steps in Hz, as the ear hears pitch: from 170 to 420
    // Hz the halfway point is about 267 Hz, not 295. Both ends must be above zero.
    const double hz = fromHz * std::pow(toHz / fromHz, x);
    // Adding up the phase keeps the wave continuous while the pitch moves; taking the sine of hz
    // times t would bend the pitch away from the intended curve.
    phase += 2.0 * kPi * hz / kRate;
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / 0.004) * std::exp(-t / tau);
    tone[i] = static_cast<float>(std::sin(phase) * env);
  }
  // The decay may still be audible at the end. With 0.8 s and a tau of 0.4 it has only reached
  // e^-2, about 0.14, and would stop with a click.
  fadeOut(tone, 0.008);
  return tone;
}

}  // namespace

Sound button() {
  Random random(0xB7700001);
  Sound sound = Sound::mono(framesFor(0.14));
  add(sound, woodKnock(1180.0, 0.9, random), 0.0, 1.0f);
  add(sound, marimba(noteHz(96), 0.35, random), 0.0, 0.25f);
  return sound;
}

Sound drawCard() {
  Random random(0xCA4D0002);
  Sound sound = Sound::mono(framesFor(0.42));
  // The slide: noise through a band that sweeps upwards as the card leaves.
  Signal slide(framesFor(0.22), 0.0f);
  Biquad band = Biquad::bandpass(1400.0, 1.4);
  for (std::size_t i = 0; i < slide.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(slide.size());
    // Retuning every 32 frames saves computing sines and powers per sample. The filter keeps its
    // state, so the steps do not restart it. The centre climbs from 1400 Hz towards 1400 * 3.5 =
    // 4900 Hz.
    if (i % 32 == 0) band.retune(Biquad::bandpass(1400.0 * std::pow(3.5, x), 1.4));
    // The power of 0.7 moves the peak forward: x^0.7 reaches 0.5 at x of about 0.37, so the slide
    // swells quickly and dies away more slowly.
    const double env = std::sin(kPi * std::pow(x, 0.7));
    slide[i] = band.process(noise(random)) * static_cast<float>(env);
  }
  // The slide lasts 0.22 s and the flick starts at 0.2, so the two overlap slightly and leave no
  // gap.
  add(sound, slide, 0.0, 0.8f);
  // The flick as it lands face up.
  add(sound, woodKnock(2100.0, 0.6, random), 0.2, 0.45f);
  add(sound, noiseBurst(0.05, 0.001, 0.008, 3500.0, 0.8, random), 0.2, 0.4f);
  return sound;
}

Sound ssrFanfare() {
  Random random(0x55200003);
  Sound sound = Sound::mono(framesFor(2.45));
  // A swell of air leading in.
  Signal swell(framesFor(0.2), 0.0f);
  Biquad air = Biquad::bandpass(2500.0, 0.7);
  for (std::size_t i = 0; i < swell.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(swell.size());
    // The square keeps the air faint at first and loudest at its end, by which time the first
    // arpeggio note, at 0.15 s, has begun.
    swell[i] = air.process(noise(random)) * static_cast<float>(x * x);
  }
  add(sound, swell, 0.0, 0.25f);
  // Rising arpeggio C E G C, then the full chord.
  static constexpr int kArpeggio[] = {72, 76, 79, 84};
  // The notes start at 0.15, 0.235, 0.32 and 0.405 s, and the chord follows at 0.53.
  for (int i = 0; i < 4; ++i)
    add(sound, steelPan(noteHz(kArpeggio[i]), 0.8), 0.15 + 0.085 * i, 0.6f);
  static constexpr int kChord[] = {72, 76, 79, 84, 88};
  for (const int note : kChord) add(sound, steelPan(noteHz(note), 0.9), 0.53, 0.45f);
  add(sound, marimba(noteHz(48), 0.9, random), 0.53, 0.6f);
  // Sparkles above.
  static constexpr int kSparkles[] = {91, 96, 100, 103, 108};
  for (int i = 0; i < 5; ++i)
    add(sound, bell(noteHz(kSparkles[i]), 0.5, 0.5), 0.57 + 0.07 * i, 0.18f);
  Reverb room(0.6, 0.4);
  // The room goes on after every part is mixed, so all of them share it. The fade has to follow,
  // because the reverb adds a tail right up to the last frame.
  room.apply(sound, 0.8f, false);
  fadeOut(sound.channels[0], 0.4);
  return sound;
}

Sound death() {
  Random random(0xDEAD0004);
  Sound sound = Sound::mono(framesFor(3.0));
  // A low sea swell under everything.
  Signal sea(sound.frames(), 0.0f);
  Biquad low = Biquad::lowpass(320.0);
  for (std::size_t i = 0; i < sea.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(sea.size());
    // Half a sine over the whole clip: silent at both ends and loudest at 1.5 s.
    sea[i] = low.process(noise(random)) * static_cast<float>(std::sin(kPi * x));
  }
  add(sound, sea, 0.0, 0.5f);
  // A minor line falling away: A, F, D, then a low rolled D minor.
  static constexpr int kLine[] = {69, 65, 62};
  for (int i = 0; i < 3; ++i) add(sound, marimba(noteHz(kLine[i]), 0.75, random), 0.35 * i, 0.6f);
  for (int roll = 0; roll < 6; ++roll) {
    const double when = 1.05 + 0.09 * roll;
    // Each stroke is softer than the last, from 1.0 down to 1 - 5/7, about 0.29. As this scales
    // the velocity, later strokes are also duller.
    const double fade = 1.0 - roll / 7.0;
    add(sound, marimba(noteHz(38), 0.7 * fade, random), when, 0.55f);
    // The A follows the D by 30 ms, so each stroke sounds rolled. The D and F added after the loop
    // complete the chord.
    add(sound, marimba(noteHz(45), 0.55 * fade, random), when + 0.03, 0.4f);
  }
  add(sound, marimba(noteHz(50), 0.6, random), 1.05, 0.35f);
  add(sound, marimba(noteHz(53), 0.5, random), 1.1, 0.3f);
  Reverb room(0.7, 0.5);
  room.apply(sound, 0.7f, false);
  fadeOut(sound.channels[0], 0.5);
  return sound;
}

Sound achievementTip() {
  Random random(0xAC710005);
  Sound sound = Sound::mono(framesFor(1.4));
  add(sound, bell(noteHz(88), 0.8, 0.6), 0.0, 0.6f);
  // Seven semitones above the first chime, which is the fifth; the marimba sits an octave below
  // the first.
  add(sound, bell(noteHz(95), 0.9, 0.7), 0.12, 0.6f);
  add(sound, marimba(noteHz(76), 0.6, random), 0.0, 0.3f);
  Reverb room(0.5, 0.3);
  room.apply(sound, 0.6f, false);
  fadeOut(sound.channels[0], 0.3);
  return sound;
}

Sound gear() {
  Random random(0x6EA40006);
  Sound sound = Sound::mono(framesFor(0.95));
  // A wooden wheel spun up and left to settle: clicks that speed up, then slow.
  double when = 0.0;
  for (int tooth = 0; tooth < 10; ++tooth) {
    const double hz = 1500.0 + 260.0 * random.value();
    add(sound, woodKnock(hz, 0.55 + 0.2 * random.value(), random), when, 0.5f);
    const double x = tooth / 9.0;
    // The gap follows a parabola: 0.105 s after the first click, about 0.046 s in the middle and
    // wide again at the end. The tenth click falls at about 0.59 s, leaving room for it to ring.
    when += 0.045 + 0.06 * std::pow(2.0 * x - 1.0, 2.0);
  }
  // The axle's low hum underneath.
  Signal hum = glide(120.0, 160.0, 0.8, 0.4);
  // The glide's own rise takes just 4 ms; this slower one keeps the hum from sounding like another
  // knock.
  fadeIn(hum, 0.2);
  add(sound, hum, 0.0, 0.25f);
  Reverb room(0.3, 0.5);
  room.apply(sound, 0.4f, false);
  fadeOut(sound.channels[0], 0.1);
  return sound;
}

Sound lever() {
  Random random(0x1E7E0007);
  Sound sound = Sound::mono(framesFor(0.75));
  for (int click = 0; click < 3; ++click) {
    // Each click is 120 Hz lower than the last: 1300, 1180, then 1060 Hz.
    add(sound, woodKnock(1300.0 - 120.0 * click, 0.6, random), 0.07 * click, 0.45f);
  }
  // The lever hits its stop: a heavy low block and a thump of air.
  add(sound, woodKnock(190.0, 1.0, random), 0.24, 1.0f);
  add(sound, noiseBurst(0.12, 0.002, 0.03, 260.0, 0.7, random), 0.24, 0.8f);
  add(sound, bell(noteHz(67), 0.35, 0.25), 0.25, 0.15f);
  Reverb room(0.3, 0.5);
  room.apply(sound, 0.4f, false);
  fadeOut(sound.channels[0], 0.12);
  return sound;
}

Sound eating() {
  Random random(0xEA710008);
  Sound sound = Sound::mono(framesFor(0.9));
  // Each bite is a cluster of tiny crackles under a short envelope, over the
  // dull crunch of the bite itself.
  static constexpr double kBites[] = {0.0, 0.28, 0.55};
  for (int bite = 0; bite < 3; ++bite) {
    const double start = kBites[bite];
    for (int crackle = 0; crackle < 22; ++crackle) {
      const double when = start + 0.12 * random.value();
      const double hz = 1400.0 + 2200.0 * random.value();
      const float gain = static_cast<float>((1.0 - crackle / 26.0) * (0.5 + 0.5 * random.value()));
      add(sound, noiseBurst(0.035, 0.0008, 0.008, hz, 1.5, random), when, gain);
    }
    add(sound, noiseBurst(0.14, 0.004, 0.045, 700.0, 0.8, random), start, 0.7f);
  }
  // Played on the quiet dedicated player (at 0.4, beside effects at full
  // volume), so it is made dense: saturated, it sounds as loud as a draw.
  normalise(sound, 1.0f);
  saturate(sound, 6.0);
  // The edges saturation leaves, taken off again so the coding keeps the peak.
  Biquad soften = Biquad::lowpass(7000.0);
  soften.run(sound.channels[0]);
  fadeOut(sound.channels[0], 0.05);
  return sound;
}

Sound drinking() {
  Random random(0xD41E0009);
  Sound sound = Sound::mono(framesFor(1.05));
  static constexpr double kGulps[] = {0.0, 0.32, 0.64};
  for (int gulp = 0; gulp < 3; ++gulp) {
    const double start = kGulps[gulp];
    const double lift = 1.0 + 0.06 * gulp;
    // The gulp itself: a low rising "glk", then a small bubble.
    add(sound, glide(170.0 * lift, 420.0 * lift, 0.09, 0.05), start, 0.8f);
    add(sound, glide(620.0 * lift, 1250.0 * lift, 0.05, 0.02), start + 0.1, 0.35f);
    add(sound, noiseBurst(0.12, 0.01, 0.03, 450.0, 1.0, random), start, 0.3f);
  }
  Reverb room(0.2, 0.6);
  room.apply(sound, 0.25f, false);
  // On the quiet dedicated player too, like eating: saturated to sound as
  // loud as the other effects.
  normalise(sound, 1.0f);
  saturate(sound, 2.0);
  fadeOut(sound.channels[0], 0.06);
  return sound;
}

Sound night() {
  Random random(0x416E0010);
  Sound sound = Sound::mono(framesFor(3.6));
  const std::size_t frames = sound.frames();
  // The sea in the dark: twice low-passed noise that swells once with the
  // night and ebbs as the picture comes back.
  Signal sea(frames, 0.0f);
  Biquad low1 = Biquad::lowpass(360.0);
  Biquad low2 = Biquad::lowpass(360.0);
  for (std::size_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(frames);
    const double swell = std::pow(std::sin(kPi * x), 1.5);
    sea[i] = low2.process(low1.process(noise(random))) * static_cast<float>(swell);
  }
  add(sound, sea, 0.0, 2.4f);
  // Crickets: short chirps of three quick pulses, far off, here and there.
  for (int chirp = 0; chirp < 8; ++chirp) {
    const double when = 0.45 + 0.34 * chirp + 0.12 * random.value();
    const double hz = 4300.0 + 500.0 * random.value();
    const double x = when / 3.6;
    const float gain = static_cast<float>(0.06 * std::sin(kPi * x));
    for (int pulse = 0; pulse < 3; ++pulse) {
      add(sound, glide(hz, hz * 1.02, 0.016, 0.01), when + 0.042 * pulse, gain);
    }
  }
  // A low hum of the night under it all: A and E, barely there.
  add(sound, pad(noteHz(45), 3.6, 0.6), 0.0, 0.18f);
  add(sound, pad(noteHz(52), 3.6, 0.5), 0.0, 0.12f);
  fadeIn(sound.channels[0], 0.4);
  fadeOut(sound.channels[0], 0.6);
  return sound;
}

Sound morning() {
  Random random(0x30A10011);
  Sound sound = Sound::mono(framesFor(1.8));
  // The light comes back: G, C, E, G rising on bells over a soft low C.
  static constexpr int kChime[] = {79, 84, 88, 91};
  for (int i = 0; i < 4; ++i) {
    add(sound, bell(noteHz(kChime[i]), 0.55, 0.8), 0.1 * i, 0.4f);
  }
  add(sound, marimba(noteHz(60), 0.5, random), 0.0, 0.35f);
  add(sound, marimba(noteHz(67), 0.4, random), 0.3, 0.25f);
  // A bird wakes: two quick upward chirps.
  add(sound, glide(2700.0, 4100.0, 0.07, 0.03), 0.62, 0.18f);
  add(sound, glide(2900.0, 4400.0, 0.06, 0.025), 0.74, 0.15f);
  Reverb room(0.5, 0.4);
  room.apply(sound, 0.6f, false);
  fadeOut(sound.channels[0], 0.3);
  return sound;
}

Sound refusal() {
  Random random(0x2EF00012);
  Sound sound = Sound::mono(framesFor(0.36));
  // Two soft knocks on hollow wood, the second lower, as a head shaken
  // "no": low and muffled where the button's tap is high and bright.
  add(sound, woodKnock(340.0, 0.9, random), 0.0, 0.9f);
  add(sound, woodKnock(255.0, 0.9, random), 0.11, 1.0f);
  add(sound, marimba(noteHz(55), 0.5, random), 0.0, 0.3f);
  add(sound, marimba(noteHz(50), 0.5, random), 0.11, 0.35f);
  Biquad muffle = Biquad::lowpass(1800.0);
  muffle.run(sound.channels[0]);
  fadeOut(sound.channels[0], 0.06);
  return sound;
}

Sound firstAid() {
  Random random(0xF1A50013);
  Sound sound = Sound::mono(framesFor(1.1));
  // A bright pop as the kit's button comes up, then a call of two bells a
  // fourth apart, up and up again.
  add(sound, glide(500.0, 1400.0, 0.06, 0.03), 0.0, 0.4f);
  add(sound, bell(noteHz(81), 0.7, 0.5), 0.05, 0.5f);
  add(sound, bell(noteHz(86), 0.8, 0.6), 0.2, 0.5f);
  add(sound, bell(noteHz(81), 0.6, 0.5), 0.42, 0.35f);
  add(sound, bell(noteHz(86), 0.7, 0.7), 0.57, 0.4f);
  add(sound, marimba(noteHz(62), 0.5, random), 0.05, 0.3f);
  Reverb room(0.4, 0.4);
  room.apply(sound, 0.5f, false);
  fadeOut(sound.channels[0], 0.25);
  return sound;
}

}  // namespace castaway::sfxgen::effects
