// Sanitizer builds only: libraries the program loads at run time stay loaded until it exits.
//
// The leak checker runs at exit and names the library of each leaked allocation. The GL
// drivers are loaded and unloaded at run time (SDL and the GL dispatch library close them when
// the video output closes), so their allocations would be reported from an "unknown module"
// that no suppression can name. Defining dlclose in the executable takes precedence over the C
// library's for every caller; leaving the library mapped is harmless for a test run.
extern "C" int dlclose(void*) {
    return 0;
}
