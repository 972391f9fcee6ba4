/*
 * Writes, combines and exports the fixed-size platform status record. setCode decides by the
 * shared precedence rule whether a new code replaces the stored one and, for a full-size record,
 * also records the component, file and line it came from. merge feeds another record through
 * setCode and then takes its extension list. exportTo hands the code to a qverr::Status and adds
 * the file, line and component to that status's JSON.
 */
#include "errors/ApalStatus.h"

#include <cstring>

#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/Memory.h"

namespace nQVAPALS100 {

namespace {

// A path of up to 100 characters is copied whole; a 150-character path keeps characters 0 to 48,
// then "..", then its last 49, which is 100 characters in all.
void storeFile(char (&field)[tStatus::kFileSize], const char* path) {
  const size_t length = std::strlen(path);
  if (length <= static_cast<size_t>(tStatus::kFileSize - 1)) {
    qvapal_copyBounded(field, path, tStatus::kFileSize);
  } else {
    // Keep both ends of a long path: they say the most about where it came from.
    std::memcpy(field, path, 49);
    std::memcpy(field + 49, "..", 2);
    std::memcpy(field + 51, path + length - 49, 49);
    field[100] = '\0';
  }
  field[tStatus::kFileSize - 1] = '\0';
}

}  // namespace

bool tStatus::setCode(int32_t newCode, const char* componentName, const char* fileName, int32_t lineNumber) {
  if (!qverr_codeWouldStore(code, newCode)) return false;
  code = newCode;
  // A record below kFullSize holds only size and code, so nothing past code is written.
  if (!isFull()) return true;
  qvapal_copyBounded(component, componentName != nullptr ? componentName : "", kComponentSize);
  component[kComponentSize - 1] = '\0';
  storeFile(file, fileName != nullptr ? fileName : "");
  extension[0] = nullptr;
  line = lineNumber;
  return true;
}

bool tStatus::merge(const tStatus& other) {
  const bool full = other.isFull();
  if (!setCode(other.code, full ? other.component : "", full ? other.file : "", full ? other.line : 0)) {
    return false;
  }
  if (isFull() && full) {
    for (int i = 0; i < kExtensionCount; ++i) {
      extension[i] = other.extension[i];
      if (other.extension[i] == nullptr) break;
    }
  }
  return true;
}

bool tStatus::exportTo(qverr::Status* status) const {
  // A zero code, or one the status refuses by precedence, exports nothing and counts as success.
  if (code == 0 || !qverr_setCode(status, code)) return true;
  if (!isFull()) return true;
  bool lastOk = true;
  if (file[0] != '\0') {
    if (status->capacity >= 258 || status->reallocate(status, 258)) {
      char* end = qverr_jsonFindEnd(status->json);
      char* p = end != nullptr ? qverr_jsonInsertString(end, "file", file) : nullptr;
      if (p != nullptr) p = qverr_jsonInsertUInt(p, "line", static_cast<uint32_t>(line));
      lastOk = p != nullptr;
    }
  }
  if (component[0] != '\0') {
    if (status->capacity < 258 && !status->reallocate(status, 258)) return false;
    char* end = qverr_jsonFindEnd(status->json);
    if (end == nullptr) return false;
    lastOk = qverr_jsonInsertString(end, "component", component) != nullptr;
  }
  return lastOk;
}

}  // namespace nQVAPALS100
