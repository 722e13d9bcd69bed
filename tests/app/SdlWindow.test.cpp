// The desktop window: SDL events turned into the game's input, and whole windowed runs
// over SDL's offscreen driver and, where it is installed, under Xvfb.

#include "app/SdlWindow.hpp"

#include "BridalProcess.hpp"

#include "engine/director/Director.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The window system's libraries (SDL's D-Bus connection, Mesa's unloaded drivers) keep
// allocations past the end of the process; leak checking would only report those. The
// host's own code is leak-checked by the headless soak.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace host {
namespace {

namespace fs = std::filesystem;
// The same for the windowed runs of the program.
const std::string kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

// Gives each event a short text so a whole result can be compared at once. Coordinates lose their
// fraction, and kinds that window input is not expected to produce show as "?", which makes a
// stray event fail the comparison.
std::string describe(const std::vector<ScriptEvent>& events)
{
    std::string out;
    for (const ScriptEvent& e : events) {
        out += out.empty() ? "" : " ";
        switch (e.kind) {
        case ScriptEvent::Kind::Touch:
            out += std::string(toString(e.phase)) + std::to_string(e.id) + "@" +
                   std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y));
            break;
        case ScriptEvent::Kind::Key:
            out += "back";
            break;
        case ScriptEvent::Kind::App:
            out += toString(e.app);
            break;
        default:
            out += "?";
            break;
        }
    }
    return out;
}

// Zero-initialising the event leaves the fields that are not set here at 0. The position is in
// window coordinates, with y counted downwards from the top.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The modifier goes into the event alone. SDL's global modifier state is separate, and a test has
// to set it with SDL_SetModState().
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Opens a real SDL window on the offscreen driver for each test, so the tests need no display.
class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Has to be set before the window is opened, because SDL picks its video driver when the
        // video subsystem starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Director::getInstance()->reset();  // no view: view points flip over a 768-pixel height
        window_ = SdlWindow::open("test", 1024, 768, {});
        // A skip in SetUp() keeps the test body from running, so the tests can use window_ without
        // a null check. TearDown() still runs.
        if (!window_) GTEST_SKIP() << "SDL's offscreen driver gives no GL context here";
    }
    void TearDown() override
    {
        // The window goes before SDL_Quit(), which would otherwise shut down SDL under a window
        // object that still holds its resources.
        window_.reset();
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
    }
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, OpensWithAnES2Context)
{
    EXPECT_EQ(window_->getContext().getWidth(), 1024);
    EXPECT_EQ(window_->getContext().getHeight(), 768);
    EXPECT_FALSE(window_->getContext().isHeadless());
}

// Plays one continuous session through translate(). Rows depend on the ones before: the drag needs
// the press, and the modifier rows need the finger still down.
TEST_F(SdlWindowTest, EventsBecomeTheGamesInput)
{
    struct Case {
        const char* what;
        SDL_Event event;
        const char* input;
        // Mouse motion events carry no modifier of their own, so the pinch row needs the global
        // state to keep the shift key held.
        Uint16 heldAfter = KMOD_NONE;  // SDL's modifier state once the event is in
    };
    // Window y turns into view y by 768 - y, so the press at 100,68 gives 100,700. With shift down
    // the second finger mirrors the first: 110,690 gives 1024 - 110 = 914 and 768 - 690 = 78.
    // Shift going down or up also reports a move of the first finger at its last position. Escape
    // and backspace act on release, not on press.
    const Case cases[] = {
        {"hover", mouseMotion(5, 5), ""},
        {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), ""},
        {"press", mouseButton(SDL_MOUSEBUTTONDOWN, 100, 68), "down0@100,700"},
        {"drag", mouseMotion(110, 78), "move0@110,690"},
        {"modifier down", key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT), "move0@110,690 down1@914,78",
         KMOD_LSHIFT},
        {"pinch", mouseMotion(120, 88), "move0@120,680 move1@904,88", KMOD_LSHIFT},
        {"modifier up", key(SDL_KEYUP, SDLK_LSHIFT), "move0@120,680 up1@904,88"},
        {"release", mouseButton(SDL_MOUSEBUTTONUP, 120, 88), "up0@120,680"},
        {"escape pressed", key(SDL_KEYDOWN, SDLK_ESCAPE), ""},
        {"escape let go", key(SDL_KEYUP, SDLK_ESCAPE), "back"},
        {"backspace let go", key(SDL_KEYUP, SDLK_BACKSPACE), "back"},
        {"other key", key(SDL_KEYUP, SDLK_a), ""},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), "background"},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), "foreground"},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "background"},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "foreground"},
    };
    for (const Case& c : cases) {
        // Set before translate(), so that the state already includes the key in this event, as it
        // would in a live session.
        SDL_SetModState(static_cast<SDL_Keymod>(c.heldAfter));
        EXPECT_EQ(describe(window_->translate(c.event)), c.input) << c.what;
    }
    // SDL's modifier state is global, so the held key is cleared once the table is done.
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(window_->isCloseRequested());
}

TEST_F(SdlWindowTest, TheFingerIsForgottenWhenTheAppGoesToTheBackground)
{
    window_->translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    window_->translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The button comes up only after focus is lost. As the finger was dropped by then, the late
    // release must give no event, not an up for a touch that is gone.
    EXPECT_EQ(describe(window_->translate(mouseButton(SDL_MOUSEBUTTONUP, 10, 10))), "");
}

TEST_F(SdlWindowTest, ClosingIsAskedThroughTheQueue)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local variable may go out of scope. Going
    // through poll() tests the queue as well as the translation.
    SDL_PushEvent(&quit);
    window_->poll();
    EXPECT_TRUE(window_->isCloseRequested());
}

// A windowed run of the program: it draws, traces and saves its last frame, then ends cleanly.
class WindowedRun : public hosttest::ProcessTest {
  protected:
    // Checks what a run left in dir_, so the program must have ended before this is called. A
    // failed ASSERT returns from this helper only, which is why callers make it their last step.
    void expectAWindowedRun(const hosttest::ProcessResult& run)
    {
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = hosttest::readText(dir_ / "trace.jsonl");
        EXPECT_NE(trace.find("\"ev\":\"scene\",\"class\":\"SplashScreen\""), std::string::npos);
        // A run that fell back to headless could still exit with status 0, so the trace is
        // searched for that message.
        EXPECT_EQ(trace.find("running headless"), std::string::npos) << trace;
        const std::string png = hosttest::readText(dir_ / "end.png");
        int width = 0, height = 0;
        // Takes the size from the PNG data itself and fails if the file is missing or is no PNG.
        ASSERT_TRUE(engine::Image::readPngSize(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                               width, height));
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
    }

    // The output paths lie in dir_, where expectAWindowedRun() looks for trace.jsonl and end.png.
    // The file names in the two places must stay the same.
    std::vector<std::string> args() const
    {
        return {"--seconds",    "0.5",
                "--trace",      (dir_ / "trace.jsonl").string(),
                "--screenshot", (dir_ / "end.png").string(),
                "--writable",   (dir_ / "w").string(),
                "--fps"};
    }
};

TEST_F(WindowedRun, OverSdlsOffscreenDriver)
{
    const auto run = hosttest::runProcess(
        BRIDAL_EXECUTABLE, args(), dir_, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", kNoLeakCheck},
        {"ASAN_OPTIONS"});
    // A machine that cannot open a window skips the test. This comes before the checks, which
    // would count the failed run as an error.
    if (run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no window here: " << run.err;
    expectAWindowedRun(run);
}

TEST_F(WindowedRun, UnderXvfb)
{
    const char* candidates[] = {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run"};
    std::string xvfbRun;
    // The loop does not stop at a match, so with both installed the later path, under /usr/local,
    // is used.
    for (const char* c : candidates)
        if (fs::exists(c)) xvfbRun = c;
    if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    // xvfb-run takes its own options first and then the command to run. -a picks a free display
    // number, and -s passes the screen setup to the server, here 1280 by 1024 so the 1024 by 768
    // window fits. The program's own arguments must follow its path.
    std::vector<std::string> command = {"-a", "-s", "-screen 0 1280x1024x24", BRIDAL_EXECUTABLE};
    for (const std::string& a : args())
        command.push_back(a);
    const auto run = hosttest::runProcess(xvfbRun, command, dir_, {"SDL_AUDIODRIVER=dummy", kNoLeakCheck},
                                          {"SDL_VIDEODRIVER", "ASAN_OPTIONS"});
    expectAWindowedRun(run);
}

}  // namespace
}  // namespace host
