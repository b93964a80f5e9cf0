#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <limits>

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

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const std::string& device, std::string& why) {
  ALCdevice* handle = alcOpenDevice(device.empty() ? nullptr : device.c_str());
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
  for (Voice& voice : voices_) {
    if (voice.source != 0) {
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

OpenAlBackend::Voice* OpenAlBackend::find(VoiceId voice) {
  if (voice >= voices_.size() || voices_[voice].source == 0) return nullptr;
  return &voices_[voice];
}

VoiceId OpenAlBackend::createVoice() {
  makeCurrent();
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    // The device has run out of sources: the player stays mute rather than fail.
    log::warning("audio: the device has no free source; a player will stay silent");
    return std::numeric_limits<VoiceId>::max();
  }
  for (VoiceId id = 0; id < voices_.size(); ++id) {
    if (voices_[id].source == 0) {
      voices_[id].source = source;
      return id;
    }
  }
  voices_.push_back(Voice{source, nullptr});
  return static_cast<VoiceId>(voices_.size() - 1);
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return;
  makeCurrent();
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  alDeleteSources(1, &v->source);
  *v = Voice{};
  dropUnusedBuffers();
}

unsigned OpenAlBackend::bufferFor(const ClipRef& clip) {
  if (const auto found = buffers_.find(clip.get()); found != buffers_.end()) {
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
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  v->clip = nullptr;
  dropUnusedBuffers();
  if (!clip || clip->samples.empty()) return;
  const unsigned buffer = bufferFor(clip);
  if (buffer == 0) return;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  v->clip = clip;
}

void OpenAlBackend::setLoop(VoiceId voice, bool loop) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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
  }
}

void OpenAlBackend::play(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return;
  makeCurrent();
  // Playing a source that is playing restarts it; one without a clip stays silent.
  if (v->clip) {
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
  }
}

bool OpenAlBackend::isPlaying(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return false;
  makeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlBackend::position(VoiceId voice) {
  Voice* v = find(voice);
  if (v == nullptr) return 0.0;
  makeCurrent();
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::setListenerGain(float gain) {
  makeCurrent();
  alListenerf(AL_GAIN, gain);
  listenerGain_ = gain;
}

}  // namespace castaway::audio
