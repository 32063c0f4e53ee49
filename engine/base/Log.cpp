/*
 * Formats the line before taking the lock, then passes it to the installed sink, or to stderr with
 * a newline added. One mutex guards the sink slot, so a sink cannot be swapped while it handles a
 * line.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/base/StringUtils.h"

namespace engine {
namespace {
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatStringV(format, args);
    va_end(args);
    std::lock_guard lock(sinkMutex());
    // The sink runs with the mutex held, so it must not call log() or setLogSink() itself.
    if (sinkSlot()) {
        sinkSlot()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

}  // namespace engine
