// The board's DC CPLD: the SPI device select shared by every chip, the channels' analog input
// paths, the clock-source code and clock export, the converter control line, the overload-reset
// pulses and the revision date.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/MoonriseDcCpld.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct ChannelSettings;
}

namespace qvmoonriseconfig {

class CPLDPrimitive {
 public:
  // SPI device codes of the device select.
  enum SpiDevice : uint8_t {
    kSpiConverter = 0,
    kSpiClockChip = 1,
    kSpiPhaseDac = 2,
    kSpiLevelTranslator0 = 3,
    kSpiLevelTranslator1 = 4,
    kSpiOffsetDac0 = 5,
    kSpiOffsetDac1 = 6,
    kSpiCalDac = 7,
    kSpiFrontEnd0 = 8,
    kSpiFrontEnd1 = 9,
    kSpiNone = 10,
  };

  CPLDPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext);
  CPLDPrimitive(const CPLDPrimitive&) = delete;
  CPLDPrimitive& operator=(const CPLDPrimitive&) = delete;

  // Sent on every call: the select is board state that other software may have moved.
  void selectSpiDevice(uint8_t device);
  // The SPI users' pattern: select the device, write it, select no device. A failing write
  // throws and leaves the device selected.
  template <class Write>
  void writeSpiDevice(uint8_t device, Write&& write) {
    selectSpiDevice(device);
    write();
    selectSpiDevice(kSpiNone);
  }

  static uint8_t computeAnalogPathCode(int32_t impedance, int32_t attenuationPath, bool alternatePath);
  void setAnalogPath(uint32_t channel, bool dc50Ohm, uint8_t pathCode, bool is50Ohm, bool beyondLimit,
                     bool beyondLimitOnPath0);
  void configureAnalogPath(const hsaiGroupB::ChannelSettings& settings, bool alternatePath);
  void writeClockSource(uint8_t code);
  void setAdcControlLine(bool value);
  void pulseOverloadReset(uint32_t channel);
  void setDefaultAnalogPaths();
  void configureClockExport(bool exportRequested);
  void readRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day, uint8_t& hour);

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *map_.findRegister(address); }

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tMoonriseDcCpldWithOffset<0> map_;
};

}  // namespace qvmoonriseconfig
