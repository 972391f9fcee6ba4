// The concrete vertex: resolve-required flag, ordered neighbour lists and the graph walks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midt/DependencyInterface.h"

namespace midt {

class Dependency : public internal::DependencyInterface {
 public:
  explicit Dependency(std::string name);
  Dependency(const Dependency&) = delete;
  Dependency& operator=(const Dependency&) = delete;
  // Does not unlink: every edge must be gone before either of its vertices is destroyed.
  ~Dependency() override;

  void markResolveRequired() override;
  void resolve() override;
  void serialize(SerializeVisitorInterface& visitor) override;
  const std::string& name() const override;
  bool hasCycle() override;
  void addDependent(DependencyInterface* vertex) override;
  void removeDependent(DependencyInterface* vertex) override;
  void addDependency(DependencyInterface* vertex) override;
  void removeDependency(DependencyInterface* vertex) override;

  virtual void setName(std::string name);
  virtual void resolveSelf();
  virtual void clearResolveRequired();
  virtual void onVisit(SerializeVisitorInterface& visitor);
  virtual void visitDependencies(SerializeVisitorInterface& visitor);
  virtual void visitAll(SerializeVisitorInterface& visitor);
  virtual void clearVisitMarks();

  bool isResolveRequired() const { return resolveRequired_; }
  const std::vector<DependencyInterface*>& dependencies() const { return dependencies_; }
  const std::vector<DependencyInterface*>& dependents() const { return dependents_; }

 private:
  [[noreturn]] void raiseCycle() const;

  std::string name_;
  bool resolveRequired_ = true;
  bool visitedByDependencyWalk_ = false;
  bool visitedByFullWalk_ = false;
  int32_t entryCount_ = 0;
  bool cycleFound_ = false;
  // Set while the vertex resolves, so that a cycle is reported instead of recursing without end.
  bool resolving_ = false;
  std::vector<DependencyInterface*> dependencies_;
  std::vector<DependencyInterface*> dependents_;
};

}  // namespace midt
