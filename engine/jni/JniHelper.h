#pragma once

#include <jni.h>

#include <string>

namespace engine {

// What a method lookup yields. The class is a local reference that the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The process's one JavaVM and the chores around every JNI call. Safe on any thread; each
// function that takes an env must get the calling thread's own.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment. A thread that is not attached yet gets attached, and is
    // detached again when it ends. Null without a VM, or (logged) when attaching fails.
    static JNIEnv* getEnv();

    // Class names use slashes ("java/lang/String"). A failed lookup logs one line, clears the
    // Java exception it raised and leaves nothing to delete.
    static jclass findClass(JNIEnv* env, const char* className);
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // Both directions go through UTF-16: JNI's modified UTF-8 encodes NUL and characters beyond
    // the BMP differently from UTF-8. Invalid UTF-8 and lone surrogates become U+FFFD.
    static std::string jstringToString(JNIEnv* env, jstring text);
    // A new local reference; null (logged) when Java cannot make the string.
    static jstring newString(JNIEnv* env, const std::string& text);

    // Clears a pending Java exception and logs it with the context; true when there was one.
    static bool clearException(JNIEnv* env, const char* context);
};

}  // namespace engine
