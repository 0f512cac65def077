// Sanitizer settings built into every program and test of a sanitized build, so that a fault
// stops it with a stack trace however it is started: by ctest with or without a preset, or by
// hand. An ASAN_OPTIONS, UBSAN_OPTIONS or LSAN_OPTIONS in the environment still takes precedence.
// The suppressions of lsan_suppressions.txt and tsan_suppressions.txt arrive as
// VEK_LSAN_SUPPRESSIONS and VEK_TSAN_SUPPRESSIONS (made by CMake) and apply besides any file that
// LSAN_OPTIONS or TSAN_OPTIONS names. Each sanitizer asks only for its own. VEK_SYMBOLIZER names
// the symbolizer by its full path (":external_symbolizer_path=...", or empty where none was found).

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1" VEK_SYMBOLIZER;
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1" VEK_SYMBOLIZER;
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return VEK_LSAN_SUPPRESSIONS;
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return VEK_TSAN_SUPPRESSIONS;
}

} // extern "C"
