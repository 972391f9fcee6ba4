/* The device-support library's session functions, for C and C++ callers.
 *
 * A session is opened on a device (real or simulated) and named by its handle, never 0, until it
 * is closed. Every function that takes a status record returns a status code: 0 success, positive
 * warnings, negative errors. The status pointer may be null; then the error description is kept
 * for TarvixSDI_getLastErrorJSON. A status that already holds an error makes the call return that
 * code and do nothing, so a chain of calls on one status stops at its first error.
 *
 * Strings are returned into caller buffers: when the buffer is null or too small the result is the
 * size the whole text needs (length + 1), the buffer holding the truncated, terminated text.
 */
#ifndef TARVIXSDI_H
#define TARVIXSDI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* C++ callers get the library's own record types; their fields are in errors/Status.h and
 * qvsdo/fetch/WaveformInfo.h, with the layout below. */
namespace qverr {
struct Status;
}
namespace qvsdo {
struct WaveformInfo;
}
typedef qverr::Status TarvixSDI_Status;
typedef qvsdo::WaveformInfo TarvixSDI_WaveformInfo;
extern "C" {
#else
#include <stdbool.h>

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

typedef uint64_t TarvixSDI_Handle;

/* Opening and closing. Resource names compare without regard to letter case; a resource opens once. */
int32_t TarvixSDI_OpenSession(const char* resourceName, const char* routingDeviceName, const char* bitfilePath,
                              uint8_t forceDownload, int32_t productCode, TarvixSDI_Handle* outHandle,
                              int32_t frameworkSession, TarvixSDI_Status* status);
int32_t TarvixSDI_OpenSimulatedSession(const char* resourceName, int32_t productCode, TarvixSDI_Handle* outHandle,
                                       TarvixSDI_Status* status);
/* Waits for the calls still running on the session. */
int32_t TarvixSDI_CloseSession(TarvixSDI_Handle handle, TarvixSDI_Status* status);

/* Acquisition. */
int32_t TarvixSDI_Commit(TarvixSDI_Handle handle, TarvixSDI_Status* status);
int32_t TarvixSDI_Initiate(TarvixSDI_Handle handle, TarvixSDI_Status* status);
int32_t TarvixSDI_Abort(TarvixSDI_Handle handle, TarvixSDI_Status* status);
/* Sample count, data type and records are fetch attributes set before the call. One buffer and one
 * waveform record per record and channel, record-major. The timeout is in seconds, -1 without limit. */
int32_t TarvixSDI_Fetch(TarvixSDI_Handle handle, double timeoutSeconds, void** sampleBuffers,
                        TarvixSDI_WaveformInfo** waveformInfos, TarvixSDI_Status* status);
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

/* The first error of calls that passed no status: the session's (or, for handle 0 or an unknown
 * handle, the process's). Returns the description's length + 1, 0 when none is kept; copies what
 * fits, terminated. Never fails. */
uint64_t TarvixSDI_getLastErrorJSON(TarvixSDI_Handle handle, char* buffer, uint64_t bufferSize);
void TarvixSDI_clearLastError(TarvixSDI_Handle handle);

#ifdef __cplusplus
}
#endif

#endif /* TARVIXSDI_H */
