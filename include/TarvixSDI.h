/* The device-support library's session functions and the identifiers of the session's attributes,
 * for C and C++ callers of libqv7391API.so.
 *
 * A session is opened on a device (real or simulated) and named by its handle, never 0, until it
 * is closed. Every function that takes a status record returns a status code: 0 success, positive
 * warnings, negative errors. The status pointer may be null; then the error description is kept
 * for TarvixSDI_getLastErrorJSON. A status that already holds an error makes the call return that
 * code and do nothing, so a chain of calls on one status stops at its first error.
 *
 * The status record and its text belong to the caller. The library never allocates or frees the
 * text itself: it asks the record's `reallocate` to make room (keeping the text) and, when it moves
 * a description into the record, to free the buffer it replaces (size 0). Start a record as
 * {0, 0, yourReallocate, NULL}; when done with it, free the text with
 * `status.reallocate(&status, 0)`. A record whose `reallocate` is NULL and whose `json` is NULL
 * receives the code only. In C, for example:
 *
 *   static bool grow(TarvixSDI_Status* s, uint32_t size) {
 *     char* text;
 *     if (size == 0) { free(s->json); s->json = NULL; s->capacity = 0; return true; }
 *     text = realloc(s->json, size);
 *     if (text == NULL) return false;
 *     s->json = text;
 *     s->capacity = size;
 *     return true;
 *   }
 *
 * Strings are returned into caller buffers: when the buffer is null or too small the result is the
 * size the whole text needs (length + 1), the buffer holding the truncated, terminated text.
 *
 * Attributes are named by the TARVIXSDI_ATTR_* identifiers at the end of this header, each with its
 * value type, whether it exists once per channel ("per channel": channel name "0" or "1") or once
 * per session (channel name null or ""), and its unit. Settings take effect at the next commit or
 * initiate; read-only attributes hold what the last verification, commit or acquisition computed.
 */
#ifndef TARVIXSDI_H
#define TARVIXSDI_H

#include <stddef.h>
#include <stdint.h>

#if defined(__cplusplus) && defined(TARVIXSDI_LIBRARY_TYPES)
/* The libraries' own C++ code (which includes api/TarvixSDI.h) passes its record types
 * (errors/Status.h, qvsdo/fetch/WaveformInfo.h), laid out as below. */
namespace qverr {
struct Status;
}
namespace qvsdo {
struct WaveformInfo;
}
typedef qverr::Status TarvixSDI_Status;
typedef qvsdo::WaveformInfo TarvixSDI_WaveformInfo;
#else
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* The status record. The library grows and frees the JSON text through `reallocate`, which must
 * make room for at least `size` bytes (keeping the text) and free the buffer for size 0. */
typedef struct TarvixSDI_Status TarvixSDI_Status;
struct TarvixSDI_Status {
  int32_t code;
  uint32_t capacity;
  bool (*reallocate)(TarvixSDI_Status* status, uint32_t size);
  char* json;
};

/* One per record and fetched channel, record-major. */
typedef struct TarvixSDI_WaveformInfo {
  double startTime;            /* seconds, absolute */
  double startTimeFromTrigger; /* seconds */
  double sampleInterval;       /* seconds */
  int32_t samplesWritten;
  int32_t padding;
  double offset; /* scaling of the waveform's raw codes */
  double gain;
  uint8_t reserved[16];
} TarvixSDI_WaveformInfo;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t TarvixSDI_Handle;

/* Opening and closing. Resource names compare without regard to letter case; a resource opens once.
 * A real session opens the device's reconfigurable-I/O resource, its routing device and the FPGA
 * bitfile (downloaded when the device does not run it yet, or always with forceDownload 1); its
 * capabilities follow the product identifier the device itself reports. A simulated session is a
 * two-channel 7391 that makes its waveforms up at each fetch: a sine on channel 0 and a square wave
 * on channel 1, with uniform noise (TARVIXSDI_ATTR_SIMULATED_NOISE). Every fetch draws new noise,
 * so two fetches of the same record, say one as int16 codes and one as doubles, differ by that
 * noise. Only with the noise at 0 does a record fetched again (no initiate between), whole or in
 * parts, give the same waveform: its codes times the gain, plus the offset, of its
 * TarvixSDI_WaveformInfo then match its doubles within one code. productCode is kept for the
 * caller's records: neither kind of session reads it. frameworkSession is the caller's framework
 * (IVI) session: the key under which a real session registers for multi-device synchronization,
 * whose session lock guards the synchronization's calls back into it. */
int32_t TarvixSDI_OpenSession(const char* resourceName, const char* routingDeviceName,
                              const char* bitfilePath, uint8_t forceDownload, int32_t productCode,
                              TarvixSDI_Handle* outHandle, int32_t frameworkSession,
                              TarvixSDI_Status* status);
int32_t TarvixSDI_OpenSimulatedSession(const char* resourceName, int32_t productCode,
                                       TarvixSDI_Handle* outHandle, TarvixSDI_Status* status);
/* Waits for the calls still running on the session. Like every call it does nothing when the
 * status passed already holds an error, such as the status of a call that failed: close with a
 * status whose code is 0 (or with NULL), or the session stays open and is never freed. */
int32_t TarvixSDI_CloseSession(TarvixSDI_Handle handle, TarvixSDI_Status* status);

/* Acquisition. */
int32_t TarvixSDI_Commit(TarvixSDI_Handle handle, TarvixSDI_Status* status);
int32_t TarvixSDI_Initiate(TarvixSDI_Handle handle, TarvixSDI_Status* status);
int32_t TarvixSDI_Abort(TarvixSDI_Handle handle, TarvixSDI_Status* status);
/* Reads the channels whose TARVIXSDI_ATTR_FETCH_CHANNEL is 1, in ascending channel order, from the
 * records TARVIXSDI_ATTR_FETCH_RECORD_NUMBER and TARVIXSDI_ATTR_FETCH_NUM_RECORDS name (-1: to the
 * last record). Both arrays hold one entry per record and fetched channel, record-major: entry
 * (record - first record) * fetched channels + i is the i-th fetched channel of that record;
 * TARVIXSDI_ATTR_FETCH_NUM_WAVEFORMS reads their number. Each sample buffer must hold
 * TARVIXSDI_ATTR_FETCH_NUM_SAMPLES samples (-1: TARVIXSDI_ATTR_HORZ_RECORD_LENGTH) of
 * TARVIXSDI_ATTR_FETCH_DATA_TYPE, whose value is the size of one sample in bytes (1, 2 or 4 for
 * raw codes, 8 for doubles in volts): samples per record x that size. The timeout is in seconds:
 * -1 waits without limit, 0 or less does not wait, at most 2147483.647. */
int32_t TarvixSDI_Fetch(TarvixSDI_Handle handle, double timeoutSeconds, void** sampleBuffers,
                        TarvixSDI_WaveformInfo** waveformInfos, TarvixSDI_Status* status);
/* Strobes one of the device's four software triggers, edge 0 to 3. */
int32_t TarvixSDI_SendSoftwareTriggerEdge(TarvixSDI_Handle handle, int32_t edge, TarvixSDI_Status* status);
int32_t TarvixSDI_ReleaseAllRoutes(TarvixSDI_Handle handle, TarvixSDI_Status* status);

/* Attributes, by identifier and channel name (null or "" for the device-wide attribute). Booleans
 * are one byte, 0 or 1. */
int32_t TarvixSDI_ResetAttribute(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                 TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeInt32(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                    int32_t value, TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeInt64(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                    int64_t value, TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeDouble(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                     double value, TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeBoolean(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                      uint8_t value, TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeString(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                     const char* value, TarvixSDI_Status* status);
int32_t TarvixSDI_SetAttributeUIntPtr(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                      uint64_t value, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeInt32(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                    int32_t* value, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeInt64(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                    int64_t* value, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeDouble(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                     double* value, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeBoolean(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                      uint8_t* value, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeUIntPtr(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                      uint64_t* value, TarvixSDI_Status* status);
/* Read options: 0 the current (coerced) value, 1 the desired value, 2 the default value. */
int32_t TarvixSDI_GetAttributeWithOptionsInt32(TarvixSDI_Handle handle, const char* channelName,
                                               int32_t attributeId, int32_t option, int32_t* value,
                                               TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeWithOptionsInt64(TarvixSDI_Handle handle, const char* channelName,
                                               int32_t attributeId, int32_t option, int64_t* value,
                                               TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeWithOptionsDouble(TarvixSDI_Handle handle, const char* channelName,
                                                int32_t attributeId, int32_t option, double* value,
                                                TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeWithOptionsBoolean(TarvixSDI_Handle handle, const char* channelName,
                                                 int32_t attributeId, int32_t option, uint8_t* value,
                                                 TarvixSDI_Status* status);
/* The status code, or the size the whole text needs when the buffer is null or too small. */
int32_t TarvixSDI_GetAttributeWithOptionsString(TarvixSDI_Handle handle, const char* channelName,
                                                int32_t attributeId, int32_t option, char* buffer,
                                                uint64_t bufferSize, TarvixSDI_Status* status);
int32_t TarvixSDI_GetAttributeString(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                     char* buffer, uint64_t bufferSize, TarvixSDI_Status* status);

/* The first error of calls that passed no status, kept until TarvixSDI_clearLastError: the
 * session's (or, for handle 0 or an unknown handle, the process's). Copies what fits of its JSON
 * description, terminated, and returns the description's length + 1. Returns 0 and copies nothing
 * when no error was kept since the session was opened (the process's: since the library was
 * loaded). After TarvixSDI_clearLastError it returns 3 and copies "{}" until the next error.
 * Reading does not clear it. Never fails. */
uint64_t TarvixSDI_getLastErrorJSON(TarvixSDI_Handle handle, char* buffer, uint64_t bufferSize);
/* An unknown handle clears nothing. */
void TarvixSDI_clearLastError(TarvixSDI_Handle handle);

#ifdef __cplusplus
}
#endif

/* The session's attributes. Each comment gives the value type (the typed Set and Get functions to
 * use: bool is one byte, 0 or 1), whether the attribute exists per channel, and its unit; read-only
 * attributes refuse a set with 0xBFFA000D. Settings the device cannot take are refused with
 * 0xBFFA0010 at the next verification (commit, initiate, or a read of a computed value). */

/* clang-format off */

/* Vertical: per channel. */
#define TARVIXSDI_ATTR_CHANNEL_ENABLED 1250005 /* bool, per channel: acquired */
#define TARVIXSDI_ATTR_VERTICAL_RANGE 1250001 /* double, per channel: volts peak to peak */
#define TARVIXSDI_ATTR_VERTICAL_OFFSET 1250002 /* double, per channel: volts */
#define TARVIXSDI_ATTR_VERTICAL_COUPLING 1250003 /* int32, per channel: TARVIXSDI_VAL_AC, _DC */
#define TARVIXSDI_ATTR_PROBE_ATTENUATION 1250004 /* double, per channel: factor, above 0 */
#define TARVIXSDI_ATTR_INPUT_IMPEDANCE 1250103 /* double, per channel: ohms */
#define TARVIXSDI_ATTR_MAX_INPUT_FREQUENCY 1250006 /* double, per channel: bandwidth in hertz */
#define TARVIXSDI_ATTR_HIGH_PASS_FILTER_FREQUENCY 1150377 /* double, per channel: hertz, 0 for none */
#define TARVIXSDI_ATTR_INTERLEAVING_OFFSET_CORRECTION_ENABLED 1150376 /* bool, per channel */
/* The actual input range against the nominal one: its gain, and its centre's offset in codes. */
#define TARVIXSDI_ATTR_NORMALIZATION_GAIN 1150507 /* double, per channel, read-only: factor */
#define TARVIXSDI_ATTR_NORMALIZATION_OFFSET 1150508 /* double, per channel, read-only: codes */
/* Volts of a raw code: code x gain + offset. */
#define TARVIXSDI_ATTR_SCALING_GAIN 1150509 /* double, per channel, read-only: volts per code */
#define TARVIXSDI_ATTR_SCALING_OFFSET 1150510 /* double, per channel, read-only: volts */

/* Horizontal: record size and timing, acquisition, clocks. */
#define TARVIXSDI_ATTR_HORZ_MIN_NUM_PTS 1250009 /* int64: samples per record, at least */
#define TARVIXSDI_ATTR_HORZ_NUM_RECORDS 1150001 /* int64: records per acquisition */
#define TARVIXSDI_ATTR_HORZ_TIME_PER_RECORD 1250007 /* double: seconds */
#define TARVIXSDI_ATTR_HORZ_RECORD_REF_POSITION 1250011 /* double: percent of the record before it */
#define TARVIXSDI_ATTR_MIN_SAMPLE_RATE 1150009 /* double: samples per second, at least */
#define TARVIXSDI_ATTR_HORZ_RECORD_LENGTH 1250008 /* int64, read-only: samples per record */
#define TARVIXSDI_ATTR_HORZ_SAMPLE_RATE 1250010 /* double, read-only: samples per second */
#define TARVIXSDI_ATTR_MAX_REAL_TIME_SAMPLING_RATE 1150073 /* double, read-only: samples per second */
#define TARVIXSDI_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY 1150068 /* bool */
#define TARVIXSDI_ATTR_HORZ_ENFORCE_REALTIME 1150004 /* bool */
#define TARVIXSDI_ATTR_RIS_NUM_AVERAGES 1150070 /* int32: count */
#define TARVIXSDI_ATTR_RIS_METHOD 1150071 /* int32: TARVIXSDI_VAL_RIS_* */
#define TARVIXSDI_ATTR_MAX_RIS_RATE 1150074 /* double, read-only: samples per second */
#define TARVIXSDI_ATTR_ACQUISITION_TYPE 1250101 /* int32: TARVIXSDI_VAL_NORMAL */
#define TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_SRC 1150087 /* string: terminal, "VAL_NO_SOURCE": onboard */
#define TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_RATE 1150088 /* double: hertz of an external sample clock */
#define TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_DIV 1150089 /* int32: divisor */
#define TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_MULT 1150367 /* int32: multiplier, 1 with an external clock */
#define TARVIXSDI_ATTR_INPUT_CLOCK_SOURCE 1150002 /* string: reference clock terminal */
#define TARVIXSDI_ATTR_REF_CLK_RATE 1150090 /* double: reference clock hertz */
#define TARVIXSDI_ATTR_OUTPUT_CLOCK_SOURCE 1150003 /* string: reference clock export terminal */
#define TARVIXSDI_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM 1150091 /* string: sample clock export terminal */
#define TARVIXSDI_ATTR_CLOCK_SYNC_PULSE_SOURCE 1150007 /* string: terminal */
#define TARVIXSDI_ATTR_ABSOLUTE_SAMPLE_CLOCK_OFFSET 1150374 /* double: seconds, read from the device */

/* Trigger. Sources are terminal names: "VAL_IMMEDIATE", "VAL_NO_SOURCE", "VAL_SW_TRIG_FUNC", a
 * channel ("0", "1") or a trigger line. */
#define TARVIXSDI_ATTR_TRIGGER_TYPE 1250012 /* int32: TARVIXSDI_VAL_*_TRIGGER */
#define TARVIXSDI_ATTR_TRIGGER_SOURCE 1250013 /* string: source of the reference trigger */
#define TARVIXSDI_ATTR_TRIGGER_LEVEL 1250017 /* double: volts */
#define TARVIXSDI_ATTR_TRIGGER_SLOPE 1250018 /* int32: TARVIXSDI_VAL_POSITIVE, _NEGATIVE */
#define TARVIXSDI_ATTR_TRIGGER_COUPLING 1250014 /* int32: TARVIXSDI_VAL_AC, _DC, ... */
#define TARVIXSDI_ATTR_TRIGGER_HYSTERESIS 1150006 /* double: volts */
#define TARVIXSDI_ATTR_TRIGGER_WINDOW_MODE 1150012 /* int32: TARVIXSDI_VAL_*_WINDOW */
#define TARVIXSDI_ATTR_TRIGGER_WINDOW_LOW_LEVEL 1150013 /* double: volts */
#define TARVIXSDI_ATTR_TRIGGER_WINDOW_HIGH_LEVEL 1150014 /* double: volts */
#define TARVIXSDI_ATTR_TRIGGER_MODIFIER 1250102 /* int32: TARVIXSDI_VAL_NO_TRIGGER_MOD, _AUTO */
#define TARVIXSDI_ATTR_TRIGGER_HOLDOFF 1250016 /* double: seconds */
#define TARVIXSDI_ATTR_TRIGGER_DELAY_TIME 1250015 /* double: seconds */
#define TARVIXSDI_ATTR_START_TO_REF_TRIGGER_HOLDOFF 1150103 /* double: seconds */
#define TARVIXSDI_ATTR_ACQ_ARM_SOURCE 1150053 /* string: source of the start trigger */
#define TARVIXSDI_ATTR_ADV_TRIG_SRC 1150094 /* string: source of the advance trigger */
#define TARVIXSDI_ATTR_ARM_REF_TRIG_SRC 1150095 /* string: source of the arm-reference trigger */
#define TARVIXSDI_ATTR_TV_TRIGGER_EVENT 1250205 /* int32: TARVIXSDI_VAL_TV_EVENT_* */
#define TARVIXSDI_ATTR_TV_TRIGGER_LINE_NUMBER 1250206 /* int32: line */
#define TARVIXSDI_ATTR_TV_TRIGGER_SIGNAL_FORMAT 1250201 /* int32: TARVIXSDI_VAL_TV_FORMAT_* */
#define TARVIXSDI_ATTR_TV_TRIGGER_POLARITY 1250204 /* int32: TARVIXSDI_VAL_TV_POSITIVE, _NEGATIVE */
#define TARVIXSDI_ATTR_ENABLE_DC_RESTORE 1150093 /* bool */
#define TARVIXSDI_ATTR_TRIGGER_AUTO_TRIGGERED 1150278 /* bool, read-only: the trigger came by itself */
/* The terminal each signal is exported to: a string, "VAL_NO_SOURCE" for none. */
#define TARVIXSDI_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL 1150097 /* string */
#define TARVIXSDI_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL 1150109 /* string */
#define TARVIXSDI_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL 1150098 /* string */
#define TARVIXSDI_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL 1150101 /* string */
#define TARVIXSDI_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL 1150099 /* string */
#define TARVIXSDI_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL 1150110 /* string */
#define TARVIXSDI_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL 1150112 /* string */
#define TARVIXSDI_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL 1150111 /* string */
#define TARVIXSDI_ATTR_ACQUISITION_ACTIVE_EVENT_OUTPUT_TERMINAL 1150381 /* string */
#define TARVIXSDI_ATTR_END_OF_WAVEFORM_EVENT_OUTPUT_TERMINAL 1150417 /* string */
#define TARVIXSDI_ATTR_TIMER_EVENT_OUTPUT_TERMINAL 1150353 /* string */

/* Fetch: what the next TarvixSDI_Fetch reads and how. These may be set while an acquisition runs. */
#define TARVIXSDI_ATTR_FETCH_CHANNEL 1150501 /* bool, per channel: the channel is fetched */
#define TARVIXSDI_ATTR_FETCH_NUM_SAMPLES 1150500 /* int64: samples per record, -1 for the record length */
#define TARVIXSDI_ATTR_FETCH_DATA_TYPE 1150502 /* int32: TARVIXSDI_VAL_FETCH_*, bytes per sample */
#define TARVIXSDI_ATTR_FETCH_RELATIVE_TO 1150077 /* int32: TARVIXSDI_VAL_PRETRIGGER, ... */
#define TARVIXSDI_ATTR_FETCH_OFFSET 1150078 /* int64: samples from that position */
#define TARVIXSDI_ATTR_FETCH_RECORD_NUMBER 1150079 /* int64: first record */
#define TARVIXSDI_ATTR_FETCH_NUM_RECORDS 1150080 /* int64: records, -1 for every record from the first */
#define TARVIXSDI_ATTR_FETCH_NUM_WAVEFORMS 1150503 /* int64: buffers of the next fetch */

/* Device and acquisition status. */
#define TARVIXSDI_ATTR_CHANNEL_COUNT 1050203 /* int32, read-only: channels */
#define TARVIXSDI_ATTR_RESOLUTION 1150102 /* int32, read-only: bits of the converter */
#define TARVIXSDI_ATTR_ONBOARD_MEMORY_SIZE 1150069 /* int64, read-only: bytes */
#define TARVIXSDI_ATTR_DEVICE_TEMPERATURE 1150086 /* double, read-only: degrees Celsius, read at each read */
#define TARVIXSDI_ATTR_PLL_LOCK_STATUS 1151303 /* bool, read-only: the sample clock's PLL is locked */
#define TARVIXSDI_ATTR_FIRMWARE_REVISION 1050510 /* string, read-only: the device report */
#define TARVIXSDI_ATTR_DRIVER_VERSION 1150513 /* string: the installed version, "N/A" when unknown */
/* A simulated session's noise: uniform within plus or minus this fraction of the wave's amplitude,
 * default 0.04; a real session ignores it. A level whose samples would not all be finite numbers
 * (NaN, infinite, or above about 4.9e298 in magnitude) is refused by a simulated session's commit
 * with 0xBFFA0010. */
#define TARVIXSDI_ATTR_SIMULATED_NOISE 1100124 /* double: fraction of the amplitude */
#define TARVIXSDI_ATTR_ACQUISITION_STATUS 1150504 /* int32, read-only: TARVIXSDI_VAL_ACQ_* */
#define TARVIXSDI_ATTR_RECORDS_DONE 1150083 /* int64, read-only: records acquired */
#define TARVIXSDI_ATTR_POINTS_DONE 1150082 /* double, read-only: samples ready to fetch */

/* Values of the enumerated attributes. */
#define TARVIXSDI_VAL_AC 0 /* vertical and trigger coupling */
#define TARVIXSDI_VAL_DC 1
#define TARVIXSDI_VAL_GND 2 /* vertical coupling; the device takes AC and DC */
#define TARVIXSDI_VAL_HF_REJECT 3 /* trigger coupling */
#define TARVIXSDI_VAL_LF_REJECT 4
#define TARVIXSDI_VAL_AC_PLUS_HF_REJECT 1001

#define TARVIXSDI_VAL_EDGE_TRIGGER 1 /* trigger type */
#define TARVIXSDI_VAL_TV_TRIGGER 5
#define TARVIXSDI_VAL_IMMEDIATE_TRIGGER 6
#define TARVIXSDI_VAL_HYSTERESIS_TRIGGER 1001
#define TARVIXSDI_VAL_DIGITAL_TRIGGER 1002
#define TARVIXSDI_VAL_WINDOW_TRIGGER 1003
#define TARVIXSDI_VAL_SOFTWARE_TRIGGER 1004

#define TARVIXSDI_VAL_NEGATIVE 0 /* trigger slope */
#define TARVIXSDI_VAL_POSITIVE 1

#define TARVIXSDI_VAL_ENTERING_WINDOW 0 /* trigger window mode */
#define TARVIXSDI_VAL_LEAVING_WINDOW 1

#define TARVIXSDI_VAL_NO_TRIGGER_MOD 1 /* trigger modifier */
#define TARVIXSDI_VAL_AUTO 2

#define TARVIXSDI_VAL_TV_EVENT_FIELD1 1 /* video trigger event */
#define TARVIXSDI_VAL_TV_EVENT_FIELD2 2
#define TARVIXSDI_VAL_TV_EVENT_ANY_FIELD 3
#define TARVIXSDI_VAL_TV_EVENT_ANY_LINE 4
#define TARVIXSDI_VAL_TV_EVENT_LINE_NUMBER 5

#define TARVIXSDI_VAL_TV_POSITIVE 1 /* video trigger polarity */
#define TARVIXSDI_VAL_TV_NEGATIVE 2

#define TARVIXSDI_VAL_TV_FORMAT_M_NTSC 1 /* video signal format */
#define TARVIXSDI_VAL_TV_FORMAT_BG_PAL 2
#define TARVIXSDI_VAL_TV_FORMAT_SECAM 3
#define TARVIXSDI_VAL_TV_FORMAT_M_PAL 4
#define TARVIXSDI_VAL_TV_FORMAT_480I_59_94 5
#define TARVIXSDI_VAL_TV_FORMAT_480I_60 6
#define TARVIXSDI_VAL_TV_FORMAT_480P_59_94 7
#define TARVIXSDI_VAL_TV_FORMAT_480P_60 8
#define TARVIXSDI_VAL_TV_FORMAT_576I_60 9
#define TARVIXSDI_VAL_TV_FORMAT_576P_50 10
#define TARVIXSDI_VAL_TV_FORMAT_720P_30 11
#define TARVIXSDI_VAL_TV_FORMAT_720P_50 12
#define TARVIXSDI_VAL_TV_FORMAT_720P_59_94 13
#define TARVIXSDI_VAL_TV_FORMAT_720P_60 14
#define TARVIXSDI_VAL_TV_FORMAT_1080I_50 15
#define TARVIXSDI_VAL_TV_FORMAT_1080I_59_94 16
#define TARVIXSDI_VAL_TV_FORMAT_1080I_60 17
#define TARVIXSDI_VAL_TV_FORMAT_1080P_24 18

#define TARVIXSDI_VAL_NORMAL 0 /* acquisition type; the device takes only this one */
#define TARVIXSDI_VAL_FLEXRES 1001
#define TARVIXSDI_VAL_DDC 1002

#define TARVIXSDI_VAL_RIS_EXACT_NUM_AVERAGES 1 /* RIS method */
#define TARVIXSDI_VAL_RIS_MIN_NUM_AVERAGES 2
#define TARVIXSDI_VAL_RIS_INCOMPLETE 3
#define TARVIXSDI_VAL_RIS_LIMITED_BIN_WIDTH 5

#define TARVIXSDI_VAL_READ_POINTER 388 /* fetch relative to */
#define TARVIXSDI_VAL_PRETRIGGER 477
#define TARVIXSDI_VAL_NOW 481
#define TARVIXSDI_VAL_START 482
#define TARVIXSDI_VAL_TRIGGER 483

#define TARVIXSDI_VAL_FETCH_INT8 1 /* fetch data type: raw codes of 1, 2 or 4 bytes, or doubles in volts */
#define TARVIXSDI_VAL_FETCH_INT16 2
#define TARVIXSDI_VAL_FETCH_INT32 4
#define TARVIXSDI_VAL_FETCH_DOUBLE 8

#define TARVIXSDI_VAL_ACQ_IN_PROGRESS 0 /* acquisition status */
#define TARVIXSDI_VAL_ACQ_COMPLETE 1
/* clang-format on */

#endif /* TARVIXSDI_H */
