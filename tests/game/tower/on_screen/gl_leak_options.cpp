// Mesa's software GL driver is unloaded at exit with allocations of its own still held, and
// LeakSanitizer cannot tell them from ours: suites that open a GL context skip the leak check
// (the same code runs leak-checked in every other suite).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
