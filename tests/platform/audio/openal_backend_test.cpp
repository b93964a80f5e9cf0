#include "platform/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_system.h"
#include "test_clips.h"

namespace castaway::audio {
namespace {

using testing::makeClip;
using testing::ScratchAssets;
using testing::writeTone;

// OpenAL Soft's "null" driver mixes into nothing: the real backend runs,
// in real time, on machines without sound hardware (CI). It must be chosen
// before the library first starts; a driver list given by the caller wins.
const bool kNullDriver = [] {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();

class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    std::string why;
    auto opened = OpenAlBackend::open("", why);
    if (!opened) GTEST_SKIP() << "no OpenAL device, not even the null driver: " << why;
    backend = std::move(opened);
  }

  std::shared_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlBackendTest, PlaysStopsAndRestarts) {
  AudioSystem audio(backend, "/nonexistent");
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::openal);
  auto player = audio.createPlayer();
  // A clip far longer than the test, so "still playing" holds in real time.
  player->setClip(makeClip(30.0, 8000, 2));
  player->setVolume(0.5f);
  player->setPitch(0.5f);
  player->play();
  EXPECT_TRUE(player->isPlaying());
  player->play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_LT(player->time(), 1.0);
  player->stop();
  EXPECT_FALSE(player->isPlaying());

  player->setLoop(true);
  player->play();
  player->setClip(makeClip(1.0, 8000));  // a new clip stops the old
  EXPECT_FALSE(player->isPlaying());
  player->setClip(nullptr);
  player->play();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(OpenAlBackendTest, SharesOneBufferPerClipAndOutlivesClearedClips) {
  AudioSystem audio(backend, "/nonexistent");
  auto first = audio.createPlayer();
  auto second = audio.createPlayer();
  ClipRef clip = makeClip(30.0, 8000);
  first->setClip(clip);
  second->setClip(clip);
  clip.reset();  // the cache let go; the players still hold it
  first->play();
  second->play();
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  first.reset();
  second->setClip(makeClip(0.5, 8000));
  EXPECT_FALSE(second->isPlaying());
}

TEST_F(OpenAlBackendTest, ListenerVolumeReachesTheDevice) {
  AudioSystem audio(backend, "/nonexistent");
  audio.setListenerVolume(0.0f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.0f);
  audio.setListenerVolume(1.0f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
}

// Music streams through a few queued buffers, refilled by service() on the
// caller's thread. The null driver plays them in real time, so the test
// waits for it (never timing it), with generous bounds.
TEST_F(OpenAlBackendTest, StreamsThroughQueuedBuffersLoopingOrOnce) {
  ScratchAssets assets;
  ASSERT_TRUE(writeTone(assets.path() / "sfx/tune.ogg", 0.3, 2));
  AudioSystem audio(backend, assets.dir());
  const ClipRef tune = audio.loader().stream("sfx/tune");
  ASSERT_NE(tune, nullptr);
  auto player = audio.createPlayer();
  player->setLoop(true);
  player->setClip(tune);
  player->play();
  EXPECT_TRUE(player->isPlaying());
  // The start queues two buffers; the next calls one each, asking for the
  // next call at once until every buffer is queued.
  double due = 0.0;
  for (int i = 0; i < OpenAlBackend::kStreamBuffers && due == 0.0; ++i) due = audio.service();
  EXPECT_GT(due, 0.0);
  EXPECT_LE(due, OpenAlBackend::kStreamBufferSeconds + 0.01);

  const auto pause = [&](double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      audio.service();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  pause(0.5);  // past the clip's length: it loops
  EXPECT_TRUE(player->isPlaying());
  EXPECT_LT(player->time(), tune->seconds());

  // Once through, it stops by itself, and nothing asks for calls then.
  player->setLoop(false);
  player->play();
  for (int i = 0; i < 150 && player->isPlaying(); ++i) pause(0.02);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(std::isinf(audio.service()));
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

// No device to open is never an error: the game plays silently.
TEST(AudioBackendChoice, FallsBackToSilenceWithoutADevice) {
  ASSERT_TRUE(kNullDriver);
  for (const BackendChoice choice : {BackendChoice::automatic, BackendChoice::openal}) {
    AudioSystem audio(AudioSystem::Options{choice, "castaway: no such device", "/nonexistent"});
    EXPECT_EQ(audio.backendKind(), AudioBackendKind::silent);
    auto player = audio.createPlayer();
    player->setClip(makeClip(1.0));
    player->play();
    EXPECT_TRUE(player->isPlaying());
  }
  AudioSystem forced(AudioSystem::Options{BackendChoice::silent, "", "/nonexistent"});
  EXPECT_EQ(forced.backendKind(), AudioBackendKind::silent);
}

}  // namespace
}  // namespace castaway::audio
