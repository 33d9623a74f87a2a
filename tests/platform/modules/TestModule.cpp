// A small plug-in for the library loader's tests: one exported function with a known answer.
extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 1001; }
