// The error information of an IVI session as text, in the two shapes of the IVI error functions:
// the message of one code in a 256-byte buffer, and a session's whole error (primary, secondary,
// elaboration) in the caller's buffer, with a size query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ivibinding/IviEngine.h"

namespace zqivi {

class IviWrapperInterface;
class MxlWrapper;

class ErrorAccessorInterface {
 public:
  virtual ~ErrorAccessorInterface() {}
  // Throws 0xBFFA0058 for a null buffer.
  virtual void errorMessage(int32_t language, ViStatus code, ViChar buffer[256], uint32_t flags) = 0;
  // Size 0 is a size query (buffer and code pointer may be null): the characters needed plus 1, at
  // most 4096. Otherwise 0, the text cut to the buffer. A negative engine status is returned as it
  // is, with nothing written. A null code pointer or buffer with a nonzero size, or a negative size,
  // throws 0xBFFA0058.
  virtual ViStatus getError(int32_t language, IviWrapperInterface& wrapper, bool skipParameterPositions,
                            ViStatus* code, ViInt32 bufferSize, ViChar* buffer, uint32_t flags) = 0;
};

class ErrorAccessor final : public ErrorAccessorInterface {
 public:
  // Where rendered texts go: writes keep one byte for the NUL and take only what fits.
  struct OutputArea {
    char* buffer;
    size_t size;
    size_t written = 0;
    void append(std::string_view text);
  };

  explicit constexpr ErrorAccessor(MxlWrapper& mxl) : mxl_(mxl) {}
  ErrorAccessor(const ErrorAccessor&) = delete;
  ErrorAccessor& operator=(const ErrorAccessor&) = delete;

  void errorMessage(int32_t language, ViStatus code, ViChar buffer[256], uint32_t flags) override;
  ViStatus getError(int32_t language, IviWrapperInterface& wrapper, bool skipParameterPositions,
                    ViStatus* code, ViInt32 bufferSize, ViChar* buffer, uint32_t flags) override;
  // Renders `code` (none for 0) and appends its text.
  void appendDescription(int32_t language, ViStatus code, OutputArea& area, uint32_t flags);

 private:
  MxlWrapper& mxl_;
};

// The library's one instance; it exists before any code runs.
ErrorAccessorInterface& errorAccessor();

}  // namespace zqivi
