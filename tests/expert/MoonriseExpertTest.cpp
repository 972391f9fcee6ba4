/*
 * Checks rules that the scope expert's verify and commit enforce. Each case builds a fresh
 * ExpertRig, writes attribute values by id (and channel where needed), runs verify inside
 * qvtest::raised, and compares whether an error was thrown with what the case expects. The input
 * impedance sets both the largest accepted offset and a channel's allowed ranges and bandwidths.
 * An external sample clock and a clock export are limited to particular values. High-pass
 * frequencies must come from the device's own list and reach the hardware only after the clock
 * commit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpertRig.h"
#include "RaisedError.h"

namespace experttest {
namespace {

using scopetest::valueOf;

// One offset case: the channel-0 impedance, range and offset written before verify, and whether
// verify should accept them.
struct OffsetCase {
  double impedance;
  double range;
  double offset;
  bool accepted;
};

TEST(MoonriseExpert, TheLargestOffsetDependsOnRangeAndImpedance) {
  // The bound does not grow in step with the range. At range 1 it lies between 5 and 5.5, while at
  // 2.5 it reaches ±248.75 and stops short of 249. At 50 ohms any nonzero offset is refused, so
  // only 0 passes.
  const OffsetCase cases[] = {
      {1e6, 1.0, 5.0, true},     {1e6, 1.0, 5.5, false},   {1e6, 2.5, 248.75, true},
      {1e6, 2.5, -248.75, true}, {1e6, 2.5, 249.0, false}, {1e6, 100.0, 200.0, true},
      {50.0, 1.0, 0.0, true},    {50.0, 1.0, 0.01, false}, {50.0, 0.25, -0.01, false},
  };
  for (const OffsetCase& c : cases) {
    // A fresh rig per case keeps one case's attribute values out of the next.
    ExpertRig rig;
    rig.attribute<double>(1250103, "0").setValue(c.impedance);
    rig.attribute<double>(1250001, "0").setValue(c.range);
    rig.attribute<double>(1250002, "0").setValue(c.offset);
    const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
    EXPECT_EQ(e.thrown, !c.accepted) << c.impedance << " ohms, range " << c.range << ", offset " << c.offset
                                     << ": " << e.json;
  }
}

TEST(MoonriseExpert, FiftyOhmsNarrowsTheRangesAndRaisesTheBandwidths) {
  ExpertRig rig;
  rig.verify();
  qvsdo::ChannelNodeGroup& vertices = rig.channelVertices(1);
  EXPECT_EQ(valueOf<std::vector<double>>(vertices.allowedVerticalRanges).size(), 9u);
  EXPECT_EQ(valueOf<std::vector<double>>(vertices.allowedBandwidths).back(), 3e8);
  EXPECT_EQ(valueOf<double>(vertices.defaultBandwidth), 3e8);

  // Only channel 1 is switched to 50 ohms. Channel 0 is checked at the end to show that the
  // narrowing applies per channel.
  rig.attribute<double>(1250103, "1").setValue(50.0);
  rig.attribute<double>(1250001, "1").setValue(1.0);
  rig.verify();
  EXPECT_EQ(valueOf<std::vector<double>>(vertices.allowedVerticalRanges),
            (std::vector<double>{0.25, 0.5, 1, 2.5, 5}));
  // The top bandwidth rises from 3e8 to 4e8, and both the default bandwidth and the channel's
  // maximum input frequency follow it.
  EXPECT_EQ(valueOf<std::vector<double>>(vertices.allowedBandwidths).back(), 4e8);
  EXPECT_EQ(valueOf<double>(vertices.defaultBandwidth), 4e8);
  EXPECT_EQ(valueOf<double>(rig.channel(1).maxInputFrequency), 4e8);
  EXPECT_EQ(valueOf<std::vector<double>>(rig.channelVertices(0).allowedVerticalRanges).size(), 9u);
}

TEST(MoonriseExpert, AnExternalSampleClockMustRunAtOneGigahertz) {
  // 1.000001e9 is refused just like 5e8, so the rate must equal 1e9 exactly rather than lie near
  // it.
  for (const double rate : {5e8, 1.000001e9, 1e9}) {
    ExpertRig rig;
    rig.attribute<std::string>(1150087).setValue("VAL_CLK_IN");
    rig.attribute<double>(1150088).setValue(rate);
    const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
    EXPECT_EQ(e.thrown, rate != 1e9) << rate << ": " << e.json;
  }
}

struct ExportCase {
  const char* source;
  const char* exportTo;
  bool accepted;
};

TEST(MoonriseExpert, OnlyTheBackplaneReferenceClockCanBeExported) {
  // Accepted pairs are the backplane clock with any export, or no export with any source.
  // Exporting an external input clock is refused, and so is exporting when there is no source.
  const ExportCase cases[] = {
      {"VAL_PXI_CLK", "VAL_CLK_OUT", true},       {"VAL_PXI_CLK", "VAL_AUX_0_CLK_OUT", true},
      {"VAL_PXI_CLK", "VAL_NO_SOURCE", true},     {"VAL_NO_SOURCE", "VAL_CLK_OUT", false},
      {"VAL_CLK_IN", "VAL_AUX_0_CLK_OUT", false}, {"VAL_CLK_IN", "VAL_NO_SOURCE", true},
  };
  for (const ExportCase& c : cases) {
    ExpertRig rig;
    rig.attribute<std::string>(1150002).setValue(c.source);
    rig.attribute<std::string>(1150003).setValue(c.exportTo);
    const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
    EXPECT_EQ(e.thrown, !c.accepted) << c.source << " to " << c.exportTo << ": " << e.json;
  }
}

TEST(MoonriseExpert, HighPassFrequenciesAreChosenFromTheDevicesListAndCommittedAfterTheClocks) {
  // 100 is refused with an invalid-value code, and the error's usage data lists 0, 90 and 450 as
  // the values this device allows.
  ExpertRig rig(Board::recording);
  rig.attribute<double>(1150377, "1").setValue(100.0);
  const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
  ASSERT_TRUE(e.thrown);
  EXPECT_EQ(e.code, kInvalidValue);
  EXPECT_NE(
      e.orderedData.find(
          R"({"type":"usage","usage":"kUsageTypeValidValues","value":["0.0","90.0","450.0"],"value_type":"float"})"),
      std::string::npos)
      << e.json;

  rig.attribute<double>(1150377, "1").setValue(90.0);
  rig.verify();
  // Calls are cleared after verify so that only the calls made by commit are checked.
  rig.hardware.calls.clear();
  rig.commit();
  // names() holds the calls without their argument lists: its front is a bare method name, while
  // calls keep the arguments.
  const std::vector<std::string> names = rig.hardware.names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "commitReferenceAndSampleClocks");
  // The channel-1 filter is the second-to-last call, which places it after the clock commit at the
  // front.
  EXPECT_EQ(rig.hardware.calls[rig.hardware.calls.size() - 2], "setHighPassFilter(1, 90)");
}

}  // namespace
}  // namespace experttest
