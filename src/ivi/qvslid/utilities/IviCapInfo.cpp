/*
 * Reads the instance names from the IVI engine once at construction, keeping them in engine order
 * along with a comma-joined list, and answers lookups from that copy. indexOf alone calls the
 * engine again, to coerce a name before matching it, and records any refusal in a mutable flag.
 * Every query gives its invalid answer unless construction finished with a zero status.
 */
#include "qvslid/utilities/IviCapInfo.h"

#include "errors/Status.h"
#include "qvslid/utilities/parserStringUtils.h"

namespace tarvix7391::nQVSIDL100 {

tIviCapInfo::tIviCapInfo(ViSession vi, const char* repCapName, int32_t count)
    : session_(vi), repCapName_(repCapName != nullptr ? repCapName : ""), count_(count < 0 ? 0 : count) {
  // The count is an argument, often the engine's answer: a negative one must not become four
  // billion engine calls.
  qverr::OwnedStatus status;
  // Engine indices start at 1, so index 1 lands at position 0; the first storage failure stops the
  // reads.
  for (int64_t index = 1; index <= count_ && status.status.code >= 0; ++index) {
    ViConstString name = nullptr;
    if (isChannel()) {
      Ivi_GetNthChannelString(session_, static_cast<ViInt32>(index), &name);
    } else {
      Ivi_GetNthRepCapName(session_, repCapName_, static_cast<ViInt32>(index), &name);
    }
    // A null name is skipped and takes no position.
    if (name == nullptr) continue;
    qvhtl::String copy;
    copy.assign(name, status.status);
    names_.pushBack(std::move(copy), status.status);
    if (!allNames_.empty()) allNames_.pushBack(',', status.status);
    allNames_.append(name, status.status);
  }
  // Any nonzero code, not only an error, leaves the table invalid.
  valid_ = status.status.code == 0;
}

bool tIviCapInfo::isChannel() const { return qvslid::equalsNoCase(repCapName_, "channel"); }

int32_t tIviCapInfo::indexOf(const char* name) const {
  if (!valid_) return -1;
  ViConstString coerced = nullptr;
  const ViStatus result = isChannel() ? Ivi_CoerceChannelName(session_, name, &coerced)
                                      : Ivi_CoerceRepCapName(session_, repCapName_, name, &coerced);
  // Any nonzero result, warnings included, marks a refusal.
  if (result != 0) engineRefusedName_ = true;
  if (result != 0 || coerced == nullptr) return -1;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (qvslid::equalsNoCase(names_[i].view(), coerced)) return static_cast<int32_t>(i);
  }
  return -1;
}

const char* tIviCapInfo::nameAt(uint32_t position) const {
  if (!valid_ || position >= names_.size()) return "";
  return names_[position].data();
}

const char* tIviCapInfo::allNames() const { return valid_ ? allNames_.data() : ""; }

int32_t tIviCapInfo::count() const { return valid_ ? count_ : -1; }

}  // namespace tarvix7391::nQVSIDL100
