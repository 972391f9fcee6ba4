// An attribute controller that the synchronization library supplies as a context and a function
// table, offered as the interface.
#pragma once

#include "ajelch/MtickAttributeController.h"

namespace ajelch {

struct AJELAttributeControllerFunctions;

class AJELFunctionsToMtickAttributeControllerAdaptor : public MtickAttributeController {
 public:
  // A null table is reported in the status; the adaptor is still made and calls nothing.
  AJELFunctionsToMtickAttributeControllerAdaptor(void* context,
                                                 const AJELAttributeControllerFunctions* functions,
                                                 qverr::Status* status);

  void hasAttribute(const char* channel, int32_t id, bool* exists, qverr::Status* status) override;
  void setBool(const char* channel, int32_t id, bool value, qverr::Status* status) override;
  void setDouble(const char* channel, int32_t id, double value, qverr::Status* status) override;
  void setInt32(const char* channel, int32_t id, int32_t value, qverr::Status* status) override;
  void setUInt32(const char* channel, int32_t id, uint32_t value, qverr::Status* status) override;
  void setUInt64(const char* channel, int32_t id, uint64_t value, qverr::Status* status) override;
  void setString(const char* channel, int32_t id, const char* value, qverr::Status* status) override;
  void setStringList(const char* channel, int32_t id, const char* const* values, size_t count,
                     qverr::Status* status) override;
  void getBool(const char* channel, int32_t id, bool* value, qverr::Status* status) override;
  void getDouble(const char* channel, int32_t id, double* value, qverr::Status* status) override;
  void getInt32(const char* channel, int32_t id, int32_t* value, qverr::Status* status) override;
  void getUInt32(const char* channel, int32_t id, uint32_t* value, qverr::Status* status) override;
  void getUInt64(const char* channel, int32_t id, uint64_t* value, qverr::Status* status) override;
  void getString(const char* channel, int32_t id, void* receiverContext, MtickStringReceiver receiver,
                 qverr::Status* status) override;
  void getStringList(const char* channel, int32_t id, void* receiverContext, MtickStringListReceiver receiver,
                     qverr::Status* status) override;

 private:
  // Calls the entry with the context, `args` and the status; the result goes to `output` when given.
  template <class Entry, class Output, class... Args>
  void forward(Entry entry, Output* output, qverr::Status* status, Args... args);

  void* context_;
  const AJELAttributeControllerFunctions* functions_;
};

}  // namespace ajelch
