// The 7391's plug-in session: engine sessions opened by the class-driver stand-in, the plug-in's
// entry points called in the test program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassDriver.h"
#include "ClassDriverTestControl.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "TempFiles.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);
QV_EXTERN_C ViStatus getDeviceStatus(ViSession, ViInt32, ViInt32* deviceStatus);
QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset,
                                                     ViSession vi, ViConstString bitfilePath);

namespace {

using qvivi_test::Call;
using tarvixsdi::tSDIBaseImpl;

constexpr ViInt32 kProduct = 0x7391;
constexpr ViStatus kBadOptionValue = static_cast<ViStatus>(0xBFFA004C);

struct NamedRow {
  ViAttr id;
  const char* name;
  ViInt32 type;
  const char* repCap;
};

// Every named attribute of the session's table: id, name, engine type, repeated capability.
const NamedRow kNamedRows[] = {
    {1150072, "TARVIX_ATTR_FETCH_INTERLEAVED_DATA", qvivi::kTypeViBoolean, ""},
    {1150311, "TARVIX_ATTR_FETCH_INTERLEAVED_IQ_DATA", qvivi::kTypeViBoolean, ""},
    {1250009, "TARVIX_ATTR_HORZ_MIN_NUM_PTS", qvivi::kTypeViInt64, ""},
    {1150009, "TARVIX_ATTR_MIN_SAMPLE_RATE", qvivi::kTypeViReal64, ""},
    {1250011, "TARVIX_ATTR_HORZ_RECORD_REF_POSITION", qvivi::kTypeViReal64, ""},
    {1250001, "TARVIX_ATTR_VERTICAL_RANGE", qvivi::kTypeViReal64, "Channel"},
    {1250002, "TARVIX_ATTR_VERTICAL_OFFSET", qvivi::kTypeViReal64, "Channel"},
    {1250004, "TARVIX_ATTR_PROBE_ATTENUATION", qvivi::kTypeViReal64, "Channel"},
    {1250003, "TARVIX_ATTR_VERTICAL_COUPLING", qvivi::kTypeViInt32, "Channel"},
    {1250006, "TARVIX_ATTR_MAX_INPUT_FREQUENCY", qvivi::kTypeViReal64, "Channel"},
    {1150377, "TARVIX_ATTR_HIGH_PASS_FILTER_FREQUENCY", qvivi::kTypeViReal64, "Channel"},
    {1150376, "TARVIX_ATTR_INTERLEAVING_OFFSET_CORRECTION_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1250103, "TARVIX_ATTR_INPUT_IMPEDANCE", qvivi::kTypeViReal64, "Channel"},
    {1150318, "TARVIX_ATTR_BANDPASS_FILTER_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1150319, "TARVIX_ATTR_DITHER_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1150001, "TARVIX_ATTR_HORZ_NUM_RECORDS", qvivi::kTypeViInt64, ""},
    {1150261, "TARVIX_ATTR_CONNECTOR_ALIGNMENT_DELAY", qvivi::kTypeViReal64, ""},
    {1100103, "TARVIX_ATTR_DAQ_DEVICE_ID", qvivi::kTypeViInt32, ""},
    {1100105, "TARVIX_ATTR_PRODUCT_CODE", qvivi::kTypeViInt32, ""},
    {1150104, "TARVIX_ATTR_SERIAL_NUMBER", qvivi::kTypeViString, ""},
    {1150323, "TARVIX_ATTR_ACCESSORY_SESSION_FOR_SCOPE", qvivi::kTypeViSession, ""},
    {1150325, "TARVIX_ATTR_ACCESSORY_NAME", qvivi::kTypeViString, ""},
    {1150324, "TARVIX_ATTR_ACCESSORY_TYPE", qvivi::kTypeViInt32, ""},
    {1250005, "TARVIX_ATTR_CHANNEL_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1250012, "TARVIX_ATTR_TRIGGER_TYPE", qvivi::kTypeViInt32, ""},
    {1150077, "TARVIX_ATTR_FETCH_RELATIVE_TO", qvivi::kTypeViInt32, ""},
    {1150086, "TARVIX_ATTR_DEVICE_TEMPERATURE", qvivi::kTypeViReal64, ""},
    {1150128, "TARVIX_ATTR_ENABLE_TIME_INTERLEAVED_SAMPLING", qvivi::kTypeViBoolean, "Channel"},
    {1250014, "TARVIX_ATTR_TRIGGER_COUPLING", qvivi::kTypeViInt32, ""},
    {1250018, "TARVIX_ATTR_TRIGGER_SLOPE", qvivi::kTypeViInt32, ""},
    {1150006, "TARVIX_ATTR_TRIGGER_HYSTERESIS", qvivi::kTypeViReal64, ""},
    {1150012, "TARVIX_ATTR_TRIGGER_WINDOW_MODE", qvivi::kTypeViInt32, ""},
    {1150013, "TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL", qvivi::kTypeViReal64, ""},
    {1150014, "TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL", qvivi::kTypeViReal64, ""},
    {1250013, "TARVIX_ATTR_TRIGGER_SOURCE", qvivi::kTypeViString, ""},
    {1150078, "TARVIX_ATTR_FETCH_OFFSET", qvivi::kTypeViInt64, ""},
    {1150079, "TARVIX_ATTR_FETCH_RECORD_NUMBER", qvivi::kTypeViInt64, ""},
    {1150080, "TARVIX_ATTR_FETCH_NUM_RECORDS", qvivi::kTypeViInt64, ""},
    {1150073, "TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE", qvivi::kTypeViReal64, ""},
    {1250010, "TARVIX_ATTR_HORZ_SAMPLE_RATE", qvivi::kTypeViReal64, ""},
    {1250008, "TARVIX_ATTR_HORZ_RECORD_LENGTH", qvivi::kTypeViInt64, ""},
    {1150004, "TARVIX_ATTR_HORZ_ENFORCE_REALTIME", qvivi::kTypeViBoolean, ""},
    {1150067, "TARVIX_ATTR_USE_SPEC_INITIAL_X", qvivi::kTypeViBoolean, ""},
    {1250015, "TARVIX_ATTR_TRIGGER_DELAY_TIME", qvivi::kTypeViReal64, ""},
    {1250016, "TARVIX_ATTR_TRIGGER_HOLDOFF", qvivi::kTypeViReal64, ""},
    {1150278, "TARVIX_ATTR_TRIGGER_AUTO_TRIGGERED", qvivi::kTypeViBoolean, ""},
    {1250102, "TARVIX_ATTR_TRIGGER_MODIFIER", qvivi::kTypeViInt32, ""},
    {1250017, "TARVIX_ATTR_TRIGGER_LEVEL", qvivi::kTypeViReal64, ""},
    {1150081, "TARVIX_ATTR_FETCH_MEAS_NUM_SAMPLES", qvivi::kTypeViInt64, ""},
    {1250101, "TARVIX_ATTR_ACQUISITION_TYPE", qvivi::kTypeViInt32, ""},
    {1150083, "TARVIX_ATTR_RECORDS_DONE", qvivi::kTypeViInt64, ""},
    {1250106, "TARVIX_ATTR_SAMPLE_MODE", qvivi::kTypeViInt32, ""},
    {1150082, "TARVIX_ATTR_POINTS_DONE", qvivi::kTypeViReal64, ""},
    {1150084, "TARVIX_ATTR_BACKLOG", qvivi::kTypeViReal64, ""},
    {1150053, "TARVIX_ATTR_ACQ_ARM_SOURCE", qvivi::kTypeViString, ""},
    {1150094, "TARVIX_ATTR_ADV_TRIG_SRC", qvivi::kTypeViString, ""},
    {1150005, "TARVIX_ATTR_BINARY_SAMPLE_WIDTH", qvivi::kTypeViInt32, ""},
    {1150102, "TARVIX_ATTR_RESOLUTION", qvivi::kTypeViInt32, ""},
    {1150299, "TARVIX_ATTR_HW_CALIBRATION_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1150096, "TARVIX_ATTR_REF_TRIG_TDC_ENABLE", qvivi::kTypeViBoolean, ""},
    {1250007, "TARVIX_ATTR_HORZ_TIME_PER_RECORD", qvivi::kTypeViReal64, ""},
    {1150069, "TARVIX_ATTR_ONBOARD_MEMORY_SIZE", qvivi::kTypeViInt64, ""},
    {1150068, "TARVIX_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY", qvivi::kTypeViBoolean, ""},
    {1150087, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC", qvivi::kTypeViString, ""},
    {1150002, "TARVIX_ATTR_INPUT_CLOCK_SOURCE", qvivi::kTypeViString, ""},
    {1150088, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE", qvivi::kTypeViReal64, ""},
    {1150089, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV", qvivi::kTypeViInt32, ""},
    {1150367, "TARVIX_ATTR_SAMP_CLK_TIMEBASE_MULT", qvivi::kTypeViInt32, ""},
    {1150103, "TARVIX_ATTR_START_TO_REF_TRIGGER_HOLDOFF", qvivi::kTypeViReal64, ""},
    {1150366, "TARVIX_ATTR_END_OF_RECORD_TO_ADVANCE_TRIGGER_HOLDOFF", qvivi::kTypeViReal64, ""},
    {1100118, "TARVIX_ATTR_ACQ_CONTINUOUS_SUPPORTED", qvivi::kTypeViBoolean, ""},
    {1150074, "TARVIX_ATTR_MAX_RIS_RATE", qvivi::kTypeViReal64, ""},
    {1150090, "TARVIX_ATTR_REF_CLK_RATE", qvivi::kTypeViReal64, ""},
    {1250109, "TARVIX_ATTR_ACQUISITION_START_TIME", qvivi::kTypeViReal64, ""},
    {1150076, "TARVIX_ATTR_DEVICE_NUMBER", qvivi::kTypeViInt32, ""},
    {1150066, "TARVIX_ATTR_IS_PROBE_COMP_ON", qvivi::kTypeViBoolean, ""},
    {1150100, "TARVIX_ATTR_POLL_INTERVAL", qvivi::kTypeViInt32, ""},
    {1150300, "TARVIX_ATTR_DDC_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1100122, "TARVIX_ATTR_ACTUAL_NUM_COMPONENTS", qvivi::kTypeViInt32, ""},
    {1150301, "TARVIX_ATTR_DDC_IQ_RATE", qvivi::kTypeViReal64, ""},
    {1150304, "TARVIX_ATTR_DDC_DATA_PROCESSING_MODE", qvivi::kTypeViInt32, ""},
    {1150369, "TARVIX_ATTR_DDC_REF_TRIGGER_OVERRIDE", qvivi::kTypeViBoolean, ""},
    {1150303, "TARVIX_ATTR_DDC_CENTER_FREQUENCY", qvivi::kTypeViReal64, "Channel"},
    {1150305, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_I", qvivi::kTypeViReal64, "Channel"},
    {1150306, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_Q", qvivi::kTypeViReal64, "Channel"},
    {1150302, "TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1150298, "TARVIX_ATTR_DDC_NCO_MUX_MODE", qvivi::kTypeViInt32, "Channel"},
    {1150297, "TARVIX_ATTR_NUMBER_OF_VALID_DDC", qvivi::kTypeViInt32, ""},
    {1150310, "TARVIX_ATTR_DDC_Q_SOURCE", qvivi::kTypeViString, "Channel"},
    {1150313, "TARVIX_ATTR_EQUALIZATION_FILTER_ENABLED", qvivi::kTypeViBoolean, "Channel"},
    {1150312, "TARVIX_ATTR_EQUALIZATION_NUM_COEFFICIENTS", qvivi::kTypeViInt32, "Channel"},
    {1150091, "TARVIX_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM", qvivi::kTypeViString, ""},
    {1151303, "TARVIX_ATTR_PLL_LOCK_STATUS", qvivi::kTypeViBoolean, ""},
    {1250205, "TARVIX_ATTR_TV_TRIGGER_EVENT", qvivi::kTypeViInt32, ""},
    {1250206, "TARVIX_ATTR_TV_TRIGGER_LINE_NUMBER", qvivi::kTypeViInt32, ""},
    {1250204, "TARVIX_ATTR_TV_TRIGGER_POLARITY", qvivi::kTypeViInt32, ""},
    {1250201, "TARVIX_ATTR_TV_TRIGGER_SIGNAL_FORMAT", qvivi::kTypeViInt32, ""},
    {1150093, "TARVIX_ATTR_ENABLE_DC_RESTORE", qvivi::kTypeViBoolean, ""},
    {1150008, "TARVIX_ATTR_MASTER_ENABLE", qvivi::kTypeViBoolean, ""},
    {1150070, "TARVIX_ATTR_RIS_NUM_AVERAGES", qvivi::kTypeViInt32, ""},
    {1150071, "TARVIX_ATTR_RIS_METHOD", qvivi::kTypeViInt32, ""},
    {1150007, "TARVIX_ATTR_CLOCK_SYNC_PULSE_SOURCE", qvivi::kTypeViString, ""},
    {1150095, "TARVIX_ATTR_ARM_REF_TRIG_SRC", qvivi::kTypeViString, ""},
    {1150003, "TARVIX_ATTR_OUTPUT_CLOCK_SOURCE", qvivi::kTypeViString, ""},
    {1150047, "TARVIX_ATTR_TRIGGER_TO_STAR_DELAY", qvivi::kTypeViReal64, ""},
    {1150048, "TARVIX_ATTR_TRIGGER_TO_KELB_DELAY", qvivi::kTypeViReal64, ""},
    {1150049, "TARVIX_ATTR_TRIGGER_TO_PFI_DELAY", qvivi::kTypeViReal64, ""},
    {1150050, "TARVIX_ATTR_TRIGGER_FROM_STAR_DELAY", qvivi::kTypeViReal64, ""},
    {1150051, "TARVIX_ATTR_TRIGGER_FROM_KELB_DELAY", qvivi::kTypeViReal64, ""},
    {1150052, "TARVIX_ATTR_TRIGGER_FROM_PFI_DELAY", qvivi::kTypeViReal64, ""},
    {1150097, "TARVIX_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150098, "TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150099, "TARVIX_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150101, "TARVIX_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150114, "TARVIX_ATTR_ASYNC_REF_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150109, "TARVIX_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150112, "TARVIX_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150116, "TARVIX_ATTR_READY_FOR_START_OR_ADVANCE_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150110, "TARVIX_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150113, "TARVIX_ATTR_READY_FOR_REF_ARM_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150111, "TARVIX_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150115, "TARVIX_ATTR_STARTED_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150381, "TARVIX_ATTR_ACQUISITION_ACTIVE_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150417, "TARVIX_ATTR_END_OF_WAVEFORM_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150353, "TARVIX_ATTR_TIMER_EVENT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150129, "TARVIX_ATTR_5V_OUT_OUTPUT_TERMINAL", qvivi::kTypeViString, ""},
    {1150374, "TARVIX_ATTR_ABSOLUTE_SAMPLE_CLOCK_OFFSET", qvivi::kTypeViReal64, ""},
    {1150106, "TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE", qvivi::kTypeViBoolean, ""},
    {1150107, "TARVIX_ATTR_CHANNEL_TERMINAL_CONFIGURATION", qvivi::kTypeViInt32, "Channel"},
    {1150321, "TARVIX_ATTR_DATA_TRANSFER_MAXIMUM_BANDWIDTH", qvivi::kTypeViReal64, ""},
    {1150322, "TARVIX_ATTR_DATA_TRANSFER_PREFERRED_PACKET_SIZE", qvivi::kTypeViInt32, ""},
    {1150279, "TARVIX_ATTR_SIGNAL_COND_GAIN", qvivi::kTypeViReal64, "Channel"},
    {1150280, "TARVIX_ATTR_SIGNAL_COND_OFFSET", qvivi::kTypeViReal64, "Channel"},
    {1150272, "TARVIX_ATTR_FETCH_RECORD_MODE", qvivi::kTypeViInt32, ""},
    {1150119, "TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE", qvivi::kTypeViBoolean, ""},
    {1150120, "TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE", qvivi::kTypeViBoolean, ""},
    {1150355, "TARVIX_ATTR_ONBOARD_MEMORY_ENABLED", qvivi::kTypeViBoolean, ""},
    {1150316, "TARVIX_ATTR_DATA_TRANSFER_BLOCK_SIZE", qvivi::kTypeViInt64, ""},
    {1150320, "TARVIX_ATTR_FRACTIONAL_RESAMPLE_ENABLED", qvivi::kTypeViBoolean, ""},
    {1150314, "TARVIX_ATTR_REF_TRIGGER_DETECTOR_LOCATION", qvivi::kTypeViInt32, ""},
    {1150315, "TARVIX_ATTR_REF_TRIGGER_MINIMUM_QUIET_TIME", qvivi::kTypeViReal64, ""},
    {1150309, "TARVIX_ATTR_OVERFLOW_ERROR_REPORTING", qvivi::kTypeViInt32, ""},
    {1150307, "TARVIX_ATTR_DIGITAL_GAIN", qvivi::kTypeViReal64, "Channel"},
    {1150308, "TARVIX_ATTR_DIGITAL_OFFSET", qvivi::kTypeViReal64, "Channel"},
    {1150345, "TARVIX_ATTR_P2P_FIFO_ENDPOINT_COUNT", qvivi::kTypeViInt32, ""},
    {1150354, "TARVIX_ATTR_P2P_ONBOARD_MEMORY_ENABLED", qvivi::kTypeViBoolean, ""},
    {1150338, "TARVIX_ATTR_P2P_ENABLED", qvivi::kTypeViBoolean, "P2PStreams"},
    {1150339, "TARVIX_ATTR_P2P_CHANNELS_TO_STREAM", qvivi::kTypeViString, "P2PStreams"},
    {1150340, "TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED", qvivi::kTypeViInt64, "P2PStreams"},
    {1150341, "TARVIX_ATTR_P2P_MOST_SAMPLES_AVAIL_IN_ENDPOINT", qvivi::kTypeViInt32, "P2PStreams"},
    {1150342, "TARVIX_ATTR_P2P_ENDPOINT_SIZE", qvivi::kTypeViInt32, "P2PStreams"},
    {1150328, "TARVIX_ATTR_P2P_SAMPLES_AVAIL_IN_ENDPOINT", qvivi::kTypeViInt32, "P2PStreams"},
    {1150329, "TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR", qvivi::kTypeViInt64, "P2PStreams"},
    {1150330, "TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR_TYPE", qvivi::kTypeViInt32, "P2PStreams"},
    {1150331, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR", qvivi::kTypeViInt64, "P2PStreams"},
    {1150332, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR_TYPE", qvivi::kTypeViInt32, "P2PStreams"},
    {1150333, "TARVIX_ATTR_P2P_DESTINATION_WINDOW_SIZE", qvivi::kTypeViInt64, "P2PStreams"},
    {1150334, "TARVIX_ATTR_P2P_NOTIFY_PUSH_MESSAGE_ON", qvivi::kTypeViInt32, "P2PStreams"},
    {1150335, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR", qvivi::kTypeViInt64, "P2PStreams"},
    {1150336, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR_TYPE", qvivi::kTypeViInt32, "P2PStreams"},
    {1150337, "TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_VALUE", qvivi::kTypeViInt64, "P2PStreams"},
    {1150343, "TARVIX_ATTR_P2P_MANUAL_CONFIGURATION_ENABLED", qvivi::kTypeViBoolean, "P2PStreams"},
    {1150344, "TARVIX_ATTR_P2P_ENDPOINT_OVERFLOW", qvivi::kTypeViBoolean, "P2PStreams"},
    {1150373, "TARVIX_ATTR_P2P_STREAM_RELATIVE_TO", qvivi::kTypeViInt32, "P2PStreams"},
    {1150380, "TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED_PER_RECORD", qvivi::kTypeViInt32, "P2PStreams"},
    {1150513, "TARVIX_ATTR_DRIVER_VERSION", qvivi::kTypeViString, ""},
    {1150228, "TARVIX_ATTR_TRIG_HIGH_DAC", qvivi::kTypeViInt32, ""},
    {1150227, "TARVIX_ATTR_TRIG_LOW_DAC", qvivi::kTypeViInt32, ""},
    {1150234, "TARVIX_ATTR_CAL_SIGNAL", qvivi::kTypeViInt32, ""},
    {1150263, "TARVIX_ATTR_BUILDER_TREE", qvivi::kTypeViString, ""},
    {1150365, "TARVIX_ATTR_MAX_DIGITAL_GAIN", qvivi::kTypeViReal64, "Channel"},
};

class PluginSessionTest : public ::testing::Test {
 protected:
  PluginSessionTest() { qvivi_test::resetAll(); }
  ~PluginSessionTest() override {
    if (vi_ != 0 && anchor() != nullptr) TarvixSub_IviClose(vi_);
    classdriver_test::setModelName(nullptr);
  }

  // An engine session with the plug-in's objects.
  void bind(const char* options) {
    ASSERT_EQ(driver_.open(options, 0), 0);
    vi_ = driver_.session();
    ASSERT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0);
  }
  void init(const char* options, ViBoolean reset = 0) {
    bind(options);
    ASSERT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, reset, vi_), 0) << driver_.errorInfo().elaboration;
  }
  tSDIBaseImpl* anchor() const {
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi_, nullptr, tarvixcommon::kAttrSessionObject, 0, &object);
    return dynamic_cast<tSDIBaseImpl*>(static_cast<tarvixcommon::cTarvixBase*>(object));
  }
  ViInt32 flags(ViAttr id) const {
    ViInt32 value = -1;
    EXPECT_EQ(Ivi_GetAttributeFlags(vi_, id, &value), 0) << id;
    return value;
  }
  std::string text(ViConstString channel, ViAttr id) const {
    ViChar value[1024] = {};
    EXPECT_EQ(Ivi_GetAttributeViString(vi_, channel, id, 0, sizeof value, value), 0) << id;
    return value;
  }
  std::string path(ViStatus* result = nullptr) {
    qvhtl::String out;
    const ViStatus status = anchor()->computeBitfilePath(vi_, out);
    if (result != nullptr) *result = status;
    return std::string(out.view());
  }

  classdriver::ClassDriver driver_;
  ViSession vi_ = 0;
};

TEST_F(PluginSessionTest, EntryPointsAnchorTheSessionObject) {
  ViInt32 word = 0x3;
  EXPECT_EQ(getDeviceStatus(0, 0, &word), 0);
  EXPECT_EQ(word, 0x13);
  EXPECT_EQ(getDeviceStatus(0, 0, &word), 0);
  EXPECT_EQ(word, 0x13);

  bind("Simulate=1");
  const auto stores = qvivi_test::calls();
  EXPECT_EQ(stores.back().call, Call::Ivi_SetAttributeViAddr);
  EXPECT_NE(stores.back().arguments.find("1100111,4,"), std::string::npos) << stores.back().arguments;
  EXPECT_EQ(flags(1100103), 0x18);
  EXPECT_EQ(flags(1100105), 0x4);
  EXPECT_EQ(flags(1100111), 0x18);
  ViInt32 product = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, 1100105, 0, &product), 0);
  EXPECT_EQ(product, kProduct);
  ASSERT_NE(anchor(), nullptr);
  EXPECT_EQ(anchor()->GetHighInputImpedance(), 1.0e6);
}

TEST_F(PluginSessionTest, MakeMeAScopeKeepsAWarningAndLeavesNoObjectOnAnError) {
  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  qvivi_test::setNextResult(Call::Ivi_AddAttributeViAddr, 0x3FFA0005);
  EXPECT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0x3FFA0005);
  EXPECT_NE(anchor(), nullptr);
  TarvixSub_IviClose(vi_);
  ASSERT_EQ(driver_.close(), 0);

  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  const ViStatus refused = static_cast<ViStatus>(0xBFFA0010);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViAddr, refused);
  EXPECT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), refused);
  EXPECT_EQ(anchor(), nullptr);  // and ASan sees no leak of the objects
}

TEST_F(PluginSessionTest, InitWithExtensionsNeedsTheAnchor) {
  ASSERT_EQ(driver_.open("Simulate=1", 0), 0);
  vi_ = driver_.session();
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, tarvixcommon::kAttrSessionObject, "TARVIX_ATTR_CPP_CLASS_PTR", nullptr, 0x18,
                                   nullptr, nullptr),
            0);
  const size_t before = qvivi_test::calls().size();
  EXPECT_EQ(TarvixSub_IviInitWithExtensions("PXI1Slot2", 0, 0, vi_, "/x.yqbitx"), static_cast<ViStatus>(0xBFFA1190));
  const auto log = qvivi_test::calls();
  ASSERT_EQ(log.size(), before + 2);
  EXPECT_EQ(log[before].call, Call::Ivi_GetAttributeViAddr);
  EXPECT_EQ(log[before + 1].call, Call::Ivi_SetErrorInfo);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    bind(c.options);
    ViStatus result = -1;
    EXPECT_EQ(path(&result), c.expected);
    EXPECT_EQ(result, 0);
    TarvixSub_IviClose(vi_);
    ASSERT_EQ(driver_.close(), 0);
  }
  classdriver_test::setModelName("7391B");
  bind("Simulate=1");
  EXPECT_EQ(path(), std::string(QV_BITFILE_DIR) + "/7391B/default.yqbitx");
}

TEST_F(PluginSessionTest, OutsideTextNamesOneFileOfTheFolder) {
  // The registry is not read for these: a registry without the keys changes nothing.
  qvtest::TempFolder folder;
  const std::string registry = folder.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/tmp\n");
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", registry.c_str());
  const char* refused[] = {"Simulate=1,DriverSetup=Bitfile:a.yqbitx;QVBitfile:b.yqbitx",
                           "Simulate=1,DriverSetup=Bitfile:../x", "Simulate=1,DriverSetup=Bitfile:/etc/x",
                           "Simulate=1,DriverSetup=QVBitfile:..", "Simulate=1,DriverSetup=Bitfile:a\\b"};
  for (const char* options : refused) {
    SCOPED_TRACE(options);
    bind(options);
    ViStatus result = 0;
    EXPECT_EQ(path(&result), "");
    EXPECT_EQ(result, kBadOptionValue);
    EXPECT_EQ(driver_.errorInfo().primary, kBadOptionValue);
    TarvixSub_IviClose(vi_);
    ASSERT_EQ(driver_.close(), 0);
  }
  classdriver_test::setModelName("../7391");
  bind("Simulate=1");
  ViStatus result = 0;
  path(&result);
  EXPECT_EQ(result, kBadOptionValue);
}

TEST_F(PluginSessionTest, AMissingRegistryKeyStopsTheInitialization) {
  qvtest::TempFolder folder;
  const std::string registry = folder.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/tmp\n");
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", registry.c_str());
  bind("Simulate=1");
  EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), static_cast<ViStatus>(0xBFFA9406));
  EXPECT_EQ(anchor()->client().handle(), 0u);
}

TEST_F(PluginSessionTest, InitBuildsTheTablesAndRegistersEveryRow) {
  init("Simulate=1");
  tSDIBaseImpl* session = anchor();
  ViConstString name = nullptr;
  ASSERT_EQ(Ivi_GetNthChannelString(vi_, 1, &name), 0);
  EXPECT_STREQ(name, "0");
  ASSERT_EQ(Ivi_GetNthChannelString(vi_, 2, &name), 0);
  EXPECT_STREQ(name, "1");
  EXPECT_NE(Ivi_GetNthChannelString(vi_, 3, &name), 0);
  ASSERT_EQ(Ivi_GetNthRepCapName(vi_, "P2PStreams", 1, &name), 0);
  EXPECT_STREQ(name, "default");

  EXPECT_EQ(text("", 1150375), std::string(QV_BITFILE_DIR) + "/7391/default.yqbitx");
  EXPECT_EQ(flags(1150375) & 0x10, 0x10);
  ViAddr handler = nullptr;
  ASSERT_EQ(Ivi_GetAttributeViAddr(vi_, nullptr, 1100139, 0, &handler), 0);
  EXPECT_EQ(handler, static_cast<tarvixcommon::AttributeHandlerInterface*>(&session->client()));

  for (const NamedRow& row : kNamedRows) {
    SCOPED_TRACE(row.name);
    ViChar registered[256] = {};
    ASSERT_EQ(Ivi_GetAttributeName(vi_, row.id, sizeof registered, registered), 0);
    EXPECT_STREQ(registered, row.name);
    ViInt32 type = 0;
    ASSERT_EQ(Ivi_GetAttributeType(vi_, row.id, &type), 0);
    EXPECT_EQ(type, row.type);
    ViConstString repCap = nullptr;
    ASSERT_EQ(Ivi_GetAttributeRepCapName(vi_, row.id, &repCap), 0);
    EXPECT_STREQ(repCap != nullptr ? repCap : "", row.repCap);
  }
  EXPECT_GT(session->GetHighInputImpedance(), 0.0);
  // The measurement settings and the calibration rows follow the table.
  for (ViAttr id : {1150038, 1150228, 1150365}) {
    ViInt32 type = 0;
    EXPECT_EQ(Ivi_GetAttributeType(vi_, id, &type), 0) << id;
  }
}

TEST_F(PluginSessionTest, RowsKeepTheirDefaultsRangesAndWriteRules) {
  init("Simulate=1,RangeCheck=1");
  const ViAttr pollInterval = 1150100;
  ViInt32 poll = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, pollInterval, 0, &poll), 0);
  EXPECT_EQ(poll, 1);
  EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 0), 0);
  EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 32767), 0);
  EXPECT_LT(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 32768), 0);
  EXPECT_LT(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, -1), 0);

  EXPECT_EQ(text("", 1250013), "VAL_IMMEDIATE");
  ViAddr read = reinterpret_cast<ViAddr>(1);
  ASSERT_EQ(Ivi_GetAttrCallback(vi_, 1250013, qvivi::kTypeViString, qvivi::kCallbackRead, &read), 0);
  EXPECT_EQ(read, nullptr);
  ViInt64 samples = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt64(vi_, nullptr, 1150081, 0, &samples), 0);
  EXPECT_EQ(samples, -1);
  EXPECT_EQ(text("", 1150104), "0");
  EXPECT_LT(TarvixSub_SetAttributeViString(vi_, "", 1150104, "5"), 0);
  for (ViAttr readOnly : {1250008}) {
    EXPECT_LT(Ivi_SetAttributeViInt64(vi_, nullptr, readOnly, 0, 5), 0);
    EXPECT_LT(Ivi_SetAttributeViInt64(vi_, nullptr, readOnly, tarvixcommon::kOptionDriver, 5), 0);
  }
  EXPECT_LT(Ivi_SetAttributeViString(vi_, nullptr, 1150513, tarvixcommon::kOptionDriver, "x"), 0);
  ViBoolean engineBoolean = 1;
  EXPECT_EQ(Ivi_GetAttributeViBoolean(vi_, nullptr, 1050704, 0, &engineBoolean), 0);
  EXPECT_EQ(engineBoolean, 0);
}

TEST_F(PluginSessionTest, TriggerSourceAndTheExclusiveHorizontalSettings) {
  init("Simulate=1");
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(tarvixsdi::writeTriggerSource(vi_, 0, "", 1250013, "VAL_EXTERNAL"), 0);
  EXPECT_EQ(driver_.errorInfo().primary, 0);

  const ViAttr minSampleRate = 1150009;
  const ViAttr timePerRecord = 1250007;
  // Not set by the user: nothing is reset.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", timePerRecord, 2.0e-4), 0);
  EXPECT_TRUE(Ivi_AttributeWasSetByUser(vi_, nullptr, timePerRecord));
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", minSampleRate, 1.0e6), 0);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, nullptr, timePerRecord));
  EXPECT_TRUE(Ivi_AttributeWasSetByUser(vi_, nullptr, minSampleRate));
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", timePerRecord, 1.0e-4), 0);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, nullptr, minSampleRate));
}

TEST_F(PluginSessionTest, TriggerDelaysCannotBeRead) {
  init("Simulate=1");
  ViReal64 delay = 7.0;
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, nullptr, 1150047, 0, &delay), static_cast<ViStatus>(0xBFFA0012));
  EXPECT_EQ(delay, 7.0);
  EXPECT_EQ(driver_.errorInfo().primary, static_cast<ViStatus>(0xBFFA0012));
}

TEST_F(PluginSessionTest, ResetReplacesTheDeviceSessionAndCloseEndsIt) {
  init("Simulate=1", 1);
  tSDIBaseImpl* session = anchor();
  const TarvixSDI_Handle first = session->client().handle();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(TarvixSub_reset(vi_), 0);
  EXPECT_NE(session->client().handle(), first);
  EXPECT_EQ(TarvixSub_ResetDevice(vi_), 0);
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
  EXPECT_EQ(anchor(), nullptr);
}

TEST_F(PluginSessionTest, TheClassDriverGivesTheModelName) {
  ASSERT_EQ(driver_.open("Simulate=1"), 0);
  vi_ = driver_.session();
  EXPECT_EQ(text("", 1050512), "7391");
  ASSERT_EQ(driver_.close(), 0);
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
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, 1, 1, 0.0, 0.0), 0);
  ViInt32 length = 0;
  ASSERT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
  ASSERT_EQ(TarvixSub_ResetAllAttributes(vi_), 0);
  EXPECT_EQ(text("", 1250013), "VAL_IMMEDIATE");
  EXPECT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
  ViInt32 type = 0;
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "", 1250012, &type), 0);
  EXPECT_EQ(type, 6);
}
