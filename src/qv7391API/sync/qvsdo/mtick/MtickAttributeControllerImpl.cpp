/*
 * Serves the library's attribute reads and writes from the session's registry. Every call does
 * nothing when the status is null or negative, runs inside runMtickOperation so exceptions become
 * status codes, maps the library identifier to a session identifier through the alias table, and
 * then reads or writes the public attribute on the given channel. Int32 and string values of
 * converted aliases go through the trigger-type and terminal conventions. String lists travel as
 * one comma-joined string attribute, and strings reach the library through receiver callbacks.
 */
#include "qvsdo/mtick/MtickAttributeControllerImpl.h"

#include <string>
#include <vector>

#include "atat/AttributeRegistry.h"
#include "errors/Status.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace qvsdo {

namespace {

// File name given with the errors that requirePointer raises.
constexpr const char* kFile = "qvsdo/mtick/MtickAttributeControllerImpl";

// A null status has nowhere to report to, and a negative one already holds the first error, which
// is kept.
bool skipped(const qverr::Status* status) { return status == nullptr || status->code < 0; }

void requirePointer(const void* pointer, int32_t line) { requireMtickPointer(pointer, kFile, line); }

}  // namespace

MtickAttributeControllerImpl::MtickAttributeControllerImpl(atat::AttributeRegistry& registry,
                                                           const AliasedAttributeMap& aliases)
    : registry_(registry), aliases_(aliases) {}

// Shared body for bool, double, uint32 and uint64. No value conversion happens here, even for
// converted aliases.
template <class T>
void MtickAttributeControllerImpl::set(const char* channel, int32_t id, T value, qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    registry_.getPublicAttribute<T>(aliases_.toSessionId(id), channel).setValue(std::move(value));
  });
}

// A null destination raises inside the frame, so it ends up as a status error and nothing is
// written.
template <class T>
void MtickAttributeControllerImpl::get(const char* channel, int32_t id, T* value, qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    requirePointer(value, 60);
    *value = registry_.getPublicAttribute<T>(aliases_.toSessionId(id), channel).getValue();
  });
}

// Writes false when skipped, so a caller that reads the flag without checking the status never
// sees an unset value.
void MtickAttributeControllerImpl::hasAttribute(const char* channel, int32_t id, bool* exists,
                                                qverr::Status* status) {
  if (skipped(status)) {
    if (exists != nullptr) *exists = false;
    return;
  }
  runMtickOperation(*status, [&] {
    requirePointer(exists, 70);
    *exists = registry_.hasAttribute(aliases_.toSessionId(id), channel);
  });
}

void MtickAttributeControllerImpl::setBool(const char* channel, int32_t id, bool value,
                                           qverr::Status* status) {
  set(channel, id, value, status);
}

void MtickAttributeControllerImpl::setDouble(const char* channel, int32_t id, double value,
                                             qverr::Status* status) {
  set(channel, id, value, status);
}

void MtickAttributeControllerImpl::setInt32(const char* channel, int32_t id, int32_t value,
                                            qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    // Only the trigger-type alias converts. mtickTriggerTypeToSession raises for any other
    // converted identifier and for any value but 2. For example, setInt32 of 5145 with 2 writes
    // 1002 to 1250012, while the value 3 raises.
    const int32_t sessionValue = aliases_.isConverted(id) ? mtickTriggerTypeToSession(id, value) : value;
    registry_.getPublicAttribute<int32_t>(aliases_.toSessionId(id), channel).setValue(sessionValue);
  });
}

void MtickAttributeControllerImpl::setUInt32(const char* channel, int32_t id, uint32_t value,
                                             qverr::Status* status) {
  set(channel, id, value, status);
}

void MtickAttributeControllerImpl::setUInt64(const char* channel, int32_t id, uint64_t value,
                                             qverr::Status* status) {
  set(channel, id, value, status);
}

void MtickAttributeControllerImpl::setString(const char* channel, int32_t id, const char* value,
                                             qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    requirePointer(value, 110);
    // The C string is copied first because the conversion and the setter both take ownership of a
    // std::string.
    std::string text(value);
    // For the source aliases an empty name becomes "VAL_NO_SOURCE" before it is stored.
    if (aliases_.isConverted(id)) text = mtickTerminalToSession(id, std::move(text));
    registry_.getPublicAttribute<std::string>(aliases_.toSessionId(id), channel).setValue(std::move(text));
  });
}

void MtickAttributeControllerImpl::setStringList(const char* channel, int32_t id, const char* const* values,
                                                 size_t count, qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    // The items are joined with commas without any terminal conversion. A null array or item
    // raises here, inside the frame.
    std::string joined = joinMtickStringList(values, count);
    registry_.getPublicAttribute<std::string>(aliases_.toSessionId(id), channel).setValue(std::move(joined));
  });
}

void MtickAttributeControllerImpl::getBool(const char* channel, int32_t id, bool* value,
                                           qverr::Status* status) {
  get(channel, id, value, status);
}

void MtickAttributeControllerImpl::getDouble(const char* channel, int32_t id, double* value,
                                             qverr::Status* status) {
  get(channel, id, value, status);
}

void MtickAttributeControllerImpl::getInt32(const char* channel, int32_t id, int32_t* value,
                                            qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    requirePointer(value, 150);
    // The session value is read first and converted back only for a converted alias. For example,
    // 1001 is returned to the library as 1.
    const int32_t sessionValue =
        registry_.getPublicAttribute<int32_t>(aliases_.toSessionId(id), channel).getValue();
    *value = aliases_.isConverted(id) ? mtickTriggerTypeFromSession(id, sessionValue) : sessionValue;
  });
}

void MtickAttributeControllerImpl::getUInt32(const char* channel, int32_t id, uint32_t* value,
                                             qverr::Status* status) {
  get(channel, id, value, status);
}

void MtickAttributeControllerImpl::getUInt64(const char* channel, int32_t id, uint64_t* value,
                                             qverr::Status* status) {
  get(channel, id, value, status);
}

void MtickAttributeControllerImpl::getString(const char* channel, int32_t id, void* receiverContext,
                                             ajelch::MtickStringReceiver receiver, qverr::Status* status) {
  if (skipped(status)) return;
  // Declared outside the frame so that the receiver below still gets it, empty, when the read
  // throws.
  std::string value;
  runMtickOperation(*status, [&] {
    // A null receiver raises here and is also skipped by the check after the frame, so it is never
    // called.
    requirePointer(reinterpret_cast<const void*>(receiver), 240);
    value = registry_.getPublicAttribute<std::string>(aliases_.toSessionId(id), channel).getValue();
    // For example, reading 4872 while the session holds "VAL_NO_SOURCE" hands the library
    // "OnboardClock".
    if (aliases_.isConverted(id)) value = mtickTerminalFromSession(id, std::move(value));
  });
  // The receiver hears of a failed read too: it gets an empty text beside the error.
  if (receiver != nullptr) receiver(receiverContext, value.c_str(), value.size(), status);
}

void MtickAttributeControllerImpl::getStringList(const char* channel, int32_t id, void* receiverContext,
                                                 ajelch::MtickStringListReceiver receiver,
                                                 qverr::Status* status) {
  // When the call is skipped, the receiver is not called at all.
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    requirePointer(reinterpret_cast<const void*>(receiver), 280);
    const std::string value =
        registry_.getPublicAttribute<std::string>(aliases_.toSessionId(id), channel).getValue();
    // The split always yields at least one item, so an empty attribute reaches the receiver as one
    // empty string.
    const std::vector<std::string> items = splitMtickStringList(value);
    // The pointers point into items, which lives until the end of the lambda. They are valid only
    // during the receiver call.
    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    pointers.reserve(items.size());
    lengths.reserve(items.size());
    for (const std::string& item : items) {
      pointers.push_back(item.c_str());
      lengths.push_back(item.size());
    }
    // The receiver reports into its own status. Only a negative code is moved into the caller's
    // status, and a code at or above zero is dropped.
    qverr::Status local;
    receiver(receiverContext, pointers.data(), items.size(), lengths.data(), &local);
    if (local.code < 0) qverr_moveStatus(status, &local);
    // Freed after every call, whether or not it was moved.
    qverr_freeStatus(&local);
  });
}

}  // namespace qvsdo
