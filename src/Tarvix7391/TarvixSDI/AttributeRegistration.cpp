// The driver's attributes as one table: one API attribute object per row, added to the session's
// map and registered with the engine in row order.
#include <Tarvix7391.h>

#include <cstdint>
#include <new>
#include <type_traits>

#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/FetchAttributes.h"
#include "plugin/HeldValues.h"
#include "plugin/PluginStatus.h"

namespace tarvixsdi {

using namespace tarvixcommon;

namespace {

// Picks both the object makeObject builds and the value type registerForm registers it as. I32A
// and I64A wrap the I32 or I64 object in tAPIAttributeAuthFlag, built without a
// repeated-capability name. R64C wraps the R64 object in tAPIAttributeComposite. Kinds that share
// a value type then register the same way.
enum class Kind : uint8_t { I32, I32A, I64, I64A, R64, R64C, Bool, Str, Session, Addr };
// repCapName turns this into the repeated-capability name each object is built with. None yields a
// null name, and the I32A and I64A objects take no name whatever the row says.
enum class Cap : uint8_t { None, Channel, P2P };
// Chooses which register call a row gets. ObjectOnly makes none: the object is only added to the
// session, and any hooks come from engineSteps, which is how the rows with a null name are
// handled. ReadOnly never receives a write callback. Default gets a read or write only through its
// extra.
enum class Reg : uint8_t { Callbacks, Default, ReadOnly, ObjectOnly };
// What a row does besides its registration form.
enum class Extra : uint8_t {
  // With None, a row gets only what its Reg gives it. A Default row is therefore registered with
  // null read and write callbacks and just its default value, for example the serial number row
  // with "0".
  None,
  // Lets a Default row take the generic pair that Callbacks rows get. callbacksOf grants it for
  // any Reg, so a ReadOnly row marked Generic would still get only the read.
  Generic,           // a default row with the generic read and write
  // The two halves of this extra are applied in different places. callbacksOf replaces the write
  // only for ViReal64 rows, while engineSteps attaches checkRecordTiming through the ViReal64
  // check setter, so such a row must be of an R64 kind.
  MinSampleRate,     // generic read, writeMinSampleRate, checkRecordTiming
  TimePerRecord,     // generic read, writeTimePerRecord, checkRecordTiming
  RefPosition,       // generic read, writeRefPosition, checkRecordTiming
  // Overrides the read as well as the write. A Default row such as the record count therefore
  // still gets the generic read next to writeCount. Only ViInt64 rows pick it up in callbacksOf.
  Count,             // generic read, writeCount, checkCount
  // Only the string write is replaced. The trigger source row is Default, so its read stays null
  // and its default is the text registerText passes.
  TriggerSource,     // no read, writeTriggerSource
  // callbacksOf replaces both callbacks (ViReal64 only), and engineSteps attaches
  // acquisitionStartTimeCheckCallback. Its row is the one R64C composite object.
  StartTime,         // the acquisition start time's own pair and check
  // Only the integer branch of registerValue forwards a range table, so this extra works on
  // ViInt32 or ViInt64 rows. The poll interval row is ViInt32 with default 1, inside 0 to 32767.
  PollRange,         // ranged 0 to 32767
  // Replaces only the read of ViReal64 rows. These rows are ReadOnly, so they never have a write.
  UnsupportedDelay,  // readUnsupportedDelay
  // engineSteps sets the engine attribute's write before its read. It installs
  // resetAttributeCallback on the object only when both engine calls succeed.
  Cache,             // engine attribute: generic pair and reset hook
  // The row is ObjectOnly, so the check attached in engineSteps is the only hook this table adds
  // to the engine's simulate attribute.
  Simulate,          // engine attribute: checkSimulateAttribute
  // Sets readViStringCallback directly on the engine, not through callbacksOf, because an
  // ObjectOnly row makes no register call that could carry it.
  FirmwareRead,      // engine attribute: generic string read
  // engineSteps casts the object to tAPIAttributeAddr to set it, so the row's kind must be Addr.
  // Any other kind would be cast to the wrong type.
  SetNull,           // engine attribute: null, driver's value
  // Same rule with tAPIAttributeBool: the row's kind must be Bool, and the value set is 0.
  SetFalse,          // engine attribute: VI_FALSE, driver's value
};

// One attribute's full description. Rows built with TARVIX_ATTR_WITH_NAME fill both id and name
// through the macro. Rows naming a qvivi attribute give the id and a null name.
struct Row {
  ViAttr id;
  const char* name;  // null for an attribute the engine defines
  Kind kind;
  Cap cap;
  Reg reg;
  // Handed to addFlags as the last step of a row, after registration and engineSteps. A value of 0
  // skips the call.
  ViInt32 flags;
  // Selects callback overrides in callbacksOf and engine hooks in engineSteps. Most rows use None.
  Extra extra;
  // Converted by static_cast to the attribute's value type when that type is arithmetic, and
  // passed only by Default rows. For example, -1 becomes the ViInt64 default of the
  // FETCH_MEAS_NUM_SAMPLES row, and 6 the ViInt32 default of the trigger type row.
  double number;     // numeric default
  // Read only by registerText, and only for Default rows. Callbacks and ReadOnly string rows leave
  // it null.
  const char* text;  // text default
};

// clang-format off
constexpr Row kRows[] = {
    {qvivi::kAttrChannelCount, nullptr, Kind::I32, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_INTERLEAVED_DATA), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_INTERLEAVED_IQ_DATA), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_MIN_NUM_PTS), Kind::I64, Cap::None, Reg::Callbacks, 0, Extra::Count, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MIN_SAMPLE_RATE), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::MinSampleRate, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_RECORD_REF_POSITION), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::RefPosition, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_VERTICAL_RANGE), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_VERTICAL_OFFSET), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_PROBE_ATTENUATION), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_VERTICAL_COUPLING), Kind::I32, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MAX_INPUT_FREQUENCY), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HIGH_PASS_FILTER_FREQUENCY), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_INTERLEAVING_OFFSET_CORRECTION_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_INPUT_IMPEDANCE), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_BANDPASS_FILTER_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DITHER_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_NUM_RECORDS), Kind::I64, Cap::None, Reg::Default, 0, Extra::Count, 1, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CONNECTOR_ALIGNMENT_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {qvivi::kAttrCache, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::Cache, 0, nullptr},
    {qvivi::kAttrRangeCheck, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrQueryInstrStatus, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrRecordCoercions, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSimulate, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::Simulate, 0, nullptr},
    {qvivi::kAttrInterchangeCheck, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSupportedInstrumentModels, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrGroupCapabilities, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSpecificDriverDescription, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSpecificDriverPrefix, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSpecificDriverVendor, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrClassSpecMajorVersion, nullptr, Kind::I32, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrClassSpecMinorVersion, nullptr, Kind::I32, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrSpecificDriverRevision, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrManufacturer, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrInstrumentModel, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrFirmwareRevision, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::FirmwareRead, 0, nullptr},
    {qvivi::kAttrResourceDescriptor, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrLogicalName, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrDriverSetup, nullptr, Kind::Str, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {qvivi::kAttrEngineAddress, nullptr, Kind::Addr, Cap::None, Reg::ObjectOnly, 0, Extra::SetNull, 0, nullptr},
    {qvivi::kAttrEngineBoolean, nullptr, Kind::Bool, Cap::None, Reg::ObjectOnly, 0, Extra::SetFalse, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DAQ_DEVICE_ID), Kind::I32, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_PRODUCT_CODE), Kind::I32, Cap::None, Reg::ObjectOnly, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SERIAL_NUMBER), Kind::Str, Cap::None, Reg::Default, 0x10, Extra::None, 0, "0"},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACCESSORY_SESSION_FOR_SCOPE), Kind::Session, Cap::None, Reg::Default, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACCESSORY_NAME), Kind::Str, Cap::None, Reg::Default, 0x10, Extra::None, 0, ""},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACCESSORY_TYPE), Kind::I32, Cap::None, Reg::Default, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CHANNEL_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    // A default like the source's, so a reset of all attributes returns both to immediate.
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_TYPE), Kind::I32A, Cap::None, Reg::Default, 0, Extra::Generic, 6, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_RELATIVE_TO), Kind::I32A, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DEVICE_TEMPERATURE), Kind::R64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ENABLE_TIME_INTERLEAVED_SAMPLING), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_COUPLING), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_SLOPE), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_HYSTERESIS), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_WINDOW_MODE), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_SOURCE), Kind::Str, Cap::None, Reg::Default, 0, Extra::TriggerSource, 0, "VAL_IMMEDIATE"},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_OFFSET), Kind::I64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_RECORD_NUMBER), Kind::I64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_NUM_RECORDS), Kind::I64A, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_SAMPLE_RATE), Kind::R64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_RECORD_LENGTH), Kind::I64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_ENFORCE_REALTIME), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_USE_SPEC_INITIAL_X), Kind::Bool, Cap::None, Reg::Default, 0, Extra::None, 1, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_DELAY_TIME), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_HOLDOFF), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_AUTO_TRIGGERED), Kind::Bool, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_MODIFIER), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_LEVEL), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_MEAS_NUM_SAMPLES), Kind::I64, Cap::None, Reg::Default, 0, Extra::None, -1, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACQUISITION_TYPE), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_RECORDS_DONE), Kind::I64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SAMPLE_MODE), Kind::I32, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_POINTS_DONE), Kind::R64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_BACKLOG), Kind::R64, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACQ_ARM_SOURCE), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ADV_TRIG_SRC), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_BINARY_SAMPLE_WIDTH), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_RESOLUTION), Kind::I32, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HW_CALIBRATION_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_REF_TRIG_TDC_ENABLE), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_HORZ_TIME_PER_RECORD), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::TimePerRecord, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ONBOARD_MEMORY_SIZE), Kind::I64, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_INPUT_CLOCK_SOURCE), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SAMP_CLK_TIMEBASE_MULT), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_START_TO_REF_TRIGGER_HOLDOFF), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_END_OF_RECORD_TO_ADVANCE_TRIGGER_HOLDOFF), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACQ_CONTINUOUS_SUPPORTED), Kind::Bool, Cap::None, Reg::Default, 0x10, Extra::None, 1, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MAX_RIS_RATE), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_REF_CLK_RATE), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACQUISITION_START_TIME), Kind::R64C, Cap::None, Reg::Default, 0, Extra::StartTime, 0.0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DEVICE_NUMBER), Kind::I32, Cap::None, Reg::Default, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_IS_PROBE_COMP_ON), Kind::Bool, Cap::None, Reg::Default, 0x10, Extra::Generic, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_POLL_INTERVAL), Kind::I32, Cap::None, Reg::Default, 0, Extra::PollRange, 1, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACTUAL_NUM_COMPONENTS), Kind::I32, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_IQ_RATE), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_DATA_PROCESSING_MODE), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_REF_TRIGGER_OVERRIDE), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_CENTER_FREQUENCY), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_I), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_Q), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_NCO_MUX_MODE), Kind::I32, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_NUMBER_OF_VALID_DDC), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DDC_Q_SOURCE), Kind::Str, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EQUALIZATION_FILTER_ENABLED), Kind::Bool, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EQUALIZATION_NUM_COEFFICIENTS), Kind::I32, Cap::Channel, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_PLL_LOCK_STATUS), Kind::Bool, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TV_TRIGGER_EVENT), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TV_TRIGGER_LINE_NUMBER), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TV_TRIGGER_POLARITY), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TV_TRIGGER_SIGNAL_FORMAT), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ENABLE_DC_RESTORE), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MASTER_ENABLE), Kind::Bool, Cap::None, Reg::Default, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_RIS_NUM_AVERAGES), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_RIS_METHOD), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CLOCK_SYNC_PULSE_SOURCE), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ARM_REF_TRIG_SRC), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_OUTPUT_CLOCK_SOURCE), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_TO_STAR_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_TO_KELB_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_TO_PFI_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_FROM_STAR_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_FROM_KELB_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIGGER_FROM_PFI_DELAY), Kind::R64, Cap::None, Reg::ReadOnly, 0x10, Extra::UnsupportedDelay, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ASYNC_REF_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_READY_FOR_START_OR_ADVANCE_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_READY_FOR_REF_ARM_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_STARTED_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ACQUISITION_ACTIVE_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_END_OF_WAVEFORM_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TIMER_EVENT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_5V_OUT_OUTPUT_TERMINAL), Kind::Str, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ABSOLUTE_SAMPLE_CLOCK_OFFSET), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE), Kind::Bool, Cap::None, Reg::Default, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CHANNEL_TERMINAL_CONFIGURATION), Kind::I32, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DATA_TRANSFER_MAXIMUM_BANDWIDTH), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DATA_TRANSFER_PREFERRED_PACKET_SIZE), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SIGNAL_COND_GAIN), Kind::R64, Cap::Channel, Reg::Default, 0x10, Extra::Generic, 1.0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_SIGNAL_COND_OFFSET), Kind::R64, Cap::Channel, Reg::Default, 0x10, Extra::Generic, 0.0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FETCH_RECORD_MODE), Kind::I32A, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ONBOARD_MEMORY_ENABLED), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DATA_TRANSFER_BLOCK_SIZE), Kind::I64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_FRACTIONAL_RESAMPLE_ENABLED), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_REF_TRIGGER_DETECTOR_LOCATION), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_REF_TRIGGER_MINIMUM_QUIET_TIME), Kind::R64, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_OVERFLOW_ERROR_REPORTING), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DIGITAL_GAIN), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DIGITAL_OFFSET), Kind::R64, Cap::Channel, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_FIFO_ENDPOINT_COUNT), Kind::I32, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_ONBOARD_MEMORY_ENABLED), Kind::Bool, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_ENABLED), Kind::Bool, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_CHANNELS_TO_STREAM), Kind::Str, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED), Kind::I64, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_MOST_SAMPLES_AVAIL_IN_ENDPOINT), Kind::I32, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_ENDPOINT_SIZE), Kind::I32, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_SAMPLES_AVAIL_IN_ENDPOINT), Kind::I32, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR), Kind::I64, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR_TYPE), Kind::I32, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR), Kind::I64, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR_TYPE), Kind::I32, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_DESTINATION_WINDOW_SIZE), Kind::I64, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_NOTIFY_PUSH_MESSAGE_ON), Kind::I32, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR), Kind::I64, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR_TYPE), Kind::I32, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_VALUE), Kind::I64, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_MANUAL_CONFIGURATION_ENABLED), Kind::Bool, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_ENDPOINT_OVERFLOW), Kind::Bool, Cap::P2P, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_STREAM_RELATIVE_TO), Kind::I32, Cap::P2P, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED_PER_RECORD), Kind::I32, Cap::P2P, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_DRIVER_VERSION), Kind::Str, Cap::None, Reg::ReadOnly, 0x4, Extra::None, 0, nullptr},
};

// Walked on its own by registerCalibrationAttributes, after the main table and the measurement
// attributes. An error in either earlier group means these rows are never made.
constexpr Row kCalibrationRows[] = {
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIG_HIGH_DAC), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_TRIG_LOW_DAC), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_CAL_SIGNAL), Kind::I32, Cap::None, Reg::Callbacks, 0, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_BUILDER_TREE), Kind::Str, Cap::None, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
    {TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_MAX_DIGITAL_GAIN), Kind::R64, Cap::Channel, Reg::ReadOnly, 0x10, Extra::None, 0, nullptr},
};
// clang-format on

IviRangeTableEntry pollIntervalEntries[] = {{0.0, 32767.0, 0.0, nullptr, 0},
                                            {0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0}};
// A ranged table with its minimum and maximum flags set. Its single entry spans 0 to 32767,
// followed by the terminating entry. registerValue takes its address only for PollRange rows, as a
// non-const IviRangeTablePtr.
IviRangeTable pollIntervalRange = {qvivi::kRangeRanged, 1, 1, nullptr, pollIntervalEntries};

// Values the device resolves no record from, whatever else the session holds (a rate, a duration or
// a count that is not positive, a reference position outside the record), are refused where they
// are set, so that the horizontal reads keep answering: by the write, whether the range check is on
// or not, and by a check. What the device cannot take with the rest of the configuration (a rate
// beyond its clock) is left to its own verification.
bool holdsARecord(ViAttr id, ViReal64 value) {
  // The reference position has its own test, delegated to isReferencePosition, instead of the test
  // the rate and the time per record take.
  if (id == TARVIX_ATTR_HORZ_RECORD_REF_POSITION) return isReferencePosition(value);
  // Every other id reaching here, the minimum sample rate and the time per record, goes through
  // isPositiveFinite.
  return isPositiveFinite(value);
}
// Runs two refusals in turn. refuseUnheldValue ends the check only when its status is negative, so
// a non-negative status from it is dropped. Then refuseUnless gives the final status from
// holdsARecord's verdict.
ViStatus checkRecordTimingBody(ViSession vi, ViConstString channelName, ViAttr id, ViReal64 value) {
  if (const ViStatus refused = refuseUnheldValue(vi, id, channelName, value); refused < 0) return refused;
  return refuseUnless(vi, holdsARecord(id, value));
}
// Refuses a count below 1: 0 or -5 records are refused, 1 is accepted. The channel and id are
// unused, so one check serves every Count row.
ViStatus checkCountBody(ViSession vi, ViConstString, ViAttr, ViInt64 value) {
  return refuseUnless(vi, value > 0);
}
// Runs the whole check body before writing, so a refused position never reaches
// writeViReal64Callback. When the check passes, its own status is dropped and the write's status
// is returned.
ViStatus writeRefPositionBody(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViReal64 value) {
  if (const ViStatus refused = checkRecordTimingBody(vi, channelName, id, value); refused < 0) return refused;
  return writeViReal64Callback(vi, io, channelName, id, value);
}
// Same pattern for counts: checkCountBody first, then the generic 64-bit write. Writing 0 to the
// record count returns the refusal, and writeViInt64Callback is not called.
ViStatus writeCountBody(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViInt64 value) {
  if (const ViStatus refused = checkCountBody(vi, channelName, id, value); refused < 0) return refused;
  return writeViInt64Callback(vi, io, channelName, id, value);
}
// engineCallback is instantiated with each body to give the names that callbacksOf and engineSteps
// install. The write bodies above call the check bodies directly, not through these names.
constexpr auto checkRecordTiming = engineCallback<checkRecordTimingBody>;
constexpr auto checkCount = engineCallback<checkCountBody>;
constexpr auto writeRefPosition = engineCallback<writeRefPositionBody>;
constexpr auto writeCount = engineCallback<writeCountBody>;

// Maps a value type to its generic read and write callbacks. Only the five types below have an
// entry; ViSession and ViAddr have none, which is why registerValue never calls callbacksOf for
// them.
template <class T>
struct Generic;
template <>
struct Generic<ViInt32> {
  static constexpr auto read = readViInt32Callback;
  static constexpr auto write = writeViInt32Callback;
};
template <>
struct Generic<ViInt64> {
  static constexpr auto read = readViInt64Callback;
  static constexpr auto write = writeViInt64Callback;
};
template <>
struct Generic<ViReal64> {
  static constexpr auto read = readViReal64Callback;
  static constexpr auto write = writeViReal64Callback;
};
template <>
struct Generic<ViBoolean> {
  static constexpr auto read = readViBooleanCallback;
  static constexpr auto write = writeViBooleanCallback;
};
// The string pair, reached by registerText through callbacksOf<ViConstString>.
template <>
struct Generic<ViConstString> {
  static constexpr auto read = readViStringCallback;
  static constexpr auto write = writeViStringCallback;
};

// Cap::None falls to the default branch and gives a null name, which makeObject passes to the
// constructor unchanged. "P2PStreams" is the name every P2P row's object receives.
const char* repCapName(Cap cap) {
  switch (cap) {
    case Cap::Channel:
      return "Channel";
    case Cap::P2P:
      return "P2PStreams";
    default:
      return nullptr;
  }
}

// The read and write callbacks a row names (null for none).
template <class T, class Read, class Write>
void callbacksOf(const Row& row, Read& read, Write& write) {
  // Both slots start null, so a row that matches nothing below, such as a Default row with no
  // extra, registers no callbacks.
  read = nullptr;
  write = nullptr;
  // Callbacks and ReadOnly rows, and Default rows marked Generic, get the generic read; only
  // ReadOnly withholds the write. For example, the trigger type row (Default, Generic) gets both,
  // while the device temperature row (ReadOnly) gets only the read.
  if (row.reg == Reg::Callbacks || row.reg == Reg::ReadOnly || row.extra == Extra::Generic) {
    read = Generic<T>::read;
    if (row.reg != Reg::ReadOnly) write = Generic<T>::write;
  }
  // The type-gated blocks let each override assign a callback of the matching function-pointer
  // type; an extra on a row of another value type is ignored here. Count sets the read again, so
  // Default count rows, which skipped the block above, still get one.
  if constexpr (std::is_same_v<T, ViInt64>) {
    if (row.extra == Extra::Count) {
      read = Generic<T>::read;
      write = writeCount;
    }
  }
  // Later assignments win. MinSampleRate, TimePerRecord and RefPosition replace only the generic
  // write, UnsupportedDelay replaces only the read, and StartTime replaces both, so a Default
  // start-time row ends up with its own read and write.
  if constexpr (std::is_same_v<T, ViReal64>) {
    if (row.extra == Extra::MinSampleRate) write = writeMinSampleRate;
    if (row.extra == Extra::TimePerRecord) write = writeTimePerRecord;
    if (row.extra == Extra::RefPosition) write = writeRefPosition;
    if (row.extra == Extra::UnsupportedDelay) read = readUnsupportedDelay;
    if (row.extra == Extra::StartTime) {
      read = acquisitionStartTimeReadCallback;
      write = acquisitionStartTimeWriteCallback;
    }
  }
  // The trigger source row is Default without Generic, so it leaves here with a null read and
  // writeTriggerSource as its write.
  if constexpr (std::is_same_v<T, ViConstString>) {
    if (row.extra == Extra::TriggerSource) write = writeTriggerSource;
  }
}

// The registration form of a row for the numeric, boolean, session and address kinds.
template <class T, class Object>
ViStatus registerValue(Object& object, const Row& row) {
  using Read = typename Object::Read;
  using Write = typename Object::Write;
  // Read and Write are the object's own callback pointer types, so each register form receives
  // pointers of the type it declares, and unset slots are null of that type.
  Read read = nullptr;
  Write write = nullptr;
  // ViSession and ViAddr rows skip callbacksOf, since Generic has no entry for them, and register
  // with null callbacks whatever their Reg.
  if constexpr (std::is_same_v<T, ViInt32> || std::is_same_v<T, ViInt64> || std::is_same_v<T, ViReal64> ||
                std::is_same_v<T, ViBoolean>) {
    callbacksOf<T>(row, read, write);
  }
  // Only the poll interval row gets a range table. Every other row passes null, and only the
  // integer branch below forwards it at all.
  IviRangeTablePtr range = row.extra == Extra::PollRange ? &pollIntervalRange : nullptr;
  // value is value-initialized, so a non-arithmetic type such as ViAddr keeps a null default. An
  // arithmetic type takes the row's number, for example 1.0 for the signal conditioning gain.
  T value{};
  if constexpr (std::is_arithmetic_v<T>) value = static_cast<T>(row.number);
  // R64 and R64C objects both arrive here as tAPIAttributeR64, whose register calls take two
  // trailing arguments, passed as nullptr and 0. No range table reaches a real-valued row.
  if constexpr (std::is_base_of_v<tAPIAttributeR64, Object>) {
    switch (row.reg) {
      case Reg::Callbacks:
        // Every Callbacks row, in each branch, gets resetAttributeCallback as its reset hook.
        return object.registerWithCallbacks(row.name, read, write, resetAttributeCallback, nullptr, 0);
      case Reg::Default:
        return object.registerWithDefault(row.name, value, read, write, nullptr, 0);
      case Reg::ReadOnly:
        return object.registerReadOnly(row.name, read, nullptr, 0);
      // ObjectOnly lands in each default branch and returns 0 without any register call. The
      // object has already been added to the session map.
      default:
        return 0;
    }
  } else if constexpr (std::is_same_v<T, ViInt32> || std::is_same_v<T, ViInt64>) {
    switch (row.reg) {
      case Reg::Callbacks:
        return object.registerWithCallbacks(row.name, read, write, resetAttributeCallback, range);
      case Reg::Default:
        return object.registerWithDefault(row.name, value, read, write, range);
      case Reg::ReadOnly:
        return object.registerReadOnly(row.name, read, range);
      default:
        return 0;
    }
  } else {
    switch (row.reg) {
      case Reg::Callbacks:
        return object.registerWithCallbacks(row.name, read, write, resetAttributeCallback);
      case Reg::Default:
        return object.registerWithDefault(row.name, value, read, write);
      case Reg::ReadOnly:
        return object.registerReadOnly(row.name, read);
      default:
        return 0;
    }
  }
}

// Mirrors registerValue for strings: the default comes from the row's text rather than its number,
// and ObjectOnly again returns 0 with no call.
ViStatus registerText(tAPIAttributeString& object, const Row& row) {
  ReadAttrViString_CallbackPtr read = nullptr;
  WriteAttrViString_CallbackPtr write = nullptr;
  callbacksOf<ViConstString>(row, read, write);
  switch (row.reg) {
    case Reg::Callbacks:
      return object.registerWithCallbacks(row.name, read, write, resetAttributeCallback);
    case Reg::Default:
      // row.text is passed as given, so a Default string row registers the literal from the table,
      // for example "VAL_IMMEDIATE" for the trigger source.
      return object.registerWithDefault(row.name, row.text, read, write);
    case Reg::ReadOnly:
      return object.registerReadOnly(row.name, read);
    default:
      return 0;
  }
}

// The steps of a row after its object is registered: an engine attribute's callbacks and values,
// the checks of the settings a record is resolved from.
ViStatus engineSteps(ViSession vi, iAPIAttribute& object, const Row& row) {
  // Collects the status of each engine call in this row's steps. Its result is what the walk adds
  // to its own chain.
  StatusChain chain;
  // Runs after registerForm, so a driver attribute these hooks target has already been registered
  // with the engine. Extras not listed here add no step.
  switch (row.extra) {
    case Extra::MinSampleRate:
    case Extra::TimePerRecord:
    case Extra::RefPosition:
      // One check serves all three timing settings; holdsARecord tells the reference position
      // apart from the other two by id.
      chain.add(Ivi_SetAttrCheckCallbackViReal64(vi, row.id, checkRecordTiming));
      break;
    case Extra::Count:
      chain.add(Ivi_SetAttrCheckCallbackViInt64(vi, row.id, checkCount));
      break;
    case Extra::StartTime:
      chain.add(Ivi_SetAttrCheckCallbackViReal64(vi, row.id, acquisitionStartTimeCheckCallback));
      break;
    case Extra::Cache:
      // A failing write hook skips both the read hook and the reset hook, since each later step
      // sits behind the previous add.
      if (!chain.add(Ivi_SetAttrWriteCallbackViBoolean(vi, row.id, writeViBooleanCallback))) break;
      if (!chain.add(Ivi_SetAttrReadCallbackViBoolean(vi, row.id, readViBooleanCallback))) break;
      // The reset hook is set on the object, not through the engine, and is not added to the
      // chain.
      object.setResetCallback(resetAttributeCallback);
      break;
    case Extra::Simulate:
      chain.add(Ivi_SetAttrCheckCallbackViBoolean(vi, row.id, checkSimulateAttribute));
      break;
    case Extra::FirmwareRead:
      chain.add(Ivi_SetAttrReadCallbackViString(vi, row.id, readViStringCallback));
      break;
    case Extra::SetNull:
      // The static_cast relies on makeObject having built a tAPIAttributeAddr for this row, which
      // holds because its kind is Addr. kOptionDriver sets it as the driver's value.
      chain.add(static_cast<tAPIAttributeAddr&>(object).setValue(nullptr, nullptr, kOptionDriver));
      break;
    case Extra::SetFalse:
      // Same reliance, on a Bool object; 0 sets the engine boolean to false.
      chain.add(static_cast<tAPIAttributeBool&>(object).setValue(nullptr, 0, kOptionDriver));
      break;
    default:
      break;
  }
  return chain.result();
}

// Allocates with nothrow new, so an allocation failure yields null instead of throwing.
// registerRows hands the result straight to AddAPIAttribute.
iAPIAttribute* makeObject(ViSession vi, const Row& row) {
  const char* cap = repCapName(row.cap);
  switch (row.kind) {
    case Kind::I32:
      return new (std::nothrow) tAPIAttributeI32(vi, row.id, cap);
    case Kind::I32A:
      // The auth-flag wrappers are built without a repeated-capability name; every I32A and I64A
      // row in the tables has Cap::None.
      return new (std::nothrow) tAPIAttributeAuthFlag<tAPIAttributeI32>(vi, row.id);
    case Kind::I64:
      return new (std::nothrow) tAPIAttributeI64(vi, row.id, cap);
    case Kind::I64A:
      return new (std::nothrow) tAPIAttributeAuthFlag<tAPIAttributeI64>(vi, row.id);
    case Kind::R64:
      return new (std::nothrow) tAPIAttributeR64(vi, row.id, cap);
    case Kind::R64C:
      // The start-time row is the only R64C. Its composite wrapper takes the capability name like
      // a plain R64.
      return new (std::nothrow) tAPIAttributeComposite<tAPIAttributeR64>(vi, row.id, cap);
    case Kind::Bool:
      return new (std::nothrow) tAPIAttributeBool(vi, row.id, cap);
    case Kind::Str:
      return new (std::nothrow) tAPIAttributeString(vi, row.id, cap);
    case Kind::Session:
      return new (std::nothrow) tAPIAttributeSession(vi, row.id, cap);
    case Kind::Addr:
      return new (std::nothrow) tAPIAttributeAddr(vi, row.id, cap);
  }
  // Reached only for a Kind value outside the enumerators, since every enumerator has a case
  // above.
  return nullptr;
}

// Casts the object back to the type makeObject built for the same kind, so the two switches must
// change together. Wrapped kinds register through the I32, I64 or R64 form.
ViStatus registerForm(iAPIAttribute& object, const Row& row) {
  switch (row.kind) {
    case Kind::I32:
    case Kind::I32A:
      return registerValue<ViInt32>(static_cast<tAPIAttributeI32&>(object), row);
    case Kind::I64:
    case Kind::I64A:
      return registerValue<ViInt64>(static_cast<tAPIAttributeI64&>(object), row);
    case Kind::R64:
    case Kind::R64C:
      return registerValue<ViReal64>(static_cast<tAPIAttributeR64&>(object), row);
    case Kind::Bool:
      return registerValue<ViBoolean>(static_cast<tAPIAttributeBool&>(object), row);
    case Kind::Str:
      return registerText(static_cast<tAPIAttributeString&>(object), row);
    case Kind::Session:
      return registerValue<ViSession>(static_cast<tAPIAttributeSession&>(object), row);
    case Kind::Addr:
      return registerValue<ViAddr>(static_cast<tAPIAttributeAddr&>(object), row);
  }
  // Like makeObject's fallback, reached only for a Kind outside the enumerators.
  return 0;
}

}  // namespace

// The rows in order; the first error ends the walk (rows made so far stay), else the first warning.
template <size_t N>
static ViStatus registerRows(tSDIBaseImpl& session, ViSession vi, const Row (&rows)[N]) {
  // Each row runs four steps in a fixed order. First, its object is added to the session's map
  // before any registration, so it stays in the map even when a later step fails. Then come its
  // register form and the engine steps that need the registered attribute, with flags last.
  StatusChain chain;
  for (const Row& row : rows) {
    iAPIAttribute* object = makeObject(vi, row);
    if (!chain.add(session.AddAPIAttribute(vi, object))) break;
    if (!chain.add(registerForm(*object, row))) break;
    if (!chain.add(engineSteps(vi, *object, row))) break;
    // Flags are applied only when non-zero: the serial number row calls addFlags(0x10), while the
    // record count row, with 0, makes no call.
    if (row.flags != 0 && !chain.add(object->addFlags(row.flags))) break;
  }
  return chain.result();
}

// Three groups in order: the main table, the measurement attributes, then the calibration rows. An
// error in either of the first two returns at once, leaving the later groups unregistered. The
// calibration status is only folded into the result.
ViStatus tSDIBaseImpl::RegisterAttributes(ViSession vi) {
  StatusChain chain;
  if (!chain.add(registerRows(*this, vi, kRows))) return chain.result();
  if (!chain.add(RegisterMeasurementAttributes(vi))) return chain.result();
  chain.add(registerCalibrationAttributes(vi));
  return chain.result();
}

// Walks the five calibration rows with the same per-row steps as the main table;
// RegisterAttributes calls it last.
ViStatus tSDIBaseImpl::registerCalibrationAttributes(ViSession vi) {
  return registerRows(*this, vi, kCalibrationRows);
}

}  // namespace tarvixsdi
