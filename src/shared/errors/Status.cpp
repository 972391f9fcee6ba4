/*
 * Keeps an error code and a JSON text in a buffer that only the record's reallocate callback sizes
 * and frees. Every write goes through qverr_jsonResetBuffer, which keeps the text NUL-terminated,
 * zeroes the bytes after it and puts 'J' in the last byte. A stored code resets the text to "{}".
 * Cursor writers then append to the root object, and qverr_growJson enlarges the buffer when they
 * run out of room.
 */
#include "errors/Status.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "errors/Json.h"

bool qverr_defaultReallocate(qverr::Status* status, uint32_t size) {
  if (status == nullptr) return false;
  if (size == 0) {
    std::free(status->json);
    status->json = nullptr;
    status->capacity = 0;
    return true;
  }
  if (size <= status->capacity) return true;
  if (size > 0x7FFFFFFFu) return false;
  // The new capacity is at least 512 bytes, and otherwise the next power of two (size 700 gives
  // 1024). The old text is copied before the old buffer is freed, so a failure leaves the record
  // as it was.
  const uint32_t capacity = size <= 512 ? 512u : std::bit_ceil(size);
  char* buffer = static_cast<char*>(std::malloc(capacity));
  if (buffer == nullptr) return false;
  if (qverr_jsonResetBuffer(buffer, capacity, status->json != nullptr ? status->json : "{}") == nullptr) {
    std::free(buffer);
    return false;
  }
  std::free(status->json);
  status->json = buffer;
  status->capacity = capacity;
  return true;
}

void qverr_freeStatus(qverr::Status* status) {
  if (status == nullptr) return;
  status->code = 0;
  if (status->reallocate != nullptr) status->reallocate(status, 0);
}

qverr::Status* qverr_clearStatus(qverr::Status* status) {
  if (status == nullptr) return status;
  status->code = 0;
  // 4 is the least capacity that fits "{}", its terminator and the last byte.
  const bool room = status->capacity >= 4 || (status->reallocate != nullptr && status->reallocate(status, 4));
  if (room && status->json != nullptr) qverr_jsonResetBuffer(status->json, status->capacity, "{}");
  return status;
}

qverr::OwnedStatus::~OwnedStatus() { qverr_freeStatus(&status); }

bool qverr_codeWouldStore(int32_t current, int32_t code) {
  // Example: current 0 takes any nonzero code; current 5 (a warning) takes -1 but not 7; a current
  // error keeps every later code out.
  return (current == 0 && code != 0) || (current > 0 && code < 0);
}

bool qverr_setCode(qverr::Status* status, int32_t code) {
  if (status == nullptr || !qverr_codeWouldStore(status->code, code)) return false;
  status->code = code;
  if (status->json != nullptr) {
    if (status->capacity < 4 && !status->reallocate(status, 4)) return true;
    qverr_jsonResetBuffer(status->json, status->capacity, "{}");
  }
  return true;
}

char* qverr_setJson(qverr::Status* status, const char* text) {
  if (status == nullptr) return nullptr;
  const char* source = text != nullptr ? text : "{}";
  const size_t length = std::strlen(source);
  if (length > 0x7FFFFFFDu) return nullptr;
  // One byte is for the terminator and one more is needed, since qverr_jsonResetBuffer requires
  // the capacity to exceed length plus one.
  const auto needed = static_cast<uint32_t>(length + 2);
  if (status->capacity < needed) {
    if (status->reallocate == nullptr || !status->reallocate(status, needed) || status->capacity < needed ||
        status->json == nullptr) {
      return nullptr;
    }
  }
  return qverr_jsonResetBuffer(status->json, status->capacity, source);
}

char* qverr_jsonResetBuffer(char* buffer, uint32_t capacity, const char* text) {
  if (buffer == nullptr) return nullptr;
  size_t length;
  if (text != nullptr) {
    length = std::strlen(text);
    if (length + 1 >= capacity) return nullptr;
    std::memmove(buffer, text, length + 1);
  } else {
    length = strnlen(buffer, capacity);
    if (length + 1 >= capacity) return nullptr;
  }
  // Example: capacity 8 and "{}" copy bytes 0 to 2, zero bytes 3 to 6 and put 'J' in byte 7; the
  // result points at '}' in byte 1.
  std::memset(buffer + length + 1, 0, capacity - length - 2);
  buffer[capacity - 1] = 'J';
  return length == 0 ? buffer : buffer + length - 1;
}

char* qverr_growJson(char* position, qverr::Status* status) {
  if (position == nullptr || status == nullptr || status->json == nullptr) return nullptr;
  const uint32_t capacity = status->capacity;
  // Example: capacity 512 passes and asks for 1022, which the default callback rounds up to 1024;
  // capacity 0 or 1 wraps around to a huge value and is refused.
  if (static_cast<uint32_t>(2u * capacity - 4u) > 0x7FFFFFFDu) return nullptr;
  const uint32_t request = 2u * capacity - 2u;
  const ptrdiff_t offset = position - status->json;
  if (capacity < request) {
    // A callback that claims success without the room would make the writers loop for ever.
    if (!status->reallocate(status, request) || status->capacity < request || status->json == nullptr) {
      return nullptr;
    }
  }
  if (qverr_jsonFindEnd(status->json) == nullptr) return nullptr;
  return status->json + offset;
}

bool qverr_setCodeWithLocation(qverr::Status* status, int32_t code, const qverr_Location& location) {
  if (!qverr_setCode(status, code)) return false;
  qverr_JsonCursor cursor = qverr_openRoot(*status);
  cursor.addString("file", location.file != nullptr ? location.file : "").addInt("line", location.line);
  if (location.component != nullptr) cursor.addString("component", location.component);
  return true;
}

bool qverr_moveStatus(qverr::Status* destination, qverr::Status* source) {
  if (destination == nullptr || source == nullptr) return false;
  if (!qverr_setCode(destination, source->code)) return false;
  if (destination->reallocate == source->reallocate) {
    // With the same callback, the destination frees its own buffer and takes the source's, which
    // the source gives up. Otherwise the text is copied and the source keeps its buffer. The
    // source keeps its code either way.
    destination->reallocate(destination, 0);
    destination->capacity = source->capacity;
    destination->json = source->json;
    if (source->json != nullptr) {
      source->capacity = 0;
      source->json = nullptr;
    }
  } else if (source->json != nullptr) {
    qverr_setJson(destination, source->json);
  }
  return true;
}
