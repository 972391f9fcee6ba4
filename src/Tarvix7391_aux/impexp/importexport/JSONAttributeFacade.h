// A document's side of the typed views: one entry of a JSON attribute container. It holds no value of
// its own, so two views of one key see the same value.
#pragma once

#include "impexp/importexport/IviAttributeInterface.h"
#include "impexp/importexport/JSONAttributeContainerInterface.h"

namespace impexp {

template <class T>
class JSONAttributeFacade final : public IviAttributeInterface<T> {
 public:
  // Throws 0xBFFA000C when the container has no entry of the key.
  JSONAttributeFacade(JSONAttributeContainerInterface& container, AttributeKey key);
  JSONAttributeFacade(const JSONAttributeFacade&) = delete;
  JSONAttributeFacade& operator=(const JSONAttributeFacade&) = delete;

  AttributeKey getKey() const override { return key_; }
  std::string getName() const override { return container_.getName(key_); }
  int32_t getType() const override { return container_.getType(key_); }
  bool wasSetByUser() const override { return true; }
  T getValue() const override;
  void setValue(const T& value) override { container_.setValue(key_, value); }

 private:
  JSONAttributeContainerInterface& container_;
  AttributeKey key_;
};

extern template class JSONAttributeFacade<ViInt32>;
extern template class JSONAttributeFacade<ViInt64>;
extern template class JSONAttributeFacade<ViReal64>;
extern template class JSONAttributeFacade<std::string>;
extern template class JSONAttributeFacade<ViAddr>;
extern template class JSONAttributeFacade<ViSession>;
extern template class JSONAttributeFacade<ViBoolean>;

}  // namespace impexp
