/*
 * Gives every kind of API attribute object its shared behaviour on top of the engine's attribute
 * calls. Flag changes read the current flags and write them back changed. A reset checks the
 * flags, resets the attribute in the engine, writes any stored default and then calls any reset
 * callback, in that order. Save and restore record in valuesSaved_ whether a save happened, so a
 * restore without one does nothing. Each method collects its statuses in a StatusChain and stops
 * as soon as chain.add reports false.
 */
#include "plugin/APIAttributeTypeless.h"

#include <cstring>

namespace tarvixcommon {

namespace {

// Attributes the driver keeps to itself: not writable, or not writable by the user.
constexpr ViInt32 kUnresettableFlags = 0x14;
// Registration flags: the first for attributes on the "Channel" capability, the second for all
// others.
constexpr ViInt32 kChannelFlags = 0x4420;
constexpr ViInt32 kSessionFlags = 0x4020;

}  // namespace

ViStatus iAPIAttributeTypeless::addFlags(ViInt32 bits) { return changeFlags(bits, 0); }

ViStatus iAPIAttributeTypeless::removeFlags(ViInt32 bits) { return changeFlags(0, bits); }

// Example: flags 0x5 with set 0x2 and clear 0x4 become 0x3; a bit in both set and clear ends
// cleared, since clear is applied last.
ViStatus iAPIAttributeTypeless::changeFlags(ViInt32 set, ViInt32 clear) {
  StatusChain chain;
  ViInt32 flags = 0;
  if (!chain.add(Ivi_GetAttributeFlags(vi_, id_, &flags))) return chain.result();
  chain.add(Ivi_SetAttributeFlags(vi_, id_, (flags | set) & ~clear));
  return chain.result();
}

ViBoolean iAPIAttributeTypeless::wasSetByUser(ViConstString channelName) {
  return Ivi_AttributeWasSetByUser(vi_, channelName, id_);
}

ViStatus iAPIAttributeTypeless::wasSetByUserOnAnyInstance(ViBoolean* setByUser) {
  *setByUser = 0;
  if (repCap_ == nullptr) {
    *setByUser = wasSetByUser(nullptr);
    return 0;
  }
  // Names are asked for from index 1 until the engine gives none; the first instance the user set
  // ends the search.
  for (ViInt32 index = 1;; ++index) {
    ViConstString name = nullptr;
    const ViStatus status = Ivi_GetNthRepCapName(vi_, repCap_, index, &name);
    if (status < 0) return status;
    if (name == nullptr) return 0;
    if (wasSetByUser(name) != 0) {
      *setByUser = 1;
      return 0;
    }
  }
}

ViStatus iAPIAttributeTypeless::resetInstance(ViConstString channelName, ViInt32 optionFlags) {
  StatusChain chain;
  ViInt32 flags = 0;
  if (!chain.add(Ivi_GetAttributeFlags(vi_, id_, &flags))) return chain.result();
  // A driver-kept attribute is refused and the refusal recorded before the engine reset is tried.
  if ((flags & kUnresettableFlags) != 0) {
    recordStatus(vi_, kErrorAttrNotWritable);
    return kErrorAttrNotWritable;
  }
  if (!chain.add(Ivi_ResetAttribute(vi_, channelName, id_))) return chain.result();
  // The default is written with kOptionDriver added to the caller's options.
  if (hasDefault_ != 0 && !chain.add(writeDefault(channelName, optionFlags | kOptionDriver)))
    return chain.result();
  if (resetCallback_ != nullptr) chain.add(resetCallback_(vi_, channelName, id_));
  return chain.result();
}

ViStatus iAPIAttributeTypeless::resetAllInstances(ViInt32 optionFlags) {
  return forEachInstance([&](ViConstString instance) { return resetInstance(instance, optionFlags); });
}

ViStatus iAPIAttributeTypeless::resetIfNeeded() {
  ViInt32 flags = 0;
  StatusChain chain;
  if (!chain.add(Ivi_GetAttributeFlags(vi_, id_, &flags)) || (flags & kUnresettableFlags) != 0)
    return chain.result();
  ViBoolean setByUser = 0;
  if (!chain.add(wasSetByUserOnAnyInstance(&setByUser))) return chain.result();
  // Only an attribute with a stored default, or one the user set on some instance, is reset, with
  // no option flags.
  if (hasDefault_ != 0 || setByUser != 0) chain.add(resetAllInstances(0));
  return chain.result();
}

ViStatus iAPIAttributeTypeless::saveUserValues(ViInt32 optionFlags) {
  // Any earlier save is dropped first, so a failed check leaves valuesSaved_ at 0 and a later
  // restore does nothing.
  clearSavedValues();
  StatusChain chain;
  ViBoolean setByUser = 0;
  if (!chain.add(wasSetByUserOnAnyInstance(&setByUser))) return chain.result();
  if (setByUser != 0 && !chain.add(saveInstanceValues(optionFlags))) return chain.result();
  // Set even when no instance was user-set; the saved list is then empty.
  valuesSaved_ = 1;
  return chain.result();
}

ViStatus iAPIAttributeTypeless::restoreUserValues(ViInt32 optionFlags, ViBoolean resetWhenUnsaved) {
  if (valuesSaved_ == 0) return 0;
  StatusChain chain;
  ViBoolean setByUser = 0;
  if (!chain.add(wasSetByUserOnAnyInstance(&setByUser))) return chain.result();
  // With an empty list and resetWhenUnsaved at 0, control falls through to restoreInstanceValues,
  // which writes nothing for an empty list.
  if (hasNoSavedValues() != 0) {
    if (setByUser == 0) return chain.result();
    // The user set it since the save: back to its default.
    if (resetWhenUnsaved != 0) {
      chain.add(resetAllInstances(optionFlags));
      return chain.result();
    }
  }
  chain.add(restoreInstanceValues(optionFlags));
  return chain.result();
}

ViStatus iAPIAttributeTypeless::clearSavedValues() {
  valuesSaved_ = 0;
  clearSavedList();
  return 0;
}

ViStatus iAPIAttributeTypeless::setMarked() {
  marked_ = 1;
  return 0;
}

ViInt32 iAPIAttributeTypeless::registrationFlags() {
  // Only an exact match with "Channel" gets the channel flags.
  return repCap_ != nullptr && std::strcmp(repCap_, "Channel") == 0 ? kChannelFlags : kSessionFlags;
}

ViStatus iAPIAttributeTypeless::outOfMemory() {
  recordStatus(vi_, kErrorOutOfMemory);
  return kErrorOutOfMemory;
}

}  // namespace tarvixcommon
