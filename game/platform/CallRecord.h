#pragma once

#include <sstream>
#include <string>
#include <vector>

// The calls a recording stand-in of a platform client received, one line each: the name, then
// every argument after a "|", bools as true/false. Tests read them; the desktop host may print them.
class CallRecord {
public:
    template <typename... Args>
    void add(const char* name, const Args&... args) {
        std::ostringstream line;
        line << std::boolalpha << name;
        ((line << '|' << args), ...);
        lines_.push_back(line.str());
    }

    // The lines since the last take, oldest first.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

private:
    std::vector<std::string> lines_;
};
