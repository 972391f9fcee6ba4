// What every kind of API attribute object shares: the session, identifier and repeated capability,
// the walk over the instances, flags, authorship, reset and the save and restore of the user's
// values. The kinds keep the values themselves.
#pragma once

#include <new>
#include <vector>

#include "plugin/APIAttribute.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

class iAPIAttributeTypeless : public iAPIAttribute {
 public:
  // `repCap` is not copied: registration passes constant texts. Null for a session-wide attribute.
  iAPIAttributeTypeless(ViSession vi, ViAttr id, ViConstString repCap) : vi_(vi), id_(id), repCap_(repCap) {}

  ViAttr getId() const override { return id_; }
  ViStatus addFlags(ViInt32 bits) override;
  ViStatus removeFlags(ViInt32 bits) override;
  ViBoolean wasSetByUser(ViConstString channelName) override;
  ViStatus wasSetByUserOnAnyInstance(ViBoolean* setByUser) override;
  void setResetCallback(tAttributeResetCallback callback) override { resetCallback_ = callback; }
  ViStatus resetInstance(ViConstString channelName, ViInt32 optionFlags) override;
  ViStatus resetAllInstances(ViInt32 optionFlags) override;
  ViStatus resetIfNeeded() override;
  ViStatus saveUserValues(ViInt32 optionFlags) override;
  ViStatus restoreUserValues(ViInt32 optionFlags, ViBoolean resetWhenUnsaved) override;
  ViStatus clearSavedValues() override;
  ViStatus setMarked() override;

  // Reads every instance's value into the saved list (emptied again on failure).
  virtual ViStatus saveInstanceValues(ViInt32 optionFlags) = 0;
  // Writes the saved values back by position; nothing when none are saved.
  virtual ViStatus restoreInstanceValues(ViInt32 optionFlags) = 0;
  virtual ViBoolean hasNoSavedValues() = 0;
  virtual ViInt32 registrationFlags();

 protected:
  // Calls `step` with each instance name (null once for a session-wide attribute); the first
  // error ends the walk, otherwise the first warning is the result. A failing name lookup ends it.
  template <class Step>
  ViStatus forEachInstance(Step&& step);
  // The value of each instance into `saved` by `read` (instance, value out); any error empties it.
  template <class Value, class Read>
  ViStatus saveEach(std::vector<Value>& saved, Read&& read);
  // The saved values back by position through `write` (instance, value).
  template <class Value, class Write>
  ViStatus restoreEach(const std::vector<Value>& saved, Write&& write);

  // The stored default written to one instance.
  virtual ViStatus writeDefault(ViConstString channelName, ViInt32 optionFlags) = 0;
  virtual void clearSavedList() = 0;
  ViStatus changeFlags(ViInt32 set, ViInt32 clear);
  // Records and returns the status of a list or text that cannot grow.
  ViStatus outOfMemory();

  ViSession vi_;
  ViAttr id_;
  ViConstString repCap_;
  tAttributeResetCallback resetCallback_ = nullptr;
  ViBoolean hasDefault_ = 0;
  ViBoolean valuesSaved_ = 0;
  ViBoolean marked_ = 0;
};

template <class Step>
ViStatus iAPIAttributeTypeless::forEachInstance(Step&& step) {
  if (repCap_ == nullptr) return step(static_cast<ViConstString>(nullptr));
  StatusChain chain;
  for (ViInt32 index = 1;; ++index) {
    ViConstString name = nullptr;
    if (!chain.add(Ivi_GetNthRepCapName(vi_, repCap_, index, &name)) || name == nullptr) break;
    if (!chain.add(step(name))) break;
  }
  return chain.result();
}

template <class Value, class Read>
ViStatus iAPIAttributeTypeless::saveEach(std::vector<Value>& saved, Read&& read) {
  clearSavedValues();
  const ViStatus status = forEachInstance([&](ViConstString instance) {
    Value value{};
    const ViStatus got = read(instance, value);
    if (got < 0) return got;
    try {
      saved.push_back(std::move(value));
    } catch (const std::bad_alloc&) {
      return outOfMemory();
    }
    return got;
  });
  if (status < 0) clearSavedList();
  return status;
}

template <class Value, class Write>
ViStatus iAPIAttributeTypeless::restoreEach(const std::vector<Value>& saved, Write&& write) {
  if (saved.empty()) return 0;
  if (repCap_ == nullptr) return write(static_cast<ViConstString>(nullptr), saved.front());
  StatusChain chain;
  for (size_t i = 0; i < saved.size(); ++i) {
    ViConstString name = nullptr;
    if (!chain.add(Ivi_GetNthRepCapName(vi_, repCap_, static_cast<ViInt32>(i + 1), &name)) || name == nullptr)
      break;
    if (!chain.add(write(name, saved[i]))) break;
  }
  return chain.result();
}

}  // namespace tarvixcommon
