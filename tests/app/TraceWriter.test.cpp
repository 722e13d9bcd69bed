/*
 * Checks the writer that stores trace events and log lines as JSON lines stamped with the time.
 * Once installed it receives both kinds, numbers nothing itself but adds the clock's value, and
 * passes each event to an optional observer. Uninstalling or destroying it returns the sinks to
 * their earlier owner. Tests that read the file let the writer go out of scope first, so that the
 * output is complete.
 */
#include "app/TraceWriter.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as written, so the comparison covers the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class TraceWriterTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and the test name make the path unique, so tests running side by side do
        // not overwrite each other's trace.
        path_ = std::filesystem::temp_directory_path() /
                ("bridal-trace-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove(path_);
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::filesystem::path path_;
};

TEST_F(TraceWriterTest, WritesEventsAndLogLinesWithTheTimeFirst)
{
    double now = 0.0;
    {
        TraceWriter writer;
        ASSERT_TRUE(writer.open(path_.string()));
        // The clock captures now by reference and is asked again for each event, so changing the
        // variable moves the time. The variable is declared outside the block and outlives the
        // writer.
        writer.setClock([&] { return now; });
        // Limits only what is echoed. The debug line below must still reach the file.
        writer.setEchoLevel(engine::LogLevel::Error);
        writer.install();
        // 1/60 is 0.01666..., which rounds to 0.016667 at six decimals.
        now = 1.0 / 60.0;
        engine::Trace::emit("scene", {{"class", "SplashScreen"}});
        now = 0.1 + 0.2;  // 0.30000000000000004 is written as 0.3
        engine::logf(engine::LogLevel::Debug, "main", "hello %d", 7);
    }
    EXPECT_EQ(readFile(path_),
              "{\"t\":0.016667,\"ev\":\"scene\",\"class\":\"SplashScreen\"}\n"
              "{\"t\":0.3,\"ev\":\"log\",\"tag\":\"main\",\"level\":\"debug\",\"msg\":\"hello 7\"}\n");
}

TEST_F(TraceWriterTest, GivesTheSinksBackWhenDestroyed)
{
    engine::TraceCapture capture;
    {
        TraceWriter writer;
        // Installed without an open file: the writer still takes over the sink, so the capture
        // misses this event and sees only the one sent after the block.
        writer.install();
        engine::Trace::emit("url", {{"url", "https://example.org"}});
    }
    engine::Trace::emit("url", {{"url", "https://example.com"}});
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0].fieldText("url"), "https://example.com");
}

TEST_F(TraceWriterTest, ObserverSeesEveryEventWithItsTime)
{
    std::vector<std::pair<std::string, double>> seen;
    TraceWriter writer;
    writer.setClock([] { return 2.5; });
    writer.setObserver([&](const engine::TraceEvent& e, double t) { seen.emplace_back(e.ev, t); });
    // A log line reaches the observer as an event named "log", so two events are seen. The list is
    // declared before the writer because the observer keeps a reference to it.
    writer.install();
    engine::Trace::emit("fault", {{"what", "x"}});
    engine::log("a line");
    writer.uninstall();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, double>{"fault", 2.5}));
    EXPECT_EQ(seen[1].first, "log");
}

TEST_F(TraceWriterTest, EventsFromOtherThreadsAreWholeLines)
{
    {
        TraceWriter writer;
        ASSERT_TRUE(writer.open(path_.string()));
        // No clock is set, so every line carries time 0 and can be compared with one fixed text.
        writer.install();
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([] {
                for (int n = 0; n < 200; ++n)
                    engine::Trace::emit("java", {{"method", "PauseView"}});
            });
        // All threads must be joined before the count is read: 4 threads with 200 events each make
        // 800.
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(writer.getLineCount(), 800u);
    }
    std::istringstream lines(readFile(path_));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Lines mixed together by two threads would differ from this text, and lost ones would
        // show in the count.
        EXPECT_EQ(line, "{\"t\":0,\"ev\":\"java\",\"method\":\"PauseView\"}");
        ++count;
    }
    EXPECT_EQ(count, 800);
}

TEST_F(TraceWriterTest, UnwritableFileIsRefused)
{
    TraceWriter writer;
    EXPECT_FALSE(writer.open("/nonexistent-dir/bridal/trace.jsonl"));
}

TEST(TraceWriterTime, RoundsToMicroseconds)
{
    struct Case {
        double in, out;
    } cases[] = {
        {0.0, 0.0}, {-0.0000001, 0.0}, {1.0 / 60.0, 0.016667}, {0.1 + 0.2, 0.3}, {59.999999999, 60.0}};
    for (const Case& c : cases)
        EXPECT_EQ(TraceWriter::roundTime(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace host
