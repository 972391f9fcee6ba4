#include "TarvixSDI/utilities/ErrorConverter.h"

#include <string_view>
#include <utility>

#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "plugin/PluginStatus.h"
#include "qvmxl/Mxlate.h"
#include "qvmxl/NestedError.h"
#include "qvmxl/StatusCodeMapping.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvxlator/Json1.h"
#include "qvxlator/LocalRegistry.h"
#include "xlator/Languages.h"

namespace tarvixsdi {

namespace {

using tarvixcommon::kErrorInternal;

constexpr const char* kComponent = "Tarvix7391";
// The engine's string attributes hold at most 255 characters.
constexpr ViInt32 kDeviceNameBufferSize = 256;
constexpr uint32_t kDeviceLineFlags = qvmxl::kToCodePage | qvxlator::json1::kDynamic;
constexpr uint32_t kErrorTextFlags =
    qvmxl::kToCodePage | qvxlator::json1::kNested | qvxlator::json1::kDynamic;

bool knownRange(int32_t code) {
  const uint32_t upper = static_cast<uint32_t>(code) >> 16;
  return upper == 0xBFFA || upper == 0xBFFF;
}

// Takes over the other record's description: its buffer when both grow the same way, else a copy.
// The code is left to the caller.
void takeDescription(qverr::Status& status, qverr::Status& from) {
  if (status.reallocate == from.reallocate) {
    qverr_freeStatus(&status);
    std::swap(status.json, from.json);
    std::swap(status.capacity, from.capacity);
  } else {
    qverr_setJson(&status, from.json);
  }
}

}  // namespace

void nestForeignError(qverr::Status& status) {
  if (status.code >= 0 || knownRange(status.code)) return;
  // A status that arrives without text gets "{}", so its code still travels nested.
  if (status.capacity < 4 && (status.reallocate == nullptr || !status.reallocate(&status, 4))) return;
  qverr_JsonToken root;
  if (status.json == nullptr || qverr_jsonReadValue(status.json, &root) == nullptr ||
      root.kind != qverr_JsonToken::kObject) {
    return;
  }
  qverr::OwnedStatus wrapped;
  wrapped.status.code = kErrorInternal;
  if (!qverr::setNestedError(wrapped.status, status)) return;
  takeDescription(status, wrapped.status);
  status.code = kErrorInternal;
}

void buildDeviceElaboration(ViSession vi, int32_t, qvhtl::String& out, qverr::Status& scratch) {
  if (scratch.code < 0) return;
  ViChar name[kDeviceNameBufferSize] = {};
  // A warning means the name did not fit: no line rather than a cut name. A session whose
  // framework gave no resource name has no device to name either.
  if (Ivi_GetAttributeViString(vi, nullptr, qvivi::kAttrResourceDescriptor, 0, kDeviceNameBufferSize, name) !=
          0 ||
      name[0] == '\0')
    return;
  const int32_t language = qvmxlScopeElaborations::sessionLanguage(vi);
  const int32_t kind = qvxlator::languageToCodePageKind(language, scratch, kComponent);
  qvhtl::String utf8;
  qvxlator::mbsToUtf8(name, kind, utf8, scratch, kComponent);
  if (scratch.code < 0) return;

  qverr::OwnedStatus device;
  qverr_storeError(device.status, 1, "1", "TarvixSDI/utilities/errorConverter", 47, kComponent);
  qverr_openOrderedData(device.status, qvmxl_kTranslatorName).addStringUsage("kUsageTypeDevice", utf8.view());
  qvmxl::translateStatus(device.status, static_cast<uint32_t>(language), kDeviceLineFlags, out, scratch);
  // The line ends also after a failed translation, whose fallback text it then closes.
  qverr::OwnedStatus push;
  out.pushBack('\n', push.status);
}

void reportErrorToIvi(ViSession vi, const qverr::Status& status, int32_t language, ViStatus& code) {
  if (status.code == 0) return;
  code = status.code;
  qverr::OwnedStatus scratch;
  qverr_clearStatus(&scratch.status);
  qvhtl::String elaboration;
  buildDeviceElaboration(vi, language, elaboration, scratch.status);
  qverr_clearStatus(&scratch.status);
  qvmxl::translateStatus(status, static_cast<uint32_t>(language), kErrorTextFlags, elaboration,
                         scratch.status);
  Ivi_SetErrorInfo(vi, 0, code, 0, elaboration.empty() ? nullptr : elaboration.data());
}

ViStatus convertErrorStatus(ViSession vi, qverr::Status& status) {
  if (status.code == 0) return 0;
  status.code = qvmxl::mapStatusCode(status.code);
  nestForeignError(status);
  ViStatus code = 0;
  reportErrorToIvi(vi, status, qvmxlScopeElaborations::sessionLanguage(vi), code);
  return code;
}

}  // namespace tarvixsdi
