// The synchronization library's attribute access over a scope session's registry: identifiers
// through the alias table, values set and read as a user's set and get through the public API.
#pragma once

#include "ajelch/MtickAttributeController.h"

namespace atat {
// Declared here only, so that the header need not include the registry.
class AttributeRegistry;
}

namespace qvsdo {

class AliasedAttributeMap;

// Each override does nothing when its status is null or negative. Each catches whatever the
// registry or the conversions throw and reports it in the status instead.
class MtickAttributeControllerImpl : public ajelch::MtickAttributeController {
 public:
  // Both belong to the session and outlive the controller.
  MtickAttributeControllerImpl(atat::AttributeRegistry& registry, const AliasedAttributeMap& aliases);

  // Writes false when skipped; a null flag pointer fails.
  void hasAttribute(const char* channel, int32_t id, bool* exists, qverr::Status* status) override;
  void setBool(const char* channel, int32_t id, bool value, qverr::Status* status) override;
  void setDouble(const char* channel, int32_t id, double value, qverr::Status* status) override;
  // Trigger-type values of converted aliases are translated; other ids pass their value unchanged.
  void setInt32(const char* channel, int32_t id, int32_t value, qverr::Status* status) override;
  void setUInt32(const char* channel, int32_t id, uint32_t value, qverr::Status* status) override;
  void setUInt64(const char* channel, int32_t id, uint64_t value, qverr::Status* status) override;
  // The value must not be null. Terminal names of converted aliases are translated, with ""
  // becoming "VAL_NO_SOURCE".
  void setString(const char* channel, int32_t id, const char* value, qverr::Status* status) override;
  // Stored as one string with the items joined by commas.
  void setStringList(const char* channel, int32_t id, const char* const* values, size_t count,
                     qverr::Status* status) override;
  void getBool(const char* channel, int32_t id, bool* value, qverr::Status* status) override;
  void getDouble(const char* channel, int32_t id, double* value, qverr::Status* status) override;
  void getInt32(const char* channel, int32_t id, int32_t* value, qverr::Status* status) override;
  void getUInt32(const char* channel, int32_t id, uint32_t* value, qverr::Status* status) override;
  void getUInt64(const char* channel, int32_t id, uint64_t* value, qverr::Status* status) override;
  // The receiver is called even after a failed read, with empty text, but not when the call is
  // skipped or the receiver is null.
  void getString(const char* channel, int32_t id, void* receiverContext, ajelch::MtickStringReceiver receiver,
                 qverr::Status* status) override;
  // The receiver gets its own status, and only its errors are carried over. The item pointers last
  // only for the call.
  void getStringList(const char* channel, int32_t id, void* receiverContext,
                     ajelch::MtickStringListReceiver receiver, qverr::Status* status) override;

 private:
  // Shared bodies for the plain value types, which need no conversion.
  template <class T>
  void set(const char* channel, int32_t id, T value, qverr::Status* status);
  template <class T>
  void get(const char* channel, int32_t id, T* value, qverr::Status* status);

  atat::AttributeRegistry& registry_;
  const AliasedAttributeMap& aliases_;
};

}  // namespace qvsdo
