// The session's side of the typed views: one attribute of the IVI session on one channel. Reads give
// the desired value through the plug-in; writes go into the session as the user's.
#pragma once

#include <string>

#include "impexp/importexport/GetAttributeHelperInterface.h"
#include "impexp/importexport/IviAttributeInterface.h"
#include "zqivi/IviWrapperInterface.h"

namespace impexp {

template <class T>
class AttributeFacade final : public IviAttributeInterface<T> {
 public:
  // Throws 0xBFFA000C when the session has no such attribute, 0xBFFA0046 when the channel does not
  // fit it (or the engine's error).
  AttributeFacade(zqivi::IviWrapperInterface& wrapper, GetAttributeHelperInterface& helper, AttributeKey key);
  AttributeFacade(const AttributeFacade&) = delete;
  AttributeFacade& operator=(const AttributeFacade&) = delete;

  AttributeKey getKey() const override { return key_; }
  std::string getName() const override;
  int32_t getType() const override;
  bool wasSetByUser() const override;
  T getValue() const override;
  void setValue(const T& value) override;

 private:
  zqivi::IviWrapperInterface& wrapper_;
  GetAttributeHelperInterface& helper_;
  AttributeKey key_;
};

extern template class AttributeFacade<ViInt32>;
extern template class AttributeFacade<ViInt64>;
extern template class AttributeFacade<ViReal64>;
extern template class AttributeFacade<std::string>;
extern template class AttributeFacade<ViAddr>;
extern template class AttributeFacade<ViSession>;
extern template class AttributeFacade<ViBoolean>;

}  // namespace impexp
