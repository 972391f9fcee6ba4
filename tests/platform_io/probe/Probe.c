/* A library with one exported function, for the loader tests. */
__attribute__((visibility("default"))) int qvdynprobe_answer(void) { return 7391; }
