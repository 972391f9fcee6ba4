// The value holder behind every attribute: default, desired and coerced value, authorship and
// dirty flag, with a range, a getter and a setter that it does not own.
#pragma once

#include <cstdint>
#include <string>

#include "atat/AttributeValueTypes.h"
#include "atat/Getter.h"
#include "atat/Range.h"
#include "atat/Setter.h"
#include "iattr/AttributeInterface.h"

namespace atat {

template <class T>
class Attribute : public virtual iattr::AttributeInterface<T> {
 public:
  // A null channel name means device-wide (""); null policies mean the shared null policies.
  Attribute(uint32_t id, const char* channelName, bool dirty, const T& defaultValue, Range<T>* range,
            Getter<T>* getter, Setter<T>* setter);
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;
  ~Attribute() override = default;

  virtual AttributeAuthorship getAuthorship() const;

  uint32_t getId() const override;
  const char* getChannelName() const override;
  bool isSetInternally() const override;
  bool isSetByUser() const override;
  void setDirty(bool dirty) override;
  bool isDirty() const override;
  void reset() override;

  T getValue() override;
  void setValue(const T& value) override;
  T getDesiredValue() const override;

  iattr::AttributeInterface<T>* getAttribute() override;
  T getCoercedValue() const override;
  void setCoercedValue(const T& value) override;
  void setDesiredValue(const T& value) override;
  T getDefaultValue() const override;

 private:
  using Hook = void (Setter<T>::*)(iattr::AttributeInterface<T>&);

  void set(const T& value, AttributeAuthorship authorship, bool runHooks, Hook before, Hook after);
  T coerce(const T& value);

  AttributeAuthorship authorship_ = kAttributeAuthorshipDefault;
  uint32_t id_;
  // A copy: callers hand in texts that do not outlive the call.
  std::string channelName_;
  bool dirty_;
  T default_;
  T desired_;
  T coerced_;
  Range<T>* range_;
  Getter<T>* getter_;
  Setter<T>* setter_;
};

#define QV_DECLARE_ATTRIBUTE(T) extern template class Attribute<T>;
QV_ATTRIBUTE_VALUE_TYPES(QV_DECLARE_ATTRIBUTE)
#undef QV_DECLARE_ATTRIBUTE

}  // namespace atat
