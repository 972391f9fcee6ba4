// The base of every participant of the dependency tree: it owns one vertex whose resolve and
// serialize steps call back into the owner.
#pragma once

#include <string>

#include "midt/Dependency.h"

namespace midt {

class DependencyEnabledInterface {
 public:
  virtual const std::string& name() const = 0;
  // Resolves the owned vertex.
  virtual void resolve() = 0;
  virtual ~DependencyEnabledInterface() = default;
  virtual internal::DependencyInterface* getDependency() = 0;
};

// The owner's hooks, run by its vertex.
class ResolverInterface {
 public:
  virtual void resolve() = 0;
  virtual void postResolve() = 0;
  virtual void serialize(SerializeVisitorInterface& visitor) = 0;
  virtual ~ResolverInterface() = default;
};

namespace internal {

// Both interfaces have an operation `resolve` with different meanings; these two sides give each
// its own overrider, and owners implement the hook under another name.
class DependencyEnabledSide : public DependencyEnabledInterface {
 public:
  void resolve() final { getDependency()->resolve(); }
};

class ResolverSide : public ResolverInterface {
 public:
  void resolve() final { resolveOwner(); }

 protected:
  // The owner's computation.
  virtual void resolveOwner() = 0;
};

}  // namespace internal

class DependencyEnabled : public internal::DependencyEnabledSide, public internal::ResolverSide {
 public:
  class DependencyObject : public Dependency {
   public:
    DependencyObject(std::string name, ResolverInterface* owner)
        : Dependency(std::move(name)), owner_(owner) {}
    void resolveSelf() override { owner_->resolve(); }
    void clearResolveRequired() override {
      owner_->postResolve();
      Dependency::clearResolveRequired();
    }
    void onVisit(SerializeVisitorInterface& visitor) override { owner_->serialize(visitor); }

   private:
    ResolverInterface* owner_;
  };

  explicit DependencyEnabled(std::string name);
  DependencyEnabled(const DependencyEnabled&) = delete;
  DependencyEnabled& operator=(const DependencyEnabled&) = delete;
  ~DependencyEnabled() override;

  const std::string& name() const override;
  internal::DependencyInterface* getDependency() override;
  virtual ResolverInterface* asResolver();

  void serialize(SerializeVisitorInterface& visitor) override;

  DependencyObject& vertex() { return vertex_; }

 private:
  DependencyObject vertex_;
};

}  // namespace midt
