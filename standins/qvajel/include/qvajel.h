// Synchronization library: sessions of several modules register under a key with two blocks of
// callback tables, and ask for the time stamps of a reference session's records.
//
// This build keeps what it is given and does nothing with it:
// - Every call first looks at the status: a negative code makes it return its default at once.
// - A failure is reported by writing a negative code and a JSON text into the status, growing the
//   text through the record's own reallocate callback.
// - registerSessionGetKey hands out keys from 0x7000 upwards; registering a key again replaces
//   its blocks; unregistering an unknown key does nothing.
// - getRefTimestamp answers from the script that test control sets; without one it answers false.
// - The remote-session calls are accepted and do nothing.
#pragma once

#include <stdint.h>

#define QVAJEL_API extern "C" __attribute__((visibility("default")))

// The caller's status record, by layout: code, text capacity, reallocate callback (size 0 frees),
// text.
struct qvajel_Status {
  int32_t code;
  uint32_t capacity;
  bool (*reallocate)(qvajel_Status* status, uint32_t size);
  char* json;
};

QVAJEL_API void qvajel_registerSession(uint32_t key, uint32_t version, uint32_t version2, void* primaryBlock,
                                       void* secondaryBlock, void* reserved, qvajel_Status* status);
QVAJEL_API uint32_t qvajel_registerSessionGetKey(uint32_t version, uint32_t version2, void* primaryBlock,
                                                 void* secondaryBlock, void* reserved, qvajel_Status* status);
QVAJEL_API void qvajel_unregisterSession(uint32_t key, qvajel_Status* status);
QVAJEL_API bool qvajel_getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                                       uint64_t* denominator, qvajel_Status* status);
QVAJEL_API void qvajel_registerRemoteSession(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* p, void* q,
                                             qvajel_Status* status);
QVAJEL_API void qvajel_unregisterRemoteSession(uint32_t a, qvajel_Status* status);
QVAJEL_API void qvajel_getServerSessionFromRemoteClientSession(uint32_t a, void* p, qvajel_Status* status);
QVAJEL_API void qvajel_getRemoteClientSessionFromServerSession(uint32_t a, void* p, qvajel_Status* status);
