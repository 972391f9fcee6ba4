/*
 * Tests for the dependency-graph value nodes and accessors. Nodes must start value-initialised,
 * hand out copies and replace their value on each write. Accessors must add edges between a
 * builder and the nodes it reads or writes, and remove those edges when they go out of scope.
 * Error reports and the serialized graph text must name the right things. The helpers at the top
 * read a participant's edge lists straight from its Dependency, so the tests check the shape of
 * the graph itself. TestRootNode builds test readers and writers, and its resolve() runs a pass in
 * which writers set values and readers record what they see in `seen`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/optional.hpp>
#include <boost/optional/optional_io.hpp>
#include <memory>
#include <string>
#include <vector>

#include "DependencyDoubles.h"
#include "RecordingBuilder.h"
#include "TestRootNode.h"
#include "atat/AttributeRegistry.h"
#include "errors/Exception.h"
#include "midt/DependencyAttribute.h"
#include "midt/Serializer.h"
#include "midt/ValueNodes.h"

namespace {

using qvtest::RecordingBuilder;
using qvtest::TestReader;
using qvtest::TestRootNode;
using qvtest::TestWriter;

using Vertices = std::vector<midt::internal::DependencyInterface*>;

// Casts the participant's dependency to midt::Dependency and returns a reference into that live
// object, so a list taken earlier still shows later edge changes.
const Vertices& dependenciesOf(midt::DependencyEnabledInterface& participant) {
  return static_cast<midt::Dependency*>(participant.getDependency())->dependencies();
}
const Vertices& dependentsOf(midt::DependencyEnabledInterface& participant) {
  return static_cast<midt::Dependency*>(participant.getDependency())->dependents();
}
// True only when the participant's vertex appears exactly once, so a duplicated edge fails the
// check as surely as a missing one.
bool lists(const Vertices& list, midt::DependencyEnabledInterface& participant) {
  return std::count(list.begin(), list.end(), participant.getDependency()) == 1;
}

// Builds a fresh local node and reads it with no write, so the result is the node's initial value;
// T is returned by value because the node dies on return.
template <class T>
T unwritten() {
  midt::IntermediateNode<T> node("Inode");
  return node.recruitCoercedReader()->getCoercedValue();
}

// Zero, false, empty string and vector, a disengaged optional, a zero interval and an empty
// channel set are expected; the enum is compared through its int32_t cast.
TEST(ValueNodes, IntermediateNodesStartValueInitialised) {
  EXPECT_EQ(unwritten<bool>(), false);
  EXPECT_EQ(unwritten<int32_t>(), 0);
  EXPECT_EQ(unwritten<uint64_t>(), 0u);
  EXPECT_EQ(unwritten<double>(), 0.0);
  EXPECT_EQ(static_cast<int32_t>(unwritten<qvsdo::TriggerType>()), 0);
  EXPECT_EQ(unwritten<std::string>(), "");
  EXPECT_TRUE(unwritten<std::vector<double>>().empty());
  EXPECT_FALSE(unwritten<boost::optional<qvsdo::TriggerSlope>>().has_value());
  EXPECT_EQ(unwritten<qvsdo::Interval>(), (qvsdo::Interval{0.0, 0.0}));
  EXPECT_EQ(unwritten<qvsdo::ChannelSet>(), qvsdo::ChannelSet{});
}

// A write replaces the whole value, so writing boost::none disengages the optional again; the
// reader gives a copy, so appending 3.0 to it leaves the node holding {1.0, 2.0}.
TEST(ValueNodes, WritesReplaceAndReadsCopy) {
  midt::IntermediateNode<boost::optional<qvsdo::TriggerSlope>> optional("Optional Inode");
  optional.recruitCoercedWriter()->setCoercedValue(static_cast<qvsdo::TriggerSlope>(2));
  EXPECT_EQ(optional.recruitCoercedReader()->getCoercedValue(), static_cast<qvsdo::TriggerSlope>(2));
  optional.recruitCoercedWriter()->setCoercedValue(boost::none);
  EXPECT_FALSE(optional.recruitCoercedReader()->getCoercedValue().has_value());

  midt::IntermediateNode<std::vector<double>> list("List Inode");
  list.recruitCoercedWriter()->setCoercedValue({1.0, 2.0});
  std::vector<double> copy = list.recruitCoercedReader()->getCoercedValue();
  copy.push_back(3.0);
  EXPECT_EQ(list.recruitCoercedReader()->getCoercedValue(), (std::vector<double>{1.0, 2.0}));
  // Every recruit hands out the same container.
  EXPECT_EQ(list.recruitCoercedWriter(), list.recruitCoercedWriter());
  // For an IntermediateNode the coerced vertex is the node itself.
  EXPECT_EQ(list.getCoercedVertex(), static_cast<midt::DependencyEnabledInterface*>(&list));
}

// Reads and writes go through the pointer: writing 9 changes `variable`, and setting `variable` to
// 11 shows up on the next read, yet no pass is requested, so the reader holds only the 7 it saw
// during the one resolve.
TEST(ValueNodes, ReferenceNodeGoesStraightToTheVariable) {
  int64_t variable = 7;
  midt::ReferenceNode<int64_t> node(&variable, "Fetch Offset");
  EXPECT_EQ(variable, 7);
  TestRootNode root;
  auto& reader = root.make<TestReader<int64_t>>(node);
  root.resolve();
  node.recruitCoercedWriter()->setCoercedValue(9);
  EXPECT_EQ(variable, 9);
  variable = 11;
  EXPECT_EQ(node.recruitCoercedReader()->getCoercedValue(), 11);
  EXPECT_FALSE(root.isResolveRequired());  // neither change marks anything
  EXPECT_EQ(reader.seen, std::vector<int64_t>{7});
}

// Marking the ConstNode's dependency triggers a second pass; both passes deliver the value given
// at construction, so the reader ends with two identical entries.
TEST(ValueNodes, ConstNodeKeepsItsValue) {
  midt::ConstNode<std::vector<qvsdo::TriggerType>> allowed({static_cast<qvsdo::TriggerType>(1)},
                                                           "Allowed TriggerType");
  TestRootNode root;
  auto& reader = root.make<TestReader<std::vector<qvsdo::TriggerType>>>(allowed);
  root.resolve();
  allowed.getDependency()->markResolveRequired();
  root.resolve();
  EXPECT_EQ(reader.seen.size(), 2u);
  EXPECT_EQ(reader.seen.back(), std::vector<qvsdo::TriggerType>{static_cast<qvsdo::TriggerType>(1)});
}

// Both writers run in one pass, and the reader sees only 2, the value of the writer built second.
TEST(ValueNodes, LastWriterOfAPassWins) {
  midt::IntermediateNode<int32_t> node("Shared Inode");
  TestRootNode root;
  root.make<TestWriter<int32_t>>(node, 1);
  root.make<TestWriter<int32_t>>(node, 2);
  auto& reader = root.make<TestReader<int32_t>>(node);
  root.resolve();
  EXPECT_EQ(reader.seen, std::vector<int32_t>{2});
  // The reader depends on the node, the node on both writers, in the order they were built.
  EXPECT_EQ(dependenciesOf(node).size(), 2u);
}

// A reader accessor makes the builder depend on its node, and a writer accessor makes its node
// depend on the builder. The builder therefore has exactly one dependency, `input`, and values
// flow 4.5 in and 9.0 out. Leaving the scope destroys both accessors, and every edge they added is
// gone.
TEST(Accessors, EdgesFollowTheDirectionOfTheData) {
  midt::IntermediateNode<double> input("Input"), output("Output");
  RecordingBuilder builder(nullptr, "Builder", nullptr);
  {
    midt::CoercedReaderAccessor<double> reader(builder, input);
    midt::CoercedWriterAccessor<double> writer(builder, output);
    EXPECT_TRUE(lists(dependenciesOf(builder), input));
    EXPECT_TRUE(lists(dependentsOf(input), builder));
    EXPECT_TRUE(lists(dependenciesOf(output), builder));
    EXPECT_TRUE(lists(dependentsOf(builder), output));
    EXPECT_EQ(dependenciesOf(builder).size(), 1u);

    input.recruitCoercedWriter()->setCoercedValue(4.5);
    EXPECT_EQ(reader.getCoerced(), 4.5);
    writer.setCoerced(reader.getCoerced() * 2);
    EXPECT_EQ(output.recruitCoercedReader()->getCoercedValue(), 9.0);
  }
  EXPECT_TRUE(dependenciesOf(builder).empty());
  EXPECT_TRUE(dependentsOf(builder).empty());
  EXPECT_TRUE(dependentsOf(input).empty());
  EXPECT_TRUE(dependenciesOf(output).empty());
}

// AttributeCoercedWriterAccessor makes the attribute's coerced vertex depend on the builder, and
// the builder depend on the attribute's desired vertex. The builder's dependencies stay in build
// order: `other` first, then the desired vertex.
TEST(Accessors, AttributeCoercedWriterLinksBothVertices) {
  atat::AttributeRegistry registry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001));
  midt::DependencyAttribute<uint32_t> attribute(1150010, "1", registry, 3u, nullptr, nullptr);
  midt::IntermediateNode<uint32_t> other("Other");
  RecordingBuilder builder(nullptr, "Coercer", nullptr);
  // The dirty flag is cleared here and again after setDesiredValue, so the later isDirty check
  // sees only the effect of setCoerced.
  auto& dirtyable = static_cast<iattr::DirtyableInterface&>(*attribute.recruitErrorInfo());
  dirtyable.setDirty(false);
  {
    midt::CoercedReaderAccessor<uint32_t> first(builder, other);
    midt::AttributeCoercedWriterAccessor<uint32_t> coercer(builder, attribute);
    EXPECT_TRUE(lists(dependenciesOf(*attribute.getCoercedVertex()), builder));
    ASSERT_EQ(dependenciesOf(builder).size(), 2u);
    EXPECT_EQ(dependenciesOf(builder)[0], other.getDependency());
    EXPECT_EQ(dependenciesOf(builder)[1], attribute.getDesiredVertex()->getDependency());

    attribute.recruitErrorInfo()->setDesiredValue(8u);
    EXPECT_EQ(coercer.getDesired(), 8u);
    dirtyable.setDirty(false);
    // Writing 6 as the coerced value keeps the desired 8, flags the value as set internally and
    // leaves the attribute clean.
    coercer.setCoerced(6u);
    EXPECT_EQ(coercer.getCoerced(), 6u);
    EXPECT_EQ(attribute.recruitErrorInfo()->getDesiredValue(), 8u);
    EXPECT_TRUE(attribute.recruitErrorInfo()->isSetInternally());
    EXPECT_FALSE(dirtyable.isDirty());
    EXPECT_EQ(coercer.attribute(), attribute.recruitErrorInfo());
  }
  EXPECT_TRUE(dependenciesOf(builder).empty());
  EXPECT_EQ(dependenciesOf(*attribute.getCoercedVertex()).size(), 1u);  // its own Desired vertex
}

// Both accessors serve as AttributeErrorInfoAccessor. The report always carries the attribute id,
// and only the attribute with channel "CH2" adds a channel-name entry.
TEST(Accessors, ErrorReportNamesTheAttribute) {
  atat::AttributeRegistry registry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001));
  midt::DependencyAttribute<double> deviceWide(1250001, "", registry, 0.0, nullptr, nullptr);
  midt::DependencyAttribute<double> perChannel(1250001, "CH2", registry, 0.0, nullptr, nullptr);
  RecordingBuilder builder(nullptr, "Builder", nullptr);
  midt::AttributeDesiredReaderAccessor<double> a(builder, deviceWide);
  midt::AttributeCoercedReaderAccessor<double> b(builder, perChannel);
  struct Case {
    const midt::AttributeErrorInfoAccessor<double>* accessor;
    bool hasChannel;
  };
  for (const Case& c : {Case{&a, false}, Case{&b, true}}) {
    qverr::Status status;
    qverr_setCode(&status, -1);
    qverr_openOrderedData(status).addAccessorAttributeUsage(*c.accessor);
    const std::string json = status.json;
    EXPECT_NE(json.find("\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":1250001"), std::string::npos)
        << json;
    EXPECT_EQ(json.find("\"kUsageTypeChannelName\",\"value\":\"CH2\"") != std::string::npos, c.hasChannel)
        << json;
    // Each pass frees its own status, because a new one is built on every iteration.
    qverr_freeStatus(&status);
  }
}

// In the Graphviz-style text, the node shows up only as the green target of the reader's edge. The
// second check rules out an indented statement declaring the node by itself.
TEST(Accessors, NodesAppearOnlyInEdgesOfTheGraphText) {
  midt::IntermediateNode<double> node("Nominal Range Inode");
  TestRootNode root("Verify Root Node");
  root.make<TestWriter<double>>(node, 1.0);
  root.make<TestReader<double>>(node);
  midt::SerializerNaming naming;
  // Attribute ids are rendered as decimal strings for the serializer.
  naming.attributeName = [](uint32_t id) { return std::to_string(id); };
  midt::Serializer serializer(naming);
  root.serialize(serializer);
  const std::string text = serializer.document();
  EXPECT_NE(text.find("\"Test Reader\"->\"Nominal Range Inode\" [color=\"green\"];"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("\n   \"Nominal Range Inode\" ["), std::string::npos) << text;
}

}  // namespace
