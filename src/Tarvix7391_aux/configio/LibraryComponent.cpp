#include "errors/Exception.h"
#include "platform/PlatformError.h"
#include "qvxlator/LocalRegistry.h"

// The shared code's failures inside the auxiliary library carry its name.
const char* qverr_libraryComponent() { return "Tarvix7391_aux"; }
const char* qvapal_libraryTranslator() { return qvmxl_kTranslatorName; }
