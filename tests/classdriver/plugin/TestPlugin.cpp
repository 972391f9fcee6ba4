// A plug-in with the entry points the class driver calls; it anchors a counter in the session and
// records errors on request.
#include "qvivi.h"

// extern "C" with default visibility exports each entry point under its plain name, which is how
// the class driver looks them up.
#define PLUGIN_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr ViAttr kProductCode = 1100105;
constexpr ViAttr kAnchor = 1100111;
// Counter whose address the session's anchor attribute holds. There is one per process, zeroed by
// the plug-in's close.
int gAnchor = 0;
}  // namespace

// Each step runs only if the previous one succeeded, so the first failing status is the one
// returned.
PLUGIN_API ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean) {
  ViStatus status = Ivi_AddAttributeViInt32(vi, kProductCode, "TARVIX_ATTR_PRODUCT_CODE", productCode, 4,
                                            nullptr, nullptr, nullptr);
  if (status >= 0)
    status =
        Ivi_AddAttributeViAddr(vi, kAnchor, "TARVIX_ATTR_CPP_CLASS_PTR", nullptr, 0x18, nullptr, nullptr);
  if (status >= 0) status = Ivi_SetAttributeViAddr(vi, nullptr, kAnchor, 4, &gAnchor);
  return status;
}

PLUGIN_API ViStatus TarvixSub_IviInit(ViConstString resource, ViBoolean, ViBoolean reset, ViSession vi) {
  ViAddr anchor = nullptr;
  const ViStatus status = Ivi_GetAttributeViAddr(vi, nullptr, kAnchor, 0, &anchor);
  if (status < 0) return status;
  if (anchor == nullptr) return static_cast<ViStatus>(0xBFFA1190);
  *static_cast<int*>(anchor) += reset != 0 ? 10 : 1;
  return 0;
}

// Records `code` on the session and returns it.
PLUGIN_API ViStatus TarvixSub_RecordError(ViSession vi, ViInt32 code, ViConstString elaboration) {
  Ivi_SetErrorInfo(vi, 0, code, 0, elaboration);
  return code;
}

PLUGIN_API ViStatus TarvixSub_AnchorCount(ViSession vi, ViInt32* count) {
  ViAddr anchor = nullptr;
  const ViStatus status = Ivi_GetAttributeViAddr(vi, nullptr, kAnchor, 0, &anchor);
  if (status >= 0 && anchor != nullptr) *count = *static_cast<int*>(anchor);
  return status;
}

PLUGIN_API ViStatus TarvixSub_IviClose(ViSession vi) {
  // Clearing the anchor makes later init and count calls find no counter.
  gAnchor = 0;
  return Ivi_SetAttributeViAddr(vi, nullptr, kAnchor, 4, nullptr);
}
