// The random-input soak: the monkey on every scene the game registers, run as the
// program. A failure prints the scene, the seed and the event index to replay it with
//   bridal --headless --scene SCENE --monkey N --seed SEED
// Environment: BRIDAL_SOAK_EVENTS (events per scene), BRIDAL_SOAK_SEED,
// BRIDAL_SOAK_EXECUTABLE (another build of bridal, such as the sanitizer one) and
// BRIDAL_SOAK_FRAME_BUDGET (ms). The budget here is far above the game's 250 ms: tests
// share a busy machine and may run a sanitizer build, so only a frame that hangs fails
// them; bench_soak holds the game to 250 ms.

#include "app/BridalProcess.hpp"
#include "app/SceneCatalog.hpp"
#include "tools/placeholders/Manifest.hpp"
#include "tools/trace-check/TraceLog.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string setting(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::vector<std::string> sceneNames()
{
    std::vector<std::string> names;
    for (const host::SceneEntry& e : host::SceneCatalog::entries())
        names.emplace_back(e.name);
    return names;
}

// The file names the game asked for and the engine could not find, from the trace's log lines.
std::set<std::string> missingAssets(const tracecheck::TraceLog& trace)
{
    static const std::regex notFound(R"(not found: "([^"]+)\")");
    std::set<std::string> names;
    for (const tracecheck::TraceRecord& r : trace.records()) {
        if (r.ev != "log") continue;
        const tracecheck::TraceFieldValue* msg = r.field("msg");
        std::smatch m;
        if (msg && std::regex_search(msg->text, m, notFound) && m[1].str().front() != '/')
            names.insert(m[1].str());
    }
    return names;
}

class Soak : public ::testing::TestWithParam<std::string> {};

TEST_P(Soak, MonkeyFindsNoFaultAndEveryAssetAskedForIsInTheManifest)
{
    const std::string scene = GetParam();
    const std::string events = setting("BRIDAL_SOAK_EVENTS", BRIDAL_SOAK_DEFAULT_EVENTS);
    const std::string seed = setting("BRIDAL_SOAK_SEED", "1");
    const std::string budget = setting("BRIDAL_SOAK_FRAME_BUDGET", "2000");
    // The process id keeps soaks run from several build folders at once apart.
    const fs::path dir =
        fs::temp_directory_path() / ("bridal-soak-" + std::to_string(::getpid()) + "-" + scene);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";

    const std::vector<std::string> args = {
        "--headless", "--scene", scene, "--monkey", events, "--seed", seed, "--assets", BRIDAL_ASSET_PACK_DIR,
        "--trace", trace.string(), "--asset-report",
        (fs::path(BRIDAL_SOAK_ASKED_DIR) / (scene + ".txt")).string(),
        // Every draw call still runs; a small frame keeps the rasteriser cheap.
        "--resolution", "128x96", "--frame-budget", budget};
    // Mesa's shader cache thread stays out of the run (and its files out of the home folder).
    const std::vector<std::string> env = {"MESA_SHADER_CACHE_DISABLE=true"};
    const std::string program = setting("BRIDAL_SOAK_EXECUTABLE", BRIDAL_EXECUTABLE);
    auto run = hosttest::runProcess(program, args, dir, env);
    // The leak checker's own thread tracer sometimes fails (it stops every thread of the process
    // at exit, the GL driver's among them); that is no finding about the game (a leak reads
    // "detected memory leaks"), so the run is made again, and if the tracer fails again, once more
    // without the leak check: AddressSanitizer and UBSan still watch every access of that run.
    const auto tracerFailed = [](const hosttest::ProcessResult& r) {
        return r.status != 0 &&
               r.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
    };
    if (tracerFailed(run)) {
        std::fprintf(stderr, "the leak checker failed on its own; running %s again\n", scene.c_str());
        run = hosttest::runProcess(program, args, dir, env);
    }
    if (tracerFailed(run)) {
        std::fprintf(stderr, "the leak checker failed on its own again; running %s without it\n",
                     scene.c_str());
        std::vector<std::string> noLeakCheck = env;
        noLeakCheck.push_back("ASAN_OPTIONS=detect_leaks=0");
        run = hosttest::runProcess(program, args, dir, noLeakCheck, {"ASAN_OPTIONS"});
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("bridal monkey: " + events + " events sent"), std::string::npos) << run.out;

    const tracecheck::TraceLog log = tracecheck::TraceLog::load(trace.string());
    EXPECT_TRUE(log.errors().empty());
    const assets::Manifest manifest = assets::Manifest::load(BRIDAL_ASSET_MANIFEST);
    for (const std::string& name : missingAssets(log))
        ADD_FAILURE() << scene << " asks for \"" << name << "\", "
                      << (manifest.contains(name) ? "which the manifest lists but the pack lacks"
                                                  : "which is not in assets/manifest");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Soak, ::testing::ValuesIn(sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
