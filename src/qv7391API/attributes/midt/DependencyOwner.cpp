#include "midt/DependencyOwner.h"

#include "midt/DependencyEnabled.h"

namespace midt {

DependencyOwner::~DependencyOwner() {
  for (auto* edge : edges_) delete edge;
}

void DependencyOwner::addEdge(DependencyEnabledInterface& dependent, DependencyEnabledInterface& dependency) {
  addEdge(dependent.getDependency(), dependency.getDependency());
}

void DependencyOwner::addEdge(internal::DependencyInterface* dependent,
                              internal::DependencyInterface* dependency) {
  // Room first, so that keeping the finished edge cannot fail; a failing half undoes itself.
  if (edges_.size() == edges_.capacity()) edges_.reserve(edges_.empty() ? 1 : 2 * edges_.size());
  edges_.push_back(new internal::DependencyInterface::DependencyAssociation(dependent, dependency));
}

}  // namespace midt
