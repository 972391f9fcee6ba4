// The typed views of an attribute: the API view and the complete view that policies receive.
#pragma once

#include "iattr/AccessibleInterfaces.h"
#include "iattr/AttributeBaseInterface.h"
#include "iattr/PublicAPIAttributeInterface.h"

namespace iattr {

template <class T>
class APIAttribute : public AttributeBaseInterface, public PublicAPIAttributeInterface<PublicFormT<T>> {
 public:
  using PublicType = PublicFormT<T>;

  virtual T getValue() = 0;
  virtual void setValue(const T& value) = 0;
  virtual T getDesiredValue() const = 0;

 protected:
  // An enumeration takes the 32-bit value as its enumerator, unchecked.
  void publicSetValue(PublicType value) override {
    const T converted = static_cast<T>(std::move(value));
    setValue(converted);
  }
  PublicType publicGetValue() override { return static_cast<PublicType>(getValue()); }
  PublicType publicGetDesiredValue() const override { return static_cast<PublicType>(getDesiredValue()); }
};

template <class T>
class AttributeInterface : public virtual APIAttribute<T>,
                           public virtual AttributeAccessibleInterface<T>,
                           public virtual CoercedReaderAccessibleInterface<T>,
                           public virtual CoercedWriterAccessibleInterface<T>,
                           public virtual DesiredWriterAccessibleInterface<T>,
                           public virtual DefaultInfoInterface<T> {
 public:
  // The API view and the desired reader name the same value.
  using APIAttribute<T>::getDesiredValue;
};

}  // namespace iattr
