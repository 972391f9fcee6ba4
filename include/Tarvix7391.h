/* The 7391 plug-in, libTarvix7391.so, as an IVI-C specific driver: the functions an IVI class
 * driver (or any C or C++ program on an IVI engine) calls, the identifiers of the driver's
 * attributes and the values of its enumerated attributes and parameters.
 *
 * Binding a session: the caller (an IVI class driver, or a program through the engine's functions)
 * creates the IVI session with its option string ("Simulate=1" for a simulated device; DriverSetup
 * entries such as "QVBitfile:<file>", or "Noise:<percent>" for the simulated device), sets its
 * instrument model attribute (1050512, such as "7391": it names the folder of the model's bitfiles)
 * and, for texts in another language, registers TARVIX_ATTR_LANGUAGE_INDEX; it builds no channel
 * table. It then calls MakeMeAScope, which anchors the plug-in's session object in the session, and
 * TarvixSub_IviInit (or TarvixSub_IviInitWithExtensions), which finds the FPGA bitfile (from the
 * driver setup and the registry file), opens the device, builds the channel table from the device's
 * channels ("0", "1") and the "P2PStreams" table ("default"), and registers the attributes below at
 * their defaults (after resetting the device when asked to). While it runs, the calls that other
 * threads begin and that need the session answer 0xBFFA1190, the engine's own reads, writes and
 * checks of the driver's attributes too where the engine calls the plug-in for them (0xBFFA000C
 * before the attribute is registered); it begins once such calls that began before it have
 * returned (10 s at most, else it is refused with 0xBFFA402E), and never waits for another thread's
 * session lock: a thread that holds Ivi_LockSession does not delay it, and that thread's calls
 * answer 0xBFFA1190 until the initialization has returned. A second initialization is refused
 * with 0xBFFA402E, and its elaboration says why: another one is running, the session is
 * initialized, or an earlier one failed after the device opened. The last two are refused at
 * once, without waiting for or keeping out any call. An initialization that fails after the device
 * opened, also when the configuration import and export cannot be attached, leaves the session half
 * made (its device open, some attributes registered, no configuration import or export, but where
 * the failure came after the plug-in had registered every attribute and installed its attribute
 * handler, the user's own Tarvix7391_aux_Initialize can attach them), which only TarvixSub_IviClose
 * takes away; the closed engine session then answers 0xBFFA1190, so initialize again on a new
 * engine session (and MakeMeAScope). A failed initialization that made nothing can simply be
 * repeated. TarvixSub_IviClose ends it: calls that begin after it and need the session answer
 * 0xBFFA1190, and so do the engine's own calls of the plug-in for other threads while it runs. It
 * waits 10 s at most for the calls already running on other threads (an unlocked one still running
 * then closes the session as it returns), then takes the session's lock to close the device, and so
 * waits as long as a call that holds the lock runs: any TarvixSub_* function but the four below that
 * take none, and the auxiliary library's import, export, save and restore. When the engine refuses
 * the lock the close goes on without it. Two closes of one session run one after the other, also
 * when the engine refuses the lock: the second finds the session closed and answers 0.
 *
 * Every function returns an IVI status: 0 success, positive warnings, negative errors, with the
 * error's description in the session's error information, in the language of the session's
 * language attribute and that language's code page: 1252 for English, French and German (German
 * u with umlaut is byte 0xFC), 932 (Shift-JIS) for Japanese, 949 for Korean, 936 for Simplified
 * Chinese. Functions the device does not offer answer 0xBFFA0011; their arguments are not read.
 * Every TarvixSub_* function holds the session's lock while it runs but TarvixSub_IviInit,
 * TarvixSub_IviInitWithExtensions, TarvixSub_FetchNL and TarvixSub_FetchMultiMinMaxWaveform; the
 * lock is recursive. The engine's own reads, writes and checks of the driver's attributes, from any
 * thread, run the plug-in's part of them (its callbacks) under the same lock, one at a time, as the
 * functions do; after TarvixSub_IviClose those that need the plug-in's session object answer
 * 0xBFFA1190 and those its attribute handler serves 0xBFFA4001. The engine's own check of a real of
 * the driver refuses a NaN or an infinity as its set and the typed check do (0xBFFA0010, the
 * elaboration naming the attribute, channel and value), also after the close; a value the set takes
 * checks 0.
 *
 * Every text the caller gave that an error shows (a channel name or list, a file path, a value)
 * shows each byte of a control character as \xHH, so that it stays on its line, whole. A name that
 * holds a control character for a session-wide attribute is refused with 0xBFFA0020 by the typed
 * sets, checks and reads and TarvixSub_ResetAttribute before the engine sees it.
 *
 * Channel lists are names of the channel table ("0", "1"), comma-separated or as ranges ("0-1").
 * Strings are 8-bit and NUL-terminated; string results go to caller buffers of the size given.
 */
#ifndef TARVIX7391_H
#define TARVIX7391_H

#include <stddef.h>
#include <stdint.h>

/* The IVI types of these functions, as the IVI engine defines them. A program whose own IVI headers
 * declare them defines TARVIX7391_NO_VI_TYPES before including this header. */
#ifndef TARVIX7391_NO_VI_TYPES
typedef uint32_t ViSession;
typedef int32_t ViStatus;
typedef int32_t ViInt32;
typedef int64_t ViInt64;
typedef double ViReal64;
typedef uint16_t ViBoolean;
typedef char ViChar;
typedef const char* ViConstString;
typedef uint32_t ViAttr;
#endif

/* One per fetched waveform (one channel of one record), filled by the fetch and read functions. */
typedef struct TarvixSub_WaveformInfo {
  ViReal64 absoluteInitialX; /* seconds: time of the first sample */
  ViReal64 relativeInitialX; /* seconds: time of the first sample from the trigger */
  ViReal64 xIncrement;       /* seconds between samples */
  ViInt32 actualSamples;     /* samples written */
  ViInt32 padding;
  ViReal64 offset; /* volts = raw code x gain + offset */
  ViReal64 gain;
  ViReal64 reserved1;
  ViReal64 reserved2;
} TarvixSub_WaveformInfo;

/* The graphical environment's layouts that its fetch functions (TarvixSub_YQ*) fill: the
 * waveform information with the sample count first, a waveform cluster (start time and sample
 * interval, then the handle of its sample array), and its waveform objects, which only it creates. */
typedef struct TarvixSub_HostInfoCluster {
  ViInt32 actualSamples;
  ViInt32 padding;
  ViReal64 absoluteInitialX;
  ViReal64 relativeInitialX;
  ViReal64 xIncrement;
  ViReal64 offset;
  ViReal64 gain;
  ViReal64 reserved1;
  ViReal64 reserved2;
} TarvixSub_HostInfoCluster;

typedef struct TarvixSub_TimingPair {
  ViReal64 t0;
  ViReal64 dt;
} TarvixSub_TimingPair;

typedef struct TarvixSub_HostWaveformCluster {
  TarvixSub_TimingPair timing;
  void** samples;
} TarvixSub_HostWaveformCluster;

#ifdef __cplusplus
namespace tarvixcommon {
class iHostWaveform;
class iHostWaveformCollection;
}  // namespace tarvixcommon
typedef tarvixcommon::iHostWaveform TarvixSub_HostWaveform;
typedef tarvixcommon::iHostWaveformCollection TarvixSub_HostWaveformCollection;
extern "C" {
#else
typedef struct TarvixSub_HostWaveform TarvixSub_HostWaveform;
typedef struct TarvixSub_HostWaveformCollection TarvixSub_HostWaveformCollection;
#endif

/* Binding, initializing and closing a session. MakeMeAScope's second and fourth arguments are not
 * read; productCode is kept in TARVIX_ATTR_PRODUCT_CODE. getDeviceStatus sets bit 0x10 of the
 * caller's status word. TarvixSub_IviInitWithExtensions opens the device with the given FPGA
 * bitfile instead of the one the driver setup and the registry name, and attaches no
 * configuration import and export (the auxiliary library's functions then answer 0xBFFA1190). */
ViStatus MakeMeAScope(ViSession vi, void* reserved, ViInt32 productCode, ViBoolean reserved2);
ViStatus getDeviceStatus(ViSession vi, ViInt32 reserved, ViInt32* deviceStatus);
ViStatus TarvixSub_IviInit(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi);
ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset,
                                         ViSession vi, ViConstString bitfilePath);
ViStatus TarvixSub_IviClose(ViSession vi);
ViStatus TarvixSub_reset(ViSession vi);
ViStatus TarvixSub_ResetDevice(ViSession vi);
ViStatus TarvixSub_Disable(ViSession vi);
ViStatus TarvixSub_self_test(ViSession vi, int16_t* result, ViChar* message);
ViStatus TarvixSub_revision_query(ViSession vi, ViChar* driverRevision, ViChar* instrumentRevision);
ViStatus TarvixSub_error_query(ViSession vi, ViInt32* errorCode, ViChar* errorMessage);

/* Vertical, horizontal and clock configuration. A configure function checks all its arguments
 * before its first write; a refused argument is reported with 0xBFFA0010 (unless said otherwise),
 * the line of its setting and its parameter position as secondary error, or, past the eighth
 * parameter, as the elaboration's last line; a channel list the function refuses is reported with
 * the channel list's own status (0xBFFA0020 for a name the session does not have, 0xBFFA003E for a
 * name listed twice) and lines naming the list and the refused name, with parameter position 2 as
 * secondary error and no setting line, and nothing changes. A value the engine refuses inside an
 * operation that a function calls is named at that function's parameter: the rate made of the time
 * per record of TarvixSub_ConfigureHorizontal, TarvixSub_ConfigureMultiHorizontal and
 * TarvixSub_ConfigureAcquisitionRecord as "The time per record could not be set." at parameter 2.
 * A value the function fixes itself is named by its line alone, with no parameter position: the
 * single record of TarvixSub_ConfigureHorizontal, TarvixSub_ConfigureHorizontalRate and
 * TarvixSub_ConfigureAcquisitionRecord, and the latter's reference position 0, and the initial x
 * that the horizontal functions clear ("Attribute: TARVIX_ATTR_USE_SPEC_INITIAL_X"). A setting with
 * no line of its own is named by its attribute's name: the enforce real time of
 * TarvixSub_ConfigureHorizontalTiming ("Attribute: Enforce Realtime", parameter 6).
 * TarvixSub_ConfigureNumberOfRecords takes a count of 1 or more where finite is 1. */
ViStatus TarvixSub_ConfigureVertical(ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset,
                                     ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled);
ViStatus TarvixSub_ConfigureChannel(ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset,
                                    ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled);
ViStatus TarvixSub_ConfigureChanCharacteristics(ViSession vi, ViConstString channelList,
                                                ViReal64 inputImpedance, ViReal64 maxInputFrequency);
ViStatus TarvixSub_ConfigureNumberOfSamples(ViSession vi, ViConstString channelList, ViInt32 finite,
                                            ViInt64 count);
ViStatus TarvixSub_ConfigureNumberOfRecords(ViSession vi, ViConstString channelList, ViInt32 finite,
                                            ViInt64 count);
ViStatus TarvixSub_ConfigureHorizontalTiming(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                             ViReal64 refPosition, ViInt32 numRecords,
                                             ViBoolean enforceRealTime);
ViStatus TarvixSub_ConfigureHorizontal(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                       ViReal64 refPosition);
ViStatus TarvixSub_ConfigureAcquisitionRecord(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                              ViReal64 acquisitionStartTime);
ViStatus TarvixSub_ConfigureHorizontalRate(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                           ViReal64 refPosition);
ViStatus TarvixSub_ConfigureMultiHorizontal(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                            ViReal64 refPosition, ViInt32 numRecords);
ViStatus TarvixSub_ConfigureMultiHorizontalRate(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                                ViReal64 refPosition, ViInt32 numRecords);
ViStatus TarvixSub_ActualRecordLength(ViSession vi, ViInt32* recordLength);
ViStatus TarvixSub_SampleRate(ViSession vi, ViReal64* sampleRate);
ViStatus TarvixSub_ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* numWfms);
ViStatus TarvixSub_ConfigureClock(ViSession vi, ViConstString inputClockSource,
                                  ViConstString outputClockSource, ViConstString clockSyncPulseSource,
                                  ViBoolean unread);
ViStatus TarvixSub_AdjustSampleClockRelativeDelay(ViSession vi, ViReal64 delay);

/* Trigger configuration; TARVIX_VAL_* values for types, slopes and couplings. A composite function
 * (TarvixSub_ConfigureTrigger followed by Edge, Hysteresis, Window, Digital, Software, Video or
 * Immediate) names a source, delay or holdoff that the operation it calls refuses at its own
 * positions: the source at 2, the delay and holdoff at 7 and 6 (Edge), 8 and 7 (Hysteresis,
 * Window), 5 and 4 (Digital), 3 and 2 (Software), 10 and 9 (Video, in the elaboration's last line).
 * What it fixes itself is named by its line alone: its trigger type, the source of
 * TarvixSub_ConfigureTriggerSoftware and everything of TarvixSub_ConfigureTriggerImmediate. Trigger
 * window levels out of order are refused with 0xBFFA0010, the line "The low level of the trigger
 * window must lie below its high level." at the low level's position (2 of
 * TarvixSub_ConfigureWindowTrigger, 3 of TarvixSub_ConfigureTriggerWindow). */
ViStatus TarvixSub_ConfigureTriggerEdge(ViSession vi, ViConstString source, ViReal64 level, ViInt32 slope,
                                        ViInt32 coupling, ViReal64 holdoff, ViReal64 delay);
ViStatus TarvixSub_ConfigureTriggerHysteresis(ViSession vi, ViConstString source, ViReal64 level,
                                              ViReal64 hysteresis, ViInt32 slope, ViInt32 coupling,
                                              ViReal64 holdoff, ViReal64 delay);
ViStatus TarvixSub_ConfigureTriggerWindow(ViSession vi, ViConstString source, ViReal64 lowLevel,
                                          ViReal64 highLevel, ViInt32 windowMode, ViInt32 coupling,
                                          ViReal64 holdoff, ViReal64 delay);
ViStatus TarvixSub_ConfigureTriggerVideo(ViSession vi, ViConstString source, ViBoolean enableDCRestore,
                                         ViInt32 signalFormat, ViInt32 event, ViInt32 lineNumber,
                                         ViInt32 polarity, ViInt32 coupling, ViReal64 holdoff,
                                         ViReal64 delay);
ViStatus TarvixSub_ConfigureTVTriggerSource(ViSession vi, ViConstString source, ViInt32 signalFormat,
                                            ViInt32 event, ViInt32 polarity);
ViStatus TarvixSub_ConfigureTVTriggerLineNumber(ViSession vi, ViInt32 lineNumber);
ViStatus TarvixSub_ConfigureTriggerSoftware(ViSession vi, ViReal64 holdoff, ViReal64 delay);
ViStatus TarvixSub_ConfigureTriggerImmediate(ViSession vi);
ViStatus TarvixSub_ConfigureTriggerDigital(ViSession vi, ViConstString source, ViInt32 slope,
                                           ViReal64 holdoff, ViReal64 delay);
ViStatus TarvixSub_ConfigureTriggerSource(ViSession vi, ViConstString source, ViInt32 triggerType,
                                          ViReal64 delay, ViReal64 holdoff);
ViStatus TarvixSub_ConfigureTrigger(ViSession vi, ViInt32 triggerType, ViReal64 holdoff);
ViStatus TarvixSub_ConfigureTriggerCoupling(ViSession vi, ViInt32 coupling);
ViStatus TarvixSub_ConfigureEdgeTrigger(ViSession vi, ViReal64 level, ViInt32 coupling, ViInt32 slope);
ViStatus TarvixSub_ConfigureEdgeTriggerSource(ViSession vi, ViConstString source, ViReal64 level,
                                              ViInt32 slope);
ViStatus TarvixSub_ConfigureHysteresisTrigger(ViSession vi, ViReal64 level, ViReal64 hysteresis,
                                              ViInt32 coupling, ViInt32 slope);
ViStatus TarvixSub_ConfigureDigitalTrigger(ViSession vi, ViInt32 slope);
ViStatus TarvixSub_ConfigureWindowTrigger(ViSession vi, ViReal64 lowLevel, ViReal64 highLevel,
                                          ViInt32 coupling, ViInt32 windowMode);
/* The signal is exported to the output terminal; ExportSignal does not read its third argument. A
 * terminal the engine refuses, or a missing one, is named at parameter 3 of
 * TarvixSub_ConfigureTriggerOutput and 4 of TarvixSub_ExportSignal, by its attribute's name
 * ("Attribute: RefTrig.OutputTerm") or, for signal 100, "The output clock source could not be set.". */
ViStatus TarvixSub_ConfigureTriggerOutput(ViSession vi, ViInt32 signal, ViConstString outputTerminal);
ViStatus TarvixSub_ExportSignal(ViSession vi, ViInt32 signal, uint64_t unread, ViConstString outputTerminal);

/* Acquisition. TarvixSub_AcquisitionStatus answers TARVIX_VAL_ACQ_COMPLETE or
 * TARVIX_VAL_ACQ_IN_PROGRESS; the wait's time-out is in milliseconds. */
ViStatus TarvixSub_Commit(ViSession vi);
ViStatus TarvixSub_ConfigureAcquisition(ViSession vi, ViInt32 acquisitionType);
ViStatus TarvixSub_ConfigureAcquisitionType(ViSession vi, ViInt32 acquisitionType);
ViStatus TarvixSub_SampleMode(ViSession vi, ViInt32* sampleMode);
ViStatus TarvixSub_InitiateAcquisition(ViSession vi);
ViStatus TarvixSub_Abort(ViSession vi);
ViStatus TarvixSub_AcquisitionStatus(ViSession vi, ViInt32* status);
ViStatus TarvixSub_SendSWTrigger(ViSession vi);
ViStatus TarvixSub_SendSoftwareTriggerEdge(ViSession vi, ViInt32 which);
ViStatus TarvixSub_WaitForAcquisitionToFinish(ViSession vi, ViInt32 timeoutMilliseconds);

/* Fetch and read. Timeouts are in seconds (-1 waits without limit). A data array holds numSamples
 * samples for each waveform: one per record to fetch (TARVIX_ATTR_FETCH_RECORD_NUMBER,
 * TARVIX_ATTR_FETCH_NUM_RECORDS) and listed channel, record by record with the channels in
 * ascending order, each with its TarvixSub_WaveformInfo; TarvixSub_ActualNumWfms answers their
 * number. The Read functions initiate an acquisition first. The waveform forms
 * (TarvixSub_ReadWaveform to TarvixSub_FetchMultiBinary32Waveform) write waveformSize samples and
 * one actualPoints, initialX and xIncrement (and gain and offset) for each of those waveforms:
 * with several records to fetch, TarvixSub_ReadWaveform, TarvixSub_FetchWaveform,
 * TarvixSub_FetchWaveformFromOffset and TarvixSub_FetchBinary*Waveform take arrays of that many
 * elements, not single variables (the Multi forms fetch one record). A fetch offset or record number
 * the engine refuses is named by its attribute at its parameter ("Attribute: Fetch Offset" at 3, or
 * 4 after a record number; "Attribute: Fetch Record Number" at 3); the count of one record that the
 * Multi forms set, and a channel a Read function enables, by its attribute or line alone. */
ViStatus TarvixSub_Fetch(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                         ViReal64* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_Read(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                        ViReal64* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchBinary8(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                int8_t* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchBinary16(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                 ViInt32 numSamples, int16_t* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchBinary32(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                 ViInt32 numSamples, int32_t* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchComplex(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                void* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchComplexBinary16(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, void* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_CachedFetch(ViSession vi, ViConstString channelList, ViInt32 numSamples, ViInt32 dataType,
                               void* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_ReadWaveform(ViSession vi, ViConstString channelList, ViInt32 waveformSize,
                                ViInt32 maxTimeMilliseconds, ViReal64* waveform, ViInt32* actualPoints,
                                ViReal64* initialX, ViReal64* xIncrement);
ViStatus TarvixSub_FetchWaveform(ViSession vi, ViConstString channel, ViInt32 waveformSize,
                                 ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX,
                                 ViReal64* xIncrement);
ViStatus TarvixSub_FetchWaveformFromOffset(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                           ViInt32 waveformSize, ViReal64* waveform, ViInt32* actualPoints,
                                           ViReal64* initialX, ViReal64* xIncrement);
ViStatus TarvixSub_FetchBinary8Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                        ViInt32 waveformSize, int8_t* waveform, ViInt32* actualPoints,
                                        ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain,
                                        ViReal64* offset);
ViStatus TarvixSub_FetchBinary16Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                         ViInt32 waveformSize, int16_t* waveform, ViInt32* actualPoints,
                                         ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain,
                                         ViReal64* offset);
ViStatus TarvixSub_FetchBinary32Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                         ViInt32 waveformSize, int32_t* waveform, ViInt32* actualPoints,
                                         ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain,
                                         ViReal64* offset);
ViStatus TarvixSub_FetchMultiWaveform(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                      ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* data,
                                      ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement);
ViStatus TarvixSub_FetchMultiBinary8Waveform(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                             ViInt32 fetchOffset, ViInt32 waveformSize, int8_t* data,
                                             ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement,
                                             ViReal64* gain, ViReal64* offset);
ViStatus TarvixSub_FetchMultiBinary16Waveform(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                              ViInt32 fetchOffset, ViInt32 waveformSize, int16_t* data,
                                              ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement,
                                              ViReal64* gain, ViReal64* offset);
ViStatus TarvixSub_FetchMultiBinary32Waveform(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                              ViInt32 fetchOffset, ViInt32 waveformSize, int32_t* data,
                                              ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement,
                                              ViReal64* gain, ViReal64* offset);
ViStatus TarvixSub_IsInvalidWfmElement(ViSession vi, ViReal64 elementValue, ViBoolean* isInvalid);
ViStatus TarvixSub_GetStartTimestampInformation(ViSession vi, uint32_t* fractionLow, uint32_t* fractionHigh,
                                                uint32_t* secondsLow, uint32_t* secondsHigh,
                                                ViReal64* deviceStartTime);
ViStatus TarvixSub_GetScalingCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                          ViReal64* coefficients, ViInt32* count);
ViStatus TarvixSub_GetNormalizationCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                                ViReal64* coefficients, ViInt32* count);
ViStatus TarvixSub_ParseNumberOfChannels(ViSession vi, ViConstString channelList, ViInt32* count);
ViStatus TarvixSub_RequestPrivilege(ViSession vi, ViInt32 value);

/* Measurements on the fetched records, by measurement function (TARVIX_VAL_* below the attribute
 * values: scalar functions for the scalar results, array functions for the arrays). */
ViStatus TarvixSub_ReadMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                   ViInt32 function, ViReal64* results);
ViStatus TarvixSub_FetchMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                    ViInt32 function, ViReal64* results);
ViStatus TarvixSub_FetchMeasurementStats(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 function, ViReal64* results, ViReal64* mean,
                                         ViReal64* stdDev, ViReal64* min, ViReal64* max, ViInt32* numInStats);
ViStatus TarvixSub_FetchArrayMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm,
                                         TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_ActualMeasWfmSize(ViSession vi, ViInt32 arrayFunction, ViInt32* size);
ViStatus TarvixSub_ReadWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                           ViInt32 maxTimeMilliseconds, ViReal64* result);
ViStatus TarvixSub_FetchWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                            ViReal64* result);
ViStatus TarvixSub_FetchMultiWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                                 ViInt32 function, ViReal64* result);
ViStatus TarvixSub_FetchWaveformMeasurementStats(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                                 ViInt32 function, ViReal64* result, ViReal64* mean,
                                                 ViReal64* stdDev, ViReal64* min, ViReal64* max,
                                                 ViInt32* numInStats);
ViStatus TarvixSub_FetchWaveformMeasurementArray(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                                 ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm,
                                                 ViInt32* actualPoints, ViReal64* initialX,
                                                 ViReal64* xIncrement);
/* A clear starts the running results anew (statistics, the accumulating histograms, the array
 * average): they count only records measured after it, each once, and the record held is kept as the
 * chain made it. Where the chain runs again on that record before the next acquisition, a running
 * step that has taken no record since the clear makes no record: what reads the chain's output fails
 * with 0xBFFA2002, as a channel without a waveform does, while the step's own result answers its
 * empty state (zero bins, zeros). */
ViStatus TarvixSub_ClearWaveformMeasurementStats(ViSession vi, ViConstString channelList,
                                                 ViInt32 clearableMeasurement);
ViStatus TarvixSub_AddWaveformProcessing(ViSession vi, ViConstString channelList, ViInt32 arrayFunction);
ViStatus TarvixSub_ClearWaveformProcessing(ViSession vi, ViConstString channelList);
ViStatus TarvixSub_ConfigureRefLevels(ViSession vi, ViReal64 low, ViReal64 mid, ViReal64 high);

/* Attributes by identifier (TARVIX_ATTR_*); channelName is a channel for per-channel attributes,
 * "" or NULL otherwise. Read options of the WithOptions reads: 0 the engine's value, 1 the desired
 * value. TarvixSub_GetAttributeFlags answers exists 0 for an identifier the session does not have. */
ViStatus TarvixSub_GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32* value);
ViStatus TarvixSub_SetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 value);
ViStatus TarvixSub_CheckAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViInt32 value);
ViStatus TarvixSub_GetAttributeViInt64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt64* value);
ViStatus TarvixSub_SetAttributeViInt64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt64 value);
ViStatus TarvixSub_CheckAttributeViInt64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViInt64 value);
ViStatus TarvixSub_GetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64* value);
ViStatus TarvixSub_SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 value);
ViStatus TarvixSub_CheckAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                          ViReal64 value);
ViStatus TarvixSub_GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViInt32 bufferSize, ViChar* value);
ViStatus TarvixSub_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViConstString value);
ViStatus TarvixSub_CheckAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                          ViConstString value);
ViStatus TarvixSub_GetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViSession* value);
ViStatus TarvixSub_SetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViSession value);
ViStatus TarvixSub_CheckAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                           ViSession value);
ViStatus TarvixSub_GetAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViBoolean* value);
ViStatus TarvixSub_SetAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViBoolean value);
ViStatus TarvixSub_CheckAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                           ViBoolean value);
ViStatus TarvixSub_GetAttributeWithOptionsViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                  ViInt32 options, ViInt32* value);
ViStatus TarvixSub_GetAttributeWithOptionsViInt64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                  ViInt32 options, ViInt64* value);
ViStatus TarvixSub_GetAttributeWithOptionsViSession(ViSession vi, ViConstString channelName,
                                                    ViAttr attributeId, ViInt32 options, ViSession* value);
ViStatus TarvixSub_GetAttributeWithOptionsViReal64(ViSession vi, ViConstString channelName,
                                                   ViAttr attributeId, ViInt32 options, ViReal64* value);
ViStatus TarvixSub_GetAttributeWithOptionsViString(ViSession vi, ViConstString channelName,
                                                   ViAttr attributeId, ViInt32 options, ViInt32 bufferSize,
                                                   ViChar* value);
ViStatus TarvixSub_GetAttributeWithOptionsViBoolean(ViSession vi, ViConstString channelName,
                                                    ViAttr attributeId, ViInt32 options, ViBoolean* value);
ViStatus TarvixSub_ResetAttribute(ViSession vi, ViConstString channelName, ViAttr attributeId);
ViStatus TarvixSub_ResetAllAttributes(ViSession vi);
ViStatus TarvixSub_AttributeWasSetByUser(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViBoolean* setByUser);
ViStatus TarvixSub_GetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32* flags, ViBoolean* exists);

/* Attribute configurations as JSON documents (the auxiliary library's work): the imports reset
 * every attribute first; an import or restore that fails puts the session's configuration back
 * as it was; the buffer export with size 0 answers the required size. */
ViStatus TarvixSub_ExportAttributeConfigurationFile(ViSession vi, ViConstString filePath);
ViStatus TarvixSub_ImportAttributeConfigurationFile(ViSession vi, ViConstString filePath);
ViStatus TarvixSub_ExportAttributeConfigurationBuffer(ViSession vi, ViInt32 size, ViChar* configuration);
ViStatus TarvixSub_ImportAttributeConfigurationBuffer(ViSession vi, ViInt32 size,
                                                      ViConstString configuration);
ViStatus TarvixSub_SaveAttributes(ViSession vi);
ViStatus TarvixSub_RestoreAttributes(ViSession vi);
ViStatus TarvixSub_ExportAttributes(ViSession vi);
ViStatus TarvixSub_ImportAttributes(ViSession vi);

/* Calibration, self-test, auto-setup and probe compensation. */
ViStatus TarvixSub_CalSelfCalibrate(ViSession vi, ViConstString channelList, ViInt32 option);
ViStatus TarvixSub_Calibrate(ViSession vi, ViConstString channelList, ViInt32 option, ViReal64 unread);
ViStatus TarvixSub_CalFetchDate(ViSession vi, ViInt32 calType, ViInt32* year, ViInt32* month, ViInt32* day);
ViStatus TarvixSub_CalFetchTemperature(ViSession vi, ViInt32 calType, ViReal64* temperature);
ViStatus TarvixSub_CalGetFREeprom(ViSession vi, ViInt32 count, float* values);
ViStatus TarvixSub_AutoSetup(ViSession vi);
ViStatus TarvixSub_ProbeCompensationSignalStart(ViSession vi);
ViStatus TarvixSub_ProbeCompensationSignalStop(ViSession vi);

/* The graphical environment's fetch, read and measurement functions, into its arrays, clusters and
 * waveform objects. */
ViStatus TarvixSub_YQGenericFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                  ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                  ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                  ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                  ViReal64* reserved2, void* data);
ViStatus TarvixSub_YQGenericRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                 ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                 ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement,
                                 ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                 void* data);
ViStatus TarvixSub_YQGenericMultiFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                       ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                       ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                       ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                       ViReal64* reserved1, ViReal64* reserved2, void* data);
ViStatus TarvixSub_YQGenericMultiRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                      ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                      ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                      ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                      ViReal64* reserved1, ViReal64* reserved2, void* data);
ViStatus TarvixSub_YQGenericFetchArrayMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                                  ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples,
                                                  ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                                  ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                                  ViReal64* reserved1, ViReal64* reserved2,
                                                  ViReal64* measWfm);
ViStatus TarvixSub_YQGenericMultiFetchArrayMeasurement(ViSession vi, ViConstString channelList,
                                                       ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size,
                                                       ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                                       ViReal64* relativeInitialX, ViReal64* xIncrement,
                                                       ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                                       ViReal64* reserved2, ViReal64* measWfm);
ViStatus TarvixSub_YQGenericFetchSelfAlloc(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                           ViInt32 numSamples, ViInt32 dataType,
                                           TarvixSub_HostInfoCluster* info, void** data);
ViStatus TarvixSub_YQGenericMultiFetchSelfAlloc(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                ViInt32 numSamples, ViInt32 dataType, void** infoArray,
                                                void** data);
ViStatus TarvixSub_YQGenericMultiFetchSelfAlloc3D(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                  ViInt32 numSamples, ViInt32 dataType, void** infoArray,
                                                  void** data);
ViStatus TarvixSub_YQGenericFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, ViInt32 dataType, uint64_t unread,
                                         TarvixSub_HostInfoCluster* info,
                                         TarvixSub_HostWaveformCluster* waveform);
ViStatus TarvixSub_YQGenericReadCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 dataType, uint64_t unread,
                                        TarvixSub_HostInfoCluster* info,
                                        TarvixSub_HostWaveformCluster* waveform);
ViStatus TarvixSub_YQGenericMultiFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                              ViInt32 numSamples, ViInt32 dataType, uint64_t unread,
                                              void** infoArray, void** waveformArray);
ViStatus TarvixSub_YQGenericMultiReadCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                             ViInt32 numSamples, ViInt32 dataType, uint64_t unread,
                                             void** infoArray, void** waveformArray);
ViStatus TarvixSub_YQGenericFetchWDT_Info(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                          TarvixSub_HostInfoCluster* info, TarvixSub_HostWaveform* waveform);
ViStatus TarvixSub_YQGenericFetchWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                        ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                        ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset,
                                        ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                        TarvixSub_HostWaveform* waveform);
ViStatus TarvixSub_YQGenericReadWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                       ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                       ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                       ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset,
                                       ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                       TarvixSub_HostWaveform* waveform);
ViStatus TarvixSub_YQGenericFetchWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                     ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                     ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                     ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                     ViReal64* reserved1, ViReal64* reserved2,
                                     TarvixSub_HostWaveform* waveform);
ViStatus TarvixSub_YQGenericReadWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                    ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                    ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                    ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                    ViReal64* reserved1, ViReal64* reserved2,
                                    TarvixSub_HostWaveform* waveform);
ViStatus TarvixSub_YQGenericMultiFetchWDT_Info(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                               ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                               void** infoArray, TarvixSub_HostWaveformCollection* waveforms);
ViStatus TarvixSub_YQGenericMultiFetchWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                             ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                             ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                             ViReal64* relativeInitialX, ViReal64* xIncrement,
                                             ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                             ViReal64* reserved2,
                                             TarvixSub_HostWaveformCollection* waveforms);
ViStatus TarvixSub_YQGenericMultiReadWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                            ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                            ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                            ViReal64* relativeInitialX, ViReal64* xIncrement,
                                            ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                            ViReal64* reserved2, TarvixSub_HostWaveformCollection* waveforms);
ViStatus TarvixSub_YQGenericMultiFetchWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                          ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                          ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                          ViReal64* reserved1, ViReal64* reserved2,
                                          TarvixSub_HostWaveformCollection* waveforms);
ViStatus TarvixSub_YQGenericMultiReadWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                         ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                         ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                         ViReal64* reserved1, ViReal64* reserved2,
                                         TarvixSub_HostWaveformCollection* waveforms);
ViStatus TarvixSub_YQSingleReadMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                           ViInt32 function, ViReal64* result);
ViStatus TarvixSub_YQSingleFetchMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                            ViInt32 function, ViReal64* result);
ViStatus TarvixSub_YQSingleFetchMeasurementStats(ViSession vi, ViConstString channel, ViReal64 timeout,
                                                 ViInt32 function, ViReal64* result, ViReal64* mean,
                                                 ViReal64* stdDev, ViReal64* min, ViReal64* max,
                                                 ViInt32* numInStats);
ViStatus TarvixSub_YQDirectDMAFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 unread, void* first,
                                          TarvixSub_HostInfoCluster* info, void* last);
ViStatus TarvixSub_YQDirectDMAMultiFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                               ViInt32 numSamples, ViInt32 unread, void* first,
                                               void** infoArray, void** values);

/* Functions the device does not offer: they answer 0xBFFA0011 (the configuration lists
 * 0xBFFA40B0; TarvixSub_CalClose also closes the session). */
ViStatus TarvixSub_CommitFetch(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                               ViReal64* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_FetchNL(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                           ViReal64* data, TarvixSub_WaveformInfo* info);
ViStatus TarvixSub_DirectDMAFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 unread, void* first,
                                        TarvixSub_WaveformInfo* info, void* last);
ViStatus TarvixSub_FetchMultiMinMaxWaveform(ViSession vi);
ViStatus TarvixSub_ConfigureSampleRate(ViSession vi, uint64_t unread, ViReal64 sampleRate);
ViStatus TarvixSub_SetAttributeViReal64Array(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                             ViInt32 count, ViReal64* values);
ViStatus TarvixSub_CreateConfigurationList(ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViBoolean d);
ViStatus TarvixSub_CreateConfigurationListStep(ViSession vi, ViBoolean a);
ViStatus TarvixSub_DeleteConfigurationList(ViSession vi, uint64_t a);
ViStatus TarvixSub_CalOpen(ViSession vi, uint64_t a);
ViStatus TarvixSub_CalClose(ViSession vi, ViInt32 action);
ViStatus TarvixSub_CalChangePassword(ViSession vi, uint64_t a, uint64_t b);
ViStatus TarvixSub_CalFetchCount(ViSession vi, ViInt32 a, uint64_t b);
ViStatus TarvixSub_CalFetchMiscInfo(ViSession vi, uint64_t a);
ViStatus TarvixSub_CalFetchInternalReference(ViSession vi, ViInt32 a, uint64_t b);
ViStatus TarvixSub_CalStoreMiscInfo(ViSession vi, uint64_t a);
ViStatus TarvixSub_CalStoreInternalReference(ViSession vi, ViInt32 a, ViReal64 b);
ViStatus TarvixSub_CalAdjustRange(ViSession vi, uint64_t a, ViReal64 b, ViReal64 c);
ViStatus TarvixSub_CalAdjustFrequencyResponse(ViSession vi, uint64_t a, ViReal64 b, ViReal64 c, ViReal64 d);
ViStatus TarvixSub_CalAdjustVCXO(ViSession vi, ViReal64 a);
ViStatus TarvixSub_CalAdjustDCM(ViSession vi, uint64_t a, ViReal64 b);
ViStatus TarvixSub_CalAdjustOffset(ViSession vi, uint64_t a, ViReal64 b);
ViStatus TarvixSub_CalAdjustOffsetRange(ViSession vi, uint64_t a, ViReal64 b, ViReal64 c);
ViStatus TarvixSub_CalAdjustAccessoryGainAndOffset(ViSession vi, uint64_t a, ViReal64 b, ViReal64 c,
                                                   ViReal64 d);
ViStatus TarvixSub_CalSetAccessorySource(ViSession vi, uint64_t a, ViInt32 b);
ViStatus TarvixSub_CalAdjustCompensationAttenuator(ViSession vi, uint64_t a, ViReal64 b);
ViStatus TarvixSub_CalAdjustInternalReference(ViSession vi, ViInt32 a, ViReal64 b);
ViStatus TarvixSub_CalRouteInternalReference(ViSession vi, ViInt32 a, ViInt32 b);
ViStatus TarvixSub_CalMeasureRISDistribution(ViSession vi, uint64_t a, ViInt32 b, uint64_t c, ViInt32 d,
                                             uint64_t e);
ViStatus TarvixSub_CalSetSerialDACVoltageEeprom(ViSession vi, ViReal64 a);
ViStatus TarvixSub_CalSetADCVoltageEeprom(ViSession vi, ViReal64 a, ViReal64 b);
ViStatus TarvixSub_CalSetFREeprom(ViSession vi, ViInt32 a, uint64_t b);
ViStatus TarvixSub_CalGetSerialDACVoltageEeprom(ViSession vi, uint64_t a);
ViStatus TarvixSub_CalGetADCVoltageEeprom(ViSession vi, uint64_t a, uint64_t b);
ViStatus TarvixSub_SetDDCFilterCoefficients(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, uint64_t d);
ViStatus TarvixSub_getRefTrigMasterTSCorrection(ViSession vi, ViInt32 a, ViReal64 b, uint64_t c, uint64_t d);
ViStatus TarvixSub_adjustRefTrigTS(ViSession vi, ViInt32 a, uint64_t b, uint64_t c);
ViStatus TarvixSub_DigitalPotControl(ViSession vi, ViInt32 a, ViBoolean b);
ViStatus TarvixSub_PokeSATCR(ViSession vi, ViInt32 a, ViInt32 b);
ViStatus TarvixSub_GetStreamEndpointHandle(ViSession vi, uint64_t a, uint64_t b);
ViStatus TarvixSub_ReadRegister(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c);
ViStatus TarvixSub_WriteRegister(ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c);
ViStatus TarvixSub_WriteSerial(ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c, ViInt32 d, ViInt32 e, ViInt32 f,
                               ViInt32 g, ViBoolean h);
ViStatus TarvixSub_ReadSerial(ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d, ViInt32 e,
                              ViInt32 f, ViInt32 g);
ViStatus TarvixSub_ReadEeprom(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d);
ViStatus TarvixSub_WriteEeprom(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c, ViInt32 d);
ViStatus TarvixSub_ReadRUSKEeprom(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c);
ViStatus TarvixSub_WriteRUSKEeprom(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c);
ViStatus TarvixSub_GetNumberOfEepromFields(ViSession vi, uint64_t a, uint64_t b, ViInt32 c);
ViStatus TarvixSub_GetConfiguredEepromFields(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d);
ViStatus TarvixSub_GetEepromMap(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c);
ViStatus TarvixSub_SetEepromMapValue(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViReal64 d, ViInt32 e);
ViStatus TarvixSub_GetEepromMapValue(ViSession vi, uint64_t a, uint64_t b, ViInt32 c);
ViStatus TarvixSub_GetEepromMapName(ViSession vi, uint64_t a, uint64_t b, ViInt32 c, ViInt32 d);
ViStatus TarvixSub_FlushEepromMap(ViSession vi, ViInt32 a, ViInt32 b);
ViStatus TarvixSub_ConfigureMemory(ViSession vi, ViInt32 a, ViInt32 b, ViInt32 c);
ViStatus TarvixSub_MemoryFetch(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, ViInt32 d, uint64_t e);
ViStatus TarvixSub_ConfigureEqualizationFilterCoefficients(ViSession vi, uint64_t a, ViInt32 b, uint64_t c);
ViStatus TarvixSub_GetEqualizationFilterCoefficients(ViSession vi, uint64_t a, ViInt32 b, uint64_t c);
ViStatus TarvixSub_GetFrequencyResponse(ViSession vi, uint64_t a, ViInt32 b, uint64_t c, uint64_t d,
                                        uint64_t e, uint64_t f);
ViStatus TarvixSub_DownloadWave(ViSession vi, ViInt32 a, ViInt32 b, uint64_t c);

/* The host's graphical run-time: the module (a dlopen handle) whose memory-handle functions the
 * library calls, or the key of a thread-specific value that holds one for the calling thread
 * (-1: none). The two hooks do nothing. */
void SetYQRTModule(void* module);
void SetYQRTTLSIndex(int32_t index);
void SetYQRTModuleHook(void);
void SetYQRTTLSIndexHook(void);

#ifdef __cplusplus
}
#endif

/* The driver's attributes. Each comment gives the value type (the typed TarvixSub_*Attribute*
 * functions to use), whether the attribute exists per channel ("0", "1") or per stream, whether
 * the user may not set it, and its unit or values. */

/* clang-format off */
/* Vertical: per channel. */
#define TARVIX_ATTR_CHANNEL_ENABLED 1250005 /* ViBoolean, per channel: acquired */
#define TARVIX_ATTR_VERTICAL_RANGE 1250001 /* ViReal64, per channel: volts peak to peak */
#define TARVIX_ATTR_VERTICAL_OFFSET 1250002 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_VERTICAL_COUPLING 1250003 /* ViInt32, per channel: TARVIX_VAL_AC, _DC */
#define TARVIX_ATTR_PROBE_ATTENUATION 1250004 /* ViReal64, per channel: factor, above 0 */
#define TARVIX_ATTR_INPUT_IMPEDANCE 1250103 /* ViReal64, per channel: ohms */
#define TARVIX_ATTR_MAX_INPUT_FREQUENCY 1250006 /* ViReal64, per channel: bandwidth in hertz */
#define TARVIX_ATTR_HIGH_PASS_FILTER_FREQUENCY 1150377 /* ViReal64, per channel: hertz, 0 for none */

#define TARVIX_ATTR_INTERLEAVING_OFFSET_CORRECTION_ENABLED 1150376 /* ViBoolean, per channel */
#define TARVIX_ATTR_HW_CALIBRATION_ENABLED 1150299 /* ViBoolean, per channel: 1: 18-bit datapath, 0: 14-bit */
#define TARVIX_ATTR_EQUALIZATION_FILTER_ENABLED 1150313 /* ViBoolean, per channel */
#define TARVIX_ATTR_EQUALIZATION_NUM_COEFFICIENTS 1150312 /* ViInt32, per channel, read-only: coefficients */
#define TARVIX_ATTR_DIGITAL_GAIN 1150307 /* ViReal64, per channel: factor */
#define TARVIX_ATTR_DIGITAL_OFFSET 1150308 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_MAX_DIGITAL_GAIN 1150365 /* ViReal64, per channel, read-only: factor */

#define TARVIX_ATTR_ENABLE_TIME_INTERLEAVED_SAMPLING 1150128 /* ViBoolean, per channel: only 0 */
#define TARVIX_ATTR_CHANNEL_TERMINAL_CONFIGURATION 1150107 /* ViInt32, per channel: only 0 */
#define TARVIX_ATTR_DITHER_ENABLED 1150319 /* ViBoolean, per channel: only 0 */
#define TARVIX_ATTR_BANDPASS_FILTER_ENABLED 1150318 /* ViBoolean, per channel: only 0 */
#define TARVIX_ATTR_SIGNAL_COND_GAIN 1150279 /* ViReal64, per channel, read-only: accessory gain, factor */
#define TARVIX_ATTR_SIGNAL_COND_OFFSET 1150280 /* ViReal64, per channel, read-only: accessory offset, volts */

/* Horizontal: record size and timing. */
#define TARVIX_ATTR_HORZ_MIN_NUM_PTS 1250009 /* ViInt64: samples per record, at least */
#define TARVIX_ATTR_HORZ_NUM_RECORDS 1150001 /* ViInt64: records per acquisition */
#define TARVIX_ATTR_HORZ_TIME_PER_RECORD 1250007 /* ViReal64: seconds */
/* Percent of the record before the trigger, 0 to 100. */
#define TARVIX_ATTR_HORZ_RECORD_REF_POSITION 1250011 /* ViReal64 */
#define TARVIX_ATTR_MIN_SAMPLE_RATE 1150009 /* ViReal64: samples per second, at least */
#define TARVIX_ATTR_HORZ_RECORD_LENGTH 1250008 /* ViInt64, read-only: samples per record */
#define TARVIX_ATTR_HORZ_SAMPLE_RATE 1250010 /* ViReal64, read-only: samples per second */
#define TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE 1150073 /* ViReal64, read-only: samples per second */

#define TARVIX_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY 1150068 /* ViBoolean */
#define TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE 1150119 /* ViBoolean: only 1 */
#define TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE 1150120 /* ViBoolean */
#define TARVIX_ATTR_ACQUISITION_START_TIME 1250109 /* ViReal64: seconds, first sample from the trigger */
#define TARVIX_ATTR_USE_SPEC_INITIAL_X 1150067 /* ViBoolean */

/* Acquisition, RIS and clocks. */
#define TARVIX_ATTR_ACQUISITION_TYPE 1250101 /* ViInt32: TARVIX_VAL_NORMAL */
#define TARVIX_ATTR_SAMPLE_MODE 1250106 /* ViInt32, read-only: 0: real time */
#define TARVIX_ATTR_BINARY_SAMPLE_WIDTH 1150005 /* ViInt32: bits per sample, only 16 */
#define TARVIX_ATTR_RESOLUTION 1150102 /* ViInt32, read-only: bits of the converter */
#define TARVIX_ATTR_ACQ_CONTINUOUS_SUPPORTED 1100118 /* ViBoolean, read-only */
#define TARVIX_ATTR_ACTUAL_NUM_COMPONENTS 1100122 /* ViInt32, read-only */
#define TARVIX_ATTR_FRACTIONAL_RESAMPLE_ENABLED 1150320 /* ViBoolean */

#define TARVIX_ATTR_HORZ_ENFORCE_REALTIME 1150004 /* ViBoolean */
#define TARVIX_ATTR_RIS_NUM_AVERAGES 1150070 /* ViInt32: count */
#define TARVIX_ATTR_RIS_METHOD 1150071 /* ViInt32: TARVIX_VAL_RIS_* */
#define TARVIX_ATTR_MAX_RIS_RATE 1150074 /* ViReal64, read-only: samples per second */
#define TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE 1150106 /* ViBoolean */

#define TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC 1150087 /* ViString: terminal, "VAL_NO_SOURCE": onboard */
#define TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE 1150088 /* ViReal64: hertz of an external sample clock */
#define TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV 1150089 /* ViInt32: divisor */
#define TARVIX_ATTR_SAMP_CLK_TIMEBASE_MULT 1150367 /* ViInt32: multiplier, 1 with an external clock */
#define TARVIX_ATTR_INPUT_CLOCK_SOURCE 1150002 /* ViString: reference clock terminal */
#define TARVIX_ATTR_REF_CLK_RATE 1150090 /* ViReal64: reference clock hertz */
#define TARVIX_ATTR_OUTPUT_CLOCK_SOURCE 1150003 /* ViString: reference clock export terminal */
#define TARVIX_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM 1150091 /* ViString: sample clock export terminal */
#define TARVIX_ATTR_CLOCK_SYNC_PULSE_SOURCE 1150007 /* ViString: terminal */
#define TARVIX_ATTR_ABSOLUTE_SAMPLE_CLOCK_OFFSET 1150374 /* ViReal64: seconds, read from the device */
#define TARVIX_ATTR_REF_TRIG_TDC_ENABLE 1150096 /* ViBoolean: time-to-digital converter on */

/* Trigger. Sources are terminal names: "VAL_IMMEDIATE", "VAL_NO_SOURCE", "VAL_SW_TRIG_FUNC", a
 * channel ("0", "1") or a trigger line. */
#define TARVIX_ATTR_TRIGGER_TYPE 1250012 /* ViInt32: TARVIX_VAL_*_TRIGGER */
#define TARVIX_ATTR_TRIGGER_SOURCE 1250013 /* ViString: source of the reference trigger */
#define TARVIX_ATTR_TRIGGER_LEVEL 1250017 /* ViReal64: volts */
#define TARVIX_ATTR_TRIGGER_SLOPE 1250018 /* ViInt32: TARVIX_VAL_POSITIVE, _NEGATIVE */
#define TARVIX_ATTR_TRIGGER_COUPLING 1250014 /* ViInt32: TARVIX_VAL_AC, _DC, ... */
#define TARVIX_ATTR_TRIGGER_HYSTERESIS 1150006 /* ViReal64: volts */
#define TARVIX_ATTR_TRIGGER_WINDOW_MODE 1150012 /* ViInt32: TARVIX_VAL_*_WINDOW */
#define TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL 1150013 /* ViReal64: volts */
#define TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL 1150014 /* ViReal64: volts */
#define TARVIX_ATTR_TRIGGER_MODIFIER 1250102 /* ViInt32: TARVIX_VAL_NO_TRIGGER_MOD, _AUTO */
#define TARVIX_ATTR_TRIGGER_HOLDOFF 1250016 /* ViReal64: seconds */
#define TARVIX_ATTR_TRIGGER_DELAY_TIME 1250015 /* ViReal64: seconds */
#define TARVIX_ATTR_START_TO_REF_TRIGGER_HOLDOFF 1150103 /* ViReal64: seconds */
#define TARVIX_ATTR_END_OF_RECORD_TO_ADVANCE_TRIGGER_HOLDOFF 1150366 /* ViReal64: seconds, only 0 */
#define TARVIX_ATTR_TRIGGER_AUTO_TRIGGERED 1150278 /* ViBoolean, read-only: the trigger came by itself */

#define TARVIX_ATTR_ACQ_ARM_SOURCE 1150053 /* ViString: source of the start trigger */
#define TARVIX_ATTR_ADV_TRIG_SRC 1150094 /* ViString: source of the advance trigger */
#define TARVIX_ATTR_ARM_REF_TRIG_SRC 1150095 /* ViString: source of the arm-reference trigger */
#define TARVIX_ATTR_MASTER_ENABLE 1150008 /* ViBoolean: synchronization master */
#define TARVIX_ATTR_TRIG_HIGH_DAC 1150228 /* ViInt32: high threshold, converter codes */
#define TARVIX_ATTR_TRIG_LOW_DAC 1150227 /* ViInt32: low threshold, converter codes */
#define TARVIX_ATTR_REF_TRIGGER_DETECTOR_LOCATION 1150314 /* ViInt32 */
#define TARVIX_ATTR_REF_TRIGGER_MINIMUM_QUIET_TIME 1150315 /* ViReal64: seconds */

#define TARVIX_ATTR_TV_TRIGGER_EVENT 1250205 /* ViInt32: TARVIX_VAL_TV_EVENT_* */
#define TARVIX_ATTR_TV_TRIGGER_LINE_NUMBER 1250206 /* ViInt32: line */
#define TARVIX_ATTR_TV_TRIGGER_SIGNAL_FORMAT 1250201 /* ViInt32: TARVIX_VAL_TV_FORMAT_* */
#define TARVIX_ATTR_TV_TRIGGER_POLARITY 1250204 /* ViInt32: TARVIX_VAL_TV_POSITIVE, _NEGATIVE */
#define TARVIX_ATTR_ENABLE_DC_RESTORE 1150093 /* ViBoolean */

#define TARVIX_ATTR_TRIGGER_TO_STAR_DELAY 1150047 /* ViReal64, read-only: every read fails */
#define TARVIX_ATTR_TRIGGER_TO_KELB_DELAY 1150048 /* ViReal64, read-only: every read fails */
#define TARVIX_ATTR_TRIGGER_TO_PFI_DELAY 1150049 /* ViReal64, read-only: every read fails */
#define TARVIX_ATTR_TRIGGER_FROM_STAR_DELAY 1150050 /* ViReal64, read-only: every read fails */
#define TARVIX_ATTR_TRIGGER_FROM_KELB_DELAY 1150051 /* ViReal64, read-only: every read fails */
#define TARVIX_ATTR_TRIGGER_FROM_PFI_DELAY 1150052 /* ViReal64, read-only: every read fails */

/* The terminal each signal is exported to, "VAL_NO_SOURCE" for none. */
#define TARVIX_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL 1150097 /* ViString */
#define TARVIX_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL 1150109 /* ViString */
#define TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL 1150098 /* ViString */
#define TARVIX_ATTR_ASYNC_REF_EVENT_OUTPUT_TERMINAL 1150114 /* ViString */
#define TARVIX_ATTR_STARTED_EVENT_OUTPUT_TERMINAL 1150115 /* ViString */
#define TARVIX_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL 1150101 /* ViString */
#define TARVIX_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL 1150099 /* ViString */
#define TARVIX_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL 1150110 /* ViString */
#define TARVIX_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL 1150112 /* ViString */
#define TARVIX_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL 1150111 /* ViString */
#define TARVIX_ATTR_READY_FOR_REF_ARM_EVENT_OUTPUT_TERMINAL 1150113 /* ViString */
#define TARVIX_ATTR_READY_FOR_START_OR_ADVANCE_EVENT_OUTPUT_TERMINAL 1150116 /* ViString */
#define TARVIX_ATTR_ACQUISITION_ACTIVE_EVENT_OUTPUT_TERMINAL 1150381 /* ViString */
#define TARVIX_ATTR_END_OF_WAVEFORM_EVENT_OUTPUT_TERMINAL 1150417 /* ViString */
#define TARVIX_ATTR_TIMER_EVENT_OUTPUT_TERMINAL 1150353 /* ViString */
#define TARVIX_ATTR_5V_OUT_OUTPUT_TERMINAL 1150129 /* ViString: terminal, only "VAL_NO_SOURCE" */

/* Fetch and acquisition progress. */
#define TARVIX_ATTR_FETCH_RELATIVE_TO 1150077 /* ViInt32: TARVIX_VAL_PRETRIGGER, ... */
#define TARVIX_ATTR_FETCH_OFFSET 1150078 /* ViInt64: samples from that position */
#define TARVIX_ATTR_FETCH_RECORD_NUMBER 1150079 /* ViInt64: first record */
#define TARVIX_ATTR_FETCH_NUM_RECORDS 1150080 /* ViInt64: records, -1 for every record from the first */
#define TARVIX_ATTR_FETCH_MEAS_NUM_SAMPLES 1150081 /* ViInt64: samples measured, -1 for the record */
#define TARVIX_ATTR_RECORDS_DONE 1150083 /* ViInt64, read-only: records acquired */
#define TARVIX_ATTR_POINTS_DONE 1150082 /* ViReal64, read-only: samples ready to fetch */
#define TARVIX_ATTR_BACKLOG 1150084 /* ViReal64, read-only: samples ready to fetch */
#define TARVIX_ATTR_POLL_INTERVAL 1150100 /* ViInt32: milliseconds between status polls, 0 to 32767 */

#define TARVIX_ATTR_FETCH_INTERLEAVED_DATA 1150072 /* ViBoolean: only 0 */
#define TARVIX_ATTR_FETCH_INTERLEAVED_IQ_DATA 1150311 /* ViBoolean: only 0 */
#define TARVIX_ATTR_FETCH_RECORD_MODE 1150272 /* ViInt32: only 0 */
#define TARVIX_ATTR_ONBOARD_MEMORY_ENABLED 1150355 /* ViBoolean: only 1 */
#define TARVIX_ATTR_DATA_TRANSFER_BLOCK_SIZE 1150316 /* ViInt64: bytes per transfer */
#define TARVIX_ATTR_DATA_TRANSFER_MAXIMUM_BANDWIDTH 1150321 /* ViReal64: bytes per second, only the default */
#define TARVIX_ATTR_DATA_TRANSFER_PREFERRED_PACKET_SIZE 1150322 /* ViInt32: bytes, only the default */
#define TARVIX_ATTR_OVERFLOW_ERROR_REPORTING 1150309 /* ViInt32 */

/* Measurement settings: per channel, but for the three session-wide reference levels. */
#define TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL 1150038 /* ViReal64, per channel: in ..._REF_LEVEL_UNITS */
#define TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL 1150039 /* ViReal64, per channel: mid reference level */
#define TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL 1150040 /* ViReal64, per channel: high reference level */
#define TARVIX_ATTR_MEAS_LOW_REF 1250608 /* ViReal64: sets it on every channel */
#define TARVIX_ATTR_MEAS_MID_REF 1250609 /* ViReal64: sets it on every channel */
#define TARVIX_ATTR_MEAS_HIGH_REF 1250607 /* ViReal64: sets it on every channel */
#define TARVIX_ATTR_MEAS_REF_LEVEL_UNITS 1150016 /* ViInt32, per channel: TARVIX_VAL_MEAS_VOLTAGE, ... */
#define TARVIX_ATTR_MEAS_PERCENTAGE_METHOD 1150045 /* ViInt32, per channel: TARVIX_VAL_MEAS_*_* */
#define TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT 1150019 /* ViReal64, per channel: percent of the vertical range */
#define TARVIX_ATTR_MEAS_OTHER_CHANNEL 1150018 /* ViString, per channel: second channel */

#define TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE 1150020 /* ViInt32, per channel: bins, 0 or more */
#define TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE 1150021 /* ViInt32, per channel: bins, 0 or more */
#define TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_LOW_VOLTS 1150022 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_HIGH_VOLTS 1150023 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE 1150024 /* ViInt32, per channel: bins, 0 or more */
#define TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_VOLTS 1150025 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_VOLTS 1150026 /* ViReal64, per channel: volts */
#define TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_TIME 1150027 /* ViReal64, per channel: seconds */
#define TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_TIME 1150028 /* ViReal64, per channel: seconds */

#define TARVIX_ATTR_MEAS_POLYNOMIAL_INTERPOLATION_ORDER 1150029 /* ViInt32, per channel: order */
#define TARVIX_ATTR_MEAS_INTERPOLATION_SAMPLING_FACTOR 1150030 /* ViReal64, per channel: factor */
#define TARVIX_ATTR_MEAS_FILTER_TYPE 1150035 /* ViInt32, per channel: TARVIX_VAL_MEAS_*PASS, _BANDSTOP */
#define TARVIX_ATTR_MEAS_FILTER_CUTOFF_FREQ 1150031 /* ViReal64, per channel: hertz */
#define TARVIX_ATTR_MEAS_FILTER_CENTER_FREQ 1150032 /* ViReal64, per channel: hertz */
#define TARVIX_ATTR_MEAS_FILTER_WIDTH 1150041 /* ViReal64, per channel: hertz */
#define TARVIX_ATTR_MEAS_FILTER_RIPPLE 1150033 /* ViReal64, per channel: decibels */
#define TARVIX_ATTR_MEAS_FILTER_TRANSIENT_WAVEFORM_PERCENT 1150034 /* ViReal64, per channel: percent */
#define TARVIX_ATTR_MEAS_FILTER_ORDER 1150036 /* ViInt32, per channel: order */
#define TARVIX_ATTR_MEAS_FILTER_TAPS 1150037 /* ViInt32, per channel: taps */
#define TARVIX_ATTR_MEAS_FIR_FILTER_WINDOW 1150042 /* ViInt32, per channel: TARVIX_VAL_MEAS_WINDOW_* */
#define TARVIX_ATTR_MEAS_ARRAY_GAIN 1150043 /* ViReal64, per channel: factor */
#define TARVIX_ATTR_MEAS_ARRAY_OFFSET 1150044 /* ViReal64, per channel: offset */

/* Device, calibration and identity. */
#define TARVIX_ATTR_DEVICE_TEMPERATURE 1150086 /* ViReal64, read-only: degrees Celsius, read at each read */
#define TARVIX_ATTR_ONBOARD_MEMORY_SIZE 1150069 /* ViInt64, read-only: bytes */
#define TARVIX_ATTR_PLL_LOCK_STATUS 1151303 /* ViBoolean, read-only: the sample clock's PLL is locked */
#define TARVIX_ATTR_CONNECTOR_ALIGNMENT_DELAY 1150261 /* ViReal64, read-only: seconds of input delay */
#define TARVIX_ATTR_DRIVER_VERSION 1150513 /* ViString, read-only: "N/A" when unknown */
#define TARVIX_ATTR_SERIAL_NUMBER 1150104 /* ViString, read-only: "0" */
#define TARVIX_ATTR_PRODUCT_CODE 1100105 /* ViInt32, read-only: the product code MakeMeAScope was given */
#define TARVIX_ATTR_DAQ_DEVICE_ID 1100103 /* ViInt32, read-only */
#define TARVIX_ATTR_DEVICE_NUMBER 1150076 /* ViInt32 */
#define TARVIX_ATTR_FPGA_BITFILE_PATH 1150375 /* ViString, read-only: the session's FPGA bitfile */
#define TARVIX_ATTR_BUILDER_TREE 1150263 /* ViString, read-only: the attribute graph as graphviz text */
/* Registered by the framework, read by the driver: the language of its texts, 0 English, 1 French,
 * 2 German, 3 Japanese, 4 Korean, 5 Simplified Chinese; without it, or with another value, English. */
#define TARVIX_ATTR_LANGUAGE_INDEX 1199999 /* ViInt32 */

#define TARVIX_ATTR_CAL_SIGNAL 1150234 /* ViInt32: calibration signal, 5 or 2 */
#define TARVIX_ATTR_IS_PROBE_COMP_ON 1150066 /* ViBoolean, read-only: probe compensation signal on */
#define TARVIX_ATTR_ACCESSORY_SESSION_FOR_SCOPE 1150323 /* ViSession, read-only */
#define TARVIX_ATTR_ACCESSORY_NAME 1150325 /* ViString, read-only */
#define TARVIX_ATTR_ACCESSORY_TYPE 1150324 /* ViInt32, read-only */

/* Digital downconversion: the device has none; only the defaults are accepted. */
#define TARVIX_ATTR_DDC_ENABLED 1150300 /* ViBoolean, per channel */
#define TARVIX_ATTR_DDC_IQ_RATE 1150301 /* ViReal64 */
#define TARVIX_ATTR_DDC_DATA_PROCESSING_MODE 1150304 /* ViInt32 */
#define TARVIX_ATTR_DDC_REF_TRIGGER_OVERRIDE 1150369 /* ViBoolean */
#define TARVIX_ATTR_DDC_CENTER_FREQUENCY 1150303 /* ViReal64, per channel */
#define TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_I 1150305 /* ViReal64, per channel */
#define TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_PHASE_Q 1150306 /* ViReal64, per channel */
#define TARVIX_ATTR_DDC_FREQUENCY_TRANSLATION_ENABLED 1150302 /* ViBoolean, per channel */
#define TARVIX_ATTR_DDC_NCO_MUX_MODE 1150298 /* ViInt32, per channel */
#define TARVIX_ATTR_NUMBER_OF_VALID_DDC 1150297 /* ViInt32 */
#define TARVIX_ATTR_DDC_Q_SOURCE 1150310 /* ViString, per channel */

/* Peer-to-peer streams ("default"): the device has none. */
#define TARVIX_ATTR_P2P_FIFO_ENDPOINT_COUNT 1150345 /* ViInt32, read-only */
#define TARVIX_ATTR_P2P_ONBOARD_MEMORY_ENABLED 1150354 /* ViBoolean */
#define TARVIX_ATTR_P2P_ENABLED 1150338 /* ViBoolean, per stream */
#define TARVIX_ATTR_P2P_CHANNELS_TO_STREAM 1150339 /* ViString, per stream */
#define TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED 1150340 /* ViInt64, per stream, read-only */
#define TARVIX_ATTR_P2P_MOST_SAMPLES_AVAIL_IN_ENDPOINT 1150341 /* ViInt32, per stream, read-only */
#define TARVIX_ATTR_P2P_ENDPOINT_SIZE 1150342 /* ViInt32, per stream, read-only */
#define TARVIX_ATTR_P2P_SAMPLES_AVAIL_IN_ENDPOINT 1150328 /* ViInt32, per stream, read-only */
#define TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR 1150329 /* ViInt64, per stream, read-only */
#define TARVIX_ATTR_P2P_DATA_TRANS_PERMISSION_ADDR_TYPE 1150330 /* ViInt32, per stream */
#define TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR 1150331 /* ViInt64, per stream */
#define TARVIX_ATTR_P2P_DESTINATION_WINDOW_ADDR_TYPE 1150332 /* ViInt32, per stream */
#define TARVIX_ATTR_P2P_DESTINATION_WINDOW_SIZE 1150333 /* ViInt64, per stream */
#define TARVIX_ATTR_P2P_NOTIFY_PUSH_MESSAGE_ON 1150334 /* ViInt32, per stream */
#define TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR 1150335 /* ViInt64, per stream */
#define TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_ADDR_TYPE 1150336 /* ViInt32, per stream */
#define TARVIX_ATTR_P2P_NOTIFY_MESSAGE_PUSH_VALUE 1150337 /* ViInt64, per stream */
#define TARVIX_ATTR_P2P_MANUAL_CONFIGURATION_ENABLED 1150343 /* ViBoolean, per stream */
#define TARVIX_ATTR_P2P_ENDPOINT_OVERFLOW 1150344 /* ViBoolean, per stream, read-only */
#define TARVIX_ATTR_P2P_STREAM_RELATIVE_TO 1150373 /* ViInt32, per stream */
#define TARVIX_ATTR_P2P_SAMPLES_TRANSFERRED_PER_RECORD 1150380 /* ViInt32, per stream, read-only */

/* Values of the enumerated attributes and parameters. */
#define TARVIX_VAL_AC 0 /* vertical and trigger coupling */
#define TARVIX_VAL_DC 1
#define TARVIX_VAL_GND 2 /* vertical coupling; the device takes AC and DC */
#define TARVIX_VAL_HF_REJECT 3 /* trigger coupling */
#define TARVIX_VAL_LF_REJECT 4
#define TARVIX_VAL_AC_PLUS_HF_REJECT 1001

#define TARVIX_VAL_SINGLE_ENDED 0 /* channel terminal configuration */
#define TARVIX_VAL_UNBALANCED_DIFFERENTIAL 1
#define TARVIX_VAL_DIFFERENTIAL 2

#define TARVIX_VAL_EDGE_TRIGGER 1 /* trigger type */
#define TARVIX_VAL_TV_TRIGGER 5
#define TARVIX_VAL_IMMEDIATE_TRIGGER 6
#define TARVIX_VAL_HYSTERESIS_TRIGGER 1001
#define TARVIX_VAL_DIGITAL_TRIGGER 1002
#define TARVIX_VAL_WINDOW_TRIGGER 1003
#define TARVIX_VAL_SOFTWARE_TRIGGER 1004

#define TARVIX_VAL_NEGATIVE 0 /* trigger slope */
#define TARVIX_VAL_POSITIVE 1

#define TARVIX_VAL_ENTERING_WINDOW 0 /* trigger window mode */
#define TARVIX_VAL_LEAVING_WINDOW 1

#define TARVIX_VAL_NO_TRIGGER_MOD 1 /* trigger modifier */
#define TARVIX_VAL_AUTO 2

#define TARVIX_VAL_TV_EVENT_FIELD1 1 /* video trigger event */
#define TARVIX_VAL_TV_EVENT_FIELD2 2
#define TARVIX_VAL_TV_EVENT_ANY_FIELD 3
#define TARVIX_VAL_TV_EVENT_ANY_LINE 4
#define TARVIX_VAL_TV_EVENT_LINE_NUMBER 5

#define TARVIX_VAL_TV_POSITIVE 1 /* video trigger polarity */
#define TARVIX_VAL_TV_NEGATIVE 2

#define TARVIX_VAL_TV_FORMAT_M_NTSC 1 /* video signal format */
#define TARVIX_VAL_TV_FORMAT_BG_PAL 2
#define TARVIX_VAL_TV_FORMAT_SECAM 3
#define TARVIX_VAL_TV_FORMAT_M_PAL 4
#define TARVIX_VAL_TV_FORMAT_480I_59_94 5
#define TARVIX_VAL_TV_FORMAT_480I_60 6
#define TARVIX_VAL_TV_FORMAT_480P_59_94 7
#define TARVIX_VAL_TV_FORMAT_480P_60 8
#define TARVIX_VAL_TV_FORMAT_576I_60 9
#define TARVIX_VAL_TV_FORMAT_576P_50 10
#define TARVIX_VAL_TV_FORMAT_720P_30 11
#define TARVIX_VAL_TV_FORMAT_720P_50 12
#define TARVIX_VAL_TV_FORMAT_720P_59_94 13
#define TARVIX_VAL_TV_FORMAT_720P_60 14
#define TARVIX_VAL_TV_FORMAT_1080I_50 15
#define TARVIX_VAL_TV_FORMAT_1080I_59_94 16
#define TARVIX_VAL_TV_FORMAT_1080I_60 17
#define TARVIX_VAL_TV_FORMAT_1080P_24 18

#define TARVIX_VAL_NORMAL 0 /* acquisition type; the device takes only this one */
#define TARVIX_VAL_FLEXRES 1001
#define TARVIX_VAL_DDC 1002

#define TARVIX_VAL_RIS_EXACT_NUM_AVERAGES 1 /* RIS method */
#define TARVIX_VAL_RIS_MIN_NUM_AVERAGES 2
#define TARVIX_VAL_RIS_INCOMPLETE 3
#define TARVIX_VAL_RIS_LIMITED_BIN_WIDTH 5

#define TARVIX_VAL_READ_POINTER 388 /* fetch relative to */
#define TARVIX_VAL_PRETRIGGER 477
#define TARVIX_VAL_NOW 481
#define TARVIX_VAL_START 482
#define TARVIX_VAL_TRIGGER 483

#define TARVIX_VAL_MEAS_LOW_HIGH 0 /* measurement percentage method */
#define TARVIX_VAL_MEAS_MIN_MAX 1
#define TARVIX_VAL_MEAS_BASE_TOP 2

#define TARVIX_VAL_MEAS_VOLTAGE 0 /* measurement reference level units */
#define TARVIX_VAL_MEAS_PERCENTAGE 1

#define TARVIX_VAL_MEAS_LOWPASS 0 /* measurement filter type */
#define TARVIX_VAL_MEAS_HIGHPASS 1
#define TARVIX_VAL_MEAS_BANDPASS 2
#define TARVIX_VAL_MEAS_BANDSTOP 3

#define TARVIX_VAL_MEAS_WINDOW_NONE 0 /* measurement FIR filter window */
#define TARVIX_VAL_MEAS_WINDOW_HANNING 409
#define TARVIX_VAL_MEAS_WINDOW_FLAT_TOP 410
#define TARVIX_VAL_MEAS_WINDOW_HAMMING 420
#define TARVIX_VAL_MEAS_WINDOW_TRIANGLE 423
#define TARVIX_VAL_MEAS_WINDOW_BLACKMAN 424

/* Measurement functions (the function parameter of TarvixSub_FetchMeasurement and its kin):
 * scalar results. TIME_DELAY and PHASE_DELAY measure against the other channel
 * (TARVIX_ATTR_MEAS_OTHER_CHANNEL). */
#define TARVIX_VAL_RISE_TIME 0
#define TARVIX_VAL_FALL_TIME 1
#define TARVIX_VAL_FREQUENCY 2
#define TARVIX_VAL_PERIOD 3
#define TARVIX_VAL_VOLTAGE_RMS 4
#define TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK 5
#define TARVIX_VAL_VOLTAGE_MAX 6
#define TARVIX_VAL_VOLTAGE_MIN 7
#define TARVIX_VAL_VOLTAGE_HIGH 8
#define TARVIX_VAL_VOLTAGE_LOW 9
#define TARVIX_VAL_VOLTAGE_AVERAGE 10
#define TARVIX_VAL_WIDTH_NEG 11
#define TARVIX_VAL_WIDTH_POS 12
#define TARVIX_VAL_DUTY_CYCLE_NEG 13
#define TARVIX_VAL_DUTY_CYCLE_POS 14
#define TARVIX_VAL_AMPLITUDE 15
#define TARVIX_VAL_VOLTAGE_CYCLE_RMS 16
#define TARVIX_VAL_VOLTAGE_CYCLE_AVERAGE 17
#define TARVIX_VAL_OVERSHOOT 18
#define TARVIX_VAL_PRESHOOT 19
#define TARVIX_VAL_LOW_REF_VOLTS 1000
#define TARVIX_VAL_MID_REF_VOLTS 1001
#define TARVIX_VAL_HIGH_REF_VOLTS 1002
#define TARVIX_VAL_AREA 1003
#define TARVIX_VAL_CYCLE_AREA 1004
#define TARVIX_VAL_INTEGRAL 1005
#define TARVIX_VAL_VOLTAGE_BASE 1006
#define TARVIX_VAL_VOLTAGE_TOP 1007
#define TARVIX_VAL_FFT_FREQUENCY 1008
#define TARVIX_VAL_FFT_AMPLITUDE 1009
#define TARVIX_VAL_RISE_SLEW_RATE 1010
#define TARVIX_VAL_FALL_SLEW_RATE 1011
#define TARVIX_VAL_AC_ESTIMATE 1012
#define TARVIX_VAL_DC_ESTIMATE 1013
#define TARVIX_VAL_TIME_DELAY 1014
#define TARVIX_VAL_AVERAGE_PERIOD 1015
#define TARVIX_VAL_AVERAGE_FREQUENCY 1016
#define TARVIX_VAL_VOLTAGE_TOP_MINUS_BASE 1017
#define TARVIX_VAL_PHASE_DELAY 1018

/* Scalar measurement functions: statistics of the accumulating voltage and time histograms
 * (TARVIX_VAL_VOLTAGE_HISTOGRAM, TARVIX_VAL_TIME_HISTOGRAM). MEAN_PLUS_STDEV and its kin are the
 * percentage of hits within one, two and three standard deviations of the mean; NEW_HITS the
 * samples the last record added. */
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN 2000
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_STDEV 2001
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_PEAK_TO_PEAK 2002
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MEDIAN 2003
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_HITS 2004
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MAX 2005
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MIN 2006
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_STDEV 2007
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_2_STDEV 2008
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_3_STDEV 2009
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_MODE 2010
#define TARVIX_VAL_VOLTAGE_HISTOGRAM_NEW_HITS 2011
#define TARVIX_VAL_TIME_HISTOGRAM_MEAN 3000
#define TARVIX_VAL_TIME_HISTOGRAM_STDEV 3001
#define TARVIX_VAL_TIME_HISTOGRAM_PEAK_TO_PEAK 3002
#define TARVIX_VAL_TIME_HISTOGRAM_MEDIAN 3003
#define TARVIX_VAL_TIME_HISTOGRAM_HITS 3004
#define TARVIX_VAL_TIME_HISTOGRAM_MAX 3005
#define TARVIX_VAL_TIME_HISTOGRAM_MIN 3006
#define TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_STDEV 3007
#define TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_2_STDEV 3008
#define TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_3_STDEV 3009
#define TARVIX_VAL_TIME_HISTOGRAM_MODE 3010
#define TARVIX_VAL_TIME_HISTOGRAM_NEW_HITS 3011

/* Array measurement functions (TarvixSub_FetchArrayMeasurement and its kin), which are also the
 * processing steps of TarvixSub_AddWaveformProcessing; TarvixSub_ActualMeasWfmSize answers the
 * length of their result. The four channel operations combine with the other channel
 * (TARVIX_ATTR_MEAS_OTHER_CHANNEL); AMPLITUDE_SPECTRUM_DB is the amplitude spectrum in dB of its
 * largest bin above 0. */
#define TARVIX_VAL_PREPROCESSED_WAVEFORM 4000
#define TARVIX_VAL_LAST_ACQ_HISTOGRAM 4001
#define TARVIX_VAL_PHASE_SPECTRUM 4002
#define TARVIX_VAL_AMPLITUDE_SPECTRUM 4003
#define TARVIX_VAL_VOLTAGE_HISTOGRAM 4004
#define TARVIX_VAL_TIME_HISTOGRAM 4005
#define TARVIX_VAL_ARRAY_INTEGRAL 4006
#define TARVIX_VAL_DERIVATIVE 4007
#define TARVIX_VAL_INVERSE 4008
#define TARVIX_VAL_HANNING_WINDOW 4009
#define TARVIX_VAL_FLAT_TOP_WINDOW 4010
#define TARVIX_VAL_POLYNOMIAL_INTERPOLATION 4011
#define TARVIX_VAL_MULTIPLY_CHANNELS 4012
#define TARVIX_VAL_ADD_CHANNELS 4013
#define TARVIX_VAL_SUBTRACT_CHANNELS 4014
#define TARVIX_VAL_DIVIDE_CHANNELS 4015
#define TARVIX_VAL_ARRAY_AVERAGE 4016
#define TARVIX_VAL_BUTTERWORTH_FILTER 4017
#define TARVIX_VAL_CHEBYSHEV_FILTER 4018
#define TARVIX_VAL_AMPLITUDE_SPECTRUM_DB 4019
#define TARVIX_VAL_HAMMING_WINDOW 4020
#define TARVIX_VAL_FIR_FILTER 4021
#define TARVIX_VAL_BESSEL_FILTER 4022
#define TARVIX_VAL_TRIANGLE_WINDOW 4023
#define TARVIX_VAL_BLACKMAN_WINDOW 4024
#define TARVIX_VAL_ARRAY_OFFSET 4025
#define TARVIX_VAL_ARRAY_GAIN 4026
#define TARVIX_VAL_IMPULSE 4027

#define TARVIX_VAL_ALL_MEASUREMENTS 10000 /* TarvixSub_ClearWaveformMeasurementStats: every function */

/* Sample formats of the dataType parameters (TarvixSub_CachedFetch, TarvixSub_YQ*): 1, 2 and 4
 * are raw codes of that many bytes, 8 doubles in volts; the complex ones are I and Q pairs. */
#define TARVIX_VAL_FETCH_BINARY8 1
#define TARVIX_VAL_FETCH_BINARY16 2
#define TARVIX_VAL_FETCH_BINARY32 4
#define TARVIX_VAL_FETCH_REAL64 8
#define TARVIX_VAL_FETCH_COMPLEX_BINARY8 1000
#define TARVIX_VAL_FETCH_COMPLEX_BINARY16 1001
#define TARVIX_VAL_FETCH_COMPLEX_BINARY32 1002
#define TARVIX_VAL_FETCH_COMPLEX_REAL64 1003

#define TARVIX_VAL_ACQ_IN_PROGRESS 0 /* TarvixSub_AcquisitionStatus */
#define TARVIX_VAL_ACQ_COMPLETE 1
/* clang-format on */

#endif /* TARVIX7391_H */
