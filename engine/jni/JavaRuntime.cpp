/*
 * Finds a JVM library on the machine and returns a running JVM, reaching it through dlopen and
 * dlsym. Candidate paths are tried in order until one opens, its two JNI entry points are looked
 * up, and a JVM already running in the process is preferred to creating one. Failures are logged
 * and end in null, so callers must be able to go on without Java.
 */
#include "engine/jni/JavaRuntime.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

// The library stays loaded for the process: the JVM cannot be unloaded.
void* openLibjvm(std::string& opened) {
    std::string tried;
    for (const std::string& path : javaLibraryCandidates()) {
        // RTLD_NOW makes a library with unresolved symbols fail here, so the next candidate still
        // gets its turn.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            opened = path;
            return handle;
        }
        tried += (tried.empty() ? "" : ", ") + path;
    }
    log("jni: no JVM installed (tried %s); the Java part is off", tried.c_str());
    return nullptr;
}

}  // namespace

std::vector<std::string> javaLibraryCandidates() {
    std::vector<std::string> homes;
    // An empty JAVA_HOME counts as unset; it would otherwise yield the path /lib/server/libjvm.so.
    if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome && *javaHome) homes.emplace_back(javaHome);
    homes.emplace_back("/usr/lib/jvm/default-java");
    homes.emplace_back("/usr/lib/jvm/java-17-openjdk-amd64");
    std::vector<std::string> libraries;
    for (const std::string& home : homes)
        libraries.push_back(home + "/lib/server/libjvm.so");
    return libraries;
}

JavaVM* startJavaVM(const std::string& classPath, const std::vector<std::string>& options,
                    JavaOutputHook hook) {
    std::string path;
    void* library = openLibjvm(path);
    if (!library) return nullptr;
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        log("jni: %s lacks the JNI entry points; the Java part is off", path.c_str());
        return nullptr;
    }

    JavaVM* running = nullptr;
    jsize count = 0;
    // A JVM found here is returned as it stands: classPath, options and hook have no effect on it.
    if (created(&running, 1, &count) == JNI_OK && count > 0) return running;

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    texts.insert(texts.end(), options.begin(), options.end());
    // Filled only once texts is complete: each option points into a string there, and a growing
    // vector would move the strings and leave the pointers dangling.
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts)
        vmOptions.push_back({text.data(), nullptr});
    if (hook) vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(hook)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the JVM does not know makes create fail instead of being dropped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        log("jni: the JVM of %s did not start (error %d); the Java part is off", path.c_str(),
            static_cast<int>(status));
        return nullptr;
    }
    return vm;
}

}  // namespace engine
