// The board of simulated sessions: touches no hardware and no outside library.
#pragma once

#include <cstdint>
#include <string>

#include "hardware/MoonriseHardwareInterface.h"
#include "qvsdo/session/SimulatedDevice.h"

namespace qv7391API {

class MoonriseSimulated : public MoonriseHardwareInterface, public qvsdo::SimulatedDevice {
 public:
  static constexpr uint32_t kChannelCount = 2;
  static constexpr uint64_t kOnboardMemorySize = 0x60000000;

  // `openValue` is the simulated open call's value; the board keeps it without reading it.
  explicit MoonriseSimulated(int32_t openValue);

  uint32_t getNumberOfChannels() override;
  uint64_t getOnboardMemorySize() override;
  std::string getDeviceInfoReport() override;
  void setInterleavingCorrectionEnabled(uint32_t channel, bool enable) override;
  void setHighPassFilter(uint32_t channel, double frequency) override;

 private:
  [[maybe_unused]] int32_t openValue_;
};

}  // namespace qv7391API
