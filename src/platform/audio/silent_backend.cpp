/*
 * Simulates playback by arithmetic alone. Time is settled on demand: catchUp() measures what has
 * passed since lastNow_, and run() moves each playing voice by it. Changes of clip, loop or pitch,
 * play(), stop() and the queries call catchUp() first, so that earlier time counts under the old
 * state.
 */
#include "platform/audio/silent_backend.h"

#include <cmath>

namespace castaway::audio {

SilentBackend::SilentBackend(const GameTime& now) {
  followClock(now);
}

void SilentBackend::followClock(const GameTime& now) {
  // Settles the time passed on the old clock before it is replaced.
  catchUp();
  clock_ = now;
  // The new clock's present is the starting point; nothing jumps.
  lastNow_ = clock_ ? clock_() : manualNow_;
}

void SilentBackend::advance(double seconds) {
  if (clock_ || !(seconds > 0.0)) return;  // NaN and going back are ignored too
  manualNow_ += seconds;
  catchUp();
}

void SilentBackend::catchUp() {
  const double now = clock_ ? clock_() : manualNow_;
  const double elapsed = now - lastNow_;
  // Moves even when the clock went back, so time counts on from the earlier present instead of
  // standing still until the old one is reached.
  lastNow_ = now;
  if (!(elapsed > 0.0)) return;
  for (Voice& voice : voices_) {
    if (voice.used && voice.playing) run(voice, elapsed);
  }
}

void SilentBackend::run(Voice& voice, double seconds) {
  const double length = voice.clip ? voice.clip->seconds() : 0.0;
  if (length <= 0.0) {
    voice.playing = false;
    voice.position = 0.0;
    return;
  }
  // Position is in clip seconds: 2 s at pitch 1.5 adds 3.
  voice.position += seconds * voice.pitch;
  if (voice.position < length) return;
  if (voice.loop) {
    // One step may span several rounds: a 4 s clip at 3 s, moved by 10, lands on 13 mod 4 = 1 s.
    voice.position = std::fmod(voice.position, length);
  } else {
    voice.playing = false;
    voice.position = 0.0;
  }
}

SilentBackend::Voice* SilentBackend::find(VoiceId voice) {
  if (voice >= voices_.size() || !voices_[voice].used) return nullptr;
  return &voices_[voice];
}

VoiceId SilentBackend::createVoice() {
  catchUp();
  VoiceId id = 0;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<VoiceId>(voices_.size());
    voices_.emplace_back();
  }
  voices_[id] = Voice{};
  voices_[id].used = true;
  return id;
}

void SilentBackend::destroyVoice(VoiceId voice) {
  // Destroying an id twice finds no voice the second time, so a free id is listed once and cannot
  // go to two owners.
  if (Voice* v = find(voice)) {
    *v = Voice{};
    free_.push_back(voice);
  }
}

void SilentBackend::setClip(VoiceId voice, const ClipRef& clip) {
  catchUp();
  if (Voice* v = find(voice)) {
    v->clip = clip;
    v->playing = false;
    v->position = 0.0;
  }
}

void SilentBackend::setLoop(VoiceId voice, bool loop) {
  catchUp();
  if (Voice* v = find(voice)) v->loop = loop;
}

void SilentBackend::setGain(VoiceId voice, float gain) {
  if (Voice* v = find(voice)) v->gain = gain;
}

void SilentBackend::setPitch(VoiceId voice, float pitch) {
  catchUp();  // the time so far ran at the old speed
  if (Voice* v = find(voice)) v->pitch = pitch;
}

void SilentBackend::play(VoiceId voice) {
  catchUp();
  if (Voice* v = find(voice)) {
    v->position = 0.0;
    // A null or zero-length clip does not start, so isPlaying() is false at once.
    v->playing = v->clip != nullptr && v->clip->seconds() > 0.0;
  }
}

void SilentBackend::stop(VoiceId voice) {
  catchUp();
  if (Voice* v = find(voice)) {
    v->playing = false;
    v->position = 0.0;
  }
}

bool SilentBackend::isPlaying(VoiceId voice) {
  catchUp();
  const Voice* v = find(voice);
  return v != nullptr && v->playing;
}

double SilentBackend::position(VoiceId voice) {
  catchUp();
  const Voice* v = find(voice);
  return v != nullptr ? v->position : 0.0;
}

}  // namespace castaway::audio
