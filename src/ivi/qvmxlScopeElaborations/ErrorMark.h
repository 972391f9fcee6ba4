// What the error information held when a call came to one of its steps: a record made after it is
// the call's own, one made before is the user's until Ivi_GetErrorInfo reads it or
// Ivi_ClearErrorInfo clears it, whatever the call does.
#pragma once

#include <string>

#include "ivibinding/IviEngine.h"

namespace qvmxlScopeElaborations {

// The session's error information at the mark: only its primary error is read, the rest of a
// warning's record as well, so that it can come back after a refusal replaced it.
class ErrorMark {
 public:
  explicit ErrorMark(ViSession vi);

  ViSession session() const { return vi_; }
  // Whether an error was recorded before the mark (or the record could not be read): nothing done
  // after it may add to that record, overwrite or clear it.
  bool heldError() const { return primary_ < 0; }
  // Puts back the record of the mark in place of what was recorded since; an error held at the
  // mark is left as it is.
  void restore() const;

 private:
  ViSession vi_;
  ViStatus primary_ = 0;
  ViStatus secondary_ = 0;
  std::string elaboration_;
};

// A question to the engine whose refusal is its answer (is a text a channel name? does the session
// have the attribute?): what the refusal recorded goes again, on the session and on the calling
// thread, while a record made before the question stays. Mark before asking; drop after a refusal.
class ProbeMark {
 public:
  explicit ProbeMark(ViSession vi);

  void dropRefusal() const;

 private:
  ErrorMark session_;
  // The thread's record has no attributes to read it by: it is taken and put back at once.
  ViStatus threadPrimary_ = 0;
  ViStatus threadSecondary_ = 0;
  ViChar threadElaboration_[256] = {};
};

}  // namespace qvmxlScopeElaborations
