// Built into every fuzz target: the undefined-behaviour suppressions of fuzz/ubsan.supp, which
// hold for third-party code only. An UBSAN_OPTIONS of the environment still comes first.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:suppressions=" LUNAVELLE_FUZZ_UBSAN_SUPPRESSIONS;
}
