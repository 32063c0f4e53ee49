/*
 * Resolves SDL2 by hand at run time and hands out a table of its function pointers. The first call
 * does the loading, and later callers share that one result, success or failure.
 */
#include "engine/render/SdlLibrary.h"

#include <dlfcn.h>

#include "engine/base/LibrarySymbol.h"
#include "engine/base/Log.h"

namespace engine {

const SdlLibrary* loadSdl() {
    // The initialiser of a function-local static runs once, even if threads arrive together. A
    // null result is kept as well, so a failed load is neither retried nor logged again.
    static const SdlLibrary* const loaded = []() -> const SdlLibrary* {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        // Static, so the pointer handed out stays valid after the lambda returns. A table left
        // half filled by a missing symbol is never returned.
        static SdlLibrary sdl;
        // The chain stops at the first failure, and a single missing function rejects the whole
        // library.
        if (!library || !resolveSymbol(library, "SDL_InitSubSystem", sdl.initSubSystem) ||
            !resolveSymbol(library, "SDL_QuitSubSystem", sdl.quitSubSystem) ||
            !resolveSymbol(library, "SDL_GetError", sdl.getError) ||
            !resolveSymbol(library, "SDL_SetHint", sdl.setHint) ||
            !resolveSymbol(library, "SDL_GetCurrentVideoDriver", sdl.getCurrentVideoDriver) ||
            !resolveSymbol(library, "SDL_GetDisplayUsableBounds", sdl.getDisplayUsableBounds) ||
            !resolveSymbol(library, "SDL_GL_SetAttribute", sdl.glSetAttribute) ||
            !resolveSymbol(library, "SDL_CreateWindow", sdl.createWindow) ||
            !resolveSymbol(library, "SDL_DestroyWindow", sdl.destroyWindow) ||
            !resolveSymbol(library, "SDL_SetWindowTitle", sdl.setWindowTitle) ||
            !resolveSymbol(library, "SDL_GetWindowSize", sdl.getWindowSize) ||
            !resolveSymbol(library, "SDL_GL_CreateContext", sdl.glCreateContext) ||
            !resolveSymbol(library, "SDL_GL_DeleteContext", sdl.glDeleteContext) ||
            !resolveSymbol(library, "SDL_GL_SetSwapInterval", sdl.glSetSwapInterval) ||
            !resolveSymbol(library, "SDL_GL_SwapWindow", sdl.glSwapWindow) ||
            !resolveSymbol(library, "SDL_GL_GetDrawableSize", sdl.glGetDrawableSize) ||
            !resolveSymbol(library, "SDL_PollEvent", sdl.pollEvent) ||
            !resolveSymbol(library, "SDL_WaitEventTimeout", sdl.waitEventTimeout)) {
            log("window: SDL2 cannot be loaded (%s)", dlerror());
            return nullptr;
        }
        return &sdl;
    }();
    return loaded;
}

}  // namespace engine
