/*
 * Answers draws from a queue of scripted values first and from a seeded generator once the queue
 * is empty. One mutex guards both. Seeding leaves the queue alone, and a scripted draw does not
 * advance the generator.
 */
#include "engine/base/Random.h"

#include <array>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// Additive lagged-Fibonacci generator r[i] = r[i-3] + r[i-31], output r[i] >> 1, seeded through a
// Lehmer sequence and warmed up by 310 steps.
class Generator {
public:
    Generator() { seed(1); }

    void seed(unsigned value) {
        std::array<int32_t, 34> r{};
        // Zero would stay zero through every multiplication below, so seed 0 gives the sequence of
        // seed 1.
        r[0] = static_cast<int32_t>(value == 0 ? 1 : value);
        for (int i = 1; i < 31; ++i) {
            int64_t v = (16807LL * r[i - 1]) % 2147483647;
            // A seed above 2147483647 turns negative in the cast, and % keeps the sign; adding the
            // modulus brings the value back into range.
            if (v < 0) v += 2147483647;
            r[i] = static_cast<int32_t>(v);
        }
        for (int i = 31; i < 34; ++i)
            r[i] = r[i - 31];
        for (int i = 0; i < 34; ++i)
            ring_[i] = static_cast<uint32_t>(r[i]);
        index_ = 34;
        for (int i = 34; i < 344; ++i)
            step();
    }

    // Dropping the lowest bit leaves 31 bits, so the result is never negative.
    int next() { return static_cast<int>(step() >> 1); }

private:
    uint32_t step() {
        // The first step has index_ 34: it adds slots 3 and 31 and overwrites slot 0, which is 34
        // steps old and no longer needed.
        uint32_t v = ring_[(index_ - 31) % kSize] + ring_[(index_ - 3) % kSize];
        ring_[index_ % kSize] = v;
        ++index_;
        return v;
    }

    static constexpr uint32_t kSize = 34;
    std::array<uint32_t, kSize> ring_{};
    uint32_t index_ = 0;
};

std::mutex g_mutex;
Generator g_generator;
std::deque<int> g_script;

}  // namespace

int Random::next() {
    std::lock_guard lock(g_mutex);
    if (!g_script.empty()) {
        int draw = g_script.front();
        g_script.pop_front();
        return draw;
    }
    return g_generator.next();
}

void Random::seed(unsigned value) {
    std::lock_guard lock(g_mutex);
    g_generator.seed(value);
}

void Random::script(std::vector<int> draws) {
    std::lock_guard lock(g_mutex);
    g_script.insert(g_script.end(), draws.begin(), draws.end());
}

std::size_t Random::scriptedLeft() {
    std::lock_guard lock(g_mutex);
    return g_script.size();
}

void Random::clearScript() {
    std::lock_guard lock(g_mutex);
    g_script.clear();
}

}  // namespace engine
