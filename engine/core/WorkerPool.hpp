#pragma once
// A few threads that run jobs posted from the engine thread, for work that touches no engine
// object: decoding the pictures a new scene asks for, each on its own core. Jobs run in the
// order they were posted as threads come free; a job must not log, report trace events or
// touch the scene graph (hand its result back and let the engine thread do that).
//
// The threads start with the first job. Destroying the pool runs the jobs still queued, then
// joins the threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
  public:
    // The process's pool: one thread fewer than the machine has cores, 1 to 4.
    static WorkerPool& shared();

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    unsigned getThreadCount() const { return threadCount_; }

  private:
    void run();

    unsigned threadCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
