// Steps through the engine's attribute table, stopping only at attributes that export may write and
// import may set again: available, readable and writable by the user, of a type that has a
// document value, and none of the inherent attributes that travel in the option string or govern
// the engine itself.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"

namespace zqivi {
class IviWrapperInterface;
}

namespace impexp {

class IviSessionAttributeEnumerator {
 public:
  static constexpr int32_t kEndIndex = 0x7FFFFFFF;
  static constexpr int32_t kEndId = -1;

  // At the first qualifying attribute, or at the end.
  static IviSessionAttributeEnumerator begin(zqivi::IviWrapperInterface& wrapper);
  static IviSessionAttributeEnumerator end(zqivi::IviWrapperInterface& wrapper) {
    return IviSessionAttributeEnumerator(wrapper, kEndIndex, kEndId);
  }

  // To the next qualifying attribute, or to the end.
  void advance();
  bool atEnd() const { return index_ == kEndIndex; }
  int32_t id() const { return id_; }
  int32_t index() const { return index_; }

  friend bool operator==(const IviSessionAttributeEnumerator&,
                         const IviSessionAttributeEnumerator&) = default;

  static bool qualifies(zqivi::IviWrapperInterface& wrapper, ViAttr id);

 private:
  IviSessionAttributeEnumerator(zqivi::IviWrapperInterface& wrapper, int32_t index, int32_t id)
      : wrapper_(&wrapper), index_(index), id_(id) {}

  zqivi::IviWrapperInterface* wrapper_;
  int32_t index_;
  int32_t id_;
};

}  // namespace impexp
