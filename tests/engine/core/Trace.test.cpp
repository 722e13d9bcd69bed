/*
 * Checks the text form of trace events: field order, nested lists, string escapes and numbers.
 */
#include "engine/core/Trace.hpp"

#include <gtest/gtest.h>

TEST(Trace, EventsSerialiseAsOneJsonLineWithTimeFirst)
{
    engine::TraceCapture capture;
    engine::Trace::emit(
        "java", {{"role", "activity"},
                 {"method", "showBanner"},
                 {"args", engine::TraceValue::makeList({std::int64_t{1}, std::string("a\"b"), 0.5, true})}});
    const auto events = capture.events("java");
    ASSERT_EQ(events.size(), 1u);
    // The time is not one of the emitted fields; it is passed in when the event is turned into
    // text, and leads the line.
    const double t = 1.25;
    EXPECT_EQ(engine::toJson(events[0], &t),
              R"({"t":1.25,"ev":"java","role":"activity","method":"showBanner","args":[1,"a\"b",0.5,true]})");
    EXPECT_EQ(events[0].fieldText("method"), "showBanner");
    EXPECT_EQ(events[0].fieldText("missing"), "");
}

TEST(Trace, ControlCharactersAreEscapedAndUtf8PassesThrough)
{
    EXPECT_EQ(engine::jsonEscape("a\nb\x01\xc2\x92"), "a\\nb\\u0001\xc2\x92");
    struct Case {
        double value;
        const char* json;
    };
    // Numbers use short text that keeps their value: 10.0 loses its fraction and 1e20 keeps an
    // exponent.
    const Case cases[] = {{0.1, "0.1"},         {10.0, "10"},
                          {1024.0, "1024"},     {-0.5, "-0.5"},
                          {100000.0, "100000"}, {16.666666666666668, "16.666666666666668"},
                          {1e20, "1e+20"},      {0.0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::toJson(engine::TraceScalar{c.value}), c.json) << c.value;
}
