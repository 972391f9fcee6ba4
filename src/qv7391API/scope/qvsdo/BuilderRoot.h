// A root of the scope expert's graph: its vertex, and the builders hung below it, owned in the
// order they were added. An optional first builder runs before every other builder of the root.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midt/BuilderBase.h"
#include "midt/Dependency.h"

namespace qvsdo {

class BuilderRoot {
 public:
  explicit BuilderRoot(std::string name);
  BuilderRoot(const BuilderRoot&) = delete;
  BuilderRoot& operator=(const BuilderRoot&) = delete;
  // Deletes the builders in list order, then the first builder, then the vertex.
  ~BuilderRoot();

  // The parent vertex to build this root's builders with.
  midt::Dependency& vertex() { return vertex_; }
  void resolve() { vertex_.resolve(); }
  void markResolveRequired() { vertex_.markResolveRequired(); }

  // Takes the builder; it depends on the first builder when one is set. A null builder, or one
  // that is not a midt::BuilderBase, raises boost::bad_pointer.
  midt::BuilderBase& addBuilder(std::unique_ptr<midt::BuilderInterface> builder);
  // Makes every listed builder, and every one added later, depend on this one.
  midt::BuilderBase& setFirstBuilder(std::unique_ptr<midt::BuilderInterface> builder);

  // Deletes the builders in list order, then the first builder; the vertex stays. For owners whose
  // builders use vertices that go before the root does.
  void deleteBuilders();

  const std::vector<std::unique_ptr<midt::BuilderInterface>>& builders() const { return builders_; }
  midt::BuilderInterface* firstBuilder() const { return firstBuilder_.get(); }

 private:
  midt::Dependency vertex_;
  // A replaced first builder stays until the root goes: listed builders hold edges to it.
  std::vector<std::unique_ptr<midt::BuilderInterface>> replacedFirstBuilders_;
  std::unique_ptr<midt::BuilderInterface> firstBuilder_;
  std::vector<std::unique_ptr<midt::BuilderInterface>> builders_;
};

}  // namespace qvsdo
