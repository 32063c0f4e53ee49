/* The yardstick of the start-up benchmark: the least a program does to show a first frame headless
 * on this machine's GL. It makes an EGL pbuffer context on Mesa's surfaceless platform, clears one
 * 640 x 960 frame, reads it back and exits. With --jvm LIBJVM it first starts a JVM from that
 * library, as the desktop host does before its first frame. Nothing else: no window system, no
 * fonts, no files. */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <jni.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 640, kHeight = 960 };

static int fail(const char* what) {
    fprintf(stderr, "bare_first_frame: %s (EGL error 0x%x)\n", what, (unsigned)eglGetError());
    return 1;
}

static int startJvm(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fprintf(stderr, "bare_first_frame: %s\n", dlerror());
        return 1;
    }
    typedef jint (*CreateJavaVM)(JavaVM**, void**, void*);
    /* ISO C has no cast from an object pointer to a function pointer; POSIX promises the copy. */
    void* symbol = dlsym(handle, "JNI_CreateJavaVM");
    CreateJavaVM create = NULL;
    memcpy(&create, &symbol, sizeof create);
    /* The host's own option: the JVM leaves SIGINT and SIGTERM alone. */
    JavaVMOption options[] = {{(char*)"-Xrs", NULL}};
    JavaVMInitArgs args = {JNI_VERSION_1_8, 1, options, JNI_FALSE};
    JavaVM* vm = NULL;
    JNIEnv* env = NULL;
    if (!create || create(&vm, (void**)&env, &args) != JNI_OK) {
        fprintf(stderr, "bare_first_frame: the JVM of %s did not start\n", library);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--jvm") == 0) {
        if (startJvm(argv[2]) != 0) return 1;
    } else if (argc != 1) {
        fputs("usage: bare_first_frame [--jvm LIBJVM]\n", stderr);
        return 2;
    }
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) return fail("no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL))
        return fail("no surfaceless display");
    /* What the host's surface has: RGBA 8888, depth 24, stencil 8. */
    const EGLint configAttributes[][2] = {{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT},
                                          {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT},
                                          {EGL_RED_SIZE, 8},
                                          {EGL_GREEN_SIZE, 8},
                                          {EGL_BLUE_SIZE, 8},
                                          {EGL_ALPHA_SIZE, 8},
                                          {EGL_DEPTH_SIZE, 24},
                                          {EGL_STENCIL_SIZE, 8},
                                          {EGL_NONE, 0}};
    EGLConfig config;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        !eglChooseConfig(display, configAttributes[0], &config, 1, &count) || count == 0)
        return fail("no RGBA 8888 pbuffer configuration for OpenGL ES 2");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface, surface, context))
        return fail("no current OpenGL ES 2 context on a pbuffer");

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    unsigned char* pixels = malloc((size_t)kWidth * kHeight * 4);
    if (!pixels) return 1;
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    int cleared = pixels[3] == 255;
    free(pixels);
    if (glGetError() != GL_NO_ERROR || !cleared) {
        fputs("bare_first_frame: the frame did not read back\n", stderr);
        return 1;
    }
    puts("bare_first_frame: frame read back");
    return 0;
}
