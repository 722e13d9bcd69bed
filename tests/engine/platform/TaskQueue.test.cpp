/*
 * Pins the contract of TaskQueue: tasks may be posted from any thread, and drain runs the waiting
 * ones on the calling thread in posting order and returns how many it ran. Each test has its own
 * queue, so no state is shared between them.
 */
#include "engine/platform/TaskQueue.hpp"

#include "engine/core/Log.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::TaskQueue;

TEST(TaskQueueTest, DrainRunsWhatWasPostedBeforeInOrder)
{
    TaskQueue queue;
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i)
        queue.post([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(TaskQueueTest, TaskPostedWhileDrainingRunsOnTheNextDrain)
{
    TaskQueue queue;
    std::vector<int> ran;
    // Posting from inside a running task must neither block nor lengthen the current drain;
    // otherwise a task that reposts itself would keep drain from returning.
    queue.post([&] {
        ran.push_back(1);
        queue.post([&] { ran.push_back(2); });
    });
    queue.drain();
    EXPECT_EQ(ran, std::vector<int>{1});
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(TaskQueueTest, ThrowingTaskIsLoggedAndTheRestStillRun)
{
    TaskQueue queue;
    engine::LogCapture log;
    int ran = 0;
    // The exception must stop inside drain, or the second task would never run.
    queue.post([] { throw std::runtime_error("bad callback"); });
    queue.post([&] { ++ran; });
    queue.drain();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.count("bad callback"), 1u);
}

TEST(TaskQueueTest, ClearDropsPendingTasks)
{
    TaskQueue queue;
    int ran = 0;
    queue.post([&] { ++ran; });
    queue.clear();
    queue.drain();
    EXPECT_EQ(ran, 0);
}

// Several threads post while the engine thread drains: every task runs exactly once
// on the draining thread, and each poster's tasks keep their order.
TEST(TaskQueueTest, TasksFromManyThreadsRunOnceEachInPostingOrderPerThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    TaskQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    const std::thread::id drainer = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    std::atomic<int> finished{0};

    std::vector<std::thread> posters;
    posters.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != drainer) ++wrongThread;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
            // Raised after the thread's last post, so a full count means that nothing more will
            // arrive.
            ++finished;
        });
    }
    // Draining while the threads still post makes the two overlap, which is the case under test.
    while (finished.load() < kThreads)
        queue.drain();
    for (std::thread& p : posters)
        p.join();
    // Tasks posted after the loop's last drain are still waiting here.
    queue.drain();

    EXPECT_EQ(wrongThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        const std::vector<int>& s = seen[static_cast<std::size_t>(t)];
        // A wrong size means lost or repeated tasks; the loop below then checks the order, 0 to
        // 1999.
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(s[static_cast<std::size_t>(i)], i) << "thread " << t;
    }
}

}  // namespace
