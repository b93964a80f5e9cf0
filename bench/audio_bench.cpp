// What the game's music costs the main thread: decoding a music file, and
// starting the title music again as each return to the title does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_decoder.h"
#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "services/sound_clips.h"
#include "services/sound_mgr.h"
#include "support/audio/silent_audio.h"
#include "support/fresh_game.h"

namespace {

using namespace castaway;

// Decoding the title loop (Ogg Vorbis, stereo) into 16-bit samples; the
// counter is what the decoded clip holds in memory.
void BM_DecodeTitleMusic(benchmark::State& state) {
  const std::string path = paths::assetsDir() + "/" + std::string(sfx::FOCUS_ON_THIS) + ".ogg";
  std::size_t bytes = 0;
  for (auto _ : state) {
    audio::DecodeResult result = audio::decodeClipFile(path, std::string(sfx::FOCUS_ON_THIS));
    if (!result.clip) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    bytes = result.clip->samples.size() * sizeof(std::int16_t);
    benchmark::DoNotOptimize(result);
  }
  state.counters["clip_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeTitleMusic)->Unit(benchmark::kMillisecond);

// The title music started while it was heard before: the title opens again
// after a run, the records or the ending.
void BM_PlayTitleMusicAgain(benchmark::State& state) {
  const log::Level level = log::level();
  log::setLevel(log::Level::warning);
  testing::FreshGame fresh;
  testing::installSilentAudio();
  SoundMgr& sound = SoundMgr::create();
  sound.init(5);
  sound.playTitleMusic();
  for (auto _ : state) {
    sound.playTitleMusic();
    benchmark::DoNotOptimize(sound.bgm());
  }
  SoundMgr::destroy();
  log::setLevel(level);
}
BENCHMARK(BM_PlayTitleMusicAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
