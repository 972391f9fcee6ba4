// The measurement attributes: the settings each channel's measurement libraries are loaded from,
// and three session-wide reference levels that set their per-channel counterparts.
#include "plugin/MeasurementAttributes.h"

#include <Tarvix7391.h>

#include <new>
#include <vector>

#include "ivibinding/DriverAttributes.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/ExportFrame.h"
#include "plugin/HeldValues.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"

namespace tarvixcommon {

namespace {

// The repeated-capability name given to the per-channel real, integer and text attributes; the
// session-wide composite levels get nullptr instead, so they have one instance for the whole
// session.
constexpr const char* kChannel = "Channel";

// Two discrete entries and the end marker; the table's default of 1 in kMeasurementAttributes
// selects the entry whose value is 1.0.
IviRangeTableEntry gRefLevelUnitsEntries[] = {
    {0.0, 0.0, 0.0, const_cast<ViString>("VOLTAGE"), 0},
    {1.0, 0.0, 0.0, const_cast<ViString>("PERCENTAGE"), 0},
    {0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0},
};
// Attached only to TARVIX_ATTR_MEAS_REF_LEVEL_UNITS in registerAttribute; no other attribute is
// given a range table.
IviRangeTable gRefLevelUnits = {qvivi::kRangeDiscrete, 1, 1, nullptr, gRefLevelUnitsEntries};

// Chooses the attribute class registerAttribute creates and which field holds the default: `text`
// for Text, `number` for the other three.
enum class Kind { Real, Integer, Text, Composite };

// One row of the registration table; TARVIX_ATTR_WITH_NAME fills both `id` and `name`, so each row
// lists four more initializers.
struct MeasurementAttribute {
  ViAttr id;
  const char* name;
  Kind kind;
  // The default for Real and Composite; Integer rows truncate it to ViInt32, so it must be a whole
  // number there, such as 256.
  double number;
  const char* text;
  // Set only on Composite rows; it runs when the session-wide level is written.
  WriteAttrViReal64_CallbackPtr write;
};

// Registered in this order. Each composite level follows its per-channel counterpart and has the
// same default (10, 50, 90), so both agree before either is written.
constexpr MeasurementAttribute kMeasurementAttributes[] = {
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL), Kind::Real, 10, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_LOW_REF), Kind::Composite, 10, nullptr, measLowRefWriteCallback},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL), Kind::Real, 50, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_MID_REF), Kind::Composite, 50, nullptr, measMidRefWriteCallback},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL), Kind::Real, 90, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_HIGH_REF), Kind::Composite, 90, nullptr,
     measHighRefWriteCallback},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_PERCENTAGE_METHOD), Kind::Integer, 2, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_REF_LEVEL_UNITS), Kind::Integer, 1, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_OTHER_CHANNEL), Kind::Text, 0, "0", nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT), Kind::Real, 2, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE), Kind::Integer, 256, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE), Kind::Integer, 256, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_LOW_VOLTS), Kind::Real, -10, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_HIGH_VOLTS), Kind::Real, 10, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE), Kind::Integer, 256, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_VOLTS), Kind::Real, -10, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_VOLTS), Kind::Real, 10, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_TIME), Kind::Real, -0.0005, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_TIME), Kind::Real, 0.0005, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_POLYNOMIAL_INTERPOLATION_ORDER), Kind::Integer, 1, nullptr,
     nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_INTERPOLATION_SAMPLING_FACTOR), Kind::Real, 2, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_CUTOFF_FREQ), Kind::Real, 1000000, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_CENTER_FREQ), Kind::Real, 1000000, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_WIDTH), Kind::Real, 1000, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_RIPPLE), Kind::Real, 0.1, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_TRANSIENT_WAVEFORM_PERCENT), Kind::Real, 20, nullptr,
     nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_TYPE), Kind::Integer, 0, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_ORDER), Kind::Integer, 2, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FILTER_TAPS), Kind::Integer, 25, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_FIR_FILTER_WINDOW), Kind::Integer, 0, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_ARRAY_GAIN), Kind::Real, 1, nullptr, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MEAS_ARRAY_OFFSET), Kind::Real, 0, nullptr, nullptr},
};
// Keeps the row count fixed at 32; adding or removing a row also requires changing this number.
static_assert(sizeof kMeasurementAttributes / sizeof kMeasurementAttributes[0] == 32);

// Creates, hands over and registers one attribute object.
template <class Object, class Register>
ViStatus addAttribute(cTarvixBasicImpl& self, ViSession vi, Object* object, Register&& registration) {
  // The session takes the object first; if it refuses (negative status), registration is skipped
  // and that status is returned.
  const ViStatus added = self.AddAPIAttribute(vi, object);
  if (added < 0) return added;
  return registration(*object);
}

ViStatus registerAttribute(cTarvixBasicImpl& self, ViSession vi, const MeasurementAttribute& a) {
  switch (a.kind) {
    case Kind::Real:
      // Per channel, with `number` as the default and no callbacks or range table.
      return addAttribute(self, vi, new (std::nothrow) tAPIAttributeR64(vi, a.id, kChannel), [&](auto& o) {
        return o.registerWithDefault(a.name, a.number, nullptr, nullptr, nullptr, 0);
      });
    case Kind::Integer:
      return addAttribute(self, vi, new (std::nothrow) tAPIAttributeI32(vi, a.id, kChannel), [&](auto& o) {
        const ViStatus registered =
            o.registerWithDefault(a.name, static_cast<ViInt32>(a.number), nullptr, nullptr,
                                  a.id == TARVIX_ATTR_MEAS_REF_LEVEL_UNITS ? &gRefLevelUnits : nullptr);
        // A failed registration, or any id that isHistogramSize rejects, returns the registration
        // status; for a histogram size, the check-callback status replaces it.
        if (registered < 0 || !isHistogramSize(a.id)) return registered;
        return Ivi_SetAttrCheckCallbackViInt32(vi, a.id, checkHeldInt32);
      });
    case Kind::Text:
      return addAttribute(self, vi, new (std::nothrow) tAPIAttributeString(vi, a.id, kChannel),
                          [&](auto& o) { return o.registerWithDefault(a.name, a.text, nullptr, nullptr); });
    case Kind::Composite:
      // nullptr as the repeated capability makes it session-wide, and `a.write` turns each write
      // into setOnAllChannels through one of the three callbacks below.
      return addAttribute(self, vi, new (std::nothrow) tCompositeAttribute(vi, a.id, nullptr), [&](auto& o) {
        return o.registerWithDefault(a.name, a.number, nullptr, a.write, nullptr, 0);
      });
  }
  // Reached only if `kind` holds a value outside the four enumerators, since every case returns.
  return kErrorInternal;
}

// Sets the per-channel reference level on every channel and keeps the value asked of the
// session-wide level `id`, standing for them; a value that is not finite is refused.
ViStatus setOnAllChannels(ViSession vi, ViAttr id, ViAttr perChannel, ViReal64 value) {
  // Refused before any lookup, so a NaN or infinite level changes neither the composite nor any
  // channel.
  if (const ViStatus refused = refuseUnheldValue(vi, id, nullptr, value); refused < 0) return refused;
  SessionCall call(vi);
  StatusChain chain;
  APIAttributeMap* attributes = nullptr;
  // Also returns the session's attribute map, which writeComposite needs.
  auto* level = findAttributeObject<tCompositeAttribute>(call, id, chain, &attributes);
  // The per-channel object is looked up only when the composite was found; either failure leaves
  // its status in `chain`.
  auto* attribute =
      level != nullptr ? findAttributeObject<tAPIAttributeR64>(call, perChannel, chain) : nullptr;
  if (attribute == nullptr) return chain.result();
  // The composite has one part, the per-channel level, passed as both part lists.
  const std::vector<ViAttr> parts = {perChannel};
  return writeComposite(vi, *attributes, *level, value, parts, parts,
                        [&] { return attribute->setValueOnAllInstances(value, 0); });
}

}  // namespace

ViStatus cTarvixBasicImpl::RegisterMeasurementAttributes(ViSession vi) {
  StatusChain chain;
  for (const MeasurementAttribute& attribute : kMeasurementAttributes) {
    // Registration stops at the first status the chain rejects; later rows stay unregistered and
    // the result carries that failure.
    if (!chain.add(registerAttribute(*this, vi, attribute))) break;
  }
  return chain.result();
}

// The io session and channel name are not used: the level is session-wide, and its id and the
// per-channel id are all that setOnAllChannels needs.
ViStatus bodies::measLowRefWriteCallback(ViSession vi, ViSession, ViConstString, ViAttr id, ViReal64 value) {
  return setOnAllChannels(vi, id, TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, value);
}

ViStatus bodies::measMidRefWriteCallback(ViSession vi, ViSession, ViConstString, ViAttr id, ViReal64 value) {
  return setOnAllChannels(vi, id, TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL, value);
}

ViStatus bodies::measHighRefWriteCallback(ViSession vi, ViSession, ViConstString, ViAttr id, ViReal64 value) {
  return setOnAllChannels(vi, id, TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL, value);
}

}  // namespace tarvixcommon
