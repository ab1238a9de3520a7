// A module for the module tests: one factory that answers a fixed number.
extern "C" int PuzzleDuoTestModule() {
    return 42;
}
