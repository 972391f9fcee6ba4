// The base of every builder: its own vertex, hung below a parent vertex that depends on it.
#pragma once

#include <string>

#include "midt/DependencyEnabled.h"
#include "midt/DependencyOwner.h"

namespace midt {

class BuilderInterface {
 public:
  virtual ~BuilderInterface() = default;
  // The builder's rule.
  virtual void execute() = 0;
};

// Base order matters: the owned edges go before the vertex they touch.
class BuilderBase : public BuilderInterface, public DependencyEnabled, public DependencyOwner {
 public:
  // A null parent leaves the builder unattached.
  BuilderBase(internal::DependencyInterface* parent, std::string name);
  ~BuilderBase() override;

  virtual DependencyEnabled* asDependencyEnabled();

  void postResolve() override;
  void serialize(SerializeVisitorInterface& visitor) override;

 protected:
  // Resolving the builder's vertex runs its rule.
  void resolveOwner() override { execute(); }

 private:
  void linkParent();

  internal::DependencyInterface* parent_;
};

}  // namespace midt
