/*
 * Checks how audio players keep time, volume and state on a backend whose time the test moves
 * itself, so that results are exact and no test waits. A test sets a clip made in memory on a
 * player, starts it, moves time with advance or through a followed clock, and reads back the
 * position and whether it still plays. Volume is read both as set on the player and as heard after
 * mute and listener volume. The last test checks what a player can still do once its system is
 * gone.
 */
#include "platform/audio/audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_system.h"
#include "platform/audio/silent_backend.h"
#include "test_clips.h"

namespace castaway::audio {
namespace {

using testing::makeClip;

// Players on the silent backend, whose time is moved by hand.
class SilentPlayerTest : public ::testing::Test {
 protected:
  SilentPlayerTest() : audio(std::make_shared<SilentBackend>(), "/nonexistent") {}

  // The order of these two members matters: player is made by calling audio, so audio must be
  // constructed first. Members end in reverse, so the fixture also lets go of its player before
  // the system.
  AudioSystem audio;
  std::shared_ptr<AudioPlayer> player = audio.createPlayer();
};

TEST_F(SilentPlayerTest, StartsEmptyAtFullVolume) {
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::silent);
  EXPECT_EQ(player->clip(), nullptr);
  EXPECT_FALSE(player->loop());
  EXPECT_FLOAT_EQ(player->volume(), 1.0f);
  EXPECT_FLOAT_EQ(player->pitch(), 1.0f);
  EXPECT_FALSE(player->mute());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
}

// How long a clip sounds: its length divided by the pitch, for ever when
// looping; the pitch may change half-way.
TEST_F(SilentPlayerTest, PlaysForItsLengthAtItsPitch) {
  struct Case {
    const char* what;
    double clipSeconds;
    float pitch;
    bool loop;
    double after;
    bool playing;
    double time;  // seconds into the clip then
  };
  // Time into the clip is elapsed time multiplied by pitch, wrapped by the length when looping. At
  // half speed 1.5 s gives 0.75; the looping 2 s clip after 9 s has played 4.5 s, which is two
  // full turns and 0.5. A clip that has ended reports time 0, not its length.
  const Case cases[] = {
      {"just started", 1.0, 1.0f, false, 0.0, true, 0.0},
      {"near its end", 1.0, 1.0f, false, 0.99, true, 0.99},
      {"past its end", 1.0, 1.0f, false, 1.01, false, 0.0},
      {"half speed, half-way", 1.0, 0.5f, false, 1.5, true, 0.75},
      {"half speed, past its end", 1.0, 0.5f, false, 2.01, false, 0.0},
      {"double speed, past its end", 1.0, 2.0f, false, 0.51, false, 0.0},
      {"looping, many turns later", 1.0, 1.0f, true, 10.25, true, 0.25},
      {"looping at half speed", 2.0, 0.5f, true, 9.0, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->setClip(makeClip(c.clipSeconds));
    // One player serves every row, and loop and pitch are settings of the player, so each row sets
    // both rather than inherit them from the row before.
    player->setLoop(c.loop);
    player->setPitch(c.pitch);
    player->play();
    audio.advance(c.after);
    EXPECT_EQ(player->isPlaying(), c.playing);
    EXPECT_NEAR(player->time(), c.time, 1e-9);
    player->stop();
  }
}

TEST_F(SilentPlayerTest, PitchChangedWhilePlayingCountsFromThen) {
  player->setClip(makeClip(1.0));
  player->play();
  audio.advance(0.5);
  player->setPitch(0.5f);  // the second half now takes a whole second
  // The position is now 0.5 + 0.9 * 0.5 = 0.95. Applying the new pitch to all 1.4 s would give 0.7
  // instead. The next 0.2 s adds 0.1 and takes it past the end at 1.0.
  audio.advance(0.9);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.95, 1e-9);
  audio.advance(0.2);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SilentPlayerTest, PlayRestartsStopEndsAndANewClipStops) {
  player->setClip(makeClip(1.0));
  player->play();
  audio.advance(0.6);
  player->play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  audio.advance(0.6);
  EXPECT_TRUE(player->isPlaying());  // 0.6 s into the restarted clip

  player->stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);

  // Looping rules out the clip ending by itself, so only the change of clip can explain the stop.
  player->setLoop(true);
  player->play();
  player->setClip(makeClip(2.0));
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SilentPlayerTest, WithoutAClipNothingPlays) {
  player->play();
  EXPECT_FALSE(player->isPlaying());
  player->setClip(makeClip(1.0));
  player->play();
  // Taking the clip away must also make the next play do nothing, rather than start the clip held
  // before.
  player->setClip(nullptr);
  player->play();
  EXPECT_FALSE(player->isPlaying());
}

// A muted player keeps its place and is heard again, where it is, when unmuted;
// the listener volume scales everything.
TEST_F(SilentPlayerTest, MuteSilencesWithoutStopping) {
  player->setClip(makeClip(2.0));
  player->setVolume(0.8f);
  player->play();
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.8f);
  player->setMute(true);
  audio.advance(1.0);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.0f);
  player->setMute(false);
  EXPECT_NEAR(player->time(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.8f);

  // Heard volume is the player's own volume times the listener's, here 0.8 * 0.5 = 0.4. At zero
  // the clip goes on playing unheard, just as it does when muted.
  audio.setListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.4f);
  audio.setListenerVolume(0.0f);
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.0f);
  EXPECT_TRUE(player->isPlaying());

  audio.setListenerVolume(1.0f);
  // Together with the 1.0 s played while muted this makes 2.5 s, past the end of the 2 s clip.
  audio.advance(1.5);
  EXPECT_FLOAT_EQ(player->heardVolume(), 0.0f);  // it ended
}

TEST_F(SilentPlayerTest, ValuesAreKeptWithinBounds) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  player->setVolume(1.5f);
  EXPECT_FLOAT_EQ(player->volume(), 1.0f);
  player->setVolume(-0.2f);
  EXPECT_FLOAT_EQ(player->volume(), 0.0f);
  // NaN has no nearest bound, so it must leave the last good value in place. Setting 0.3 first
  // tells a kept value apart from a reset to 0 or 1.
  player->setVolume(0.3f);
  player->setVolume(kNaN);
  EXPECT_FLOAT_EQ(player->volume(), 0.3f);

  player->setPitch(0.0f);
  EXPECT_FLOAT_EQ(player->pitch(), AudioPlayer::kMinPitch);
  player->setPitch(100.0f);
  EXPECT_FLOAT_EQ(player->pitch(), AudioPlayer::kMaxPitch);
  player->setPitch(0.5f);
  player->setPitch(kNaN);
  EXPECT_FLOAT_EQ(player->pitch(), 0.5f);

  audio.setListenerVolume(2.0f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
  audio.setListenerVolume(kNaN);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
}

TEST_F(SilentPlayerTest, TimeNeverRunsBackwards) {
  player->setClip(makeClip(1.0));
  player->play();
  // Neither a negative step nor NaN may move the position; a NaN let into the sum would spoil
  // every later time.
  audio.advance(-5.0);
  audio.advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

// Following the game clock: players move when the clock moves, and only then.
TEST_F(SilentPlayerTest, FollowsTheGameClock) {
  double now = 100.0;
  // The clock starts at 100 to show that only the difference since play counts: 100.5 is 0.5 s
  // into the clip. Reading the player is enough to catch up with the clock, with no call to
  // advance.
  audio.followClock([&now] { return now; });
  player->setClip(makeClip(1.0));
  player->play();
  audio.advance(5.0);  // ignored: the clock is in charge
  EXPECT_TRUE(player->isPlaying());
  now += 0.5;
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  // The clock has now moved 1.1 s since play, more than the clip's 1 s.
  now += 0.6;
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SilentPlayerTest, PlayersAreIndependent) {
  auto other = audio.createPlayer();
  player->setClip(makeClip(1.0));
  other->setClip(makeClip(3.0));
  player->play();
  other->play();
  audio.advance(2.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  other.reset();  // a player that goes away frees its voice
  // Made right after another player went away in mid-clip, the new one must take over neither its
  // clip nor its playing state.
  auto third = audio.createPlayer();
  EXPECT_FALSE(third->isPlaying());
  EXPECT_EQ(third->clip(), nullptr);
}

// Players keep their backend alive, so they may outlive the audio system.
TEST(AudioSystemLifetime, PlayersOutliveTheirSystem) {
  // Declared outside the block so that it is still held when the system ends. Nothing moves the
  // silent backend's time here, so the clip is still at its start and must count as playing.
  std::shared_ptr<AudioPlayer> player;
  {
    AudioSystem audio(AudioSystem::Options{BackendChoice::silent, "", "/nonexistent"});
    player = audio.createPlayer();
    player->setClip(makeClip(1.0));
    player->play();
  }
  EXPECT_TRUE(player->isPlaying());
  player->stop();
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace castaway::audio
