/*
 * Creates a JVM in the host process, passes it to the library's load hook, then asks the bridge
 * for the package name to learn whether Java really answers.
 */
#include "desktop/JavaHost.h"

#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/JavaRuntime.h"
#include "engine/jni/JniHelper.h"
#include "engine/storage/FileAccess.h"
#include "game/platform/CommonFunction.h"

bool startJavaHost(const std::vector<std::string>& extraOptions) {
    // A JVM that is already known counts as success; extraOptions are then ignored.
    if (engine::JniHelper::getJavaVM()) return true;
#ifndef IDLE_JAVA_CLASS_PATH
    engine::log("desktop host: built without the Java part; the game runs on the bridge's defaults");
    return false;
#else
    // -Xrs leaves SIGINT and SIGTERM to the host instead of the JVM's shutdown.
    std::vector<std::string> options = {
        "-Xrs",
        "-Dcom.zentravio.gameengine.writablePath=" + engine::FileAccess::getWritablePath(),
    };
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    JavaVM* vm = engine::startJavaVM(IDLE_JAVA_CLASS_PATH, options);
    if (!vm) return false;
    // Called by hand, and before the first bridged call, which needs the JVM handed over.
    JNI_OnLoad(vm, nullptr);
    CommonFunction* bridge = CommonFunction::getInstance();
    const std::string package = bridge->getPackageName();
    // An empty name means no Java answer; the result is false although the JVM keeps running.
    if (package.empty()) {
        engine::log("desktop host: the JVM runs but the Java part did not answer (class path %s)",
                    IDLE_JAVA_CLASS_PATH);
        return false;
    }
    engine::log("desktop host: Java part reached: %s %s on %s", package.c_str(),
                bridge->getPackageVersion().c_str(), bridge->getOSVersion().c_str());
    return true;
#endif
}
