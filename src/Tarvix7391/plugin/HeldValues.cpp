#include "plugin/HeldValues.h"

#include <Tarvix7391.h>

#include <cmath>

#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvmxlScopeElaborations/TextForms.h"

namespace tarvixcommon {

namespace {

// The error information is marked only for a refusal: a value taken costs no engine read.
template <class T>
ViStatus refuseNamedUnless(ViSession vi, bool held, ViAttr id, ViConstString channelName, T value) {
  if (held) return 0;
  const qvmxlScopeElaborations::ErrorMark since(vi);
  return qvmxlScopeElaborations::nameRefusedEntry(since, refuseUnless(vi, false), id, channelName,
                                                  qvmxlScopeElaborations::entryValueText(value));
}

}  // namespace

bool isHistogramSize(ViAttr id) {
  return id == TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE || id == TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE ||
         id == TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE;
}

bool isHeldValue(ViAttr, ViReal64 value) { return std::isfinite(value); }

bool isHeldValue(ViAttr id, ViInt32 value) {
  // A histogram of no bins is left for the measurement to refuse, as it refuses other settings it
  // cannot use; fewer than none is no size at all.
  return !isHistogramSize(id) || value >= 0;
}

ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViReal64 value) {
  return refuseNamedUnless(vi, isHeldValue(id, value), id, channelName, value);
}

ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViInt32 value) {
  return refuseNamedUnless(vi, isHeldValue(id, value), id, channelName, value);
}

ViStatus bodies::checkHeldReal(ViSession vi, ViConstString channelName, ViAttr id, ViReal64 value) {
  if (const ViStatus refused = refuseUnheldValue(vi, id, channelName, value); refused < 0) return refused;
  return Ivi_DefaultCheckCallbackViReal64(vi, channelName, id, value);
}

ViStatus bodies::checkHeldInt32(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 value) {
  if (const ViStatus refused = refuseUnheldValue(vi, id, channelName, value); refused < 0) return refused;
  return Ivi_DefaultCheckCallbackViInt32(vi, channelName, id, value);
}

}  // namespace tarvixcommon
