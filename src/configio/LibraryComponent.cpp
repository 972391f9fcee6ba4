#include "errors/Exception.h"

// The shared code's failures inside the auxiliary library carry its name.
const char* qverr_libraryComponent() { return "Tarvix7391_aux"; }
