// The two vertices of an attribute, Desired and Coerced, and the edge between them.
#pragma once

#include <cstdint>
#include <string>

#include "atat/AttributeLocator.h"
#include "iattr/AttributeBaseInterface.h"
#include "midt/DependencyEnabled.h"
#include "midt/DependencyOwner.h"

namespace midt {
namespace internal {

// Names the vertices: identifier, "@" and channel when there is one, then the suffix.
class KeyHelper {
 public:
  KeyHelper(const AttributeLocator& key) : id_(key.id), channelName_(key.channelName) {}
  static std::string vertexName(const AttributeLocator& key, const char* suffix);

  uint32_t attributeId() const { return id_; }
  const std::string& channelName() const { return channelName_; }

 private:
  uint32_t id_;
  std::string channelName_;
};

class DesiredDependency : public KeyHelper, public DependencyEnabled {
 public:
  DesiredDependency(iattr::DirtyableInterface* attribute, const AttributeLocator& key);
  // Called whenever the attribute becomes dirty.
  virtual void markResolveRequired();

  void postResolve() override;
  void serialize(SerializeVisitorInterface& visitor) override;

 protected:
  void resolveOwner() override {}

 private:
  iattr::DirtyableInterface* attribute_;
};

class CoercedDependency : public KeyHelper, public DependencyEnabled {
 public:
  explicit CoercedDependency(const AttributeLocator& key);

  void postResolve() override {}
  void serialize(SerializeVisitorInterface& visitor) override;

 protected:
  void resolveOwner() override {}
};

}  // namespace internal

class AttributeNodeBase {
 public:
  // A null attribute gives a Desired vertex with no dirty flag to clear.
  AttributeNodeBase(iattr::DirtyableInterface* attribute, const AttributeLocator& key);
  AttributeNodeBase(const AttributeNodeBase&) = delete;
  AttributeNodeBase& operator=(const AttributeNodeBase&) = delete;
  virtual ~AttributeNodeBase();
  virtual void refreshResolveRequired() = 0;

  internal::DesiredDependency& desiredDependency() { return desired_; }
  internal::CoercedDependency& coercedDependency() { return coerced_; }

 private:
  // Member order gives the teardown order: the edge, then Coerced, then Desired.
  internal::DesiredDependency desired_;
  internal::CoercedDependency coerced_;
  DependencyOwner edges_;
};

}  // namespace midt
