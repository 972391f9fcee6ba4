// The table of a session's attributes, ordered by identifier and channel name. It owns none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "atat/AttributeLocator.h"
#include "atat/AttributeValueTypes.h"
#include "iattr/AttributeBaseInterface.h"
#include "iattr/PublicAPIAttributeInterface.h"

namespace atat {

class AttributeRegistry : public virtual iattr::DirtyableInterface {
 public:
  AttributeRegistry(int32_t notFoundCode, int32_t wrongTypeCode, int32_t internalErrorCode);
  AttributeRegistry(const AttributeRegistry&) = delete;
  AttributeRegistry& operator=(const AttributeRegistry&) = delete;
  ~AttributeRegistry() override;

  void setDirty(bool dirty) override;
  bool isDirty() const override;

  void addAttribute(iattr::AttributeBaseInterface& attribute);
  // Removes the entry under the attribute's key, whichever attribute it points to.
  void removeAttribute(iattr::AttributeBaseInterface& attribute);
  // A null channel name is the device-wide "".
  iattr::AttributeBaseInterface& findAttribute(int32_t id, const char* channelName);
  bool hasAttribute(int32_t id, const char* channelName) const;

  // Enumerated attributes answer for int32_t.
  template <class T>
  iattr::PublicAPIAttributeInterface<T>& getPublicAttribute(int32_t id, const char* channelName);

 private:
  struct Entry {
    AttributeLocator key;
    iattr::AttributeBaseInterface* attribute;
  };

  // The first entry whose key does not sort before `key`, and whether it is equal to it.
  std::vector<Entry>::const_iterator search(const AttributeLocator& key, bool& found) const;
  [[noreturn]] void raiseWrongType(int32_t id, const char* channelName) const;

  int32_t notFoundCode_;
  int32_t wrongTypeCode_;
  int32_t internalErrorCode_;
  std::vector<Entry> entries_;
};

template <class T>
iattr::PublicAPIAttributeInterface<T>& AttributeRegistry::getPublicAttribute(int32_t id,
                                                                             const char* channelName) {
  iattr::AttributeBaseInterface& attribute = findAttribute(id, channelName);
  auto* typed = dynamic_cast<iattr::PublicAPIAttributeInterface<T>*>(&attribute);
  if (typed == nullptr) raiseWrongType(id, channelName);
  return *typed;
}

#define QV_DECLARE_GET_PUBLIC_ATTRIBUTE(T)                                                         \
  extern template iattr::PublicAPIAttributeInterface<T>& AttributeRegistry::getPublicAttribute<T>( \
      int32_t, const char*);
QV_PUBLIC_VALUE_TYPES(QV_DECLARE_GET_PUBLIC_ATTRIBUTE)
#undef QV_DECLARE_GET_PUBLIC_ATTRIBUTE

}  // namespace atat
