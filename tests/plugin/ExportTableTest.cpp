// The export table as the class driver sees it: the exported names of the library, and the exports
// that answer without the session object's operations or before them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "AuxDouble.h"
#include "DeclaredFunctions.h"
#include "ExportedSymbols.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using Names = std::vector<std::string>;

// Checks that the plug-in library exports exactly the names in kExports plus a few other entry
// points, and that the public header declares the same set. Then calls exports on a simulated
// session and checks four things: the returned status, the recorded error info, the lock count,
// and what the session's device double logged. Exports extends PluginSessionFixture with bare
// sessions made straight through Ivi_SpecificDriverNew, which never had a session object.
// RefLevels adds three real attributes limited by a 0 to 100 range table. withZeros and QV_ZEROS
// let a whole table of exports be called the same way, with zero or null arguments after the
// session.
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kInvalidValue = static_cast<ViStatus>(0xBFFA0010);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kNoLists = static_cast<ViStatus>(0xBFFA40B0);
// Unlike the other codes this one is positive as a ViStatus, so the tests use it as a warning
// rather than an error.
constexpr ViStatus kWarning = 0x3FFA0002;
constexpr ViStatus kError = static_cast<ViStatus>(0xBFFA4003);

// The class driver's interface: every export of the plug-in.
const std::vector<std::string> kExports = {
    "TarvixSub_Abort", "TarvixSub_AcquisitionStatus", "TarvixSub_ActualMeasWfmSize", "TarvixSub_ActualNumWfms",
    "TarvixSub_ActualRecordLength", "TarvixSub_AddWaveformProcessing", "TarvixSub_AdjustSampleClockRelativeDelay",
    "TarvixSub_AttributeWasSetByUser", "TarvixSub_AutoSetup", "TarvixSub_CachedFetch",
    "TarvixSub_CalAdjustAccessoryGainAndOffset", "TarvixSub_CalAdjustCompensationAttenuator",
    "TarvixSub_CalAdjustDCM", "TarvixSub_CalAdjustFrequencyResponse", "TarvixSub_CalAdjustInternalReference",
    "TarvixSub_CalAdjustOffset", "TarvixSub_CalAdjustOffsetRange", "TarvixSub_CalAdjustRange",
    "TarvixSub_CalAdjustVCXO", "TarvixSub_CalChangePassword", "TarvixSub_CalClose", "TarvixSub_CalFetchCount",
    "TarvixSub_CalFetchDate", "TarvixSub_CalFetchInternalReference", "TarvixSub_CalFetchMiscInfo",
    "TarvixSub_CalFetchTemperature", "TarvixSub_CalGetADCVoltageEeprom", "TarvixSub_CalGetFREeprom",
    "TarvixSub_CalGetSerialDACVoltageEeprom", "TarvixSub_CalMeasureRISDistribution", "TarvixSub_CalOpen",
    "TarvixSub_CalRouteInternalReference", "TarvixSub_CalSelfCalibrate", "TarvixSub_CalSetADCVoltageEeprom",
    "TarvixSub_CalSetAccessorySource", "TarvixSub_CalSetFREeprom", "TarvixSub_CalSetSerialDACVoltageEeprom",
    "TarvixSub_CalStoreInternalReference", "TarvixSub_CalStoreMiscInfo", "TarvixSub_Calibrate",
    "TarvixSub_CheckAttributeViBoolean", "TarvixSub_CheckAttributeViInt32", "TarvixSub_CheckAttributeViInt64",
    "TarvixSub_CheckAttributeViReal64", "TarvixSub_CheckAttributeViSession", "TarvixSub_CheckAttributeViString",
    "TarvixSub_ClearWaveformMeasurementStats", "TarvixSub_ClearWaveformProcessing", "TarvixSub_Commit",
    "TarvixSub_CommitFetch", "TarvixSub_ConfigureAcquisition", "TarvixSub_ConfigureAcquisitionRecord",
    "TarvixSub_ConfigureAcquisitionType", "TarvixSub_ConfigureChanCharacteristics", "TarvixSub_ConfigureChannel",
    "TarvixSub_ConfigureClock", "TarvixSub_ConfigureDigitalTrigger", "TarvixSub_ConfigureEdgeTrigger",
    "TarvixSub_ConfigureEdgeTriggerSource", "TarvixSub_ConfigureEqualizationFilterCoefficients",
    "TarvixSub_ConfigureHorizontal", "TarvixSub_ConfigureHorizontalRate", "TarvixSub_ConfigureHorizontalTiming",
    "TarvixSub_ConfigureHysteresisTrigger", "TarvixSub_ConfigureMemory", "TarvixSub_ConfigureMultiHorizontal",
    "TarvixSub_ConfigureMultiHorizontalRate", "TarvixSub_ConfigureNumberOfRecords",
    "TarvixSub_ConfigureNumberOfSamples", "TarvixSub_ConfigureRefLevels", "TarvixSub_ConfigureSampleRate",
    "TarvixSub_ConfigureTVTriggerLineNumber", "TarvixSub_ConfigureTVTriggerSource", "TarvixSub_ConfigureTrigger",
    "TarvixSub_ConfigureTriggerCoupling", "TarvixSub_ConfigureTriggerDigital", "TarvixSub_ConfigureTriggerEdge",
    "TarvixSub_ConfigureTriggerHysteresis", "TarvixSub_ConfigureTriggerImmediate", "TarvixSub_ConfigureTriggerOutput",
    "TarvixSub_ConfigureTriggerSoftware", "TarvixSub_ConfigureTriggerSource", "TarvixSub_ConfigureTriggerVideo",
    "TarvixSub_ConfigureTriggerWindow", "TarvixSub_ConfigureVertical", "TarvixSub_ConfigureWindowTrigger",
    "TarvixSub_CreateConfigurationList", "TarvixSub_CreateConfigurationListStep", "TarvixSub_DeleteConfigurationList",
    "TarvixSub_DigitalPotControl", "TarvixSub_DirectDMAFetchBinary", "TarvixSub_Disable", "TarvixSub_DownloadWave",
    "TarvixSub_ExportAttributeConfigurationBuffer", "TarvixSub_ExportAttributeConfigurationFile",
    "TarvixSub_ExportAttributes", "TarvixSub_ExportSignal", "TarvixSub_Fetch", "TarvixSub_FetchArrayMeasurement",
    "TarvixSub_FetchBinary16", "TarvixSub_FetchBinary16Waveform", "TarvixSub_FetchBinary32",
    "TarvixSub_FetchBinary32Waveform", "TarvixSub_FetchBinary8", "TarvixSub_FetchBinary8Waveform",
    "TarvixSub_FetchComplex", "TarvixSub_FetchComplexBinary16", "TarvixSub_FetchMeasurement",
    "TarvixSub_FetchMeasurementStats", "TarvixSub_FetchMultiBinary16Waveform", "TarvixSub_FetchMultiBinary32Waveform",
    "TarvixSub_FetchMultiBinary8Waveform", "TarvixSub_FetchMultiMinMaxWaveform", "TarvixSub_FetchMultiWaveform",
    "TarvixSub_FetchMultiWaveformMeasurement", "TarvixSub_FetchNL", "TarvixSub_FetchWaveform",
    "TarvixSub_FetchWaveformFromOffset", "TarvixSub_FetchWaveformMeasurement",
    "TarvixSub_FetchWaveformMeasurementArray", "TarvixSub_FetchWaveformMeasurementStats", "TarvixSub_FlushEepromMap",
    "TarvixSub_GetAttributeFlags", "TarvixSub_GetAttributeViBoolean", "TarvixSub_GetAttributeViInt32",
    "TarvixSub_GetAttributeViInt64", "TarvixSub_GetAttributeViReal64", "TarvixSub_GetAttributeViSession",
    "TarvixSub_GetAttributeViString", "TarvixSub_GetAttributeWithOptionsViBoolean",
    "TarvixSub_GetAttributeWithOptionsViInt32", "TarvixSub_GetAttributeWithOptionsViInt64",
    "TarvixSub_GetAttributeWithOptionsViReal64", "TarvixSub_GetAttributeWithOptionsViSession",
    "TarvixSub_GetAttributeWithOptionsViString", "TarvixSub_GetConfiguredEepromFields", "TarvixSub_GetEepromMap",
    "TarvixSub_GetEepromMapName", "TarvixSub_GetEepromMapValue", "TarvixSub_GetEqualizationFilterCoefficients",
    "TarvixSub_GetFrequencyResponse", "TarvixSub_GetNormalizationCoefficients", "TarvixSub_GetNumberOfEepromFields",
    "TarvixSub_GetScalingCoefficients", "TarvixSub_GetStartTimestampInformation", "TarvixSub_GetStreamEndpointHandle",
    "TarvixSub_ImportAttributeConfigurationBuffer", "TarvixSub_ImportAttributeConfigurationFile",
    "TarvixSub_ImportAttributes", "TarvixSub_InitiateAcquisition", "TarvixSub_IsInvalidWfmElement",
    "TarvixSub_IviClose", "TarvixSub_IviInit", "TarvixSub_IviInitWithExtensions", "TarvixSub_MemoryFetch",
    "TarvixSub_ParseNumberOfChannels", "TarvixSub_PokeSATCR", "TarvixSub_ProbeCompensationSignalStart",
    "TarvixSub_ProbeCompensationSignalStop", "TarvixSub_Read", "TarvixSub_ReadEeprom", "TarvixSub_ReadMeasurement",
    "TarvixSub_ReadRUSKEeprom", "TarvixSub_ReadRegister", "TarvixSub_ReadSerial", "TarvixSub_ReadWaveform",
    "TarvixSub_ReadWaveformMeasurement", "TarvixSub_RequestPrivilege", "TarvixSub_ResetAllAttributes",
    "TarvixSub_ResetAttribute", "TarvixSub_ResetDevice", "TarvixSub_RestoreAttributes", "TarvixSub_SampleMode",
    "TarvixSub_SampleRate", "TarvixSub_SaveAttributes", "TarvixSub_SendSWTrigger",
    "TarvixSub_SendSoftwareTriggerEdge", "TarvixSub_SetAttributeViBoolean", "TarvixSub_SetAttributeViInt32",
    "TarvixSub_SetAttributeViInt64", "TarvixSub_SetAttributeViReal64", "TarvixSub_SetAttributeViReal64Array",
    "TarvixSub_SetAttributeViSession", "TarvixSub_SetAttributeViString", "TarvixSub_SetDDCFilterCoefficients",
    "TarvixSub_SetEepromMapValue", "TarvixSub_WaitForAcquisitionToFinish", "TarvixSub_WriteEeprom",
    "TarvixSub_WriteRUSKEeprom", "TarvixSub_WriteRegister", "TarvixSub_WriteSerial",
    "TarvixSub_YQDirectDMAFetchBinary", "TarvixSub_YQDirectDMAMultiFetchBinary", "TarvixSub_YQGenericFetch",
    "TarvixSub_YQGenericFetchArrayMeasurement", "TarvixSub_YQGenericFetchCluster",
    "TarvixSub_YQGenericFetchSelfAlloc", "TarvixSub_YQGenericFetchWDT", "TarvixSub_YQGenericFetchWDT_Info",
    "TarvixSub_YQGenericFetchWDT_TS", "TarvixSub_YQGenericMultiFetch",
    "TarvixSub_YQGenericMultiFetchArrayMeasurement", "TarvixSub_YQGenericMultiFetchCluster",
    "TarvixSub_YQGenericMultiFetchSelfAlloc", "TarvixSub_YQGenericMultiFetchSelfAlloc3D",
    "TarvixSub_YQGenericMultiFetchWDT", "TarvixSub_YQGenericMultiFetchWDT_Info",
    "TarvixSub_YQGenericMultiFetchWDT_TS", "TarvixSub_YQGenericMultiRead", "TarvixSub_YQGenericMultiReadCluster",
    "TarvixSub_YQGenericMultiReadWDT", "TarvixSub_YQGenericMultiReadWDT_TS", "TarvixSub_YQGenericRead",
    "TarvixSub_YQGenericReadCluster", "TarvixSub_YQGenericReadWDT", "TarvixSub_YQGenericReadWDT_TS",
    "TarvixSub_YQSingleFetchMeasurement", "TarvixSub_YQSingleFetchMeasurementStats",
    "TarvixSub_YQSingleReadMeasurement", "TarvixSub_adjustRefTrigTS", "TarvixSub_error_query",
    "TarvixSub_getRefTrigMasterTSCorrection", "TarvixSub_reset", "TarvixSub_revision_query", "TarvixSub_self_test",
};

// The entry points besides the exports.
const std::set<std::string> kOtherEntryPoints = {"MakeMeAScope",  "getDeviceStatus",   "SetYQRTModule",
                                                 "SetYQRTTLSIndex", "SetYQRTModuleHook", "SetYQRTTLSIndexHook"};

// dlsym confirms that each listed name resolves. The symbol listing then catches any extra export,
// which looking up known names alone could never reveal.
TEST(ExportTable, TheLibraryExportsEveryNameAndNoOther) {
  // Pins the table's size, so a name added to or dropped from kExports fails here instead of
  // silently changing what the later comparisons expect.
  ASSERT_EQ(kExports.size(), 225u);
  // RTLD_NOW resolves every undefined reference at load time, so a library with an unresolved
  // dependency fails here with dlerror's text rather than on a later call. RTLD_LOCAL keeps its
  // symbols out of the global namespace.
  void* library = ::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  // EXPECT rather than ASSERT, so every missing name is reported in one run, each tagged with its
  // name.
  for (const std::string& name : kExports) EXPECT_NE(::dlsym(library, name.c_str()), nullptr) << name;
  ::dlclose(library);

  // The expected set merges both lists. Any name appearing in both would collapse to one entry.
  std::set<std::string> expected(kExports.begin(), kExports.end());
  expected.insert(kOtherEntryPoints.begin(), kOtherEntryPoints.end());
  // Comes from a listing of the library independent of dlopen, so names that nobody looks up still
  // appear.
  const std::vector<std::string> exported = qvtest::exportedSymbols(QV_PLUGIN_LIBRARY);
  EXPECT_EQ(std::set<std::string>(exported.begin(), exported.end()), expected);
  // Set equality hides a name listed twice in the exported symbols. Comparing the raw count with
  // the set size catches that case.
  EXPECT_EQ(exported.size(), expected.size());
  // The public header declares these and no other, as the C compiler reads it.
  EXPECT_EQ(qvtest::declaredFunctions(QV_DECLARED_DIR "/Tarvix7391.txt", "Tarvix7391.h"), expected);
}

// Calls an export with zero and null arguments after the session.
template <class... P>
ViStatus withZeros(ViStatus (*exported)(ViSession, P...), ViSession vi) {
  // P{}... value-initialises each remaining parameter: numbers become zero and pointers become
  // nullptr. For an export taking (ViSession, ViConstString, ViInt32), this calls exported(vi,
  // nullptr, 0).
  return exported(vi, P{}...);
}

class Exports : public qvtest::PluginSessionFixture {
 protected:
  // Clears the aux double's recorded worker calls and its scripted result, so each test sees only
  // what its own calls produced.
  Exports() { auxdouble::counters() = {}; }
  ~Exports() override {
    // The bare sessions are created by this fixture and not the base one, so it disposes each of
    // them here.
    for (ViSession other : others_) Ivi_Dispose(other);
  }

  // A session that never had a session object.
  ViSession bareSession() {
    // Starting from 0 means a failed creation leaves an obviously invalid handle rather than
    // garbage.
    ViSession vi = 0;
    // Simulate=1 lets the engine create the session without hardware. No session object is
    // attached, unlike vi_ from the base fixture.
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi), 0);
    // Gives the bare session channels "0" and "1". A channel name outside this list, such as "9",
    // is then an engine error.
    EXPECT_EQ(Ivi_BuildChannelTable(vi, "0,1", 0, nullptr), 0);
    others_.push_back(vi);
    return vi;
  }
  // The device log records the session handle as its first argument. Expected log entries
  // therefore start with vi_ followed by a comma.
  std::string prefix() const { return std::to_string(vi_) + ","; }

  std::vector<ViSession> others_;
};

// Pairs the stringised export name, used in failure messages, with a captureless lambda. The
// lambda lets withZeros deduce the parameter list from the export's own type.
#define QV_ZEROS(name) {#name, [](ViSession vi) { return withZeros(&name, vi); }}

TEST_F(Exports, UnsupportedExportsRecordTheirAnswer) {
  const std::vector<std::pair<const char*, std::function<ViStatus(ViSession)>>> exports = {
      QV_ZEROS(TarvixSub_CalOpen), QV_ZEROS(TarvixSub_CalChangePassword), QV_ZEROS(TarvixSub_CalFetchCount),
      QV_ZEROS(TarvixSub_CalFetchInternalReference), QV_ZEROS(TarvixSub_CalFetchMiscInfo),
      QV_ZEROS(TarvixSub_CalStoreMiscInfo), QV_ZEROS(TarvixSub_CalStoreInternalReference),
      QV_ZEROS(TarvixSub_CalAdjustInternalReference), QV_ZEROS(TarvixSub_CalAdjustRange),
      QV_ZEROS(TarvixSub_CalAdjustOffsetRange), QV_ZEROS(TarvixSub_CalAdjustFrequencyResponse),
      QV_ZEROS(TarvixSub_CalAdjustAccessoryGainAndOffset), QV_ZEROS(TarvixSub_CalAdjustVCXO),
      QV_ZEROS(TarvixSub_CalAdjustDCM), QV_ZEROS(TarvixSub_CalAdjustOffset),
      QV_ZEROS(TarvixSub_CalAdjustCompensationAttenuator), QV_ZEROS(TarvixSub_CalRouteInternalReference),
      QV_ZEROS(TarvixSub_CalMeasureRISDistribution), QV_ZEROS(TarvixSub_CalSetAccessorySource),
      QV_ZEROS(TarvixSub_CalSetSerialDACVoltageEeprom), QV_ZEROS(TarvixSub_CalSetADCVoltageEeprom),
      QV_ZEROS(TarvixSub_CalSetFREeprom), QV_ZEROS(TarvixSub_CalGetSerialDACVoltageEeprom),
      QV_ZEROS(TarvixSub_CalGetADCVoltageEeprom),
      QV_ZEROS(TarvixSub_SetDDCFilterCoefficients), QV_ZEROS(TarvixSub_getRefTrigMasterTSCorrection),
      QV_ZEROS(TarvixSub_adjustRefTrigTS), QV_ZEROS(TarvixSub_DigitalPotControl), QV_ZEROS(TarvixSub_PokeSATCR),
      QV_ZEROS(TarvixSub_GetStreamEndpointHandle), QV_ZEROS(TarvixSub_ReadRegister),
      QV_ZEROS(TarvixSub_WriteRegister), QV_ZEROS(TarvixSub_WriteSerial), QV_ZEROS(TarvixSub_ReadSerial),
      QV_ZEROS(TarvixSub_ReadEeprom), QV_ZEROS(TarvixSub_WriteEeprom), QV_ZEROS(TarvixSub_ReadRUSKEeprom),
      QV_ZEROS(TarvixSub_WriteRUSKEeprom), QV_ZEROS(TarvixSub_GetEepromMap),
      QV_ZEROS(TarvixSub_GetNumberOfEepromFields), QV_ZEROS(TarvixSub_GetConfiguredEepromFields),
      QV_ZEROS(TarvixSub_SetEepromMapValue), QV_ZEROS(TarvixSub_GetEepromMapValue),
      QV_ZEROS(TarvixSub_GetEepromMapName), QV_ZEROS(TarvixSub_FlushEepromMap), QV_ZEROS(TarvixSub_ConfigureMemory),
      QV_ZEROS(TarvixSub_MemoryFetch), QV_ZEROS(TarvixSub_ConfigureEqualizationFilterCoefficients),
      QV_ZEROS(TarvixSub_GetEqualizationFilterCoefficients), QV_ZEROS(TarvixSub_GetFrequencyResponse),
      QV_ZEROS(TarvixSub_DownloadWave), QV_ZEROS(TarvixSub_CommitFetch), QV_ZEROS(TarvixSub_FetchNL),
  };
  // With CalClose, which closes the session and is tested on its own: 25 calibration exports and
  // 27 others, besides the two fetches.
  EXPECT_EQ(exports.size(), 24u + 27u + 2u);
  // Each export runs on the full session. It must return kNotSupported, record that same code as
  // the primary error, and leave the elaboration empty.
  for (const auto& [name, call] : exports) {
    EXPECT_EQ(call(vi_), kNotSupported) << name;
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kNotSupported) << name;
    EXPECT_EQ(info.elaboration, "") << name;
  }
  // After all the calls, no export has left the session locked.
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(Exports, CalCloseAnswersUnsupportedAndClosesTheSession) {
  // CalClose is called with zeros like the others. It still records kNotSupported before the
  // session goes away.
  EXPECT_EQ(withZeros(&TarvixSub_CalClose, vi_), kNotSupported);
  EXPECT_EQ(errorInfo().primary, kNotSupported);
  // A null anchor shows that the session object was torn down by the call.
  EXPECT_EQ(anchor(), nullptr);
  // The session that owned this device is closed, so the fixture's pointer to it is cleared.
  device_ = nullptr;
}

// A bare session has no session object, so this checks that the export answers before any lookup
// that would need a lock.
TEST_F(Exports, MinMaxFetchTakesNoLockEvenWithoutASessionObject) {
  const ViSession bare = bareSession();
  // Counts LockSession entries in the engine double's call log. Equal counts before and after mean
  // the export never locked.
  auto locks = [] {
    const auto calls = qvivi_test::calls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const auto& r) { return r.call == qvivi_test::Call::LockSession; });
  };
  const auto before = locks();
  // This export takes only the session, so no argument list is needed.
  EXPECT_EQ(TarvixSub_FetchMultiMinMaxWaveform(bare), kNotSupported);
  EXPECT_EQ(locks(), before);
  // The bare session's own error record carries the answer, even though no lock was taken.
  EXPECT_EQ(errorInfo(bare).primary, kNotSupported);
}

TEST_F(Exports, UnrecordedAndNoListAnswers) {
  // These two exports return kNotSupported but record nothing. That is why the primary error read
  // afterwards is still 0.
  EXPECT_EQ(TarvixSub_ConfigureSampleRate(vi_, 0, 1e9), kNotSupported);
  EXPECT_EQ(TarvixSub_SetAttributeViReal64Array(vi_, nullptr, 0, 0, nullptr), kNotSupported);
  EXPECT_EQ(errorInfo().primary, 0);
  // The configuration-list exports answer kNoLists and, unlike the two above, record it as the
  // session's error.
  EXPECT_EQ(withZeros(&TarvixSub_CreateConfigurationList, vi_), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
  EXPECT_EQ(withZeros(&TarvixSub_CreateConfigurationListStep, vi_), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
  EXPECT_EQ(withZeros(&TarvixSub_DeleteConfigurationList, vi_), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
}

TEST_F(Exports, DirectTransferChecksItsLastAddress) {
  // With the final address argument null, the call stops with kNullPointer. It records no
  // secondary code and uses message 3176 as the elaboration.
  EXPECT_EQ(TarvixSub_DirectDMAFetchBinary(vi_, "0", 1.0, 10, 0, nullptr, nullptr, nullptr), kNullPointer);
  const ErrorInfo info = errorInfo();
  EXPECT_EQ(info.primary, kNullPointer);
  EXPECT_EQ(info.secondary, 0);
  EXPECT_EQ(info.elaboration, elaboration(3176));
  // Ensures message 3176 is not empty, so the elaboration match above cannot pass merely because
  // both sides are blank.
  EXPECT_FALSE(info.elaboration.empty());

  int64_t last = 0;
  // Given a real final address, the same call passes the pointer check and only then answers as
  // unsupported.
  EXPECT_EQ(TarvixSub_DirectDMAFetchBinary(vi_, "0", 1.0, 10, 0, nullptr, nullptr, &last), kNotSupported);
  EXPECT_EQ(errorInfo().primary, kNotSupported);
}

// Each export forwards to the device double. The double logs the operation name and every argument
// it received, in order.
TEST_F(Exports, ArgumentsReachTheOperationInOrder) {
  ViInt32 value = 0;
  double data[4] = {};
  // 5000000000 does not fit in 32 bits. Seeing it intact in the log shows that the count travels
  // as a 64-bit value.
  EXPECT_EQ(TarvixSub_ConfigureNumberOfSamples(vi_, "0,1", 1, 5000000000), 0);
  EXPECT_EQ(TarvixSub_ConfigureTriggerVideo(vi_, "VAL_EXTERNAL", 1, 2, 3, -4, 5, 6, 0.5, 0.25), 0);
  // 4294967295 is the largest 32-bit unsigned value. It must be logged unsigned, not as -1.
  EXPECT_EQ(TarvixSub_SetAttributeViSession(vi_, "0", 1150001, 4294967295u), 0);
  // A null channel name is logged as null, and the output pointer as addr.
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, nullptr, 1250005, &value), 0);
  // Although the export answers kNotSupported, it still reaches the operation. The log shows its
  // first and last arguments in hexadecimal.
  EXPECT_EQ(TarvixSub_SetDDCFilterCoefficients(vi_, 0xfedcba9876543210u, -1, 2, 1), kNotSupported);
  // The log for this call holds only 1 and "VAL_PFI_0". The 0xdeadbeef middle argument does not
  // reach the operation.
  EXPECT_EQ(TarvixSub_ExportSignal(vi_, 1, 0xdeadbeefu, "VAL_PFI_0"), 0);
  // ConfigureTriggerOutput logs as an ExportSignal call with the same arguments, so both exports
  // end in one operation.
  EXPECT_EQ(TarvixSub_ConfigureTriggerOutput(vi_, 1, "VAL_PFI_0"), 0);
  // Both complex fetches log as FetchComplex. They differ only in an extra number placed before
  // the buffer, 1003 here and 1001 for the binary one.
  EXPECT_EQ(TarvixSub_FetchComplex(vi_, "0", 1.5, 100, data, nullptr), 0);
  EXPECT_EQ(TarvixSub_FetchComplexBinary16(vi_, "0", 1.5, 100, data, nullptr), 0);
  const std::string p = prefix();
  EXPECT_EQ(device_->log(), (Names{
                                "ConfigureNumberOfSamples(" + p + "\"0,1\",1,5000000000)",
                                "ConfigureTriggerVideo(" + p + "\"VAL_EXTERNAL\",1,2,3,-4,5,6,0.5,0.25)",
                                "SetAttributeViSession(" + p + "\"0\",1150001,4294967295)",
                                "GetAttributeViInt32(" + p + "null,1250005,addr)",
                                "SetDDCFilterCoefficients(" + p + "0xfedcba9876543210,-1,2,0x1)",
                                "ExportSignal(" + p + "1,\"VAL_PFI_0\")",
                                "ExportSignal(" + p + "1,\"VAL_PFI_0\")",
                                "FetchComplex(" + p + "\"0\",1.5,100,1003,addr,null)",
                                "FetchComplex(" + p + "\"0\",1.5,100,1001,addr,null)",
                            }));
}

class RefLevels : public Exports {
 protected:
  // Adds the three reference-level attributes with starting values 10, 50 and 90, each checked
  // against percent_. The ids map to low, mid and high as the cases below trace.
  RefLevels() {
    for (const auto& [id, value] : {std::pair{1250608u, 10.0}, {1250609u, 50.0}, {1250607u, 90.0}}) {
      EXPECT_EQ(Ivi_AddAttributeViReal64(vi_, id, "REF", value, 0, nullptr, nullptr, &percent_, 0), 0);
    }
  }
  // Starts at -1, so a failed read shows as a value none of the levels can hold.
  ViReal64 level(ViAttr id) {
    ViReal64 value = -1;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, nullptr, id, 0, &value), 0);
    return value;
  }

  // A single ranged entry from 0 to 100, closed by the end-string entry that terminates the table.
  IviRangeTableEntry entries_[2] = {{0.0, 100.0, 0.0, nullptr, 0}, {0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0}};
  IviRangeTable percent_ = {qvivi::kRangeRanged, 1, 1, nullptr, entries_};
};

// Parameters are numbered with the session as 1, so low, mid and high are positions 2, 3 and 4.
// Each failure reports its own message. The levels are set in that order, and a failure stops the
// rest.
TEST_F(RefLevels, AFailingLevelStopsAndNamesItsParameter) {
  const struct {
    ViReal64 low, mid, high;
    ViInt32 position;
    int32_t message;
  } cases[] = {{120, 50, 90, 2, 3184}, {20, 150, 80, 3, 3183}, {20, 60, 180, 4, 3182}};
  for (const auto& c : cases) {
    EXPECT_EQ(TarvixSub_ConfigureRefLevels(vi_, c.low, c.mid, c.high), kInvalidValue);
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kInvalidValue) << c.position;
    EXPECT_EQ(info.secondary, Ivi_ParamPositionError(c.position));
    EXPECT_EQ(info.elaboration, elaboration(c.message));
  }
  // The mid failure left the new low level and the old high one.
  EXPECT_EQ(level(1250608), 20.0);
  EXPECT_EQ(level(1250609), 60.0);
  EXPECT_EQ(level(1250607), 90.0);
  // Even the failing calls release the lock they took.
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(RefLevels, WarningsAreDropped) {
  // Both the lock and the attribute set are scripted to return a warning. The export still reports
  // 0.
  qvivi_test::setNextResult(qvivi_test::Call::LockSession, kWarning);
  qvivi_test::setNextResult(qvivi_test::Call::Ivi_SetAttributeViReal64, kWarning);
  EXPECT_EQ(TarvixSub_ConfigureRefLevels(vi_, 15, 55, 95), 0);
  // The warnings did not stop the sets, so the high level took its new value.
  EXPECT_EQ(level(1250607), 95.0);
}

TEST_F(Exports, AttributeFlags) {
  const ViSession bare = bareSession();
  // The attribute carries flag 0x20, which the question must report back.
  ASSERT_EQ(Ivi_AddAttributeViInt32(bare, 1150100, "ATTR", 0, 0x20, nullptr, nullptr, nullptr), 0);
  ViInt32 flags = 0;
  // 7 is neither true nor false, so the checks below prove that the export wrote the value.
  ViBoolean exists = 7;
  EXPECT_EQ(TarvixSub_GetAttributeFlags(bare, 1150100, &flags, &exists), 0);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(flags & 0x20, 0x20);

  // The engine's refusal of the unknown identifier is no error of this question: it does not stay.
  EXPECT_EQ(TarvixSub_GetAttributeFlags(bare, 1159999, &flags, &exists), 0);
  // An unknown id is reported through exists = 0 rather than a failing status.
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(errorInfo(bare).primary, 0);
  // An error recorded before the question, on the session or on the thread, is the user's and stays;
  // so does a warning the refusal would replace.
  ASSERT_EQ(Ivi_SetErrorInfo(bare, 0, kError, 0, "earlier"), 0);
  // Session 0 stands for the thread's own error record, separate from the bare session's.
  ASSERT_EQ(Ivi_SetErrorInfo(0, 0, kError, 0, nullptr), 0);
  EXPECT_EQ(TarvixSub_GetAttributeFlags(bare, 1159999, &flags, &exists), 0);
  EXPECT_EQ(errorInfo(bare).primary, kError);
  EXPECT_EQ(errorInfo(0).primary, kError);
  ASSERT_EQ(Ivi_SetErrorInfo(bare, 0, kWarning, 0, "warned"), 0);
  // A recorded warning would be replaced by the refusal if the export did not guard it, so its
  // elaboration is checked too.
  EXPECT_EQ(TarvixSub_GetAttributeFlags(bare, 1159999, &flags, &exists), 0);
  const auto warned = errorInfo(bare);
  EXPECT_EQ(warned.primary, kWarning);
  EXPECT_EQ(warned.elaboration, "warned");

  // Either output pointer being null fails with kNullPointer before the attribute is looked up,
  // and the code is recorded.
  EXPECT_EQ(TarvixSub_GetAttributeFlags(vi_, 1150100, &flags, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().primary, kNullPointer);
  EXPECT_EQ(TarvixSub_GetAttributeFlags(vi_, 1150100, nullptr, &exists), kNullPointer);
  EXPECT_EQ(errorInfo().primary, kNullPointer);
}

TEST_F(Exports, AttributeWasSetByUser) {
  const ViSession bare = bareSession();
  // A per-channel attribute, so whether it was set is tracked separately for channels "0" and "1".
  ASSERT_EQ(Ivi_AddRepeatedAttributeViInt32(bare, "Channel", 1150101, "PER_CHANNEL", 0, 0, nullptr, nullptr,
                                            nullptr),
            0);
  // Only channel "1" is set by the user. Channel "0" keeps its default, which the second query
  // shows.
  ASSERT_EQ(Ivi_SetAttributeViInt32(bare, "1", 1150101, 1, 5), 0);
  ViBoolean setByUser = 7;
  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(bare, "1", 1150101, &setByUser), 0);
  EXPECT_EQ(setByUser, 1);
  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(bare, "0", 1150101, &setByUser), 0);
  EXPECT_EQ(setByUser, 0);

  // "9" is not in the channel table. The engine's negative status comes back unchanged and is
  // recorded as the session's primary error.
  const ViStatus wrongChannel = TarvixSub_AttributeWasSetByUser(bare, "9", 1150101, &setByUser);
  EXPECT_LT(wrongChannel, 0);
  EXPECT_EQ(errorInfo(bare).primary, wrongChannel);

  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "0", 1150101, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().primary, kNullPointer);
}

// Only NaN counts as an invalid element. Both infinities and ordinary values are reported as
// valid.
TEST_F(Exports, InvalidWaveformElement) {
  const ViSession bare = bareSession();
  const struct {
    ViReal64 value;
    ViBoolean invalid;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 1},
               {1.5, 0},
               {std::numeric_limits<double>::infinity(), 0},
               {-std::numeric_limits<double>::infinity(), 0}};
  for (const auto& c : cases) {
    ViBoolean invalid = 7;
    // Called on a bare session, which shows the check needs no session object.
    EXPECT_EQ(TarvixSub_IsInvalidWfmElement(bare, c.value, &invalid), 0);
    EXPECT_EQ(invalid, c.invalid) << c.value;
  }
  // A null result pointer fails with kNullPointer even on the full session.
  EXPECT_EQ(TarvixSub_IsInvalidWfmElement(vi_, 1.0, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().primary, kNullPointer);
}

TEST_F(Exports, ConfigurationForwarders) {
  auto& aux = auxdouble::counters();
  // Each forwarder passes its arguments to the aux double's worker. The worker records calls like
  // ImportAttributeConfigurationBuffer(3,"{}") in call order.
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, "/tmp/a.json"), 0);
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationBuffer(vi_, 3, "{}"), 0);
  EXPECT_EQ(TarvixSub_ExportAttributeConfigurationFile(vi_, "/tmp/b.json"), 0);
  EXPECT_EQ(TarvixSub_SaveAttributes(vi_), 0);
  EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), 0);
  EXPECT_EQ(aux.workerCalls, (Names{"ImportAttributeConfigurationFile(\"/tmp/a.json\")",
                                    "ImportAttributeConfigurationBuffer(3,\"{}\")",
                                    "ExportAttributeConfigurationFile(\"/tmp/b.json\")", "SaveAttributes()",
                                    "RestoreAttributes()"}));
  // Only the imports reset first.
  EXPECT_EQ(device_->names(), (Names{"ResetAllAttributes", "ResetAllAttributes"}));

  // A failing reset stops an import.
  aux.workerCalls.clear();
  // Scripts the device's ResetAllAttributes to fail with kError. The import must return that code
  // without calling the worker.
  device_->script("ResetAllAttributes", kError);
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, "/tmp/a.json"), kError);
  EXPECT_TRUE(aux.workerCalls.empty());

  // The required size passes unless the lock warned first.
  aux.workerResult = 1234;
  EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi_, 0, nullptr), 1234);
  // A warning from the lock takes precedence, so the export returns kWarning instead of the
  // worker's size.
  qvivi_test::setNextResult(qvivi_test::Call::LockSession, kWarning);
  EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi_, 0, nullptr), kWarning);
  // Every path above, including the warned one, leaves no lock held.
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

}  // namespace
