/*
 * Simulated board: reports a fixed channel count and onboard memory size, answers the info query
 * with a placeholder text, and accepts interleaving-correction and high-pass settings without
 * acting on them.
 */
#include "hardware/MoonriseSimulated.h"

namespace qv7391API {

MoonriseSimulated::MoonriseSimulated(int32_t openValue)
    : SimulatedDevice(kChannelCount), openValue_(openValue) {}

uint32_t MoonriseSimulated::getNumberOfChannels() { return kChannelCount; }
uint64_t MoonriseSimulated::getOnboardMemorySize() { return kOnboardMemorySize; }
std::string MoonriseSimulated::getDeviceInfoReport() { return "Not Available"; }
void MoonriseSimulated::setInterleavingCorrectionEnabled(uint32_t, bool) {}
void MoonriseSimulated::setHighPassFilter(uint32_t, double) {}

}  // namespace qv7391API
