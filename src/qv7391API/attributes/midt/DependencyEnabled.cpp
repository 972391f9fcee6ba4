/*
 * Builds the owned vertex with this object as its owner, so the vertex's resolve, post-resolve and
 * visit steps call back into this object's hooks.
 */
#include "midt/DependencyEnabled.h"

namespace midt {

DependencyEnabled::DependencyEnabled(std::string name) : vertex_(std::move(name), this) {}

DependencyEnabled::~DependencyEnabled() = default;

const std::string& DependencyEnabled::name() const { return vertex_.name(); }

internal::DependencyInterface* DependencyEnabled::getDependency() { return &vertex_; }

ResolverInterface* DependencyEnabled::asResolver() { return this; }

void DependencyEnabled::serialize(SerializeVisitorInterface&) {}

}  // namespace midt
