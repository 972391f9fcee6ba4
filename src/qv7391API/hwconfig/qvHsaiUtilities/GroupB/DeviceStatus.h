// The device status unpacked from the board's status word.
#pragma once

namespace hsaiGroupB {

struct ChannelOverload {
  virtual ~ChannelOverload() = default;

  bool channel0 = false;
  bool channel1 = false;
};

struct DeviceStatus {
  virtual ~DeviceStatus() = default;

  ChannelOverload overload;
  bool dcPowerFault = false;
  bool sampleClockUnlocked = false;
  bool statusBit4 = false;
  bool statusBit5 = false;
  bool statusBit6 = false;
  bool warmUpDone = false;
  bool statusBit8 = false;
};

}  // namespace hsaiGroupB
