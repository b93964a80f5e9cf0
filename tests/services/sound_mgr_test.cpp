#include "services/sound_mgr.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/context/game_context.h"
#include "platform/engine/engine.h"
#include "services/sound_clips.h"
#include "support/audio/silent_audio.h"
#include "support/fresh_game.h"
#include "support/log_capture.h"
#include "support/time/play_for.h"

namespace castaway {
namespace {

using testing::installSilentAudio;
using testing::playFor;

// A fresh game with its sound manager made and initialised with the
// title's five effect players, on the silent backend and the shipped clips.
class SoundMgrTest : public ::testing::Test {
 protected:
  SoundMgrTest() {
    installSilentAudio();
    sound = &SoundMgr::create();
    sound->init(5);
  }

  int playingEffects() const {
    int n = 0;
    for (const auto& player : sound->eftPlayers) n += player->isPlaying() ? 1 : 0;
    return n;
  }
  double lengthOf(std::string_view clip) {
    return game().get<audio::AudioSystem>().loadClip(clip)->seconds();
  }

  testing::FreshGame fresh;
  testing::LogCapture log;
  SoundMgr* sound = nullptr;
};

TEST(SoundMgrInstance, ExistsFromCreationUntilDestroyedAndPerGame) {
  testing::FreshGame fresh;
  installSilentAudio();
  EXPECT_EQ(SoundMgr::instance(), nullptr);
  SoundMgr& made = SoundMgr::create();
  EXPECT_EQ(SoundMgr::instance(), &made);
  {
    testing::FreshGame other;  // another game has its own, not yet made
    EXPECT_EQ(SoundMgr::instance(), nullptr);
  }
  EXPECT_EQ(SoundMgr::instance(), &made);
  SoundMgr::destroy();
  EXPECT_EQ(SoundMgr::instance(), nullptr);
}

TEST(SoundMgrInstance, BeforeInitEverySoundIsDroppedQuietly) {
  testing::FreshGame fresh;
  testing::LogCapture log;
  installSilentAudio();
  SoundMgr& sound = SoundMgr::create();
  sound.playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  sound.playEft(sfx::BTN);
  sound.playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  sound.SetBgmVolume(0.5f);
  sound.toggleBgm();
  sound.stopBgm("");
  EXPECT_FALSE(sound.fadeBgm(0.8f, 0.5).isPlaying());
  EXPECT_EQ(sound.bgm(), nullptr);
  EXPECT_TRUE(sound.eftPlayers.empty());
  EXPECT_TRUE(sound.audioSourceHash.empty());
  EXPECT_EQ(log.countHolding("before init"), 1);
  // Muting needs no player.
  sound.mute(true);
  EXPECT_TRUE(sound.isMute());
}

TEST_F(SoundMgrTest, SixEffectsAtOnceFivePlayAndTheSixthIsDropped) {
  for (int i = 0; i < 5; ++i) sound->playEft(sfx::BTN);
  EXPECT_EQ(playingEffects(), 5);
  playFor(0.05);
  sound->playEft(sfx::BTN);
  // Nobody was cut off to make room: every player is 0.05 s in.
  for (const auto& player : sound->eftPlayers) {
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.05, 1e-6);
  }
  // Nor was the sixth queued: once the five end, all is quiet.
  playFor(lengthOf(sfx::BTN));
  EXPECT_EQ(playingEffects(), 0);

  // The next effect goes to the first free player, in creation order.
  sound->playEft(sfx::DRAWCARD);
  EXPECT_TRUE(sound->eftPlayers[0]->isPlaying());
  EXPECT_EQ(sound->eftPlayers[0]->clip()->name, sfx::DRAWCARD);
  sound->playEft(sfx::BTN);
  EXPECT_TRUE(sound->eftPlayers[1]->isPlaying());
  EXPECT_EQ(playingEffects(), 2);
}

TEST_F(SoundMgrTest, AnEffectSetsItsPlayerAndIsLoadedOnce) {
  sound->playEft(sfx::SSR, true, 0.5f, 1.5f);
  const auto& first = sound->eftPlayers[0];
  EXPECT_TRUE(first->loop());
  EXPECT_FLOAT_EQ(first->volume(), 0.5f);
  EXPECT_FLOAT_EQ(first->pitch(), 1.5f);
  ASSERT_NE(first->clip(), nullptr);
  EXPECT_TRUE(sound->hash.contains(sfx::SSR));

  sound->playEft(sfx::SSR);
  const auto& second = sound->eftPlayers[1];
  EXPECT_EQ(second->clip(), first->clip());  // the same decoded clip, from the cache
  EXPECT_FALSE(second->loop());
  EXPECT_FLOAT_EQ(second->pitch(), 1.0f);
  EXPECT_EQ(sound->hash.size(), 1u);

  sound->clearSFXCache();
  EXPECT_EQ(sound->hash.size(), 0u);
  sound->playEft(sfx::SSR);
  EXPECT_EQ(sound->hash.size(), 1u);
}

// A clip that is not there plays as silence: cached as no clip, logged
// once, and it never holds a pool player.
TEST_F(SoundMgrTest, AMissingEffectIsSilenceAndKeepsNoPlayerBusy) {
  for (int i = 0; i < 10; ++i) sound->playEft("sfx/not_a_clip");
  EXPECT_TRUE(sound->hash.contains("sfx/not_a_clip"));
  EXPECT_EQ(playingEffects(), 0);
  EXPECT_EQ(log.countHolding("\"sfx/not_a_clip\""), 1);
  sound->playSingleEft("sfx/not_a_clip", sfx::SINGLE_DEFAULT);
  EXPECT_FALSE(sound->audioSourceHash.at(std::string(sfx::SINGLE_DEFAULT))->isPlaying());
}

TEST_F(SoundMgrTest, DrinkingRightAfterEatingCutsTheEatingOff) {
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  playFor(0.1);
  sound->playSingleEft(sfx::DRINK, sfx::SINGLE_DEFAULT);
  ASSERT_EQ(sound->audioSourceHash.size(), 1u);
  const auto& player = sound->audioSourceHash.begin()->second;
  EXPECT_EQ(player->clip()->name, sfx::DRINK);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  EXPECT_FALSE(player->loop());
  EXPECT_FLOAT_EQ(player->volume(), SoundMgr::SINGLE_EFT_VOLUME);
  EXPECT_EQ(playingEffects(), 0);  // the pool is not involved

  // And the other way round: eating cuts off a drink.
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  EXPECT_EQ(player->clip()->name, sfx::EAT);
  playFor(lengthOf(sfx::EAT) + 0.05);
  EXPECT_FALSE(player->isPlaying());  // nothing of the drink is left to play

  // Another key has a player of its own.
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  sound->playSingleEft(sfx::DRINK, "other");
  EXPECT_EQ(sound->audioSourceHash.size(), 2u);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(sound->audioSourceHash.at("other")->isPlaying());
}

TEST_F(SoundMgrTest, MuteSilencesEverythingAndUnmuteRestoresFullVolume) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 0.8f);
  sound->playEft(sfx::DEAD);
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  const audio::AudioPlayer* heard[] = {sound->bgm(), sound->eftPlayers[0].get(),
                                       sound->audioSourceHash.begin()->second.get()};
  EXPECT_FALSE(sound->isMute());

  sound->mute(true);
  EXPECT_TRUE(sound->isMute());
  for (const audio::AudioPlayer* player : heard) {
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->heardVolume(), 0.0f);
  }

  sound->mute(false);
  EXPECT_FALSE(sound->isMute());
  EXPECT_FLOAT_EQ(game().get<audio::AudioSystem>().listenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(heard[0]->heardVolume(), 0.8f);
  EXPECT_FLOAT_EQ(heard[1]->heardVolume(), 1.0f);
  EXPECT_FLOAT_EQ(heard[2]->heardVolume(), SoundMgr::SINGLE_EFT_VOLUME);

  // Mute means exactly silent, not merely quiet.
  game().get<audio::AudioSystem>().setListenerVolume(0.01f);
  EXPECT_FALSE(sound->isMute());
}

TEST_F(SoundMgrTest, ToggleBgmMutesOnlyTheMusic) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  sound->playEft(sfx::DEAD);
  sound->toggleBgm();
  EXPECT_TRUE(sound->bgm()->mute());
  EXPECT_FLOAT_EQ(sound->bgm()->heardVolume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->eftPlayers[0]->heardVolume(), 1.0f);
  EXPECT_FALSE(sound->isMute());
  sound->toggleBgm();
  EXPECT_FLOAT_EQ(sound->bgm()->heardVolume(), 1.0f);
}

TEST_F(SoundMgrTest, PlayingTheMusicThatPlaysRestartsIt) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  playFor(5.0);
  EXPECT_NEAR(sound->bgm()->time(), 5.0, 1e-6);
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  EXPECT_TRUE(sound->bgm()->isPlaying());
  EXPECT_DOUBLE_EQ(sound->bgm()->time(), 0.0);

  // A loop goes round and round...
  const double loop = lengthOf(sfx::FOCUS_ON_THIS);
  playFor(loop + 1.0);
  EXPECT_TRUE(sound->bgm()->isPlaying());
  EXPECT_NEAR(sound->bgm()->time(), 1.0, 1e-3);

  // ...the ending theme is played once, replacing it.
  sound->playBgm(sfx::HAKUJO_RENSA, false, 1.0f);
  EXPECT_EQ(sound->bgm()->clip()->name, sfx::HAKUJO_RENSA);
  EXPECT_FALSE(sound->bgm()->loop());
  playFor(lengthOf(sfx::HAKUJO_RENSA) + 0.1);
  EXPECT_FALSE(sound->bgm()->isPlaying());
}

// Music streams while it plays: its clip holds no samples, only its file
// and length, and is known by name after the first look, apart from the
// decoded effects. Emptying the caches forgets it without silencing what
// plays.
TEST_F(SoundMgrTest, MusicStreamsAndIsNeverDecodedWhole) {
  sound->playTitleMusic();
  const audio::ClipRef title = sound->bgm()->clip();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->streamed());
  EXPECT_TRUE(title->samples.empty());
  EXPECT_EQ(title->frames(),
            game().get<audio::AudioSystem>().loadClip(sfx::FOCUS_ON_THIS)->frames());
  EXPECT_FALSE(sound->hash.contains(sfx::FOCUS_ON_THIS));
  sound->playBgm(sfx::HAKUJO_RENSA, false, 1.0f);
  const audio::ClipRef ending = sound->bgm()->clip();
  EXPECT_TRUE(ending->streamed());
  sound->playTitleMusic();
  EXPECT_EQ(sound->bgm()->clip(), title);
  EXPECT_EQ(sound->musicKnown(), 2u);

  // A second init keeps what is known; effects are cached on their own.
  sound->playEft(sfx::BTN);
  sound->init(5);
  EXPECT_EQ(sound->hash.size(), 1u);
  sound->playTitleMusic();
  EXPECT_EQ(sound->bgm()->clip(), title);

  sound->clearSFXCache();
  EXPECT_TRUE(sound->bgm()->isPlaying());
  EXPECT_EQ(sound->musicKnown(), 0u);
  sound->playTitleMusic();
  EXPECT_NE(sound->bgm()->clip(), title);  // looked at anew
  EXPECT_EQ(sound->bgm()->clip()->name, sfx::FOCUS_ON_THIS);

  // A missing music file is looked for once, as a missing effect is.
  sound->playBgm("sfx/no_such_music", true, 1.0f);
  sound->playBgm("sfx/no_such_music", true, 1.0f);
  EXPECT_FALSE(sound->bgm()->isPlaying());
  EXPECT_EQ(log.countHolding("\"sfx/no_such_music\""), 1);
}

// Making the manager decodes nothing and leaves the engine no work: the
// first logo shows without waiting for any sound.
TEST(SoundMgrStart, NothingIsDecodedBeforeASoundIsAskedFor) {
  testing::FreshGame fresh;
  installSilentAudio();
  engine::Engine& engine = game().get<engine::Engine>();
  SoundMgr& sound = SoundMgr::create();
  EXPECT_EQ(engine.idleWorkPending(), 0u);
  engine.runFor(1.0);
  EXPECT_EQ(sound.hash.size(), 0u);
  EXPECT_EQ(sound.musicKnown(), 0u);
  sound.init(5);
  sound.playTitleMusic();
  EXPECT_TRUE(sound.bgm()->isPlaying());
  EXPECT_EQ(sound.hash.size(), 0u);
}

TEST_F(SoundMgrTest, StopBgmStopsWhateverTheName) {
  for (const std::string_view name : {sfx::FOCUS_ON_THIS, sfx::HAKUJO_RENSA, std::string_view()}) {
    sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
    sound->stopBgm(name);
    EXPECT_FALSE(sound->bgm()->isPlaying());
  }
}

// While the castaway is sick the music plays at half speed.
TEST_F(SoundMgrTest, SickMusicRunsAtHalfPitch) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  sound->bgm()->setPitch(0.5f);
  playFor(2.0);
  EXPECT_NEAR(sound->bgm()->time(), 1.0, 1e-6);
  sound->bgm()->setPitch(1.0f);
  playFor(1.0);
  EXPECT_NEAR(sound->bgm()->time(), 2.0, 1e-6);
}

// The title music: set silent at once, then faded to 0.8 over 0.5 s of game
// time; a run that ended while the castaway was sick leaves no slowed music.
TEST_F(SoundMgrTest, TheTitleMusicFadesInOnTheGameClock) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  sound->bgm()->setPitch(0.5f);
  sound->playTitleMusic();
  EXPECT_EQ(sound->bgm()->clip()->name, sfx::FOCUS_ON_THIS);
  EXPECT_TRUE(sound->bgm()->loop());
  EXPECT_FLOAT_EQ(sound->bgm()->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.0f);
  playFor(0.25);
  EXPECT_NEAR(sound->bgm()->volume(), 0.4f, 1e-4f);
  playFor(0.25);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);
  playFor(1.0);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);
}

// A page's sound starts with the player's first touch, long after the
// title's fade ran unheard: the fade runs again from silence. Music that
// began without a fade from silence, or no music, is left alone.
TEST_F(SoundMgrTest, SoundStartingLateReplaysOnlyAFadeFromSilence) {
  sound->playTitleMusic();
  playFor(3.0);
  ASSERT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);
  sound->soundStarted();
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.0f);
  playFor(0.25);
  EXPECT_NEAR(sound->bgm()->volume(), 0.4f, 1e-4f);
  playFor(0.25);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);

  sound->fadeBgm(0.5f, 0.5);  // a dialog dims the music: no fade-in any more
  playFor(1.0);
  sound->soundStarted();
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.5f);

  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);  // new music, no fade
  sound->soundStarted();
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 1.0f);

  sound->playTitleMusic();
  sound->stopBgm("");
  sound->soundStarted();
  EXPECT_FALSE(sound->bgm()->isPlaying());
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.0f);
}

// A browser page asks for its sound to start on the first touch and hears
// it a moment later: the music waiting for its fade-in keeps silent in
// between, then fades in from silence.
TEST_F(SoundMgrTest, SoundComingOnHoldsTheUnheardFadeInSilentUntilItSounds) {
  sound->playTitleMusic();
  playFor(3.0);
  sound->soundStarting();
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.0f);
  playFor(0.4);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.0f) << "still waiting to be heard";
  sound->soundStarted();
  playFor(0.25);
  EXPECT_NEAR(sound->bgm()->volume(), 0.4f, 1e-4f);
  playFor(0.25);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);

  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);  // new music, no fade: left as it is
  sound->soundStarting();
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 1.0f);
}

TEST_F(SoundMgrTest, MusicFadesRunOverTime) {
  struct Case {
    const char* what;
    float from;
    float to;
    double seconds;
  };
  const Case cases[] = {
      {"night falls", 0.8f, 0.5f, 0.5},
      {"a dialog closes", 0.5f, 0.8f, 0.5},
      {"a slow fade", 1.0f, 0.0f, 2.0},
  };
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound->SetBgmVolume(c.from);
    TweenHandle fade = sound->fadeBgm(c.to, c.seconds);
    EXPECT_TRUE(fade.isPlaying());
    playFor(c.seconds / 2);
    EXPECT_NEAR(sound->bgm()->volume(), (c.from + c.to) / 2, 1e-4f);
    playFor(c.seconds / 2);
    EXPECT_FLOAT_EQ(sound->bgm()->volume(), c.to);
    playFor(1.0 / 60);
    EXPECT_FALSE(fade.isPlaying());
    EXPECT_FLOAT_EQ(sound->bgm()->volume(), c.to);
  }
}

// A new fade takes over from one still running; the old one never pulls back.
TEST_F(SoundMgrTest, ANewFadeReplacesARunningOne) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 0.8f);
  TweenHandle down = sound->fadeBgm(0.5f, 0.5);
  playFor(0.25);
  const float halfway = sound->bgm()->volume();
  EXPECT_NEAR(halfway, 0.65f, 1e-4f);
  sound->fadeBgm(0.8f, 0.5);
  EXPECT_FALSE(down.isPlaying());
  playFor(0.3);  // past the moment the first fade would have ended
  EXPECT_GT(sound->bgm()->volume(), halfway);
  playFor(0.2);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f);
}

TEST_F(SoundMgrTest, InitAgainStartsOverAndKeepsThePoolInBounds) {
  sound->playBgm(sfx::FOCUS_ON_THIS, true, 1.0f);
  sound->fadeBgm(0.0f, 1.0);
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  const std::weak_ptr<audio::AudioPlayer> oldMusic = sound->bgmSource;

  struct Case {
    int asked;
    std::size_t made;
  };
  for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{1000, SoundMgr::MAX_POOL}, Case{5, 5}}) {
    SCOPED_TRACE(c.asked);
    sound->init(c.asked);
    EXPECT_EQ(sound->eftPlayers.size(), c.made);
    EXPECT_TRUE(sound->audioSourceHash.empty());
    EXPECT_FALSE(sound->bgm()->isPlaying());
  }
  EXPECT_TRUE(oldMusic.expired());  // the old players are gone, not left playing
  EXPECT_EQ(log.countHolding("out of range"), 2);

  sound->init(0);
  sound->playEft(sfx::BTN);  // no pool: every effect is dropped
  sound->init(5);
  playFor(1.0);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 1.0f);  // the old fade died with its player
}

TEST_F(SoundMgrTest, EveryClipOfTheGameLoads) {
  for (const std::string_view name : sfx::ALL) {
    SCOPED_TRACE(std::string(name));
    sound->playBgm(name, false, 1.0f);
    ASSERT_NE(sound->bgm()->clip(), nullptr);
    EXPECT_TRUE(sound->bgm()->isPlaying());
  }
  EXPECT_TRUE(log.warnings().empty());
}

// The player's volume settings: a level per channel under every fade, kept
// by players made later and by a second init, and muting still silences all.
TEST_F(SoundMgrTest, VolumeLevelsHoldUnderFadesAndReachEveryPlayerEvenLaterOnes) {
  sound->setMusicLevel(0.5f);
  sound->setEffectsLevel(0.25f);
  sound->playTitleMusic();
  playFor(1.0);
  EXPECT_FLOAT_EQ(sound->bgm()->volume(), 0.8f) << "the fade moves the volume only";
  EXPECT_NEAR(sound->bgm()->heardVolume(), 0.4f, 1e-6);
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);  // a dedicated player, made now
  EXPECT_FLOAT_EQ(sound->audioSourceHash.at(std::string(sfx::SINGLE_DEFAULT))->level(), 0.25f);
  sound->playEft(sfx::BTN);
  EXPECT_NEAR(sound->eftPlayers.front()->heardVolume(), 0.25f, 1e-6);
  sound->mute(true);
  EXPECT_FLOAT_EQ(sound->eftPlayers.front()->heardVolume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->bgm()->heardVolume(), 0.0f);
  sound->mute(false);

  sound->init(3);
  EXPECT_FLOAT_EQ(sound->bgm()->level(), 0.5f) << "new players keep the settings";
  for (const auto& player : sound->eftPlayers) EXPECT_FLOAT_EQ(player->level(), 0.25f);
  sound->setMusicLevel(std::nanf(""));
  sound->setEffectsLevel(7.0f);
  EXPECT_FLOAT_EQ(sound->musicLevel(), 0.5f) << "not a number is ignored";
  EXPECT_FLOAT_EQ(sound->effectsLevel(), 1.0f) << "kept within 0..1";
}

TEST_F(SoundMgrTest, EffectRequestsAreCountedByClipAlsoWhenDropped) {
  for (int i = 0; i < 7; ++i) sound->playEft(sfx::BTN);
  sound->playSingleEft(sfx::EAT, sfx::SINGLE_DEFAULT);
  EXPECT_EQ(sound->effectRequests(sfx::BTN), 7) << "five played, two dropped, all asked for";
  EXPECT_EQ(sound->effectRequests(sfx::EAT), 1);
  EXPECT_EQ(sound->effectRequests(sfx::GEAR), 0);
}

}  // namespace
}  // namespace castaway
