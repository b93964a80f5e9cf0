/*
 * Keeps one player's settings and passes each change on to its voice in the backend. Volume, level
 * and mute meet in sendGain, so their setters end there. Playing state and time are asked of the
 * backend, not stored.
 */
#include "platform/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace castaway::audio {

// backend_ is declared before voice_, so it is already set when the voice is created from it.
AudioPlayer::AudioPlayer(std::shared_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), voice_(backend_->createVoice()) {}

AudioPlayer::~AudioPlayer() {
  backend_->destroyVoice(voice_);
}

void AudioPlayer::setClip(ClipRef clip) {
  clip_ = std::move(clip);
  backend_->setClip(voice_, clip_);
}

void AudioPlayer::setLoop(bool loop) {
  loop_ = loop;
  backend_->setLoop(voice_, loop);
}

void AudioPlayer::setVolume(float volume) {
  // std::clamp would let NaN through.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  sendGain();
}

void AudioPlayer::setLevel(float level) {
  if (std::isnan(level)) return;
  level_ = std::clamp(level, 0.0f, 1.0f);
  sendGain();
}

void AudioPlayer::setPitch(float pitch) {
  if (std::isnan(pitch)) return;
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  backend_->setPitch(voice_, pitch_);
}

void AudioPlayer::setMute(bool mute) {
  mute_ = mute;
  sendGain();
}

void AudioPlayer::sendGain() {
  // Muting leaves volume_ and level_ untouched, so unmuting brings the same gain back.
  backend_->setGain(voice_, mute_ ? 0.0f : volume_ * level_);
}

void AudioPlayer::play() {
  backend_->play(voice_);
}

void AudioPlayer::stop() {
  backend_->stop(voice_);
}

bool AudioPlayer::isPlaying() const {
  return backend_->isPlaying(voice_);
}

double AudioPlayer::time() const {
  return backend_->position(voice_);
}

float AudioPlayer::heardVolume() const {
  if (mute_ || !isPlaying()) return 0.0f;
  // The listener gain joins here because sendGain leaves it out.
  return volume_ * level_ * backend_->listenerGain();
}

}  // namespace castaway::audio
