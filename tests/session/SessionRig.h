// A scope session completed with the device's graph, as the device session completes it, over
// the simulated board or the recording one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DeviceDefaults.h"
#include "RecordingHardware.h"
#include "RecordingRoutingSession.h"
#include "expert/MoonriseExpert.h"
#include "hardware/MoonriseSimulated.h"
#include "qvsdo/session/ScopeSession.h"

namespace sessiontest {

inline const std::string kResource = "Dev1";
inline const std::string kRoutingDevice = "PXI1Slot4";

class ExpertSession : public qvsdo::ScopeSession {
 public:
  // `withExpert` false leaves the delegate without a graph, as during the device session's build.
  ExpertSession(std::shared_ptr<qv7391API::MoonriseHardwareInterface> board,
                std::shared_ptr<rocout::RoCoSessionInterface> routing, bool withExpert = true,
                int32_t sessionId = 0)
      : ScopeSession(board, routing, qvtest::deviceDefaults(), kResource, kRoutingDevice, sessionId) {
    if (!withExpert) return;
    expert_ = std::make_unique<qv7391API::MoonriseExpert>(attributes(), *board, &this->routing(),
                                                          routingDeviceName(), sessionId);
    stateDelegate().setExpert(expert_.get());
  }

  using ScopeSession::attributes;
  using ScopeSession::mergeIntoCallStatus;
  using ScopeSession::readPointers;
  using ScopeSession::recordTimestamps;
  using ScopeSession::stateDelegate;

  template <class T>
  iattr::PublicAPIAttributeInterface<T>& attribute(int32_t id, const char* channel = nullptr) {
    return registry().getPublicAttribute<T>(id, channel);
  }

 private:
  std::unique_ptr<qv7391API::MoonriseExpert> expert_;
};

// A recording board that answers as the simulated board does for a default session.
inline std::shared_ptr<qvtest::RecordingHardware> makeRecordingBoard() {
  auto board = std::make_shared<qvtest::RecordingHardware>();
  board->answers.maxSamplesPerRecord = 1ull << 30;
  board->answers.maxRecords = 1ull << 20;
  board->answers.alignedRecordLength = 1000;
  return board;
}

struct RecordingRig {
  std::shared_ptr<qvtest::RecordingHardware> board = makeRecordingBoard();
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  ExpertSession session{board, routing};
};

struct SimulatedRig {
  std::shared_ptr<qv7391API::MoonriseSimulated> board = std::make_shared<qv7391API::MoonriseSimulated>(0);
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  ExpertSession session{board, routing};
};

}  // namespace sessiontest
