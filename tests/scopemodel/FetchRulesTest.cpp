/*
 * Tests the fetch-side rules: channel counting and masking, rounding up to a power of two, fetch
 * widths, record and sample ranges, transfer block size, waveform counts, DMA timeout, and the
 * memory verification builder. Each rule runs through a BuilderAdapter or a builder over
 * IntermediateNodes and DependencyAttributes, inside a TestRootNode. A refusal is captured with
 * raised and compared by code, file, line and the orderedData JSON of its usages. Outputs are
 * preset to kUnset or another sentinel, so a refused rule can be shown to have left them
 * unwritten.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphValues.h"
#include "RaisedError.h"
#include "ScopeRig.h"
#include "TestRootNode.h"
#include "atat/AttributeRegistry.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "midt/builders/FunctionBuilders.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/FetchBuilders.h"
#include "qvsdo/builders/MemoryVerificationBuilder.h"

namespace {

using midt::AttributeDesiredReaderAccessor;
using midt::CoercedReaderAccessor;
using midt::CoercedWriterAccessor;
using scopetest::setDesired;
using scopetest::setValue;
using scopetest::valueOf;

// The same invalid-value code the clocking tests expect, checked here on each refusal that reports
// invalid values.
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr uint64_t kUnset = 77;  // an output's value before the rule runs

// Each test builds its registry from this helper, and every attribute in a case is registered with
// that case's own registry.
atat::AttributeRegistry makeRegistry() {
  return atat::AttributeRegistry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                 static_cast<int32_t>(0xBFFA4001));
}

// The channel rules of the verify root over one flag per channel.
struct ChannelGraph {
  // Three rules share the channel flags: a count of enabled channels, that count rounded up into
  // the interleave factor, and the bitmask. The nodes are held by unique_ptr so their addresses
  // stay fixed while the vector grows, because inputs keeps raw pointers to them.
  explicit ChannelGraph(const std::vector<bool>& flags) {
    std::vector<midt::CoercedReaderRecruiterInterface<bool>*> inputs;
    for (size_t i = 0; i < flags.size(); ++i) {
      channels.push_back(
          std::make_unique<midt::IntermediateNode<bool>>("Channel Enabled " + std::to_string(i)));
      setValue<bool>(*channels.back(), flags[i]);
      inputs.push_back(channels.back().get());
    }
    root.make<qvsdo::NumberOfEnabledChannels>(inputs, enabled);
    root.make<
        qvsdo::BuilderAdapter2<void(CoercedReaderAccessor<uint32_t>&, CoercedWriterAccessor<uint32_t>&)>>(
        enabled, interleave, &qvsdo::roundUpToPowerOfTwo);
    root.make<qvsdo::EnabledChannelMask>(inputs, mask);
  }

  std::vector<std::unique_ptr<midt::IntermediateNode<bool>>> channels;
  midt::IntermediateNode<uint32_t> enabled{"enabled channels"};
  midt::IntermediateNode<uint32_t> interleave{"interleave factor"};
  midt::IntermediateNode<qvsdo::ChannelSet> mask{"Bitmask of enabled channels"};
  qvtest::TestRootNode root;
};

TEST(FetchRules, EnabledChannelsCountMaskAndInterleaveFactor) {
  struct Case {
    std::vector<bool> flags;
    uint32_t enabled, interleave, mask;
  };
  // Traced cases: 3 enabled channels round up to an interleave of 4, and 5 round up to 8. With no
  // enabled channels, the count, interleave and mask are all 0. Channel i sets bit i, so {true,
  // false, true, true, true, true} gives 0b111101.
  const Case cases[] = {
      {{true, true, true, false}, 3, 4, 0b0111},
      {{}, 0, 0, 0},
      {{false, false}, 0, 0, 0},
      {{false, true}, 1, 1, 0b10},
      {{true, false, true, true, true, true}, 5, 8, 0b111101},
  };
  for (const Case& c : cases) {
    ChannelGraph graph(c.flags);
    graph.root.resolve();
    EXPECT_EQ(valueOf<uint32_t>(graph.enabled), c.enabled);
    EXPECT_EQ(valueOf<uint32_t>(graph.interleave), c.interleave);
    EXPECT_EQ(valueOf<qvsdo::ChannelSet>(graph.mask).mask, c.mask);
  }
}

TEST(FetchRules, RoundUpToPowerOfTwoWraps) {
  // 0 stays 0 and exact powers stay unchanged. Anything above 0x80000000 yields 0, because the
  // next power of two does not fit in 32 bits.
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0},           {1, 1},          {2, 2},       {3, 4},
      {5, 8},           {1023, 1024},    {1025, 2048}, {0x80000000u, 0x80000000u},
      {0x80000001u, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& [n, expected] : cases) {
    midt::IntermediateNode<uint32_t> input("n");
    midt::IntermediateNode<uint32_t> output("rounded");
    setValue(input, n);
    qvtest::TestRootNode root;
    root.make<
        qvsdo::BuilderAdapter2<void(CoercedReaderAccessor<uint32_t>&, CoercedWriterAccessor<uint32_t>&)>>(
        input, output, &qvsdo::roundUpToPowerOfTwo);
    root.resolve();
    EXPECT_EQ(valueOf<uint32_t>(output), expected) << n;
  }
}

// Flags at indices 0 and 31 give 0x80000001. The false flags from 32 to 39 are harmless, but
// setting index 32 makes the mask rule throw std::out_of_range directly rather than a driver
// error. The mask then reads 0.
TEST(FetchRules, ChannelMaskHoldsThirtyTwoPositions) {
  std::vector<bool> flags(40, false);
  flags[0] = flags[31] = true;
  ChannelGraph wide(flags);
  wide.root.resolve();
  EXPECT_EQ(valueOf<qvsdo::ChannelSet>(wide.mask).mask, 0x80000001u);
  EXPECT_EQ(valueOf<uint32_t>(wide.enabled), 2u);

  flags[32] = true;
  ChannelGraph tooWide(flags);
  EXPECT_THROW(tooWide.root.resolve(), std::out_of_range);
  EXPECT_EQ(valueOf<qvsdo::ChannelSet>(tooWide.mask).mask, 0u);
}

TEST(FetchRules, FetchDataTypeBits) {
  // Type 1 gives 8 bits, 2 gives 16, 4 gives 32 and 8 gives 16. The unknown types 3 and 0 leave
  // the preset -5 untouched without raising an error.
  const std::pair<int32_t, int32_t> cases[] = {{1, 8}, {2, 16}, {4, 32}, {8, 16}, {3, -5}, {0, -5}};
  for (const auto& [type, bits] : cases) {
    midt::IntermediateNode<qvsdo::FetchDataType> input("Fetch Data Type");
    midt::IntermediateNode<int32_t> output("Bits In Fetch");
    setValue(input, qvsdo::FetchDataType(type));
    setValue(output, -5);
    qvtest::TestRootNode root;
    root.make<qvsdo::BuilderAdapter2<void(CoercedReaderAccessor<qvsdo::FetchDataType>&,
                                          CoercedWriterAccessor<int32_t>&)>>(input, output,
                                                                             &qvsdo::fetchDataTypeBits);
    root.resolve();
    EXPECT_EQ(valueOf<int32_t>(output), bits) << type;
  }
}

// The record number and count attributes default to 0 and -1, and their desired values come from
// the case. records is the number already acquired. Both outputs start at kUnset.
struct RecordRangeGraph {
  RecordRangeGraph(int64_t r, int64_t c, uint64_t acquired) {
    setDesired(recordNumber, r);
    setDesired(count, c);
    setValue(records, acquired);
    setValue(first, kUnset);
    setValue(number, kUnset);
    root.make<qvsdo::BuilderAdapter5<void(AttributeDesiredReaderAccessor<int64_t>&,
                                          AttributeDesiredReaderAccessor<int64_t>&,
                                          CoercedReaderAccessor<uint64_t>&, CoercedWriterAccessor<uint64_t>&,
                                          CoercedWriterAccessor<uint64_t>&)>>(
        recordNumber, count, records, first, number, &qvsdo::resolveFetchRecordRange);
  }

  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<int64_t> recordNumber{1150079, nullptr, registry, 0, nullptr, nullptr};
  midt::DependencyAttribute<int64_t> count{1150080, nullptr, registry, -1, nullptr, nullptr};
  midt::IntermediateNode<uint64_t> records{"Number of records"};
  midt::IntermediateNode<uint64_t> first{"First record to fetch"};
  midt::IntermediateNode<uint64_t> number{"Number of records to fetch"};
  qvtest::TestRootNode root;
};

TEST(FetchRules, FetchRecordRange) {
  struct Case {
    int64_t r, c;
    int32_t line;  // 0: accepted
    uint64_t first = 0, count = 0;
  };
  // All cases have 10 records acquired. A count of -1 takes every record from the start index on,
  // so start 0 gives 10 and start 9 gives 1. An explicit count needs start + count ≤ 10, so 5 + 5
  // passes and 5 + 6 is refused. A start outside [0, 9] is refused, as is a count of 0 or below
  // -1. A start of 1 with count kInt64Max is refused at the same place as 5 + 6, so the sum does
  // not wrap.
  const Case cases[] = {
      {0, -1, 0, 0, 10},  {9, -1, 0, 9, 1},  {5, 5, 0, 5, 5},    {3, 1, 0, 3, 1},
      {10, -1, 26, 0, 0}, {-1, 1, 26, 0, 0}, {kInt64Max, 1, 26}, {5, 6, 48},
      {0, 0, 38},         {0, -2, 38},       {1, kInt64Max, 48}, {9, kInt64Max, 48},
  };
  for (const Case& c : cases) {
    RecordRangeGraph graph(c.r, c.c, 10);
    const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
    EXPECT_EQ(error.line, c.line) << c.r << ", " << c.c;
    if (c.line == 0) {
      EXPECT_EQ(valueOf<uint64_t>(graph.first), c.first);
      EXPECT_EQ(valueOf<uint64_t>(graph.number), c.count);
      continue;
    }
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(error.file, "qvsdo/builders/FetchBuilders");
    EXPECT_EQ(valueOf<uint64_t>(graph.first), kUnset);
    EXPECT_EQ(valueOf<uint64_t>(graph.number), kUnset);
  }
}

TEST(FetchRules, FetchRecordRangeReports) {
  // Builds a fresh graph for each call and returns only the JSON usage list of whatever was
  // raised.
  const auto orderedData = [](int64_t r, int64_t c) {
    RecordRangeGraph graph(r, c, 10);
    return qvtest::raised([&] { graph.root.resolve(); }).orderedData;
  };
  const std::string id79 =
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150079,"value_type":"uint32_t"})";
  const std::string id80 =
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150080,"value_type":"uint32_t"})";
  // Refusing start 10 reports a minimum of 0 and a maximum of records - 1 = 9. 64-bit values
  // appear as quoted strings, while 32-bit values and identifiers appear as bare numbers.
  EXPECT_EQ(orderedData(10, -1),
            "[" + id79 +
                R"(,{"type":"usage","usage":"kUsageTypeInvalidValue","value":"10","value_type":"int64_t"})" +
                R"(,{"type":"usage","usage":"kUsageTypeMinValue","value":0,"value_type":"int32_t"})" +
                R"(,{"type":"usage","usage":"kUsageTypeMaxValue","value":"9","value_type":"uint64_t"}])");
  EXPECT_EQ(orderedData(0, 0),
            "[" + id80 +
                R"(,{"type":"usage","usage":"kUsageTypeInvalidValue","value":"0","value_type":"int64_t"}])");
  // When the sum exceeds the records, both attributes are named, the record number first.
  EXPECT_EQ(orderedData(5, 6),
            "[" + id79 +
                R"(,{"type":"usage","usage":"kUsageTypeInvalidValue","value":"5","value_type":"int64_t"},)" +
                id80 +
                R"(,{"type":"usage","usage":"kUsageTypeInvalidValue","value":"6","value_type":"int64_t"}])");
}

TEST(FetchRules, FetchNumberOfSamples) {
  struct Case {
    int64_t desired, recordLength;
    uint64_t expected;  // kUnset: refused
  };
  // -1 means the whole record and yields the record length of 1000. 0 is accepted as 0. A count
  // above the record length, such as 5000, is accepted unchanged. -2 is refused with a minimum of
  // 0 reported.
  const Case cases[] = {{-1, 1000, 1000},
                        {0, 1000, 0},
                        {5000, 1000, 5000},
                        {kInt64Max, 1, uint64_t(kInt64Max)},
                        {-2, 1000, kUnset}};
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = makeRegistry();
    midt::DependencyAttribute<int64_t> samples(1150500, nullptr, registry, -1, nullptr, nullptr);
    midt::DependencyAttribute<int64_t> length(1250008, nullptr, registry, 0, nullptr, nullptr);
    midt::IntermediateNode<uint64_t> output("Fetch number of samples");
    setDesired(samples, c.desired);
    setValue<int64_t>(length, c.recordLength);
    setValue(output, kUnset);
    qvtest::TestRootNode root;
    root.make<
        qvsdo::BuilderAdapter3<void(AttributeDesiredReaderAccessor<int64_t>&, CoercedReaderAccessor<int64_t>&,
                                    CoercedWriterAccessor<uint64_t>&)>>(samples, length, output,
                                                                        &qvsdo::resolveFetchNumberOfSamples);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(valueOf<uint64_t>(output), c.expected) << c.desired;
    EXPECT_EQ(error.thrown, c.expected == kUnset) << c.desired;
    if (!error.thrown) continue;
    EXPECT_EQ(error.line, 67);
    EXPECT_EQ(
        error.orderedData,
        R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150500,"value_type":"uint32_t"},)"
        R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":"-2","value_type":"int64_t"},)"
        R"({"type":"usage","usage":"kUsageTypeMinValue","value":0,"value_type":"int32_t"}])");
  }
}

// The desired value is left at its default of -1 (whole record), so the negative record length
// reaches the rule. The rule lets std::bad_cast escape instead of raising a driver error.
TEST(FetchRules, WholeRecordOfNegativeLengthIsARangeError) {
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<int64_t> samples(1150500, nullptr, registry, -1, nullptr, nullptr);
  midt::DependencyAttribute<int64_t> length(1250008, nullptr, registry, 0, nullptr, nullptr);
  midt::IntermediateNode<uint64_t> output("Fetch number of samples");
  setValue<int64_t>(length, -5);
  qvtest::TestRootNode root;
  root.make<qvsdo::BuilderAdapter3<void(AttributeDesiredReaderAccessor<int64_t>&,
                                        CoercedReaderAccessor<int64_t>&, CoercedWriterAccessor<uint64_t>&)>>(
      samples, length, output, &qvsdo::resolveFetchNumberOfSamples);
  EXPECT_THROW(root.resolve(), std::bad_cast);
}

TEST(FetchRules, DataTransferBlockSize) {
  struct Case {
    int64_t samples;
    int32_t width;
    uint32_t bytes;  // 0: refused
    const char* limits = nullptr;
  };
  // Bytes = samples × width / 8; for example, 2048 × 16 / 8 = 4096 and 2147450880 × 2 =
  // 4294901760. The reported minimum is 4096 bytes divided by bytes per sample: 2048 for 16 bits,
  // 4096 for 8 and 1024 for 32. The 16-bit maximum is 2147450880. A width that is not a positive
  // multiple of 8 is refused without any limits.
  const Case cases[] = {
      {2048, 16, 4096},
      {2147450880, 16, 4294901760u},
      {4096, 8, 4096},
      {1024, 32, 4096},
      {2047, 16, 0,
       R"("value":"2048","value_type":"int64_t"},{"type":"usage","usage":"kUsageTypeMaxValue","value":"2147450880")"},
      {2147450881, 16, 0, R"("value":"2048")"},
      {kInt64Max, 16, 0, R"("value":"2048")"},
      {kInt64Max / 2 + 1, 32, 0, R"("value":"1024")"},
      {-4096, 8, 0, R"("value":"4096")"},
      {4096, 7, 0, nullptr},
      {-4096, -8, 0, nullptr},
  };
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = makeRegistry();
    midt::DependencyAttribute<int64_t> blockSize(1150316, nullptr, registry, 0, nullptr, nullptr);
    midt::IntermediateNode<int32_t> width("Binary Sample Width");
    midt::IntermediateNode<uint32_t> bytes("Fetch FIFO Depth in Bytes");
    setDesired(blockSize, c.samples);
    setValue(width, c.width);
    qvtest::TestRootNode root;
    root.make<
        qvsdo::BuilderAdapter3<void(AttributeDesiredReaderAccessor<int64_t>&, CoercedReaderAccessor<int32_t>&,
                                    CoercedWriterAccessor<uint32_t>&)>>(blockSize, width, bytes,
                                                                        &qvsdo::dataTransferBlockSizeInBytes);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(valueOf<uint32_t>(bytes), c.bytes) << c.samples << " x " << c.width;
    EXPECT_EQ(error.thrown, c.bytes == 0) << c.samples << " x " << c.width;
    if (!error.thrown) continue;
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.line, 101);
    // The usage list must begin with the attribute id followed by the refused sample count.
    EXPECT_EQ(
        error.orderedData.find(
            R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150316,"value_type":"uint32_t"},)"
            R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":")" +
            std::to_string(c.samples)),
        0u)
        << error.orderedData;
    if (c.limits == nullptr) {
      EXPECT_EQ(error.orderedData.find("kUsageTypeMinValue"), std::string::npos) << error.orderedData;
    } else {
      EXPECT_NE(error.orderedData.find(std::string(R"("usage":"kUsageTypeMinValue",)") + c.limits),
                std::string::npos)
          << error.orderedData;
    }
  }
}

TEST(FetchRules, MultiplyCountsStaysInTheSignedRange) {
  struct Case {
    uint64_t records;
    uint32_t channels;
    int64_t product;  // -1: range error
  };
  // The product must fit in int64_t: 0 × anything is 0, and (2^62 - 1) × 2 = kInt64Max - 1. 2^62 ×
  // 2 = 2^63 overflows, so the rule throws std::bad_cast and the output keeps its preset -1.
  const Case cases[] = {{10, 2, 20},
                        {0, 2, 0},
                        {std::numeric_limits<uint64_t>::max(), 0, 0},
                        {(uint64_t{1} << 62) - 1, 2, kInt64Max - 1},
                        {uint64_t(kInt64Max), 1, kInt64Max},
                        {uint64_t{1} << 62, 2, -1},
                        {std::numeric_limits<uint64_t>::max(), 0xFFFFFFFFu, -1}};
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = makeRegistry();
    midt::IntermediateNode<uint64_t> records("Number of records to fetch");
    midt::IntermediateNode<uint32_t> channels("Number of channels to fetch");
    midt::DependencyAttribute<int64_t> waveforms(1150503, nullptr, registry, 0, nullptr, nullptr);
    setValue(records, c.records);
    setValue(channels, c.channels);
    setValue<int64_t>(waveforms, -1);
    qvtest::TestRootNode root;
    root.make<qvsdo::BuilderAdapter3<void(CoercedReaderAccessor<uint64_t>&, CoercedReaderAccessor<uint32_t>&,
                                          CoercedWriterAccessor<int64_t>&)>>(records, channels, waveforms,
                                                                             &qvsdo::multiplyCounts);
    if (c.product == -1) {
      EXPECT_THROW(root.resolve(), std::bad_cast) << c.records << " x " << c.channels;
    } else {
      root.resolve();
    }
    EXPECT_EQ(valueOf<int64_t>(waveforms), c.product);
  }
}

TEST(FetchRules, DmaTimeoutIsAMillisecondPerThousandBytesAndAtLeastTenSeconds) {
  // The timeout is the depth divided by 1000, rounded down, with a floor of 10000 ms. For example,
  // 10000999 gives 10000, 10001000 gives 10001, and 4294967295 gives 4294967.
  const std::pair<uint32_t, int32_t> cases[] = {{0, 10000},        {4096, 10000},     {10000999, 10000},
                                                {10001000, 10001}, {20000000, 20000}, {0xFFFFFFFFu, 4294967}};
  for (const auto& [depth, timeout] : cases)
    EXPECT_EQ(qvsdo::dmaTimeoutForFifoDepth(depth), timeout) << depth;

  midt::IntermediateNode<uint32_t> depth("Fetch FIFO Depth in Bytes");
  midt::IntermediateNode<int32_t> timeout("DMA Timeout (ms)");
  setValue(depth, 20000000u);
  qvtest::TestRootNode root;
  // The same function, run as a plain unary builder between two nodes, must give the same 20000
  // for a 20000000-byte depth.
  root.make<midt::UnaryFunctionBuilder<uint32_t, int32_t>>(&qvsdo::dmaTimeoutForFifoDepth, depth, timeout);
  root.resolve();
  EXPECT_EQ(valueOf<int32_t>(timeout), 20000);
}

// The memory check over the session's own horizontal attributes.
struct MemoryGraph {
  // Fixes a pretrigger of 100, an interleave of 2 and padding of 64, and presets the board's
  // aligned answers to 1024 and 128. An accepted check writes the aligned pretrigger and the
  // aligned length minus it to the mtick outputs.
  MemoryGraph(int64_t desiredRecords, int64_t recordLength, bool beyondMemory) {
    auto& horizontal = rig.set->horizontal;
    setDesired<int64_t>(horizontal.numberOfRecords, desiredRecords);
    setValue<int64_t>(horizontal.actualRecordLength, recordLength);
    setValue<bool>(horizontal.enableRecordsBeyondMemory, beyondMemory);
    setValue<uint64_t>(pretrigger, 100);
    setValue<uint32_t>(interleave, 2);
    setValue<uint64_t>(padding, 64);
    setValue(records, kUnset);
    setValue(mtickPre, kUnset);
    setValue(mtickPost, kUnset);
    rig.hardware.answers.alignedRecordLength = 1024;
    rig.hardware.answers.alignedPretriggerSamples = 128;
    root.make<qvsdo::MemoryVerificationBuilder>(rig.hardware, horizontal, records, pretrigger, interleave,
                                                horizontal.enableRecordsBeyondMemory, padding, mtickPre,
                                                mtickPost);
  }

  scopetest::ScopeRig rig;
  midt::IntermediateNode<uint64_t> records{"Number of records"};
  midt::IntermediateNode<uint64_t> pretrigger{"Number of pretrig samples"};
  midt::IntermediateNode<uint32_t> interleave{"interleave factor"};
  midt::IntermediateNode<uint64_t> padding{"Record Padding in Samples"};
  midt::IntermediateNode<uint64_t> mtickPre{"Number of Pre-Trig Samples For Mtick"};
  midt::IntermediateNode<uint64_t> mtickPost{"Number of Post-Trig Samples For Mtick"};
  qvtest::TestRootNode root;
};

TEST(MemoryCheck, AcceptsWhatTheBoardSaysFits) {
  struct Case {
    bool beyondMemory;
    uint64_t maxSamples, maxRecords;
    bool accepted;
  };
  // With records beyond memory allowed, only a maximum of at least 1 record matters, so a maximum
  // of 0 samples still passes. Otherwise the maximum samples must be at least the record length of
  // 1000 and the maximum records at least the 5 desired; 999 or 4 is refused.
  const Case cases[] = {
      {true, 0, 1, true},     {true, 0, 0, false},     {false, 1000, 5, true},
      {false, 999, 5, false}, {false, 1000, 4, false}, {false, uint64_t(-1), uint64_t(-1), true},
  };
  for (const Case& c : cases) {
    MemoryGraph graph(5, 1000, c.beyondMemory);
    graph.rig.hardware.answers.maxSamplesPerRecord = c.maxSamples;
    graph.rig.hardware.answers.maxRecords = c.maxRecords;
    const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
    EXPECT_EQ(error.thrown, !c.accepted) << c.beyondMemory << " " << c.maxSamples << " " << c.maxRecords;
    // The board is asked once per case with (records 5, pretrigger 100, length 1000, interleave 2,
    // padding 64), whatever the answer turns out to be.
    EXPECT_EQ(graph.rig.hardware.calls, std::vector<std::string>{"computeMemoryLimits(5, 100, 1000, 2, 64)"});
    // The records are coerced before the board is asked, accepted or not.
    EXPECT_EQ(valueOf<uint64_t>(graph.records), 5u);
    EXPECT_EQ(graph.rig.set->horizontal.numberOfRecords.recruitCoercedReader()->getCoercedValue(), 5);
    // Only an accepted check writes 128 and 1024 - 128 = 896; a refusal leaves both at kUnset.
    EXPECT_EQ(valueOf<uint64_t>(graph.mtickPre), c.accepted ? 128 : kUnset);
    EXPECT_EQ(valueOf<uint64_t>(graph.mtickPost), c.accepted ? 1024 - 128 : kUnset);
  }
}

// The refusal carries two groups, each led by an empty entry. The first covers record length
// (coerced 1000, max 500); the second covers records (invalid 7, coerced 7, max 3). The code
// differs from the invalid-value code, and the named file is HorizontalBuilders.
TEST(MemoryCheck, RefusalNamesRecordLengthAndRecords) {
  MemoryGraph graph(7, 1000, false);
  graph.rig.hardware.answers.maxSamplesPerRecord = 500;
  graph.rig.hardware.answers.maxRecords = 3;
  const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
  EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA4003));
  EXPECT_EQ(error.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x003L)");
  EXPECT_EQ(error.file, "qvsdo/builders/HorizontalBuilders");
  EXPECT_EQ(error.line, 116);
  EXPECT_EQ(
      error.orderedData,
      R"([{"type":"empty"},)"
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1250008,"value_type":"uint32_t"},)"
      R"({"type":"usage","usage":"kUsageTypeCoercedValue","value":"1000","value_type":"int64_t"},)"
      R"({"type":"usage","usage":"kUsageTypeMaxSampsPerChanGivenNumRecs","value":"500","value_type":"uint64_t"},)"
      R"({"type":"empty"},)"
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150001,"value_type":"uint32_t"},)"
      R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":"7","value_type":"int64_t"},)"
      R"({"type":"usage","usage":"kUsageTypeCoercedValue","value":"7","value_type":"int64_t"},)"
      R"({"type":"usage","usage":"kUsageTypeMaxNumRecsGivenRecSize","value":"3","value_type":"uint64_t"}])");
}

// A desired count below 1 is refused before the board is asked: no hardware call is made, records
// stays kUnset, and even the int64_t minimum is reported in full decimal.
TEST(MemoryCheck, FewerThanOneRecordReportsTheRefusedValue) {
  for (int64_t desired : {int64_t{0}, int64_t{-3}, std::numeric_limits<int64_t>::min()}) {
    MemoryGraph graph(desired, 1000, true);
    const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.file, "qvsdo/builders/HorizontalBuilders");
    EXPECT_EQ(error.line, 83);
    EXPECT_EQ(
        error.orderedData,
        R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150001,"value_type":"uint32_t"},)"
        R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":")" +
            std::to_string(desired) +
            R"(","value_type":"int64_t"},)"
            R"({"type":"usage","usage":"kUsageTypeValMustBeGreaterThan","value":0,"value_type":"int32_t"}])");
    EXPECT_TRUE(graph.rig.hardware.calls.empty());
    EXPECT_EQ(valueOf<uint64_t>(graph.records), kUnset);
  }
}

}  // namespace
