#pragma once

#include <SDL.h>

namespace engine {

// The SDL2 functions the window calls. SDL2 and the forty-odd libraries it brings (X11, Wayland,
// PulseAudio, ALSA, input and their decoders) load with the first window, not with the program: a
// headless start needs none of them, and each one loaded also slows every later symbol lookup,
// Mesa's driver among them.
struct SdlLibrary {
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_GetError) getError;
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_GetCurrentVideoDriver) getCurrentVideoDriver;
    decltype(&SDL_GetDisplayUsableBounds) getDisplayUsableBounds;
    decltype(&SDL_GL_SetAttribute) glSetAttribute;
    decltype(&SDL_CreateWindow) createWindow;
    decltype(&SDL_DestroyWindow) destroyWindow;
    decltype(&SDL_SetWindowTitle) setWindowTitle;
    decltype(&SDL_GetWindowSize) getWindowSize;
    decltype(&SDL_GL_CreateContext) glCreateContext;
    decltype(&SDL_GL_DeleteContext) glDeleteContext;
    decltype(&SDL_GL_SetSwapInterval) glSetSwapInterval;
    decltype(&SDL_GL_SwapWindow) glSwapWindow;
    decltype(&SDL_GL_GetDrawableSize) glGetDrawableSize;
    decltype(&SDL_PollEvent) pollEvent;
    decltype(&SDL_WaitEventTimeout) waitEventTimeout;
};

// Null, logged once, when SDL2 cannot be loaded. The library stays loaded for the process.
const SdlLibrary* loadSdl();

}  // namespace engine
