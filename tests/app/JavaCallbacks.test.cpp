/*
 * Checks calls from Java by name and argument type, and follows the ones that fit into the game's
 * global variables. Arguments are written as JSON and read by the script parser, so they have the
 * same form as in a played script. A call only queues work, and the globals change when the
 * engine's task queue is drained. The queue and the globals outlive a test, so tests that use them
 * clear them first.
 */
#include "app/JavaCallbacks.hpp"

#include "engine/platform/TaskQueue.hpp"

#include "game/bridge/Globals.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

std::vector<ScriptValue> argsOf(const std::string& json)
{
    const Script script = Script::parse("{\"t\":0,\"java\":\"x\",\"args\":" + json + "}");
    EXPECT_EQ(script.events().size(), 1u) << json;
    // The expectation above does not stop the function, so an empty event list must not be
    // indexed.
    return script.events().empty() ? std::vector<ScriptValue>{} : script.events()[0].args;
}

struct CheckCase {
    const char* name;
    const char* args;
    const char* problem;  // "" when the call fits
};

TEST(JavaCallbacks, ChecksNamesAndJavaTypes)
{
    // Null fits a string and also a list, but not a missing argument. 2147483647 is the largest
    // Java int, so 2147483648 and 1.5 are both refused.
    const CheckCase cases[] = {
        {"getMorePath", R"(["/a.png"])", ""},
        {"getMorePath", "[null]", ""},
        {"getMorePath", "[]", "takes 1 argument, not 0"},
        {"getMorePath", "[3]", "must be a string, not 3"},
        {"isMoreAppShowFromService", "[true]", ""},
        {"isMoreAppShowFromService", "[1]", "must be true or false"},
        {"FullAdClosedCallback", "[false]", ""},
        {"PauseView", "[]", ""},
        {"ResumeView", "[1]", "takes 0 arguments, not 1"},
        {"getMoreAppImgPath", R"([["a","b"],["c"]])", ""},
        {"getMoreAppBtnImgPath", R"([null,[]])", ""},
        {"getMoreAppImgPath", R"([["a",1],[]])", "must be a list of strings"},
        {"getMoreAppExtras", "[[1,-2,2147483647]]", ""},
        {"getMoreAppExtras", "[[2147483648]]", "int range"},
        {"getMoreAppExtras", "[[1.5]]", "int range"},
        {"ScaleMyView", R"(["7"])", ""},
        {"InternetTrueCallback", "[]", ""},
        {"SignOutSuccessfully", "[]", ""},
        {"taskbarRemoveCallback", "[]", "unknown Java callback"},
    };
    for (const CheckCase& c : cases) {
        const std::string problem = JavaCallbacks::check(c.name, argsOf(c.args));
        // An empty text is found in any string, so the search below would accept every message.
        // Calls that fit are therefore compared exactly.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.name << c.args;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << c.args << " -> " << problem;
    }
}

// The callback runs on a thread of its own and hands its values to the engine thread.
TEST(JavaCallbacks, CallsReachTheGameAtTheNextDrain)
{
    engine::TaskQueue::getInstance()->clear();
    MoreAppPath.clear();
    MoreAppExtras.clear();
    JavaCallbacks::call("getMorePath", argsOf(R"(["/tmp/more.png"])"));
    JavaCallbacks::call("getMoreAppExtras", argsOf("[[4,5]]"));
    // Still empty, since nothing may touch the globals before the drain. The drain comes straight
    // after and must find both tasks, so call cannot return before its thread has queued them.
    EXPECT_TRUE(MoreAppPath.empty());
    engine::TaskQueue::getInstance()->drain();
    EXPECT_EQ(MoreAppPath, "/tmp/more.png");
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{4, 5}));
}

TEST(JavaCallbacks, CallsThatDoNotFitDoNothing)
{
    engine::TaskQueue::getInstance()->clear();
    JavaCallbacks::call("getMorePath", argsOf("[1]"));
    JavaCallbacks::call("noSuchCallback", argsOf("[]"));
    // A refused call leaves no task at all, not even one that would do nothing.
    EXPECT_EQ(engine::TaskQueue::getInstance()->size(), 0u);
}

}  // namespace
}  // namespace host
