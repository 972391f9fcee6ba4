/*
 * Saves and restores IVI error records. ErrorMark snapshots a session's record, and ProbeMark also
 * snapshots the calling thread's, so a probing call's refusal can be undone.
 */
#include "qvmxlScopeElaborations/ErrorMark.h"

#include "tarvixcommon/SessionStrings.h"

namespace qvmxlScopeElaborations {

namespace {
// Stands for a record that could not be read: taken as an error, it is never touched.
constexpr ViStatus kUnreadable = -1;
}  // namespace

ErrorMark::ErrorMark(ViSession vi) : vi_(vi) {
  if (Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary_) < 0) {
    primary_ = kUnreadable;
    return;
  }
  // 0 means nothing is recorded, and a negative code is a held error that restore never touches.
  // So only a warning's secondary code and elaboration are read.
  if (primary_ <= 0) return;
  qvhtl::String text;
  if (Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrSecondaryError, 0, &secondary_) < 0 ||
      tarvixcommon::getAttributeString(vi, nullptr, qvivi::kAttrErrorElaboration, text) < 0) {
    primary_ = kUnreadable;
    return;
  }
  elaboration_.assign(text.view());
}

void ErrorMark::restore() const {
  if (heldError()) return;
  if (primary_ == 0) {
    Ivi_ClearErrorInfo(vi_);
  } else {
    Ivi_SetErrorInfo(vi_, 1, primary_, secondary_, elaboration_.c_str());
  }
}

ProbeMark::ProbeMark(ViSession vi) : session_(vi) {
  // Reading the thread's record this way takes it, so a nonzero one is set back at once.
  Ivi_GetErrorInfo(0, &threadPrimary_, &threadSecondary_, threadElaboration_);
  if (threadPrimary_ != 0) Ivi_SetErrorInfo(0, 1, threadPrimary_, threadSecondary_, threadElaboration_);
}

void ProbeMark::dropRefusal() const {
  session_.restore();
  // With a thread error recorded before the probe, nothing is written to the thread's record.
  if (threadPrimary_ == 0) {
    Ivi_ClearErrorInfo(0);
  } else if (threadPrimary_ > 0) {
    Ivi_SetErrorInfo(0, 1, threadPrimary_, threadSecondary_, threadElaboration_);
  }
}

}  // namespace qvmxlScopeElaborations
