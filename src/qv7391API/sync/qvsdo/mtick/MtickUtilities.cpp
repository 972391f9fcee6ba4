/*
 * Implements the library's value conventions. String lists are joined to and split from one
 * comma-separated string. Trigger types are translated between library and session values, and the
 * no-source terminal is translated between "" and session names. Null pointers from the library
 * become raised errors, and exceptions that are not std::exception become a stored software fault.
 */
#include "qvsdo/mtick/MtickUtilities.h"

#include "dsi/builders/InvalidValue.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/mtick/MtickUtilities";
constexpr int32_t kErrorNullPointer = static_cast<int32_t>(0xBFFF003C);

constexpr int32_t kTriggerTypeId = 5145;
constexpr int32_t kSampleClockTimebaseSourceId = 4872;

// Marked noreturn, so the switch below needs no return after its default.
[[noreturn]] void raiseInvalidValue(int32_t line) { dsi::raiseInvalidValue(kFile, line); }

// These are the converted entries of makeMtickAttributeAliases other than the trigger type and the
// timebase source.
bool isSourceAlias(int32_t libraryId) {
  return libraryId == 4886 || libraryId == 5127 || libraryId == 5172 || libraryId == 8545;
}

}  // namespace

std::string joinMtickStringList(const char* const* values, size_t count) {
  // A null array fails even when count is 0, while a non-null array with count 0 gives "".
  if (values == nullptr) qverr_raise(kErrorNullPointer, "((-2147483647L-1)+0x3FFF003CL)", kFile, 18);
  std::string joined;
  for (size_t i = 0; i < count; ++i) {
    if (values[i] == nullptr)
      qverr_raise(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 21);
    // Empty items are kept. For example, {"", "x"} gives ",x", which splitMtickStringList would
    // read back as {"x"}.
    if (i != 0) joined += ',';
    joined += values[i];
  }
  return joined;
}

std::vector<std::string> splitMtickStringList(std::string_view text) {
  std::vector<std::string> items;
  size_t start = 0;
  // Using <= lets the piece after the last comma be examined. Tracing "a,,b," gives "a", skips the
  // empty piece, gives "b", skips the empty tail and stops once start passes the end.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) items.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // So "" or ",," yields one empty item rather than none.
  if (items.empty()) items.emplace_back();
  return items;
}

int32_t mtickTriggerTypeToSession(int32_t libraryId, int32_t libraryValue) {
  if (libraryId != kTriggerTypeId) raiseInvalidValue(155);
  // The library's only accepted trigger type is 2, which becomes the session's 1002.
  if (libraryValue != 2) raiseInvalidValue(134);
  return 1002;  // "Digital"
}

int32_t mtickTriggerTypeFromSession(int32_t libraryId, int32_t sessionValue) {
  if (libraryId != kTriggerTypeId) raiseInvalidValue(191);
  switch (sessionValue) {
    // Both values come back to the library as 1.
    case 1:     // "Edge"
    case 1001:  // "Hysteresis"
      return 1;
    case 5:  // "Video"
      return 6;
    case 6:  // "Immediate"
      return 4;
    case 1002:  // "Digital"
      return 2;
    case 1003:  // "Window"
      return 0;
    case 1004:  // "Software"
      return 5;
    default:
      raiseInvalidValue(122);
  }
}

std::string mtickTerminalToSession(int32_t libraryId, std::string value) {
  // 4872 is not a source alias here, so the timebase source converts only when it is read.
  if (!isSourceAlias(libraryId)) raiseInvalidValue(214);
  if (value.empty()) value = "VAL_NO_SOURCE";
  return value;
}

std::string mtickTerminalFromSession(int32_t libraryId, std::string value) {
  // For the timebase source, an empty name or no source reads as "OnboardClock", while the other
  // sources read no source and immediate as "".
  if (libraryId == kSampleClockTimebaseSourceId) {
    if (value.empty() || value == "VAL_NO_SOURCE") value = "OnboardClock";
  } else if (isSourceAlias(libraryId)) {
    if (value == "VAL_NO_SOURCE" || value == "VAL_IMMEDIATE") value.clear();
  } else {
    raiseInvalidValue(251);
  }
  return value;
}

void requireMtickPointer(const void* pointer, const char* file, int32_t line) {
  if (pointer == nullptr) qverr_raise(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", file, line);
}

void reportUnknownMtickException(qverr::Status& status) {
  qverr_storeError(status, qvapalerr_softwareFault, "qvapalerr_softwareFault", kFile, 300);
}

}  // namespace qvsdo
