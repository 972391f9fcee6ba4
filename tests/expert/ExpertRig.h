// A two-channel session's attribute set with the device expert over a recording board, and the
// vertices and attributes the expert tests look at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../scopemodel/GraphValues.h"
#include "../scopemodel/ScopeRig.h"
#include "RecordingRoutingSession.h"
#include "expert/MoonriseExpert.h"
#include "hardware/MoonriseSimulated.h"

namespace experttest {

inline constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
inline const std::string kRoutingDevice = "PXI1Slot4";

enum class Board { simulated, recording };

// The expert runs over the simulated board, or over the recording one answering as the simulated
// board does for a default session.
struct ExpertRig : scopetest::ScopeRig {
  explicit ExpertRig(Board board = Board::simulated, uint32_t channels = 2) : ScopeRig(channels) {
    hardware.answers.maxSamplesPerRecord = 1ull << 30;
    hardware.answers.maxRecords = 1ull << 20;
    hardware.answers.alignedRecordLength = 1000;
    qv7391API::MoonriseHardwareInterface& chosen =
        board == Board::simulated ? static_cast<qv7391API::MoonriseHardwareInterface&>(simulated) : hardware;
    expert = std::make_unique<qv7391API::MoonriseExpert>(*set, chosen, &routing, kRoutingDevice, 7);
  }

  void verify() { expert->verifyRoot().resolve(); }
  void commit() { expert->commitRoot().resolve(); }
  qvsdo::ChannelAttributeGroup& channel(uint32_t i) { return *set->channels.at(i); }
  qvsdo::ChannelNodeGroup& channelVertices(uint32_t i) { return *expert->deviceVertices().channels.at(i); }

  qv7391API::MoonriseSimulated simulated{0};
  qvtest::RecordingRoutingSession routing;
  std::unique_ptr<qv7391API::MoonriseExpert> expert;
};

}  // namespace experttest
