/*
 * Tests the builders that sit between attribute vertices and output nodes of the dependency graph:
 * a choice builder that checks a desired value against a list, a default enforcer, a constant
 * writer, a rule adapter and function builders. Each test builds a small graph through
 * TestRootNode::make, sets a value through the attribute's error-info wrapper, and calls resolve.
 * It then reads the output node, or turns the raised qverr::Exception into JSON with errorOf and
 * checks its fragments with expectInOrder. The last tests inject allocation failures or destroy
 * builders, then count the edges left on each vertex to prove that nothing stays linked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DependencyDoubles.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "dsi/builders/ContainsWithinTolerance.h"
#include "dsi/builders/VectorChoiceBuilder.h"
#include "errors/Exception.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "midt/builders/DefaultEnforcerBuilder.h"
#include "midt/builders/FunctionBuilders.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/ConstBuilder.h"

namespace {

using qvtest::TestReader;
using qvtest::TestRootNode;

constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);

// Each call builds a fresh registry, so the attribute keys of one graph never collide with those
// of another graph in the same test.
atat::AttributeRegistry makeRegistry() {
  return atat::AttributeRegistry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                 static_cast<int32_t>(0xBFFA4001));
}

// After a refused resolve the builder keeps this flag, and the next resolve runs it again.
bool marked(midt::DependencyEnabledInterface& participant) {
  return static_cast<midt::Dependency*>(participant.getDependency())->isResolveRequired();
}

// Runs `resolve` and returns the description of the error it raises ("" when none).
template <class F>
std::string errorOf(F&& resolve, int32_t* code = nullptr) {
  // Only qverr::Exception is caught, so any other exception type reaches the test. On success
  // `code` is left as it was, which is why callers start it at 0.
  try {
    resolve();
  } catch (const qverr::Exception& error) {
    if (code != nullptr) *code = error.code();
    return error.json();
  }
  return "";
}

// Each fragment occurs, in the order given.
void expectInOrder(const std::string& json, std::initializer_list<std::string> fragments) {
  // Each search starts just past the previous match, so fragments must appear in order and may not
  // overlap: on "ab", the fragments "ab" then "b" fail, because the second search starts at 2.
  size_t from = 0;
  for (const std::string& fragment : fragments) {
    const size_t at = json.find(fragment, from);
    ASSERT_NE(at, std::string::npos) << "missing " << fragment << " after " << from << " in\n" << json;
    from = at + fragment.size();
  }
}

// Reports write floats as quoted strings produced by qverr_formatFloat, so expected text is built
// with the same formatter instead of being hard-coded.
std::string floatText(double value) { return "\"" + qverr_formatFloat(value) + "\""; }

// An attribute with a choice builder over a list of allowed values and an output node.
template <class T>
struct ChoiceGraph {
  // Members start in declaration order, not initializer order, so the registry exists before the
  // attribute registers in it, and root is built before builder binds to the object that root
  // owns.
  ChoiceGraph(const char* channel, const T& initial, std::vector<T> allowedValues)
      : attribute(1150020, channel, registry, initial, nullptr, nullptr),
        allowed(allowedValues, "Allowed"),
        output("Chosen"),
        builder(root.make<dsi::VectorChoiceBuilder<T>>(attribute, allowed, output)) {}

  // Declared first, so the registry outlives the attribute that removes its entry from it on
  // destruction.
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<T> attribute;
  midt::ConstNode<std::vector<T>> allowed;
  midt::IntermediateNode<T> output;
  // Declared after the nodes, so it is destroyed before them and drops the builder while the
  // vertices the builder links to still exist.
  TestRootNode root;
  dsi::VectorChoiceBuilder<T>& builder;

  // Only stores the value; the builder sees it at the next root.resolve().
  void choose(const T& desired) { attribute.recruitErrorInfo()->setDesiredValue(desired); }
  T chosen() { return output.recruitCoercedReader()->getCoercedValue(); }
};

TEST(Builders, ContainsWithinTolerance) {
  struct Case {
    std::vector<double> list;
    double value;
    bool found;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {{}, 1.0, false},        {{1.0}, 1.0000000000001, true}, {{0.0}, 5e-13, true},
      {{0.0}, 2e-12, false},   {{3.0, 1.0}, 1.0, true},        {{nan}, nan, false},
      {{1e-13}, 2e-13, false},
  };
  for (const Case& c : cases) EXPECT_EQ(dsi::containsWithinTolerance(c.list, c.value), c.found) << c.value;
}

TEST(Builders, VectorChoiceOfDouble) {
  struct Case {
    std::vector<double> allowed;
    double desired;
    bool accepted;
  };
  const Case cases[] = {
      {{}, 7.5, true},       {{1.0}, 1.0000000000001, true}, {{0.0}, 5e-13, true},
      {{0.0}, 2e-12, false}, {{2.0, 4.0}, 3.0, false},
  };
  for (const Case& c : cases) {
    // A fresh graph per case keeps a refusal's marks from leaking into the next case.
    ChoiceGraph<double> graph("", -1.0, c.allowed);
    graph.choose(c.desired);
    int32_t code = 0;
    const std::string json = errorOf([&] { graph.root.resolve(); }, &code);
    if (c.accepted) {
      EXPECT_EQ(json, "") << c.desired;
      EXPECT_EQ(graph.chosen(), c.desired);  // the desired value itself, not the matching element
    } else {
      EXPECT_EQ(code, kInvalidValue);
      // A refusal writes nothing: the output keeps its own 0.0 and never receives the attribute's
      // initial -1.0.
      EXPECT_EQ(graph.chosen(), 0.0);
      EXPECT_TRUE(marked(graph.builder));
    }
  }
}

// The report lists the error constant, the source location, the component, then usages in a fixed
// order: attribute id, channel, the refused value and the allowed list with its element type.
TEST(Builders, VectorChoiceRefusalReport) {
  ChoiceGraph<double> graph("CH1", 0.0, {1.0, 2.5});
  graph.choose(3.0);
  const std::string json = errorOf([&] { graph.root.resolve(); });
  expectInOrder(
      json, {"\"error_constant\":\"(((-2147483647L-1) + 0x3FFA0000L) + 0x10)\"",
             "\"file\":\"dsi/builders/VectorChoiceBuilder\"", "\"line\":60", "\"component\":\"qv7391API\"",
             "\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":1150020",
             "\"usage\":\"kUsageTypeChannelName\",\"value\":\"CH1\"",
             "\"usage\":\"kUsageTypeInvalidValue\",\"value\":" + floatText(3.0),
             "\"usage\":\"kUsageTypeValidValues\",\"value\":[" + floatText(1.0) + "," + floatText(2.5) +
                 "],\"value_type\":\"float\""});
  // The same error recurs until the desired value changes.
  EXPECT_EQ(errorOf([&] { graph.root.resolve(); }), json);
  // An allowed value clears the refusal on the next resolve, and the output then carries it.
  graph.choose(2.5);
  graph.root.resolve();
  EXPECT_EQ(graph.chosen(), 2.5);
}

// The comparison ignores letter case, but the output keeps the caller's spelling, "ac" and not
// "AC".
TEST(Builders, VectorChoiceOfStringIgnoresLetterCase) {
  ChoiceGraph<std::string> graph("", "", {"DC", "AC"});
  graph.choose("ac");
  graph.root.resolve();
  EXPECT_EQ(graph.chosen(), "ac");
  graph.choose("GND");
  const std::string json = errorOf([&] { graph.root.resolve(); });
  expectInOrder(json,
                {"\"line\":60", "\"value\":\"GND\",\"value_type\":\"string\"",
                 "\"usage\":\"kUsageTypeValidValues\",\"value\":[\"DC\",\"AC\"],\"value_type\":\"string\""});
  // With an empty channel name the report has no channel usage at all.
  EXPECT_EQ(json.find("kUsageTypeChannelName"), std::string::npos);
}

TEST(Builders, VectorChoiceOfEnumerationReportsEnumerationValues) {
  using qvsdo::TriggerType;
  ChoiceGraph<TriggerType> graph("", TriggerType(0), {TriggerType(1), TriggerType(3)});
  graph.choose(TriggerType(2));
  const std::string json = errorOf([&] { graph.root.resolve(); });
  const std::string enumType = "\"value_type\":{\"type\":\"enum\",\"id\":1150020,\"value_type\":\"int32_t\"}";
  expectInOrder(json, {"\"line\":53", "\"usage\":\"kUsageTypeInvalidValue\",\"value\":2," + enumType,
                       "\"usage\":\"kUsageTypeValidValues\",\"value\":[1,3]," + enumType});
}

// Wraps an attribute with a DefaultEnforcerBuilder, which refuses any value other than the
// attribute's default and raises kInvalidValue. Unlike ChoiceGraph, it passes the shared
// actually-null range to the attribute.
template <class T>
struct EnforcedAttribute {
  EnforcedAttribute(const char* channel, const T& defaultValue)
      : attribute(1250100, channel, registry, defaultValue, &qvsdo::sharedActuallyNullRange<T>(), nullptr,
                  nullptr),
        builder(root.make<midt::DefaultEnforcerBuilder<T>>(attribute, kInvalidValue)) {}

  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<T> attribute;
  TestRootNode root;
  midt::DefaultEnforcerBuilder<T>& builder;

  // Uses the public setValue path, not setDesiredValue as ChoiceGraph::choose does, and returns
  // the error JSON, or "" when the value is accepted.
  std::string resolveWith(const T& desired) {
    attribute.recruitErrorInfo()->setValue(desired);
    return errorOf([&] { root.resolve(); });
  }
};

// Values within 1e-13 of the default count as equal to it; 1e-11 does not, and NaN never does.
TEST(Builders, DefaultEnforcerOfDouble) {
  struct Case {
    double desired;
    bool accepted;
  };
  const Case cases[] = {
      {0.0, true},
      {1e-13, true},
      {-1e-13, true},
      {1e-11, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    EnforcedAttribute<double> enforced("", 0.0);
    EXPECT_EQ(enforced.resolveWith(c.desired).empty(), c.accepted) << c.desired;
  }
}

TEST(Builders, DefaultEnforcerReport) {
  EnforcedAttribute<double> deviceWide("", 0.0);
  expectInOrder(deviceWide.resolveWith(1.5),
                {"\"error_constant\":\"errorCode\"", "\"file\":\"midt/builders/DefaultEnforcer\"",
                 "\"line\":21", "\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":1250100",
                 "\"usage\":\"kUsageTypeInvalidValue\",\"value\":" + floatText(1.5),
                 "\"usage\":\"kUsageTypeValidValues\",\"value\":" + floatText(0.0)});

  // A non-empty channel name, here "2", adds a channel usage after the attribute id.
  EnforcedAttribute<int32_t> perChannel("2", 4);
  expectInOrder(perChannel.resolveWith(5),
                {"\"line\":21", "\"usage\":\"kUsageTypeChannelName\",\"value\":\"2\"",
                 "\"value\":5,\"value_type\":\"int32_t\"", "\"value\":4,\"value_type\":\"int32_t\""});

  EnforcedAttribute<bool> flag("", false);
  expectInOrder(flag.resolveWith(true), {"\"value\":true,\"value_type\":\"bool\"", "\"value\":false"});

  EnforcedAttribute<std::string> text("", "Default");
  // String defaults compare without letter case, so "DEFAULT" matches "Default" and raises
  // nothing.
  EXPECT_EQ(text.resolveWith("DEFAULT"), "");
  expectInOrder(text.resolveWith("other"), {"\"value\":\"other\"", "\"value\":\"Default\""});

  EnforcedAttribute<qvsdo::ChannelTerminalConfiguration> mode("", qvsdo::ChannelTerminalConfiguration(0));
  expectInOrder(mode.resolveWith(qvsdo::ChannelTerminalConfiguration(1)),
                {"\"line\":37", "\"value\":1,\"value_type\":{\"type\":\"enum\",\"id\":1250100"});
}

// The constant builder writes its value every time it runs, not only on the first run.
TEST(Builders, ConstBuilderWritesAtEveryRun) {
  midt::IntermediateNode<qvsdo::Interval> node("Interval Inode");
  TestRootNode root;
  root.make<qvsdo::ConstBuilder<qvsdo::Interval>>(qvsdo::Interval{-1.0, 1.0}, node);
  auto& reader = root.make<TestReader<qvsdo::Interval>>(node);
  root.resolve();
  node.recruitCoercedWriter()->setCoercedValue({});
  // The overwrite goes straight into the node, so no vertex is marked and the builder's value is
  // not restored.
  root.resolve();  // nothing marked: nothing runs
  EXPECT_EQ(node.recruitCoercedReader()->getCoercedValue(), qvsdo::Interval{});
  node.getDependency()->markResolveRequired();
  // The builder was the first participant made, so it is root's first dependency. Marking it makes
  // the next resolve run it and rewrite the constant.
  static_cast<midt::Dependency*>(root.dependencies()[0])->markResolveRequired();
  root.resolve();
  EXPECT_EQ(reader.seen.back(), (qvsdo::Interval{-1.0, 1.0}));
}

// The adapters' rule functions see their accessors in parameter order.
std::vector<std::string> adapterCalls;
// Receives its accessors in the adapter's parameter order. It logs the two inputs and writes their
// product: 1.5 * 4 gives 6.0.
void rule(midt::CoercedReaderAccessor<double>& a, midt::CoercedReaderAccessor<int32_t>& b,
          midt::CoercedWriterAccessor<double>& out) {
  adapterCalls.push_back(std::to_string(a.getCoerced()) + "," + std::to_string(b.getCoerced()));
  out.setCoerced(a.getCoerced() * b.getCoerced());
}

// The adapter is reached twice, directly from root and through the reader that depends on product,
// yet it runs only once per pass.
TEST(Builders, AdapterRunsItsRuleOncePerPass) {
  using Adapter =
      qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<int32_t>&,
                                  midt::CoercedWriterAccessor<double>&)>;
  adapterCalls.clear();
  midt::ConstNode<double> a(1.5, "A");
  midt::ConstNode<int32_t> b(4, "B");
  midt::IntermediateNode<double> product("Product");
  TestRootNode root;
  auto& adapter = root.make<Adapter>(a, b, product, &rule);
  // A second reader reaches the adapter again through the product node.
  root.make<TestReader<double>>(product);
  EXPECT_EQ(adapter.name(), "BuilderAdapter3");
  root.resolve();
  // std::to_string prints doubles with six decimals, so 1.5 appears as "1.500000".
  EXPECT_EQ(adapterCalls, std::vector<std::string>{"1.500000,4"});
  EXPECT_EQ(product.recruitCoercedReader()->getCoercedValue(), 6.0);

  TestRootNode other;
  // A null rule is accepted when the adapter is built; it only fails when resolve calls it.
  other.make<Adapter>(a, b, product, nullptr);
  EXPECT_THROW(other.resolve(), boost::bad_function_call);
}

TEST(Builders, FunctionBuildersReadCallThenWrite) {
  midt::ConstNode<double> x(3.0, "X"), y(0.5, "Y");
  midt::ConstNode<uint64_t> p(7, "P"), q(9, "Q");
  midt::IntermediateNode<qvsdo::Interval> interval("Interval");
  midt::IntermediateNode<double> doubled("Doubled"), untouched("Untouched");
  std::vector<std::string> actions;
  TestRootNode root;
  root.make<midt::BinaryFunctionBuilder<double, double, qvsdo::Interval>>(
      [](double first, double second) {
        return qvsdo::Interval{first - second, first + second};
      },
      x, y, interval);
  root.make<midt::UnaryFunctionBuilder<double, double>>([](double v) { return 2 * v; }, x, doubled);
  root.make<midt::BinaryActionBuilder<uint64_t, uint64_t>>(
      [&](uint64_t first, uint64_t second) {
        actions.push_back(std::to_string(first) + "/" + std::to_string(second));
      },
      p, q);
  root.resolve();
  EXPECT_EQ(interval.recruitCoercedReader()->getCoercedValue(), (qvsdo::Interval{2.5, 3.5}));
  EXPECT_EQ(doubled.recruitCoercedReader()->getCoercedValue(), 6.0);
  EXPECT_EQ(actions, std::vector<std::string>{"7/9"});

  // An empty function object fails when the builder runs, before anything is written.
  untouched.recruitCoercedWriter()->setCoercedValue(-1.0);
  TestRootNode other;
  // The default-constructed boost::function is empty, so calling it raises
  // boost::bad_function_call, which EXPECT_THROW checks.
  other.make<midt::UnaryFunctionBuilder<double, double>>(boost::function<double(double)>(), x, untouched);
  EXPECT_THROW(other.resolve(), boost::bad_function_call);
  EXPECT_EQ(untouched.recruitCoercedReader()->getCoercedValue(), -1.0);
}

// A holder whose vertex cannot be had, so that an accessor fails while its builder is built.
struct BrokenRecruiter : midt::CoercedReaderRecruiterInterface<uint64_t> {
  // Throws while the builder resolves its second accessor, after the first accessor may already
  // have linked to `good`.
  midt::DependencyEnabledInterface* getCoercedVertex() override { throw std::runtime_error("no vertex"); }
  iattr::CoercedReaderAccessibleInterface<uint64_t>* recruitCoercedReader() override { return nullptr; }
};

// The builder's constructor fails after it may have linked to `good`; both root and `good` must
// end with no edges.
TEST(Builders, FailedConstructionWithdrawsItsEdges) {
  midt::ConstNode<uint64_t> good(1, "Good");
  BrokenRecruiter broken;
  TestRootNode root;
  using Action = midt::BinaryActionBuilder<uint64_t, uint64_t>;
  EXPECT_THROW(root.make<Action>([](uint64_t, uint64_t) {}, good, broken), std::runtime_error);
  EXPECT_TRUE(root.dependencies().empty());
  EXPECT_TRUE(static_cast<midt::Dependency*>(good.getDependency())->dependents().empty());
}

// Whichever allocation fails while a builder is built, none of its edges stays behind.
TEST(Builders, AnAllocationFailureWhileBuildingWithdrawsEveryEdge) {
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<double> attribute(1150021, "", registry, 1.0, nullptr, nullptr);
  midt::ConstNode<std::vector<double>> allowed({1.0}, "Allowed");
  midt::IntermediateNode<double> output("Chosen");
  TestRootNode root;
  // Casts the dependency of a participant to the concrete vertex type, so that its edge lists can
  // be counted.
  auto vertex = [](midt::DependencyEnabledInterface* p) {
    return static_cast<midt::Dependency*>(p->getDependency());
  };
  // Edges to the builder: root on it, it on Desired (besides Coerced), it on the list, output on it.
  auto edges = [&] {
    return std::vector<size_t>{root.dependencies().size(),
                               vertex(attribute.getDesiredVertex())->dependents().size() - 1,
                               vertex(&allowed)->dependents().size(), vertex(&output)->dependencies().size()};
  };
  // Each pass lets one more allocation succeed before the injected failure, so every allocation
  // point in the constructor is hit once. The loop ends at the first pass that builds completely.
  for (long succeeding = 0;; ++succeeding) {
    SCOPED_TRACE(succeeding);
    bool built = false;
    qvtest::failAllocationAfter(succeeding);
    try {
      root.make<dsi::VectorChoiceBuilder<double>>(attribute, allowed, output);
      built = true;
    } catch (const std::bad_alloc&) {
    }
    // Reset before the checks, so that building the expected vector is not itself made to fail.
    qvtest::failAllocationAfter(-1);
    // A failed build must leave all four counts at 0, and a successful one exactly one edge each.
    EXPECT_EQ(edges(), std::vector<size_t>(4, built ? 1 : 0));
    if (built) break;
  }
}

TEST(Builders, DestroyedBuilderLeavesNoEdge) {
  ChoiceGraph<double> graph("", 0.0, {0.0});
  auto* desired = static_cast<midt::Dependency*>(graph.attribute.getDesiredVertex()->getDependency());
  // Two dependents: the attribute's Coerced vertex and the choice builder.
  EXPECT_EQ(desired->dependents().size(), 2u);
  // Dropping the builder must remove its edge on each side: root, Desired, output and the allowed
  // list.
  graph.root.drop(graph.builder);
  EXPECT_EQ(desired->dependents().size(), 1u);  // only the attribute's own Coerced vertex
  EXPECT_TRUE(graph.root.dependencies().empty());
  EXPECT_TRUE(static_cast<midt::Dependency*>(graph.output.getDependency())->dependencies().empty());
  EXPECT_TRUE(static_cast<midt::Dependency*>(graph.allowed.getDependency())->dependents().empty());
}

}  // namespace
