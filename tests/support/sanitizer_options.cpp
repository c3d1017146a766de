// The sanitizers ask for these by name, so that a test program behaves the same however it is started.

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:libdbus-1\n";
}
