/*
 * Drives the FPGA settling block: the settling count, a blocking wait, the settling parameters,
 * and channel 0 and 1 front-end configuration registers that read back decoded. waitForSettling
 * swaps the write timeout of target_ for its own call only. markCorrectionLoaded only changes
 * channel 0's shadow, so its bit reaches the hardware with the next commit of that register.
 */
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/SettlingTimersPrimitive";

enum Register : uint32_t {
  kWait = 3,
  kSettlingCount = 6,
  kParameter3 = 0x10,
  kParameter1 = 0x11,
  kParameter2 = 0x12,
  kParameter0 = 0x13,
  kParameter5 = 0x14,
  kChannel0 = 0x20,
  kChannel1 = 0x21,
};

// Front-end configuration register fields.
constexpr uint64_t kRangeMask = 0xF;
constexpr uint64_t kDcBit = uint64_t{1} << 4;
constexpr uint64_t kAcBit = uint64_t{1} << 5;
constexpr uint64_t k50OhmBit = uint64_t{1} << 7;
constexpr uint64_t k1MOhmBit = uint64_t{1} << 8;
constexpr uint64_t kCorrectionLoadedBit = uint64_t{1} << 9;

// Ranges 1 to 9 pass. Anything else, including a zero read back from hardware, throws with the
// given line.
int32_t checkedRange(uint64_t range, int32_t line) {
  if (range < 1 || range > 9) {
    qverr_raise(hsaiDevCapsErrors::kErrorInvalidVerticalRange,
                "hsaiDevCapsErrors::kErrorInvalidVerticalRange", kFile, line);
  }
  return static_cast<int32_t>(range);
}

// 1 when exactly the first of the two bits is set, else 2.
int32_t kindOf(uint64_t value, uint64_t first, uint64_t second) {
  // Only the first bit set gives 1. Only the second, neither or both give 2.
  return (value & (first | second)) == first ? 1 : 2;
}

}  // namespace

SettlingTimersPrimitive::SettlingTimersPrimitive(qvifw::InstructionTarget& bus,
                                                 const qvifw::ContextInterface& groupBContext)
    : context_(findPrimitiveContext(groupBContext, 512, 0, kFile, 33)),
      target_{&bus, context_, 1, 1, kWriteTimeoutMs},
      map_(&target_) {}

void SettlingTimersPrimitive::setSettlingTime(uint32_t count) {
  OperationStatus status;
  reg(kSettlingCount).write(count, status);
}

void SettlingTimersPrimitive::waitForSettling(uint32_t timeoutMs) {
  OperationStatus status;
  // The write uses the caller's timeout. A failure recorded in status is thrown only when the call
  // ends, after the saved timeout is back.
  const uint32_t saved = target_.writeTimeoutMs;
  target_.writeTimeoutMs = timeoutMs;
  reg(kWait).write(1, status);
  target_.writeTimeoutMs = saved;
}

void SettlingTimersPrimitive::setSettlingParameters(const SettlingParameters& parameters) {
  OperationStatus status;
  // Written in the order p0, p1, p2, p5, p3. p4 is not written, and each commit sends only a
  // changed value.
  const std::pair<uint32_t, uint32_t> writes[] = {{kParameter0, parameters.p0},
                                                  {kParameter1, parameters.p1},
                                                  {kParameter2, parameters.p2},
                                                  {kParameter5, parameters.p5},
                                                  {kParameter3, parameters.p3}};
  for (const auto& [address, value] : writes) {
    tRegister& parameter = reg(address);
    parameter.setBits(0xFFFFFFFFu, value);
    parameter.commit(0, status);
  }
}

void SettlingTimersPrimitive::configureChannel(const hsaiGroupB::ChannelConfiguration& settings) {
  // Channels above 1 are ignored before the range is checked.
  if (settings.channel > 1) return;
  // The range is checked before any register is touched, so an invalid range writes nothing.
  const int32_t range = checkedRange(static_cast<uint32_t>(settings.verticalRange), 187);
  OperationStatus status;
  tRegister& channel = reg(settings.channel == 0 ? kChannel0 : kChannel1);
  channel.setBits(kRangeMask, static_cast<uint64_t>(range));
  // Coupling 2 sets AC and 1 sets DC. Any other coupling or impedance value leaves those bits as
  // they are in the shadow.
  if (settings.coupling == 2) channel.setBits(kDcBit | kAcBit, kAcBit);
  if (settings.coupling == 1) channel.setBits(kDcBit | kAcBit, kDcBit);
  if (settings.impedance == 1) channel.setBits(k50OhmBit | k1MOhmBit, k50OhmBit);
  if (settings.impedance == 2) channel.setBits(k50OhmBit | k1MOhmBit, k1MOhmBit);
  // Only a changed shadow is sent. For channel 0 the correction-loaded bit rides along once
  // marked, and nothing in this file clears it.
  channel.commit(0, status);
}

void SettlingTimersPrimitive::markCorrectionLoaded() {
  tRegister& channel = reg(kChannel0);
  channel.setBits(kCorrectionLoadedBit, kCorrectionLoadedBit);
  // markDirty makes the next commit send the register even when no other bit changed.
  channel.markDirty();
}

template <class Decode>
std::vector<int32_t> SettlingTimersPrimitive::readChannels(Decode decode) {
  {
    // Both reads share one status. A failure throws as the block closes, before anything is
    // decoded.
    OperationStatus status;
    reg(kChannel0).refresh(status);
    reg(kChannel1).refresh(status);
  }
  // Index 0 is channel 0 and index 1 is channel 1.
  return {decode(reg(kChannel0).value()), decode(reg(kChannel1).value())};
}

std::vector<int32_t> SettlingTimersPrimitive::getImpedanceKinds() {
  return readChannels([](uint64_t value) { return kindOf(value, k50OhmBit, k1MOhmBit); });
}

std::vector<int32_t> SettlingTimersPrimitive::getCouplings() {
  return readChannels([](uint64_t value) { return kindOf(value, kDcBit, kAcBit); });
}

std::vector<int32_t> SettlingTimersPrimitive::getVerticalRanges() {
  // A register whose low four bits hold 0 or 10 to 15 throws instead of returning a range.
  return readChannels([](uint64_t value) { return checkedRange(value & kRangeMask, 216); });
}

}  // namespace qvmoonriseconfig
