// The synchronization library's entry points, resolved by name at run time.
#pragma once

#include <cstdint>

namespace qverr {
// Only declared; the entry points take a pointer to it, so its layout is not needed here.
struct Status;
}

namespace ajel_wrapper {

using RegisterSessionFn = void (*)(uint32_t key, uint32_t version, uint32_t version2, void* primaryBlock,
                                   void* secondaryBlock, void* reserved, qverr::Status* status);
using RegisterSessionGetKeyFn = uint32_t (*)(uint32_t version, uint32_t version2, void* primaryBlock,
                                             void* secondaryBlock, void* reserved, qverr::Status* status);
using UnregisterSessionFn = void (*)(uint32_t key, qverr::Status* status);
using GetRefTimestampFn = bool (*)(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                                   uint64_t* denominator, qverr::Status* status);
using RegisterRemoteSessionFn = void (*)(uint32_t, uint32_t, uint32_t, uint32_t, void*, void*,
                                         qverr::Status* status);
using UnregisterRemoteSessionFn = void (*)(uint32_t, qverr::Status* status);
using GetServerSessionFromRemoteClientSessionFn = void (*)(uint32_t, void*, qverr::Status* status);
using GetRemoteClientSessionFromServerSessionFn = void (*)(uint32_t, void*, qverr::Status* status);

// In resolution order; every entry stays null until loaded.
struct AJELClientFunctions {
  // Takes a key chosen by the caller, unlike registerSessionGetKey, which returns one.
  RegisterSessionFn registerSession = nullptr;
  RegisterSessionGetKeyFn registerSessionGetKey = nullptr;
  // AJELClient passes only a nonzero key.
  UnregisterSessionFn unregisterSession = nullptr;
  // Writes the time stamp as a numerator and a denominator through the two output pointers.
  GetRefTimestampFn getRefTimestamp = nullptr;
  // The remote-session entries are resolved and wrapped but not called by AJELClient; their
  // parameters are unnamed.
  RegisterRemoteSessionFn registerRemoteSession = nullptr;
  UnregisterRemoteSessionFn unregisterRemoteSession = nullptr;
  GetServerSessionFromRemoteClientSessionFn getServerSessionFromRemoteClientSession = nullptr;
  GetRemoteClientSessionFromServerSessionFn getRemoteClientSessionFromServerSession = nullptr;
};

}  // namespace ajel_wrapper
