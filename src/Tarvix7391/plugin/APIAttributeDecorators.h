// Kinds that change how an attribute takes part in the session-wide walks: one that keeps "never
// set by the user" across a save and restore, and one that sets others, which a reset only hands
// to the engine.
#pragma once

#include "plugin/APIAttributeGeneric.h"

namespace tarvixcommon {

// Over tAPIAttributeI32 or tAPIAttributeI64; always session-wide. An attribute the user never set
// is saved anyway and restored as the driver's own value (option bit 4), so it stays unset.
template <class T>
class tAPIAttributeAuthFlag : public T {
 public:
  tAPIAttributeAuthFlag(ViSession vi, ViAttr id) : T(vi, id, nullptr) {}

  ViStatus saveUserValues(ViInt32 optionFlags) override {
    if (this->wasSetByUser(nullptr) != 0) {
      const ViStatus status = T::saveUserValues(optionFlags);
      authorship_ = 0;
      return status;
    }
    const ViStatus status = this->saveInstanceValues(optionFlags);
    authorship_ = kOptionDriver;
    return status;
  }

  ViStatus restoreUserValues(ViInt32 optionFlags, ViBoolean resetWhenUnsaved) override {
    if (authorship_ == 0) return T::restoreUserValues(optionFlags, resetWhenUnsaved);
    StatusChain chain;
    ViBoolean setByUser = 0;
    if (!chain.add(this->wasSetByUserOnAnyInstance(&setByUser))) return chain.result();
    if (setByUser != 0 && resetWhenUnsaved == 0) return chain.result();
    // The restored value must reach the driver even when the engine holds it already.
    if (!chain.add(Ivi_InvalidateAttribute(this->vi_, "IVI_ALL_CHANNELS", this->id_))) return chain.result();
    chain.add(this->restoreInstanceValues(optionFlags | authorship_));
    return chain.result();
  }

  ViStatus clearSavedValues() override {
    authorship_ = 0;
    return T::clearSavedValues();
  }

 private:
  ViInt32 authorship_ = 0;
};

// Over tAPIAttributeR64: an attribute whose write sets others. Resetting it is the engine's reset
// alone, and it takes no part in save and restore. It keeps the value last asked of it, which its
// write callback hands over once the write went through: the parts it set may have changed since,
// and a value computed from them may differ or need a configuration the device cannot resolve.
template <class T>
class tAPIAttributeComposite : public T {
 public:
  using T::T;

  ViStatus setDefaultValue(ViReal64 value) override {
    requested_ = value;
    return T::setDefaultValue(value);
  }
  ViStatus resetIfNeeded() override {
    requested_ = this->default_;
    return Ivi_ResetAttribute(this->vi_, nullptr, this->id_);
  }
  ViStatus saveUserValues(ViInt32) override { return 0; }
  ViStatus restoreUserValues(ViInt32, ViBoolean) override { return 0; }

  // The default until a write goes through, and again after a reset of all attributes.
  ViReal64 requested() const { return requested_; }
  void keepRequested(ViReal64 value) { requested_ = value; }

 private:
  ViReal64 requested_ = 0.0;
};

}  // namespace tarvixcommon
