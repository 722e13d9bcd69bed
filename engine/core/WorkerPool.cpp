/*
 * Runs posted jobs on threads created as the queue needs them. One mutex guards the queue, the
 * thread list and the stop flag; workers sleep on `wake_` until there is a job or the pool stops.
 */
#include "engine/core/WorkerPool.hpp"

#include <algorithm>

namespace engine {

WorkerPool& WorkerPool::shared()
{
    // Leave a core to the engine thread (and the rasteriser's own threads the rest).
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count of 0 gives 1 thread, 4 cores give 3, and 16 give 4.
    static WorkerPool pool(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) : threadCount_(std::max(threads, 1u)) {}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkerPool::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Adds at most one thread per post; it waits for this lock before taking a job.
        if (threads_.size() < threadCount_ && threads_.size() < jobs_.size())
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked so that other workers and post can go on. An exception leaving the job
        // would end the process.
        job();
    }
}

}  // namespace engine
