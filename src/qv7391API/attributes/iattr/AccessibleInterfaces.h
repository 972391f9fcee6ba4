// The views through which accessors and builders of the dependency tree reach an attribute.
#pragma once

#include "iattr/AttributeBaseInterface.h"

namespace iattr {

template <class T>
class AttributeInterface;

template <class T>
class AttributeAccessibleInterface {
 public:
  virtual AttributeInterface<T>* getAttribute() = 0;
  virtual ~AttributeAccessibleInterface() = default;
};

template <class T>
class CoercedReaderAccessibleInterface {
 public:
  virtual T getCoercedValue() const = 0;
  virtual ~CoercedReaderAccessibleInterface() = default;
};

template <class T>
class CoercedWriterAccessibleInterface {
 public:
  virtual void setCoercedValue(const T& value) = 0;
  virtual ~CoercedWriterAccessibleInterface() = default;
};

template <class T>
class DesiredReaderAccessibleInterface {
 public:
  virtual T getDesiredValue() const = 0;
  virtual ~DesiredReaderAccessibleInterface() = default;
};

// A desired writer can also tell who wrote the value last.
template <class T>
class DesiredWriterAccessibleInterface : public DesiredReaderAccessibleInterface<T>,
                                         public virtual AuthorshipInfoInterface {
 public:
  virtual void setDesiredValue(const T& value) = 0;
};

template <class T>
class DefaultInfoInterface {
 public:
  virtual T getDefaultValue() const = 0;
  virtual ~DefaultInfoInterface() = default;
};

}  // namespace iattr
