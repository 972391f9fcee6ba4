#include "errors/Exception.h"
#include "platform/PlatformError.h"
#include "qvxlator/LocalRegistry.h"

// The shared code's failures inside the plug-in carry its name. The translation client and the
// parsers, which the auxiliary library builds too, ask for it instead of naming the plug-in.
const char* qverr_libraryComponent() { return "Tarvix7391"; }
const char* qvapal_libraryTranslator() { return qvmxl_kTranslatorName; }
