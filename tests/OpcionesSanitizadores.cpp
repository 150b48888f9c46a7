// Options of the sanitizers' build (VEXA_SANITIZAR) for every test program: the first fault of
// undefined behaviour ends it with its stack, and the leaks inside the system's libraries (Qt,
// fontconfig), listed in sanitizadores.supp, are left out of the leak report.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

extern "C" const char* __lsan_default_options() {
    return "suppressions=" VEXA_SUPRESIONES_LSAN ":print_suppressions=0";
}
