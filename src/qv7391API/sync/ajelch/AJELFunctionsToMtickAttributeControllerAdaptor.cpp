/*
 * Wraps a context pointer and a function table from the synchronization library as an
 * MtickAttributeController, so code written against the interface reaches the library's attribute
 * functions. Each method calls forward() with a pointer to a table member, an output pointer or
 * kNone, the status and its own arguments; forward puts the context first and the status last.
 * Setters and the callback-based string getters produce no value and pass kNone, while
 * hasAttribute and the scalar getters store the entry's return value through their output pointer.
 * A null table is reported at construction and again on each call.
 */
#include "ajelch/AJELFunctionsToMtickAttributeControllerAdaptor.h"

#include <type_traits>

#include "ajelch/AJELCallbackBlocks.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Status.h"

namespace ajelch {

namespace {

// A null table and a null entry give the same software-fault code, so the code alone does not tell
// the two apart.
void reportNoFunction(qverr::Status* status) {
  qverr_setCodeWithLocation(status, qvapalerr_softwareFault,
                            {"ajelch/AJELFunctionsToMtickAttributeControllerAdaptor", 30, qverr_kComponent});
}

// Tag type: with a NoOutput pointer, forward calls the entry only for its effects and reads no
// return value.
struct NoOutput {};

}  // namespace

AJELFunctionsToMtickAttributeControllerAdaptor::AJELFunctionsToMtickAttributeControllerAdaptor(
    void* context, const AJELAttributeControllerFunctions* functions, qverr::Status* status)
    : context_(context), functions_(functions) {
  // Only the constructor's status gets this report; forward repeats it on the status of each later
  // call.
  if (functions == nullptr) reportNoFunction(status);
}

template <class Entry, class Output, class... Args>
void AJELFunctionsToMtickAttributeControllerAdaptor::forward(Entry entry, Output* output,
                                                             qverr::Status* status, Args... args) {
  // A null status or one already holding an error calls nothing and leaves any output untouched.
  if (status == nullptr || status->code < 0) return;
  // Without a table (or with a hole in it) there is nothing to call, on this call or any later one.
  if (functions_ == nullptr || functions_->*entry == nullptr) {
    reportNoFunction(status);
    return;
  }
  // Chosen at compile time, so entries that return void are never asked for a result.
  if constexpr (std::is_same_v<Output, NoOutput>) {
    (functions_->*entry)(context_, args..., status);
  } else {
    // Stored only when output is non-null; for example hasAttribute(channel, id, nullptr, &s)
    // still calls the entry and discards its answer.
    const Output result = (functions_->*entry)(context_, args..., status);
    if (output != nullptr) *output = result;
  }
}

using F = AJELAttributeControllerFunctions;
// A typed null pointer selects the NoOutput branch, which a plain nullptr could not deduce.
constexpr NoOutput* kNone = nullptr;

void AJELFunctionsToMtickAttributeControllerAdaptor::hasAttribute(const char* channel, int32_t id,
                                                                  bool* exists, qverr::Status* status) {
  // The entry's return value becomes *exists.
  forward(&F::hasAttribute, exists, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setBool(const char* channel, int32_t id, bool value,
                                                             qverr::Status* status) {
  forward(&F::setBool, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setDouble(const char* channel, int32_t id, double value,
                                                               qverr::Status* status) {
  forward(&F::setDouble, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setInt32(const char* channel, int32_t id, int32_t value,
                                                              qverr::Status* status) {
  forward(&F::setInt32, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setUInt32(const char* channel, int32_t id,
                                                               uint32_t value, qverr::Status* status) {
  forward(&F::setUInt32, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setUInt64(const char* channel, int32_t id,
                                                               uint64_t value, qverr::Status* status) {
  forward(&F::setUInt64, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setString(const char* channel, int32_t id,
                                                               const char* value, qverr::Status* status) {
  forward(&F::setString, kNone, status, channel, id, value);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::setStringList(const char* channel, int32_t id,
                                                                   const char* const* values, size_t count,
                                                                   qverr::Status* status) {
  // The pointer and the count are passed through without copying the list.
  forward(&F::setStringList, kNone, status, channel, id, values, count);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getBool(const char* channel, int32_t id, bool* value,
                                                             qverr::Status* status) {
  // The getters pass their value pointer as output, so the entry's return value is written through
  // it.
  forward(&F::getBool, value, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getDouble(const char* channel, int32_t id, double* value,
                                                               qverr::Status* status) {
  forward(&F::getDouble, value, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getInt32(const char* channel, int32_t id, int32_t* value,
                                                              qverr::Status* status) {
  forward(&F::getInt32, value, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getUInt32(const char* channel, int32_t id,
                                                               uint32_t* value, qverr::Status* status) {
  forward(&F::getUInt32, value, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getUInt64(const char* channel, int32_t id,
                                                               uint64_t* value, qverr::Status* status) {
  forward(&F::getUInt64, value, status, channel, id);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getString(const char* channel, int32_t id,
                                                               void* receiverContext,
                                                               MtickStringReceiver receiver,
                                                               qverr::Status* status) {
  // receiverContext and receiver are passed on unchanged, and no output is read here.
  forward(&F::getString, kNone, status, channel, id, receiverContext, receiver);
}
void AJELFunctionsToMtickAttributeControllerAdaptor::getStringList(const char* channel, int32_t id,
                                                                   void* receiverContext,
                                                                   MtickStringListReceiver receiver,
                                                                   qverr::Status* status) {
  // The list is handled like getString, through the receiver instead of a return value.
  forward(&F::getStringList, kNone, status, channel, id, receiverContext, receiver);
}

}  // namespace ajelch
