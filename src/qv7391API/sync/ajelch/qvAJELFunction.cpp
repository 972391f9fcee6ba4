// The entries of the five function tables. The synchronization library calls them on threads of its
// own and knows nothing of C++, so each one checks what it is given and lets no exception out.
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ajelch/AJELCallbackBlocks.h"
#include "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor.h"
#include "ajelch/MtickSessionInterfaces.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Status.h"

namespace ajelch {

namespace {

// Lines of the entries' own failures.
constexpr int32_t kNullContextLine = 41;
constexpr int32_t kNullContextResultLine = 64;  // entries that return their operation's own result
// Recorded when the bridge entry gets a nonzero count with a null context or function array.
constexpr int32_t kNullArrayLine = 286;
// Recorded when the bridge entry finishes and by reservedCall, since neither has a device
// operation to pass the call to.
constexpr int32_t kNoBridgeLine = 330;
// Recorded for any exception that escapes an operation, in callEntry and the bridge entry alike.
constexpr int32_t kUncaughtLine = 400;

// The location pairs this file's name with the given value, so the status shows which entry check
// failed.
void fail(qverr::Status* status, int32_t code, int32_t line) {
  qverr_setCodeWithLocation(status, code, {"ajelch/qvAJELFunction", line, qverr_kComponent});
}

// The common frame: a missing or failed status gives the default result at once, a null context
// -52005, and the call runs on the context's object otherwise.
template <class Object, class Call>
auto callEntry(void* context, qverr::Status* status, int32_t nullContextLine, Call&& call) noexcept {
  using Result = decltype(call(std::declval<Object&>()));
  // A status that already holds an error turns every entry into a no-op, so the library keeps its
  // first failure. Result() gives false, 0.0 or nothing.
  if (status == nullptr || status->code < 0) return Result();
  try {
    if (context == nullptr) {
      fail(status, qvapalerr_invalidParameter, nullContextLine);
      return Result();
    }
    // The context is cast to the object type of the table the entry belongs to. The operation
    // reports its own failures through the same status.
    return call(*static_cast<Object*>(context));
  } catch (...) {
    fail(status, qvapalerr_softwareFault, kUncaughtLine);
    return Result();
  }
}

// ---- attribute controller ----
using AC = MtickAttributeController;

// Instantiated once per getter in the table, hasAttribute included. The value starts
// value-initialized, so a getter that fails without writing gives false or zero.
template <class T, void (AC::*Get)(const char*, int32_t, T*, qverr::Status*)>
T getValue(void* context, const char* channel, int32_t id, qverr::Status* status) noexcept {
  return callEntry<AC>(context, status, kNullContextLine, [&](AC& c) {
    T value{};
    (c.*Get)(channel, id, &value, status);
    return value;
  });
}

// One instantiation per setter. T passes through by value, so setString receives the library's
// pointer itself.
template <class T, void (AC::*Set)(const char*, int32_t, T, qverr::Status*)>
void setValue(void* context, const char* channel, int32_t id, T value, qverr::Status* status) noexcept {
  callEntry<AC>(context, status, kNullContextLine, [&](AC& c) { (c.*Set)(channel, id, value, status); });
}

void setStringList(void* context, const char* channel, int32_t id, const char* const* values, size_t count,
                   qverr::Status* status) noexcept {
  callEntry<AC>(context, status, kNullContextLine,
                [&](AC& c) { c.setStringList(channel, id, values, count, status); });
}

// String results reach the library through its receiver callback and receiver context, which are
// handed on unchanged.
void getString(void* context, const char* channel, int32_t id, void* receiverContext,
               MtickStringReceiver receiver, qverr::Status* status) noexcept {
  callEntry<AC>(context, status, kNullContextLine,
                [&](AC& c) { c.getString(channel, id, receiverContext, receiver, status); });
}

void getStringList(void* context, const char* channel, int32_t id, void* receiverContext,
                   MtickStringListReceiver receiver, qverr::Status* status) noexcept {
  callEntry<AC>(context, status, kNullContextLine,
                [&](AC& c) { c.getStringList(channel, id, receiverContext, receiver, status); });
}

// ---- controller ----
void initiate(void* context, qverr::Status* status) noexcept {
  callEntry<MtickController>(context, status, kNullContextLine,
                             [&](MtickController& c) { c.initiate(status); });
}
void commit(void* context, qverr::Status* status) noexcept {
  callEntry<MtickController>(context, status, kNullContextLine,
                             [&](MtickController& c) { c.commit(status); });
}
// isDone, readMeasurement and getRecordTimestamp record kNullContextResultLine and give false or
// 0.0 for a null context.
bool isDone(void* context, qverr::Status* status) noexcept {
  return callEntry<MtickController>(context, status, kNullContextResultLine,
                                    [&](MtickController& c) { return c.isDone(status); });
}

// ---- driver client ----
using DC = MtickDriverClient;

// One template serves the four single-value steps of the driver-client table, reservedStep
// included.
template <void (DC::*Step)(uint32_t, qverr::Status*)>
void driverStep(void* context, uint32_t value, qverr::Status* status) noexcept {
  callEntry<DC>(context, status, kNullContextLine, [&](DC& c) { (c.*Step)(value, status); });
}

double readMeasurement(void* context, uint32_t a, uint32_t b, uint32_t c, qverr::Status* status) noexcept {
  return callEntry<DC>(context, status, kNullContextResultLine,
                       [&](DC& client) { return client.readMeasurement(a, b, c, status); });
}

// Builds adaptors over the library's attribute controllers. The driver client has no operation that
// takes them, so they are released again and the library is told that this device does not bridge.
bool bridgeAttributeControllers(void*, void* libraryContext,
                                const AJELAttributeControllerFunctions* libraryFunctions, uint32_t count,
                                void* const* contexts,
                                const AJELAttributeControllerFunctions* const* functions, int32_t, int32_t,
                                void*, int32_t, void*, qverr::Status* status) noexcept {
  using Adaptor = AJELFunctionsToMtickAttributeControllerAdaptor;
  // Same early return as callEntry, written out because this entry records its own sequence of
  // failure locations.
  if (status == nullptr || status->code < 0) return false;
  try {
    // A zero count lets both arrays be null.
    if (count != 0 && (contexts == nullptr || functions == nullptr)) {
      fail(status, qvapalerr_softwareFault, kNullArrayLine);
      return false;
    }
    // Each allocation failure has a line of its own.
    const auto allocate = [&](int32_t line, auto&& make) {
      try {
        make();
        return true;
      } catch (const std::bad_alloc&) {
        fail(status, qvapalerr_memoryFull, line);
        return false;
      }
    };
    std::vector<std::shared_ptr<Adaptor>> owned;
    std::vector<MtickAttributeController*> adaptors;
    if (!allocate(293, [&] { owned.resize(count); })) return false;
    if (!allocate(300, [&] { adaptors.resize(count); })) return false;
    std::shared_ptr<Adaptor> library;
    // The adaptor constructor reports through status, so its code is checked once the allocation
    // has succeeded.
    if (!allocate(311,
                  [&] { library = std::make_shared<Adaptor>(libraryContext, libraryFunctions, status); })) {
      return false;
    }
    if (status->code < 0) return false;
    // Stops at the first element that fails. With count 3 and a failure at index 1, the adaptor at
    // index 0 is released when owned goes out of scope.
    for (uint32_t i = 0; i < count; ++i) {
      if (!allocate(324, [&] { owned[i] = std::make_shared<Adaptor>(contexts[i], functions[i], status); })) {
        return false;
      }
      if (status->code < 0) return false;
      adaptors[i] = owned[i].get();
    }
    // Reached only after every adaptor was built. The result is still false with a software fault,
    // and all adaptors are released on return.
    fail(status, qvapalerr_softwareFault, kNoBridgeLine);
    return false;
  } catch (...) {
    fail(status, qvapalerr_softwareFault, kUncaughtLine);
    return false;
  }
}

// The library's seventh driver-client call has no counterpart on this device.
void reservedCall(void* context, qverr::Status* status) noexcept {
  // Going through callEntry lets a prior failure or a null context take precedence over the
  // not-bridged error.
  callEntry<DC>(context, status, kNullContextLine,
                [&](DC&) { fail(status, qvapalerr_softwareFault, kNoBridgeLine); });
}

// ---- adjustment ----
using AD = MtickAdjustment;

void adjustMtickCoarse(void* context, uint32_t value, uint32_t steps, qverr::Status* status) noexcept {
  // Arguments go through in the library's order without conversion, and the same holds for the
  // other adjustment entries.
  callEntry<AD>(context, status, kNullContextLine, [&](AD& a) { a.adjustMtickCoarse(value, steps, status); });
}
void reservedAdjustment(void* context, uint32_t value, double amount, qverr::Status* status) noexcept {
  callEntry<AD>(context, status, kNullContextLine,
                [&](AD& a) { a.reservedAdjustment(value, amount, status); });
}
void adjustSampleClockFine(void* context, double seconds, double value, qverr::Status* status) noexcept {
  callEntry<AD>(context, status, kNullContextLine,
                [&](AD& a) { a.adjustSampleClockFine(seconds, value, status); });
}
void adjustSampleClockCoarse(void* context, double time, qverr::Status* status) noexcept {
  callEntry<AD>(context, status, kNullContextLine, [&](AD& a) { a.adjustSampleClockCoarse(time, status); });
}

// ---- timestamp adjuster ----
bool getRecordTimestamp(void* context, uint32_t record, uint64_t* numerator, uint64_t* denominator,
                        qverr::Status* status) noexcept {
  // False also comes back for a failed status and a null context, so only the status tells those
  // apart from a time stamp not yet there.
  return callEntry<MtickTimestampAdjuster>(
      context, status, kNullContextResultLine, [&](MtickTimestampAdjuster& t) {
        return t.getRecordTimestamp(record, numerator, denominator, status);
      });
}

}  // namespace

// Entries are positional, so their order must match the fields of
// AJELAttributeControllerFunctions.
const AJELAttributeControllerFunctions kAttributeControllerFunctions = {
    &getValue<bool, &AC::hasAttribute>,
    &setValue<bool, &AC::setBool>,
    &setValue<double, &AC::setDouble>,
    &setValue<int32_t, &AC::setInt32>,
    &setValue<uint32_t, &AC::setUInt32>,
    &setValue<uint64_t, &AC::setUInt64>,
    &setValue<const char*, &AC::setString>,
    &setStringList,
    &getValue<bool, &AC::getBool>,
    &getValue<double, &AC::getDouble>,
    &getValue<int32_t, &AC::getInt32>,
    &getValue<uint32_t, &AC::getUInt32>,
    &getValue<uint64_t, &AC::getUInt64>,
    &getString,
    &getStringList,
};

const AJELControllerFunctions kControllerFunctions = {&initiate, &commit, &isDone};

// Seven entries in the library's slot order: the sixth is the attribute-controller bridge and the
// seventh has no device operation.
const AJELDriverClientFunctions kDriverClientFunctions = {
    &driverStep<&DC::startMeasurement>,
    &driverStep<&DC::stopMeasurement>,
    &driverStep<&DC::sendSyncPulse>,
    &driverStep<&DC::reservedStep>,
    &readMeasurement,
    &bridgeAttributeControllers,
    &reservedCall,
};

const AJELAdjustmentFunctions kAdjustmentFunctions = {&adjustMtickCoarse, &reservedAdjustment,
                                                      &adjustSampleClockFine, &adjustSampleClockCoarse};

const AJELTimestampAdjusterFunctions kTimestampAdjusterFunctions = {&getRecordTimestamp};

}  // namespace ajelch
