// Linked into the hosts of sanitizer builds only. The embedded JVM handles SIGSEGV and SIGBUS
// itself (implicit null checks, safepoint polls), so AddressSanitizer leaves those signals to
// it. These are defaults: options in ASAN_OPTIONS still apply on top of them.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}
