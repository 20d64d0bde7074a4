// Linked into test binaries that draw with the system's GL driver: the leak checker can crash at
// exit while it walks the driver's thread-local blocks, after every test has passed. An
// ASAN_OPTIONS in the environment still has the last word.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
