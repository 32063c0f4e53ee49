#include <jni.h>

#include "engine/jni/JniHelper.h"

// The VM hands itself to the library here, on the phone when the app loads it and on the desktop
// when the host has started its JVM. Creating the application object belongs here as well, once
// the game has one.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
