#include "engine/base/Singleton.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Never destroyed itself: singletons may still be ended from static destructors at exit.
std::vector<void (*)()>& registered() {
    static auto* list = new std::vector<void (*)()>();
    return *list;
}

}  // namespace

void registerSingleton(void (*destroy)()) {
    registered().push_back(destroy);
}

void unregisterSingleton(void (*destroy)()) {
    auto& list = registered();
    auto found = std::find(list.rbegin(), list.rend(), destroy);
    if (found != list.rend()) list.erase(std::next(found).base());
}

void destroyAllSingletons() {
    // A singleton's end may make or end others; each destroy takes itself off the list.
    auto& list = registered();
    while (!list.empty())
        list.back()();
}

}  // namespace engine
