/*
 * Checks trace events on their way from Trace::emit through a TraceCapture to JSON text. A capture
 * receives the events emitted while it is the innermost one, stamps each with its clock, and
 * answers queries by event name or field. Like log captures, these nest, and the previous sink
 * returns when the inner one is destroyed.
 */
#include "engine/core/Trace.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Trace, EventsSerialiseAsOneJsonLineWithTimeFirst)
{
    engine::TraceCapture capture;
    engine::Trace::emit(
        "java", {{"role", "activity"},
                 {"method", "showBanner"},
                 {"args", engine::TraceValue::makeList({std::int64_t{1}, std::string("a\"b"), 0.5, true})}});
    const auto events = capture.events("java");
    ASSERT_EQ(events.size(), 1u);
    // Passed by pointer beside the event, and written ahead of the event name.
    const double t = 1.25;
    EXPECT_EQ(engine::toJson(events[0], &t),
              R"({"t":1.25,"ev":"java","role":"activity","method":"showBanner","args":[1,"a\"b",0.5,true]})");
    EXPECT_EQ(events[0].fieldText("method"), "showBanner");
    // A field that is absent reads as empty text, so this alone cannot tell it from an empty one.
    EXPECT_EQ(events[0].fieldText("missing"), "");
}

TEST(Trace, ControlCharactersAreEscapedAndUtf8PassesThrough)
{
    EXPECT_EQ(engine::jsonEscape("a\nb\x01\xc2\x92"), "a\\nb\\u0001\xc2\x92");
    struct Case {
        double value;
        const char* json;
    };
    // Numbers take the shortest text that reads back as the same double: 10.0 loses its fraction,
    // while 16.666666666666668 needs all its digits.
    const Case cases[] = {{0.1, "0.1"},         {10.0, "10"},
                          {1024.0, "1024"},     {-0.5, "-0.5"},
                          {100000.0, "100000"}, {16.666666666666668, "16.666666666666668"},
                          {1e20, "1e+20"},      {0.0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::toJson(engine::TraceScalar{c.value}), c.json) << c.value;
}

TEST(Trace, CaptureStampsEachEventWithItsClockAndFindsByField)
{
    double clock = 0.5;
    // The clock is captured by reference, so each assignment below sets the time for the events
    // emitted after it.
    engine::TraceCapture capture([&clock] { return clock; });
    engine::Trace::emit("java", {{"method", "showBanner"}});
    clock = 1.5;
    engine::Trace::emit("audio", {{"op", "playEffect"}, {"file", "a.mp3"}});
    engine::Trace::emit("java", {{"method", "hideBanner"}});
    clock = 2.0;
    engine::Trace::emit("audio", {{"op", "stopEffect"}, {"file", "a.mp3"}});
    engine::Trace::emit("replace", {{"class", "LevelScreen"}});

    const auto banner = capture.java("hideBanner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].time, 1.5);
    EXPECT_EQ(capture.javaMethods(), (std::vector<std::string>{"showBanner", "hideBanner"}));
    EXPECT_EQ(capture.javaMethods(1), std::vector<std::string>{"hideBanner"});
    // The stop of the same file is no play.
    const auto plays = capture.played("a.mp3");
    ASSERT_EQ(plays.size(), 1u);
    // The play was emitted at 1.5 and the stop at 2.0, so the time confirms which one was found.
    EXPECT_EQ(plays[0].time, 1.5);
    ASSERT_EQ(capture.replaces().size(), 1u);
    EXPECT_EQ(capture.replaces()[0].time, 2.0);
    EXPECT_EQ(capture.events().size(), 5u);
    capture.clear();
    EXPECT_TRUE(capture.events().empty());
}

TEST(Trace, CaptureWithoutAClockStampsZeroAndRestoresTheSinkBefore)
{
    engine::TraceCapture outer;
    {
        engine::TraceCapture inner;
        engine::Trace::emit("java", {{"method", "a"}});
        ASSERT_EQ(inner.find("java").size(), 1u);
        EXPECT_EQ(inner.find("java")[0].time, 0.0);
    }
    engine::Trace::emit("java", {{"method", "b"}});
    // The event "a" went to the inner capture alone.
    EXPECT_EQ(outer.javaMethods(), std::vector<std::string>{"b"});
}
