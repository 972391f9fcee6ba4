// The API attribute object of a text attribute: a default text and saved texts, kept whole.
#pragma once

#include <string>
#include <vector>

#include "plugin/APIAttributeTypeless.h"

namespace tarvixcommon {

class tAPIAttributeString : public iAPIAttributeTypeless {
 public:
  using iAPIAttributeTypeless::iAPIAttributeTypeless;

  ViStatus saveInstanceValues(ViInt32 optionFlags) override;
  ViStatus restoreInstanceValues(ViInt32 optionFlags) override;
  ViBoolean hasNoSavedValues() override { return saved_.empty() ? 1 : 0; }
  // Null stores "".
  virtual ViStatus setDefaultValue(ViConstString value);
  virtual ViStatus registerWithCallbacks(ViConstString name, ReadAttrViString_CallbackPtr read,
                                         WriteAttrViString_CallbackPtr write, tAttributeResetCallback reset);
  virtual ViStatus registerWithDefault(ViConstString name, ViConstString value,
                                       ReadAttrViString_CallbackPtr read,
                                       WriteAttrViString_CallbackPtr write);
  virtual ViStatus registerReadOnly(ViConstString name, ReadAttrViString_CallbackPtr read);
  // The engine's buffer rules: a short buffer gets the needed size as a positive status.
  virtual ViStatus getValue(ViConstString channelName, ViInt32 bufferSize, ViChar* value,
                            ViInt32 optionFlags);
  virtual ViStatus setValue(ViConstString channelName, ViConstString value, ViInt32 optionFlags);
  virtual ViStatus setValueOnAllInstances(ViConstString value, ViInt32 optionFlags);

 protected:
  ViStatus writeDefault(ViConstString channelName, ViInt32 optionFlags) override {
    return setValue(channelName, default_.c_str(), optionFlags);
  }
  void clearSavedList() override { saved_.clear(); }

 private:
  ViStatus addToEngine(ViConstString name, ViConstString defaultValue, ReadAttrViString_CallbackPtr read,
                       WriteAttrViString_CallbackPtr write);
  // One instance's whole text.
  ViStatus readWhole(ViConstString channelName, ViInt32 optionFlags, std::string& value);

  std::string default_;
  std::vector<std::string> saved_;
};

}  // namespace tarvixcommon
