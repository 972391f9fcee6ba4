// The 7391's plug-in session: engine sessions opened by the class-driver stand-in, the plug-in's
// entry points called in the test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Tarvix7391.h>

#include "ClassDriver.h"
#include "ClassDriverTestControl.h"
#include "CodePageText.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "TempFiles.h"
#include "TranslatedAttributeNames.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "qvmxlScopeElaborations/Elaborations.h"

// Tests call the plug-in's exported entry points on engine sessions that the class driver opens,
// with each test checking attributes, error information, bitfile paths or configuration import and
// export. A test opens a session with an option string, binds the plug-in's objects with
// MakeMeAScope, and usually initializes with TarvixSub_IviInit first. The fixture resets the
// engine's test control when it is built. On destruction it closes through the plug-in only while
// the session's anchor attribute still leads to an object, then clears any model name a test set.
// kRegisteredRows is the expected attribute table, compared field by field with what the engine
// registered. Helpers render a configuration as text lines and export it without its time stamp,
// so a failed import or restore can be compared with the state before it.
QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);
// Declared with C linkage so the test can call the plug-in's status query directly; the tests pass
// 0 for both leading arguments and check only the status word written through the pointer.
QV_EXTERN_C ViStatus getDeviceStatus(ViSession, ViInt32, ViInt32* deviceStatus);
// Like TarvixSub_IviInit but with an explicit bitfile path; one test calls it on a session whose
// anchor attribute exists but leads to no object.
QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset,
                                                     ViSession vi, ViConstString bitfilePath);

namespace {

using qvivi_test::Call;
using tarvixsdi::tSDIBaseImpl;

// Product code handed to MakeMeAScope; EntryPointsAnchorTheSessionObject reads it back from
// attribute 1100105 and expects this same value.
constexpr ViInt32 kProduct = 0x7391;
// Status expected both as the result and as the primary error when a DriverSetup bitfile entry or
// the model name cannot name one file inside the bitfile folder.
constexpr ViStatus kBadOptionValue = static_cast<ViStatus>(0xBFFA004C);
// The engine's text of the last error, whole: the error information gives at most 255 characters.
using qvivi::kAttrErrorElaboration;

// Short aliases for the engine's type codes, so that each row of kRegisteredRows fits on one line;
// the rows' type field is compared with Ivi_GetAttributeType.
constexpr ViInt32 kI32 = qvivi::kTypeViInt32, kI64 = qvivi::kTypeViInt64, kR64 = qvivi::kTypeViReal64,
                  kStr = qvivi::kTypeViString, kBool = qvivi::kTypeViBoolean, kSes = qvivi::kTypeViSession,
                  kAddr = qvivi::kTypeViAddr;

// One expected registration: InitBuildsTheTablesAndRegistersEveryRow checks each field against the
// engine's name, type, repeated-capability name, flag word and the presence of read, write and
// check callbacks.
struct RegisteredRow {
  // Must be distinct across the table: the test compares the set of ids with the session's objects
  // and also the row count with the object count, so a duplicate row fails the count.
  ViAttr id;
  const char* name;  // the engine's own for an attribute it defines
  // One of the type aliases above.
  ViInt32 type;
  const char* repCap;  // "" for a session-wide attribute
  // Compared for equality with Ivi_GetAttributeFlags, so every bit of the word must match, not
  // just some.
  ViInt32 flags;
  // The engine's callbacks: 'r' read, 'w' write, 'c' check, '-' none.
  const char* callbacks;
};

// Every attribute object of the session as the engine holds it after the initialization: the
// bitfile path of the open, the rows of the attribute table with the measurement settings after them
// and the calibration rows last.
const RegisteredRow kRegisteredRows[] = {
    {1150375, "TARVIX_ATTR_FPGA_BITFILE_PATH", kStr, "", 0x4030, "---"},
    {1050203, "IVI_ATTR_CHANNEL_COUNT", kI32, "", 0x4, "---"},
    {1150072, "TARVIX_ATTR_FETCH_INTERLEAVED_DATA", kBool, "", 0x4020, "rw-"},
    {1150311, "TARVIX_ATTR_FETCH_INTERLEAVED_IQ_DATA", kBool, "", 0x4020, "rw-"},
    {1250009, "TARVIX_ATTR_HORZ_MIN_NUM_PTS", kI64, "", 0x4020, "rwc"},
    {1150009, "TARVIX_ATTR_MIN_SAMPLE_RATE", kR64, "", 0x4020, "rwc"},
    {1250011, "TARVIX_ATTR_HORZ_RECORD_REF_POSITION", kR64, "", 0x4020, "rwc"},
    {1250001, "TARVIX_ATTR_VERTICAL_RANGE", kR64, "Channel", 0x4420, "rwc"},
    {1250002, "TARVIX_ATTR_VERTICAL_OFFSET", kR64, "Channel", 0x4420, "rwc"},
    {1250004, "TARVIX_ATTR_PROBE_ATTENUATION", kR64, "Channel", 0x4420, "rwc"},
    {1250003, "TARVIX_ATTR_VERTICAL_COUPLING", kI32, "Channel", 0x4420, "rw-"},
    {1250006, "TARVIX_ATTR_MAX_INPUT_FREQUENCY", kR64, "Channel", 0x4420, "rwc"},
    {1150377, "TARVIX_ATTR_HIGH_PASS_FILTER_FREQUENCY", kR64, "Channel", 0x4420, "rwc"},
    {1150376, "TARVIX_ATTR_INTERLEAVING_OFFSET_CORRECTION_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1250103, "TARVIX_ATTR_INPUT_IMPEDANCE", kR64, "Channel", 0x4420, "rwc"},
    {1150318, "TARVIX_ATTR_BANDPASS_FILTER_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1150319, "TARVIX_ATTR_DITHER_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1150001, "TARVIX_ATTR_HORZ_NUM_RECORDS", kI64, "", 0x4020, "rwc"},
    {1150261, "TARVIX_ATTR_CONNECTOR_ALIGNMENT_DELAY", kR64, "", 0x4030, "r--"},
    {1050004, "IVI_ATTR_CACHE", kBool, "", 0x0, "rw-"},
    {1050002, "IVI_ATTR_RANGE_CHECK", kBool, "", 0x0, "---"},
    {1050003, "IVI_ATTR_QUERY_INSTRUMENT_STATUS", kBool, "", 0x0, "---"},
    {1050006, "IVI_ATTR_RECORD_COERCIONS", kBool, "", 0x0, "---"},
    {1050005, "IVI_ATTR_SIMULATE", kBool, "", 0x0, "--c"},
    {1050021, "IVI_ATTR_INTERCHANGE_CHECK", kBool, "", 0x0, "---"},
    {1050327, "IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS", kStr, "", 0x10, "---"},
    {1050401, "IVI_ATTR_GROUP_CAPABILITIES", kStr, "", 0x10, "---"},
    {1050514, "IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION", kStr, "", 0x10, "---"},
    {1050302, "IVI_ATTR_SPECIFIC_DRIVER_PREFIX", kStr, "", 0x10, "---"},
    {1050513, "IVI_ATTR_SPECIFIC_DRIVER_VENDOR", kStr, "", 0x10, "---"},
    {1050515, "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION", kI32, "", 0x10, "---"},
    {1050516, "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION", kI32, "", 0x10, "---"},
    {1050551, "IVI_ATTR_SPECIFIC_DRIVER_REVISION", kStr, "", 0x10, "---"},
    {1050511, "IVI_ATTR_INSTRUMENT_MANUFACTURER", kStr, "", 0x10, "---"},
    {1050512, "IVI_ATTR_INSTRUMENT_MODEL", kStr, "", 0x10, "---"},
    {1050510, "IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION", kStr, "", 0x10, "r--"},
    {1050304, "IVI_ATTR_IO_RESOURCE_DESCRIPTOR", kStr, "", 0x10, "---"},
    {1050305, "IVI_ATTR_LOGICAL_NAME", kStr, "", 0x10, "---"},
    {1050007, "IVI_ATTR_DRIVER_SETUP", kStr, "", 0x10, "---"},
    {1050603, "IVI_ATTR_ENGINE_ADDRESS", kAddr, "", 0x10, "---"},
    {1050704, "IVI_ATTR_ENGINE_BOOLEAN", kBool, "", 0x10, "---"},
    {1100103, "TARVIX_ATTR_DAQ_DEVICE_ID", kI32, "", 0x18, "---"},
    {1100105, "TARVIX_ATTR_PRODUCT_CODE", kI32, "", 0x4, "---"},
    {1150104, "TARVIX_ATTR_SERIAL_NUMBER", kStr, "", 0x4030, "---"},
    {1150323, "TARVIX_ATTR_ACCESSORY_SESSION_FOR_SCOPE", kSes, "", 0x4030, "---"},
    {1150325, "TARVIX_ATTR_ACCESSORY_NAME", kStr, "", 0x4030, "---"},
    {1150324, "TARVIX_ATTR_ACCESSORY_TYPE", kI32, "", 0x4030, "---"},
    {1250005, "TARVIX_ATTR_CHANNEL_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1250012, "TARVIX_ATTR_TRIGGER_TYPE", kI32, "", 0x4020, "rw-"},
    {1150077, "TARVIX_ATTR_FETCH_RELATIVE_TO", kI32, "", 0x4020, "rw-"},
    {1150086, "TARVIX_ATTR_DEVICE_TEMPERATURE", kR64, "", 0x4024, "r--"},
    {1150128, "TARVIX_ATTR_ENABLE_TIME_INTERLEAVED_SAMPLING", kBool, "Channel", 0x4420, "rw-"},
    {1250014, "TARVIX_ATTR_TRIGGER_COUPLING", kI32, "", 0x4020, "rw-"},
    {1250018, "TARVIX_ATTR_TRIGGER_SLOPE", kI32, "", 0x4020, "rw-"},
    {1150006, "TARVIX_ATTR_TRIGGER_HYSTERESIS", kR64, "", 0x4020, "rwc"},
    {1150012, "TARVIX_ATTR_TRIGGER_WINDOW_MODE", kI32, "", 0x4020, "rw-"},
    {1150013, "TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL", kR64, "", 0x4020, "rwc"},
    {1150014, "TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL", kR64, "", 0x4020, "rwc"},
    {1250013, "TARVIX_ATTR_TRIGGER_SOURCE", kStr, "", 0x4020, "-w-"},
    {1150078, "TARVIX_ATTR_FETCH_OFFSET", kI64, "", 0x4020, "rw-"},
    {1150079, "TARVIX_ATTR_FETCH_RECORD_NUMBER", kI64, "", 0x4020, "rw-"},
    {1150080, "TARVIX_ATTR_FETCH_NUM_RECORDS", kI64, "", 0x4020, "rw-"},
    {1150073, "TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE", kR64, "", 0x4030, "r--"},
    {1250010, "TARVIX_ATTR_HORZ_SAMPLE_RATE", kR64, "", 0x4024, "r--"},
    {1250008, "TARVIX_ATTR_HORZ_RECORD_LENGTH", kI64, "", 0x4024, "r--"},
    {1150004, "TARVIX_ATTR_HORZ_ENFORCE_REALTIME", kBool, "", 0x4020, "rw-"},
    {1150067, "TARVIX_ATTR_USE_SPEC_INITIAL_X", kBool, "", 0x4020, "---"},
    {1250015, "TARVIX_ATTR_TRIGGER_DELAY_TIME", kR64, "", 0x4020, "rwc"},
    {1250016, "TARVIX_ATTR_TRIGGER_HOLDOFF", kR64, "", 0x4020, "rwc"},
    {1150278, "TARVIX_ATTR_TRIGGER_AUTO_TRIGGERED", kBool, "", 0x4024, "r--"},
    {1250102, "TARVIX_ATTR_TRIGGER_MODIFIER", kI32, "", 0x4020, "rw-"},
    {1250017, "TARVIX_ATTR_TRIGGER_LEVEL", kR64, "", 0x4020, "rwc"},
    {1150081, "TARVIX_ATTR_FETCH_MEAS_NUM_SAMPLES", kI64, "", 0x4020, "---"},
    {1250101, "TARVIX_ATTR_ACQUISITION_TYPE", kI32, "", 0x4020, "rw-"},
    {1150083, "TARVIX_ATTR_RECORDS_DONE", kI64, "", 0x4024, "r--"},
    {1250106, "TARVIX_ATTR_SAMPLE_MODE", kI32, "", 0x4030, "r--"},
    {1150082, "TARVIX_ATTR_POINTS_DONE", kR64, "", 0x4024, "r--"},
    {1150084, "TARVIX_ATTR_BACKLOG", kR64, "", 0x4024, "r--"},
    {1150053, "TARVIX_ATTR_ACQ_ARM_SOURCE", kStr, "", 0x4020, "rw-"},
    {1150094, "TARVIX_ATTR_ADV_TRIG_SRC", kStr, "", 0x4020, "rw-"},
    {1150005, "TARVIX_ATTR_BINARY_SAMPLE_WIDTH", kI32, "", 0x4020, "rw-"},
    {1150102, "TARVIX_ATTR_RESOLUTION", kI32, "", 0x4030, "r--"},
    {1150299, "TARVIX_ATTR_HW_CALIBRATION_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1150096, "TARVIX_ATTR_REF_TRIG_TDC_ENABLE", kBool, "", 0x4020, "rw-"},
    {1250007, "TARVIX_ATTR_HORZ_TIME_PER_RECORD", kR64, "", 0x4020, "rwc"},
    {1150069, "TARVIX_ATTR_ONBOARD_MEMORY_SIZE", kI64, "", 0x4030, "r--"},
    {1150068, "TARVIX_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY", kBool, "", 0x4020, "rw-"},
    {1150087, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC", kStr, "", 0x4020, "rw-"},
    {1150002, "TARVIX_ATTR_INPUT_CLOCK_SOURCE", kStr, "", 0x4020, "rw-"},
    {1150088, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE", kR64, "", 0x4020, "rwc"},
    {1150089, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV", kI32, "", 0x4020, "rw-"},
    {1150367, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_MULT", kI32, "", 0x4020, "rw-"},
    {1150103, "TARVIX_ATTR_START_TO_REF_TRIGGER_HOLDOFF", kR64, "", 0x4020, "rwc"},
    {1150366, "TARVIX_ATTR_END_OF_RECORD_TO_ADVANCE_TRIGGER_HOLDOFF", kR64, "", 0x4020, "rwc"},
    {1100118, "TARVIX_ATTR_ACQ_CONTINUOUS_SUPPORTED", kBool, "", 0x4030, "---"},
    {1150074, "TARVIX_ATTR_MAX_RIS_RATE", kR64, "", 0x4030, "r--"},
    {1150090, "TARVIX_ATTR_REF_CLK_RATE", kR64, "", 0x4020, "rwc"},
    {1250109, "TARVIX_ATTR_ACQUISITION_START_TIME", kR64, "", 0x4020, "rwc"},
    {1150076, "TARVIX_ATTR_DEVICE_NUMBER", kI32, "", 0x4020, "---"},
    {1150066, "TARVIX_ATTR_IS_PROBE_COMP_ON", kBool, "", 0x4030, "rw-"},
    {1150100, "TARVIX_ATTR_POLL_INTERVAL", kI32, "", 0x4020, "---"},
    {1150300, "TARVIX_ATTR_DDC_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1100122, "TARVIX_ATTR_ACTUAL_NUM_COMPONENTS", kI32, "", 0x4030, "r--"},
    {1150301, "TARVIX_ATTR_DDC_IQ_RATE", kR64, "", 0x4020, "rwc"},
    {1150304, "TARVIX_ATTR_DDC_DATA_PROCESSING_MODE", kI32, "", 0x4020, "rw-"},
    {1150369, "TARVIX_ATTR_DDC_REF_TRIGGER_OVERRIDE", kBool, "", 0x4020, "rw-"},
    {1150303, "TARVIX_ATTR_DDC_CENTER_FREQUENCY", kR64, "Channel", 0x4420, "rwc"},
    {1150305, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_I", kR64, "Channel", 0x4420, "rwc"},
    {1150306, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_Q", kR64, "Channel", 0x4420, "rwc"},
    {1150302, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1150298, "TARVIX_ATTR_DDC_NCO_MUX_MODE", kI32, "Channel", 0x4420, "rw-"},
    {1150297, "TARVIX_ATTR_NUMBER_OF_VALID_DDC", kI32, "", 0x4020, "rw-"},
    {1150310, "TARVIX_ATTR_DDC_Q_SOURCE", kStr, "Channel", 0x4420, "rw-"},
    {1150313, "TARVIX_ATTR_EQUALIZATION_FILTER_ENABLED", kBool, "Channel", 0x4420, "rw-"},
    {1150312, "TARVIX_ATTR_EQUALIZATION_NUM_COEFFICIENTS", kI32, "Channel", 0x4430, "r--"},
    {1150091, "TARVIX_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM", kStr, "", 0x4020, "rw-"},
    {1151303, "TARVIX_ATTR_PLL_LOCK_STATUS", kBool, "", 0x4030, "r--"},
    {1250205, "TARVIX_ATTR_TV_TRIGGER_EVENT", kI32, "", 0x4020, "rw-"},
    {1250206, "TARVIX_ATTR_TV_TRIGGER_LINE_NUMBER", kI32, "", 0x4020, "rw-"},
    {1250204, "TARVIX_ATTR_TV_TRIGGER_POLARITY", kI32, "", 0x4020, "rw-"},
    {1250201, "TARVIX_ATTR_TV_TRIGGER_SIGNAL_FORMAT", kI32, "", 0x4020, "rw-"},
    {1150093, "TARVIX_ATTR_ENABLE_DC_RESTORE", kBool, "", 0x4020, "rw-"},
    {1150008, "TARVIX_ATTR_MASTER_ENABLE", kBool, "", 0x4020, "---"},
    {1150070, "TARVIX_ATTR_RIS_NUM_AVERAGES", kI32, "", 0x4020, "rw-"},
    {1150071, "TARVIX_ATTR_RIS_METHOD", kI32, "", 0x4020, "rw-"},
    {1150007, "TARVIX_ATTR_CLOCK_SYNC_PULSE_SOURCE", kStr, "", 0x4020, "rw-"},
    {1150095, "TARVIX_ATTR_ARM_REF_TRIG_SRC", kStr, "", 0x4020, "rw-"},
    {1150003, "TARVIX_ATTR_OUTPUT_CLOCK_SOURCE", kStr, "", 0x4020, "rw-"},
    {1150047, "TARVIX_ATTR_TRIGGER_TO_STAR_DELAY", kR64, "", 0x4030, "r--"},
    {1150048, "TARVIX_ATTR_TRIGGER_TO_KELB_DELAY", kR64, "", 0x4030, "r--"},
    {1150049, "TARVIX_ATTR_TRIGGER_TO_PFI_DELAY", kR64, "", 0x4030, "r--"},
    {1150050, "TARVIX_ATTR_TRIGGER_FROM_STAR_DELAY", kR64, "", 0x4030, "r--"},
    {1150051, "TARVIX_ATTR_TRIGGER_FROM_KELB_DELAY", kR64, "", 0x4030, "r--"},
    {1150052, "TARVIX_ATTR_TRIGGER_FROM_PFI_DELAY", kR64, "", 0x4030, "r--"},
    {1150097, "TARVIX_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150098, "TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150099, "TARVIX_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150101, "TARVIX_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150114, "TARVIX_ATTR_ASYNC_REF_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150109, "TARVIX_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150112, "TARVIX_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150116, "TARVIX_ATTR_READY_FOR_START_OR_ADVANCE_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150110, "TARVIX_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150113, "TARVIX_ATTR_READY_FOR_REF_ARM_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150111, "TARVIX_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150115, "TARVIX_ATTR_STARTED_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150381, "TARVIX_ATTR_ACQUISITION_ACTIVE_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150417, "TARVIX_ATTR_END_OF_WAVEFORM_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150353, "TARVIX_ATTR_TIMER_EVENT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150129, "TARVIX_ATTR_5V_OUT_OUTPUT_TERMINAL", kStr, "", 0x4020, "rw-"},
    {1150374, "TARVIX_ATTR_ABSOLUTE_SAMPLE_CLOCK_OFFSET", kR64, "", 0x4020, "rwc"},
    {1150106, "TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE", kBool, "", 0x4020, "---"},
    {1150107, "TARVIX_ATTR_CHANNEL_TERMINAL_CONFIGURATION", kI32, "Channel", 0x4420, "rw-"},
    {1150321, "TARVIX_ATTR_DATA_TRANSFER_MAXIMUM_BANDWIDTH", kR64, "", 0x4020, "rwc"},
    {1150322, "TARVIX_ATTR_DATA_TRANSFER_PREFERRED_PACKET_SIZE", kI32, "", 0x4020, "rw-"},
    {1150279, "TARVIX_ATTR_SIGNAL_COND_GAIN", kR64, "Channel", 0x4430, "rwc"},
    {1150280, "TARVIX_ATTR_SIGNAL_COND_OFFSET", kR64, "Channel", 0x4430, "rwc"},
    {1150272, "TARVIX_ATTR_FETCH_RECORD_MODE", kI32, "", 0x4020, "rw-"},
    {1150119, "TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE", kBool, "", 0x4020, "rw-"},
    {1150120, "TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE", kBool, "", 0x4020, "rw-"},
    {1150355, "TARVIX_ATTR_ONBOARD_MEMORY_ENABLED", kBool, "", 0x4020, "rw-"},
    {1150316, "TARVIX_ATTR_DATA_TRANSFER_BLOCK_SIZE", kI64, "", 0x4020, "rw-"},
    {1150320, "TARVIX_ATTR_FRACTIONAL_RESAMPLE_ENABLED", kBool, "", 0x4020, "rw-"},
    {1150314, "TARVIX_ATTR_REF_TRIGGER_DETECTOR_LOCATION", kI32, "", 0x4020, "rw-"},
    {1150315, "TARVIX_ATTR_REF_TRIGGER_MINIMUM_QUIET_TIME", kR64, "", 0x4020, "rwc"},
    {1150309, "TARVIX_ATTR_OVERFLOW_ERROR_REPORTING", kI32, "", 0x4020, "rw-"},
    {1150307, "TARVIX_ATTR_DIGITAL_GAIN", kR64, "Channel", 0x4420, "rwc"},
    {1150308, "TARVIX_ATTR_DIGITAL_OFFSET", kR64, "Channel", 0x4420, "rwc"},
    {1150345, "TARVIX_ATTR_P2P_FIFO_ENDPOINT_COUNT", kI32, "", 0x4030, "r--"},
    {1150354, "TARVIX_ATTR_P2P_ONBOARD_MEMORY_ENABLED", kBool, "", 0x4020, "rw-"},
    {1150338, "TARVIX_ATTR_P2P_ENABLED", kBool, "P2PStreams", 0x4020, "rw-"},
    {1150339, "TARVIX_ATTR_P2P_CHANNELS_TO_STREAM", kStr, "P2PStreams", 0x4020, "rw-"},
    {1150340, "TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED", kI64, "P2PStreams", 0x4030, "r--"},
    {1150341, "TARVIX_ATTR_P2P_MOST_SAMPLES_AVAIL_IN_ENDPOINT", kI32, "P2PStreams", 0x4030, "r--"},
    {1150342, "TARVIX_ATTR_P2P_ENDPOINT_SIZE", kI32, "P2PStreams", 0x4030, "r--"},
    {1150328, "TARVIX_ATTR_P2P_SAMPLES_AVAIL_IN_ENDPOINT", kI32, "P2PStreams", 0x4030, "r--"},
    {1150329, "TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR", kI64, "P2PStreams", 0x4030, "r--"},
    {1150330, "TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR_TYPE", kI32, "P2PStreams", 0x4020, "rw-"},
    {1150331, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR", kI64, "P2PStreams", 0x4020, "rw-"},
    {1150332, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR_TYPE", kI32, "P2PStreams", 0x4020, "rw-"},
    {1150333, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_SIZE", kI64, "P2PStreams", 0x4020, "rw-"},
    {1150334, "TARVIX_ATTR_P2P_NOTIFY_PUSH_MESSAGE_ON", kI32, "P2PStreams", 0x4020, "rw-"},
    {1150335, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR", kI64, "P2PStreams", 0x4020, "rw-"},
    {1150336, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR_TYPE", kI32, "P2PStreams", 0x4020, "rw-"},
    {1150337, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_VALUE", kI64, "P2PStreams", 0x4020, "rw-"},
    {1150343, "TARVIX_ATTR_P2P_MANUAL_CONFIGURATION_ENABLED", kBool, "P2PStreams", 0x4020, "rw-"},
    {1150344, "TARVIX_ATTR_P2P_ENDPOINT_OVERFLOW", kBool, "P2PStreams", 0x4030, "r--"},
    {1150373, "TARVIX_ATTR_P2P_STREAM_RELATIVE_TO", kI32, "P2PStreams", 0x4020, "rw-"},
    {1150380, "TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED_PER_RECORD", kI32, "P2PStreams", 0x4024, "r--"},
    {1150513, "TARVIX_ATTR_DRIVER_VERSION", kStr, "", 0x4024, "r--"},
    {1150038, "TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL", kR64, "Channel", 0x4420, "--c"},
    {1250608, "TARVIX_ATTR_MEAS_LOW_REF", kR64, "", 0x4020, "-wc"},
    {1150039, "TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL", kR64, "Channel", 0x4420, "--c"},
    {1250609, "TARVIX_ATTR_MEAS_MID_REF", kR64, "", 0x4020, "-wc"},
    {1150040, "TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL", kR64, "Channel", 0x4420, "--c"},
    {1250607, "TARVIX_ATTR_MEAS_HIGH_REF", kR64, "", 0x4020, "-wc"},
    {1150045, "TARVIX_ATTR_MEAS_PERCENTAGE_METHOD", kI32, "Channel", 0x4420, "---"},
    {1150016, "TARVIX_ATTR_MEAS_REF_LEVEL_UNITS", kI32, "Channel", 0x4420, "---"},
    {1150018, "TARVIX_ATTR_MEAS_OTHER_CHANNEL", kStr, "Channel", 0x4420, "---"},
    {1150019, "TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT", kR64, "Channel", 0x4420, "--c"},
    {1150020, "TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE", kI32, "Channel", 0x4420, "--c"},
    {1150021, "TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE", kI32, "Channel", 0x4420, "--c"},
    {1150022, "TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_LOW_VOLTS", kR64, "Channel", 0x4420, "--c"},
    {1150023, "TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_HIGH_VOLTS", kR64, "Channel", 0x4420, "--c"},
    {1150024, "TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE", kI32, "Channel", 0x4420, "--c"},
    {1150025, "TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_VOLTS", kR64, "Channel", 0x4420, "--c"},
    {1150026, "TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_VOLTS", kR64, "Channel", 0x4420, "--c"},
    {1150027, "TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_TIME", kR64, "Channel", 0x4420, "--c"},
    {1150028, "TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_TIME", kR64, "Channel", 0x4420, "--c"},
    {1150029, "TARVIX_ATTR_MEAS_POLYNOMIAL_INTERPOLATION_ORDER", kI32, "Channel", 0x4420, "---"},
    {1150030, "TARVIX_ATTR_MEAS_INTERPOLATION_SAMPLING_FACTOR", kR64, "Channel", 0x4420, "--c"},
    {1150031, "TARVIX_ATTR_MEAS_FILTER_CUTOFF_FREQ", kR64, "Channel", 0x4420, "--c"},
    {1150032, "TARVIX_ATTR_MEAS_FILTER_CENTER_FREQ", kR64, "Channel", 0x4420, "--c"},
    {1150041, "TARVIX_ATTR_MEAS_FILTER_WIDTH", kR64, "Channel", 0x4420, "--c"},
    {1150033, "TARVIX_ATTR_MEAS_FILTER_RIPPLE", kR64, "Channel", 0x4420, "--c"},
    {1150034, "TARVIX_ATTR_MEAS_FILTER_TRANSIENT_WAVEFORM_PERCENT", kR64, "Channel", 0x4420, "--c"},
    {1150035, "TARVIX_ATTR_MEAS_FILTER_TYPE", kI32, "Channel", 0x4420, "---"},
    {1150036, "TARVIX_ATTR_MEAS_FILTER_ORDER", kI32, "Channel", 0x4420, "---"},
    {1150037, "TARVIX_ATTR_MEAS_FILTER_TAPS", kI32, "Channel", 0x4420, "---"},
    {1150042, "TARVIX_ATTR_MEAS_FIR_FILTER_WINDOW", kI32, "Channel", 0x4420, "---"},
    {1150043, "TARVIX_ATTR_MEAS_ARRAY_GAIN", kR64, "Channel", 0x4420, "--c"},
    {1150044, "TARVIX_ATTR_MEAS_ARRAY_OFFSET", kR64, "Channel", 0x4420, "--c"},
    {1150228, "TARVIX_ATTR_TRIG_HIGH_DAC", kI32, "", 0x4020, "rw-"},
    {1150227, "TARVIX_ATTR_TRIG_LOW_DAC", kI32, "", 0x4020, "rw-"},
    {1150234, "TARVIX_ATTR_CAL_SIGNAL", kI32, "", 0x4020, "rw-"},
    {1150263, "TARVIX_ATTR_BUILDER_TREE", kStr, "", 0x4030, "r--"},
    {1150365, "TARVIX_ATTR_MAX_DIGITAL_GAIN", kR64, "Channel", 0x4430, "r--"},
};

class PluginSessionTest : public ::testing::Test {
 protected:
  // Resets the engine's test control before each test, so that state kept there by an earlier
  // test, such as its call log, does not carry over into this one.
  PluginSessionTest() { qvivi_test::resetAll(); }
  // Closes through the plug-in only when a session was set and anchor() still finds the object; a
  // test that closed the session itself, or whose binding left no object, leaves anchor() null and
  // this close is skipped.
  ~PluginSessionTest() override {
    if (vi_ != 0 && anchor() != nullptr) TarvixSub_IviClose(vi_);
    // Clears a model name a test set, so the class driver's default model applies again to the
    // next test.
    classdriver_test::setModelName(nullptr);
  }

  // An engine session with the plug-in's objects.
  void bind(const char* options, ViInt32 language = 0) {
    // A failing ASSERT inside this void helper returns from bind only, not from the calling test.
    ASSERT_EQ(driver_.open(options, language), 0);
    vi_ = driver_.session();
    // Binds the plug-in's objects with the product code; every MakeMeAScope call in this file
    // passes null and 0 for the other two arguments.
    ASSERT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0);
  }
  void init(const char* options, ViBoolean reset = 0) {
    // A failing bind returns only from bind, so init goes on to TarvixSub_IviInit on whatever
    // session vi_ holds.
    bind(options);
    // Uses a fixed resource name and no ID query; on failure the message carries the engine's
    // elaboration, so the cause shows in the test output.
    ASSERT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, reset, vi_), 0) << driver_.errorInfo().elaboration;
  }
  tSDIBaseImpl* anchor() const {
    // Starts null and the status of the read is ignored: a missing anchor attribute or a failed
    // read leaves it null, and the function then returns null.
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
    // Treats the stored address as a cTarvixBase, then dynamic_cast gives null when that object is
    // not a tSDIBaseImpl; a null address also gives null.
    return dynamic_cast<tSDIBaseImpl*>(static_cast<tarvixcommon::cTarvixBase*>(object));
  }
  ViInt32 flags(ViAttr id) const {
    // Starts at -1, so a failed query returns -1 instead of 0, which would match the rows whose
    // expected flag word is 0x0.
    ViInt32 value = -1;
    EXPECT_EQ(Ivi_GetAttributeFlags(vi_, id, &value), 0) << id;
    return value;
  }
  std::string text(ViConstString channel, ViAttr id) const {
    // Zero-filled, so the returned string ends inside the buffer even when the engine writes
    // nothing into it.
    ViChar value[1024] = {};
    EXPECT_EQ(Ivi_GetAttributeViString(vi_, channel, id, 0, sizeof value, value), 0) << id;
    return value;
  }
  // Asks the anchored object for the bitfile path without initializing; anchor() must not be null
  // here.
  std::string path(ViStatus* result = nullptr) {
    qvhtl::String out;
    const ViStatus status = anchor()->computeBitfilePath(vi_, out);
    // The status is handed back only when the caller asks for it; the path text is returned either
    // way, and the refusal tests expect it empty.
    if (result != nullptr) *result = status;
    return std::string(out.view());
  }

  // Opens and closes the engine session and reports its error information; tests read errorInfo()
  // after a call to see the primary and secondary status and the elaboration.
  classdriver::ClassDriver driver_;
  // 0 means no session; the destructor checks this before it closes anything.
  ViSession vi_ = 0;
};

TEST_F(PluginSessionTest, EntryPointsAnchorTheSessionObject) {
  // The word goes in as 0x3 and comes out as 0x13, then goes in as 0x13 and still comes out as
  // 0x13; this runs on no session, before any binding.
  ViInt32 word = 0x3;
  EXPECT_EQ(getDeviceStatus(0, 0, &word), 0);
  EXPECT_EQ(word, 0x13);
  EXPECT_EQ(getDeviceStatus(0, 0, &word), 0);
  EXPECT_EQ(word, 0x13);

  // Binding alone, without initialization, is enough for the checks below.
  bind("Simulate=1");
  // The log holds every engine call since the fixture's reset, so its last entry is the last call
  // MakeMeAScope made.
  const auto stores = qvivi_test::calls();
  EXPECT_EQ(stores.back().call, Call::Ivi_SetAttributeViAddr);
  // The argument text of that last set must contain "1100111,4,"; the whole text is printed on
  // failure.
  EXPECT_NE(stores.back().arguments.find("1100111,4,"), std::string::npos) << stores.back().arguments;
  // Flag words of the attributes added by binding: 1100103 and 1100105 match their rows in
  // kRegisteredRows, and 1100111 shares 0x18 with 1100103.
  EXPECT_EQ(flags(1100103), 0x18);
  EXPECT_EQ(flags(1100105), 0x4);
  EXPECT_EQ(flags(1100111), 0x18);
  ViInt32 product = 0;
  // The product code stored by binding reads back as the value passed to MakeMeAScope.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, 1100105, 0, &product), 0);
  EXPECT_EQ(product, kProduct);
  ASSERT_NE(anchor(), nullptr);
  // Exact comparison of doubles: the simulated binding must give exactly 1.0e6 before any
  // initialization.
  EXPECT_EQ(anchor()->GetHighInputImpedance(), 1.0e6);
}

TEST_F(PluginSessionTest, MakeMeAScopeKeepsAWarningAndLeavesNoObjectOnAnError) {
  // Opened directly, without bind, so an engine result can be injected before MakeMeAScope runs.
  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  // Makes the next Ivi_AddAttributeViAddr call return a status that is not negative.
  qvivi_test::setNextResult(Call::Ivi_AddAttributeViAddr, 0x3FFA0005);
  // MakeMeAScope hands that status back unchanged as its result.
  EXPECT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0x3FFA0005);
  // The object stays anchored despite that status, which the following close relies on.
  EXPECT_NE(anchor(), nullptr);
  // Closed through both the plug-in and the class driver before reopening, because the destructor
  // handles only the session left in vi_.
  TarvixSub_IviClose(vi_);
  ASSERT_EQ(driver_.close(), 0);

  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  // A negative status injected into the store of the anchor address.
  const ViStatus refused = static_cast<ViStatus>(0xBFFA0010);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViAddr, refused);
  EXPECT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), refused);
  // With the store refused, the session has no object, so anchor() is null and the destructor
  // skips the plug-in close.
  EXPECT_EQ(anchor(), nullptr);  // and ASan sees no leak of the objects
}

TEST_F(PluginSessionTest, InitWithExtensionsNeedsTheAnchor) {
  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  // Adds the anchor attribute by hand with no value, so the attribute exists but the address it
  // holds is null.
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, TARVIX_ATTR_CPP_CLASS_PTR, "TARVIX_ATTR_CPP_CLASS_PTR", nullptr, 0x18,
                                   nullptr, nullptr),
            0);
  // Only calls logged after this index belong to the init call below.
  const size_t before = qvivi_test::calls().size();
  // The extension bitfile path does not matter here: the call stops at the missing object.
  EXPECT_EQ(TarvixSub_IviInitWithExtensions("PXI1Slot2", 0, 0, vi_, "/x.yqbitx"), static_cast<ViStatus>(0xBFFA1190));
  const auto log = qvivi_test::calls();
  // Exactly two engine calls: one read of the anchor and one error report, so nothing else is
  // touched before the refusal.
  ASSERT_EQ(log.size(), before + 2);
  EXPECT_EQ(log[before].call, Call::Ivi_GetAttributeViAddr);
  EXPECT_EQ(log[before + 1].call, Call::Ivi_SetErrorInfo);
  // The returned status is also recorded as the session's primary error.
  EXPECT_EQ(driver_.errorInfo().primary, static_cast<ViStatus>(0xBFFA1190));
}

TEST_F(PluginSessionTest, BitfilePathFromTheDriverSetupAndTheRegistry) {
  struct Case {
    const char* options;
    std::string expected;
  } cases[] = {
      {"Simulate=1,DriverSetup=Bitfile:abc.yqbitx", std::string(QV_EXTENSION_BITFILE_DIR) + "/7391/abc.yqbitx"},
      {"Simulate=1,DriverSetup=QVBitfile:x.yqbitx", std::string(QV_BITFILE_DIR) + "/7391/x.yqbitx"},
      {"Simulate=1", std::string(QV_BITFILE_DIR) + "/7391/default.yqbitx"},
  };
  // Each case binds, reads the path, then closes both layers, so the next bind starts on a fresh
  // session.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    bind(c.options);
    ViStatus result = -1;
    // The path is computed right after binding; no initialization is needed first.
    EXPECT_EQ(path(&result), c.expected);
    EXPECT_EQ(result, 0);
    TarvixSub_IviClose(vi_);
    ASSERT_EQ(driver_.close(), 0);
  }
  // A model name set before opening replaces the folder name: the same option string now resolves
  // to that model's folder with default.yqbitx.
  classdriver_test::setModelName("7391B");
  bind("Simulate=1");
  EXPECT_EQ(path(), std::string(QV_BITFILE_DIR) + "/7391B/default.yqbitx");
}

// A DriverSetup longer than the engine's first read keeps its later entries, and the size the
// engine answers for it is no status of the initialisation.
TEST_F(PluginSessionTest, ALongDriverSetupKeepsItsLaterEntries) {
  // The path expected for the QVBitfile entry that follows the padding.
  const std::string bitfile = std::string(QV_BITFILE_DIR) + "/7391/other.yqbitx";
  const std::string options =
      "Simulate=1,DriverSetup=Pad:" + std::string(300, 'x') + ";QVBitfile:other.yqbitx";
  bind(options.c_str());
  ViStatus result = -1;
  EXPECT_EQ(path(&result), bitfile);
  EXPECT_EQ(result, 0);
  // Initialization on the same session succeeds despite the long setup text.
  EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << driver_.errorInfo().elaboration;
  // After init the bitfile attribute 1150375 holds exactly the path that computeBitfilePath gave
  // before.
  EXPECT_EQ(text("", 1150375), bitfile);
}

TEST_F(PluginSessionTest, OutsideTextNamesOneFileOfTheFolder) {
  // The registry is not read for these: a registry without the keys changes nothing.
  qvtest::TempFolder folder;
  // The file has a section, but not the section the bitfile lookup reads.
  const std::string registry = folder.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/tmp\n");
  // Points QV_REGISTRY_FILE at that file for the rest of the test.
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", registry.c_str());
  // Refused in turn: Bitfile and QVBitfile together, a step to the parent folder, an absolute
  // path, '..' alone, and a backslash.
  const char* refused[] = {"Simulate=1,DriverSetup=Bitfile:a.yqbitx;QVBitfile:b.yqbitx",
                           "Simulate=1,DriverSetup=Bitfile:../x", "Simulate=1,DriverSetup=Bitfile:/etc/x",
                           "Simulate=1,DriverSetup=QVBitfile:..", "Simulate=1,DriverSetup=Bitfile:a\\b"};
  for (const char* options : refused) {
    SCOPED_TRACE(options);
    bind(options);
    // Starts at 0 so that the expected refusal status has to come from path().
    ViStatus result = 0;
    // A refused option gives an empty path, not a partial one.
    EXPECT_EQ(path(&result), "");
    EXPECT_EQ(result, kBadOptionValue);
    // The refusal is also recorded as the session's primary error, not just returned.
    EXPECT_EQ(driver_.errorInfo().primary, kBadOptionValue);
    TarvixSub_IviClose(vi_);
    ASSERT_EQ(driver_.close(), 0);
  }
  // The model name is held to the same rule: a name with a parent step is refused like an option.
  classdriver_test::setModelName("../7391");
  bind("Simulate=1");
  ViStatus result = 0;
  // The path is ignored here; only the status matters.
  path(&result);
  EXPECT_EQ(result, kBadOptionValue);
}

// Without a usable registry file, key or value the initialization stops, and the elaboration says
// which of them is missing (or why the file cannot be read), then names the file with the variable
// that chooses it, the key and the value; the shared folder with the error texts is out of reach
// then, the terms are not, in each language.
TEST_F(PluginSessionTest, AMissingRegistryFileKeyOrValueStopsTheInitializationAndIsNamed) {
  qvtest::TempFolder folder;
  // The section that holds the bitfile folder, as an INI header.
  const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles]";
  // Has a section, but not the one needed.
  const std::string withoutKey =
      folder.write("nokey.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/tmp\n");
  // Has the needed section, but the only entry in it is Other, not Path.
  const std::string withoutValue = folder.write("novalue.ini", section + "\nOther=/tmp\n");
  // Never created, so the file does not exist.
  const std::string absent = (folder.path() / "absent.ini").string();
  // A folder given where a file is expected; the read fails with a reason.
  const std::string aFolder = folder.path().string();
  const struct {
    std::string registry;
    const char* english;
    const char* german;  // in UTF-8
    const char* reason;
  } cases[] = {
      {absent, "The registry file does not exist.", "Die Registrierungsdatei existiert nicht.", nullptr},
      {aFolder, "The registry file cannot be read.", "Die Registrierungsdatei kann nicht gelesen werden.",
       "Is a directory"},
      {withoutKey, "The registry file has no section for the registry key.",
       "Die Registrierungsdatei hat keinen Abschnitt f\u00fcr den Registrierungsschl\u00fcssel.", nullptr},
      {withoutValue, "The registry key has no entry for the registry value.",
       "Der Registrierungsschl\u00fcssel hat keinen Eintrag f\u00fcr den Registrierungswert.", nullptr},
  };
  // The key as the elaboration shows it: the section header without its brackets.
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.registry);
    // QV_REGISTRY_FILE chooses the registry file for each case.
    qvtest::ScopedEnv env("QV_REGISTRY_FILE", c.registry.c_str());
    // Language 0 expects the English texts and 2 the German ones.
    for (const ViInt32 language : {0, 2}) {
      bind("Simulate=1", language);
      // Every one of the four registry failures gives the same status.
      EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), static_cast<ViStatus>(0xBFFA9406));
      // The device client is not opened when initialization stops at the registry: its handle
      // stays 0.
      EXPECT_EQ(anchor()->client().handle(), 0u);
      // The elaboration is read as CP1252 text; converting it to UTF-8 lets it compare with the
      // UTF-8 literals.
      const std::string elaboration = qvtest::convertText(text("", kAttrErrorElaboration), "CP1252", "UTF-8");
      // Only the folder case has a reason; its line carries a localized label and ends with a
      // newline, so the other cases add nothing.
      const std::string reason =
          c.reason != nullptr ? std::string(language == 0 ? "Reason: " : "Grund: ") + c.reason + "\n" : "";
      if (language == 0) {
        // For the absent file in English: "The registry file does not exist.\nRegistry File
        // (QV_REGISTRY_FILE): <path>\nRegistry Key: <key>\nRegistry Value: Path".
        EXPECT_EQ(elaboration, std::string(c.english) + "\nRegistry File (QV_REGISTRY_FILE): " + c.registry +
                                   "\n" + reason + "Registry Key: " + key + "\nRegistry Value: Path");
      } else {
        EXPECT_EQ(elaboration, std::string(c.german) +
                                   "\nRegistrierungsdatei (QV_REGISTRY_FILE): " + c.registry + "\n" + reason +
                                   "Registrierungsschl\u00fcssel: " + key + "\nRegistrierungswert: Path");
      }
      // Each language gets its own session, closed before the next bind.
      TarvixSub_IviClose(vi_);
      ASSERT_EQ(driver_.close(), 0);
    }
  }
}

// A model that names no folder of the bitfile folder is refused before the registry is read, with
// what is wrong with the attribute; the option string has nothing to do with it.
TEST_F(PluginSessionTest, AnInstrumentModelThatNamesNoBitfileFolderIsRefusedAsSuch) {
  const struct {
    const char* model;
    const char* english;
    const char* japaneseStart;  // in UTF-8
  } cases[] = {
      {"",
       "The instrument model attribute (IVI_ATTR_INSTRUMENT_MODEL, 1050512) is empty: it names the folder of "
       "the model's bitfiles and must be set, such as to 7391, before TarvixSub_IviInit.",
       "\u8a08\u6e2c\u5668\u30e2\u30c7\u30eb\u5c5e\u6027 (IVI_ATTR_INSTRUMENT_MODEL, 1050512) "
       "\u304c\u7a7a\u3067\u3059\u3002"},
      {"../7391",
       "The instrument model attribute (IVI_ATTR_INSTRUMENT_MODEL, 1050512) is not a folder name: it names "
       "the folder of the model's bitfiles, so it holds no '/' or '\\' and is neither '.' nor '..'.\n"
       "Invalid Value: ../7391",
       "\u8a08\u6e2c\u5668\u30e2\u30c7\u30eb\u5c5e\u6027 (IVI_ATTR_INSTRUMENT_MODEL, 1050512) "
       "\u304c\u30d5\u30a9\u30eb\u30c0\u540d\u3067\u306f\u3042\u308a\u307e\u305b\u3093\u3002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    // Set before binding, so the class driver hands this model to the session it opens.
    classdriver_test::setModelName(c.model);
    // Language 0 expects the English texts and 3 the Japanese ones.
    for (const ViInt32 language : {0, 3}) {
      // The DriverSetup entry here is not a bitfile entry, so the refusal can only come from the
      // model.
      bind("Simulate=1,DriverSetup=Noise:0", language);
      // An empty or pathlike model gives the same status as a bad option value.
      EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), kBadOptionValue);
      // Read as raw engine text, so the English comparison is byte for byte.
      const std::string elaboration = text("", kAttrErrorElaboration);
      if (language == 0) {
        EXPECT_EQ(elaboration, c.english);
      } else {
        // rfind with position 0 tests that the CP932 elaboration, converted to UTF-8, starts with
        // the expected Japanese sentence; only that start is fixed.
        EXPECT_EQ(qvtest::convertText(elaboration, "CP932", "UTF-8").rfind(c.japaneseStart, 0), 0u)
            << qvtest::convertText(elaboration, "CP932", "UTF-8");
      }
      // None of these words may appear in either language, since they would point at the option
      // string instead of the model attribute.
      for (const char* misleading : {"DriverSetup", "File Path", "InstrumentModel:"})
        EXPECT_EQ(elaboration.find(misleading), std::string::npos) << misleading;
      TarvixSub_IviClose(vi_);
      ASSERT_EQ(driver_.close(), 0);
    }
  }
}

TEST_F(PluginSessionTest, InitBuildsTheTablesAndRegistersEveryRow) {
  // Full initialization with default options, so the whole attribute table exists.
  init("Simulate=1");
  tSDIBaseImpl* session = anchor();
  ViConstString name = nullptr;
  // Channels are numbered from 1 in this query: 1 gives "0", 2 gives "1", and 3 must fail, so the
  // session has exactly two channels.
  ASSERT_EQ(Ivi_GetNthChannelString(vi_, 1, &name), 0);
  EXPECT_STREQ(name, "0");
  ASSERT_EQ(Ivi_GetNthChannelString(vi_, 2, &name), 0);
  EXPECT_STREQ(name, "1");
  EXPECT_NE(Ivi_GetNthChannelString(vi_, 3, &name), 0);
  // The P2PStreams capability's first instance is named "default".
  ASSERT_EQ(Ivi_GetNthRepCapName(vi_, "P2PStreams", 1, &name), 0);
  EXPECT_STREQ(name, "default");

  // The bitfile attribute holds the default path, and bit 0x10 must be set in its flags; the other
  // bits are not checked here.
  EXPECT_EQ(text("", 1150375), std::string(QV_BITFILE_DIR) + "/7391/default.yqbitx");
  EXPECT_EQ(flags(1150375) & 0x10, 0x10);
  ViAddr handler = nullptr;
  // Attribute 1100139 holds the handler that the session registered for attribute access.
  ASSERT_EQ(Ivi_GetAttributeViAddr(vi_, nullptr, 1100139, 0, &handler), 0);
  // Compared after the same conversion to AttributeHandlerInterface, because the address of that
  // base part can differ from the client's own address.
  EXPECT_EQ(handler, static_cast<tarvixcommon::AttributeHandlerInterface*>(&session->client()));

  // After init the impedance must be positive; the exact value is not checked.
  EXPECT_GT(session->GetHighInputImpedance(), 0.0);

  // The session keeps an object for every row and no other.
  std::set<ViAttr> held;
  // Collects the id of every attribute object the session keeps.
  session->attributes().forEach([&](tarvixcommon::iAPIAttribute& object) {
    held.insert(object.getId());
    return 0;
  });
  std::set<ViAttr> listed;
  for (const RegisteredRow& row : kRegisteredRows) listed.insert(row.id);
  EXPECT_EQ(held, listed);
  // The size check catches duplicates that the set comparison above would hide.
  EXPECT_EQ(session->attributes().size(), std::size(kRegisteredRows));

  // Each row is checked against the engine one field at a time; SCOPED_TRACE names the row in any
  // failure.
  for (const RegisteredRow& row : kRegisteredRows) {
    SCOPED_TRACE(row.name);
    ViChar registered[256] = {};
    // The name registered for the id must be exactly the row's name.
    ASSERT_EQ(Ivi_GetAttributeName(vi_, row.id, sizeof registered, registered), 0);
    EXPECT_STREQ(registered, row.name);
    ViInt32 type = 0;
    ASSERT_EQ(Ivi_GetAttributeType(vi_, row.id, &type), 0);
    EXPECT_EQ(type, row.type);
    ViConstString repCap = nullptr;
    ASSERT_EQ(Ivi_GetAttributeRepCapName(vi_, row.id, &repCap), 0);
    // A null capability name stands for a session-wide attribute and is compared with the row's
    // "".
    EXPECT_STREQ(repCap != nullptr ? repCap : "", row.repCap);
    EXPECT_EQ(flags(row.id), row.flags);
    std::string callbacks;
    // Read, write and check, in that order, each giving its letter or '-', so a row with a read
    // and a write callback and no check callback gives "rw-".
    for (const auto& [kind, letter] :
         {std::pair{qvivi::kCallbackRead, 'r'}, std::pair{qvivi::kCallbackWrite, 'w'},
          std::pair{qvivi::kCallbackCheck, 'c'}}) {
      ViAddr callback = nullptr;
      // The row's type is passed, so this looks up the callback of that type.
      ASSERT_EQ(Ivi_GetAttrCallback(vi_, row.id, row.type, kind, &callback), 0);
      callbacks += callback != nullptr ? letter : '-';
    }
    EXPECT_EQ(callbacks, row.callbacks);
  }
}

// An error that names an attribute shows its name: every attribute the session holds has an entry in
// the English and the Japanese table, under the same name.
TEST_F(PluginSessionTest, EveryAttributeOfTheSessionIsNamedInBothTranslationTables) {
  // Default options, so every attribute object exists before the lookup.
  init("Simulate=1");
  std::vector<std::pair<uint32_t, std::string>> ids;
  anchor()->attributes().forEach([&](tarvixcommon::iAPIAttribute& object) {
    char id[16];
    // The id as eight uppercase hex digits: 1150375 gives "00118DA7".
    std::snprintf(id, sizeof id, "%08X", object.getId());
    ids.emplace_back(object.getId(), id);
    return 0;
  });
  // The helper returns the attributes missing from one or both tables; an empty string means none
  // are missing.
  EXPECT_EQ(qvtest::attributesNotNamedInBothTables(ids), "");
}

TEST_F(PluginSessionTest, RowsKeepTheirDefaultsRangesAndWriteRules) {
  // RangeCheck=1 turns on the engine's range checks for the writes below.
  init("Simulate=1,RangeCheck=1");
  const ViAttr pollInterval = 1150100;
  ViInt32 poll = 0;
  // The polling interval defaults to 1.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, pollInterval, 0, &poll), 0);
  EXPECT_EQ(poll, 1);
  // The accepted range runs from 0 through 32767: both ends pass, and one step past either end is
  // refused with a negative status.
  EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 0), 0);
  EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 32767), 0);
  EXPECT_LT(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 32768), 0);
  EXPECT_LT(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, -1), 0);

  // The trigger source reads VAL_IMMEDIATE although no read callback is registered for it.
  EXPECT_EQ(text("", 1250013), "VAL_IMMEDIATE");
  // Preset to 1, so a null result shows the call wrote the callback address.
  ViAddr read = reinterpret_cast<ViAddr>(1);
  ASSERT_EQ(Ivi_GetAttrCallback(vi_, 1250013, qvivi::kTypeViString, qvivi::kCallbackRead, &read), 0);
  EXPECT_EQ(read, nullptr);
  ViInt64 samples = 0;
  // Attribute 1150081 reads -1 by default.
  EXPECT_EQ(Ivi_GetAttributeViInt64(vi_, nullptr, 1150081, 0, &samples), 0);
  EXPECT_EQ(samples, -1);
  // The serial number reads "0" in simulation, and a user write to it is refused.
  EXPECT_EQ(text("", 1150104), "0");
  EXPECT_LT(TarvixSub_SetAttributeViString(vi_, "", 1150104, "5"), 0);
  // The record length is refused with option 0 and with kOptionDriver alike.
  for (ViAttr readOnly : {1250008}) {
    EXPECT_LT(Ivi_SetAttributeViInt64(vi_, nullptr, readOnly, 0, 5), 0);
    EXPECT_LT(Ivi_SetAttributeViInt64(vi_, nullptr, readOnly, tarvixcommon::kOptionDriver, 5), 0);
  }
  // The driver version refuses a write with kOptionDriver as well.
  EXPECT_LT(Ivi_SetAttributeViString(vi_, nullptr, 1150513, tarvixcommon::kOptionDriver, "x"), 0);
  // Preset to 1, so reading 0 shows the value came from the engine.
  ViBoolean engineBoolean = 1;
  EXPECT_EQ(Ivi_GetAttributeViBoolean(vi_, nullptr, 1050704, 0, &engineBoolean), 0);
  EXPECT_EQ(engineBoolean, 0);
}

TEST_F(PluginSessionTest, TriggerSourceAndTheExclusiveHorizontalSettings) {
  init("Simulate=1");
  // Cleared first, so the primary error checked below can come only from writeTriggerSource.
  Ivi_ClearErrorInfo(vi_);
  // Calls the trigger source's write callback directly with an external source.
  EXPECT_EQ(tarvixsdi::writeTriggerSource(vi_, 0, "", 1250013, "VAL_EXTERNAL"), 0);
  EXPECT_EQ(driver_.errorInfo().primary, 0);

  const ViAttr minSampleRate = 1150009;
  const ViAttr timePerRecord = 1250007;
  // Not set by the user: nothing is reset.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", timePerRecord, 2.0e-4), 0);
  EXPECT_TRUE(Ivi_AttributeWasSetByUser(vi_, nullptr, timePerRecord));
  // Setting the minimum sample rate drops the user's mark on the time per record set just before
  // it.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", minSampleRate, 1.0e6), 0);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, nullptr, timePerRecord));
  EXPECT_TRUE(Ivi_AttributeWasSetByUser(vi_, nullptr, minSampleRate));
  // Setting the time per record then drops the minimum sample rate's mark.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", timePerRecord, 1.0e-4), 0);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, nullptr, minSampleRate));
}

TEST_F(PluginSessionTest, TriggerDelaysCannotBeRead) {
  init("Simulate=1");
  // Preset to 7.0, so the test can show that a refused read leaves the output untouched.
  ViReal64 delay = 7.0;
  // Reading 1150047 is refused with this status, which is also the primary error.
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, nullptr, 1150047, 0, &delay), static_cast<ViStatus>(0xBFFA0012));
  EXPECT_EQ(delay, 7.0);
  EXPECT_EQ(driver_.errorInfo().primary, static_cast<ViStatus>(0xBFFA0012));
}

TEST_F(PluginSessionTest, ResetReplacesTheDeviceSessionAndCloseEndsIt) {
  // Initializes with reset set to 1, so the device session has been reset once already.
  init("Simulate=1", 1);
  tSDIBaseImpl* session = anchor();
  // The device client's handle; it is nonzero once initialization has opened the device.
  const TarvixSDI_Handle first = session->client().handle();
  EXPECT_NE(first, 0u);
  // A plug-in reset opens a new device session, so the handle changes.
  EXPECT_EQ(TarvixSub_reset(vi_), 0);
  EXPECT_NE(session->client().handle(), first);
  EXPECT_EQ(TarvixSub_ResetDevice(vi_), 0);
  // After closing, anchor() is null and the destructor skips its own close.
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
  EXPECT_EQ(anchor(), nullptr);
}

// "Noise:nan" reaches the simulated board as a level that is no number: the commit refuses it and
// names it, where it used to pass and every fetch gave a flat line.
TEST_F(PluginSessionTest, ANoiseLevelThatIsNoNumberIsRefusedByTheCommit) {
  // The noise level "nan" passes option parsing and initialization; the refusal comes only at
  // commit.
  init("Simulate=1,DriverSetup=Noise:nan");
  EXPECT_EQ(TarvixSub_Commit(vi_), static_cast<ViStatus>(0xBFFA0010));
  const classdriver::ErrorInfo info = driver_.errorInfo();
  EXPECT_EQ(info.primary, static_cast<ViStatus>(0xBFFA0010));
  // The elaboration must name the value as "NaN", not merely carry the status.
  EXPECT_NE(info.elaboration.find("NaN"), std::string::npos) << info.elaboration;
}

TEST_F(PluginSessionTest, TheClassDriverGivesTheModelName) {
  // Opened without binding; the model attribute comes from the class driver alone, and the
  // destructor skips the plug-in close because anchor() is null.
  ASSERT_EQ(driver_.open("Simulate=1"), 0);
  vi_ = driver_.session();
  // With no model set, the class driver gives "7391".
  EXPECT_EQ(text("", 1050512), "7391");
  ASSERT_EQ(driver_.close(), 0);
  // The model name takes effect at the next open, not on the session that is already open.
  classdriver_test::setModelName("7391X");
  ASSERT_EQ(driver_.open("Simulate=1"), 0);
  vi_ = driver_.session();
  EXPECT_EQ(text("", 1050512), "7391X");
}

}  // namespace

// The reset of all attributes puts the trigger source back to immediate; the trigger type must follow,
// or every later verifying call fails until the trigger is configured again.
TEST_F(PluginSessionTest, AResetOfAllAttributesLeavesATriggerThatVerifies) {
  init("Simulate=1");
  // An edge trigger on channel 0 makes the configuration one that passes verification.
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, 1, 1, 0.0, 0.0), 0);
  ViInt32 length = 0;
  // ActualRecordLength needs a configuration that verifies, so this confirms the starting point.
  ASSERT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
  // Resetting every attribute puts the trigger source back to VAL_IMMEDIATE.
  ASSERT_EQ(TarvixSub_ResetAllAttributes(vi_), 0);
  EXPECT_EQ(text("", 1250013), "VAL_IMMEDIATE");
  // The record length query still succeeds after the reset, so the configuration still verifies.
  EXPECT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
  ViInt32 type = 0;
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "", 1250012, &type), 0);
  // The trigger type must read 6 after the reset.
  EXPECT_EQ(type, 6);
}

namespace {

// The desired value and the user's mark of each setting a configuration is made of, as text.
std::vector<std::string> configurationOf(ViSession vi) {
  // Channel-based settings are listed for channel "0", channel "1" or both, and session-wide ones
  // with "", so both kinds and the two channels' own reference levels are compared.
  const std::pair<const char*, ViAttr> settings[] = {{"0", 1250001},
                                                     {"1", 1250001},
                                                     {"0", 1250002},
                                                     {"1", 1250002},
                                                     {"0", 1250003},
                                                     {"0", 1250004},
                                                     {"0", 1250005},
                                                     {"1", 1250005},
                                                     {"", 1250009},
                                                     {"", 1250011},
                                                     {"", 1150009},
                                                     {"", 1250007},
                                                     {"", 1150001},
                                                     {"", 1150004},
                                                     {"", 1250013},
                                                     {"", 1250012},
                                                     {"", 1250017},
                                                     {"", 1250018},
                                                     {"", 1250014},
                                                     {"", 1250015},
                                                     {"", 1250016},
                                                     {"", 1150006},
                                                     {"", 1150100},
                                                     {"", TARVIX_ATTR_MEAS_LOW_REF},
                                                     {"", TARVIX_ATTR_MEAS_MID_REF},
                                                     {"", TARVIX_ATTR_MEAS_HIGH_REF},
                                                     {"0", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL},
                                                     {"1", TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL},
                                                     {"", TARVIX_ATTR_ACQUISITION_START_TIME}};
  std::vector<std::string> lines;
  // Each setting is read with the getter that matches its registered type; strings fall into the
  // last branch.
  for (const auto& [channel, id] : settings) {
    ViInt32 type = 0;
    EXPECT_EQ(Ivi_GetAttributeType(vi, id, &type), 0) << id;
    std::string value;
    ViStatus read = 0;
    if (type == qvivi::kTypeViReal64) {
      ViReal64 number = 0.0;
      // Read through the plug-in with option 1, the same for each type.
      read = TarvixSub_GetAttributeWithOptionsViReal64(vi, channel, id, 1, &number);
      char digits[32] = {};
      // %.17g prints enough digits for a double to round-trip, so two configurations compare equal
      // as text only when the doubles are identical.
      std::snprintf(digits, sizeof digits, "%.17g", number);
      value = digits;
    } else if (type == qvivi::kTypeViInt64) {
      ViInt64 number = 0;
      read = TarvixSub_GetAttributeWithOptionsViInt64(vi, channel, id, 1, &number);
      value = std::to_string(number);
    } else if (type == qvivi::kTypeViInt32) {
      ViInt32 number = 0;
      read = TarvixSub_GetAttributeWithOptionsViInt32(vi, channel, id, 1, &number);
      value = std::to_string(number);
    } else if (type == qvivi::kTypeViBoolean) {
      ViBoolean flag = 0;
      read = TarvixSub_GetAttributeWithOptionsViBoolean(vi, channel, id, 1, &flag);
      value = std::to_string(flag);
    } else {
      // 256 characters is enough for the string settings in this list; a longer value would fail
      // the status check below.
      ViChar text[256] = {};
      read = TarvixSub_GetAttributeWithOptionsViString(vi, channel, id, 1, sizeof text, text);
      value = text;
    }
    EXPECT_EQ(read, 0) << id;
    // One line per setting, such as "1250001/0 = 1 (user)" for a range of 1.0 on channel 0 that
    // the user set.
    lines.push_back(std::to_string(id) + "/" + channel + " = " + value +
                    (Ivi_AttributeWasSetByUser(vi, channel, id) ? " (user)" : ""));
  }
  return lines;
}

// The configuration exported from the session, its time stamp left out.
std::string exportedDocument(ViSession vi) {
  // Called first with size 0 and no buffer, which gives the size the document needs.
  const ViStatus size = TarvixSub_ExportAttributeConfigurationBuffer(vi, 0, nullptr);
  EXPECT_GT(size, 0);
  // At least one character, so a failed size query still gives a buffer to the second call.
  std::string document(static_cast<size_t>(std::max(size, 1)), '\0');
  // The second call fills a buffer of the size the first call returned.
  EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi, size, document.data()), 0);
  const size_t stamp = document.find("\"timeStamp\"");
  // Erases from the "timeStamp" key up to, but not including, the next comma, so two exports made
  // at different times compare equal; with no comma after it, the erase runs to the end.
  if (stamp != std::string::npos) document.erase(stamp, document.find(',', stamp) - stamp);
  return document;
}

// Refuses every value of the session-wide low reference level but the default.
ViStatus refuseLowReferences(ViSession, ViConstString, ViAttr, ViReal64 value) {
  // Installed as the engine's check callback for the session-wide low reference, so the way back
  // to the user's 20.0 fails while a value of exactly 10.0 passes.
  return value == 10.0 ? 0 : static_cast<ViStatus>(0xBFFA0010);
}

std::string documentWith(const std::string& attributes) {
  // Wraps the given entries, which must be comma-separated objects, in a format-1 document with an
  // empty channel list and option string and one device entry; the import tests feed it to the
  // buffer import.
  return R"({"formatVersion": 1, "oldestCompatibleFormatVersion": 1, "timeStamp": "2024-05-06T07:08:09",)"
         R"( "session": {"channels": "", "optionString": ""},)"
         R"( "generatedBy": {"name": "Tarvix7391_aux.dll", "version": "4.5.5f0"},)"
         R"( "devices": [{"modelNumber": 29585}], "attributes": [)" +
         attributes + "]}";
}

}  // namespace

// An import or restore that fails leaves the configuration the session held before the call: the
// values and the user's marks, what the configure operations set, composite attributes such as the
// session-wide reference levels and the acquisition start time included, so that the session exports
// the same document again; its error is the result and the session's error information. A way back
// that fails too is told in the error information.
TEST_F(PluginSessionTest, AFailedImportOrRestoreLeavesTheConfigurationAsItWas) {
  init("Simulate=1,RangeCheck=1");
  // Vertical settings on both channels, horizontal timing and an edge trigger, so the saved
  // configuration includes what configure operations set.
  ASSERT_EQ(TarvixSub_ConfigureVertical(vi_, "0,1", 1.0, 0.0, 1, 1.0, 1), 0);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, 1e9, 2000, 30.0, 1, 1), 0);
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.25, 0, 1, 0.0, 0.0), 0);
  // Values set through attribute writes: the polling interval, three session-wide reference
  // levels, a channel level and a start time.
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", 1150100, 20), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_LOW_REF, 20.0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_MID_REF, 40.0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_HIGH_REF, 80.0), 0);
  // A channel's own level set after the session-wide one.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL, 70.0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -5e-7), 0);
  // Saves this state for TarvixSub_RestoreAttributes, which the last case calls.
  ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0) << driver_.errorInfo().elaboration;
  // Snapshot of values and user marks taken before any import, for comparison after each failure.
  const std::vector<std::string> before = configurationOf(vi_);
  // Snapshot of the exported document, also compared after each failure.
  const std::string document = exportedDocument(vi_);
  // These attribute names must be entries of the exported document.
  for (const char* name : {"TARVIX_ATTR_MEAS_LOW_REF", "TARVIX_ATTR_MEAS_MID_REF",
                           "TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL", "TARVIX_ATTR_ACQUISITION_START_TIME"}) {
    EXPECT_NE(document.find(std::string("\"") + name + "\""), std::string::npos) << name;
  }
  // A channel's own level set after it: the channels' entries carry the levels.
  EXPECT_EQ(document.find("\"TARVIX_ATTR_MEAS_HIGH_REF\""), std::string::npos);

  qvtest::TempFolder folder;
  const std::string absent = (folder.path() / "absent.json").string();
  // Each bad document begins with a valid offset for channel 0, so a failure after that entry must
  // also undo a value already applied.
  const std::string unknownChannel = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125},)"
                                                  R"({"id": 1250001, "channel": "7", "value": 2.0})");
  // 40000 lies beyond the polling interval's range, so the check fails while the document is
  // applied.
  const std::string refusedValue = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125},)"
                                                R"({"id": 1150100, "channel": "", "value": 40000})");
  // No attribute takes an infinite value: the document is refused before anything is set.
  const std::string beyondLargest = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125},)"
                                                 R"({"id": 1250002, "channel": "1", "value": 1.8e308})");
  // A channel for a session-wide attribute, none for a channel-based one.
  const std::string sessionWideOnAChannel = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125},)"
                                                         R"({"id": 1150100, "channel": "1", "value": 40})");
  // The vertical range is channel-based, yet this entry gives it no channel.
  const std::string noChannel = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125},)"
                                             R"({"id": 1250001, "channel": "", "value": 2.0})");
  // Builds a case from a document; the inner lambda holds its own copy of the text, so it does not
  // depend on how long the argument lives.
  auto importOf = [&](const std::string& text) {
    return [&, text] {
      // The size passed counts the terminating null.
      return TarvixSub_ImportAttributeConfigurationBuffer(vi_, static_cast<ViInt32>(text.size() + 1),
                                                          text.c_str());
    };
  };
  // Also the status that refuseLowReferences returns.
  const ViStatus kRefused = static_cast<ViStatus>(0xBFFA0010);
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    ViStatus expected;
  } cases[] = {
      {"an absent file", [&] { return TarvixSub_ImportAttributeConfigurationFile(vi_, absent.c_str()); },
       static_cast<ViStatus>(0xBFFA0003)},
      {"a channel the session does not have",
       [&] {
         return TarvixSub_ImportAttributeConfigurationBuffer(
             vi_, static_cast<ViInt32>(unknownChannel.size() + 1), unknownChannel.c_str());
       },
       static_cast<ViStatus>(0xBFFA0020)},
      {"a number beyond the largest double",
       [&] {
         return TarvixSub_ImportAttributeConfigurationBuffer(
             vi_, static_cast<ViInt32>(beyondLargest.size() + 1), beyondLargest.c_str());
       },
       static_cast<ViStatus>(0xBFFA87B6)},
      {"a value refused while it is applied",
       [&] {
         return TarvixSub_ImportAttributeConfigurationBuffer(
             vi_, static_cast<ViInt32>(refusedValue.size() + 1), refusedValue.c_str());
       },
       kRefused},
      {"a channel for a session-wide attribute", importOf(sessionWideOnAChannel),
       static_cast<ViStatus>(0xBFFA0020)},
      {"no channel for a channel-based attribute", importOf(noChannel), static_cast<ViStatus>(0xBFFA0020)},
      {"a restore refused while it is applied",
       [&] {
         // Makes the restore's next real-number set fail.
         qvivi_test::setNextResult(Call::Ivi_SetAttributeViReal64, kRefused);
         return TarvixSub_RestoreAttributes(vi_);
       },
       kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each case, so the primary and secondary errors checked below come only from
    // that case.
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(c.call(), c.expected);
    const classdriver::ErrorInfo info = driver_.errorInfo();
    // The result is also the primary error, and the secondary stays 0 because the way back
    // succeeded.
    EXPECT_EQ(info.primary, c.expected);
    EXPECT_EQ(info.secondary, 0);
    // Values, user marks and the exported document all equal the snapshots taken before the first
    // case.
    EXPECT_EQ(configurationOf(vi_), before);
    EXPECT_EQ(exportedDocument(vi_), document);
  }

  // The engine refuses the user's low reference level on its way back: the import's error stays the
  // result and the primary error, the refusal is the secondary one and the elaboration says the
  // configuration did not come back.
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_LOW_REF, refuseLowReferences), 0);
  // Cleared, so no earlier error blocks this failure's report.
  Ivi_ClearErrorInfo(vi_);
  // The import fails on the absent file, and its way back is then refused by the check callback.
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, absent.c_str()),
            static_cast<ViStatus>(0xBFFA0003));
  const classdriver::ErrorInfo info = driver_.errorInfo();
  EXPECT_EQ(info.primary, static_cast<ViStatus>(0xBFFA0003));
  // The refusal on the way back becomes the secondary error while the import's status stays
  // primary.
  EXPECT_EQ(info.secondary, kRefused);
  qvhtl::String lost;
  // The elaboration text numbered 3229 must exist and must start the session's elaboration.
  ASSERT_EQ(qvmxlScopeElaborations::getElaboration(vi_, 3229, lost), 0);
  ASSERT_FALSE(lost.empty());
  EXPECT_EQ(info.elaboration.rfind(std::string(lost.view()), 0), 0u) << info.elaboration;
  // An error the user has not read yet stays whole: neither the import's error nor the lost
  // configuration is added to it.
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_LOW_REF, nullptr), 0);
  // Puts the low reference back to 20.0 with no check installed, since the refused way back left
  // it at another value.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_LOW_REF, 20.0), 0);
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_LOW_REF, refuseLowReferences), 0);
  // An error the user has not yet read, set before the next failure.
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, static_cast<ViStatus>(0xBFFA0010), 0, "unread"), 0);
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, absent.c_str()),
            static_cast<ViStatus>(0xBFFA0003));
  const classdriver::ErrorInfo unread = driver_.errorInfo();
  // The import still returns its own status, but the pending error keeps its primary, secondary
  // and elaboration unchanged.
  EXPECT_EQ(unread.primary, static_cast<ViStatus>(0xBFFA0010));
  EXPECT_EQ(unread.secondary, 0);
  EXPECT_EQ(unread.elaboration, "unread");
  // Removes the check callback, so the rest of the test writes the low reference freely.
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_LOW_REF, nullptr), 0);

  // A document that applies keeps today's reset first. It also replaces a configuration that the
  // device refuses to verify, with a start time the user set, whose value is computed from values
  // that only a verified configuration gives.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -5e-7), 0);
  // The maximum input frequency and dither on channel 1 together make the configuration fail to
  // verify, which the failed commit shows.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_MAX_INPUT_FREQUENCY, 20e6), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", TARVIX_ATTR_DITHER_ENABLED, 1), 0);
  ASSERT_LT(TarvixSub_Commit(vi_), 0);
  // A document with a single valid offset entry.
  const std::string applies = documentWith(R"({"id": 1250002, "channel": "0", "value": 0.125})");
  ASSERT_EQ(TarvixSub_ImportAttributeConfigurationBuffer(vi_, static_cast<ViInt32>(applies.size() + 1),
                                                         applies.c_str()),
            0)
      << driver_.errorInfo().elaboration;
  ViReal64 offset = 0.0;
  // The imported offset is in place.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViReal64(vi_, "0", 1250002, 1, &offset), 0);
  EXPECT_EQ(offset, 0.125);
  // The range set by ConfigureVertical is no longer marked as the user's, so the import reset the
  // attributes before applying.
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, "0", 1250001));
  // The reset also put the trigger source back to VAL_IMMEDIATE.
  EXPECT_EQ(text("", 1250013), "VAL_IMMEDIATE");
}

// Every refusal of the engine is the session's error, which the user's error query reads. A channel
// name names an instance of the attribute: none of a session-wide one, one channel where a question
// asks about one instance. What the driver and the instrument are is not the user's to set, and no
// document holds it.
TEST_F(PluginSessionTest, EveryRefusalOfTheEngineIsTheSessionsError) {
  // RangeCheck=1, so the polling interval's range table is enforced.
  init("Simulate=1,RangeCheck=1");
  const ViAttr pollInterval = TARVIX_ATTR_POLL_INTERVAL;
  // An empty channel string and a null one both reach the session-wide attribute; the second write
  // leaves 21.
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 20), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, nullptr, pollInterval, 21), 0);
  // Snapshot of the export and of the driver prefix before the refusals, for comparison
  // afterwards.
  const std::string document = exportedDocument(vi_);
  const std::string prefix = text("", qvivi::kAttrSpecificDriverPrefix);
  ViInt32 i32 = 0;
  ViReal64 r64 = 0.0;
  ViBoolean setByUser = 7;
  // Status expected for a value beyond the range table.
  const ViStatus kRange = static_cast<ViStatus>(0xBFFA0010);
  // Status expected for a write to an attribute that is not writable, including the driver prefix
  // and the instrument model.
  const ViStatus kNotWritable = static_cast<ViStatus>(0xBFFA000D);
  // Status expected when a channel name does not fit the attribute: a channel given for a
  // session-wide attribute, or none given for a channel-based one.
  const ViStatus kChannel = static_cast<ViStatus>(0xBFFA0020);
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    ViStatus code;
  } refusals[] = {
      {"a value beyond the range table",
       [&] { return TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 32768); }, kRange},
      {"a read-only attribute",
       [&] { return TarvixSub_SetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_RECORD_LENGTH, 5); },
       kNotWritable},
      {"an unknown attribute", [&] { return TarvixSub_GetAttributeViInt32(vi_, "", 1159999, &i32); },
       static_cast<ViStatus>(0xBFFA000C)},
      {"the wrong type", [&] { return TarvixSub_GetAttributeViReal64(vi_, "", pollInterval, &r64); },
       static_cast<ViStatus>(0xBFFA0014)},
      {"a session-wide set on a channel",
       [&] { return TarvixSub_SetAttributeViInt32(vi_, "bogus", pollInterval, 5); }, kChannel},
      {"its check", [&] { return TarvixSub_CheckAttributeViInt32(vi_, "0", pollInterval, 5); }, kChannel},
      {"its read", [&] { return TarvixSub_GetAttributeViInt32(vi_, "1", pollInterval, &i32); }, kChannel},
      {"a session-wide read the device serves, on a channel",
       [&] { return TarvixSub_GetAttributeViReal64(vi_, "0", TARVIX_ATTR_MIN_SAMPLE_RATE, &r64); }, kChannel},
      {"whether the user set a session-wide one, on a channel",
       [&] { return TarvixSub_AttributeWasSetByUser(vi_, "bogus", pollInterval, &setByUser); }, kChannel},
      {"whether the user set a channel-based one, on no channel",
       [&] { return TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_VERTICAL_RANGE, &setByUser); },
       kChannel},
      {"the driver prefix",
       [&] { return TarvixSub_SetAttributeViString(vi_, "", qvivi::kAttrSpecificDriverPrefix, "Other"); },
       kNotWritable},
      {"the instrument model",
       [&] { return TarvixSub_SetAttributeViString(vi_, "", qvivi::kAttrInstrumentModel, "Other"); },
       kNotWritable},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    // Cleared, so the primary error read below can come only from this refusal.
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(r.call(), r.code);
    // Each refusal is recorded as the primary error as well as returned.
    EXPECT_EQ(driver_.errorInfo().primary, r.code);
  }
  // None of the refused calls changed the polling interval, which still reads 21.
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "", pollInterval, &i32), 0);
  EXPECT_EQ(i32, 21);
  EXPECT_EQ(text("", qvivi::kAttrSpecificDriverPrefix), prefix);
  // The instrument model refused the user's write and still reads the class driver's value.
  EXPECT_EQ(text("", qvivi::kAttrInstrumentModel), "7391");
  // The export equals the snapshot, so no refusal left a trace in the configuration.
  EXPECT_EQ(exportedDocument(vi_), document);
  // The driver's own write reaches it; even one that the engine counts as the user's stays out of
  // the document.
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", qvivi::kAttrSpecificDriverPrefix, 0, "Other"), 0);
  EXPECT_EQ(text("", qvivi::kAttrSpecificDriverPrefix), "Other");
  // The prefix changed, yet the export still equals the earlier snapshot.
  EXPECT_EQ(exportedDocument(vi_), document);
}
