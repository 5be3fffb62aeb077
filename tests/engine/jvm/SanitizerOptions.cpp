// The JVM handles SIGSEGV and SIGBUS itself (implicit null checks, safepoint polls), so
// AddressSanitizer must leave those signals to it in this program. These are defaults: the
// options in ASAN_OPTIONS still apply on top of them.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}
