/*
 * Hands a failed accessor status to the IVI session. The code is mapped, nestForeignCode wraps
 * foreign codes under the internal error, and the description is translated into the session's
 * language. Ivi_SetErrorInfo then records the code and text on the session.
 */
#include "TarvixSDI/sysapi/AccessorStatus.h"

#include <utility>

#include "errors/Status.h"
#include "plugin/PluginStatus.h"
#include "qvmxl/Mxlate.h"
#include "qvmxl/NestedError.h"
#include "qvmxl/StatusCodeMapping.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvxlator/Json1.h"

namespace tarvixsdi {

namespace {

using tarvixcommon::kErrorInternal;
constexpr uint32_t kErrorTextFlags =
    qvmxl::kToCodePage | qvxlator::json1::kNested | qvxlator::json1::kDynamic;

// A code the session cannot know travels nested under the plug-in's internal error.
void nestForeignCode(qverr::Status& status) {
  const uint32_t upper = static_cast<uint32_t>(status.code) >> 16;
  // Warnings, and codes whose upper 16 bits are 0xBFFA or 0xBFFF, pass unchanged; any other
  // negative code is nested.
  if (status.code >= 0 || upper == 0xBFFA || upper == 0xBFFF) return;
  qverr::OwnedStatus wrapped;
  wrapped.status.code = kErrorInternal;
  // If nesting fails, status keeps its original code and text.
  if (!qverr::setNestedError(wrapped.status, status)) return;
  // When both records grow through the same reallocate function, the nested buffer is swapped into
  // status whole; otherwise the text is copied through status's own function.
  if (status.reallocate == wrapped.status.reallocate) {
    qverr_freeStatus(&status);
    std::swap(status.json, wrapped.status.json);
    std::swap(status.capacity, wrapped.status.capacity);
  } else {
    qverr_setJson(&status, wrapped.status.json);
  }
  status.code = kErrorInternal;
}

}  // namespace

ViStatus convertAccessorStatus(ViSession vi, qverr::Status& status) {
  if (status.code == 0) return 0;
  status.code = qvmxl::mapStatusCode(status.code);
  nestForeignCode(status);
  const int32_t language = qvmxlScopeElaborations::sessionLanguage(vi);
  qverr::OwnedStatus scratch;
  qvhtl::String text;
  qvmxl::translateStatus(status, static_cast<uint32_t>(language), kErrorTextFlags, text, scratch.status);
  Ivi_SetErrorInfo(vi, 0, status.code, 0, text.empty() ? nullptr : text.data());
  return status.code;
}

}  // namespace tarvixsdi
