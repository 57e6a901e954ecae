// A measured operation and its yardstick run in turns, one of each per
// benchmark iteration, so both see the same machine at the same moment (the
// machine is shared and noisy). The iteration's time is the operation's;
// the counters give the medians of both and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Median(std::vector<double>& v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// With a floor as well, run in the same turns: the least the operation's
// calls must do to its bytes, which `x_floor` (operation / floor) and
// `floor_x_ref` (floor / yardstick) measure it by.
template <class Work, class Reference, class Floor>
void AlternateWithReferenceAndFloor(benchmark::State& state, Work work, Reference reference, Floor floor)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> workTimes, referenceTimes, floorTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        floor();
        const auto t3 = Clock::now();
        const double w = std::chrono::duration<double>(t1 - t0).count();
        workTimes.push_back(w);
        referenceTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
        floorTimes.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(w);
    }
    const double w = Median(workTimes), r = Median(referenceTimes), f = Median(floorTimes);
    state.counters["median_us"] = w * 1e6;
    state.counters["ref_median_us"] = r * 1e6;
    state.counters["x_ref"] = r > 0 ? w / r : 0;
    state.counters["floor_median_us"] = f * 1e6;
    state.counters["floor_x_ref"] = r > 0 ? f / r : 0;
    state.counters["x_floor"] = f > 0 ? w / f : 0;
}

template <class Work, class Reference>
void AlternateWithReference(benchmark::State& state, Work work, Reference reference)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> workTimes, referenceTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        const double w = std::chrono::duration<double>(t1 - t0).count();
        workTimes.push_back(w);
        referenceTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(w);
    }
    const double w = Median(workTimes), r = Median(referenceTimes);
    state.counters["median_us"] = w * 1e6;
    state.counters["ref_median_us"] = r * 1e6;
    state.counters["x_ref"] = r > 0 ? w / r : 0;
}

}  // namespace bench
