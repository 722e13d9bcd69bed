/*
 * Feeds script text, one JSON object to a line, to the parser and checks the two lists it yields:
 * events sorted by time and errors tied to line numbers. A bad line costs only itself, so a script
 * can have both events and errors. Lines can also be rejected after parsing, which moves them from
 * the first list to the second. Loading from a path reports its failures through the same error
 * list.
 */
#include "app/Script.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

TEST(Script, ReadsEveryActionKind)
{
    const Script script = Script::parse(R"({"t":0.5,"touch":"down","id":1,"x":512,"y":384.5}
{"t":1,"key":"back"}
{"t":1.5,"app":"background"}
{"t":2,"java":"getMoreAppExtras","args":[[1,2],"x",true,2.5]}
{"t":3,"screenshot":"end.png"}
)");
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(script.errors().empty()) << script.errorLines().front();
    ASSERT_EQ(script.events().size(), 5u);
    const ScriptEvent& touch = script.events()[0];
    EXPECT_EQ(touch.kind, ScriptEvent::Kind::Touch);
    EXPECT_EQ(touch.phase, TouchPhase::Down);
    EXPECT_EQ(touch.id, 1);
    EXPECT_FLOAT_EQ(touch.x, 512.0f);
    EXPECT_FLOAT_EQ(touch.y, 384.5f);
    // Lines count from 1, which leaves 0 free for errors about the file as a whole.
    EXPECT_EQ(touch.line, 1);
    EXPECT_EQ(script.events()[1].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(script.events()[2].app, AppState::Background);
    const ScriptEvent& java = script.events()[3];
    EXPECT_EQ(java.name, "getMoreAppExtras");
    ASSERT_EQ(java.args.size(), 4u);
    // A list inside the arguments stays one argument and is shown as JSON text, so the four
    // entries here count as four although the first holds two numbers.
    EXPECT_EQ(java.args[0].toJson(), "[1,2]");
    EXPECT_EQ(java.args[1].text, "x");
    EXPECT_TRUE(java.args[2].boolean);
    EXPECT_FALSE(java.args[3].integral);
    EXPECT_EQ(script.events()[4].name, "end.png");
}

TEST(Script, TouchPhasesAndAppStatesByName)
{
    // The four events share time 0, so the indexes below rely on ties keeping the order of the
    // file. The last line has no newline and must still be read.
    const Script script = Script::parse(R"({"t":0,"touch":"move","id":0,"x":1,"y":2}
{"t":0,"touch":"up","id":0,"x":1,"y":2}
{"t":0,"touch":"cancel","id":0,"x":1,"y":2}
{"t":0,"app":"foreground"})");
    ASSERT_EQ(script.events().size(), 4u);
    EXPECT_EQ(script.events()[0].phase, TouchPhase::Move);
    EXPECT_EQ(script.events()[1].phase, TouchPhase::Up);
    EXPECT_EQ(script.events()[2].phase, TouchPhase::Cancel);
    EXPECT_EQ(script.events()[3].app, AppState::Foreground);
}

struct BadLine {
    const char* line;
    const char* message;  // part of the reported message
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// Without it a failing case would be shown as the raw bytes of two pointers instead of the script
// line.
void PrintTo(const BadLine& bad, std::ostream* out) { *out << bad.line; }

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

// Each bad line sits between two good ones: it is reported with its number and left
// out, and the good lines around it still play.
TEST_P(ScriptBadLine, IsReportedWithItsLineNumberAndSkipped)
{
    const std::string text =
        std::string("{\"t\":0,\"key\":\"back\"}\n") + GetParam().line + "\n{\"t\":9,\"key\":\"back\"}\n";
    const Script script = Script::parse(text, "play.jsonl");
    // Exactly one error is expected, so a line must not be reported twice, and the good lines
    // around it must add none.
    ASSERT_EQ(script.errors().size(), 1u);
    EXPECT_EQ(script.errors()[0].line, 2);
    const std::string reported = script.errorLines().front();
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // text starts with the file name and line number.
    EXPECT_EQ(reported.rfind("play.jsonl:2: ", 0), 0u) << reported;
    EXPECT_NE(reported.find(GetParam().message), std::string::npos) << reported;
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[0].line, 1);
    EXPECT_EQ(script.events()[1].line, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLine,
    ::testing::Values(
        BadLine{R"({"t":1,"key":"back")", "not JSON"}, BadLine{"not json at all", "not JSON"},
        BadLine{"[1,2,3]", "not a JSON object"}, BadLine{R"({"key":"back"})", "\"t\" is missing"},
        BadLine{R"({"t":"1","key":"back"})", "\"t\" is not a number"},
        BadLine{R"({"t":-1,"key":"back"})", "\"t\" must be a time"}, BadLine{R"({"t":1})", "no action"},
        BadLine{R"({"t":1,"key":"back","app":"background"})", "both"},
        BadLine{R"({"t":1,"key":"home"})", "not \"back\""},
        BadLine{R"({"t":1,"key":"back","id":3})", "unknown key \"id\""},
        BadLine{R"({"t":1,"app":"sleep"})", "not one of \"background\", \"foreground\""},
        BadLine{R"({"t":1,"touch":"tap","id":0,"x":1,"y":1})", "\"touch\" is \"tap\""},
        BadLine{R"({"t":1,"touch":"down","x":1,"y":1})", "\"id\" is missing"},
        BadLine{R"({"t":1,"touch":"down","id":-1,"x":1,"y":1})", "\"id\" must be a whole number"},
        BadLine{R"({"t":1,"touch":"down","id":1.5,"x":1,"y":1})", "\"id\" must be a whole number"},
        BadLine{R"({"t":1,"touch":"down","id":0,"y":1})", "\"x\" is missing"},
        BadLine{R"({"t":1,"touch":"down","id":0,"x":1,"y":"top"})", "\"y\" is not a number"},
        BadLine{R"({"t":1,"touch":"down","id":0,"x":1e300,"y":1})", "\"x\" is out of range"},
        BadLine{R"({"t":1,"java":""})", "names no callback"},
        BadLine{R"({"t":1,"java":"PauseView","args":3})", "\"args\" is not a list"},
        BadLine{R"({"t":1,"java":"getMorePath","args":[{"a":1}]})", "an argument is an object"},
        BadLine{R"({"t":1,"screenshot":7})", "\"screenshot\" is not a string"},
        // Script times have the range of --seconds.
        BadLine{R"({"t":1000000.5,"key":"back"})", "\"t\" must be a time in seconds from 0 to 1000000"},
        BadLine{R"({"t":3e8,"key":"back"})", "\"t\" must be a time"},
        BadLine{R"({"t":1,"screenshot":"shot\u001b[2J.png"})", "control character"},
        BadLine{R"({"t":1,"screenshot":"a\nb.png"})", "control character"},
        BadLine{R"({"t":1,"screenshot":"a\u0000.png"})", "control character"},
        BadLine{R"({"t":1,"screenshot":"a\u009b.png"})", "control character"}));

TEST(Script, SkipsBlankAndCommentLinesButCountsThem)
{
    const Script script =
        Script::parse("\n# a comment\n   \n{\"t\":1,\"key\":\"back\"}\r\n{\"t\":2,\"bad\":1}");
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.events()[0].line, 4);
    ASSERT_EQ(script.errors().size(), 1u);
    EXPECT_EQ(script.errors()[0].line, 5);
}

// The names spell the order: d at 0, b at 1, then a and c, both at 2 and in the order they were
// written. An unstable sort could give "dbca".
TEST(Script, SortsByTimeKeepingFileOrderForTies)
{
    const Script script = Script::parse(R"({"t":2,"screenshot":"a"}
{"t":1,"screenshot":"b"}
{"t":2,"screenshot":"c"}
{"t":0,"screenshot":"d"})");
    std::string order;
    for (const ScriptEvent& e : script.events())
        order += e.name;
    EXPECT_EQ(order, "dbac");
}

TEST(Script, RejectLeavesTheLineOutAndReportsIt)
{
    Script script = Script::parse("{\"t\":1,\"java\":\"noSuchCallback\"}\n{\"t\":2,\"key\":\"back\"}");
    // Parsing accepts a callback name it does not know, so a caller that knows the names rejects
    // the line afterwards. The 1 is a line number, not an index into the events. No file name was
    // given to parse, hence the "script:" prefix in the report.
    script.reject(1, "unknown Java callback \"noSuchCallback\"");
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.errorLines(),
              std::vector<std::string>{"script:1: unknown Java callback \"noSuchCallback\""});
}

TEST(Script, MissingFileIsOneErrorAndNoEvents)
{
    const Script script = Script::load("/nonexistent/bridal/script.jsonl");
    EXPECT_TRUE(script.events().empty());
    ASSERT_EQ(script.errors().size(), 1u);
    EXPECT_EQ(script.errors()[0].line, 0);
}

// Rejecting every line of a long script at once leaves out exactly those lines, in one pass.
TEST(Script, RejectingManyLinesLeavesOutExactlyThose)
{
    std::string text;
    constexpr int kLines = 20000;
    for (int i = 0; i < kLines; ++i)
        text += "{\"t\":" + std::to_string(i) + ",\"java\":\"noSuchCallback\"}\n";
    Script script = Script::parse(text);
    std::vector<ScriptError> rejected;
    for (int line = 1; line <= kLines; line += 2)
        rejected.push_back({line, "unknown"});
    script.reject(std::move(rejected));
    ASSERT_EQ(script.events().size(), std::size_t{kLines / 2});
    for (const ScriptEvent& e : script.events())
        EXPECT_EQ(e.line % 2, 0) << e.line;
    EXPECT_EQ(script.errors().size(), std::size_t{kLines / 2});
}

// What is not a regular file is refused without reading it (a FIFO with no writer would block,
// an endless device would fill memory), with the reason and the file in the error.
TEST(Script, WhatIsNotARegularFileIsRefusedWithoutBlocking)
{
    // The process id keeps the name unique, as mkfifo fails when the path already exists.
    const std::string fifo = ::testing::TempDir() + "script-" + std::to_string(::getpid()) + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const Script script = Script::load(path);
        ASSERT_EQ(script.errors().size(), 1u) << path;
        EXPECT_NE(script.errors()[0].message.find("script is not a regular file: \"" + path + "\""),
                  std::string::npos)
            << script.errors()[0].message;
    }
    ::unlink(fifo.c_str());
}

TEST(Script, StringArgumentsAreEscapedWhenShown)
{
    // In the raw string the JSON escapes are still undecoded. Parsing turns them into six
    // characters: a, a quote, b, a backslash, c and a newline. Showing the argument escapes them
    // again and adds the outer quotes, giving back the text of the script.
    const Script script = Script::parse(R"({"t":0,"java":"getMorePath","args":["a\"b\\c\n"]})");
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.events()[0].args[0].text, "a\"b\\c\n");
    EXPECT_EQ(script.events()[0].args[0].toJson(), R"("a\"b\\c\n")");
}

}  // namespace
}  // namespace host
