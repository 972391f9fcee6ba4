// The synchronization library's typed access to a session's attributes, by the library's own
// identifiers. Every operation reports its failures in the status and never throws.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qverr {
// Only declared; the interface uses pointers to it.
struct Status;
}

namespace ajelch {

using MtickStringReceiver = void (*)(void* context, const char* text, size_t length, qverr::Status* status);
// The n-th length belongs to the n-th item.
using MtickStringListReceiver = void (*)(void* context, const char* const* items, size_t count,
                                         const size_t* lengths, qverr::Status* status);

// `channel` is null or empty for the whole device.
class MtickAttributeController {
 public:
  // Virtual so an implementation such as the function-table adaptor is destroyed correctly through
  // a base pointer.
  virtual ~MtickAttributeController() = default;
  // Answers through exists whether the id is known for the channel.
  virtual void hasAttribute(const char* channel, int32_t id, bool* exists, qverr::Status* status) = 0;
  virtual void setBool(const char* channel, int32_t id, bool value, qverr::Status* status) = 0;
  virtual void setDouble(const char* channel, int32_t id, double value, qverr::Status* status) = 0;
  virtual void setInt32(const char* channel, int32_t id, int32_t value, qverr::Status* status) = 0;
  virtual void setUInt32(const char* channel, int32_t id, uint32_t value, qverr::Status* status) = 0;
  virtual void setUInt64(const char* channel, int32_t id, uint64_t value, qverr::Status* status) = 0;
  virtual void setString(const char* channel, int32_t id, const char* value, qverr::Status* status) = 0;
  // count is the number of entries in values.
  virtual void setStringList(const char* channel, int32_t id, const char* const* values, size_t count,
                             qverr::Status* status) = 0;
  // Each scalar getter writes the value it reads through its pointer.
  virtual void getBool(const char* channel, int32_t id, bool* value, qverr::Status* status) = 0;
  virtual void getDouble(const char* channel, int32_t id, double* value, qverr::Status* status) = 0;
  virtual void getInt32(const char* channel, int32_t id, int32_t* value, qverr::Status* status) = 0;
  virtual void getUInt32(const char* channel, int32_t id, uint32_t* value, qverr::Status* status) = 0;
  virtual void getUInt64(const char* channel, int32_t id, uint64_t* value, qverr::Status* status) = 0;
  // Instead of filling a buffer, the value goes to receiver, which gets receiverContext, the text
  // and its length.
  virtual void getString(const char* channel, int32_t id, void* receiverContext, MtickStringReceiver receiver,
                         qverr::Status* status) = 0;
  // The list reaches receiver as items with a count and one length per item.
  virtual void getStringList(const char* channel, int32_t id, void* receiverContext,
                             MtickStringListReceiver receiver, qverr::Status* status) = 0;
};

}  // namespace ajelch
