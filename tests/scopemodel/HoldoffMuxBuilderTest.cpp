/*
 * Tests three builders run by a test root node. The holdoff builder turns a desired holdoff time
 * into a whole number of sample clocks and writes back the time that count gives. The mux builder
 * copies the source picked by an index to its output, and the boolean mux does the same with a
 * flag. Each graph struct sets its inputs, then makes the builder on its root, and resolve() runs
 * it. Refused inputs must leave every output at its starting value.
 */
#include <gtest/gtest.h>

#include <boost/ptr_container/exception.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GraphValues.h"
#include "RaisedError.h"
#include "StatusHolder.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "atat/translateException.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/HoldoffBuilder.h"
#include "qvsdo/builders/MuxBuilder.h"

namespace {

using scopetest::setValue;
using scopetest::valueOf;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No case expects this count, so a refused resolve can be shown to leave the count unwritten.
constexpr uint64_t kUnset = 77;

struct HoldoffGraph {
  // The desired holdoff goes in through the attribute's error info, and every input is set before
  // the builder is made on the root.
  HoldoffGraph(double rate, int32_t granularity, double minimum, double desired) {
    setValue(this->rate, rate);
    setValue(this->granularity, granularity);
    setValue(this->minimum, minimum);
    setValue(count, kUnset);
    holdoff.recruitErrorInfo()->setDesiredValue(desired);
    root.make<qvsdo::HoldoffBuilder<uint64_t, 64>>(this->minimum, this->rate, this->granularity, holdoff,
                                                   count);
  }

  atat::AttributeRegistry registry{static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001)};
  midt::DependencyAttribute<double> holdoff{
      1250016, nullptr, registry, 0.0, &qvsdo::sharedActuallyNullRange<double>(), nullptr, nullptr};
  midt::IntermediateNode<double> rate{"Sample Clock Rate (Hz)"};
  midt::IntermediateNode<int32_t> granularity{"Sample clock to FPGA clock ratio"};
  midt::IntermediateNode<double> minimum{"Minimum Ref to Ref Holdoff Time in Seconds"};
  midt::IntermediateNode<uint64_t> count{"Reference-to-reference Holdoff (clocks)"};
  qvtest::TestRootNode root;
};

TEST(HoldoffBuilder, CountsWholeGranulesOfSampleClocks) {
  struct Case {
    double rate;
    int32_t granularity;
    double minimum, desired;
    uint64_t clocks;
    double coerced;
  };
  const double twoTo64 = std::ldexp(1.0, 64);
  // At 1e9 Hz with granularity 8, 1e-6 s is 1000 clocks, already a multiple of 8. 1.001e-6 s is
  // 1001 clocks, rounded up to 1008, so the coerced time becomes 1.008e-6 s. A minimum of 2e-6 s
  // lifts a desired 0 to 2000 clocks. At 1 Hz, 2^64 - 2048 s is 2^64 - 2048 clocks, which is what
  // uint64_t(-2048) gives.
  const Case cases[] = {
      {1e9, 8, 0, 1e-6, 1000, 1e-6},
      {1e9, 8, 0, 1.001e-6, 1008, 1.008e-6},
      {1e9, 8, 2e-6, 0, 2000, 2e-6},
      {1e9, 8, 2e-6, 3e-6, 3000, 3e-6},
      {1e9, 1, 0, 0, 0, 0},
      {1e9, 8, 0, -1e-22, 0, 0},  // below 0 only within the tolerance
      {1, 8, 0, twoTo64 - 2048, uint64_t(-2048), twoTo64 - 2048},
  };
  for (const Case& c : cases) {
    HoldoffGraph graph(c.rate, c.granularity, c.minimum, c.desired);
    graph.root.resolve();
    EXPECT_EQ(valueOf<uint64_t>(graph.count), c.clocks) << c.desired;
    EXPECT_DOUBLE_EQ(graph.holdoff.recruitCoercedReader()->getCoercedValue(), c.coerced) << c.desired;
  }
}

TEST(HoldoffBuilder, RefusesHoldoffsBeyondTheCounterAndUnusableClocks) {
  struct Case {
    double rate;
    int32_t granularity;
    double minimum, desired;
  };
  const double twoTo64 = std::ldexp(1.0, 64);
  // Refused cases are negative or NaN times, and counts of 2^64 clocks or more from either the
  // desired time or the minimum. Also refused are a granularity of 2^30 that rounds 2^64 - 2048 up
  // to 2^64, and a rate or granularity that is zero, negative or NaN.
  const Case cases[] = {
      {1e9, 8, 0, -1e-9},
      {1e9, 8, 0, kNaN},
      {1e9, 8, 0, twoTo64 / 1e9 * 2},
      {1e9, 8, 0, twoTo64 / 1e9},       // the inclusive bound is 2^64 clocks
      {1, 8, twoTo64, 0},               // so is a minimum of 2^64 clocks
      {1, 1 << 30, 0, twoTo64 - 2048},  // rounding up reaches 2^64
      {1e9, 0, 0, 1e-6},
      {1e9, -8, 0, 1e-6},
      {0, 8, 0, 1e-6},
      {-1e9, 8, 0, 0},
      {kNaN, 8, 0, 1e-6},
  };
  for (const Case& c : cases) {
    HoldoffGraph graph(c.rate, c.granularity, c.minimum, c.desired);
    // The coerced holdoff starts at -7 so the check below can show that a refused resolve writes
    // no coerced time.
    graph.holdoff.recruitCoercedWriter()->setCoercedValue(-7.0);
    const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
    EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA0010))
        << c.rate << " " << c.granularity << " " << c.desired;
    EXPECT_EQ(error.file, "qvsdo/builders/utilities");
    EXPECT_EQ(error.line, 24);
    // Only the prefix is matched: the holdoff's identifier, then the start of an invalid-value
    // entry whose value differs per case.
    EXPECT_EQ(
        error.orderedData.find(
            R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1250016,"value_type":"uint32_t"},)"
            R"({"type":"usage","usage":"kUsageTypeInvalidValue",)"),
        0u)
        << error.orderedData;
    EXPECT_EQ(valueOf<uint64_t>(graph.count), kUnset);
    EXPECT_EQ(graph.holdoff.recruitCoercedReader()->getCoercedValue(), -7.0);
  }
}

template <class T>
struct MuxGraph {
  MuxGraph(std::vector<T> values, const T& initial) {
    for (size_t i = 0; i < values.size(); ++i) {
      // Each source is held by unique_ptr, so the raw pointers handed to the builder stay valid as
      // the vector grows. The list's order fixes which index picks which source.
      sources.push_back(std::make_unique<midt::IntermediateNode<T>>("source " + std::to_string(i)));
      setValue<T>(*sources.back(), values[i]);
    }
    setValue(output, initial);
    std::vector<midt::CoercedReaderRecruiterInterface<T>*> list;
    for (auto& source : sources) list.push_back(source.get());
    root.template make<qvsdo::MuxBuilder<T>>(selector, list, output);
  }

  std::vector<std::unique_ptr<midt::IntermediateNode<T>>> sources;
  midt::IntermediateNode<uint32_t> selector{"Analog trigger channel"};
  midt::IntermediateNode<T> output{"Resolution of trigger level in bits"};
  qvtest::TestRootNode root;
};

TEST(MuxBuilder, PassesTheChosenSourceOn) {
  MuxGraph<uint32_t> bits({14, 12}, 0);
  for (uint32_t index : {1u, 0u}) {
    // change also marks the selector for resolving again, so the second resolve on the same graph
    // sees the new index: 1 gives 12, then 0 gives 14.
    scopetest::change(bits.selector, index);
    bits.root.resolve();
    EXPECT_EQ(valueOf<uint32_t>(bits.output), index == 0 ? 14u : 12u);
  }
  MuxGraph<qvsdo::Interval> ranges({{-1, 1}, {-5, 5}}, {});
  setValue(ranges.selector, 1u);
  ranges.root.resolve();
  EXPECT_EQ(valueOf<qvsdo::Interval>(ranges.output), (qvsdo::Interval{-5, 5}));
}

TEST(MuxBuilder, IndexPastTheSourcesIsASoftwareFault) {
  // Both indices are past the two sources. The builder's bounds-checked lookup throws
  // boost::bad_index, which translateException turns into status -52003 carrying the what() text.
  // The output keeps its initial {-9, 9}.
  for (uint32_t index : {2u, 0xFFFFFFFFu}) {
    MuxGraph<qvsdo::Interval> ranges({{-1, 1}, {-5, 5}}, {-9, 9});
    setValue(ranges.selector, index);
    qvtest::StatusHolder status;
    try {
      ranges.root.resolve();
      ADD_FAILURE() << "index " << index << " accepted";
    } catch (const boost::bad_index& error) {
      EXPECT_STREQ(error.what(), "'at()' out of bounds");
      atat::translateException(status.status);
    }
    EXPECT_EQ(status.code(), -52003);
    EXPECT_EQ(status.text("std_exception_what"), "'at()' out of bounds");
    EXPECT_EQ(valueOf<qvsdo::Interval>(ranges.output), (qvsdo::Interval{-9, 9}));
  }
  // With no sources every index fails, and the output keeps 3.
  MuxGraph<uint32_t> none({}, 3);
  EXPECT_THROW(none.root.resolve(), std::exception);
  EXPECT_EQ(valueOf<uint32_t>(none.output), 3u);
}

TEST(MuxBuilder, NullSourceIsRefusedAtConstruction) {
  midt::IntermediateNode<uint32_t> selector("selector");
  midt::IntermediateNode<uint32_t> first("first");
  midt::IntermediateNode<uint32_t> output("output");
  qvtest::TestRootNode root;
  try {
    // The null second entry is refused by a pointer container push, so making the builder throws
    // boost::bad_pointer.
    root.make<qvsdo::MuxBuilder<uint32_t>>(
        selector, std::vector<midt::CoercedReaderRecruiterInterface<uint32_t>*>{&first, nullptr}, output);
    ADD_FAILURE() << "null source accepted";
  } catch (const boost::bad_pointer& error) {
    EXPECT_STREQ(error.what(), "Null pointer in 'push_back()'");
  }
  // No edge of the failed builder is left behind.
  EXPECT_TRUE(static_cast<midt::Dependency*>(first.getDependency())->dependents().empty());
  EXPECT_TRUE(static_cast<midt::Dependency*>(selector.getDependency())->dependents().empty());
}

// A source that counts the reads of its value.
template <class T>
class CountingSource : public midt::IntermediateNode<T> {
 public:
  CountingSource(std::string name, T value) : midt::IntermediateNode<T>(std::move(name)), reader_(value) {}
  // Hands out the counting reader, so each read the builder makes through this source is counted.
  iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() override { return &reader_; }
  int reads() const { return reader_.reads; }

 private:
  struct Reader : iattr::CoercedReaderAccessibleInterface<T> {
    explicit Reader(T v) : value(std::move(v)) {}
    T getCoercedValue() const override {
      ++reads;
      return value;
    }
    T value;
    mutable int reads = 0;
  };
  Reader reader_;
};

template <class T>
void expectBooleanMuxReadsOnlyTheChosenSource(const T& whenFalse, const T& whenTrue) {
  // A fresh graph per flag keeps both counts at zero before resolve. The chosen source must be
  // read once and the other never.
  for (bool flag : {false, true}) {
    midt::IntermediateNode<bool> selector("External Sample Clock In Use");
    CountingSource<T> falseSource("false source", whenFalse);
    CountingSource<T> trueSource("true source", whenTrue);
    midt::IntermediateNode<T> output("output");
    setValue(selector, flag);
    qvtest::TestRootNode root;
    root.make<qvsdo::BooleanMuxBuilder<T>>(selector, falseSource, trueSource, output);
    root.resolve();
    EXPECT_EQ(valueOf<T>(output), flag ? whenTrue : whenFalse);
    EXPECT_EQ(falseSource.reads(), flag ? 0 : 1);
    EXPECT_EQ(trueSource.reads(), flag ? 1 : 0);
  }
}

TEST(BooleanMuxBuilder, ReadsOnlyTheChosenSource) {
  expectBooleanMuxReadsOnlyTheChosenSource<int32_t>(4, 1);
  expectBooleanMuxReadsOnlyTheChosenSource<double>(1e9, 2.5e8);
  expectBooleanMuxReadsOnlyTheChosenSource<std::string>("PFI0", "PXI_Trig0");
}

}  // namespace
