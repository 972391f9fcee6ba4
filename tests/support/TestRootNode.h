// Stands in for the scope model's root vertex: a vertex that owns the builders hung below it and
// resolves them in the order they were made.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "midt/BuilderBase.h"
#include "midt/Dependency.h"

namespace qvtest {

class TestRootNode : public midt::Dependency {
 public:
  explicit TestRootNode(std::string name = "Test Root Node") : Dependency(std::move(name)) {}
  // The builders unlink from this vertex before it goes.
  ~TestRootNode() override {
    while (!builders_.empty()) builders_.pop_back();
  }

  // Builds a builder with this vertex as parent and keeps it.
  template <class B, class... Args>
  B& make(Args&&... args) {
    auto builder = std::make_unique<B>(this, std::forward<Args>(args)...);
    B& result = *builder;
    builders_.push_back(std::move(builder));
    return result;
  }

  // Destroys a kept builder early.
  void drop(midt::BuilderInterface& builder) {
    for (auto it = builders_.begin(); it != builders_.end(); ++it) {
      if (it->get() == &builder) {
        builders_.erase(it);
        return;
      }
    }
  }

 private:
  std::vector<std::unique_ptr<midt::BuilderInterface>> builders_;
};

}  // namespace qvtest
