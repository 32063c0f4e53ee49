// The GL driver inside an AddressSanitizer build: LeakSanitizer's tracer can fault on a bogus
// dynamic thread-local block of the driver while it scans thread-local memory (whether it does
// depends on the process's memory layout), so that scan is off; what the system libraries then
// seem to leak (their thread-local caches and the loader's tables among it) is not ours.
#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:ld-linux-x86-64.so.2\n";
}
#endif
