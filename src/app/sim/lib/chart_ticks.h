#pragma once

namespace castaway::sim {

// A round step for a chart axis's ticks: 1, 2 or 5 times a power of ten,
// the smallest that leaves at most `mostTicks` steps over `span`. An int
// span divides as ints, so its answer is an int the axis labels show whole.
template <class T>
T roundTickStep(T span, T mostTicks) {
  T step = 1;
  while (span / step > mostTicks) {
    if (span / (step * 2) <= mostTicks) return step * 2;
    if (span / (step * 5) <= mostTicks) return step * 5;
    step *= 10;
  }
  return step;
}

}  // namespace castaway::sim
