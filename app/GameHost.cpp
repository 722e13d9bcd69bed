/*
 * Drives one run from set-up to exit status. run() calls start(), which wires trace, files,
 * script, graphics and audio in a fixed order, then loops over frames: input is played, the
 * director steps and screenshots are saved, until an end condition holds and finish() reports. The
 * frame counter is the run's clock: trace, audio and script take their time from it, while real
 * time serves only pacing, the fps title and the monkey's frame budget. stop() undoes start() and
 * is reached from run(), finish() or the destructor.
 */
#include "app/GameHost.hpp"

#include "app/Console.hpp"
#include "app/EventPlayer.hpp"
#include "app/JavaCallbacks.hpp"
#include "app/JavaPartStandIn.hpp"
#include "app/SceneCatalog.hpp"
#include "app/ScreenCapture.hpp"
#include "app/SdlWindow.hpp"
#include "app/SoakWatch.hpp"
#include "app/StopSignals.hpp"

#include "engine/audio/SdlAudioBackend.hpp"
#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Trace.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/GLView.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/UserDefault.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

#include "game/shell/main.hpp"
#include "game/toolkit/Globals.hpp"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace host {
namespace {

using engine::Director;
using engine::LogLevel;

constexpr std::int64_t kFrameNs = 16'666'667;
constexpr double kDefaultHeadlessSeconds = 10.0;
// A headless script run goes on this long after its last event: with one at 4 s it ends at frame
// 300, leaving 60 frames for that input to act.
constexpr double kScriptTailSeconds = 1.0;

std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A fresh folder in the temporary directory, or "" when none can be made.
std::string makeTemporaryFolder()
{
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bridal-run-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// The game state the activities hand each other, as it stood when the scene under test was
// first built: restored before each rebuild, so each soak keeps testing the scene it started
// with (a Next that raised the running level would otherwise raise it again on every return,
// past the navigation table).
struct GameHost::LaunchState {
    int runningLevel = RunningLevel;
    // std::to_array yields the global's own length, so a global array that is not 20 long stops
    // the build here.
    std::array<int, 20> counterR = std::to_array(Counter_R);
    std::array<int, 20> counterRWD = std::to_array(Counter_R_WD);
    bool subLevel = sublvl;
    int hairStyle = WhichHairStyle;
    bool sprayDone = isSparyDone;
    int bottle = BottleNo;

    void restore() const
    {
        RunningLevel = runningLevel;
        std::copy(counterR.begin(), counterR.end(), std::begin(Counter_R));
        std::copy(counterRWD.begin(), counterRWD.end(), std::begin(Counter_R_WD));
        sublvl = subLevel;
        WhichHairStyle = hairStyle;
        isSparyDone = sprayDone;
        BottleNo = bottle;
    }
};

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

// Covers a host destroyed without finish(); after a finished run started_ is already false and
// stop() returns at once.
GameHost::~GameHost() { stop(); }

std::int64_t GameHost::frameAt(double t)
{
    // The small margin absorbs rounding: a quotient a hair above 6 stays 6 instead of becoming 7.
    // A time of 0.11 s gives 6.6 and so frame 7, and 0 gives 1, since frames count from 1.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(t / kFrameSeconds - 1.0e-6)));
}

int GameHost::run()
{
    if (!start()) {
        stop();
        return 2;
    }
    bool closing = false;
    for (;;) {
        const std::int64_t frame = frame_.load() + 1;
        frame_.store(frame);
        if (window_) {
            for (const ScriptEvent& e : window_->poll())
                EventPlayer::play(e);
            closing = window_->isCloseRequested();
        }
        // The frame's real time counts the input handlers it starts, Java callbacks included.
        const std::int64_t startNs = monotonicNs();
        playDueInput(frame);
        // A stop signal ends the run as closing the window does.
        const bool last = closing || StopSignals::received() != 0 || (endFrame_ && frame >= *endFrame_);
        const bool ok = stepDirector(startNs);
        takeScreenshots(frame, last || !ok);
        if (window_) pace();
        trace_.flush();
        // A failure noted by the watch ends only a monkey run early; a scripted run plays on and
        // reports it in finish().
        if (last || !ok || (watch_ && monkey_ && watch_->hasFailed())) break;
    }
    return finish();
}

// --- Start and stop ---

bool GameHost::start()
{
    // Set first, so that stop() cleans up even when a later step here fails.
    started_ = true;
    headless_ = options_.headless || HostOptions::noDisplay();
    seed_ = options_.seed ? *options_.seed : headless_ ? 1 : std::random_device{}();
    // An unseeded windowed run leaves the engine's source alone; seed_ then serves only the watch
    // and the monkey.
    if (options_.seed || headless_) engine::Random::seed(seed_);

    if (!options_.trace.empty() && !trace_.open(options_.trace)) return false;
    trace_.setClock([this] { return now(); });
    trace_.setEchoLevel(LogLevel::Info);
    watch_ = std::make_unique<SoakWatch>(seed_, options_.frameBudgetMs);
    trace_.setObserver([this](const engine::TraceEvent& e, double) {
        watch_->observe(e);
        noteFailedSave(e);
    });
    trace_.install();
    if (options_.monkey) SoakWatch::installCrashReport();
    if (headless_ && !options_.headless) engine::logf(LogLevel::Info, "host", "no display: running headless");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // --assets is checked while the command line is parsed, but its built-in default is not, so
    // the folder can still be missing here; the run goes on with a warning.
    if (std::error_code ignored; !std::filesystem::is_directory(options_.assets, ignored))
        engine::logf(LogLevel::Warning, "host",
                     "the asset folder %s does not exist: every picture and sound is a stand-in "
                     "(build the target bridal_assets, or give --assets DIR)",
                     options_.assets.c_str());
    files->setSearchPaths({options_.assets});
    files->setLookupRecording(!options_.assetReport.empty());
    std::string writable = options_.writable;
    // A named folder wins. A headless run without one gets an empty folder, so settings saved by
    // earlier runs cannot change its result; if none can be made, the string stays empty and the
    // per-user default below is used.
    if (writable.empty() && headless_) {
        temporaryWritable_ = makeTemporaryFolder();
        writable = temporaryWritable_;
    }
    if (writable.empty()) writable = HostOptions::defaultWritableDir();
    if (!engine::createDirectories(writable)) {
        Console::error("bridal: cannot make the writable folder " + writable);
        return false;
    }
    files->setWritablePath(writable);
    // Comes after the writable path is set, since the settings live in that folder.
    engine::UserDefault::getInstance()->reload();
    if (!loadScript()) return false;

    // No JVM here: the stand-in Java part answers the bridge's calls.
    JavaPartStandIn::install();
    // The game's native entry makes the application object, as the platform glue would.
    bridal_android_app_init(nullptr);
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        Console::error("bridal: the game made no application object");
        return false;
    }
    // The game states its GL attributes here and startGraphics() reads them back, so this call
    // must come first.
    app->prepareGLContextAttrs();
    if (!startGraphics(headless_)) return false;

    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->setClock([this] { return now(); });
    // headless_ is tested afresh because startGraphics() may have turned it on.
    if (!headless_) audio->setBackend(engine::SdlAudioBackend::openOrSilent());

    if (!app->launch()) engine::logf(LogLevel::Warning, "host", "the game's launch handler returned false");
    launchState_ = std::make_unique<LaunchState>();
    if (!startScene()) return false;

    // --seconds bounds any run. Without it a headless run needs an end of its own, frame 600 when
    // there is no script, while a windowed run waits to be closed and a monkey run ends after its
    // last event.
    if (options_.seconds)
        endFrame_ = frameAt(*options_.seconds);
    else if (headless_ && !options_.monkey)
        endFrame_ = frameAt(script_.events().empty() ? kDefaultHeadlessSeconds
                                                     : script_.events().back().t + kScriptTailSeconds);
    if (options_.monkey) {
        // The first event is drawn ahead, so while one is in hand the monkey's count is one more
        // than the events sent; finish() subtracts it.
        monkey_.emplace(seed_);
        monkeyEvent_ = monkey_->next();
    }
    // The first periodic shot falls one full period in, not at time 0: a period of 0.5 s makes it
    // due at frame 30.
    if (options_.screenshotEvery) nextPeriodicShot_ = *options_.screenshotEvery;
    paceDeadlineNs_ = fpsWindowStartNs_ = monotonicNs();
    return true;
}

// Tries a window, then an off-screen context, then neither. Each failure falls to the next step
// and the result is true in every case, so the game's logic still runs on a machine without GL.
bool GameHost::startGraphics(bool headless)
{
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    if (!headless) {
        window_ = SdlWindow::open("Bridal", options_.width, options_.height, attrs);
        // The context moves out of the window into context_, which is why stop() has to destroy it
        // before the window itself.
        if (window_)
            context_ = window_->takeContext();
        else
            engine::logf(LogLevel::Warning, "host", "no window could be opened: running headless");
    }
    if (!context_) {
        // From here a run whose window failed counts as headless for audio, end frame and unsaved
        // files. The seed and the writable folder were chosen earlier and stay as they are.
        headless_ = true;
        context_ = engine::GLContext::createHeadless(options_.width, options_.height, attrs);
    }
    if (context_) {
        auto renderer = std::make_unique<engine::GLRenderer>(*context_);
        if (renderer->init()) {
            // The raw pointer is taken before ownership passes to the director, and holds until
            // stop() removes the renderer.
            glRenderer_ = renderer.get();
            Director::getInstance()->setRenderer(std::move(renderer));
        }
    }
    if (!glRenderer_)
        engine::logf(LogLevel::Warning, "host",
                     "no GL context: the game runs without drawing, screenshots are off");

    engine::GLView* view = engine::GLView::create("bridal");
    const int width = context_ ? context_->getWidth() : options_.width;
    const int height = context_ ? context_->getHeight() : options_.height;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    Director::getInstance()->setOpenGLView(view);
    return true;
}

bool GameHost::startScene()
{
    if (options_.scene.empty()) return true;
    const SceneEntry* entry = SceneCatalog::find(options_.scene);
    if (!entry) {
        Console::error("bridal: no scene \"" + options_.scene +
                       "\"; --scene takes one of: " + SceneCatalog::names());
        return false;
    }
    engine::Scene* scene = entry->create();
    if (!scene) {
        Console::error(std::string("bridal: the scene ") + entry->name + " could not be built");
        return false;
    }
    Director::getInstance()->replaceScene(scene);
    return true;
}

bool GameHost::loadScript()
{
    if (options_.script.empty()) return true;
    script_ = Script::load(options_.script);
    // A lone error with line number 0 is taken to concern the whole file and ends the start; any
    // other error belongs to one line, which is skipped while the rest is played.
    if (script_.errors().size() == 1 && script_.errors().front().line == 0) {
        Console::error("bridal: " + script_.errors().front().message);
        return false;
    }
    // Rejected lines are gathered through both loops and handed over afterwards, so the events are
    // not changed while they are being looped over.
    std::vector<ScriptError> rejected;
    for (const ScriptEvent& e : script_.events())
        if (e.kind == ScriptEvent::Kind::Java)
            if (std::string why = JavaCallbacks::check(e.name, e.args); !why.empty())
                rejected.push_back({e.line, std::move(why)});
    for (const ScriptEvent& e : script_.events())
        if (e.kind == ScriptEvent::Kind::Screenshot)
            if (std::string why = screenshotProblem(e.name); !why.empty())
                rejected.push_back({e.line, std::move(why)});
    script_.reject(std::move(rejected));
    // Written whole, not through a format, so a NUL in a quoted value shows escaped.
    for (const std::string& line : script_.errorLines())
        engine::Log::write(LogLevel::Warning, "host", line + " (line skipped)");
    return true;
}

std::string GameHost::screenshotProblem(const std::string& file) const
{
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec))
        return "\"screenshot\" names a file in " + folder.string() + ", which is not a folder";
    // The file stands in as --screenshot in a copy of the options, so scripts are held to the
    // command line's own clash rules.
    HostOptions outputs = options_;
    outputs.screenshot = file;
    // The clash text opens with the option's name; cutting at the first quote drops it, so the
    // message can open with the script's own key instead.
    if (std::string clash = HostOptions::outputClash(outputs); !clash.empty())
        return "\"screenshot\" " + clash.substr(clash.find('"'));
    return {};
}

// The order matters: scenes and textures go while the GL context still exists, then the renderer,
// the context and the window. A second call does nothing, since started_ is cleared at once.
void GameHost::stop()
{
    if (!started_) return;
    started_ = false;
    Director* director = Director::getInstance();
    director->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    director->setRenderer(nullptr);
    glRenderer_ = nullptr;
    context_.reset();
    window_.reset();
    engine::SimpleAudioEngine::getInstance()->setBackend(nullptr);
    // Flushed while the trace is still installed, so a failure here reaches noteFailedSave() and
    // counts in finish(), and before the temporary folder is removed.
    engine::UserDefault::getInstance()->flush();
    engine::Application::reapURLOpeners(false);
    JavaPartStandIn::uninstall();
    trace_.uninstall();
    SDL_Quit();
    if (!temporaryWritable_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryWritable_, ignored);
    }
}

// Runs for each traced event and returns at once unless a file write or settings flush failed. The
// set holds a name once, however often that file fails.
void GameHost::noteFailedSave(const engine::TraceEvent& e)
{
    std::string what;
    if (e.ev == "file" && e.fieldText("ok") == "false")
        what = e.fieldText("path");
    else if (e.ev == "settings" && e.fieldText("op") == "flush" && e.fieldText("ok") == "false")
        what = "the settings";
    else
        return;
    // Events can be traced from threads other than the engine's, such as one running a Java
    // callback.
    std::lock_guard lock(unsavedMutex_);
    unsavedFiles_.insert(std::move(what));
}

// --- One frame ---

void GameHost::playDueInput(std::int64_t frame)
{
    // The cursor only moves forward, so events must be in time order. Each is played on the first
    // frame at or after its time, 0.11 s on frame 7, and those due together keep their order.
    const std::vector<ScriptEvent>& events = script_.events();
    for (; nextScriptEvent_ < events.size() && frameAt(events[nextScriptEvent_].t) <= frame;
         ++nextScriptEvent_) {
        const ScriptEvent& e = events[nextScriptEvent_];
        if (e.kind == ScriptEvent::Kind::Screenshot)
            dueScreenshots_.push_back(e.name);
        else
            EventPlayer::play(e);
    }
    if (monkey_) playMonkey(frame);
}

void GameHost::playMonkey(std::int64_t frame)
{
    // A loop, so that an event starting on the frame where the last one ended begins at once.
    while (monkeyEvent_ && monkeyEvent_->firstFrame <= frame) {
        // True until the event's start has been counted; an event put off by a rebuild comes
        // through here again on the next frame.
        if (monkeyEventCounted_ != monkeyEvent_->index) {
            // An event's start: the scene under test gets it, after being built again if the game
            // left it; the event then waits one frame for the scene to be back.
            if (returnToSceneUnderTest()) {
                // The whole event moves: one planned for frames 100 to 110 becomes 101 to 111,
                // with the gaps between its steps kept.
                ++monkeyEvent_->firstFrame;
                ++monkeyEvent_->lastFrame;
                for (MonkeyStep& step : monkeyEvent_->steps)
                    ++step.frame;
                return;
            }
            monkeyEventCounted_ = monkeyEvent_->index;
            // An event can still start elsewhere, for instance during a transition or before the
            // scene has first shown; it is sent but not counted here.
            if (sceneUnderTestIsUp()) ++eventsInSceneUnderTest_;
        }
        const MonkeyEvent& e = *monkeyEvent_;
        watch_->setEventIndex(e.index);
        for (; monkeyStep_ < e.steps.size() && e.steps[monkeyStep_].frame <= frame; ++monkeyStep_)
            EventPlayer::play(e.steps[monkeyStep_].input);
        // An event is over only when its steps are all played and its last frame has come, so an
        // idle tail is waited out.
        if (monkeyStep_ < e.steps.size() || e.lastFrame > frame) return;
        monkeyStep_ = 0;
        if (monkey_->getEventCount() < *options_.monkey) {
            monkeyEvent_ = monkey_->next();
        } else {
            monkeyEvent_.reset();
            // One more frame lets the game react to the last event; an earlier end set by
            // --seconds is kept.
            if (!endFrame_ || *endFrame_ > frame + 1) endFrame_ = frame + 1;
        }
    }
}

bool GameHost::sceneChangeSettled()
{
    Director* director = Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    return scene && !scene->isTransition() && !director->getNextScene();
}

bool GameHost::sceneUnderTestIsUp()
{
    // The watch gives only the scene's name, so the director is asked as well whether the change
    // is complete.
    return !options_.scene.empty() && watch_->getScene() == options_.scene && sceneChangeSettled();
}

bool GameHost::returnToSceneUnderTest()
{
    if (options_.scene.empty()) return false;
    if (watch_->getScene() == options_.scene) {
        sceneUnderTestSeen_ = true;
        return false;
    }
    // Only a scene that has shown under its own name is brought back (so a name the scene event
    // spells otherwise cannot rebuild it for ever), and only once the game's own change is done.
    if (!sceneUnderTestSeen_ || !sceneChangeSettled()) return false;
    if (launchState_) launchState_->restore();
    if (!startScene()) return false;
    ++returnsToSceneUnderTest_;
    return true;
}

bool GameHost::stepDirector(std::int64_t startNs)
{
    // An exception must not leave the frame loop, or the last screenshot and the closing report
    // would be lost; it becomes a "fault" event and a false result that ends the run.
    try {
        Director::getInstance()->stepFrame(kFrameSeconds);
    } catch (const std::exception& e) {
        engine::Trace::emit("fault", {{"what", std::string("an exception escaped a frame: ") + e.what()}});
        faulted_ = true;
        return false;
    } catch (...) {
        engine::Trace::emit("fault", {{"what", "an exception escaped a frame"}});
        faulted_ = true;
        return false;
    }
    // A headless frame waits for its own drawing: otherwise a software rasteriser falls
    // behind and some later frame pays for all the frames queued before it.
    if (headless_ && glRenderer_) glFinish();
    const double ms = static_cast<double>(monotonicNs() - startNs) / 1.0e6;
    const std::size_t glErrors = glRenderer_ ? glRenderer_->getGLErrorCount() : 0;
    // Real time only counts against the monkey: a windowed or scripted run may be slow.
    watch_->checkFrame(monkey_ ? ms : 0.0, glErrors);
    return true;
}

void GameHost::takeScreenshots(std::int64_t frame, bool last)
{
    const ScreenCapture capture(glRenderer_, context_ ? context_->getWidth() : 0,
                                context_ ? context_->getHeight() : 0);
    // Without a GL context there is nothing to write; with one, a write that fails is an output
    // error the run ends on with a non-zero status. A script's shots go into folders that exist.
    const auto save = [&](const std::string& file, bool makeFolder = true) {
        if (!capture.save(file, makeFolder) && glRenderer_) outputFailed_ = true;
    };
    for (const std::string& file : dueScreenshots_)
        save(file, false);
    dueScreenshots_.clear();
    const double t = static_cast<double>(frame) * kFrameSeconds;
    if (options_.screenshotEvery) {
        // Several shots can fall due in one frame: with a period of 0.01 s, frame 1 (0.0167 s)
        // writes the shot for 0.01 and frame 2 (0.0333 s) those for 0.02 and 0.03. The tiny margin
        // keeps rounding from delaying a shot by a frame.
        while (t + 1.0e-9 >= nextPeriodicShot_) {
            save(ScreenCapture::periodicName(options_.screenshot, nextPeriodicShot_));
            nextPeriodicShot_ += *options_.screenshotEvery;
        }
    }
    if (last && !options_.screenshot.empty()) save(options_.screenshot);
}

void GameHost::pace()
{
    context_->swapBuffers();
    // The deadline moves by a fixed step and is not set from the clock, so a sleep that ran 1 ms
    // over is made up by the next frame.
    paceDeadlineNs_ += kFrameNs;
    const std::int64_t nowNs = monotonicNs();
    // Up to six frames late, about 100 ms, frames run without sleeping until the deadline is met
    // again.
    if (paceDeadlineNs_ > nowNs)
        std::this_thread::sleep_for(std::chrono::nanoseconds(paceDeadlineNs_ - nowNs));
    else if (nowNs - paceDeadlineNs_ > 6 * kFrameNs)
        paceDeadlineNs_ = nowNs;  // far behind: do not race to catch up
    if (!options_.fps) return;
    ++fpsFrames_;
    // The title changes at most once a second: 59 frames in 1.003 s give 58.8, shown as 59.
    if (const std::int64_t elapsed = monotonicNs() - fpsWindowStartNs_; elapsed >= 1'000'000'000) {
        const double fps = fpsFrames_ * 1.0e9 / static_cast<double>(elapsed);
        char title[64];
        std::snprintf(title, sizeof title, "Bridal - %.0f fps", fps);
        window_->setTitle(title);
        fpsFrames_ = 0;
        fpsWindowStartNs_ += elapsed;
    }
}

void GameHost::writeAssetReport()
{
    if (options_.assetReport.empty()) return;
    std::string text;
    for (const std::string& name : engine::FileUtils::getInstance()->getLookedUpNames())
        text += name + "\n";
    if (!engine::writeFileAtomically(options_.assetReport, text.data(), text.size())) {
        Console::error("bridal: cannot write the asset report " + options_.assetReport);
        outputFailed_ = true;
    }
}

// The watch is read first and stop() runs before the trace's own failure and the unsaved files are
// looked at, because the shutdown can still add to both. Any failure among them makes the status
// 1.
int GameHost::finish()
{
    const bool failed = faulted_ || watch_->hasFailed();
    if (monkey_) {
        if (failed) Console::error("bridal monkey: FAILED: " + watch_->getFailure());
        std::string scenes;
        for (const std::string& s : watch_->getScenesVisited())
            scenes += (scenes.empty() ? "" : ", ") + s;
        // An event still in hand was drawn but not finished, so 50 drawn with one pending are
        // reported as 49 sent.
        const std::size_t sent = monkey_->getEventCount() - (monkeyEvent_ ? 1 : 0);
        char counts[160];
        std::snprintf(counts, sizeof counts, "%zu events sent (", sent);
        std::string summary = std::string("bridal monkey: ") + counts + monkey_->summary();
        std::snprintf(counts, sizeof counts, ") in %.1f s of game time; scenes visited: ", now());
        summary += counts + (scenes.empty() ? std::string("none") : scenes) + "\n";
        if (!options_.scene.empty()) {
            // Event indexes start at 0, so the last counted index plus one is the number started;
            // with none started the percentage is given as 0 and nothing is divided by zero.
            const std::size_t counted = monkeyEventCounted_ ? *monkeyEventCounted_ + 1 : 0;
            std::snprintf(counts, sizeof counts,
                          ", the scene under test, received %zu of %zu events (%.0f%%); "
                          "it was built again %zu times after the game left it\n",
                          eventsInSceneUnderTest_, counted,
                          counted ? 100.0 * static_cast<double>(eventsInSceneUnderTest_) /
                                        static_cast<double>(counted)
                                  : 0.0,
                          returnsToSceneUnderTest_);
            summary += "bridal monkey: " + options_.scene + counts;
        }
        if (!Console::print(summary)) {
            Console::error("bridal monkey: cannot write the summary to stdout");
            outputFailed_ = true;
        }
    } else if (failed) {
        Console::error("bridal: the run failed: " + watch_->getFailure());
    }
    writeAssetReport();
    stop();
    if (trace_.hasFailed()) {
        Console::error("bridal: the trace file " + trace_.getPath() +
                       " could not be written in full: " + trace_.failureReason());
        outputFailed_ = true;
    }
    // A headless run is a test: what the game could not save (a full disk under the settings or
    // a picture) fails it, where a windowed game plays on as a phone would.
    std::lock_guard lock(unsavedMutex_);
    if (headless_ && !unsavedFiles_.empty()) {
        std::string files;
        for (const std::string& f : unsavedFiles_)
            files += (files.empty() ? "" : ", ") + f;
        Console::error("bridal: the game could not save " + files);
        outputFailed_ = true;
    }
    return failed || outputFailed_ ? 1 : 0;
}

}  // namespace host
