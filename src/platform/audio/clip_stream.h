#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/clip_reader.h"

namespace castaway::audio {

// A clip read a piece at a time while it plays, as music is: each fill()
// hands the next frames, and a looping stream goes on from the clip's
// first frame in the same fill that reached its last, so the loop joins
// without a gap. What a stream holds is its reader and nothing of the
// clip's length.
class ClipStream {
 public:
  explicit ClipStream(std::unique_ptr<ClipReader> reader) : reader_(std::move(reader)) {}

  int sampleRate() const { return reader_->sampleRate(); }
  int channels() const { return reader_->channels(); }

  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }

  // Back to the first frame, for a fresh start; false when the file cannot.
  bool restart();

  // Writes up to `frames` frames into `out` (room for frames * channels()
  // samples) and returns how many: fewer only when a stream that does not
  // loop reached its end, or the file failed (ended() is true from then).
  std::size_t fill(std::int16_t* out, std::size_t frames);
  bool ended() const { return ended_; }
  // Why the file stopped early, or empty.
  const std::string& error() const { return reader_->error(); }

 private:
  std::unique_ptr<ClipReader> reader_;
  bool loop_ = false;
  bool ended_ = false;
};

}  // namespace castaway::audio
