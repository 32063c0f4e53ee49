/*
 * Initialises Mesa's surfaceless EGL display on a worker thread, so that the slow first
 * eglInitialize is paid while the caller does other work.
 */
#include "desktop/DisplayWarmUp.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace {

void initialiseSurfacelessDisplay() {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // A null string means EGL offers no client extensions to search; strstr must not see it.
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY) eglInitialize(display, &major, &minor);
    // The thread's EGL state (its last error among it) goes with it.
    eglReleaseThread();
}

}  // namespace

void DisplayWarmUp::start() {
    // Assigning to a joinable std::thread calls std::terminate, so a second start() does nothing.
    if (!thread_.joinable()) thread_ = std::thread(initialiseSurfacelessDisplay);
}

void DisplayWarmUp::join() {
    if (thread_.joinable()) thread_.join();
}
