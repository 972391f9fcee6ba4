// The coerced-value range tables that the plug-in hands to the IVI engine. They cross to the plug-in
// by address, through read-only attributes, and stay owned by the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "expert/AttributeKinds.h"

namespace hsaiGroupB {
class GroupBDevCaps;
}

namespace qvsdo {

// The IVI engine's range-table layout, which the plug-in reads in place.
struct RangeTableEntry {
  double discreteOrMinValue;
  double maxValue;
  double coercedValue;
  char* cmdString;
  int32_t cmdValue;
};

struct RangeTable {
  int32_t type;
  uint16_t hasMin;
  uint16_t hasMax;
  char* customInfo;
  RangeTableEntry* rangeValues;
};

static_assert(sizeof(RangeTableEntry) == 40);
static_assert(offsetof(RangeTableEntry, maxValue) == 8);
static_assert(offsetof(RangeTableEntry, coercedValue) == 16);
static_assert(offsetof(RangeTableEntry, cmdString) == 24);
static_assert(offsetof(RangeTableEntry, cmdValue) == 32);
static_assert(offsetof(RangeTable, hasMin) == 4);
static_assert(offsetof(RangeTable, hasMax) == 6);
static_assert(offsetof(RangeTable, customInfo) == 8);
static_assert(offsetof(RangeTable, rangeValues) == 16);

inline constexpr int32_t kRangeTableCoerced = 2;

// One row of a table: {minimum, maximum, coerced value}.
struct RangeTableRow {
  double minimum;
  double maximum;
  double coerced;
};

// A range table and the read-only attribute holding its address. Neither moves while it lives.
class TableAttribute {
 public:
  // The rows are followed by the engine's end marker.
  TableAttribute(uint32_t id, atat::AttributeRegistry& registry, const std::vector<RangeTableRow>& rows);
  TableAttribute(const TableAttribute&) = delete;
  TableAttribute& operator=(const TableAttribute&) = delete;
  ~TableAttribute();

  const RangeTable& table() const { return *table_; }

 private:
  std::unique_ptr<RangeTable> table_;
  std::vector<RangeTableEntry> entries_;
  std::unique_ptr<ConstantAttribute<uint64_t>> address_;
};

}  // namespace qvsdo

namespace qv7391API {

// {previous, v, v} for each ascending range v, then {largest, 1e8, largest}.
std::vector<qvsdo::RangeTableRow> verticalRangeRows(const std::vector<double>& ranges);
// One {0.05, 0.05, 0.05} row per row of the range table it goes with.
std::vector<qvsdo::RangeTableRow> offsetRows(size_t count);
// The fifteen rates R / d for d from 50000 down to 1, as {previous, r, r}.
std::vector<qvsdo::RangeTableRow> sampleRateRows(double maximumSampleRate);
// The fixed table of 1150449.
std::vector<qvsdo::RangeTableRow> fixedRows();

// A table of ranges and the table that goes with it.
struct RangeTableAttributePair {
  RangeTableAttributePair(uint32_t firstId, const std::vector<qvsdo::RangeTableRow>& firstRows,
                          uint32_t secondId, const std::vector<qvsdo::RangeTableRow>& secondRows,
                          atat::AttributeRegistry& registry)
      : first(firstId, registry, firstRows), second(secondId, registry, secondRows) {}

  qvsdo::TableAttribute first;
  qvsdo::TableAttribute second;
};

class RangeTableAttributes {
 public:
  // Asks the capabilities for the ranges at both impedance kinds and the maximum sample rate.
  RangeTableAttributes(atat::AttributeRegistry& registry, const hsaiGroupB::GroupBDevCaps& capabilities);

  RangeTableAttributePair highImpedance;  // 1150446, 1150448
  RangeTableAttributePair lowImpedance;   // 1150514, 1150515
  RangeTableAttributePair rates;          // 1150447, 1150449

 private:
  struct Inputs {
    std::vector<double> lowImpedanceRanges;
    std::vector<double> highImpedanceRanges;
    double maximumSampleRate;
  };
  static Inputs readInputs(const hsaiGroupB::GroupBDevCaps& capabilities);
  RangeTableAttributes(atat::AttributeRegistry& registry, const Inputs& inputs);
};

}  // namespace qv7391API
