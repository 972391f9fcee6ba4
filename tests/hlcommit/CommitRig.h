// The board's register space with the states a commit meets: DC power, the onboard PLL, the
// FPGA's clock and JESD link, the memory banks, and the markers an earlier session leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BoardRig.h"
#include "RaisedError.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"

namespace commit_test {

using qvtest::BoardRig;
using Event = BoardRig::Event;
using Events = std::vector<Event>;

constexpr uint16_t kPublic = 502;  // shared with the CPLD
constexpr uint16_t kGroupB = 511;
constexpr uint64_t kPowerAndClock = 0x8404;
constexpr uint64_t kBoardState = 0xA004;
constexpr uint64_t kDcPowerGood = 1u << 9;
constexpr uint64_t kSampleClockUnlocked = 1u << 12;
constexpr uint64_t kOnboardPllLocked = 1u << 13;

struct CommitRig : BoardRig {
  CommitRig() {
    reg(kPublic, kPowerAndClock) = kDcPowerGood | kOnboardPllLocked;
    reg(kPublic, 0x840C) = 1;  // warmed up
    reg(kPublic, 0xA000) = 3;  // memory banks ready
    // The FPGA follows every clock change at the first attempt.
    script(kPublic, 0x8000, {0x80000000});
    reg(kPublic, 0x8204) = 1;
    reg(kPublic, 0x8008) = 0x7;
  }

  void markInitialized() {
    reg(kGroupB, 6) = 1;
    reg(kPublic, kBoardState) |= 1;
  }

  // Only the writes of one block, in order.
  std::vector<uint64_t> valuesWritten(uint16_t block, uint64_t offset, uint8_t instance = 0) const {
    std::vector<uint64_t> out;
    for (const auto& [o, v] : writes(block, instance)) {
      if (o == offset) out.push_back(v);
    }
    return out;
  }
  size_t readsOf(uint16_t block, uint64_t offset) const {
    size_t n = 0;
    for (const Event& e : traffic()) n += !e.write && e.block == block && e.offset == offset;
    return n;
  }
  // Index of the first event matching, or -1.
  long indexOf(const Event& wanted) const {
    const Events all = traffic();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == wanted) return static_cast<long>(i);
    }
    return -1;
  }
};

inline hsaiGroupB::ChannelSettings channelSettings(uint32_t channel) {
  hsaiGroupB::ChannelSettings s;
  s.channel = channel;
  s.coupling = 2;   // AC
  s.impedance = 1;  // 50 ohm
  s.bandwidthType = 2;
  s.verticalRange = 5;
  s.offsetBeyondRangeLimit = 1;
  s.frontEndCode = 0x2A;
  s.acDacCode = 0x1234;
  s.bandwidthCode = 3;
  s.offsetDacCode = 0x7000;
  s.coreOffsets.coreOffsets = {1, -2, 3, -4};
  for (size_t i = 0; i < 16; ++i) s.equalizationFilter.coefficients[i] = (i == 0) ? 0.5 : 0.0;
  s.interleavingOffsetCorrection.header = 5;
  s.interleavingOffsetCorrection.values = {1.0 / 4096, -1.0 / 4096, 0.5, -1.0, 0.25};
  return s;
}

inline hsaiGroupB::ClockSettings clockSettings(int32_t type, int32_t reference, int32_t external = 0) {
  hsaiGroupB::ClockSettings s;
  s.sampleClockType = type;
  s.referenceClockSource = reference;
  s.externalSampleClockSource = external;
  s.referenceClockRate = reference == 0 ? 0.0 : 10e6;
  s.phaseDacCode = 0x0800;
  s.settlingTime = 750000;
  return s;
}

inline bool mentions(const qvtest::RaisedError& e, const std::string& text) {
  return e.orderedData.find(text) != std::string::npos;
}

}  // namespace commit_test
