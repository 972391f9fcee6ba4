// The board rig with the primitives that the others lean on, built as the board builds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardRig.h"
#include "RaisedError.h"
#include "moonriseRegMaps/GroupBLVFpgaRegMap.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"

namespace board_test {

using qvtest::BoardRig;
using Event = BoardRig::Event;
using Events = std::vector<Event>;
using Writes = std::vector<std::pair<uint64_t, uint64_t>>;

// Codes as the primitives take them; 50 ohm and DC both use 1, and 1 Mohm and AC both use 2.
enum : int32_t { k50Ohm = 1, k1MOhm = 2, kDc = 1, kAc = 2 };

// Fills the five fields the tests vary; beyondLimit defaults to 0.
inline hsaiGroupB::ChannelSettings channelSettings(uint32_t channel, int32_t impedance, int32_t coupling,
                                                   int32_t range, int32_t beyondLimit = 0) {
  hsaiGroupB::ChannelSettings s;
  s.channel = channel;
  s.impedance = impedance;
  s.coupling = coupling;
  s.verticalRange = range;
  s.offsetBeyondRangeLimit = beyondLimit;
  return s;
}

// The settle a DAC sends after its word: the count written to block 512 register 6.
inline Event settle(uint32_t count) { return BoardRig::write(512, 6, count); }

// groupBMap is declared after groupBTarget because it takes that target's address when it is
// built.
struct PrimitiveRig : BoardRig {
  using BoardRig::BoardRig;

  qvmoonriseconfig::CPLDPrimitive cpld{bus, lowLevel()};
  qvmoonriseconfig::SettlingTimersPrimitive settling{bus, groupB()};
  qvifw::RegisterTarget groupBTarget{&bus, &groupB(), 1, 1};
  moonriseRegMaps::tGroupBLVFpgaRegMapWithOffset<0> groupBMap{&groupBTarget};
};

// The error description carries this text among its ordered data.
inline bool mentions(const qvtest::RaisedError& e, const std::string& text) {
  return e.orderedData.find(text) != std::string::npos;
}

}  // namespace board_test
