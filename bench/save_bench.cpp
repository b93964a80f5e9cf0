// The save library's costs: one encrypted, synced entry write (the fatesand
// balance is stored at every change) and its read, and a whole run file
// written and read back on both backends (the run is saved every night).
//
// The file store works in a fresh folder under $TMPDIR (or /tmp). Where that
// is a RAM file system the syncs cost nothing; point TMPDIR at a disk folder
// to measure what a device pays.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench_folder.h"
#include "platform/save/file_save_store.h"
#include "platform/save/memory_save_store.h"

namespace castaway {
namespace {

constexpr const char* kPassword = "bench-fatesand-password";

std::unique_ptr<FileSaveStore> openStore(const BenchFolder& folder, benchmark::State& state) {
  auto opened = FileSaveStore::open(folder.path(), std::make_unique<ManualClock>());
  if (!opened) {
    state.SkipWithError(opened.error().message().c_str());
    return nullptr;
  }
  return std::move(opened.value());
}

void BM_FileEntryWriteEncrypted(benchmark::State& state) {
  BenchFolder folder;
  auto store = openStore(folder, state);
  if (!store) return;
  float balance = 0.0f;
  for (auto _ : state) {
    balance += 0.1f;
    const SaveValue value =
        SavePairs<std::string, float>{{"qqweerrttyy", balance}, {"money", 1234}};
    const SaveStatus status = store->writeEntry("ytyqwyeic", value, kPassword);
    if (!status) state.SkipWithError(status.error().message().c_str());
  }
}
BENCHMARK(BM_FileEntryWriteEncrypted)->Unit(benchmark::kMicrosecond);

void BM_FileEntryReadEncrypted(benchmark::State& state) {
  BenchFolder folder;
  auto store = openStore(folder, state);
  if (!store) return;
  const SaveValue value = SavePairs<std::string, float>{{"qqweerrttyy", 12.5f}, {"money", 1234}};
  if (!store->writeEntry("ytyqwyeic", value, kPassword)) state.SkipWithError("write failed");
  for (auto _ : state) {
    SaveResult<SavePairs<std::string, float>> read =
        readEntryAs<SavePairs<std::string, float>>(*store, "ytyqwyeic", kPassword);
    if (!read) state.SkipWithError(read.error().message().c_str());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_FileEntryReadEncrypted)->Unit(benchmark::kMicrosecond);

// The eighteen tags of a run file, in their order, with a run's usual sizes.
bool writeRun(SaveStore& store, int days) {
  static const std::vector<std::string> genius{"greed", "fat", "otaku", "ninja"};
  static const std::vector<std::int32_t> inv{6, 3, 0, 5, 7, 2, 8, 1, 1, 4};
  static const SavePairs<std::int32_t, std::string> deals{{0, "6"}, {1, "7"}, {2, "8"}};
  static const SavePairs<std::int32_t, float> prices{{6, 12.5f}, {7, 11.0f},  {8, 30.25f},
                                                     {9, 28.0f}, {10, 33.5f}, {11, 26.75f}};
  static const SavePairs<std::int32_t, std::int32_t> trades{{0, 3}, {1, 2}, {2, 1}};
  static const SavePairs<std::int32_t, std::int32_t> foodMap{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  SaveWriter writer(store, "playerData.txt");
  writer.put("money", std::int32_t{340});
  writer.put("hp", std::int32_t{80});
  writer.put("days", std::int32_t{days});
  writer.put("water", std::int32_t{75});
  writer.put("mind", std::int32_t{66});
  writer.put("disease", std::int32_t{0});
  writer.put("drawcount", std::int32_t{412});
  writer.put("dailydrawcount", std::int32_t{5});
  writer.put("dailytradecount", std::int32_t{1});
  writer.put("tempRmoney", 3.3f);
  writer.putList<std::string>("genius", genius);
  writer.putList<std::int32_t>("inv", inv);
  writer.putMap<std::int32_t, std::string>("tradeSys_dealDc", deals);
  writer.putMap<std::int32_t, float>("tradeSys_priceDc", prices);
  writer.putMap<std::int32_t, std::int32_t>("tradeSys_tradeDc", trades);
  writer.putMap<std::int32_t, std::int32_t>("tradeSys_foodMapDc", foodMap);
  writer.putMap<std::int32_t, float>("tradeSys_tomorrow_priceDc", prices);
  writer.put("first-aid-kit", std::int32_t{99});
  return writer.save().ok();
}

std::unique_ptr<SaveStore> makeBackend(bool file, const BenchFolder& folder,
                                       benchmark::State& state) {
  if (!file) return std::make_unique<MemorySaveStore>();
  return openStore(folder, state);
}

// Argument 0: the memory store; 1: the file store.
void BM_RunFileWrite(benchmark::State& state) {
  BenchFolder folder;
  auto store = makeBackend(state.range(0) == 1, folder, state);
  if (!store) return;
  int days = 0;
  for (auto _ : state) {
    if (!writeRun(*store, ++days)) state.SkipWithError("run file write failed");
  }
}
BENCHMARK(BM_RunFileWrite)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RunFileRead(benchmark::State& state) {
  BenchFolder folder;
  auto store = makeBackend(state.range(0) == 1, folder, state);
  if (!store) return;
  if (!writeRun(*store, 12)) state.SkipWithError("run file write failed");
  for (auto _ : state) {
    SaveResult<SaveReader> reader = SaveReader::open(*store, "playerData.txt");
    if (!reader) {
      state.SkipWithError(reader.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(reader.value().read<std::int32_t>("days"));
    benchmark::DoNotOptimize(
        reader.value().read<SavePairs<std::int32_t, float>>("tradeSys_priceDc"));
  }
}
BENCHMARK(BM_RunFileRead)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace castaway
