// Owns edges of the dependency tree; destroying it unlinks them in creation order.
#pragma once

#include <vector>

#include "midt/DependencyInterface.h"

namespace midt {

class DependencyEnabledInterface;

class DependencyOwner {
 public:
  DependencyOwner() = default;
  DependencyOwner(const DependencyOwner&) = delete;
  DependencyOwner& operator=(const DependencyOwner&) = delete;
  virtual ~DependencyOwner();

  // The dependent's vertex depends on the dependency's vertex.
  void addEdge(DependencyEnabledInterface& dependent, DependencyEnabledInterface& dependency);
  void addEdge(internal::DependencyInterface* dependent, internal::DependencyInterface* dependency);

 private:
  std::vector<internal::DependencyInterface::BaseDependencyAssociation*> edges_;
};

}  // namespace midt
