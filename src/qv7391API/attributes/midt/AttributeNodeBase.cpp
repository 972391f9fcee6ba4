/*
 * Builds the two vertices that stand for one attribute and ties them with an owned edge that makes
 * Coerced depend on Desired. Both vertex names derive from the attribute's id and channel. The
 * Desired vertex clears the attribute's dirty flag once a resolve completes.
 */
#include "midt/AttributeNodeBase.h"

#include "midt/SerializeVisitorInterface.h"

namespace midt {
namespace internal {

// Worked example: id 12, channel "ch0" and suffix "::Desired" give "12@ch0::Desired"; an empty
// channel gives "12::Desired".
std::string KeyHelper::vertexName(const AttributeLocator& key, const char* suffix) {
  std::string name = std::to_string(key.id);
  if (!key.channelName.empty()) name += "@" + key.channelName;
  name += suffix;
  return name;
}

DesiredDependency::DesiredDependency(iattr::DirtyableInterface* attribute, const AttributeLocator& key)
    : KeyHelper(key), DependencyEnabled(vertexName(key, "::Desired")), attribute_(attribute) {}

// Marks through the owned vertex, so the mark reaches every dependent, including this attribute's
// Coerced vertex.
void DesiredDependency::markResolveRequired() { vertex().markResolveRequired(); }

// Runs from the vertex's clearResolveRequired after every dependency and the owner have resolved,
// so a throw during resolve leaves the flag dirty.
void DesiredDependency::postResolve() {
  if (attribute_ != nullptr) attribute_->setDirty(false);
}

void DesiredDependency::serialize(SerializeVisitorInterface& visitor) {
  visitor.addAttributeVertex(name(), 0, attributeId(), channelName());
}

CoercedDependency::CoercedDependency(const AttributeLocator& key)
    : KeyHelper(key), DependencyEnabled(vertexName(key, "::Coerced")) {}

void CoercedDependency::serialize(SerializeVisitorInterface& visitor) {
  visitor.addAttributeVertex(name(), 1, attributeId(), channelName());
}

}  // namespace internal

AttributeNodeBase::AttributeNodeBase(iattr::DirtyableInterface* attribute, const AttributeLocator& key)
    : desired_(attribute, key), coerced_(key) {
  // A mark on Desired reaches Coerced, and resolving Coerced resolves Desired first.
  edges_.addEdge(coerced_, desired_);
}

AttributeNodeBase::~AttributeNodeBase() = default;

}  // namespace midt
