#pragma once

#include <memory>
#include <utility>

namespace engine {

// Callbacks that outlive their owner safely: an owner keeps a Lifeline among its members and wraps
// each callback it hands out (an HTTP completion, a call from another thread's queue) with guard().
// Once the owner, and so its Lifeline, is gone, a guarded callback does nothing. Main thread only:
// the test and the call must not race with the owner's destruction.
class Lifeline {
public:
    Lifeline() = default;
    // A copied owner is a different owner: it gets a lifeline of its own.
    Lifeline(const Lifeline&) : Lifeline() {}
    Lifeline& operator=(const Lifeline&) { return *this; }

    template <typename Function>
    auto guard(Function function) const {
        return [alive = std::weak_ptr<const char>(token_), function = std::move(function)](auto&&... args) {
            if (alive.lock()) function(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace engine
