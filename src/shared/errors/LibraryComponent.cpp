#include "errors/Exception.h"

// Weak: the plug-in and the auxiliary library link a definition of their own over it.
__attribute__((weak)) const char* qverr_libraryComponent() { return qverr_kComponent; }
