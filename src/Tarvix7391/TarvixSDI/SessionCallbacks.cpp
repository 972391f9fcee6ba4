// Engine callbacks of the session's own attributes, beside the generic ones of the handler.
#include <Tarvix7391.h>

#include "TarvixSDI/tSDIBaseImpl.h"
#include "TarvixSDI/utilities/ErrorConverter.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/ExportFrame.h"
#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/ErrorMark.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvxlator/LocalRegistry.h"

namespace tarvixsdi {

namespace {

constexpr ViStatus kErrorAttrNotReadable = static_cast<ViStatus>(0xBFFA0012);

// The minimum sample rate and the time per record exclude each other: the user's value of the
// other one goes back to its default before this one is written; a value that is not positive or
// not finite, from which the device resolves no record, is refused before that.
ViStatus writeExcluding(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value,
                        ViAttr other) {
  if (const ViStatus refused = tarvixcommon::refuseUnless(vi, tarvixcommon::isPositiveFinite(value));
      refused < 0)
    return refused;
  tarvixcommon::StatusChain chain;
  tarvixcommon::SessionCall call(vi);
  ViAddr object = nullptr;
  if (!chain.add(call.readAnchor(TARVIX_ATTR_CPP_CLASS_PTR, object))) {
    return chain.result();
  }
  if (object != nullptr && Ivi_AttributeWasSetByUser(vi, channelName, other) != 0) {
    auto* session = static_cast<tarvixcommon::cTarvixBase*>(object);
    if (!chain.add(session->ResetAttribute(vi, channelName, other))) return chain.result();
  }
  const ViStatus written = tarvixcommon::writeViReal64Callback(vi, io, channelName, id, value);
  if (written != 0) tarvixcommon::recordStatus(vi, written);
  return written < 0 || chain.result() == 0 ? written : chain.result();
}

}  // namespace

ViStatus bodies::writeTriggerSource(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                    ViConstString value) {
  ViConstString coerced = nullptr;
  const qvmxlScopeElaborations::ProbeMark probe(vi);
  ViStatus coercion = Ivi_CoerceChannelName(vi, value, &coerced);
  ViConstString written = value;
  if (coercion == ivierrors::ERR_UNKNOWN_CHANNEL_NAME) {
    // A source that is no channel (an external terminal) is written as given.
    probe.dropRefusal();
    coercion = 0;
  } else if (coercion < 0) {
    return coercion;
  } else if (coerced != nullptr) {
    written = coerced;
  }
  const ViStatus result = tarvixcommon::writeViStringCallback(vi, io, channelName, id, written);
  if (result < 0 || (result > 0 && coercion == 0)) {
    tarvixcommon::recordStatus(vi, result);
    return result;
  }
  return coercion;
}

ViStatus bodies::writeMinSampleRate(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                    ViReal64 value) {
  return writeExcluding(vi, io, channelName, id, value, TARVIX_ATTR_HORZ_TIME_PER_RECORD);
}

ViStatus bodies::writeTimePerRecord(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                    ViReal64 value) {
  return writeExcluding(vi, io, channelName, id, value, TARVIX_ATTR_MIN_SAMPLE_RATE);
}

ViStatus bodies::readUnsupportedDelay(ViSession vi, ViSession, ViConstString, ViAttr id, ViReal64*) {
  qverr::OwnedStatus status;
  qverr_JsonCursor root =
      qverr_storeError(status.status, kErrorAttrNotReadable, "(((-2147483647L-1) + 0x3FFA0000L) + 0x12)",
                       "TarvixSDI\\tSDIBaseImpl", 48, "Tarvix7391");
  if (root) {
    qverr_openOrderedData(status.status, qvmxl_kTranslatorName)
        .addUInt32Usage("kUsageTypeAttributeIdentifier", static_cast<uint32_t>(id));
  }
  return convertErrorStatus(vi, status.status);
}

}  // namespace tarvixsdi
