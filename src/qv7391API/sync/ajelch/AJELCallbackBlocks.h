// The callback blocks handed to the synchronization library, and the function tables in them. Their
// layout is part of the interface with the library: every table entry takes the pair's context first
// and the status last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ajelch/MtickAttributeController.h"

namespace qverr {
struct Status;
}

namespace ajelch {

// Lets the library read and write this session's attributes by channel name and id. There is one
// setter and one getter per value type, plus an existence check. Failures are reported through the
// trailing status.
struct AJELAttributeControllerFunctions {
  bool (*hasAttribute)(void* context, const char* channel, int32_t id, qverr::Status* status);
  void (*setBool)(void* context, const char* channel, int32_t id, bool value, qverr::Status* status);
  void (*setDouble)(void* context, const char* channel, int32_t id, double value, qverr::Status* status);
  void (*setInt32)(void* context, const char* channel, int32_t id, int32_t value, qverr::Status* status);
  void (*setUInt32)(void* context, const char* channel, int32_t id, uint32_t value, qverr::Status* status);
  void (*setUInt64)(void* context, const char* channel, int32_t id, uint64_t value, qverr::Status* status);
  void (*setString)(void* context, const char* channel, int32_t id, const char* value, qverr::Status* status);
  // A string list goes in as an array of pointers with its element count.
  void (*setStringList)(void* context, const char* channel, int32_t id, const char* const* values,
                        size_t count, qverr::Status* status);
  bool (*getBool)(void* context, const char* channel, int32_t id, qverr::Status* status);
  double (*getDouble)(void* context, const char* channel, int32_t id, qverr::Status* status);
  int32_t (*getInt32)(void* context, const char* channel, int32_t id, qverr::Status* status);
  uint32_t (*getUInt32)(void* context, const char* channel, int32_t id, qverr::Status* status);
  uint64_t (*getUInt64)(void* context, const char* channel, int32_t id, qverr::Status* status);
  // Strings are not returned. They are handed to the caller's receiver along with the caller's
  // receiver context.
  void (*getString)(void* context, const char* channel, int32_t id, void* receiverContext,
                    MtickStringReceiver receiver, qverr::Status* status);
  void (*getStringList)(void* context, const char* channel, int32_t id, void* receiverContext,
                        MtickStringListReceiver receiver, qverr::Status* status);
};

// The library's hooks into this session's acquisition: start it, commit it, and poll whether it
// has finished.
struct AJELControllerFunctions {
  void (*initiate)(void* context, qverr::Status* status);
  void (*commit)(void* context, qverr::Status* status);
  bool (*isDone)(void* context, qverr::Status* status);
};

// The measurement and pulse entries the library calls on this board. The unnamed integer arguments
// are passed through exactly as the library supplies them.
struct AJELDriverClientFunctions {
  void (*startMeasurement)(void* context, uint32_t, qverr::Status* status);
  void (*stopMeasurement)(void* context, uint32_t, qverr::Status* status);
  void (*sendSyncPulse)(void* context, uint32_t, qverr::Status* status);
  void (*reservedStep)(void* context, uint32_t, qverr::Status* status);
  double (*readMeasurement)(void* context, uint32_t, uint32_t, uint32_t, qverr::Status* status);
  // The library's own attribute controller and those of further sessions, with values passed on.
  bool (*bridgeAttributeControllers)(void* context, void* libraryContext,
                                     const AJELAttributeControllerFunctions* libraryFunctions, uint32_t count,
                                     void* const* contexts,
                                     const AJELAttributeControllerFunctions* const* functions, int32_t,
                                     int32_t, void*, int32_t, void*, qverr::Status* status);
  void (*reservedCall)(void* context, qverr::Status* status);
};

// Clock corrections the library asks this board to make once it has measured the offset.
struct AJELAdjustmentFunctions {
  void (*adjustMtickCoarse)(void* context, uint32_t, uint32_t steps, qverr::Status* status);
  void (*reservedAdjustment)(void* context, uint32_t, double, qverr::Status* status);
  void (*adjustSampleClockFine)(void* context, double seconds, double, qverr::Status* status);
  void (*adjustSampleClockCoarse)(void* context, double time, qverr::Status* status);
};

struct AJELTimestampAdjusterFunctions {
  // The timestamp comes back as a fraction through the two out pointers. The result tells whether
  // the record had one.
  bool (*getRecordTimestamp)(void* context, uint32_t record, uint64_t* numerator, uint64_t* denominator,
                             qverr::Status* status);
};

// A function table and the context its entries receive; both null when the object was not given.
struct AJELCallbackPair {
  // Typed as void so that one pair type can carry any of the tables. The library has to read each
  // slot as the table type that belongs to that position.
  const void* functions = nullptr;
  void* context = nullptr;
};

// Five pairs in fixed order, 16 bytes each, so 80 bytes in all. The library finds each pair by its
// position, not by name.
struct AJELPrimaryCallbacks {
  AJELCallbackPair attributeController;
  AJELCallbackPair controller;
  AJELCallbackPair driverClient;
  AJELCallbackPair lock;  // context: the IVI session handle, zero-extended
  AJELCallbackPair adjustment;
};

// Only the timestamp adjuster, in the second slot, is given a purpose. The reserved pairs keep
// their null defaults unless they are set.
struct AJELSecondaryCallbacks {
  AJELCallbackPair reserved0;
  AJELCallbackPair timestampAdjuster;
  AJELCallbackPair reserved1;
};

// These checks fix the layout at build time. A pair is two 8-byte pointers, so the fifth pair,
// adjustment, sits at 4 × 16 = 64. Reordering or adding a member fails the build instead of
// shifting what the library reads.
static_assert(sizeof(void*) == 8, "the callback blocks are laid out for LP64");
static_assert(sizeof(AJELCallbackPair) == 16);
static_assert(sizeof(AJELPrimaryCallbacks) == 80);
static_assert(offsetof(AJELPrimaryCallbacks, controller) == 16);
static_assert(offsetof(AJELPrimaryCallbacks, driverClient) == 32);
static_assert(offsetof(AJELPrimaryCallbacks, lock) == 48);
static_assert(offsetof(AJELPrimaryCallbacks, adjustment) == 64);
static_assert(sizeof(AJELSecondaryCallbacks) == 48);
static_assert(offsetof(AJELSecondaryCallbacks, timestampAdjuster) == 16);
// The size of each table counts its function pointers. For example, 1 existence check, 7 setters
// and 7 getters make 15. An entry added or removed anywhere in a table breaks the build.
static_assert(sizeof(AJELAttributeControllerFunctions) == 15 * sizeof(void*));
static_assert(sizeof(AJELControllerFunctions) == 3 * sizeof(void*));
static_assert(sizeof(AJELDriverClientFunctions) == 7 * sizeof(void*));
static_assert(sizeof(AJELAdjustmentFunctions) == 4 * sizeof(void*));
static_assert(sizeof(AJELTimestampAdjusterFunctions) == sizeof(void*));

// The tables shared by every session.
extern const AJELAttributeControllerFunctions kAttributeControllerFunctions;
// Every session's pairs point at these same tables, so only a pair's context tells sessions apart.
extern const AJELControllerFunctions kControllerFunctions;
extern const AJELDriverClientFunctions kDriverClientFunctions;
extern const AJELAdjustmentFunctions kAdjustmentFunctions;
extern const AJELTimestampAdjusterFunctions kTimestampAdjusterFunctions;

}  // namespace ajelch
