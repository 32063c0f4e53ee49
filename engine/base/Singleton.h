#pragma once

#include <type_traits>

#include "engine/base/Ref.h"

namespace engine {

// Process-wide instances made on first use. Each one that is made registers how it goes, and
// destroyAllSingletons() ends every one still alive, the newest first, so that one which leans on
// an older one while it goes still finds it. The test driver calls it before and after every test,
// so nothing a test leaves behind reaches the next one, however many singletons there are.
// Main thread only.

void registerSingleton(void (*destroy)());
// A singleton destroyed on its own takes itself off the list.
void unregisterSingleton(void (*destroy)());
void destroyAllSingletons();

// The one instance of T. A class with a private constructor or destructor names Singleton<T> a
// friend; one derived from Ref is released rather than deleted, so a request still under way that
// retains it keeps it alive.
template <typename T>
class Singleton {
public:
    // The instance, made by make() (which returns a new T*) on the first call.
    template <typename Make>
    static T* get(Make make) {
        if (!instance_) {
            instance_ = make();
            registerSingleton(&Singleton::destroy);
        }
        return instance_;
    }
    static T* get() {
        return get([] { return new T(); });
    }
    // The instance if it has been made, else null; makes nothing.
    static T* find() { return instance_; }
    // The next get makes a fresh instance. While it goes, get and find still answer the instance
    // going, so that what its destructor ends (a scene's nodes, for one) can still reach it. A
    // Ref-counted one that a holder keeps alive outlives this call, no longer the instance.
    static void destroy() {
        T* instance = instance_;
        if (!instance || destroying_) return;
        destroying_ = true;
        unregisterSingleton(&Singleton::destroy);
        if constexpr (std::is_base_of_v<Ref, T>) {
            instance->release();
        } else {
            delete instance;
        }
        instance_ = nullptr;
        destroying_ = false;
    }

private:
    static inline T* instance_ = nullptr;
    static inline bool destroying_ = false;
};

}  // namespace engine
