// Linked into every executable of the sanitizer build (VARNEK_SANITIZE=ON):
// the runtimes ask these hooks for their options before reading the
// environment, so tests, the build-time picture generator and a launcher
// started by hand all use the repository's leak suppressions and print a
// stack with each undefined-behaviour report. Options set in ASAN_OPTIONS,
// LSAN_OPTIONS or UBSAN_OPTIONS still apply on top.
//
// The launcher (VARNEK_SANITIZER_LAUNCHER) also records every allocation's
// stack with the full unwinder. GTK's accessibility bridge keeps a few
// blocks for the whole process, allocated through GLib and libdbus, which
// are built without frame pointers: the fast unwinder stops inside them, and
// only the full stack reaches the bridge's own frame that tests/lsan.supp
// names. That costs the launcher about two seconds of start-up in this
// build, and keeps the bridge loaded exactly as in a normal build.

extern "C" {

#ifdef VARNEK_SANITIZER_LAUNCHER
const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

const char* __lsan_default_options() { return "print_suppressions=0:suppressions=" VARNEK_LSAN_SUPPRESSIONS; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}
