#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_player.h"
#include "platform/audio/clip_cache.h"
#include "platform/time/owner.h"
#include "platform/time/tween.h"
#include "platform/time/tween_runner.h"

namespace castaway {

// Plays the game's music and effects: one music player, a fixed pool of
// effect players handed to whichever is free (an effect is dropped when
// all are busy), and dedicated players by key for sounds that cut off their
// own previous sound. Effects are decoded on their first use and cached by
// name. Music is never decoded whole: it streams from its file while it
// plays (a few device buffers of it at a time), and only what its file is
// (its length and layout) is kept by name. Nothing is decoded before the
// first sound is asked for. Muting is global, through the listener volume,
// and is not stored.
//
// One per game: made by create() (the first scene that holds it), reached
// through instance(), which is null before that. No player exists until
// init(); until then every sound is dropped with a log line. Players come
// from the game's audio::AudioSystem, which must be in place before the
// manager is made (a headless run or a test installs a silent one first).
class SoundMgr {
 public:
  // Volume of every dedicated ("single") effect.
  static constexpr float SINGLE_EFT_VOLUME = 0.4f;
  // The most effect players a pool may have.
  static constexpr int MAX_POOL = 32;

  // The current game's manager, or null before create().
  static SoundMgr* instance();
  static SoundMgr& create();
  static void destroy();

  SoundMgr();
  ~SoundMgr();
  SoundMgr(const SoundMgr&) = delete;
  SoundMgr& operator=(const SoundMgr&) = delete;

  // Makes the music player, `poolCount` effect players (kept within
  // 0..MAX_POOL) and no dedicated players. A second call starts over: every
  // old player stops and is replaced. Clips already decoded stay cached.
  void init(int poolCount);

  // Starts the clip on the music player from the beginning, replacing
  // whatever music was playing, also the same one.
  void playBgm(std::string_view bgmName, bool isLoop, float volume);
  // Plays an effect on the first pool player that is not playing; with
  // every player busy the effect is dropped.
  void playEft(std::string_view eftName, bool isLoop = false, float volume = 1.0f,
               float pitch = 1.0f);
  // Plays an effect on the dedicated player of `audioSourceKey` (made on
  // first use), cutting off what that player was playing.
  void playSingleEft(std::string_view eftName, std::string_view audioSourceKey);
  // How many times an effect was asked for since the manager was made
  // (played, or dropped with every player busy); scripts check sounds by it.
  int effectRequests(std::string_view eftName) const;
  // Stops the music; the name is not used.
  void stopBgm(std::string_view bgmName);
  void SetBgmVolume(float vol);
  // The music player, for fades and pitch; null before init().
  audio::AudioPlayer* bgm() { return bgmSource.get(); }

  // True when the listener volume is exactly 0.
  bool isMute() const;
  // Listener volume 0 when true, 1 when false.
  void mute(bool isMute);
  // The player's volume settings, 0 to 1 (1 by default): the music player's
  // level and every effect player's, also those made later. Muting still
  // silences both; a fade of the music moves within the music's level.
  void setMusicLevel(float level);
  void setEffectsLevel(float level);
  float musicLevel() const { return musicLevel_; }
  float effectsLevel() const { return effectsLevel_; }
  // Flips the music player's own mute flag.
  void toggleBgm();
  void clearSFXCache() {
    hash.clear();
    music_.clear();
  }
  // Decodes an effect into the cache ahead of its first use; plays nothing
  // and needs no init().
  void preload(std::string_view name);
  // The music clips known by name (streamed, holding no samples).
  std::size_t musicKnown() const { return music_.size(); }

  // Fades the music volume to `to` over `seconds` of game time, replacing
  // a fade still running. A fade that starts from silence is remembered as
  // the music's fade-in (soundStarted). An empty handle before init().
  TweenHandle fadeBgm(float to, double seconds, Ease ease = Ease::linear);
  // The music volume as a tween property, with the owner a tween of it
  // needs (for sequences built by the screens).
  FloatProperty bgmVolume() const;
  Owner bgmOwner() const;

  // The title music: the island loop from its start at normal pitch and
  // volume 1, then at once silent and faded up to 0.8 over 0.5 s.
  void playTitleMusic();
  // The device began to sound only now: a browser page's audio waits for
  // the player's first touch, and until then the music's clock stands
  // still while the game's runs on. A fade-in from silence of the music
  // playing (the title's) is played again from silence, so it is heard; a
  // music that began without one is left as it is.
  void soundStarted();
  // The device is about to begin to sound (a browser page resumes its
  // audio on the first touch, and soundStarted follows once it sounds): a
  // music whose fade-in was not heard yet is held silent meanwhile, so the
  // moment in between plays none of it at its full volume.
  void soundStarting();

  std::shared_ptr<audio::AudioPlayer> bgmSource;
  std::vector<std::shared_ptr<audio::AudioPlayer>> eftPlayers;
  audio::ClipCache hash;
  std::unordered_map<std::string, std::shared_ptr<audio::AudioPlayer>> audioSourceHash;

 private:
  // False, with a log line the first time, before init().
  bool ready(std::string_view what);
  // The clip of `name` from the cache, decoded on first use.
  audio::ClipRef cachedClip(std::string_view name);
  // The music of `name`, to be streamed; its file is looked at on first use.
  audio::ClipRef musicClip(std::string_view name);

  std::shared_ptr<char> alive_ = std::make_shared<char>();
  bool reportedNotReady_ = false;
  std::unordered_map<std::string, int> requests_;
  std::unordered_map<std::string, audio::ClipRef> music_;
  float musicLevel_ = 1.0f;
  float effectsLevel_ = 1.0f;
  // The fade from silence the current music began with: its level and length.
  struct FadeIn {
    float to;
    double seconds;
    Ease ease;
  };
  std::optional<FadeIn> musicFadeIn_;
};

}  // namespace castaway
