#include "engine/base/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
// Never destroyed: threads of the platform (Java, HTTP) may still post while the process exits.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};
Queue& queue() {
    static Queue* instance = new Queue();
    return *instance;
}
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(queue().mutex);
    queue().tasks.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue().mutex);
        batch.swap(queue().tasks);
    }
    for (auto& task : batch)
        task();
}

std::size_t MainThreadQueue::pendingCount() {
    std::lock_guard lock(queue().mutex);
    return queue().tasks.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(queue().mutex);
    queue().tasks.clear();
}

}  // namespace engine
