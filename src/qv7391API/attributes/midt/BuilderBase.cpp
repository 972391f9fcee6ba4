/*
 * Gives each builder its own vertex. When a parent is supplied, it adds an owned edge making that
 * parent depend on the builder, so marking the builder marks the parent, and resolving the parent
 * first runs the builder's rule.
 */
#include "midt/BuilderBase.h"

#include "midt/SerializeVisitorInterface.h"

namespace midt {

BuilderBase::BuilderBase(internal::DependencyInterface* parent, std::string name)
    : DependencyEnabled(std::move(name)), parent_(parent) {
  linkParent();
}

BuilderBase::~BuilderBase() = default;

void BuilderBase::linkParent() {
  if (parent_ != nullptr) addEdge(parent_, getDependency());
}

DependencyEnabled* BuilderBase::asDependencyEnabled() { return this; }

void BuilderBase::postResolve() {}

void BuilderBase::serialize(SerializeVisitorInterface& visitor) { visitor.addVertex(name(), 3, ""); }

}  // namespace midt
