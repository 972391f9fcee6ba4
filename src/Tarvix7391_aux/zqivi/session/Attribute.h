// One IVI attribute registered for the lifetime of an object.
#pragma once

#include <cstdint>

#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

template <class T>
class AttributeBase {
 public:
  AttributeBase() = default;
  AttributeBase(const AttributeBase&) = delete;
  AttributeBase& operator=(const AttributeBase&) = delete;
  virtual ~AttributeBase() {}
};

// Deletes the attribute from the session when destroyed; that never fails visibly.
template <class T, class ReadCallback, class WriteCallback, class Value>
class Attribute : public AttributeBase<T> {
 public:
  Attribute(int32_t id, IviWrapperInterface& wrapper) : id_(id), wrapper_(wrapper) {}
  ~Attribute() override {
    try {
      wrapper_.deleteAttribute(static_cast<ViAttr>(id_), 0);
    } catch (...) {
    }
  }

 private:
  int32_t id_;
  IviWrapperInterface& wrapper_;
};

using AddrAttribute = Attribute<ViAddr, ReadAttrViAddr_CallbackPtr, WriteAttrViAddr_CallbackPtr, ViAddr>;

}  // namespace zqivi
