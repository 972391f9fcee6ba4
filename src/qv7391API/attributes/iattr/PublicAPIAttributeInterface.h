// The view of an attribute that the exported get and set operations use.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace iattr {

// The form in which a value type crosses the exported interface: enumerations travel as
// 32-bit signed integers, every other type as itself.
template <class T>
struct PublicForm {
  using type = std::conditional_t<std::is_enum_v<T>, int32_t, T>;
};
template <class T>
using PublicFormT = typename PublicForm<T>::type;

// The operations are forwarders to protected slots, so that an enumerated attribute can offer
// this interface over `int` beside its own operations of the same names typed by the enumeration.
template <class P>
class PublicAPIAttributeInterface {
 public:
  virtual ~PublicAPIAttributeInterface() = default;

  void setValue(P value) { publicSetValue(std::move(value)); }
  P getValue() { return publicGetValue(); }
  P getDesiredValue() const { return publicGetDesiredValue(); }

 protected:
  virtual void publicSetValue(P value) = 0;
  virtual P publicGetValue() = 0;
  virtual P publicGetDesiredValue() const = 0;
};

}  // namespace iattr
