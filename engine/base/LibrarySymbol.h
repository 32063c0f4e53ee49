#pragma once

#include <dlfcn.h>

namespace engine {

// For the libraries loaded at run time (dlopen), whose loading a start should not wait for: sets
// `function` to the library's `name`, and says whether it has one.
template <typename Function>
bool resolveSymbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace engine
