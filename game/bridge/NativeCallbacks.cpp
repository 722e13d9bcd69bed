/*
 * Packs incoming values into closures that own them and posts these to the engine's task queue, so
 * the globals are written on the thread that reads them and need no lock here. A callback
 * therefore returns before its value is stored. The two image-list callbacks share storeLists(),
 * which logs and then stores, and ScaleMyView() reads its number with leadingInteger(). The
 * sign-in and sign-out callbacks do nothing.
 */
#include "game/bridge/NativeCallbacks.hpp"

#include "engine/core/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/TaskQueue.hpp"
#include "engine/platform/jni/JniHelper.hpp"

#include "game/bridge/BridgeConfig.hpp"
#include "game/bridge/Globals.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kTag = "bridge";

void onEngineThread(engine::TaskQueue::Task task) { engine::TaskQueue::getInstance()->post(std::move(task)); }

// The leading decimal integer of `text` (blanks and a sign may lead; 0 without digits), or
// nothing when it does not fit an int.
std::optional<int> leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // The range from tab to carriage return covers the five control characters that count as
    // blanks, whatever the locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    // Consumes one sign at most, so "+-5" stops at the minus and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    // One above the largest int, 2147483648, because that magnitude is still valid after a minus
    // sign.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    // Stops at the first character that is not a digit, so "12px" gives 12. Testing after each
    // digit keeps the value at or below 21474836489, far inside 64 bits, however long the text is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) return std::nullopt;
    }
    if (negative) value = -value;
    // Settles the one magnitude the loop lets through for both signs: "-2147483648" is accepted
    // and "2147483648" is refused.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

// How a list callback names its lines and where it stores.
struct ListStore {
    std::vector<std::string>* paths;
    std::vector<std::string>* links;
    const char* pathLabel;  // each path's line is the label followed by the path
    const char* linkLabel;
    bool markAfterLinks;  // writes "img Path 2" after the links
};

// Replaces both lists completely, so an empty argument clears the old content. The logging comes
// first because the lists are moved away at the end. Their lengths are not compared, so a reader
// must not assume that each path has a link.
void storeLists(const ListStore& store, std::vector<std::string> paths, std::vector<std::string> links)
{
    engine::logf(engine::LogLevel::Debug, kTag, "img Path");
    for (const std::string& p : paths)
        engine::Log::write(engine::LogLevel::Debug, kTag, store.pathLabel + p);
    engine::logf(engine::LogLevel::Debug, kTag, "img Path 1");
    for (const std::string& l : links)
        engine::Log::write(engine::LogLevel::Debug, kTag, store.linkLabel + l);
    if (store.markAfterLinks) engine::logf(engine::LogLevel::Debug, kTag, "img Path 2");
    engine::logf(engine::LogLevel::Debug, kTag, "img Path over");
    *store.paths = std::move(paths);
    *store.links = std::move(links);
}

}  // namespace

void NativeCallbacks::getMorePath(std::string path)
{
    onEngineThread([path = std::move(path)] {
        MoreAppPath = path;
        engine::logf(engine::LogLevel::Debug, kTag, "MoreAppBTNImgPath : %s", MoreAppPath.c_str());
        engine::logf(engine::LogLevel::Debug, kTag, "img Path 1");
    });
}

void NativeCallbacks::isMoreAppShowFromService(bool show)
{
    // Without the leading colons the name would mean this member function instead of the variable.
    onEngineThread([show] { ::isMoreAppShowFromService = show; });  // the global of that name
}

void NativeCallbacks::isshowFullAdAtLevelScreenFromService(bool show)
{
    onEngineThread([show] { ::isshowFullAdAtLevelScreenFromService = show; });  // the global
}

void NativeCallbacks::FullAdClosedCallback(bool closed)
{
    onEngineThread([closed] { FullAdClosed = closed; });
}

void NativeCallbacks::PauseView()
{
    onEngineThread([] { engine::Director::getInstance()->pause(); });
}

void NativeCallbacks::ResumeView()
{
    // Relies on the queue being served while the director is paused; otherwise this task would
    // never get its turn.
    onEngineThread([] { engine::Director::getInstance()->resume(); });
}

void NativeCallbacks::getMoreAppImgPath(std::vector<std::string> paths, std::vector<std::string> links)
{
    // The lambda is mutable so that the captured lists can be moved on; in a const closure
    // std::move would quietly copy them.
    onEngineThread([paths = std::move(paths), links = std::move(links)]() mutable {
        storeLists({&MoreAppImgPath, &MoreAppImgUrl, "MoreAppImgPath : ", "MoreAppImgPath : ", false},
                   std::move(paths), std::move(links));
    });
}

void NativeCallbacks::getMoreAppBtnImgPath(std::vector<std::string> paths, std::vector<std::string> links)
{
    onEngineThread([paths = std::move(paths), links = std::move(links)]() mutable {
        storeLists(
            {&MoreAppBTNImgPath, &MoreAppBTNImgUrl, "MoreAppBTNImgPath : ", "MoreAppBTNImgUrl : ", true},
            std::move(paths), std::move(links));
    });
}

void NativeCallbacks::getMoreAppExtras(std::vector<int> extras)
{
    onEngineThread([extras = std::move(extras)] {
        engine::logf(engine::LogLevel::Debug, kTag, "img Path");
        for (int e : extras)
            engine::logf(engine::LogLevel::Debug, kTag, "MoreAppExtras : %d", e);
        engine::logf(engine::LogLevel::Debug, kTag, "img Path 2");
        engine::logf(engine::LogLevel::Debug, kTag, "img Path over");
        MoreAppExtras = extras;
        // A rate without its element keeps its value.
        int* const rates[] = {&MoreInterstitialDisplayRate, &MoreInterstitialRefreshRate,
                              &MoreBTNRefreshRate};
        // Bounded by both lengths: {30, 60} sets the first two rates and leaves MoreBTNRefreshRate
        // alone, while a fourth element is found only in MoreAppExtras.
        for (std::size_t i = 0; i < std::size(rates) && i < extras.size(); ++i)
            *rates[i] = extras[i];
    });
}

void NativeCallbacks::InternetTrueCallback()
{
    onEngineThread([] { engine::logf(engine::LogLevel::Debug, kTag, "Internet True Callback"); });
}

void NativeCallbacks::InternetFalseCallback()
{
    onEngineThread([] { engine::logf(engine::LogLevel::Debug, kTag, "Internet False Callback"); });
}

void NativeCallbacks::SignInSuccessfully() {}

void NativeCallbacks::SignOutSuccessfully() {}

void NativeCallbacks::ScaleMyView(std::string value)
{
    onEngineThread([value = std::move(value)] {
        const std::optional<int> n = leadingInteger(value);
        // Tested before any global is written, so a refused number leaves the animation flag and
        // the scale untouched. Text without digits is not refused: it counts as 0 and gives a
        // scale of 1.
        if (!n) {
            engine::logf(engine::LogLevel::Warning, kTag,
                         "ScaleMyView: \"%s\" is outside the int range; the view scale stays %g",
                         value.c_str(), static_cast<double>(ScalePixels));
            return;
        }
        IsScaleWithAnimation = true;
        // Widened before adding, since 2147483647 + 1 would overflow an int. "12" gives 13.
        ScalePixels = static_cast<float>(std::int64_t{*n} + 1);
        // Java is called only when no scene is running at the moment the task runs, not when the
        // callback came in.
        if (!engine::Director::getInstance()->getRunningScene())
            engine::JniHelper::callStaticVoidMethod(JavaClasses::JniCallback, "taskbarRemoveCallback", "()V");
        engine::logf(engine::LogLevel::Debug, kTag, "%d View Scale", *n);
    });
}
