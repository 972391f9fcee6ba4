// A session attribute that takes part in the dependency tree: the registered wrapper, its two
// vertices, and the recruiter interfaces through which builders' accessors reach it.
#pragma once

#include <memory>
#include <stdexcept>

#include "atat/AttributeRegistry.h"
#include "midt/AttributeNode.h"
#include "midt/AttributeWrapper.h"
#include "midt/InstanceTypes.h"

namespace midt {
namespace internal {

template <class T>
using AttributeOwner = std::unique_ptr<iattr::AttributeInterface<T>>;

// Builds a dirty wrapper and registers it; a failed registration deletes it again.
template <class T>
AttributeOwner<T> makeAttributeWrapper(uint32_t id, const char* channelName,
                                       atat::AttributeRegistry& registry, const T& defaultValue,
                                       atat::Range<T>* range, atat::Getter<T>* getter,
                                       atat::Setter<T>* setter) {
  AttributeOwner<T> wrapper(
      new AttributeWrapper<T>(id, channelName, true, defaultValue, range, getter, setter));
  registry.addAttribute(*wrapper);
  return wrapper;
}

template <class T>
class DependencyNode : public AttributeNode<T> {
 public:
  // Takes the wrapper over only once the node stands; on failure the caller still owns it.
  DependencyNode(AttributeOwner<T>& wrapper, const AttributeLocator& key)
      : AttributeNode<T>(wrapper.get(), key), owned_(std::move(wrapper)) {}
  ~DependencyNode() override { owned_.reset(); }

 private:
  AttributeOwner<T> owned_;
};

}  // namespace internal

template <class T>
class DependencyAttribute : public internal::DependencyNode<T> {
 public:
  // Form with a range.
  DependencyAttribute(uint32_t id, const char* channelName, atat::AttributeRegistry& registry,
                      const T& defaultValue, atat::Range<T>* range, atat::Getter<T>* getter,
                      atat::Setter<T>* setter)
      : DependencyAttribute(
            Pending(registry, internal::makeAttributeWrapper<T>(id, channelName, registry, defaultValue,
                                                                range, getter, setter)),
            id, channelName, registry) {}
  // Form without a range: the shared null range, which refuses a NaN double.
  DependencyAttribute(uint32_t id, const char* channelName, atat::AttributeRegistry& registry,
                      const T& defaultValue, atat::Getter<T>* getter, atat::Setter<T>* setter)
      : DependencyAttribute(id, channelName, registry, defaultValue, nullptr, getter, setter) {}

  ~DependencyAttribute() override {
    try {
      registry_->removeAttribute(*registered_);
    } catch (const std::exception&) {
      // Already gone from the registry: nothing left to withdraw.
    }
  }

 private:
  // A registered wrapper not yet owned by the node: withdrawn from the registry before it is
  // deleted, so the registry never points at a destroyed attribute.
  struct Pending {
    Pending(atat::AttributeRegistry& r, internal::AttributeOwner<T> w) : registry(r), wrapper(std::move(w)) {}
    ~Pending() {
      if (!wrapper) return;
      try {
        registry.removeAttribute(*wrapper);
      } catch (const std::exception&) {
      }
    }
    atat::AttributeRegistry& registry;
    internal::AttributeOwner<T> wrapper;
  };

  DependencyAttribute(Pending&& pending, uint32_t id, const char* channelName,
                      atat::AttributeRegistry& registry)
      : internal::DependencyNode<T>(pending.wrapper,
                                    AttributeLocator{id, channelName != nullptr ? channelName : ""}),
        registry_(&registry) {
    try {
      registered_ = &registry.findAttribute(static_cast<int32_t>(id), channelName);
      dynamic_cast<internal::AttributeWrapper<T>&>(*registered_).desiredVertexLink =
          &this->desiredDependency();
    } catch (...) {
      try {
        registry.removeAttribute(*this->recruitErrorInfo());
      } catch (const std::exception&) {
      }
      throw;
    }
  }

  atat::AttributeRegistry* registry_;
  iattr::AttributeBaseInterface* registered_ = nullptr;
};

}  // namespace midt

#define QV_DECLARE_DEPENDENCY_ATTRIBUTE(T)                                                          \
  extern template class midt::internal::AttributeWrapper<T>;                                        \
  extern template class midt::AttributeNode<T>;                                                     \
  extern template class midt::internal::DependencyNode<T>;                                          \
  extern template class midt::DependencyAttribute<T>;                                               \
  extern template midt::internal::AttributeOwner<T> midt::internal::makeAttributeWrapper<T>(        \
      uint32_t, const char*, atat::AttributeRegistry&, const T&, atat::Range<T>*, atat::Getter<T>*, \
      atat::Setter<T>*);
QV_PUBLIC_VALUE_TYPES(QV_DECLARE_DEPENDENCY_ATTRIBUTE)
QV_DEPENDENCY_ENUM_TYPES(QV_DECLARE_DEPENDENCY_ATTRIBUTE)
#undef QV_DECLARE_DEPENDENCY_ATTRIBUTE
