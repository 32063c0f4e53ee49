#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line. Goes to stderr unless a sink is installed (tests capture lines this way).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Returns the previous sink; an empty sink restores stderr.
LogSink setLogSink(LogSink sink);

}  // namespace engine
