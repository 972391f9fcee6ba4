/*
 * Guards one status with a mutex so that threads can store, read, copy and clear an error code
 * with its JSON text. Every method holds the lock for its whole body.
 */
#include "atat/ErrorStore.h"

#include <algorithm>
#include <cstring>

namespace atat {

ErrorStore::~ErrorStore() { qverr_freeStatus(&status_); }

bool ErrorStore::storeError(const qverr::Status& status) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!qverr_setCode(&status_, status.code)) return false;
  // A status without text leaves the JSON the store already held in place.
  if (status.json == nullptr) return true;
  return qverr_setJson(&status_, status.json) != nullptr;
}

bool ErrorStore::retrieveError(qverr::Status& status) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!qverr_setCode(&status, status_.code)) return false;
  if (status_.json == nullptr) return true;
  return qverr_setJson(&status, status_.json) != nullptr;
}

std::string ErrorStore::errorJSON() {
  std::lock_guard<std::mutex> guard(lock_);
  return status_.json != nullptr ? std::string(status_.json) : std::string();
}

size_t ErrorStore::copyErrorJSON(char* buffer, size_t size) {
  std::lock_guard<std::mutex> guard(lock_);
  if (status_.json == nullptr) return 0;
  const size_t needed = std::strlen(status_.json) + 1;
  if (buffer != nullptr && size != 0) {
    // With needed 10 and size 4, three bytes are copied and buffer[3] gets the terminator.
    const size_t count = std::min(needed, size) - 1;
    std::memcpy(buffer, status_.json, count);
    buffer[count] = '\0';
  }
  return needed;
}

void ErrorStore::clearError() {
  std::lock_guard<std::mutex> guard(lock_);
  status_.code = 0;
  // Clearing leaves "{}" rather than null, so copyErrorJSON then returns 3.
  qverr_setJson(&status_, "{}");
}

ErrorStore& processErrorStore() {
  static ErrorStore store;
  return store;
}

}  // namespace atat
