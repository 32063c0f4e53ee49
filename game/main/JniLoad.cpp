#include <jni.h>

#include "engine/jni/JniHelper.h"
#include "game/main/GameApp.h"
#include "game/ui/SmartText.h"

// The VM hands itself to the library here, on the phone when the app loads it and on the desktop
// when the host has started its JVM; the application object comes into being with it.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    SmartText::registerWithFactory();
    GameApp::getInstance();
    return JNI_VERSION_1_6;
}
