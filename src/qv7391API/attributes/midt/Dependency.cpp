/*
 * Implements a vertex holding two ordered lists: the vertices it depends on and the vertices that
 * depend on it. Marking spreads a resolve-required flag to all dependents and stops at vertices
 * already marked. Resolving resolves every dependency first, then the vertex itself, then clears
 * the flag; re-entering a vertex while it resolves reports a cycle. Serializing clears visit marks
 * and then reports edges in two walks.
 */
#include "midt/Dependency.h"

#include <algorithm>

#include "errors/Exception.h"
#include "midt/SerializeVisitorInterface.h"

namespace midt {

namespace {

// Removes only the first match, so an edge added twice needs two removals.
void eraseFirst(std::vector<internal::DependencyInterface*>& list, internal::DependencyInterface* vertex) {
  auto it = std::find(list.begin(), list.end(), vertex);
  if (it != list.end()) list.erase(it);
}

}  // namespace

Dependency::Dependency(std::string name) : name_(std::move(name)) {}

Dependency::~Dependency() = default;

void Dependency::markResolveRequired() {
  // Setting the flag before recursing ends the spread at marked vertices, which also keeps a cycle
  // from recursing forever.
  if (resolveRequired_) return;
  resolveRequired_ = true;
  for (size_t i = 0; i < dependents_.size(); ++i) dependents_[i]->markResolveRequired();
}

void Dependency::resolve() {
  // A vertex already resolved returns at once, so a dependency shared by several dependents runs
  // only once per mark.
  if (!resolveRequired_) return;
  if (resolving_) raiseCycle();
  // The guard resets resolving_ even when a dependency or resolveSelf throws, so a later resolve
  // is not taken for a cycle.
  struct Entered {
    bool& flag;
    explicit Entered(bool& f) : flag(f) { flag = true; }
    ~Entered() { flag = false; }
  } entered(resolving_);
  for (size_t i = 0; i < dependencies_.size(); ++i) dependencies_[i]->resolve();
  resolveSelf();
  // Cleared last: on a throw the vertex stays marked and is resolved again next time.
  clearResolveRequired();
}

void Dependency::raiseCycle() const {
  qverr_raise(static_cast<int32_t>(0xBFFA4001), "errorInternalError", "midt/dependency/Dependency", 112,
              [&](qverr_JsonCursor& cursor) {
                cursor.addComment("The dependency tree has a cycle through the vertex \"" + name_ + "\".");
              });
}

void Dependency::serialize(SerializeVisitorInterface& visitor) {
  // Both walks rely on every mark being cleared first, or vertices seen in an earlier serialize
  // would be skipped.
  clearVisitMarks();
  visitDependencies(visitor);
  visitAll(visitor);
}

const std::string& Dependency::name() const { return name_; }

bool Dependency::hasCycle() {
  if (entryCount_ == 2) return true;
  ++entryCount_;
  for (size_t i = 0; i < dependencies_.size() && !cycleFound_; ++i)
    cycleFound_ = dependencies_[i]->hasCycle();
  entryCount_ = 0;
  return cycleFound_;
}

void Dependency::addDependent(DependencyInterface* vertex) { dependents_.push_back(vertex); }

void Dependency::removeDependent(DependencyInterface* vertex) { eraseFirst(dependents_, vertex); }

void Dependency::addDependency(DependencyInterface* vertex) { dependencies_.push_back(vertex); }

void Dependency::removeDependency(DependencyInterface* vertex) { eraseFirst(dependencies_, vertex); }

void Dependency::setName(std::string name) { name_ = std::move(name); }

void Dependency::resolveSelf() {}

void Dependency::clearResolveRequired() { resolveRequired_ = false; }

void Dependency::onVisit(SerializeVisitorInterface&) {}

namespace {
// The walks below need the concrete vertex; every vertex of the tree is one.
Dependency* concrete(internal::DependencyInterface* vertex) { return dynamic_cast<Dependency*>(vertex); }
}  // namespace

void Dependency::clearVisitMarks() {
  // An unmarked vertex ends the spread, so this touches only the region a previous serialize
  // reached.
  if (!visitedByDependencyWalk_ && !visitedByFullWalk_) return;
  visitedByDependencyWalk_ = false;
  visitedByFullWalk_ = false;
  for (size_t i = 0; i < dependents_.size(); ++i)
    if (Dependency* v = concrete(dependents_[i])) v->clearVisitMarks();
  for (size_t i = 0; i < dependencies_.size(); ++i)
    if (Dependency* v = concrete(dependencies_[i])) v->clearVisitMarks();
}

// First walk: reports every edge of each vertex it reaches, dependents with kind 1 and
// dependencies with kind 0, but recurses only into dependencies.
void Dependency::visitDependencies(SerializeVisitorInterface& visitor) {
  if (visitedByDependencyWalk_) return;
  onVisit(visitor);
  visitedByDependencyWalk_ = true;
  for (size_t i = 0; i < dependents_.size(); ++i) visitor.addEdge(name_, dependents_[i]->name(), 1);
  for (size_t i = 0; i < dependencies_.size(); ++i) {
    visitor.addEdge(name_, dependencies_[i]->name(), 0);
    if (Dependency* v = concrete(dependencies_[i])) v->visitDependencies(visitor);
  }
}

// Second walk: recurses in both directions to reach everything connected. Vertices the first walk
// saw get no second onVisit and no repeated edges; the rest report all their edges with kind 3.
void Dependency::visitAll(SerializeVisitorInterface& visitor) {
  if (visitedByFullWalk_) return;
  visitedByFullWalk_ = true;
  if (!visitedByDependencyWalk_) onVisit(visitor);
  for (size_t i = 0; i < dependents_.size(); ++i) {
    if (!visitedByDependencyWalk_) visitor.addEdge(name_, dependents_[i]->name(), 3);
    if (Dependency* v = concrete(dependents_[i])) v->visitAll(visitor);
  }
  for (size_t i = 0; i < dependencies_.size(); ++i) {
    if (!visitedByDependencyWalk_) visitor.addEdge(name_, dependencies_[i]->name(), 3);
    if (Dependency* v = concrete(dependencies_[i])) v->visitAll(visitor);
  }
}

}  // namespace midt
