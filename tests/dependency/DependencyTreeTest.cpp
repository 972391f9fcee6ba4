/*
 * Tests the core dependency graph: named vertices, edges owned by DependencyOwner or by the
 * participants that link them, marks that spread from a changed vertex to its dependents and the
 * root, and resolve passes. A pass runs each marked builder once, inputs first, and stops at the
 * first failure, leaving the rest marked. RecordingBuilder appends its name to a shared Log when
 * it runs, so the order of runs can be compared. Cycle detection, and the Graphviz text produced
 * by Serializer with its naming and escaping, complete the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingBuilder.h"
#include "TestRootNode.h"
#include "errors/Exception.h"
#include "midt/AttributeNodeBase.h"
#include "midt/Serializer.h"

namespace {

using qvtest::RecordingBuilder;
using qvtest::TestRootNode;
using Log = std::vector<std::string>;

// Starts dirty, as a newly built attribute does. The test reads `dirty` directly to see whether
// resolve cleared it.
class FlagAttribute : public iattr::DirtyableInterface {
 public:
  void setDirty(bool dirty) override { this->dirty = dirty; }
  bool isDirty() const override { return dirty; }
  bool dirty = true;
};

// refreshResolveRequired does nothing, so the vertex marks change only where the test sets them.
class PlainNode : public midt::AttributeNodeBase {
 public:
  using AttributeNodeBase::AttributeNodeBase;
  void refreshResolveRequired() override {}
};

bool isMarked(midt::DependencyEnabled& participant) { return participant.vertex().isResolveRequired(); }

// An empty channel drops the "@" part, and ids print unsigned: 0x80000001 prints as 2147483649,
// not as a negative number.
TEST(DependencyTree, AttributeVertexNames) {
  struct Case {
    AttributeLocator key;
    const char* desired;
    const char* coerced;
  };
  const Case cases[] = {
      {{1150001, "0"}, "1150001@0::Desired", "1150001@0::Coerced"},
      {{1250012, ""}, "1250012::Desired", "1250012::Coerced"},
      {{0x80000001u, "Ch1"}, "2147483649@Ch1::Desired", "2147483649@Ch1::Coerced"},
  };
  for (const Case& c : cases) {
    FlagAttribute attribute;
    PlainNode node(&attribute, c.key);
    EXPECT_EQ(node.desiredDependency().name(), c.desired);
    EXPECT_EQ(node.coercedDependency().name(), c.coerced);
  }
}

// Edges name vertices that must outlive them: every participant below is built after the
// participants it links to, so that it goes first.
TEST(DependencyTree, FirstResolveRunsEachBuilderOnceInputsFirst) {
  // Declared before root, so these inputs outlive the builders that root owns.
  Log log;
  RecordingBuilder in1(nullptr, "in1", &log), in2(nullptr, "in2", &log);
  TestRootNode root;
  root.make<RecordingBuilder>("A", &log);
  auto& b = root.make<RecordingBuilder>("B", &log);
  b.dependOn(in2);
  b.dependOn(in1);

  root.resolve();
  // Root runs its builders in the order they were made. B's inputs run first, in the order
  // dependOn linked them (in2, then in1).
  EXPECT_EQ(log, (Log{"A", "in2", "in1", "B"}));
  EXPECT_FALSE(root.isResolveRequired());

  log.clear();
  root.resolve();
  EXPECT_TRUE(log.empty());
}

// Shared is an input of both left and right, yet each pass runs it only once.
TEST(DependencyTree, DiamondRunsSharedInputOnce) {
  Log log;
  RecordingBuilder shared(nullptr, "shared", &log);
  RecordingBuilder left(nullptr, "left", &log), right(nullptr, "right", &log);
  left.dependOn(shared);
  right.dependOn(shared);
  TestRootNode root;
  auto& top = root.make<RecordingBuilder>("top", &log);
  top.dependOn(left);
  top.dependOn(right);

  root.resolve();
  EXPECT_EQ(log, (Log{"shared", "left", "right", "top"}));

  // A change of the shared input reaches both sides and the top, once each.
  log.clear();
  shared.vertex().markResolveRequired();
  root.resolve();
  EXPECT_EQ(log, (Log{"shared", "left", "right", "top"}));
  EXPECT_FALSE(root.hasCycle());
}

// The pass stops at the failing builder, so reader and untouched never run. All three stay marked
// while first is cleared. The rerun runs only the marked builders and skips first.
TEST(DependencyTree, FailedBuilderStaysMarkedAndRerunsAlone) {
  Log log;
  TestRootNode root;
  auto& first = root.make<RecordingBuilder>("first", &log);
  auto& failing = root.make<RecordingBuilder>("failing", &log);
  auto& reader = root.make<RecordingBuilder>("reader", &log);
  auto& untouched = root.make<RecordingBuilder>("untouched", &log);
  reader.dependOn(failing);
  failing.fail = true;

  EXPECT_THROW(root.resolve(), std::runtime_error);
  EXPECT_EQ(log, (Log{"first", "failing"}));
  EXPECT_FALSE(isMarked(first));
  EXPECT_TRUE(isMarked(failing));
  EXPECT_TRUE(isMarked(reader));
  EXPECT_TRUE(isMarked(untouched));
  EXPECT_TRUE(root.isResolveRequired());

  log.clear();
  failing.fail = false;
  root.resolve();
  EXPECT_EQ(log, (Log{"failing", "reader", "untouched"}));
}

// The coercer reads Desired and writes Coerced, and the reader reads Coerced, so a mark on Desired
// reaches both builders through the Coerced vertex.
TEST(DependencyTree, DesiredVertexCarriesTheDirtyFlag) {
  Log log;
  FlagAttribute attribute;
  PlainNode node(&attribute, {1150001, "0"});
  TestRootNode root;
  auto& coercer = root.make<RecordingBuilder>("coercer", &log);
  auto& reader = root.make<RecordingBuilder>("reader", &log);
  coercer.dependOn(node.desiredDependency());
  coercer.feed(node.coercedDependency());
  reader.dependOn(node.coercedDependency());

  root.resolve();
  EXPECT_EQ(log, (Log{"coercer", "reader"}));
  EXPECT_FALSE(attribute.dirty);

  // Marking Desired reaches Coerced, the coercer, the reader and the root.
  log.clear();
  attribute.dirty = true;
  node.desiredDependency().markResolveRequired();
  EXPECT_TRUE(isMarked(node.coercedDependency()));
  EXPECT_TRUE(isMarked(coercer));
  EXPECT_TRUE(isMarked(reader));
  EXPECT_TRUE(root.isResolveRequired());
  root.resolve();
  EXPECT_EQ(log, (Log{"coercer", "reader"}));
  EXPECT_FALSE(attribute.dirty);
}

// After the drop, marking the input runs only the input, since nothing depends on it any more.
TEST(DependencyTree, DestroyedBuilderLeavesNoEdge) {
  Log log;
  TestRootNode root;
  auto& input = root.make<RecordingBuilder>("input", &log);
  auto& output = root.make<RecordingBuilder>("output", &log);
  auto& doomed = root.make<RecordingBuilder>("doomed", &log);
  doomed.dependOn(input);
  doomed.feed(output);
  const auto* doomedVertex = doomed.getDependency();

  root.drop(doomed);
  // True when the dropped builder's vertex still appears in the given edge list.
  auto lists = [&](const std::vector<midt::internal::DependencyInterface*>& list) {
    return std::find(list.begin(), list.end(), doomedVertex) != list.end();
  };
  EXPECT_FALSE(lists(root.dependencies()));
  EXPECT_FALSE(lists(input.vertex().dependents()));
  EXPECT_FALSE(lists(output.vertex().dependencies()));

  root.resolve();
  log.clear();
  input.vertex().markResolveRequired();
  root.resolve();
  EXPECT_EQ(log, (Log{"input"}));
}

// Edges made through a DependencyOwner disappear when the owner is destroyed, which empties the
// lists checked after the block.
TEST(DependencyTree, HasCycle) {
  midt::Dependency a("a"), b("b"), self("self");
  {
    midt::DependencyOwner edges;
    edges.addEdge(&a, &b);
    EXPECT_FALSE(a.hasCycle());
    edges.addEdge(&b, &a);
    EXPECT_TRUE(a.hasCycle());
    EXPECT_TRUE(a.hasCycle());  // remembered
    edges.addEdge(&self, &self);
    EXPECT_TRUE(self.hasCycle());
  }
  EXPECT_TRUE(a.dependencies().empty());
  EXPECT_TRUE(self.dependents().empty());
}

// Resolve must raise an internal error instead of recursing without end, and no builder runs. The
// error text carries the vertex name with its quotes escaped.
TEST(DependencyTree, ResolvingACycleRaisesInsteadOfRecursing) {
  // The walk re-enters b, the first vertex of the cycle it met.
  Log log;
  TestRootNode root;
  auto& b = root.make<RecordingBuilder>("b \"x\"", &log);
  auto& a = root.make<RecordingBuilder>("a", &log);
  a.dependOn(b);
  {
    midt::DependencyOwner closing;
    closing.addEdge(b, a);
    try {
      root.resolve();
      FAIL() << "no error";
    } catch (const qverr::Exception& error) {
      EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA4001));
      const std::string json = error.json();
      EXPECT_NE(json.find("\"errorInternalError\""), std::string::npos) << json;
      EXPECT_NE(json.find("b \\\"x\\\""), std::string::npos) << json;
    }
    EXPECT_TRUE(log.empty());
  }
  // The failed walk leaves no vertex stuck: once the cycle is gone, the graph resolves.
  root.resolve();
  EXPECT_EQ(log, (Log{"b \"x\"", "a"}));
}

// Prints attribute ids in decimal; no other naming function is set.
midt::SerializerNaming decimalNaming() {
  midt::SerializerNaming naming;
  naming.attributeName = [](uint32_t id) { return std::to_string(id); };
  return naming;
}

// Root-to-builder and builder-to-attribute edges print green, and the builder-to-root edge prints
// black. Desired vertices get a dashed style. Serializing the same graph twice gives identical
// text, and hiding edge kind 1 removes every black edge.
TEST(DependencyTree, GraphvizText) {
  Log log;
  FlagAttribute attribute;
  PlainNode node(&attribute, {1150001, "0"});
  TestRootNode root("Verify Root Node");
  auto& builder = root.make<RecordingBuilder>("Builder", &log);
  builder.dependOn(node.coercedDependency());

  midt::Serializer first(decimalNaming());
  root.serialize(first);
  const std::string text = first.document();
  EXPECT_EQ(text.rfind("digraph dependency_tree {\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");
  for (const char* line : {
           "   \"Verify Root Node\"->\"Builder\" [color=\"green\"];\n",
           "   \"Builder\"->\"Verify Root Node\" [color=\"black\"];\n",
           "   \"Builder\" [shape=box,];\n",
           "   \"Builder\"->\"1150001@0::Coerced\" [color=\"green\"];\n",
           "   \"1150001@0::Coerced\" [label=\"1150001@0\",shape=ellipse,];\n",
           "   \"1150001@0::Desired\" [label=\"1150001@0\",shape=ellipse,style=dashed,];\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }

  midt::Serializer second(decimalNaming());
  root.serialize(second);
  EXPECT_EQ(second.document(), text);

  midt::SerializerNaming hiding = decimalNaming();
  hiding.hiddenEdgeKinds = {1};
  midt::Serializer hidden(hiding);
  root.serialize(hidden);
  EXPECT_EQ(hidden.document().find("black"), std::string::npos);
}

// Quotes and backslashes in names and labels are escaped. Edge kind 7 gets an empty color.
TEST(DependencyTree, GraphvizEscapesQuotesAndBackslashes) {
  midt::Serializer serializer(decimalNaming());
  serializer.addEdge("a\"b", "c\\d", 7);
  serializer.addAttributeVertex("x::Desired", 0, 5, "ch\"1");
  EXPECT_EQ(serializer.document(),
            "digraph dependency_tree {\n"
            "   \"a\\\"b\"->\"c\\\\d\" [color=\"\"];\n"
            "   \"x::Desired\" [label=\"5@ch\\\"1\",shape=ellipse,style=dashed,];\n"
            "}\n");
}

// The vertex kind decides whether naming is needed: kind 1 calls the missing attributeName and
// throws, while kind 3 prints a plain box without it.
TEST(DependencyTree, MissingNamingFunctionRaises) {
  midt::Serializer serializer(midt::SerializerNaming{});
  EXPECT_THROW(serializer.addAttributeVertex("x", 1, 5, ""), boost::bad_function_call);
  serializer.addAttributeVertex("y", 3, 5, "");  // no naming needed
  EXPECT_NE(serializer.document().find("\"y\" [shape=box,];"), std::string::npos);
}

}  // namespace
