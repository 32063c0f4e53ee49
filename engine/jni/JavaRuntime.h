#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Receives everything the JVM itself prints (its "vfprintf" option), -Xcheck:jni warnings included.
using JavaOutputHook = jint (*)(FILE* stream, const char* format, va_list args);

// The libjvm of $JAVA_HOME, else /usr/lib/jvm/default-java, else /usr/lib/jvm/java-17-openjdk-amd64:
// the libraries startJavaVM tries, in its order.
std::vector<std::string> javaLibraryCandidates();

// Creates the process's JVM from the first of those that opens, at run time so that a machine
// without Java still runs.
// Options are the JVM's own ("-Xcheck:jni", "-Dname=value"). The calling thread stays attached.
// Returns null with a log line when no JVM is installed or it refuses to start; a JVM can be
// created once per process, so a later call returns the first one.
JavaVM* startJavaVM(const std::string& classPath, const std::vector<std::string>& options,
                    JavaOutputHook hook = nullptr);

}  // namespace engine
