// Kinds that change how an attribute takes part in the session-wide walks: one that keeps "never
// set by the user" across a save and restore, and one that sets others, which a reset only hands
// to the engine.
#pragma once

#include <memory>
#include <utility>

#include "plugin/APIAttributeGeneric.h"
#include "plugin/ConfigurationSnapshot.h"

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

// Over tAPIAttributeR64: an attribute whose write sets others, its parts. Resetting it is the
// engine's reset alone, and it takes no part in save and restore. It keeps the value last written
// to it. While it stands for its parts it also keeps what they, and the attributes its write read,
// held right after that write (its stamp): once any of them holds something else, set by another
// call or by another road, it no longer stands for them (settleComposite), so that a document never
// holds it in place of parts that changed after it.
template <class T>
class tAPIAttributeComposite : public T {
 public:
  using T::T;

  // What the write callback does with the parts on the next write through the engine.
  enum class Write {
    Parts,  // writes them and stands for them
    Stand,  // leaves them as they are and stands for them: the way back of a configuration
    Alone,  // leaves them and stands for nothing: the value only becomes the engine's
  };

  ViStatus setDefaultValue(ViReal64 value) override {
    requested_ = value;
    return T::setDefaultValue(value);
  }
  ViStatus resetIfNeeded() override {
    requested_ = this->default_;
    stamp_.reset();
    return Ivi_ResetAttribute(this->vi_, nullptr, this->id_);
  }
  ViStatus saveUserValues(ViInt32) override { return 0; }
  ViStatus restoreUserValues(ViInt32, ViBoolean) override { return 0; }

  // The default until a write goes through, and again after a reset of all attributes.
  ViReal64 requested() const { return requested_; }
  // Null while it stands for nothing.
  const tConfigurationSnapshot* stamp() const { return stamp_.get(); }
  // A write that went through; `stamp` null when it stands for nothing.
  void wrote(ViReal64 value, std::unique_ptr<tConfigurationSnapshot> stamp) {
    requested_ = value;
    stamp_ = std::move(stamp);
  }
  // settleComposite on this object, run by the plug-in's copy the object belongs to.
  virtual ViStatus settle(APIAttributeMap& attributes) {
    return settleComposite(this->vi_, attributes, *this);
  }
  Write nextWrite() const { return write_; }
  // Sets `value` through the engine with `optionFlags`, the write callback doing `how`.
  ViStatus writeAs(Write how, ViReal64 value, ViInt32 optionFlags) {
    write_ = how;
    const ViStatus status = this->setValue(nullptr, value, optionFlags);
    write_ = Write::Parts;
    return status;
  }

 private:
  ViReal64 requested_ = 0.0;
  std::unique_ptr<tConfigurationSnapshot> stamp_;
  Write write_ = Write::Parts;
};

}  // namespace tarvixcommon
