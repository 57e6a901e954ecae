// Linked into every executable of the sanitizer build (VARNEK_SANITIZE=ON):
// the runtimes ask these hooks for their options before reading the
// environment, so tests, the build-time picture generator and a launcher
// started by hand all use the repository's leak suppressions and print a
// stack with each undefined-behaviour report. Options set in LSAN_OPTIONS or
// UBSAN_OPTIONS still apply on top.

extern "C" {

const char* __lsan_default_options() { return "print_suppressions=0:suppressions=" VARNEK_LSAN_SUPPRESSIONS; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}
