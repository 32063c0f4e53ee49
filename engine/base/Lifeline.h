#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

// Callbacks that outlive their owner safely: an owner keeps a Lifeline among its members and wraps
// each callback it hands out (an action's call, a button's handler, an HTTP completion, a call
// from another thread's queue) with guard(). Once the owner, and so its Lifeline, is gone, a
// guarded callback does nothing but log one line naming the owner, and answers a value-initialised
// result. Main thread only: the test and the call must not race with the owner's destruction.
class Lifeline {
public:
    // The owner's name, for the log line; it must outlive every guarded callback (a literal does).
    explicit Lifeline(const char* owner) : owner_(owner) {}
    // A copied owner is a different owner: it gets a lifeline of its own.
    Lifeline(const Lifeline& other) : Lifeline(other.owner_) {}
    Lifeline& operator=(const Lifeline&) { return *this; }

    template <typename Function>
    auto guard(Function function) const {
        return [alive = std::weak_ptr<const char>(token_), owner = owner_,
                function = std::move(function)](auto&&... args) {
            using Result = decltype(function(std::forward<decltype(args)>(args)...));
            if (alive.expired()) {
                log("lifeline: a call-back into %s came after it was gone and did nothing", owner);
                if constexpr (std::is_void_v<Result>) {
                    return;
                } else {
                    return Result{};
                }
            }
            return function(std::forward<decltype(args)>(args)...);
        };
    }

private:
    const char* owner_;
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace engine
