/*
 * Builds range tables in the IVI engine's layout and publishes each table's address through a
 * constant attribute. The row builders turn the capabilities' vertical ranges and maximum sample
 * rate into {minimum, maximum, coerced} rows. RangeTableAttributes reads those inputs once and
 * builds three pairs, each a range table and the table that goes with it. Each TableAttribute owns
 * both the header and the row storage, so the published address is valid exactly as long as that
 * TableAttribute lives.
 */
#include "qvsdo/api/RangeTableAttributes.h"

#include <iterator>

#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"

namespace qvsdo {

TableAttribute::TableAttribute(uint32_t id, atat::AttributeRegistry& registry,
                               const std::vector<RangeTableRow>& rows)
    : table_(std::make_unique<RangeTable>()) {
  // One extra slot for the end marker. After the header takes entries_.data() the vector is never
  // resized, since a reallocation would leave the published address on freed rows.
  entries_.reserve(rows.size() + 1);
  for (const RangeTableRow& row : rows) {
    entries_.push_back({row.minimum, row.maximum, row.coerced, nullptr, 0});
  }
  // Rows carry a null cmdString; only the end marker carries all bits set.
  entries_.push_back({0.0, 0.0, 0.0, reinterpret_cast<char*>(~uintptr_t{0}), 0});
  *table_ = {kRangeTableCoerced, 1, 1, nullptr, entries_.data()};
  // The attribute's value is the header's address as an integer. table_ is allocated on its own,
  // so that address does not change.
  address_ =
      std::make_unique<ConstantAttribute<uint64_t>>(id, registry, reinterpret_cast<uintptr_t>(table_.get()));
}

TableAttribute::~TableAttribute() = default;

}  // namespace qvsdo

namespace qv7391API {

using qvsdo::RangeTableRow;

namespace {

constexpr double kRangeCeiling = 100000000.0;
constexpr double kOffsetStep = 0.05;
constexpr double kRateDivisors[] = {50000, 20000, 10000, 5000, 2000, 1000, 500, 200,
                                    100,   50,    20,    10,   5,    2,    1};
constexpr RangeTableRow kFixedRows[] = {{75, 150, 100},    {150, 250, 200},    {250, 750, 500},
                                        {750, 1250, 1000}, {1250, 1750, 1500}, {1750, 2250, 2000}};

}  // namespace

// Example: ranges {0.2, 1, 5} give {0, 0.2, 0.2}, {0.2, 1, 1}, {1, 5, 5}, then {5, 1e8, 5}, so
// anything above the largest range coerces down to it. Empty ranges give no rows.
std::vector<RangeTableRow> verticalRangeRows(const std::vector<double>& ranges) {
  std::vector<RangeTableRow> rows;
  double previous = 0.0;
  for (double range : ranges) {
    rows.push_back({previous, range, range});
    previous = range;
  }
  if (!ranges.empty()) rows.push_back({previous, kRangeCeiling, previous});
  return rows;
}

std::vector<RangeTableRow> offsetRows(size_t count) {
  // count identical rows; none depends on the range it sits beside.
  return std::vector<RangeTableRow>(count, RangeTableRow{kOffsetStep, kOffsetStep, kOffsetStep});
}

std::vector<RangeTableRow> sampleRateRows(double maximumSampleRate) {
  std::vector<RangeTableRow> rows;
  double previous = 0.0;
  for (double divisor : kRateDivisors) {
    // Example: with a maximum of 1e9, divisor 50000 gives the first row {0, 20000, 20000}, and
    // divisors 2 and 1 give the last row {500e6, 1e9, 1e9}.
    const double rate = maximumSampleRate / divisor;
    rows.push_back({previous, rate, rate});
    previous = rate;
  }
  return rows;
}

std::vector<RangeTableRow> fixedRows() { return {std::begin(kFixedRows), std::end(kFixedRows)}; }

RangeTableAttributes::Inputs RangeTableAttributes::readInputs(const hsaiGroupB::GroupBDevCaps& capabilities) {
  Inputs inputs;
  inputs.lowImpedanceRanges = capabilities.getValidVerticalRanges(1);
  inputs.highImpedanceRanges = capabilities.getValidVerticalRanges(2);
  inputs.maximumSampleRate = capabilities.getMaximumSampleRate();
  return inputs;
}

RangeTableAttributes::RangeTableAttributes(atat::AttributeRegistry& registry,
                                           const hsaiGroupB::GroupBDevCaps& capabilities)
    : RangeTableAttributes(registry, readInputs(capabilities)) {}

// verticalRangeRows runs twice per pair, the second time only to size the offset table. Each
// offset table therefore has one row per range row, the ceiling row included. Example: three
// ranges give four rows in each table; no ranges give two tables holding only the end marker.
RangeTableAttributes::RangeTableAttributes(atat::AttributeRegistry& registry, const Inputs& inputs)
    : highImpedance(1150446, verticalRangeRows(inputs.highImpedanceRanges), 1150448,
                    offsetRows(verticalRangeRows(inputs.highImpedanceRanges).size()), registry),
      lowImpedance(1150514, verticalRangeRows(inputs.lowImpedanceRanges), 1150515,
                   offsetRows(verticalRangeRows(inputs.lowImpedanceRanges).size()), registry),
      rates(1150447, sampleRateRows(inputs.maximumSampleRate), 1150449, fixedRows(), registry) {}

}  // namespace qv7391API
