// What the session's error information held when an export began: an error recorded before it is
// the user's until Ivi_GetErrorInfo reads it, and nothing the export does may add to it or replace it.
#pragma once

namespace zqivi {

class IviWrapperInterface;

class ErrorMark {
 public:
  // Reads the primary error only; a record that cannot be read counts as an error held.
  explicit ErrorMark(IviWrapperInterface& wrapper);

  bool heldError() const { return heldError_; }

 private:
  bool heldError_ = true;
};

}  // namespace zqivi
