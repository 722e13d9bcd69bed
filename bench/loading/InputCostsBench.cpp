// What start-up costs as bad input grows: each should grow linearly (Complexity reports it).
//
//   bench_loading --benchmark_filter=ScriptWithRejectedLines   a script whose every other line
//                                                              names an unknown Java callback,
//                                                              parsed and its lines rejected
//   bench_loading --benchmark_filter=SpineFlagNamesOfDistinct  the flag names of as many distinct
//                                                              stored skeleton-index names

#include "app/Script.hpp"

#include "game/shell/AppDelegate.hpp"

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace {

void ScriptWithRejectedLines(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "{\"t\":" + std::to_string(i % 100) + ",\"java\":\"noSuchCallback\"}\n";
    for (auto _ : state) {
        host::Script script = host::Script::parse(text);
        std::vector<host::ScriptError> rejected;
        for (int line = 1; line <= lines; line += 2)
            rejected.push_back({line, "unknown Java callback"});
        script.reject(std::move(rejected));
        benchmark::DoNotOptimize(script.events().size());
    }
    state.SetComplexityN(lines);
}

void SpineFlagNamesOfDistinct(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::map<int, std::string> stored;
    for (int k = 0; k < count; ++k)
        stored[1000 + k] = "skeleton" + std::to_string(k);
    for (auto _ : state)
        benchmark::DoNotOptimize(AppDelegate::spineFlagNames(1000, 1000 + count - 1, stored).size());
    state.SetComplexityN(count);
}

BENCHMARK(ScriptWithRejectedLines)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpineFlagNamesOfDistinct)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
