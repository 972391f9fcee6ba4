// An attribute whose every change marks its Desired vertex in the dependency tree.
#pragma once

#include "atat/Attribute.h"
#include "midt/AttributeNodeBase.h"

namespace midt {
namespace internal {

template <class T>
class AttributeWrapper : public atat::Attribute<T> {
 public:
  AttributeWrapper(uint32_t id, const char* channelName, bool dirty, const T& defaultValue,
                   atat::Range<T>* range, atat::Getter<T>* getter, atat::Setter<T>* setter)
      : atat::Attribute<T>(id, channelName, dirty, defaultValue, range, getter, setter) {}
  ~AttributeWrapper() override = default;

  void setDirty(bool dirty) override {
    // The link is set right after construction, before anything can reach the attribute.
    if (dirty && desiredVertexLink != nullptr) desiredVertexLink->markResolveRequired();
    atat::Attribute<T>::setDirty(dirty);
  }

  DesiredDependency* desiredVertexLink = nullptr;
};

}  // namespace internal
}  // namespace midt
