// Member definitions of atat::Attribute; included only where it is instantiated.
#pragma once

#include <utility>

#include "atat/Attribute.h"
#include "errors/Exception.h"

namespace atat {

// The default goes into desired and coerced as is, without passing through the range, and
// authorship starts as default.
template <class T>
Attribute<T>::Attribute(uint32_t id, const char* channelName, bool dirty, const T& defaultValue,
                        Range<T>* range, Getter<T>* getter, Setter<T>* setter)
    : id_(id),
      channelName_(channelName != nullptr ? channelName : ""),
      dirty_(dirty),
      default_(defaultValue),
      desired_(defaultValue),
      coerced_(defaultValue),
      range_(range != nullptr ? range : &sharedNullRange<T>()),
      getter_(getter != nullptr ? getter : &sharedNullGetter<T>()),
      setter_(setter != nullptr ? setter : &sharedNullSetter<T>()) {}

template <class T>
AttributeAuthorship Attribute<T>::getAuthorship() const {
  return authorship_;
}

template <class T>
uint32_t Attribute<T>::getId() const {
  return id_;
}

template <class T>
const char* Attribute<T>::getChannelName() const {
  return channelName_.c_str();
}

template <class T>
bool Attribute<T>::isSetInternally() const {
  return authorship_ == kAttributeAuthorshipInternal;
}

template <class T>
bool Attribute<T>::isSetByUser() const {
  return authorship_ == kAttributeAuthorshipUser;
}

template <class T>
void Attribute<T>::setDirty(bool dirty) {
  dirty_ = dirty;
}

template <class T>
bool Attribute<T>::isDirty() const {
  return dirty_;
}

template <class T>
void Attribute<T>::reset() {
  set(default_, kAttributeAuthorshipDefault, true, &Setter<T>::beforeReset, &Setter<T>::afterReset);
}

// Returns coerced_ as left after the getter's update, so an update that calls setCoercedValue is
// seen here.
template <class T>
T Attribute<T>::getValue() {
  getter_->beforeGet(*this);
  getter_->update(*this);
  return coerced_;
}

template <class T>
void Attribute<T>::setValue(const T& value) {
  set(value, kAttributeAuthorshipUser, true, &Setter<T>::beforeSet, &Setter<T>::afterSet);
}

template <class T>
T Attribute<T>::getDesiredValue() const {
  return desired_;
}

template <class T>
iattr::AttributeInterface<T>* Attribute<T>::getAttribute() {
  return this;
}

template <class T>
T Attribute<T>::getCoercedValue() const {
  return coerced_;
}

template <class T>
void Attribute<T>::setCoercedValue(const T& value) {
  // Bypasses the range, the setter hooks and the dirty flag.
  coerced_ = value;
}

// Internal writes run no setter hooks, but are still coerced and marked dirty when the value or
// authorship changes.
template <class T>
void Attribute<T>::setDesiredValue(const T& value) {
  set(value, kAttributeAuthorshipInternal, false, nullptr, nullptr);
}

template <class T>
T Attribute<T>::getDefaultValue() const {
  return default_;
}

// The saved copies let the catch block restore the attribute if coercion or the after hook throws.
template <class T>
void Attribute<T>::set(const T& value, AttributeAuthorship authorship, bool runHooks, Hook before,
                       Hook after) {
  T savedDesired = desired_;
  T savedCoerced = coerced_;
  const AttributeAuthorship savedAuthorship = authorship_;

  // A refusal here leaves the attribute untouched, dirty flag included.
  if (runHooks) (setter_->*before)(*this);

  try {
    // Plain equality: a NaN always differs, -0.0 equals 0.0, letter case counts.
    if (value != desired_ || authorship != authorship_) {
      desired_ = value;
      coerced_ = coerce(value);
      authorship_ = authorship;
      static_cast<iattr::DirtyableInterface&>(*this).setDirty(true);
    }
    // Runs even when nothing changed: a user setting the same value twice still gets afterSet the
    // second time.
    if (runHooks) (setter_->*after)(*this);
  } catch (...) {
    // Whatever was thrown, the attribute must not keep a half-applied value.
    desired_ = std::move(savedDesired);
    coerced_ = std::move(savedCoerced);
    authorship_ = savedAuthorship;
    // After a rollback the flag is set dirty whatever it was before.
    static_cast<iattr::DirtyableInterface&>(*this).setDirty(true);
    throw;
  }
}

// Adds the attribute's id and channel to a range error before rethrowing, so the error names the
// attribute.
template <class T>
T Attribute<T>::coerce(const T& value) {
  try {
    return range_->coerce(value);
  } catch (qverr::ExceptionBase& error) {
    qverr_openOrderedData(error.status()).addAttributeUsage(getId(), getChannelName());
    throw;
  }
}

}  // namespace atat
