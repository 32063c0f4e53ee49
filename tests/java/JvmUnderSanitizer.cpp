// A JVM inside an AddressSanitizer build: LeakSanitizer's tracer faults on the JVM threads'
// guard pages while it scans their thread-local memory, so that scan is off; what the JVM and
// the system libraries then seem to leak (their thread-local caches among it) is not ours.
#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libzip.so\nleak:libz.so\nleak:libglib-2.0.so\n";
}
#endif
