#include "engine/base/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_tasks);
    }
    for (auto& task : batch)
        task();
}

std::size_t MainThreadQueue::pendingCount() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(g_mutex);
    g_tasks.clear();
}

}  // namespace engine
