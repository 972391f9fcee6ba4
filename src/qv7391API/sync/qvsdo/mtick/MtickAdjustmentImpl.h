// The synchronization library's clock adjustments, on the session's board.
#pragma once

#include "ajelch/MtickSessionInterfaces.h"

namespace atat {
class AttributeRegistry;
}

namespace qvsdo {

class HardwareInterface;

class MtickAdjustmentImpl : public ajelch::MtickAdjustment {
 public:
  // Both belong to the session and outlive the object.
  MtickAdjustmentImpl(HardwareInterface& hardware, atat::AttributeRegistry& registry);

  void adjustMtickCoarse(uint32_t, uint32_t steps, qverr::Status* status) override;
  void reservedAdjustment(uint32_t, double, qverr::Status* status) override;
  // Left alone while the session itself set the absolute offset.
  void adjustSampleClockFine(double seconds, double, qverr::Status* status) override;
  // Whole sample-clock periods, rounded; nothing when that is 0 or the current coarse value.
  void adjustSampleClockCoarse(double time, qverr::Status* status) override;

 private:
  HardwareInterface& hardware_;
  atat::AttributeRegistry& registry_;
};

}  // namespace qvsdo
