// The monkey soak at length: 100,000 random events on every registered scene (or
// BRIDAL_BENCH_MONKEY_EVENTS), each a headless run of `bridal` held to the game's 250-ms
// frame budget, drawing into a small frame so that the rasteriser does not dominate.
// Reports the events and frames per second of real time; a run that fails is reported as
// an error with the scene, seed and event index that bridal printed.

#include "app/SceneCatalog.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string eventsPerScene()
{
    const char* value = std::getenv("BRIDAL_BENCH_MONKEY_EVENTS");
    return value && *value ? value : "100000";
}

void monkeyOnScene(benchmark::State& state, const std::string& scene)
{
    const std::string events = eventsPerScene();
    const std::string command = std::string("'") + BRIDAL_EXECUTABLE + "' --headless --monkey " + events +
                                " --seed 1 --resolution 128x96 --scene '" + scene + "' 2>&1";
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("cannot start bridal");
            return;
        }
        std::string output;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int status = ::pclose(pipe);
        if (status != 0) {
            const auto failed = output.find("FAILED");
            state.SkipWithError(failed == std::string::npos ? output.c_str() : output.c_str() + failed);
            return;
        }
        // "... in 941.8 s of game time" gives the frames run.
        const auto at = output.rfind(") in ");
        const double gameSeconds = at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 5);
        state.counters["events/s"] = benchmark::Counter(std::stod(events), benchmark::Counter::kIsRate);
        state.counters["frames/s"] = benchmark::Counter(gameSeconds * 60.0, benchmark::Counter::kIsRate);
    }
}

const bool registered = [] {
    for (const host::SceneEntry& e : host::SceneCatalog::entries())
        benchmark::RegisterBenchmark(("Monkey/" + std::string(e.name)).c_str(), monkeyOnScene,
                                     std::string(e.name))
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
