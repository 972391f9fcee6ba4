/*
 * Checks every catalogued attribute of a two-channel ScopeRig against its row. checkRow finds the
 * attribute in the registry and checks its C++ type, dirty flag and default. It then probes what a
 * read and a busy-time set do and compares that with expectedBehaviour for the row's kind. Before
 * each probe it calls policies.settle and clears the delegate step log and fetch counter, so each
 * observation starts from an empty record. Further tests cover defaults taken from
 * qvsdo::AttributeDefaults, how many channel records the set builds, and how vertices are named.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "AttributeCatalogue.h"
#include "RaisedError.h"
#include "ScopeRig.h"

namespace {

using namespace std::string_literals;
using namespace scopetest;

// What a kind does at the public interface: whether a read verifies the session or runs the
// fetch pass, and the code a set gets while an acquisition runs (0 when accepted).
struct Behaviour {
  bool readVerifies;
  bool readFetches;
  // Error code raised by setValue after runBusy, 0 when the set went through.
  int32_t busySetCode;
  bool operator==(const Behaviour&) const = default;
  // Lets gtest print both sides when EXPECT_EQ on two Behaviours fails; the cast makes the hex
  // digits those of the 32-bit code.
  friend std::ostream& operator<<(std::ostream& out, const Behaviour& b) {
    return out << "verifies " << b.readVerifies << ", fetches " << b.readFetches << ", busy set 0x"
               << std::hex << static_cast<uint32_t>(b.busySetCode) << std::dec;
  }
};

// Maps each kind to its expected public behaviour. Reads verify only for Standard, Mapped and
// ReadOnly, and only FetchVerify reads run the fetch pass. Fetch and FetchVerify accept a set
// while running. ReadOnly and Constant refuse with kNotSettable, and Standard, Mapped and
// ReadOnTheFly refuse with kDeviceRunning.
Behaviour expectedBehaviour(Kind kind) {
  switch (kind) {
    case Kind::Standard:
    case Kind::Mapped:
      return {true, false, scopetest::kDeviceRunning};
    case Kind::ReadOnly:
      return {true, false, scopetest::kNotSettable};
    case Kind::Fetch:
      return {false, false, 0};
    case Kind::FetchVerify:
      return {false, true, 0};
    case Kind::ReadOnTheFly:
      return {false, false, scopetest::kDeviceRunning};
    case Kind::Constant:
      return {false, false, scopetest::kNotSettable};
  }
  // Reached only for a Kind value outside the listed enumerators; it returns the same all-false,
  // zero-code Behaviour as Fetch.
  return {};
}

void checkRow(ScopeRig& rig, const Row& row, const char* channel) {
  // Tags every failure below with the key, e.g. "1250001@1"; device-wide rows print nothing after
  // the "@".
  SCOPED_TRACE(std::to_string(row.id) + "@" + (channel != nullptr ? channel : ""));
  auto& policies = rig.policies;
  iattr::AttributeBaseInterface& attribute =
      rig.registry.findAttribute(static_cast<int32_t>(row.id), channel);
  // row.type is a holds<T> instantiation, which passes only when the attribute implements
  // AttributeInterface<T>.
  EXPECT_TRUE(row.type(attribute));
  // A freshly built attribute is expected dirty unless its kind is Constant.
  EXPECT_EQ(attribute.isDirty(), row.kind != Kind::Constant);

  // Dispatches on the default's variant alternative, so P is the value type the row declares and
  // the typed lookup below uses that type.
  std::visit(
      [&](const auto& value) {
        using P = std::decay_t<decltype(value)>;
        auto& typed = rig.attribute<P>(static_cast<int32_t>(row.id), channel);
        EXPECT_EQ(typed.getDesiredValue(), value);

        // Settle, then empty the step log and fetch counter, so only the read below is observed.
        Behaviour seen{};
        policies.settle();
        policies.delegate.steps.clear();
        policies.fetch.calls = 0;
        (void)typed.getValue();
        // Only the first logged step is looked at, so a verify logged after some other step does
        // not count.
        seen.readVerifies = !policies.delegate.steps.empty() && policies.delegate.steps[0] == "verify";
        seen.readFetches = policies.fetch.calls > 0;

        // Puts the session into the running state; a set that goes through must leave it running,
        // which the check below asserts.
        policies.runBusy();
        seen.busySetCode = qvtest::raised([&] { typed.setValue(value); }).code;
        if (seen.busySetCode == 0) {
          EXPECT_EQ(policies.transition.getState(), kSessionStateRunning);
        }
        EXPECT_EQ(seen, expectedBehaviour(row.kind));

        // Back in a settled session, setting the default itself must throw exactly when the row is
        // not settable.
        policies.settle();
        EXPECT_EQ(qvtest::raised([&] { typed.setValue(value); }).thrown, !row.settable);
        // Whether or not the set above went through, reset must restore the default and clear the
        // set-by-user flag.
        attribute.reset();
        EXPECT_EQ(typed.getDesiredValue(), value);
        EXPECT_FALSE(attribute.isSetByUser());
      },
      row.value);
}

// Checks device-wide groups with no channel, and the channel group on "0" and "1". It also checks
// that device-wide keys are absent on "0" and that channel keys are absent both device-wide and on
// a third channel "2". All rows share one rig; checkRow leaves each attribute reset. The final
// counts fix the catalogue at 150 device-wide rows and 23 per channel.
TEST(AttributeCatalogue, EveryAttributeHasItsKeyTypeKindAndDefault) {
  ScopeRig rig;
  size_t deviceWide = 0;
  for (const auto* group : kDeviceGroups) {
    deviceWide += group->size();
    for (const Row& row : *group) {
      checkRow(rig, row, nullptr);
      EXPECT_FALSE(rig.registry.hasAttribute(static_cast<int32_t>(row.id), "0")) << row.id;
    }
  }
  for (const Row& row : kChannelGroup) {
    for (const char* channel : {"0", "1"}) checkRow(rig, row, channel);
    EXPECT_FALSE(rig.registry.hasAttribute(static_cast<int32_t>(row.id), nullptr)) << row.id;
    EXPECT_FALSE(rig.registry.hasAttribute(static_cast<int32_t>(row.id), "2")) << row.id;
  }
  EXPECT_EQ(deviceWide, 150u);
  EXPECT_EQ(kChannelGroup.size(), 23u);
}

TEST(AttributeCatalogue, DeviceDependentDefaultsComeFromTheirOwnFields) {
  qvsdo::AttributeDefaults d;
  d.inputImpedance = 50.0;
  d.verticalRange = 5.0;
  d.binarySampleWidth = 8;
  d.resolution = 12;
  d.timebaseRate = 2e9;
  d.sampleRate = 3e9;
  d.risRate = 4e9;
  d.offsetCorrection = false;
  // One channel, which the last case expects as the value 1 of id 1050203; with no channels the
  // same id reads 0 in the next test.
  ScopeRig rig(1, d);

  struct Case {
    int32_t id;
    const char* channel;
    Value value;
  };
  // Each field gets a distinct value so every id traces back to one field, e.g. 2e9 appears under
  // three ids and 3e9 under two. The literal picks the variant alternative and so the attribute
  // type: 8, 12 and 1 are int32_t, false is bool, the rest double.
  const Case cases[] = {
      {1250103, "0", 50.0},    {1250001, "0", 5.0},     {1150005, nullptr, 8}, {1150102, nullptr, 12},
      {1150088, nullptr, 2e9}, {10734, nullptr, 2e9},   {4867, nullptr, 2e9},  {1250010, nullptr, 3e9},
      {1150073, nullptr, 3e9}, {1150074, nullptr, 4e9}, {1150376, "0", false}, {1050203, nullptr, 1},
  };
  for (const Case& c : cases) {
    std::visit(
        [&](const auto& value) {
          using P = std::decay_t<decltype(value)>;
          EXPECT_EQ(rig.attribute<P>(c.id, c.channel).getDesiredValue(), value) << c.id;
        },
        c.value);
  }
}

TEST(AttributeCatalogue, ChannelRecordsFollowTheChannelCount) {
  // With no channels the set holds no channel records and registers no channel attribute.
  ScopeRig none(0);
  EXPECT_TRUE(none.set->channels.empty());
  EXPECT_FALSE(none.registry.hasAttribute(1250001, "0"));
  EXPECT_EQ(none.attribute<int32_t>(1050203).getValue(), 0);

  ScopeRig two;
  ASSERT_EQ(two.set->channels.size(), 2u);
  for (int32_t index = 0; index < 2; ++index) {
    const auto& record = *two.set->channels[static_cast<size_t>(index)];
    EXPECT_EQ(record.channelIndex, index);
    EXPECT_EQ(record.channelName, std::to_string(index));
  }
}

// A vertex name is the id, then "@" and the channel for channel attributes, then "::Desired" or
// "::Coerced".
TEST(AttributeCatalogue, VerticesAreNamedAfterTheKey) {
  ScopeRig rig;
  auto& source = rig.set->startTriggerSource.startTriggerSource;
  auto& range = rig.set->channels[1]->verticalRange;
  EXPECT_EQ(source.getDesiredVertex()->name(), "1150053::Desired");
  EXPECT_EQ(source.getCoercedVertex()->name(), "1150053::Coerced");
  EXPECT_EQ(range.getDesiredVertex()->name(), "1250001@1::Desired");
  EXPECT_EQ(range.getCoercedVertex()->name(), "1250001@1::Coerced");
}

}  // namespace
