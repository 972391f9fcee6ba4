/*
 * Tests qvsdo::BuilderRoot, which owns builders hung below its vertex and can hold a first builder
 * that every listed builder depends on. LoggingBuilder writes its runs and its own destruction
 * into a shared log. The tests use that log to check resolve order, refusal of null or
 * non-BuilderBase builders, and deletion order with no edges left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/ptr_container/exception.hpp>
#include <memory>
#include <string>
#include <vector>

#include "RecordingBuilder.h"
#include "midt/ValueNodes.h"
#include "qvsdo/BuilderRoot.h"

namespace {

// Logs its runs, reads a node outside the root, and logs its own deletion.
class LoggingBuilder : public qvtest::RecordingBuilder {
 public:
  // Hangs the builder under the root's vertex and keeps the log for the destructor.
  LoggingBuilder(qvsdo::BuilderRoot& root, std::string name, std::vector<std::string>* log)
      : RecordingBuilder(&root.vertex(), std::move(name), log), log_(log) {}
  ~LoggingBuilder() override { log_->push_back("~" + name()); }

 private:
  std::vector<std::string>* log_;
};

std::unique_ptr<LoggingBuilder> make(qvsdo::BuilderRoot& root, const char* name,
                                     std::vector<std::string>& log) {
  return std::make_unique<LoggingBuilder>(root, name, &log);
}

// True when dependent's vertex lists dependency's vertex among its dependencies; dependency must
// be a midt::BuilderBase, or the dynamic_cast yields null.
bool dependsOn(midt::BuilderBase& dependent, midt::BuilderInterface* dependency) {
  const auto& list = static_cast<midt::Dependency*>(dependent.getDependency())->dependencies();
  auto* vertex = dynamic_cast<midt::BuilderBase*>(dependency)->getDependency();
  return std::find(list.begin(), list.end(), vertex) != list.end();
}

// early is added before the first builder is set and late after, yet both gain an edge to it.
// builders() holds only those two, and resolve runs "clocks" first, then the listed builders in
// order.
TEST(BuilderRoot, TheFirstBuilderRunsBeforeEveryBuilderListedBeforeOrAfterIt) {
  std::vector<std::string> log;
  qvsdo::BuilderRoot root("Commit Root Node");
  EXPECT_EQ(root.vertex().name(), "Commit Root Node");
  midt::BuilderBase& early = root.addBuilder(make(root, "early", log));
  midt::BuilderBase& first = root.setFirstBuilder(make(root, "clocks", log));
  midt::BuilderBase& late = root.addBuilder(make(root, "late", log));
  EXPECT_TRUE(dependsOn(early, &first));
  EXPECT_TRUE(dependsOn(late, &first));
  EXPECT_EQ(root.builders().size(), 2u);
  EXPECT_EQ(root.firstBuilder(), &first);

  root.resolve();
  EXPECT_EQ(log, (std::vector<std::string>{"clocks", "early", "late"}));
}

// Without a first builder, listed builders get no dependencies, whatever the root's name.
TEST(BuilderRoot, RootsWithoutAFirstBuilderAddNoEdgeBetweenBuilders) {
  std::vector<std::string> log;
  for (const char* name : {"Verify Root Node", "Fetch Root Node"}) {
    qvsdo::BuilderRoot root(name);
    midt::BuilderBase& a = root.addBuilder(make(root, "a", log));
    midt::BuilderBase& b = root.addBuilder(make(root, "b", log));
    EXPECT_TRUE(static_cast<midt::Dependency*>(a.getDependency())->dependencies().empty()) << name;
    EXPECT_TRUE(static_cast<midt::Dependency*>(b.getDependency())->dependencies().empty()) << name;
    EXPECT_EQ(root.firstBuilder(), nullptr);
  }
}

// Not a midt::BuilderBase: nothing to hang below the root.
struct BareBuilder : midt::BuilderInterface {
  void execute() override {}
};

// Null is refused with the push_back message of the underlying boost pointer container. A
// BareBuilder is refused with the same exception type. Nothing ends up listed.
TEST(BuilderRoot, NullOrBareBuildersAreRefused) {
  qvsdo::BuilderRoot root("Verify Root Node");
  try {
    root.addBuilder(nullptr);
    FAIL() << "a null builder was taken";
  } catch (const boost::bad_pointer& e) {
    EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
  }
  EXPECT_THROW(root.addBuilder(std::make_unique<BareBuilder>()), boost::bad_pointer);
  EXPECT_THROW(root.setFirstBuilder(nullptr), boost::bad_pointer);
  EXPECT_TRUE(root.builders().empty());
}

// b reads outside and c feeds it, so outside gains edges. Destroying the root deletes a, b and c
// in listing order, then the replacing first builder, then the replaced one. Afterwards outside
// has no edges left.
TEST(BuilderRoot, DestructionDeletesListedBuildersInOrderThenTheFirstAndLeavesNoEdge) {
  std::vector<std::string> log;
  midt::IntermediateNode<double> outside("outside");
  {
    qvsdo::BuilderRoot root("Commit Root Node");
    root.addBuilder(make(root, "a", log));
    static_cast<LoggingBuilder&>(root.addBuilder(make(root, "b", log))).dependOn(outside);
    root.setFirstBuilder(make(root, "first", log));
    static_cast<LoggingBuilder&>(root.addBuilder(make(root, "c", log))).feed(outside);
    // A replaced first builder stays until the root goes: the listed builders depend on it.
    root.setFirstBuilder(make(root, "second", log));
    EXPECT_FALSE(static_cast<midt::Dependency*>(outside.getDependency())->dependents().empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b", "~c", "~second", "~first"}));
  auto* vertex = static_cast<midt::Dependency*>(outside.getDependency());
  EXPECT_TRUE(vertex->dependents().empty());
  EXPECT_TRUE(vertex->dependencies().empty());
}

}  // namespace
