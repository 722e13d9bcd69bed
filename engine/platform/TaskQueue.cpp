/*
 * Holds posted closures under one mutex until the draining thread swaps the whole vector out and
 * runs it. Draining and clearing both empty the queue by such a swap, so neither a task nor the
 * destructor of its captures runs with the mutex held, and either may call post() again without
 * deadlock.
 */
#include "engine/platform/TaskQueue.hpp"

#include "engine/core/Log.hpp"

#include <exception>
#include <utility>

namespace engine {

TaskQueue* TaskQueue::getInstance()
{
    static TaskQueue instance;
    return &instance;
}

void TaskQueue::post(Task task)
{
    // Calling an empty std::function throws bad_function_call, so one is dropped here instead of
    // failing in drain().
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

std::size_t TaskQueue::drain()
{
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (Task& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            logf(LogLevel::Error, "tasks", "a posted task threw: %s", e.what());
        } catch (...) {
            logf(LogLevel::Error, "tasks", "a posted task threw a non-standard exception");
        }
    }
    return batch.size();
}

std::size_t TaskQueue::size() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void TaskQueue::clear()
{
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
    }
    // The tasks' captures are destroyed here, outside the lock.
}

}  // namespace engine
