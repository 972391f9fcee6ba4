/*
 * Owns a root's builders and links each listed builder to the current first builder. A builder
 * listed before the first one is set is linked when it is set; one listed afterwards is linked at
 * once. A replaced first builder is kept alive rather than destroyed, and its old edges are not
 * removed.
 */
#include "qvsdo/BuilderRoot.h"

#include <boost/ptr_container/exception.hpp>

namespace qvsdo {

namespace {

// Only midt::BuilderBase objects can be linked. A null or different implementation throws
// boost::bad_pointer carrying the caller's message.
midt::BuilderBase& asBuilderBase(const std::unique_ptr<midt::BuilderInterface>& builder,
                                 const char* message) {
  auto* base = dynamic_cast<midt::BuilderBase*>(builder.get());
  if (base == nullptr) throw boost::bad_pointer(message);
  return *base;
}

}  // namespace

BuilderRoot::BuilderRoot(std::string name) : vertex_(std::move(name)) {}

BuilderRoot::~BuilderRoot() { deleteBuilders(); }

// Destroys the listed builders first, then the current first builder, then the replaced first
// builders.
void BuilderRoot::deleteBuilders() {
  for (auto& builder : builders_) builder.reset();
  builders_.clear();
  firstBuilder_.reset();
  for (auto& builder : replacedFirstBuilders_) builder.reset();
  replacedFirstBuilders_.clear();
}

midt::BuilderBase& BuilderRoot::addBuilder(std::unique_ptr<midt::BuilderInterface> builder) {
  midt::BuilderBase& base = asBuilderBase(builder, "Null pointer in 'push_back()'");
  // The reserve comes before the edge, so push_back cannot fail after the edge is added.
  builders_.reserve(builders_.size() + 1);
  if (firstBuilder_ != nullptr) base.addEdge(base, static_cast<midt::BuilderBase&>(*firstBuilder_));
  builders_.push_back(std::move(builder));
  return base;
}

midt::BuilderBase& BuilderRoot::setFirstBuilder(std::unique_ptr<midt::BuilderInterface> builder) {
  midt::BuilderBase& first = asBuilderBase(builder, "Null pointer in 'setFirstBuilder()'");
  // The old first builder moves to replacedFirstBuilders_ and lives until deleteBuilders runs.
  if (firstBuilder_ != nullptr) {
    replacedFirstBuilders_.reserve(replacedFirstBuilders_.size() + 1);
    replacedFirstBuilders_.push_back(std::move(firstBuilder_));
  }
  firstBuilder_ = std::move(builder);
  // Links every builder already listed to the new first builder. Later builders are linked in
  // addBuilder.
  for (auto& listed : builders_) {
    auto& base = static_cast<midt::BuilderBase&>(*listed);
    base.addEdge(base, first);
  }
  return first;
}

}  // namespace qvsdo
