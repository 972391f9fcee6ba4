// The session's view of one attribute it registers with the IVI engine: flags, authorship, reset
// and the save and restore of the user's values. The concrete kinds live beside it.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

// Called after every engine reset of one instance.
typedef ViStatus (*tAttributeResetCallback)(ViSession vi, ViConstString channelName, ViAttr attributeId);

class iAPIAttribute {
 public:
  iAPIAttribute() = default;
  iAPIAttribute(const iAPIAttribute&) = delete;
  iAPIAttribute& operator=(const iAPIAttribute&) = delete;
  virtual ~iAPIAttribute() = default;

  virtual ViAttr getId() const = 0;
  virtual ViStatus addFlags(ViInt32 bits) = 0;
  virtual ViStatus removeFlags(ViInt32 bits) = 0;
  virtual ViBoolean wasSetByUser(ViConstString channelName) = 0;
  virtual ViStatus wasSetByUserOnAnyInstance(ViBoolean* setByUser) = 0;
  virtual void setResetCallback(tAttributeResetCallback callback) = 0;
  virtual ViStatus resetInstance(ViConstString channelName, ViInt32 optionFlags) = 0;
  virtual ViStatus resetAllInstances(ViInt32 optionFlags) = 0;
  virtual ViStatus resetIfNeeded() = 0;
  virtual ViStatus saveUserValues(ViInt32 optionFlags) = 0;
  virtual ViStatus restoreUserValues(ViInt32 optionFlags, ViBoolean resetWhenUnsaved) = 0;
  virtual ViStatus clearSavedValues() = 0;
  virtual ViStatus setMarked() = 0;
};

}  // namespace tarvixcommon
