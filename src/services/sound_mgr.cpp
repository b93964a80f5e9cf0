/*
 * Routes sound requests by name to three kinds of player: one for music, a pool for effects, and
 * one per key for sounds that replace themselves. Methods that need the players pass through
 * ready(), which turns them into no-ops until init() has made the music player. Effect clips come
 * from a decoded cache and music clips from a separate map of streams. Fades run as tweens owned
 * by the music player, and musicFadeIn_ remembers one that began from silence so that
 * soundStarting and soundStarted can hold and replay it.
 */
#include "services/sound_mgr.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/time/time_source.h"
#include "platform/time/tween_presets.h"
#include "services/sound_clips.h"

namespace castaway {

namespace {

audio::AudioSystem& audioSystem() {
  return game().get<audio::AudioSystem>();
}

}  // namespace

SoundMgr* SoundMgr::instance() {
  return game().find<SoundMgr>();
}

SoundMgr& SoundMgr::create() {
  return game().get<SoundMgr>();
}

void SoundMgr::destroy() {
  game().reset<SoundMgr>();
}

SoundMgr::SoundMgr() {
  // The game's time first, so that it outlives the audio system; the silent
  // backend then keeps time on the game clock. The clock is read only while
  // this manager lives.
  TimeSource& time = gameTime();
  // The callback may outlive this manager, so it holds a weak reference to alive_ and never this.
  // Once the manager is gone it repeats the last time read: a clock at 12.5 stays at 12.5.
  audioSystem().followClock([&time, alive = std::weak_ptr<char>(alive_), last = 0.0]() mutable {
    if (!alive.expired()) last = time.now();
    return last;
  });
}

// Releasing alive_ here is what tells the clock callback to stop reading the game's time.
SoundMgr::~SoundMgr() = default;

void SoundMgr::init(int poolCount) {
  if (bgmSource) log::info("SoundMgr: init again; every player starts over");
  // A request for 40 gives 32 players and -1 gives none; with an empty pool playEft drops each
  // effect.
  const int count = std::clamp(poolCount, 0, MAX_POOL);
  if (count != poolCount) {
    log::warning("SoundMgr: a pool of ", poolCount, " effect players is out of range; using ",
                 count);
  }
  audio::AudioSystem& audio = audioSystem();
  // Must come before the player is replaced: afterwards bgmOwner() names the new player and the
  // old fades could not be found.
  if (bgmSource) gameTime().tweens().killAll(bgmOwner());
  bgmSource = audio.createPlayer();
  eftPlayers.clear();
  for (int i = 0; i < count; ++i) eftPlayers.push_back(audio.createPlayer());
  audioSourceHash.clear();
  // Levels set before init() were only remembered, so the new players receive them here.
  bgmSource->setLevel(musicLevel_);
  for (const auto& player : eftPlayers) player->setLevel(effectsLevel_);
}

void SoundMgr::setMusicLevel(float level) {
  // NaN passes through clamp unchanged because its comparisons are false, so it is refused first
  // and the old level stays.
  if (std::isnan(level)) return;
  musicLevel_ = std::clamp(level, 0.0f, 1.0f);
  if (bgmSource) bgmSource->setLevel(musicLevel_);
}

void SoundMgr::setEffectsLevel(float level) {
  if (std::isnan(level)) return;
  effectsLevel_ = std::clamp(level, 0.0f, 1.0f);
  for (const auto& player : eftPlayers) player->setLevel(effectsLevel_);
  // Dedicated players share the effects level with the pool; those made later take it in
  // playSingleEft.
  for (const auto& [key, player] : audioSourceHash) player->setLevel(effectsLevel_);
}

bool SoundMgr::ready(std::string_view what) {
  if (bgmSource) return true;
  if (!reportedNotReady_) {
    // One flag serves all callers: after a warning for playBgm, an early playEft is dropped
    // silently.
    reportedNotReady_ = true;
    log::warning("SoundMgr: ", what, " before init; no sound is played until then");
  }
  return false;
}

audio::ClipRef SoundMgr::cachedClip(std::string_view name) {
  return hash.get(name, audioSystem().loader());
}

audio::ClipRef SoundMgr::musicClip(std::string_view name) {
  const std::string key(name);
  if (const auto found = music_.find(key); found != music_.end()) return found->second;
  // A missing file is kept as no clip, looked for once as an effect is.
  return music_.emplace(key, audioSystem().loader().stream(name)).first->second;
}

// This fills the effect cache only; music is looked up in a different map, so preloading a music
// name does not help playBgm.
void SoundMgr::preload(std::string_view name) {
  cachedClip(name);
}

void SoundMgr::playBgm(std::string_view bgmName, bool isLoop, float volume) {
  if (!ready("playBgm")) return;
  // The new music has no fade-in yet; keeping the old one would let soundStarted replay a fade
  // that belonged to the previous music. Pitch is not touched here, so it carries over from the
  // last music.
  musicFadeIn_.reset();
  bgmSource->setClip(musicClip(bgmName));
  bgmSource->setLoop(isLoop);
  bgmSource->setVolume(volume);
  bgmSource->play();
}

int SoundMgr::effectRequests(std::string_view eftName) const {
  // Uses find, so asking about an unknown name returns 0 without adding an entry.
  const auto found = requests_.find(std::string(eftName));
  return found != requests_.end() ? found->second : 0;
}

void SoundMgr::playEft(std::string_view eftName, bool isLoop, float volume, float pitch) {
  if (!ready("playEft")) return;
  // Counted before a free player is looked for, so dropped effects are included; requests made
  // before init() are not.
  ++requests_[std::string(eftName)];
  // Fetched before the search, so even a dropped effect is in the cache for its next use.
  const audio::ClipRef clip = cachedClip(eftName);
  for (const auto& player : eftPlayers) {
    if (player->isPlaying()) continue;
    // A player keeps the settings of its previous sound, so loop, volume and pitch are all set
    // anew.
    player->setLoop(isLoop);
    player->setClip(clip);
    player->setVolume(volume);
    player->setPitch(pitch);
    player->play();
    return;
  }
  // Every player is busy: the effect is dropped, nothing is cut off.
}

void SoundMgr::playSingleEft(std::string_view eftName, std::string_view audioSourceKey) {
  if (!ready("playSingleEft")) return;
  ++requests_[std::string(eftName)];
  const audio::ClipRef clip = cachedClip(eftName);
  auto found = audioSourceHash.find(std::string(audioSourceKey));
  if (found == audioSourceHash.end()) {
    found =
        audioSourceHash.emplace(std::string(audioSourceKey), audioSystem().createPlayer()).first;
    // setEffectsLevel reaches only players that already exist, so a new one takes the current
    // level here.
    found->second->setLevel(effectsLevel_);
  }
  audio::AudioPlayer& player = *found->second;
  player.setLoop(false);
  player.setVolume(SINGLE_EFT_VOLUME);
  player.setClip(clip);
  player.play();
}

void SoundMgr::stopBgm(std::string_view) {
  if (ready("stopBgm")) bgmSource->stop();
}

void SoundMgr::SetBgmVolume(float vol) {
  if (ready("SetBgmVolume")) bgmSource->setVolume(vol);
}

bool SoundMgr::isMute() const {
  // The exact comparison works because mute() writes exactly 0.
  return audioSystem().listenerVolume() == 0.0f;
}

void SoundMgr::mute(bool isMute) {
  audioSystem().setListenerVolume(isMute ? 0.0f : 1.0f);
}

void SoundMgr::toggleBgm() {
  if (ready("toggleBgm")) bgmSource->setMute(!bgmSource->mute());
}

FloatProperty SoundMgr::bgmVolume() const {
  // Held weakly so that a tween does not keep a replaced player alive; once it is gone, reads give
  // 0 and writes do nothing.
  const std::weak_ptr<audio::AudioPlayer> player = bgmSource;
  return FloatProperty{
      [player] {
        const auto p = player.lock();
        return p ? p->volume() : 0.0f;
      },
      [player](float v) {
        if (const auto p = player.lock()) p->setVolume(v);
      },
  };
}

Owner SoundMgr::bgmOwner() const {
  return bgmSource ? Owner::of(bgmSource) : Owner();
}

TweenHandle SoundMgr::fadeBgm(float to, double seconds, Ease ease) {
  if (!ready("fadeBgm")) return {};
  TweenRunner& tweens = gameTime().tweens();
  // Stops whatever tween this owner has, including those in sequences built by screens with
  // bgmOwner(), so that two never drive the volume at once.
  tweens.killAll(bgmOwner());
  // Only an exact 0 counts as silence. The title's fade is kept as 0.8 over 0.5 s, while a fade
  // from 0.8 to 0.2 clears the memory.
  if (bgmSource->volume() == 0.0f) {
    musicFadeIn_ = FadeIn{to, seconds, ease};
  } else {
    musicFadeIn_.reset();
  }
  return tweens.play(fadeVolume(bgmOwner(), bgmVolume(), to, seconds, ease));
}

void SoundMgr::soundStarted() {
  if (!ready("soundStarted") || !musicFadeIn_ || !bgmSource->isPlaying()) return;
  const FadeIn fade = *musicFadeIn_;
  log::info("sound: the music's fade-in plays again now that sound can be heard");
  // Silence must come first: fadeBgm then starts from 0 and remembers the fade-in again.
  SetBgmVolume(0.0f);
  fadeBgm(fade.to, fade.seconds, fade.ease);
}

void SoundMgr::soundStarting() {
  if (!ready("soundStarting") || !musicFadeIn_ || !bgmSource->isPlaying()) return;
  // A fade still running would raise the volume again after the next line. musicFadeIn_ is left in
  // place because soundStarted needs it.
  gameTime().tweens().killAll(bgmOwner());
  SetBgmVolume(0.0f);
}

void SoundMgr::playTitleMusic() {
  // A run can end on the title while the castaway is sick (the combo and
  // trade results); the title's music is never the slowed sick music.
  if (bgmSource) bgmSource->setPitch(1.0f);
  playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  // Must follow playBgm, which sets the volume to 1 and forgets the old fade-in, and precede
  // fadeBgm, which records a fade-in only from 0. The linear fade is at 0.4 after 0.25 s.
  SetBgmVolume(0.0f);
  fadeBgm(0.8f, 0.5);
}

}  // namespace castaway
