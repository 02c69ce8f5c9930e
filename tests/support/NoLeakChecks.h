#pragma once
// Turns LeakSanitizer off for a test binary whose GL driver (Mesa) and libdbus leak a little on
// every context; include from exactly one source file of that binary. Address and undefined
// behaviour checks stay on.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
