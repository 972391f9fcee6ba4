// A vertex of the dependency tree and the edge objects that tie two vertices together.
#pragma once

#include <string>

namespace midt {

class SerializeVisitorInterface;

namespace internal {

class DependencyInterface {
 public:
  virtual ~DependencyInterface() = default;
  virtual void markResolveRequired() = 0;
  virtual void resolve() = 0;
  virtual void serialize(SerializeVisitorInterface& visitor) = 0;
  virtual const std::string& name() const = 0;
  virtual bool hasCycle() = 0;
  virtual void addDependent(DependencyInterface* vertex) = 0;
  virtual void removeDependent(DependencyInterface* vertex) = 0;
  virtual void addDependency(DependencyInterface* vertex) = 0;
  virtual void removeDependency(DependencyInterface* vertex) = 0;

  class BaseDependencyAssociation {
   public:
    BaseDependencyAssociation(DependencyInterface* dependent, DependencyInterface* dependency)
        : dependent_(dependent), dependency_(dependency) {}
    BaseDependencyAssociation(const BaseDependencyAssociation&) = delete;
    BaseDependencyAssociation& operator=(const BaseDependencyAssociation&) = delete;
    virtual ~BaseDependencyAssociation() = default;

    DependencyInterface* dependent() const { return dependent_; }
    DependencyInterface* dependency() const { return dependency_; }

   private:
    DependencyInterface* dependent_;
    DependencyInterface* dependency_;
  };

  // While it exists the dependent stands in the dependency's dependents, so marks flow to it.
  class MarkResolveRequiredAssociation : public BaseDependencyAssociation {
   public:
    MarkResolveRequiredAssociation(DependencyInterface* dependent, DependencyInterface* dependency)
        : BaseDependencyAssociation(dependent, dependency) {
      dependency->addDependent(dependent);
    }
    ~MarkResolveRequiredAssociation() override { dependency()->removeDependent(dependent()); }
  };

  // The complete edge: the dependency also stands in the dependent's dependencies.
  class DependencyAssociation : public MarkResolveRequiredAssociation {
   public:
    DependencyAssociation(DependencyInterface* dependent, DependencyInterface* dependency)
        : MarkResolveRequiredAssociation(dependent, dependency) {
      dependent->addDependency(dependency);
    }
    ~DependencyAssociation() override { dependent()->removeDependency(dependency()); }
  };
};

}  // namespace internal
}  // namespace midt
