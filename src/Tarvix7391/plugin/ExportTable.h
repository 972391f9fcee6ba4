// Every TarvixSub_* export of the plug-in, with its parameters: the argument kinds at the boundary
// are ViConstString (string), ViReal64 (real), ViInt32 (i32), ViInt64 (i64), ViBoolean (bool),
// ViSession (session), pointers (address) and uint64_t (a 64-bit argument the device never reads).
//
// TARVIXSUB_EXPORTS(FRAMED, OWN) calls FRAMED(name, parameters, call) for an export that is the
// standard frame around `call` on the session object, and OWN(name, parameters) for one whose body
// is written by hand.
#pragma once

// clang-format off
#define TARVIXSUB_EXPORTS(FRAMED, OWN) \
  OWN(TarvixSub_IviInit, (ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi)) \
  OWN(TarvixSub_IviClose, (ViSession vi)) \
  FRAMED(TarvixSub_Commit, (ViSession vi), Commit(vi)) \
  FRAMED(TarvixSub_ConfigureVertical, (ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled), ConfigureVertical(vi, channelList, range, offset, coupling, probeAttenuation, enabled)) \
  FRAMED(TarvixSub_ConfigureChannel, (ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled), ConfigureChannel(vi, channelList, range, offset, coupling, probeAttenuation, enabled)) \
  FRAMED(TarvixSub_ConfigureChanCharacteristics, (ViSession vi, ViConstString channelList, ViReal64 inputImpedance, ViReal64 maxInputFrequency), ConfigureChanCharacteristics(vi, channelList, inputImpedance, maxInputFrequency)) \
  FRAMED(TarvixSub_ConfigureNumberOfSamples, (ViSession vi, ViConstString channelList, ViInt32 finite, ViInt64 count), ConfigureNumberOfSamples(vi, channelList, finite, count)) \
  FRAMED(TarvixSub_ConfigureNumberOfRecords, (ViSession vi, ViConstString channelList, ViInt32 finite, ViInt64 count), ConfigureNumberOfRecords(vi, channelList, finite, count)) \
  FRAMED(TarvixSub_ConfigureSampleRate, (ViSession vi, uint64_t unread, ViReal64 sampleRate), ConfigureSampleRate(vi, unread, sampleRate)) \
  FRAMED(TarvixSub_ConfigureHorizontalTiming, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords, ViBoolean enforceRealTime), ConfigureHorizontalTiming(vi, minSampleRate, minNumPts, refPosition, numRecords, enforceRealTime)) \
  FRAMED(TarvixSub_ActualNumWfms, (ViSession vi, ViConstString channelList, ViInt32* numWfms), ActualNumWfms(vi, channelList, numWfms)) \
  FRAMED(TarvixSub_ConfigureHorizontal, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 refPosition), ConfigureHorizontal(vi, timePerRecord, minNumPts, refPosition)) \
  FRAMED(TarvixSub_ConfigureAcquisitionRecord, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 acquisitionStartTime), ConfigureAcquisitionRecord(vi, timePerRecord, minNumPts, acquisitionStartTime)) \
  FRAMED(TarvixSub_ConfigureHorizontalRate, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition), ConfigureHorizontalRate(vi, minSampleRate, minNumPts, refPosition)) \
  FRAMED(TarvixSub_ConfigureMultiHorizontal, (ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords), ConfigureMultiHorizontal(vi, timePerRecord, minNumPts, refPosition, numRecords)) \
  FRAMED(TarvixSub_ConfigureMultiHorizontalRate, (ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts, ViReal64 refPosition, ViInt32 numRecords), ConfigureMultiHorizontalRate(vi, minSampleRate, minNumPts, refPosition, numRecords)) \
  FRAMED(TarvixSub_ConfigureClock, (ViSession vi, ViConstString inputClockSource, ViConstString outputClockSource, ViConstString clockSyncPulseSource, ViBoolean unread), ConfigureClock(vi, inputClockSource, outputClockSource, clockSyncPulseSource, unread)) \
  OWN(TarvixSub_AdjustSampleClockRelativeDelay, (ViSession vi, ViReal64 delay)) \
  FRAMED(TarvixSub_ActualRecordLength, (ViSession vi, ViInt32* recordLength), ActualRecordLength(vi, recordLength)) \
  FRAMED(TarvixSub_SampleRate, (ViSession vi, ViReal64* sampleRate), SampleRate(vi, sampleRate)) \
  FRAMED(TarvixSub_ConfigureTriggerEdge, (ViSession vi, ViConstString source, ViReal64 level, ViInt32 slope, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerEdge(vi, source, level, slope, coupling, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTriggerHysteresis, (ViSession vi, ViConstString source, ViReal64 level, ViReal64 hysteresis, ViInt32 slope, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerHysteresis(vi, source, level, hysteresis, slope, coupling, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTriggerWindow, (ViSession vi, ViConstString source, ViReal64 lowLevel, ViReal64 highLevel, ViInt32 windowMode, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerWindow(vi, source, lowLevel, highLevel, windowMode, coupling, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTriggerVideo, (ViSession vi, ViConstString source, ViBoolean enableDCRestore, ViInt32 signalFormat, ViInt32 event, ViInt32 lineNumber, ViInt32 polarity, ViInt32 coupling, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerVideo(vi, source, enableDCRestore, signalFormat, event, lineNumber, polarity, coupling, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTVTriggerSource, (ViSession vi, ViConstString source, ViInt32 signalFormat, ViInt32 event, ViInt32 polarity), ConfigureTVTriggerSource(vi, source, signalFormat, event, polarity)) \
  FRAMED(TarvixSub_ConfigureTVTriggerLineNumber, (ViSession vi, ViInt32 lineNumber), ConfigureTVTriggerLineNumber(vi, lineNumber)) \
  FRAMED(TarvixSub_ConfigureTriggerSoftware, (ViSession vi, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerSoftware(vi, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTriggerImmediate, (ViSession vi), ConfigureTriggerImmediate(vi)) \
  FRAMED(TarvixSub_ConfigureTriggerDigital, (ViSession vi, ViConstString source, ViInt32 slope, ViReal64 holdoff, ViReal64 delay), ConfigureTriggerDigital(vi, source, slope, holdoff, delay)) \
  FRAMED(TarvixSub_ConfigureTriggerSource, (ViSession vi, ViConstString source, ViInt32 triggerType, ViReal64 delay, ViReal64 holdoff), ConfigureTriggerSource(vi, source, triggerType, delay, holdoff)) \
  FRAMED(TarvixSub_ConfigureTrigger, (ViSession vi, ViInt32 triggerType, ViReal64 holdoff), ConfigureTrigger(vi, triggerType, holdoff)) \
  FRAMED(TarvixSub_ConfigureTriggerCoupling, (ViSession vi, ViInt32 coupling), ConfigureTriggerCoupling(vi, coupling)) \
  FRAMED(TarvixSub_ConfigureEdgeTrigger, (ViSession vi, ViReal64 level, ViInt32 coupling, ViInt32 slope), ConfigureEdgeTrigger(vi, level, coupling, slope)) \
  FRAMED(TarvixSub_ConfigureEdgeTriggerSource, (ViSession vi, ViConstString source, ViReal64 level, ViInt32 slope), ConfigureEdgeTriggerSource(vi, source, level, slope)) \
  FRAMED(TarvixSub_ConfigureHysteresisTrigger, (ViSession vi, ViReal64 level, ViReal64 hysteresis, ViInt32 coupling, ViInt32 slope), ConfigureHysteresisTrigger(vi, level, hysteresis, coupling, slope)) \
  FRAMED(TarvixSub_ConfigureDigitalTrigger, (ViSession vi, ViInt32 slope), ConfigureDigitalTrigger(vi, slope)) \
  FRAMED(TarvixSub_ConfigureWindowTrigger, (ViSession vi, ViReal64 lowLevel, ViReal64 highLevel, ViInt32 coupling, ViInt32 windowMode), ConfigureWindowTrigger(vi, lowLevel, highLevel, coupling, windowMode)) \
  OWN(TarvixSub_ExportSignal, (ViSession vi, ViInt32 signal, uint64_t unread, ViConstString outputTerminal)) \
  FRAMED(TarvixSub_ConfigureTriggerOutput, (ViSession vi, ViInt32 signal, ViConstString outputTerminal), ExportSignal(vi, signal, outputTerminal)) \
  FRAMED(TarvixSub_Fetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tarvixcommon::tWaveformInfo* info), Fetch(vi, channelList, timeout, numSamples, data, info)) \
  FRAMED(TarvixSub_CommitFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tarvixcommon::tWaveformInfo* info), CommitFetch(vi, channelList, timeout, numSamples, data, info)) \
  OWN(TarvixSub_FetchNL, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tarvixcommon::tWaveformInfo* info)) \
  FRAMED(TarvixSub_FetchBinary8, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int8_t* data, tarvixcommon::tWaveformInfo* info), FetchBinary8(vi, channelList, timeout, numSamples, data, info)) \
  FRAMED(TarvixSub_FetchBinary16, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int16_t* data, tarvixcommon::tWaveformInfo* info), FetchBinary16(vi, channelList, timeout, numSamples, data, info)) \
  FRAMED(TarvixSub_FetchBinary32, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, int32_t* data, tarvixcommon::tWaveformInfo* info), FetchBinary32(vi, channelList, timeout, numSamples, data, info)) \
  FRAMED(TarvixSub_FetchComplex, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, void* data, tarvixcommon::tWaveformInfo* info), FetchComplex(vi, channelList, timeout, numSamples, 1003, data, info)) \
  FRAMED(TarvixSub_FetchComplexBinary16, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, void* data, tarvixcommon::tWaveformInfo* info), FetchComplex(vi, channelList, timeout, numSamples, 1001, data, info)) \
  OWN(TarvixSub_DirectDMAFetchBinary, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 unread, void* first, tarvixcommon::tWaveformInfo* info, void* last)) \
  FRAMED(TarvixSub_WaitForAcquisitionToFinish, (ViSession vi, ViInt32 timeoutMilliseconds), WaitForAcquisitionToFinish(vi, timeoutMilliseconds)) \
  FRAMED(TarvixSub_ConfigureAcquisition, (ViSession vi, ViInt32 acquisitionType), ConfigureAcquisition(vi, acquisitionType)) \
  FRAMED(TarvixSub_ConfigureAcquisitionType, (ViSession vi, ViInt32 acquisitionType), ConfigureAcquisitionType(vi, acquisitionType)) \
  FRAMED(TarvixSub_SampleMode, (ViSession vi, ViInt32* sampleMode), SampleMode(vi, sampleMode)) \
  FRAMED(TarvixSub_ReadWaveform, (ViSession vi, ViConstString channelList, ViInt32 waveformSize, ViInt32 maxTimeMilliseconds, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement), ReadWaveform(vi, channelList, waveformSize, maxTimeMilliseconds, waveform, actualPoints, initialX, xIncrement)) \
  OWN(TarvixSub_InitiateAcquisition, (ViSession vi)) \
  FRAMED(TarvixSub_Abort, (ViSession vi), Abort(vi)) \
  FRAMED(TarvixSub_AcquisitionStatus, (ViSession vi, ViInt32* status), AcquisitionStatus(vi, status)) \
  FRAMED(TarvixSub_SendSWTrigger, (ViSession vi), SendSWTrigger(vi)) \
  FRAMED(TarvixSub_SendSoftwareTriggerEdge, (ViSession vi, ViInt32 which), SendSoftwareTriggerEdge(vi, which)) \
  FRAMED(TarvixSub_FetchWaveform, (ViSession vi, ViConstString channel, ViInt32 waveformSize, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement), FetchWaveform(vi, channel, waveformSize, waveform, actualPoints, initialX, xIncrement)) \
  FRAMED(TarvixSub_FetchWaveformFromOffset, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement), FetchWaveformFromOffset(vi, channel, fetchOffset, waveformSize, waveform, actualPoints, initialX, xIncrement)) \
  FRAMED(TarvixSub_FetchBinary8Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int8_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchBinary8Waveform(vi, channel, fetchOffset, waveformSize, waveform, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchBinary16Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int16_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchBinary16Waveform(vi, channel, fetchOffset, waveformSize, waveform, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchBinary32Waveform, (ViSession vi, ViConstString channel, ViInt32 fetchOffset, ViInt32 waveformSize, int32_t* waveform, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchBinary32Waveform(vi, channel, fetchOffset, waveformSize, waveform, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchMultiBinary8Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int8_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchMultiBinary8Waveform(vi, channel, recordNumber, fetchOffset, waveformSize, data, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchMultiBinary16Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int16_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchMultiBinary16Waveform(vi, channel, recordNumber, fetchOffset, waveformSize, data, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchMultiBinary32Waveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, int32_t* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain, ViReal64* offset), FetchMultiBinary32Waveform(vi, channel, recordNumber, fetchOffset, waveformSize, data, actualPoints, initialX, xIncrement, gain, offset)) \
  FRAMED(TarvixSub_FetchMultiWaveform, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* data, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement), FetchMultiWaveform(vi, channel, recordNumber, fetchOffset, waveformSize, data, actualPoints, initialX, xIncrement)) \
  FRAMED(TarvixSub_Read, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViReal64* data, tarvixcommon::tWaveformInfo* info), Read(vi, channelList, timeout, numSamples, data, info)) \
  FRAMED(TarvixSub_ActualMeasWfmSize, (ViSession vi, ViInt32 arrayFunction, ViInt32* size), ActualMeasWfmSize(vi, arrayFunction, size)) \
  FRAMED(TarvixSub_ClearWaveformProcessing, (ViSession vi, ViConstString channelList), ClearWaveformProcessing(vi, channelList)) \
  FRAMED(TarvixSub_AddWaveformProcessing, (ViSession vi, ViConstString channelList, ViInt32 arrayFunction), AddWaveformProcessing(vi, channelList, arrayFunction)) \
  FRAMED(TarvixSub_FetchMultiWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 function, ViReal64* result), FetchMultiWaveformMeasurement(vi, channel, recordNumber, function, result)) \
  FRAMED(TarvixSub_FetchWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 function, ViReal64* result), FetchWaveformMeasurement(vi, channel, function, result)) \
  OWN(TarvixSub_ReadWaveformMeasurement, (ViSession vi, ViConstString channel, ViInt32 function, ViInt32 maxTimeMilliseconds, ViReal64* result)) \
  FRAMED(TarvixSub_FetchWaveformMeasurementStats, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 function, ViReal64* result, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats), FetchWaveformMeasurementStats(vi, channel, recordNumber, function, result, mean, stdDev, min, max, numInStats)) \
  FRAMED(TarvixSub_ClearWaveformMeasurementStats, (ViSession vi, ViConstString channelList, ViInt32 clearableMeasurement), ClearWaveformMeasurementStats(vi, channelList, clearableMeasurement)) \
  FRAMED(TarvixSub_FetchWaveformMeasurementArray, (ViSession vi, ViConstString channel, ViInt32 recordNumber, ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm, ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement), FetchWaveformMeasurementArray(vi, channel, recordNumber, arrayFunction, size, measWfm, actualPoints, initialX, xIncrement)) \
  FRAMED(TarvixSub_ReadMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results), ReadMeasurement(vi, channelList, timeout, function, results)) \
  FRAMED(TarvixSub_FetchMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results), FetchMeasurement(vi, channelList, timeout, function, results)) \
  FRAMED(TarvixSub_FetchMeasurementStats, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function, ViReal64* results, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats), FetchMeasurementStats(vi, channelList, timeout, function, results, mean, stdDev, min, max, numInStats)) \
  FRAMED(TarvixSub_FetchArrayMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm, tarvixcommon::tWaveformInfo* info), FetchArrayMeasurement(vi, channelList, timeout, arrayFunction, size, measWfm, info)) \
  FRAMED(TarvixSub_YQSingleReadMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result), YQSingleReadMeasurement(vi, channel, timeout, function, result)) \
  FRAMED(TarvixSub_YQSingleFetchMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result), YQSingleFetchMeasurement(vi, channel, timeout, function, result)) \
  FRAMED(TarvixSub_YQSingleFetchMeasurementStats, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 function, ViReal64* result, ViReal64* mean, ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats), YQSingleFetchMeasurementStats(vi, channel, timeout, function, result, mean, stdDev, min, max, numInStats)) \
  FRAMED(TarvixSub_SetDDCFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, uint64_t d), SetDDCFilterCoefficients(vi, a, b, c, d)) \
  FRAMED(TarvixSub_CalSetSerialDACVoltageEeprom, (ViSession vi, ViReal64 a), CalSetSerialDACVoltageEeprom(vi, a)) \
  FRAMED(TarvixSub_CalSetADCVoltageEeprom, (ViSession vi, ViReal64 a, ViReal64 b), CalSetADCVoltageEeprom(vi, a, b)) \
  FRAMED(TarvixSub_CalSetFREeprom, (ViSession vi, ViInt32 a, uint64_t b), CalSetFREeprom(vi, a, b)) \
  FRAMED(TarvixSub_CalGetSerialDACVoltageEeprom, (ViSession vi, uint64_t a), CalGetSerialDACVoltageEeprom(vi, a)) \
  FRAMED(TarvixSub_CalGetADCVoltageEeprom, (ViSession vi, uint64_t a, uint64_t b), CalGetADCVoltageEeprom(vi, a, b)) \
  FRAMED(TarvixSub_CalGetFREeprom, (ViSession vi, ViInt32 count, float* values), CalGetFREeprom(vi, count, values)) \
  OWN(TarvixSub_reset, (ViSession vi)) \
  OWN(TarvixSub_ResetDevice, (ViSession vi)) \
  FRAMED(TarvixSub_Calibrate, (ViSession vi, ViConstString channelList, ViInt32 option, ViReal64 unread), Calibrate(vi, channelList, option, unread)) \
  FRAMED(TarvixSub_self_test, (ViSession vi, int16_t* result, ViChar* message), self_test(vi, result, message)) \
  FRAMED(TarvixSub_revision_query, (ViSession vi, ViChar* driverRevision, ViChar* instrumentRevision), revision_query(vi, driverRevision, instrumentRevision)) \
  FRAMED(TarvixSub_ProbeCompensationSignalStart, (ViSession vi), ProbeCompensationSignalStart(vi)) \
  FRAMED(TarvixSub_ProbeCompensationSignalStop, (ViSession vi), ProbeCompensationSignalStop(vi)) \
  FRAMED(TarvixSub_AutoSetup, (ViSession vi), AutoSetup(vi)) \
  FRAMED(TarvixSub_ExportAttributes, (ViSession vi), ExportAttributes(vi)) \
  FRAMED(TarvixSub_ImportAttributes, (ViSession vi), ImportAttributes(vi)) \
  FRAMED(TarvixSub_error_query, (ViSession vi, ViInt32* errorCode, ViChar* errorMessage), error_query(vi, errorCode, errorMessage)) \
  FRAMED(TarvixSub_GetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32* value), GetAttributeViInt32(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value), SetAttributeViInt32(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_CheckAttributeViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 value), CheckAttributeViInt32(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64* value), GetAttributeViInt64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value), SetAttributeViInt64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_CheckAttributeViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt64 value), CheckAttributeViInt64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64* value), GetAttributeViReal64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value), SetAttributeViReal64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViReal64Array, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 count, ViReal64* values), SetAttributeViReal64Array(vi, channelName, attributeId, count, values)) \
  FRAMED(TarvixSub_CheckAttributeViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViReal64 value), CheckAttributeViReal64(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 bufferSize, ViChar* value), GetAttributeViString(vi, channelName, attributeId, bufferSize, value)) \
  FRAMED(TarvixSub_SetAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViConstString value), SetAttributeViString(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_CheckAttributeViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViConstString value), CheckAttributeViString(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession* value), GetAttributeViSession(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession value), SetAttributeViSession(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_CheckAttributeViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViSession value), CheckAttributeViSession(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean* value), GetAttributeViBoolean(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_SetAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean value), SetAttributeViBoolean(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_CheckAttributeViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean value), CheckAttributeViBoolean(vi, channelName, attributeId, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViInt32, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt32* value), GetAttributeWithOptionsViInt32(vi, channelName, attributeId, options, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViInt64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt64* value), GetAttributeWithOptionsViInt64(vi, channelName, attributeId, options, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViSession, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViSession* value), GetAttributeWithOptionsViSession(vi, channelName, attributeId, options, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViReal64, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViReal64* value), GetAttributeWithOptionsViReal64(vi, channelName, attributeId, options, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViString, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViInt32 bufferSize, ViChar* value), GetAttributeWithOptionsViString(vi, channelName, attributeId, options, bufferSize, value)) \
  FRAMED(TarvixSub_GetAttributeWithOptionsViBoolean, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options, ViBoolean* value), GetAttributeWithOptionsViBoolean(vi, channelName, attributeId, options, value)) \
  FRAMED(TarvixSub_ResetAttribute, (ViSession vi, ViConstString channelName, ViAttr attributeId), ResetAttribute(vi, channelName, attributeId)) \
  FRAMED(TarvixSub_ResetAllAttributes, (ViSession vi), ResetAllAttributes(vi)) \
  FRAMED(TarvixSub_CreateConfigurationList, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViBoolean d), CreateConfigurationList(vi, a, b, c, d)) \
  FRAMED(TarvixSub_CreateConfigurationListStep, (ViSession vi, ViBoolean a), CreateConfigurationListStep(vi, a)) \
  FRAMED(TarvixSub_DeleteConfigurationList, (ViSession vi, uint64_t a), DeleteConfigurationList(vi, a)) \
  FRAMED(TarvixSub_CalOpen, (ViSession vi, uint64_t a), CalOpen(vi, a)) \
  OWN(TarvixSub_CalClose, (ViSession vi, ViInt32 action)) \
  FRAMED(TarvixSub_CalChangePassword, (ViSession vi, uint64_t a, uint64_t b), CalChangePassword(vi, a, b)) \
  FRAMED(TarvixSub_CalFetchCount, (ViSession vi, ViInt32 a, uint64_t b), CalFetchCount(vi, a, b)) \
  FRAMED(TarvixSub_CalFetchDate, (ViSession vi, ViInt32 calType, ViInt32* year, ViInt32* month, ViInt32* day), CalFetchDate(vi, calType, year, month, day)) \
  FRAMED(TarvixSub_CalFetchTemperature, (ViSession vi, ViInt32 calType, ViReal64* temperature), CalFetchTemperature(vi, calType, temperature)) \
  FRAMED(TarvixSub_CalFetchMiscInfo, (ViSession vi, uint64_t a), CalFetchMiscInfo(vi, a)) \
  FRAMED(TarvixSub_CalFetchInternalReference, (ViSession vi, ViInt32 a, uint64_t b), CalFetchInternalReference(vi, a, b)) \
  FRAMED(TarvixSub_CalStoreMiscInfo, (ViSession vi, uint64_t a), CalStoreMiscInfo(vi, a)) \
  FRAMED(TarvixSub_CalStoreInternalReference, (ViSession vi, ViInt32 a, ViReal64 b), CalStoreInternalReference(vi, a, b)) \
  FRAMED(TarvixSub_CalSelfCalibrate, (ViSession vi, ViConstString channelList, ViInt32 option), CalSelfCalibrate(vi, channelList, option)) \
  FRAMED(TarvixSub_CalAdjustRange, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c), CalAdjustRange(vi, a, b, c)) \
  FRAMED(TarvixSub_CalAdjustFrequencyResponse, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c, ViReal64 d), CalAdjustFrequencyResponse(vi, a, b, c, d)) \
  FRAMED(TarvixSub_CalAdjustVCXO, (ViSession vi, ViReal64 a), CalAdjustVCXO(vi, a)) \
  FRAMED(TarvixSub_CalAdjustDCM, (ViSession vi, uint64_t a, ViReal64 b), CalAdjustDCM(vi, a, b)) \
  FRAMED(TarvixSub_CalAdjustOffset, (ViSession vi, uint64_t a, ViReal64 b), CalAdjustOffset(vi, a, b)) \
  FRAMED(TarvixSub_CalAdjustOffsetRange, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c), CalAdjustOffsetRange(vi, a, b, c)) \
  FRAMED(TarvixSub_CalAdjustAccessoryGainAndOffset, (ViSession vi, uint64_t a, ViReal64 b, ViReal64 c, ViReal64 d), CalAdjustAccessoryGainAndOffset(vi, a, b, c, d)) \
  FRAMED(TarvixSub_CalSetAccessorySource, (ViSession vi, uint64_t a, ViInt32 b), CalSetAccessorySource(vi, a, b)) \
  FRAMED(TarvixSub_CalAdjustCompensationAttenuator, (ViSession vi, uint64_t a, ViReal64 b), CalAdjustCompensationAttenuator(vi, a, b)) \
  FRAMED(TarvixSub_CalAdjustInternalReference, (ViSession vi, ViInt32 a, ViReal64 b), CalAdjustInternalReference(vi, a, b)) \
  FRAMED(TarvixSub_CalRouteInternalReference, (ViSession vi, ViInt32 a, ViInt32 b), CalRouteInternalReference(vi, a, b)) \
  FRAMED(TarvixSub_CalMeasureRISDistribution, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViInt32 d, uint64_t e), CalMeasureRISDistribution(vi, a, b, c, d, e)) \
  FRAMED(TarvixSub_PokeSATCR, (ViSession vi, ViInt32 a, ViInt32 b), PokeSATCR(vi, a, b)) \
  FRAMED(TarvixSub_GetStreamEndpointHandle, (ViSession vi, uint64_t a, uint64_t b), GetStreamEndpointHandle(vi, a, b)) \
  FRAMED(TarvixSub_ParseNumberOfChannels, (ViSession vi, ViConstString channelList, ViInt32* count), ParseNumberOfChannels(vi, channelList, count)) \
  FRAMED(TarvixSub_ReadRegister, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c), ReadRegister(vi, a, b, c)) \
  FRAMED(TarvixSub_WriteRegister, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c), WriteRegister(vi, a, b, c)) \
  FRAMED(TarvixSub_WriteSerial, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c, ViInt32 d, ViInt32 e, ViInt32 f, ViInt32 g, ViBoolean h), WriteSerial(vi, a, b, c, d, e, f, g, h)) \
  FRAMED(TarvixSub_ReadSerial, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d, ViInt32 e, ViInt32 f, ViInt32 g), ReadSerial(vi, a, b, c, d, e, f, g)) \
  FRAMED(TarvixSub_ReadEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d), ReadEeprom(vi, a, b, c, d)) \
  FRAMED(TarvixSub_WriteEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d), WriteEeprom(vi, a, b, c, d)) \
  FRAMED(TarvixSub_ReadRUSKEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c), ReadRUSKEeprom(vi, a, b, c)) \
  FRAMED(TarvixSub_WriteRUSKEeprom, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c), WriteRUSKEeprom(vi, a, b, c)) \
  FRAMED(TarvixSub_GetNumberOfEepromFields, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c), GetNumberOfEepromFields(vi, a, b, c)) \
  FRAMED(TarvixSub_GetConfiguredEepromFields, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d), GetConfiguredEepromFields(vi, a, b, c, d)) \
  FRAMED(TarvixSub_GetEepromMap, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c), GetEepromMap(vi, a, b, c)) \
  FRAMED(TarvixSub_SetEepromMapValue, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViReal64 d, ViInt32 e), SetEepromMapValue(vi, a, b, c, d, e)) \
  FRAMED(TarvixSub_GetEepromMapValue, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c), GetEepromMapValue(vi, a, b, c)) \
  FRAMED(TarvixSub_GetEepromMapName, (ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d), GetEepromMapName(vi, a, b, c, d)) \
  FRAMED(TarvixSub_FlushEepromMap, (ViSession vi, ViInt32 a, ViInt32 b), FlushEepromMap(vi, a, b)) \
  FRAMED(TarvixSub_ConfigureMemory, (ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c), ConfigureMemory(vi, a, b, c)) \
  FRAMED(TarvixSub_MemoryFetch, (ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d, uint64_t e), MemoryFetch(vi, a, b, c, d, e)) \
  FRAMED(TarvixSub_ConfigureEqualizationFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c), ConfigureEqualizationFilterCoefficients(vi, a, b, c)) \
  FRAMED(TarvixSub_GetEqualizationFilterCoefficients, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c), GetEqualizationFilterCoefficients(vi, a, b, c)) \
  FRAMED(TarvixSub_GetFrequencyResponse, (ViSession vi, uint64_t a, ViInt32 b, uint64_t c, uint64_t d, uint64_t e, uint64_t f), GetFrequencyResponse(vi, a, b, c, d, e, f)) \
  FRAMED(TarvixSub_DownloadWave, (ViSession vi, ViInt32 a, ViInt32 b, uint64_t c), DownloadWave(vi, a, b, c)) \
  FRAMED(TarvixSub_GetStartTimestampInformation, (ViSession vi, uint32_t* fractionLow, uint32_t* fractionHigh, uint32_t* secondsLow, uint32_t* secondsHigh, ViReal64* deviceStartTime), GetStartTimestampInformation(vi, fractionLow, fractionHigh, secondsLow, secondsHigh, deviceStartTime)) \
  FRAMED(TarvixSub_GetScalingCoefficients, (ViSession vi, ViConstString channelList, ViInt32 bufferSize, ViReal64* coefficients, ViInt32* count), GetScalingCoefficients(vi, channelList, bufferSize, coefficients, count)) \
  FRAMED(TarvixSub_GetNormalizationCoefficients, (ViSession vi, ViConstString channelList, ViInt32 bufferSize, ViReal64* coefficients, ViInt32* count), GetNormalizationCoefficients(vi, channelList, bufferSize, coefficients, count)) \
  FRAMED(TarvixSub_getRefTrigMasterTSCorrection, (ViSession vi, ViInt32 a, ViReal64 b, uint64_t c, uint64_t d), getRefTrigMasterTSCorrection(vi, a, b, c, d)) \
  FRAMED(TarvixSub_adjustRefTrigTS, (ViSession vi, ViInt32 a, uint64_t b, uint64_t c), adjustRefTrigTS(vi, a, b, c)) \
  FRAMED(TarvixSub_DigitalPotControl, (ViSession vi, ViInt32 a, ViBoolean b), DigitalPotControl(vi, a, b)) \
  FRAMED(TarvixSub_CachedFetch, (ViSession vi, ViConstString channelList, ViInt32 numSamples, ViInt32 dataType, void* data, tarvixcommon::tWaveformInfo* info), CachedFetch(vi, channelList, numSamples, dataType, data, info)) \
  FRAMED(TarvixSub_RequestPrivilege, (ViSession vi, ViInt32 value), RequestPrivilege(vi, value)) \
  OWN(TarvixSub_AttributeWasSetByUser, (ViSession vi, ViConstString channelName, ViAttr attributeId, ViBoolean* setByUser)) \
  OWN(TarvixSub_ConfigureRefLevels, (ViSession vi, ViReal64 low, ViReal64 mid, ViReal64 high)) \
  OWN(TarvixSub_Disable, (ViSession vi)) \
  OWN(TarvixSub_ExportAttributeConfigurationBuffer, (ViSession vi, ViInt32 size, ViChar* configuration)) \
  OWN(TarvixSub_ExportAttributeConfigurationFile, (ViSession vi, ViConstString filePath)) \
  OWN(TarvixSub_FetchMultiMinMaxWaveform, (ViSession vi)) \
  OWN(TarvixSub_GetAttributeFlags, (ViSession vi, ViAttr attributeId, ViInt32* flags, ViBoolean* exists)) \
  OWN(TarvixSub_ImportAttributeConfigurationBuffer, (ViSession vi, ViInt32 size, ViConstString configuration)) \
  OWN(TarvixSub_ImportAttributeConfigurationFile, (ViSession vi, ViConstString filePath)) \
  OWN(TarvixSub_IsInvalidWfmElement, (ViSession vi, ViReal64 elementValue, ViBoolean* isInvalid)) \
  OWN(TarvixSub_RestoreAttributes, (ViSession vi)) \
  OWN(TarvixSub_SaveAttributes, (ViSession vi)) \
  OWN(TarvixSub_YQGenericFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, void* data)) \
  OWN(TarvixSub_YQGenericRead, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, void* data)) \
  OWN(TarvixSub_YQGenericMultiFetch, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, void* data)) \
  OWN(TarvixSub_YQGenericMultiRead, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, void* data)) \
  OWN(TarvixSub_YQGenericFetchArrayMeasurement, (ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, ViReal64* measWfm)) \
  OWN(TarvixSub_YQGenericMultiFetchArrayMeasurement, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, ViReal64* measWfm)) \
  OWN(TarvixSub_YQGenericFetchSelfAlloc, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, tarvixcommon::tHostInfoCluster* info, void** data)) \
  OWN(TarvixSub_YQGenericMultiFetchSelfAlloc, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, void** infoArray, void** data)) \
  OWN(TarvixSub_YQGenericMultiFetchSelfAlloc3D, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, void** infoArray, void** data)) \
  OWN(TarvixSub_YQGenericFetchCluster, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, uint64_t unread, tarvixcommon::tHostInfoCluster* info, tarvixcommon::tHostWaveformCluster* waveform)) \
  OWN(TarvixSub_YQGenericReadCluster, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, uint64_t unread, tarvixcommon::tHostInfoCluster* info, tarvixcommon::tHostWaveformCluster* waveform)) \
  OWN(TarvixSub_YQGenericMultiFetchCluster, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, uint64_t unread, void** infoArray, void** waveformArray)) \
  OWN(TarvixSub_YQGenericMultiReadCluster, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, uint64_t unread, void** infoArray, void** waveformArray)) \
  OWN(TarvixSub_YQGenericFetchWDT_Info, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, tarvixcommon::tHostInfoCluster* info, tarvixcommon::iHostWaveform* waveform)) \
  OWN(TarvixSub_YQGenericFetchWDT_TS, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveform* waveform)) \
  OWN(TarvixSub_YQGenericReadWDT_TS, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveform* waveform)) \
  OWN(TarvixSub_YQGenericFetchWDT, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveform* waveform)) \
  OWN(TarvixSub_YQGenericReadWDT, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveform* waveform)) \
  OWN(TarvixSub_YQGenericMultiFetchWDT_Info, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, void** infoArray, tarvixcommon::iHostWaveformCollection* waveforms)) \
  OWN(TarvixSub_YQGenericMultiFetchWDT_TS, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveformCollection* waveforms)) \
  OWN(TarvixSub_YQGenericMultiReadWDT_TS, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveformCollection* waveforms)) \
  OWN(TarvixSub_YQGenericMultiFetchWDT, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveformCollection* waveforms)) \
  OWN(TarvixSub_YQGenericMultiReadWDT, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2, tarvixcommon::iHostWaveformCollection* waveforms)) \
  OWN(TarvixSub_YQDirectDMAFetchBinary, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 unread, void* first, tarvixcommon::tHostInfoCluster* info, void* last)) \
  OWN(TarvixSub_YQDirectDMAMultiFetchBinary, (ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples, ViInt32 unread, void* first, void** infoArray, void** values))
// clang-format on
