// Typed views of one attribute, alike for the session's side and a document's side, so that one copy
// step moves a value between any two of them.
#pragma once

#include <cstdint>
#include <string>

#include "impexp/importexport/AttributeKey.h"
#include "ivibinding/IviEngine.h"

namespace impexp {

// IVI type codes; each of the seven value types has a view, the others none.
inline constexpr int32_t kTypeViInt32 = 1;
inline constexpr int32_t kTypeViInt64 = 2;
inline constexpr int32_t kTypeViReal64 = 4;
inline constexpr int32_t kTypeViString = 5;
inline constexpr int32_t kTypeViAddr = 10;
inline constexpr int32_t kTypeViSession = 11;
inline constexpr int32_t kTypeViBoolean = 13;
// The type a view reports when the engine did not report one.
inline constexpr int32_t kTypeUnknown = 14;

class IviAttributeBaseInterface {
 public:
  virtual ~IviAttributeBaseInterface() {}
  virtual AttributeKey getKey() const = 0;
  virtual std::string getName() const = 0;
  virtual int32_t getType() const = 0;
  virtual bool wasSetByUser() const = 0;
};

template <class T>
class IviAttributeInterface : public IviAttributeBaseInterface {
 public:
  virtual T getValue() const = 0;
  virtual void setValue(const T& value) = 0;
};

// Calls `action` with a value of the type the code stands for (a null pointer of it); returns false
// for a code without a view.
template <class Action>
bool visitValueType(int32_t code, Action&& action) {
  switch (code) {
    case kTypeViInt32:
      action(static_cast<ViInt32*>(nullptr));
      return true;
    case kTypeViInt64:
      action(static_cast<ViInt64*>(nullptr));
      return true;
    case kTypeViReal64:
      action(static_cast<ViReal64*>(nullptr));
      return true;
    case kTypeViString:
      action(static_cast<std::string*>(nullptr));
      return true;
    case kTypeViAddr:
      action(static_cast<ViAddr*>(nullptr));
      return true;
    case kTypeViSession:
      action(static_cast<ViSession*>(nullptr));
      return true;
    case kTypeViBoolean:
      action(static_cast<ViBoolean*>(nullptr));
      return true;
    default:
      return false;
  }
}

}  // namespace impexp
