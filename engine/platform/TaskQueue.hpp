#pragma once
// Work handed to the engine thread from any other thread (the Java part's
// callbacks, loaders). post() may be called from any thread at any time; drain()
// runs on the engine thread, at the start of every frame whether the director is
// paused or not. A task is copied into the queue with everything it needs: it must
// not refer to stack data of the posting thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
  public:
    using Task = std::function<void()>;

    // The process-wide queue that the director drains every frame.
    static TaskQueue* getInstance();

    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void post(Task task);

    // Runs, in posting order, every task posted before the call. Tasks posted while
    // draining (also by a running task) wait for the next drain. A task that throws
    // is reported with one log line and the others still run. Returns how many ran.
    std::size_t drain();

    std::size_t size() const;
    // Drops every pending task without running it.
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

}  // namespace engine
