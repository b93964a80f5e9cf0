#include "platform/audio/clip_stream.h"

namespace castaway::audio {

bool ClipStream::restart() {
  ended_ = !reader_->rewind();
  return !ended_;
}

std::size_t ClipStream::fill(std::int16_t* out, std::size_t frames) {
  const auto width = static_cast<std::size_t>(channels());
  std::size_t done = 0;
  // A file that reads nothing from its start (empty, or failing at once)
  // would loop for ever: a read straight after a rewind that gives no
  // frame ends the stream.
  bool afterRewind = false;
  while (done < frames && !ended_) {
    const std::size_t got = reader_->read(out + done * width, frames - done);
    done += got;
    if (done == frames) break;
    // The reader is at the end of the file, or failed.
    if (reader_->failed() || !loop_ || (got == 0 && afterRewind) || !reader_->rewind()) {
      ended_ = true;
      break;
    }
    afterRewind = true;
  }
  return done;
}

}  // namespace castaway::audio
