// The plug-in session interface: one operation per exported operation of the class driver plus a
// few that only the plug-in calls. The order of the list is the layout of the interface and binds
// every class of the chain.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "plugin/WaveformInfo.h"

namespace tarvixcommon {

// Only declared, not defined: the interface takes it solely as a pointer parameter, in
// FetchToDestination and FetchToHostDestination, so an incomplete type is enough here. Code that
// calls through such a pointer must include the full definition.
class iFetchDestination;

// X(kind, name, parameters) for every operation after the destructor, in interface order. `kind`
// says what the generic implementation gives it:
//   Pure         no body; the device class implements it
//   Unsupported  records 0xBFFA0011 and returns it
//   Unrecorded   returns 0xBFFA0011 and records nothing
//   NoLists      records 0xBFFA40B0 and returns it (configuration lists are not offered)
//   Own          written by hand in cTarvixBasicImpl
// `uint64_t` parameters are the never-read 64-bit arguments.
// clang-format off
#define TARVIX_SESSION_OPERATIONS(X) \
  X(Pure, IviInit, (ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi)) \
  X(Pure, IviClose, (ViSession vi)) \
  X(Unsupported, Commit, (ViSession vi)) \
  X(Own, ConfigureVertical, (ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled)) \
  X(Own, ConfigureChannel, (ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled)) \
  X(Own, ConfigureChanCharacteristics, (ViSession vi, ViConstString channelList, ViReal64 inputImpedance, ViReal64 maxInputFrequency)) \
  X(Own, ConfigureNumberOfSamples, (ViSession vi, ViConstString channelList, ViInt32 finite, ViInt64 count)) \
  X(Own, ConfigureNumberOfRecords, (ViSession vi, ViConstString channelList, ViInt32 finite, ViInt64 count)) \
  X(Unrecorded, ConfigureSampleRate, (ViSession vi, uint64_t unread, ViReal64 sampleRate)) \
  X(Own, ConfigureHorizontalTiming, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords, ViBoolean enforceRealTime)) \
  X(Pure, ActualNumWfms, (ViSession vi, ViConstString channelList, ViInt32* numWfms)) \
  X(Own, ConfigureHorizontal, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 refPosition)) \
  X(Own, ConfigureAcquisitionRecord, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 acquisitionStartTime)) \
  X(Own, ConfigureHorizontalRate, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition)) \
  X(Own, ConfigureMultiHorizontal, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords)) \
  X(Own, ConfigureMultiHorizontalRate, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords)) \
  X(Own, ConfigureClock, (ViSession vi, ViConstString inputClockSource, ViConstString outputClockSource, ViConstString clockSyncPulseSource, ViBoolean unread)) \
  X(Own, AdjustSampleClockRelativeDelay, (ViSession vi, ViReal64 delay)) \
  X(Own, ActualRecordLength, (ViSession vi, ViInt32* recordLength)) \
  X(Own, SampleRate, (ViSession vi, ViReal64* sampleRate)) \
  X(Own, ConfigureTriggerEdge, (ViSession vi, ViConstString source, ViReal64 level, ViInt32 slope, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTriggerHysteresis, (ViSession vi, ViConstString source, ViReal64 level, ViReal64 hysteresis, ViInt32 slope, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTriggerWindow, (ViSession vi, ViConstString source, ViReal64 lowLevel, ViReal64 highLevel, ViInt32 windowMode, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTriggerVideo, (ViSession vi, ViConstString source, ViBoolean enableDCRestore, ViInt32 signalFormat, ViInt32 event, ViInt32 lineNumber, ViInt32 polarity, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTVTriggerSource, (ViSession vi, ViConstString source, ViInt32 signalFormat, ViInt32 event, ViInt32 polarity)) \
  X(Own, ConfigureTVTriggerLineNumber, (ViSession vi, ViInt32 lineNumber)) \
  X(Own, ConfigureTriggerSoftware, (ViSession vi, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTriggerImmediate, (ViSession vi)) \
  X(Own, ConfigureTriggerDigital, (ViSession vi, ViConstString source, ViInt32 slope, ViReal64 holdoff, ViReal64 delay)) \
  X(Own, ConfigureTriggerSource, (ViSession vi, ViConstString source, ViInt32 triggerType, ViReal64 delay, ViReal64 holdoff)) \
  X(Own, ConfigureTrigger, (ViSession vi, ViInt32 triggerType, ViReal64 holdoff)) \
  X(Own, ConfigureTriggerCoupling, (ViSession vi, ViInt32 coupling)) \
  X(Own, ConfigureEdgeTrigger, (ViSession vi, ViReal64 level, ViInt32 coupling, ViInt32 slope)) \
  X(Own, ConfigureEdgeTriggerSource, (ViSession vi, ViConstString source, ViReal64 level, ViInt32 slope)) \
  X(Own, ConfigureHysteresisTrigger, (ViSession vi, ViReal64 level, ViReal64 hysteresis, ViInt32 coupling, ViInt32 slope)) \
  X(Own, ConfigureDigitalTrigger, (ViSession vi, ViInt32 slope)) \
  X(Own, ConfigureWindowTrigger, (ViSession vi, ViReal64 lowLevel, ViReal64 highLevel, ViInt32 coupling, ViInt32 windowMode)) \
  X(Own, ExportSignal, (ViSession vi, ViInt32 signal, ViConstString outputTerminal)) \
  X(Pure, FetchToDestination, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, void* samples, tWaveformInfo* info, iFetchDestination* destination)) \
  X(Own, Fetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tWaveformInfo* info)) \
  X(Unsupported, CommitFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tWaveformInfo* info)) \
  X(Unsupported, FetchNL, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tWaveformInfo* info)) \
  X(Own, FetchBinary8, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int8_t* data, tWaveformInfo* info)) \
  X(Own, FetchBinary16, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int16_t* data, tWaveformInfo* info)) \
  X(Own, FetchBinary32, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int32_t* data, tWaveformInfo* info)) \
  X(Unsupported, FetchComplex, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, void* data, tWaveformInfo* info)) \
  X(Unsupported, DirectDMAFetchBinary, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 unread, void* first, tWaveformInfo* info, void* last)) \
  X(Own, YQGenericMultiFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, void* data, ViInt32 allowNullData)) \
  X(Own, YQGenericFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, void* data)) \
  X(Own, WaitForAcquisitionToFinish, (ViSession vi, ViInt32 timeoutMilliseconds)) \
  X(Own, ConfigureAcquisition, (ViSession vi, ViInt32 acquisitionType)) \
  X(Own, ConfigureAcquisitionType, (ViSession vi, ViInt32 acquisitionType)) \
  X(Own, SampleMode, (ViSession vi, ViInt32* sampleMode)) \
  X(Own, ReadWaveform, (ViSession vi, ViConstString channelList, ViInt32 waveformSize, ViInt32 maxTimeMilliseconds, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement)) \
  X(Pure, InitiateAcquisition, (ViSession vi)) \
  X(Pure, Abort, (ViSession vi)) \
  X(Pure, AcquisitionStatus, (ViSession vi, ViInt32* status)) \
  X(Own, SendSWTrigger, (ViSession vi)) \
  X(Pure, SendSoftwareTriggerEdge, (ViSession vi, ViInt32 which)) \
  X(Own, FetchWaveform, (ViSession vi, ViConstString channel, ViInt32 waveformSize, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement)) \
  X(Own, FetchWaveformFromOffset, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement)) \
  X(Own, FetchBinary8Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int8_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchBinary16Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int16_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchBinary32Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int32_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchMultiBinary8Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int8_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchMultiBinary16Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int16_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchMultiBinary32Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int32_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset)) \
  X(Own, FetchMultiWaveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement)) \
  X(Own, Read, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tWaveformInfo* info)) \
  X(Own, ReadToDestination, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, void* samples, tWaveformInfo* info)) \
  X(Own, YQGenericMultiRead, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, void* data, ViInt32 allowNullData)) \
  X(Own, YQGenericRead, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, void* data)) \
  X(Own, ActualMeasWfmSize, (ViSession vi, ViInt32 arrayFunction, ViInt32* size)) \
  X(Own, ClearWaveformProcessing, (ViSession vi, ViConstString channelList)) \
  X(Own, AddWaveformProcessing, (ViSession vi, ViConstString channelList, ViInt32 arrayFunction)) \
  X(Own, FetchMultiWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 function, ViReal64* result)) \
  X(Own, FetchWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 function, ViReal64* result)) \
  X(Own, ReadWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 function, ViInt32 maxTimeMilliseconds, ViReal64* result)) \
  X(Own, FetchWaveformMeasurementStats, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 function, ViReal64* result, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats)) \
  X(Own, ClearWaveformMeasurementStats, (ViSession vi, ViConstString channelList, ViInt32 clearableMeasurement)) \
  X(Own, FetchWaveformMeasurementArray, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement)) \
  X(Own, ReadMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results)) \
  X(Own, FetchMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results)) \
  X(Own, FetchMeasurementStats, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats)) \
  X(Own, FetchArrayMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm, tWaveformInfo* info)) \
  X(Own, YQSingleReadMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result)) \
  X(Own, YQSingleFetchMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result)) \
  X(Own, YQSingleFetchMeasurementStats, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats)) \
  X(Own, YQGenericMultiFetchArrayMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, ViReal64* measWfm)) \
  X(Own, YQGenericFetchArrayMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, ViReal64* measWfm)) \
  X(Own, FetchToHostDestination, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, iFetchDestination* destination)) \
  X(Own, PrepareHostFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType)) \
  X(Unsupported, SetDDCFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, uint64_t d)) \
  X(Unsupported, CalSetSerialDACVoltageEeprom, (ViSession vi, ViReal64 a)) \
  X(Unsupported, CalSetADCVoltageEeprom, (ViSession vi, ViReal64 a, ViReal64 b)) \
  X(Unsupported, CalSetFREeprom, (ViSession vi, ViInt32 a, uint64_t b)) \
  X(Unsupported, CalGetSerialDACVoltageEeprom, (ViSession vi, uint64_t a)) \
  X(Unsupported, CalGetADCVoltageEeprom, (ViSession vi, uint64_t a, uint64_t b)) \
  X(Own, CalGetFREeprom, (ViSession vi, ViInt32 count, float* values)) \
  X(Pure, reset, (ViSession vi)) \
  X(Pure, ResetDevice, (ViSession vi)) \
  X(Own, Calibrate, (ViSession vi, ViConstString channelList, ViInt32 option, ViReal64 unread)) \
  X(Pure, self_test, (ViSession vi, int16_t* result, ViChar* message)) \
  X(Own, revision_query, (ViSession vi, ViChar* driverRevision, ViChar* instrumentRevision)) \
  X(Pure, ProbeCompensationSignalStart, (ViSession vi)) \
  X(Pure, ProbeCompensationSignalStop, (ViSession vi)) \
  X(Own, AutoSetup, (ViSession vi)) \
  X(Own, YQGenericReadCluster, (ViSession vi, ViConstString channelList)) \
  X(Own, ExportAttributes, (ViSession vi)) \
  X(Own, ImportAttributes, (ViSession vi)) \
  X(Own, error_query, (ViSession vi, ViInt32* errorCode, ViChar* errorMessage)) \
  X(Own, GetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32* value)) \
  X(Own, SetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value)) \
  X(Own, CheckAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value)) \
  X(Own, GetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64* value)) \
  X(Own, SetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value)) \
  X(Own, CheckAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value)) \
  X(Own, GetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64* value)) \
  X(Own, SetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value)) \
  X(Unrecorded, SetAttributeViReal64Array, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 count, ViReal64* values)) \
  X(Own, CheckAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value)) \
  X(Own, GetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 bufferSize, ViChar* value)) \
  X(Own, SetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViConstString value)) \
  X(Own, CheckAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViConstString value)) \
  X(Own, GetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession* value)) \
  X(Own, SetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession value)) \
  X(Own, CheckAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession value)) \
  X(Own, GetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean* value)) \
  X(Own, SetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean value)) \
  X(Own, CheckAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean value)) \
  X(Own, GetAttributeWithOptionsViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt32* value)) \
  X(Own, GetAttributeWithOptionsViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt64* value)) \
  X(Own, GetAttributeWithOptionsViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViSession* value)) \
  X(Own, GetAttributeWithOptionsViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViReal64* value)) \
  X(Own, GetAttributeWithOptionsViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt32 bufferSize, ViChar* value)) \
  X(Own, GetAttributeWithOptionsViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViBoolean* value)) \
  X(Own, ResetAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId)) \
  X(Own, ResetAllAttributes, (ViSession vi)) \
  X(NoLists, CreateConfigurationList, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViBoolean d)) \
  X(NoLists, CreateConfigurationListStep, (ViSession vi, ViBoolean a)) \
  X(NoLists, DeleteConfigurationList, (ViSession vi, uint64_t a)) \
  X(Unsupported, CalOpen, (ViSession vi, uint64_t a)) \
  X(Unsupported, CalClose, (ViSession vi, ViInt32 action)) \
  X(Unsupported, CalChangePassword, (ViSession vi, uint64_t a, uint64_t b)) \
  X(Unsupported, CalFetchCount, (ViSession vi, ViInt32 a, uint64_t b)) \
  X(Unsupported, CalFetchDate, (ViSession vi, ViInt32 calType, ViInt32* year, ViInt32* month, ViInt32* day)) \
  X(Unsupported, CalFetchTemperature, (ViSession vi, ViInt32 calType, ViReal64* temperature)) \
  X(Unsupported, CalFetchMiscInfo, (ViSession vi, uint64_t a)) \
  X(Unsupported, CalFetchInternalReference, (ViSession vi, ViInt32 a, uint64_t b)) \
  X(Unsupported, CalStoreMiscInfo, (ViSession vi, uint64_t a)) \
  X(Unsupported, CalStoreInternalReference, (ViSession vi, ViInt32 a, ViReal64 b)) \
  X(Unsupported, CalSelfCalibrate, (ViSession vi, ViConstString channelList, ViInt32 option)) \
  X(Unsupported, CalAdjustRange, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c)) \
  X(Unsupported, CalAdjustFrequencyResponse, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c, ViReal64 d)) \
  X(Unsupported, CalAdjustVCXO, (ViSession vi, ViReal64 a)) \
  X(Unsupported, CalAdjustDCM, (ViSession vi, uint64_t a, ViReal64 b)) \
  X(Unsupported, CalAdjustOffset, (ViSession vi, uint64_t a, ViReal64 b)) \
  X(Unsupported, CalAdjustOffsetRange, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c)) \
  X(Unsupported, CalAdjustAccessoryGainAndOffset, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c, ViReal64 d)) \
  X(Unsupported, CalSetAccessorySource, (ViSession vi, uint64_t a, ViInt32 b)) \
  X(Unsupported, CalAdjustCompensationAttenuator, (ViSession vi, uint64_t a, ViReal64 b)) \
  X(Unsupported, CalAdjustInternalReference, (ViSession vi, ViInt32 a, ViReal64 b)) \
  X(Unsupported, CalRouteInternalReference, (ViSession vi, ViInt32 a, ViInt32 b)) \
  X(Unsupported, CalMeasureRISDistribution, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViInt32 d, uint64_t e)) \
  X(Unsupported, PokeSATCR, (ViSession vi, ViInt32 a, ViInt32 b)) \
  X(Unsupported, GetStreamEndpointHandle, (ViSession vi, uint64_t a, uint64_t b)) \
  X(Own, ParseNumberOfChannels, (ViSession vi, ViConstString channelList, ViInt32* count)) \
  X(Own, GetFetchInterleaveFactor, (ViSession vi, ViInt32 count, ViInt32* factor)) \
  X(Unsupported, ReadRegister, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c)) \
  X(Unsupported, WriteRegister, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c)) \
  X(Unsupported, WriteSerial, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c, ViInt32 d, ViInt32 e, ViInt32 f, ViInt32 g, ViBoolean h)) \
  X(Unsupported, ReadSerial, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d, ViInt32 e, ViInt32 f, ViInt32 g)) \
  X(Unsupported, ReadEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d)) \
  X(Unsupported, WriteEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d)) \
  X(Unsupported, ReadRUSKEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c)) \
  X(Unsupported, WriteRUSKEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c)) \
  X(Unsupported, GetNumberOfEepromFields, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c)) \
  X(Unsupported, GetConfiguredEepromFields, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d)) \
  X(Unsupported, GetEepromMap, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c)) \
  X(Unsupported, SetEepromMapValue, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViReal64 d, ViInt32 e)) \
  X(Unsupported, GetEepromMapValue, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c)) \
  X(Unsupported, GetEepromMapName, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d)) \
  X(Unsupported, FlushEepromMap, (ViSession vi, ViInt32 a, ViInt32 b)) \
  X(Unsupported, ConfigureMemory, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c)) \
  X(Unsupported, MemoryFetch, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d, uint64_t e)) \
  X(Unsupported, ConfigureEqualizationFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c)) \
  X(Unsupported, GetEqualizationFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c)) \
  X(Unsupported, GetFrequencyResponse, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, uint64_t d, uint64_t e, uint64_t f)) \
  X(Unsupported, DownloadWave, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c)) \
  X(Unsupported, GetStartTimestampInformation, (ViSession vi, uint32_t* fractionLow, uint32_t* fractionHigh, uint32_t* secondsLow, uint32_t* secondsHigh, ViReal64* deviceStartTime)) \
  X(Unsupported, ReservedA, (ViSession vi)) \
  X(Unsupported, GetScalingCoefficients, (ViSession vi, ViConstString channelList, ViInt32 bufferSize, ViReal64* coefficients, ViInt32* count)) \
  X(Unsupported, ReservedB, (ViSession vi)) \
  X(Unsupported, GetNormalizationCoefficients, (ViSession vi, ViConstString channelList, ViInt32 bufferSize, ViReal64* coefficients, ViInt32* count)) \
  X(Unsupported, getRefTrigMasterTSCorrection, (ViSession vi, ViInt32 a, ViReal64 b, uint64_t c, uint64_t d)) \
  X(Unsupported, adjustRefTrigTS, (ViSession vi, ViInt32 a, uint64_t b, uint64_t c)) \
  X(Unsupported, DigitalPotControl, (ViSession vi, ViInt32 a, ViBoolean b)) \
  X(Unsupported, ReservedC, (ViSession vi)) \
  X(Unsupported, ReservedD, (ViSession vi)) \
  X(Pure, CachedFetch, (ViSession vi, ViConstString channelList, ViInt32 numSamples, ViInt32 dataType, void* data, tWaveformInfo* info)) \
  X(Pure, RequestPrivilege, (ViSession vi, ViInt32 value))
// clang-format on

class cTarvixBase {
 public:
  // Declared first, before any table entry, because the list's comment counts interface order from
  // after the destructor; moving it changes the slot of every operation that follows. Being
  // virtual, it lets an object of any class in the chain be destroyed through a cTarvixBase
  // pointer, such as the one findSessionObject hands the exports. That also makes the type
  // polymorphic, which the dynamic_cast to cTarvixBasicImpl in applyOrKeep relies on.
  virtual ~cTarvixBase() = default;
// Ignores the kind column: every entry, Own, Unsupported, Unrecorded and NoLists included, becomes
// a pure virtual here, so this class gives no body to any of them, and the bodies the kinds
// describe live in the classes that derive from it. Each parameter list already carries its own
// parentheses, so the macro pastes it straight after the name. For example, X(Pure, Abort,
// (ViSession vi)) becomes virtual ViStatus Abort (ViSession vi) = 0; and the uint64_t slots stay
// declared even though nothing reads them.
#define TARVIX_DECLARE_PURE(kind, name, params) virtual ViStatus name params = 0;
  // Expands the table in its listed order, so the declaration order, and with it the virtual slot
  // order, is exactly the row order; inserting, removing or reordering a row shifts every later
  // slot, and each class in the chain must be built from the same list. The two initialisation
  // hooks below are declared after the whole expansion, so their slots follow the last table
  // operation. The exports reach each operation through this interface, as in session.call in the
  // table-generated frames and session.IviInit in TarvixSub_IviInit. The macro name is undefined
  // right after, so another expansion of the table can reuse it.
  TARVIX_SESSION_OPERATIONS(TARVIX_DECLARE_PURE)
#undef TARVIX_DECLARE_PURE

  // Asked before an initialisation keeps other threads' calls out, so beside their calls: the
  // refusal, recorded, of a session that earlier initialisations made, whole or half; else 0.
  virtual ViStatus InitializationRefusal(ViSession) { return 0; }
  // The initialisation failed in its own step after the object's: the session is left half made.
  virtual void InitializationFailedAfterObject() {}
};

}  // namespace tarvixcommon
