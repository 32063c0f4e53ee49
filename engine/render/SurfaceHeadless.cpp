/*
 * Sets up OpenGL ES 2 rendering with no window: a surfaceless EGL display, a context current
 * without any EGL surface, and a framebuffer object built from two renderbuffers. Creation goes
 * through these in that order, since each step needs the one before. Resizing goes back to the
 * same allocation step, which replaces the buffers and records the size only once the framebuffer
 * is complete. GL calls act on whichever context is current, so resizing and destruction make this
 * one current first.
 */
#include "engine/render/SurfaceHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Pads both list and name with spaces so that only whole names match: in "ab_c d", "d" is found
// but "ab" is not. A null list, which EGL and GL return when a query fails, counts as having no
// extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::string padded = std::string(" ") + list + " ";
    return padded.find(std::string(" ") + name + " ") != std::string::npos;
}

// Called by both startDisplay() and create(). EGL returns the same display for the same platform,
// and initialising it again does nothing, so the second call is cheap.
EGLDisplay openSurfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        log("headless surface: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return EGL_NO_DISPLAY;
    }
    // An extension function has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log("headless surface: eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("headless surface: cannot initialise the surfaceless EGL display (error 0x%x)", eglGetError());
        return EGL_NO_DISPLAY;
    }
    return display;
}

}  // namespace

// The handle can be dropped because the display stays initialised within EGL.
bool HeadlessSurface::startDisplay() {
    return openSurfacelessDisplay() != EGL_NO_DISPLAY;
}

std::unique_ptr<HeadlessSurface> HeadlessSurface::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("headless surface: invalid size %d x %d", width, height);
        return nullptr;
    }
    EGLDisplay display = openSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    // From here on an early return runs the destructor, which cleans up whatever has been stored
    // in the surface so far.
    std::unique_ptr<HeadlessSurface> surface(new HeadlessSurface());
    surface->display_ = display;

    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        log("headless surface: EGL cannot make a context current without a surface");
        return nullptr;
    }
    // No EGL surface is ever made, so any surface type will do (the default asks for windows).
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig succeeds even when nothing matches, hence the separate test of the count.
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        !eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) {
        log("headless surface: no EGL configuration renders OpenGL ES 2");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("headless surface: cannot create an OpenGL ES 2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    // Stored before it is made current, so that the destructor frees the context if a later step
    // fails.
    surface->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log("headless surface: cannot make the context current (error 0x%x)", eglGetError());
        return nullptr;
    }
    // The frame needs 8-bit colour and a packed 24/8 depth-stencil buffer, which ES 2 offers only
    // through these extensions.
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The GL strings can be read only now that a context is current.
    for (const char* needed : {"GL_OES_rgb8_rgba8", "GL_OES_packed_depth_stencil"}) {
        if (!hasExtension(glExtensions, needed)) {
            log("headless surface: %s lacks %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                needed);
            return nullptr;
        }
    }
    if (!surface->allocate(width, height)) return nullptr;
    return surface;
}

// The display itself stays initialised: Mesa hands out one per process, and terminating it unloads
// the driver, stranding what the driver allocated for itself.
HeadlessSurface::~HeadlessSurface() {
    if (!context_ || keepContext_) return;
    // Deleting the buffers needs this context current. If that fails they are left to go with the
    // context.
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) releaseBuffers();
    // EGL puts off destroying a context that is still current, so it is let go first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

// Call it on the thread that holds the context: EGL refuses to make a context current on one
// thread while another still has it.
void HeadlessSurface::release() {
    // The context with the rest of the thread's EGL state, its last error among it.
    eglReleaseThread();
}

bool HeadlessSurface::makeCurrent() {
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
    log("headless surface: cannot make the context current (error 0x%x)", eglGetError());
    return false;
}

bool HeadlessSurface::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("headless surface: invalid size %d x %d", width, height);
        return false;
    }
    // An unchanged size returns before anything is touched, so the frame's contents survive.
    if (width == width_ && height == height_) return true;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        log("headless surface: cannot make the context current to resize (error 0x%x)", eglGetError());
        return false;
    }
    // Saved now because allocate() zeroes both fields when it drops the old buffers.
    int oldWidth = width_, oldHeight = height_;
    if (allocate(width, height)) return true;
    // A framebuffer still present means the size limit refused the request before anything was
    // freed. Otherwise the old buffers are gone and new ones of the old size are made, without
    // their former contents; the result is still false.
    if (!framebuffer_) allocate(oldWidth, oldHeight);
    return false;
}

bool HeadlessSurface::allocate(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Tested before the old buffers are released, so an oversized request leaves them intact. The
    // limit holds for each side separately.
    if (width > maxSize || height > maxSize) {
        log("headless surface: %d x %d exceeds the largest framebuffer (%d)", width, height, maxSize);
        return false;
    }
    releaseBuffers();
    GLuint buffers[2] = {0, 0};
    glGenRenderbuffers(2, buffers);
    colorBuffer_ = buffers[0];
    depthStencilBuffer_ = buffers[1];
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    framebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    // ES 2 has no combined depth-stencil attachment point, so the one packed buffer is attached at
    // both.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("headless surface: the %d x %d framebuffer is incomplete (0x%x)", width, height, status);
        releaseBuffers();
        return false;
    }
    // Set only for a complete framebuffer, which is left bound for the caller.
    width_ = width;
    height_ = height;
    return true;
}

void HeadlessSurface::releaseBuffers() {
    if (!framebuffer_ && !colorBuffer_ && !depthStencilBuffer_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint framebuffer = framebuffer_;
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    GLuint buffers[2] = {colorBuffer_, depthStencilBuffer_};
    // GL ignores zero names here, so a partly made set needs no special case.
    glDeleteRenderbuffers(2, buffers);
    framebuffer_ = colorBuffer_ = depthStencilBuffer_ = 0;
    // Zero never equals a size that resize() accepts, so its unchanged-size shortcut cannot
    // mistake a released surface for a usable one.
    width_ = height_ = 0;
}

}  // namespace engine
