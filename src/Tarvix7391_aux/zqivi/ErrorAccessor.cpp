/*
 * Renders IVI error codes as text through the shared MxlWrapper. errorMessage renders one code
 * into a 256-byte buffer. getError reads the session's elaboration and its primary and secondary
 * codes through the wrapper. It then appends their texts, separated by blank lines, into an
 * OutputArea. That area wraps the caller's buffer, or a temporary 4096-byte buffer for a size
 * query. Every text passes through OutputArea::append, which keeps the result NUL-terminated and
 * cut to fit.
 */
#include "zqivi/ErrorAccessor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "errors/Status.h"
#include "platform/HtlString.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"

namespace zqivi {

namespace {

constexpr ViInt32 kElaborationSize = 1024;
constexpr size_t kMessageSize = 256;
constexpr size_t kQueryAreaSize = 4096;
constexpr int32_t kLastParameterPosition = 9;
constexpr std::string_view kSeparator = "\n\n";

[[noreturn]] void nullParameter(int32_t line) {
  raise(static_cast<int32_t>(0xBFFA0058), "(((-2147483647L-1) + 0x3FFA0000L) + 0x58)", "zqivi/ErrorAccessor",
        line, [](qverr_JsonCursor& cursor) { cursor.addComment("Null parameter received."); });
}

// Both objects are constant-initialized, so the accessor's reference to the wrapper is bound
// before any dynamic initialization can call errorAccessor.
constinit MxlWrapper theMxlWrapper;
constinit ErrorAccessor theAccessor(theMxlWrapper);

}  // namespace

void ErrorAccessor::OutputArea::append(std::string_view text) {
  // When there is no room, or only the terminator's byte is left, nothing changes. For example,
  // with size 4, written 0 and text "hello", 3 bytes are copied and the buffer holds "hel".
  if (size == 0 || written + 1 >= size) return;
  const size_t n = std::min(text.size(), size - 1 - written);
  std::memcpy(buffer + written, text.data(), n);
  written += n;
  buffer[written] = '\0';
}

void ErrorAccessor::appendDescription(int32_t language, ViStatus code, OutputArea& area, uint32_t flags) {
  qverr::OwnedStatus status;
  if (code != 0) describeError(status.status, code, "errorCode", "zqivi/ErrorAccessor", 58);
  qvhtl::String text;
  qverr::OwnedStatus translation;
  // Bit 1 is always added to the caller's flags. When rendering fails, a fixed text is appended in
  // place of the description.
  mxl_.translate(status.status, language, flags | 1u, text, translation.status);
  if (translation.status.code < 0) {
    area.append("Could not retrieve error description");
  } else {
    area.append(text.view());
  }
}

void ErrorAccessor::errorMessage(int32_t language, ViStatus code, ViChar buffer[256], uint32_t flags) {
  if (buffer == nullptr) nullParameter(77);
  OutputArea area{buffer, kMessageSize};
  buffer[0] = '\0';
  appendDescription(language, code, area, flags);
}

ViStatus ErrorAccessor::getError(int32_t language, IviWrapperInterface& wrapper, bool skipParameterPositions,
                                 ViStatus* code, ViInt32 bufferSize, ViChar* buffer, uint32_t flags) {
  // A negative size would make the area unbounded: refused like a missing buffer.
  if (bufferSize < 0 || (bufferSize != 0 && (code == nullptr || buffer == nullptr))) nullParameter(89);

  char elaboration[kElaborationSize] = {};
  ViStatus status = wrapper.getAttributeViString(nullptr, qvivi::kAttrErrorElaboration, 0, kElaborationSize,
                                                 elaboration, 1);
  if (status < 0) return status;
  // Keeps the text terminated even when the engine filled every byte.
  elaboration[kElaborationSize - 1] = '\0';

  ViStatus primary = 0;
  ViStatus secondary = 0;
  // A size query reads the codes as two attributes instead of calling getErrorInfo.
  if (bufferSize != 0) {
    status = wrapper.getErrorInfo(&primary, &secondary, nullptr, 1);
  } else {
    status = wrapper.getAttributeViInt32(nullptr, qvivi::kAttrPrimaryError, 0, &primary, 1);
    if (status >= 0)
      status = wrapper.getAttributeViInt32(nullptr, qvivi::kAttrSecondaryError, 0, &secondary, 1);
  }
  if (status < 0) return status;

  std::unique_ptr<char[]> queryArea;
  OutputArea area{buffer, static_cast<size_t>(bufferSize)};
  if (bufferSize == 0) {
    queryArea = std::make_unique<char[]>(kQueryAreaSize);
    area = OutputArea{queryArea.get(), kQueryAreaSize};
  }
  area.buffer[0] = '\0';

  if (primary != 0) appendDescription(language, primary, area, flags);
  if (secondary != 0) {
    bool isParameterPosition = false;
    // This runs only with skipParameterPositions. A secondary code equal to the engine's error for
    // any parameter position from 1 to 9 is left out of the text.
    for (int32_t position = 1; skipParameterPositions && position <= kLastParameterPosition; ++position) {
      if (wrapper.paramPositionError(position, 1) == secondary) {
        isParameterPosition = true;
        break;
      }
    }
    if (!isParameterPosition) {
      if (area.written != 0) area.append(kSeparator);
      appendDescription(language, secondary, area, flags);
    }
  }
  if (elaboration[0] != '\0') {
    if (area.written != 0) area.append(kSeparator);
    area.append(elaboration);
  }
  if (code != nullptr) *code = primary;

  if (bufferSize != 0) return 0;
  // A size query returns the characters written plus one for the terminator. For example, a
  // 30-character text, a 2-character separator and a 10-character elaboration give 43. With a
  // primary code of 0 and nothing written, it returns 0.
  return primary != 0 || area.written != 0 ? static_cast<ViStatus>(area.written + 1) : 0;
}

ErrorAccessorInterface& errorAccessor() { return theAccessor; }

}  // namespace zqivi
