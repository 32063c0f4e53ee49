#pragma once

#include <dlfcn.h>

namespace engine {

// How a library loaded at run time is asked for a function by name: dlsym, or a stand-in that a
// test puts in its place to play a library without some of them.
using SymbolLookup = void* (*)(void* library, const char* name);

// For the libraries loaded at run time (dlopen), whose loading a start should not wait for: sets
// `function` to the library's `name`, and says whether it has one.
template <typename Function>
bool resolveSymbol(void* library, const char* name, Function& function, SymbolLookup lookup = &dlsym) {
    function = reinterpret_cast<Function>(lookup(library, name));
    return function != nullptr;
}

}  // namespace engine
