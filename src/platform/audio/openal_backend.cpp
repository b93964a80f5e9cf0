/*
 * Plays clips on OpenAL sources, one per voice, with a VoiceId as the index into voices_. A
 * decoded clip is uploaded once and its buffer shared through buffers_. A streamed clip has
 * buffers of its own: play() fills the first ones and service() tops them up through refill(), so
 * service() has to be called again within the time it returns or the music runs dry. OpenAL calls
 * act on the current context, so public methods make this backend's context current before they
 * touch a source or buffer.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

// Emscripten's OpenAL headers leave out the calling-convention macro.
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#include "platform/core/log.h"

namespace castaway::audio {

namespace {

// The thread-local context extension of OpenAL Soft, looked up at run time.
using SetThreadContext = ALCboolean(ALC_APIENTRY*)(ALCcontext*);
using GetThreadContext = ALCcontext*(ALC_APIENTRY*)();

// Looked up once and kept. It is null when the library lacks the function, which open() checks
// before it chooses thread-local contexts.
SetThreadContext setThreadContext() {
  static const auto fn =
      reinterpret_cast<SetThreadContext>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
  return fn;
}

GetThreadContext getThreadContext() {
  static const auto fn =
      reinterpret_cast<GetThreadContext>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
  return fn;
}

// While it lives, what is written to the standard error goes to a scratch
// file instead; release() hands it back. The sound libraries report their
// probing there (ALSA's "cannot find card" on a machine without one), so
// that text goes to the log at debug level and the terminal keeps to the
// game's own lines.
class CapturedStderr {
 public:
  CapturedStderr() {
    // Text still waiting in the stream's buffer belongs to the terminal, so it goes out before the
    // switch. The descriptor itself is redirected, which also catches libraries that write to it
    // directly.
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (file_ == nullptr) return;
    saved_ = ::dup(2);
    // saved_ doubles as the sign that the capture is on. If either call fails it ends as -1, and
    // release() then only closes the scratch file.
    if (saved_ < 0 || ::dup2(::fileno(file_), 2) < 0) {
      if (saved_ >= 0) ::close(saved_);
      saved_ = -1;
    }
  }
  ~CapturedStderr() { release(); }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string release() {
    std::string text;
    if (saved_ >= 0) {
      // Flushed while descriptor 2 still leads to the scratch file, or buffered text would come
      // out on the terminal. Resetting saved_ and file_ lets the destructor call release() again
      // with no effect.
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
      std::rewind(file_);
      char chunk[512];
      for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
        text.append(chunk, got);
      }
    }
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

ALCdevice* openQuietly(const std::string& device) {
  CapturedStderr captured;
  ALCdevice* handle = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  // Standard error is handed back before the loop, so nothing logged there can land in the
  // capture.
  std::istringstream said(captured.release());
  for (std::string line; std::getline(said, line);) {
    if (!line.empty()) log::debug("audio: the sound library said: ", line);
  }
  return handle;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const std::string& device, std::string& why) {
  ALCdevice* handle = openQuietly(device);
  if (handle == nullptr) {
    why = device.empty() ? "no default audio device" : "no audio device \"" + device + "\"";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(handle, nullptr);
  if (context == nullptr) {
    why = "the audio device refused a context";
    alcCloseDevice(handle);
    return nullptr;
  }
  // Without the extension and both functions, the context is current for the whole process, and
  // makeCurrent() has to take it back whenever another backend has switched it.
  const bool threadLocal =
      alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE &&
      setThreadContext() != nullptr && getThreadContext() != nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(handle, context, threadLocal));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, bool threadLocal)
    : device_(device), context_(context), threadLocal_(threadLocal) {
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  deviceName_ = name != nullptr ? name : "OpenAL";
  makeCurrent();
}

OpenAlBackend::~OpenAlBackend() {
  makeCurrent();
  // Sources go before the shared buffers, because OpenAL refuses to delete a buffer that is still
  // attached to a source.
  for (Voice& voice : voices_) {
    if (voice.source != 0) {
      closeStream(voice);
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
      alDeleteSources(1, &voice.source);
    }
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
  if (threadLocal_) {
    setThreadContext()(nullptr);
  } else if (alcGetCurrentContext() == context_) {
    alcMakeContextCurrent(nullptr);
  }
  // The context goes before its device: alcCloseDevice() fails while the device still has
  // contexts.
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlBackend::makeCurrent() const {
  if (threadLocal_) {
    if (getThreadContext()() != context_) setThreadContext()(context_);
  } else if (alcGetCurrentContext() != context_) {
    alcMakeContextCurrent(context_);
  }
}

// Gives null for a free slot or an id out of range. The pointer holds only until createVoice()
// next grows voices_.
OpenAlBackend::Voice* OpenAlBackend::find(VoiceId voice) {
  if (voice >= voices_.size() || voices_[voice].source == 0) return nullptr;
  return &voices_[voice];
}

VoiceId OpenAlBackend::createVoice() {
  makeCurrent();
  ALuint source = 0;
  // Clears any error left by earlier calls, so that the check below speaks for alGenSources()
  // alone.
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    // The device has run out of sources: the player stays mute rather than fail.
    log::warning("audio: the device has no free source; a player will stay silent");
    // This id lies beyond the end of voices_, so find() returns null for it and calls made with it
    // do nothing.
    return std::numeric_limits<VoiceId>::max();
  }
  // Freed slots are reused and live voices never move: with voices 0, 1 and 2, destroying 1 and
  // creating another gives 1 again.
  for (VoiceId id = 0; id < voices_.size(); ++id) {
    if (voices_[id].source == 0) {
      voices_[id].source = source;
      return id;
    }
  }
  voices_.emplace_back();
  voices_.back().source = source;
  return static_cast<VoiceId>(voices_.size() - 1);
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return;
  makeCurrent();
  closeStream(*v);
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  alDeleteSources(1, &v->source);
  *v = Voice{};
  // The voice has dropped its reference by now, so a clip that nobody else holds has expired and
  // loses its buffer here.
  dropUnusedBuffers();
}

void OpenAlBackend::closeStream(Voice& voice) {
  if (!voice.stream) return;
  // Setting buffer 0 on a stopped source takes off its whole queue; only then can the buffers be
  // deleted.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  alDeleteBuffers(kStreamBuffers, voice.stream->buffers.data());
  voice.stream.reset();
}

unsigned OpenAlBackend::bufferFor(const ClipRef& clip) {
  if (const auto found = buffers_.find(clip.get()); found != buffers_.end()) {
    // The map is keyed by address, which does not prove it is the same clip. lock() gives null for
    // a freed clip, so a stale entry never matches the live one asked for.
    if (found->second.clip.lock() == clip) return found->second.buffer;
    // A freed clip's address was reused by a new one: its old buffer goes.
    alDeleteBuffers(1, &found->second.buffer);
    buffers_.erase(found);
  }
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto bytes = static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t));
  alBufferData(buffer, format, clip->samples.data(), bytes, clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    log::warning("audio: the device refused clip \"", clip->name, "\"; it plays as silence");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.get(), Buffer{clip, buffer});
  return buffer;
}

void OpenAlBackend::dropUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlBackend::setClip(VoiceId voice, const ClipRef& clip) {
  Voice* v = find(voice);
  if (v == nullptr) return;
  makeCurrent();
  closeStream(*v);
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  v->clip = nullptr;
  // Must follow the detaching and the reset of v->clip: before them the old clip would not have
  // expired, or its buffer would still be in use.
  dropUnusedBuffers();
  if (clip && clip->streamed()) {
    std::string why;
    std::unique_ptr<ClipReader> reader = ClipReader::open(clip->streamPath, why);
    if (!reader) {
      log::warning("audio: cannot stream clip \"", clip->name, "\": ", clip->streamPath, " ", why,
                   "; it plays as silence");
      return;
    }
    auto stream = std::make_unique<Stream>(std::move(reader));
    alGetError();
    alGenBuffers(kStreamBuffers, stream->buffers.data());
    if (alGetError() != AL_NO_ERROR) {
      log::warning("audio: the device has no buffers for clip \"", clip->name,
                   "\"; it plays as silence");
      return;
    }
    stream->idle.assign(stream->buffers.begin(), stream->buffers.end());
    ALint looping = AL_FALSE;
    // A loop set before the stream existed is held by the source, so it is read from there and
    // handed over.
    alGetSourcei(v->source, AL_LOOPING, &looping);
    // The stream loops itself; a looping source would replay its queue.
    stream->clip.setLoop(looping == AL_TRUE);
    alSourcei(v->source, AL_LOOPING, AL_FALSE);
    v->stream = std::move(stream);
    v->clip = clip;
    return;
  }
  if (!clip || clip->samples.empty()) return;
  const unsigned buffer = bufferFor(clip);
  if (buffer == 0) return;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  v->clip = clip;
}

void OpenAlBackend::setLoop(VoiceId voice, bool loop) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    if (v->stream) {
      // Only later fills see the change. What is already queued, up to 4 buffers of 1 s, plays as
      // it was read.
      v->stream->clip.setLoop(loop);
    } else {
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
}

void OpenAlBackend::setGain(VoiceId voice, float gain) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    alSourcef(v->source, AL_GAIN, gain);
  }
}

void OpenAlBackend::setPitch(VoiceId voice, float pitch) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    alSourcef(v->source, AL_PITCH, pitch);
    // Kept for nextRefillIn(), since a higher pitch uses up the queue sooner.
    v->pitch = pitch;
  }
}

void OpenAlBackend::play(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return;
  makeCurrent();
  // Playing a source that is playing restarts it; one without a clip stays silent.
  if (Stream* stream = v->stream.get()) {
    // Detaching the queue returns every buffer, played or not, so all become idle and the counts
    // start again.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    stream->idle.assign(stream->buffers.begin(), stream->buffers.end());
    stream->queuedFrames.clear();
    stream->framesPlayed = 0;
    // A successful restart() also clears the ended state, so a stream that has run out can be
    // played again.
    stream->playing = stream->clip.restart();
    // Two buffers start it; service() queues the others, one a frame.
    refill(*v, 2);
  } else if (v->clip) {
    alSourceRewind(v->source);
    alSourcePlay(v->source);
  } else {
    alSourceStop(v->source);
  }
}

void OpenAlBackend::stop(VoiceId voice) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    alSourceStop(v->source);
    alSourceRewind(v->source);
    // From here service() passes the stream over and position() gives 0. Its buffers stay queued
    // until play() or closeStream() takes them off.
    if (v->stream) v->stream->playing = false;
  }
}

bool OpenAlBackend::isPlaying(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return false;
  makeCurrent();
  // A stream that ran dry between two calls of service() still plays.
  if (v->stream && v->stream->playing) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlBackend::position(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return 0.0;
  makeCurrent();
  if (Stream* stream = v->stream.get()) {
    if (!stream->playing) return 0.0;
    ALint offset = 0;
    // The offset counts from the start of the current queue, and framesPlayed covers the buffers
    // already taken off. The remainder folds loops away: at 44100 Hz in a 441000-frame clip,
    // 441000 played plus an offset of 22050 gives frame 22050, or 0.5 s.
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    const std::uint64_t length = std::max<std::uint64_t>(v->clip->frames(), 1);
    const std::uint64_t frame =
        (stream->framesPlayed + static_cast<std::uint64_t>(offset)) % length;
    return static_cast<double>(frame) / stream->clip.sampleRate();
  }
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::refill(Voice& voice, int most) {
  Stream& stream = *voice.stream;
  ALint processed = 0;
  alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
  // Buffers come off in the order they were queued, so the front of queuedFrames is the length of
  // the one just removed.
  for (; processed > 0 && !stream.queuedFrames.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(voice.source, 1, &buffer);
    stream.framesPlayed += stream.queuedFrames.front();
    stream.queuedFrames.pop_front();
    stream.idle.push_back(buffer);
  }
  // One second at 44100 Hz in stereo is 44100 frames, so the chunk holds 88200 samples.
  const auto frames = static_cast<std::size_t>(kStreamBufferSeconds * stream.clip.sampleRate());
  const ALenum format = stream.clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  stream.chunk.resize(frames * static_cast<std::size_t>(stream.clip.channels()));
  // A buffer leaves idle only once there are frames for it. The last piece may be short and is
  // queued at its true length: 2.5 s at 44100 Hz without a loop makes buffers of 44100, 44100 and
  // 22050 frames.
  for (; most > 0 && !stream.idle.empty() && !stream.clip.ended(); --most) {
    const std::size_t got = stream.clip.fill(stream.chunk.data(), frames);
    if (got == 0) break;
    const ALuint buffer = stream.idle.back();
    stream.idle.pop_back();
    alBufferData(buffer, format, stream.chunk.data(),
                 static_cast<ALsizei>(got * stream.clip.channels() * sizeof(std::int16_t)),
                 stream.clip.sampleRate());
    alSourceQueueBuffers(voice.source, 1, &buffer);
    stream.queuedFrames.push_back(got);
  }
  if (stream.clip.ended() && !stream.clip.error().empty()) {
    log::warning("audio: clip \"", voice.clip->name, "\" stops early: ", stream.clip.error());
  }
  // A source also stops when its queue runs dry in the middle of a clip, so a stopped source alone
  // does not mean the end; having nothing queued after the refill does.
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  if (stream.queuedFrames.empty()) {
    stream.playing = false;  // played to its end
  } else if (stream.playing) {
    alSourcePlay(voice.source);  // the first start, or back after running dry
  }
}

double OpenAlBackend::nextRefillIn(Voice& voice) {
  const Stream& stream = *voice.stream;
  if (!stream.playing) return std::numeric_limits<double>::infinity();
  // Short of buffers: the next one on the next call.
  if (!stream.idle.empty() && !stream.clip.ended()) return 0.0;
  if (stream.queuedFrames.empty()) return 0.0;
  // Else when the oldest queued buffer has played.
  ALint offset = 0;
  alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
  // With 44100 frames in the front buffer, an offset of 11025 and a pitch of 1.5 at 44100 Hz,
  // 33075 frames are left: 0.75 s of sound, heard in 0.5 s. The result is 0.505, so the call comes
  // just after the buffer finishes.
  const double left =
      static_cast<double>(stream.queuedFrames.front()) - static_cast<double>(offset);
  const double pitch = voice.pitch > 0.0f ? voice.pitch : 1.0;
  return std::max(left, 0.0) / stream.clip.sampleRate() / pitch + 0.005;
}

double OpenAlBackend::service() {
  double due = std::numeric_limits<double>::infinity();
  bool current = false;
  for (Voice& voice : voices_) {
    if (voice.source == 0 || !voice.stream || !voice.stream->playing) continue;
    if (!current) makeCurrent();
    current = true;
    // One buffer per call spreads out the decoding. After play() has queued two of the four, the
    // next two calls add one each; the first returns 0 to be called again at once, the second the
    // wait for the oldest buffer.
    refill(voice, 1);
    due = std::min(due, nextRefillIn(voice));
  }
  return due;
}

void OpenAlBackend::setListenerGain(float gain) {
  // The listener belongs to the context, so this gain scales all voices of this backend and no
  // other's.
  makeCurrent();
  alListenerf(AL_GAIN, gain);
  listenerGain_ = gain;
}

}  // namespace castaway::audio
