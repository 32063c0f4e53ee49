/*
 * Swaps the log sink for one that appends to a vector, lets tests search that vector by substring,
 * and reinstalls the sink it was handed when the object goes.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

// Collects the log lines written during its lifetime instead of printing them.
class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { setLogSink(std::move(previous_)); }
    // The installed sink captures this, so a copied object would leave it writing to the wrong
    // one.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines holding the fragment.
    int count(const std::string& fragment) const {
        int found = 0;
        for (const std::string& line : lines_)
            found += line.find(fragment) != std::string::npos ? 1 : 0;
        return found;
    }
    bool saw(const std::string& fragment) const { return count(fragment) > 0; }
    void clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace engine::testing
