// Options of the sanitizers' build (VEXA_SANITIZAR), linked into every executable of it (the program,
// the database tool, the benchmarks and the test programs): the first fault of undefined behaviour
// ends the run with its stack, and the leaks inside the system's libraries are left out of the leak
// report, so a clean run ends with status 0 and no report. Only a library of the system's, never one
// of ours, belongs in the list, one "leak:<library>" a line.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"  // the font cache Qt's text layout fills once
           "leak:libdbus-1.so\n";     // the session bus connection Qt's desktop integration opens
}
