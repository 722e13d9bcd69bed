/*
 * Keeps the process-wide application state and turns host notices into the game's hooks. Launch
 * runs the launch hook once, and the background and foreground calls pass through two flags that
 * drop repeats and early notices. The current instance and GL attributes share one mutex, while
 * link opening has its own, which also guards the list of child processes. Those children are
 * collected on later openURL() calls or by reapURLOpeners().
 */
#include "engine/platform/Application.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/UserDefault.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <vector>

// POSIX leaves it to the program to declare this; the opener process inherits the environment
// through it.
extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxURLLength = 4096;

struct AppState {
    std::mutex mutex;
    Application* instance = nullptr;
    GLContextAttrs glAttrs;
};

// A function-local static is built on first use, so an Application constructed during static
// initialisation still finds a live mutex.
AppState& appState()
{
    static AppState s;
    return s;
}

struct URLState {
    std::mutex mutex;
    bool enabled = false;
    std::string program = "xdg-open";
    std::vector<pid_t> openers;

    // The environment is read once, on first use, and only the exact value "1" switches opening
    // on. A later setURLOpening() overrides it.
    URLState()
    {
        const char* env = std::getenv("BRIDAL_OPEN_URLS");
        enabled = env && std::string_view(env) == "1";
    }
};

URLState& urlState()
{
    static URLState s;
    return s;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// An http or https link with a host part and nothing that a terminal, a log or an
// opener program could take for something else.
bool isOpenableLink(std::string_view url)
{
    if (url.size() > kMaxURLLength) return false;
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest == url.size() || url[rest] == '/') return false;
    // The unsigned cast keeps bytes from 0x80 up from turning negative and being mistaken for
    // control characters.
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

// The caller must hold the state's mutex. With wait set, this blocks until each listed child has
// ended.
void reapLocked(URLState& s, bool wait)
{
    auto it = s.openers.begin();
    while (it != s.openers.end()) {
        int status = 0;
        // Zero comes back only under WNOHANG and means the child is still running, so it stays
        // listed. An interrupted wait is retried on the same child; a collected child, or another
        // error such as no such child, drops the entry.
        const pid_t r = ::waitpid(*it, &status, wait ? 0 : WNOHANG);
        if (r == 0) {
            ++it;
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        it = s.openers.erase(it);
    }
}

}  // namespace

Application::Application()
{
    AppState& s = appState();
    std::lock_guard lock(s.mutex);
    s.instance = this;
}

Application::~Application()
{
    AppState& s = appState();
    std::lock_guard lock(s.mutex);
    // An older object destroyed after a newer one was built must not clear the newer one's
    // registration.
    if (s.instance == this) s.instance = nullptr;
}

Application* Application::getInstance()
{
    AppState& s = appState();
    std::lock_guard lock(s.mutex);
    return s.instance;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs)
{
    AppState& s = appState();
    std::lock_guard lock(s.mutex);
    s.glAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs()
{
    AppState& s = appState();
    std::lock_guard lock(s.mutex);
    return s.glAttrs;
}

GLContextAttrs Application::prepareGLContextAttrs()
{
    // The hook runs without the lock held, because it is expected to call setGLContextAttrs(),
    // which takes the same non-recursive mutex.
    initGLContextAttrs();
    return getGLContextAttrs();
}

bool Application::launch()
{
    if (launched_) {
        logf(LogLevel::Warning, "app", "launch delivered twice; the application is already running");
        return launchResult_;
    }
    // Set before the hook, so a launch() made from inside it cannot run it again; such a nested
    // call returns the initial false. The flag also stays set when the hook reports failure.
    launched_ = true;
    launchResult_ = applicationDidFinishLaunching();
    if (!launchResult_) logf(LogLevel::Error, "app", "the application's launch handler reported failure");
    return launchResult_;
}

void Application::enterBackground()
{
    if (!launched_ || inBackground_) return;
    inBackground_ = true;
    // The hook comes before the flush so that settings it stores are written out too.
    applicationDidEnterBackground();
    UserDefault::getInstance()->flush();
}

void Application::enterForeground()
{
    if (!launched_ || !inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

void Application::setURLOpening(bool enabled, std::string program)
{
    URLState& s = urlState();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
    s.program = std::move(program);
}

bool Application::isURLOpeningEnabled()
{
    URLState& s = urlState();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

// The lock is held for the whole wait, so openURL() on another thread blocks until the openers
// have ended.
void Application::reapURLOpeners(bool wait)
{
    URLState& s = urlState();
    std::lock_guard lock(s.mutex);
    reapLocked(s, wait);
}

bool Application::openURL(const std::string& url)
{
    URLState& s = urlState();
    std::unique_lock lock(s.mutex);
    reapLocked(s, false);
    if (!isOpenableLink(url)) {
        // Logging and tracing happen after the unlock. The refused link is escaped because it may
        // contain control bytes.
        lock.unlock();
        logf(LogLevel::Warning, "app", "openURL refused \"%s\": only http and https links are opened",
             jsonEscape(url).c_str());
        Trace::emit("url", {{"url", url}, {"opened", false}});
        return false;
    }
    // With opening off, an acceptable link still returns true, while the trace records opened as
    // false.
    if (!s.enabled) {
        lock.unlock();
        logf(LogLevel::Info, "app", "openURL %s (recorded only; BRIDAL_OPEN_URLS=1 opens links)",
             url.c_str());
        Trace::emit("url", {{"url", url}, {"opened", false}});
        return true;
    }
    // argv: the program and the link, nothing else; posix_spawnp runs no shell.
    std::string program = s.program;
    // argv needs writable strings, hence the copies; the program's copy also stays valid for
    // logging after the unlock.
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno. Zero means that the
    // process was created, not that the link was shown.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error == 0) s.openers.push_back(pid);
    lock.unlock();
    if (error != 0) {
        logf(LogLevel::Error, "app", "openURL %s: cannot start %s: %s", url.c_str(), program.c_str(),
             std::strerror(error));
    } else {
        logf(LogLevel::Info, "app", "openURL %s (handed to %s)", url.c_str(), program.c_str());
    }
    Trace::emit("url", {{"url", url}, {"opened", error == 0}});
    return error == 0;
}

}  // namespace engine
