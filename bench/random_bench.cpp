/*
 * Times single integer and float draws from a generator made outside the measured loop.
 */
#include <benchmark/benchmark.h>

#include "platform/core/random.h"

namespace {

void BM_RandomWeightedIndex(benchmark::State& state) {
  castaway::Random r(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.range(0, 500));
}
BENCHMARK(BM_RandomWeightedIndex);

void BM_RandomFloat(benchmark::State& state) {
  castaway::Random r(1);
  // Without DoNotOptimize the unused result could let the draw be removed.
  for (auto _ : state) benchmark::DoNotOptimize(r.range(7.0f, 12.0f));
}
BENCHMARK(BM_RandomFloat);

}  // namespace
