/*
 * Programs the board's clock chip over SPI through a register map, the CPLD's clock-source
 * routing, and the FPGA's public clock and JESD link registers. configureClocks picks one of four
 * parameter sets from the settings and resets the chip onto a new map. It then writes the output
 * pairs, SYSREF, sync and delays, inputs, PLL1 and PLL2 in that order. The output, delay-step and
 * divider-sync helpers write through whichever map the last reset left installed. The link helpers
 * return true on failure. synchronizeJesdLink retries up to kLinkAttempts times, and both JESD
 * entry points throw a sync error when the link never synchronizes.
 */
#include "qvmoonriseconfig/ClockingPrimitive.h"

#include <iterator>

#include "errors/Exception.h"
#include "platform/Time.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/ClockingPrimitive";
enum : uint8_t { kIfDirty = 0, kForce = 1 };
using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;

// Board public registers.
enum BoardRegister : uint32_t {
  kLinkControl = 0x8000,
  kLinkOptions = 0x8004,
  kGtxStatus = 0x8008,
  kClockEnables = 0x8200,
  kDataClkPllStatus = 0x8204,
  kDataClockControl = 0x8208,
  kClockInput = 0x8400,
  kClockStrobes = 0x8408,
};

// Link control bits.
constexpr uint64_t kLinkRequest = 1u << 0;
constexpr uint64_t kLinkReset2 = 1u << 2;
constexpr uint64_t kLinkReset3 = 1u << 3;
constexpr uint64_t kLinkReset4 = 1u << 4;
constexpr uint64_t kLinkResetRequest = 1u << 5;
constexpr uint64_t kLinkResetDone = uint64_t{1} << 31;
// The link helpers commit with a mask of all these bits, so any reset bit not named in the value
// is cleared.
constexpr uint64_t kLinkResets = kLinkReset2 | kLinkReset3 | kLinkReset4;

// GtxStatus bits.
constexpr uint64_t kQpllLock = 1u << 0;
constexpr uint64_t kLinkUp = 1u << 1;
constexpr uint64_t kLinkSynchronized = 1u << 2;
constexpr uint64_t kTransceiverResetBusy = (1u << 4) | (1u << 5);
constexpr uint64_t kSyncError = uint64_t{1} << 31;

constexpr uint64_t kDataClkPllLocked = 1u << 0;
constexpr uint64_t kAllClockEnables = 0xF;
constexpr uint64_t kDataClkPllLockedStrobe = 0x08;
constexpr uint64_t kQpllLockedStrobe = 0x10;

// This is the number of full reset, restart, start and check rounds in synchronizeJesdLink before
// it throws.
constexpr int kLinkAttempts = 20;

// CPLD clock-source codes.
constexpr uint8_t kPxiReferenceCode = 2;
// These match routeClockSource: reference source 2 maps to code 2, and external sample-clock
// source 1 gives code 6.
constexpr uint8_t kDStarACode = 6;

[[noreturn]] void raiseWithComment(int32_t code, const char* constant, int32_t line, const char* comment) {
  qverr_raise(code, constant, kFile, line,
              [comment](qverr_JsonCursor& cursor) { cursor.addComment(comment); });
}

[[noreturn]] void raiseJesdSyncError(int32_t line) {
  raiseWithComment(hsaiConfigErrors::kErrorAdcConfig, "hsaiConfigErrors::kErrorAdcConfig", line,
                   "JESD sync error");
}

// What a clock mode programs beyond the onboard-timebase defaults.
struct ModeParameters {
  uint8_t pair0Divider;
  uint8_t pair2Divider;
  uint8_t outputSource;
  uint8_t pair3Format;
  uint8_t distributionSource;
  uint16_t sysrefDivider;
  bool pll1Feedback;
  bool vcoPowerDown;
  bool pll1PowerDown;
  bool input0Enabled;
  uint8_t input1Routing;
  bool input1Selected;
  uint16_t pll1N;
  bool pll2PrescalerPowerDown;
  bool pll2PowerDown;
};

// Values follow the field order of ModeParameters. For example, kOnboard uses pair-0 divider 2,
// pair-2 divider 16, SYSREF divider 512 and PLL1 N 10, while kExternalSampleClock uses 1, 8, 256
// and 10.
constexpr ModeParameters kOnboard{2, 16, 0, 0, 0, 512, false, false, false, true, 1, false, 10, false, false};
constexpr ModeParameters kPxiOrAuxReference{2,     16,   0, 1,     0,   512,   true, false,
                                            false, true, 0, false, 100, false, false};
constexpr ModeParameters kClockInReference{2,     16,    0, 1,    0,   512,   true, false,
                                           false, false, 2, true, 100, false, false};
constexpr ModeParameters kExternalSampleClock{1,    8,     1, 0,    2,  256,  false, true,
                                              true, false, 0, true, 10, true, true};

// Null when the settings name no mode of this board.
const ModeParameters* modeOf(const hsaiGroupB::ClockSettings& settings) {
  // sampleClockType 1 ignores the reference source, and any type other than 0 or 1 has no mode.
  if (settings.sampleClockType == 1) return &kExternalSampleClock;
  if (settings.sampleClockType != 0) return nullptr;
  // Reference sources 2 and 3 share one parameter set, and sources above 3 or below 0 have none.
  switch (settings.referenceClockSource) {
    case 0:
      return &kOnboard;
    case 1:
      return &kClockInReference;
    case 2:
    case 3:
      return &kPxiOrAuxReference;
    default:
      return nullptr;
  }
}

}  // namespace

ClockingPrimitive::ClockingPrimitive(qvifw::InstructionTarget& bus,
                                     const qvifw::ContextInterface& lowLevelContext, CPLDPrimitive& cpld,
                                     PublicRegisters& publicRegisters)
    : context_(findPrimitiveContext(lowLevelContext, 503, 0, kFile, 72)),
      target_{&bus, context_, 1, 1},
      chipMap_(std::make_unique<ChipMap>(&target_)),
      cpld_(cpld),
      publicRegisters_(publicRegisters) {}

ClockingPrimitive::~ClockingPrimitive() = default;

void ClockingPrimitive::selectClockChip() { cpld_.selectSpiDevice(CPLDPrimitive::kSpiClockChip); }

// ---- clock input routing and output controls ----

void ClockingPrimitive::routeClockSource(int32_t sampleClockType, int32_t referenceClockSource,
                                         int32_t externalSampleClockSource) {
  uint8_t code = 0;
  if (sampleClockType == 0) {
    // Reference source 0 gives code 1, 1 gives 4, 2 gives 2 and 3 gives 3. The range check below
    // runs before the table is indexed.
    static constexpr uint8_t kByReference[] = {1, 4, 2, 3};
    if (referenceClockSource < 0 || referenceClockSource > 3) {
      qverr_raise(hsaiDevCapsErrors::kErrorInvalidReferenceClockSource,
                  "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", kFile, 283);
    }
    code = kByReference[referenceClockSource];
  } else if (externalSampleClockSource == 0 || externalSampleClockSource == 1) {
    // This branch runs for any nonzero sampleClockType. External source 0 gives code 8 and source
    // 1 gives code 6.
    code = externalSampleClockSource == 0 ? 8 : kDStarACode;
  } else {
    qverr_raise(hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource,
                "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource", kFile, 295);
  }

  // Every SPI device is deselected before the clock-source code is written to the CPLD.
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
  cpld_.writeClockSource(code);
  OperationStatus status;
  // Bit 0 is set for the PXI reference code and bit 4 for code 6; any other code clears both bits
  // within the 0x11 mask.
  const uint64_t bits = code == kPxiReferenceCode ? 0x01 : code == kDStarACode ? 0x10 : 0x00;
  commitBits(board(kClockInput), 0x11, bits, status);
}

void ClockingPrimitive::setOutputPairPower(bool pair1, bool pair2, bool powerDown) {
  selectClockChip();
  OperationStatus status;
  const uint64_t down = powerDown ? 0x08 : 0x00;
  // Pair 1 is register 0x10E and pair 2 is 0x116, and power-down adds bit 3. For example, powering
  // pair 1 down writes 0xF8.
  if (pair1) commitValue(chip(0x10E), 0xF0 | down, status);
  if (pair2) commitValue(chip(0x116), 0x70 | down, status);
}

void ClockingPrimitive::setOutputsEnabled(bool enabled) {
  // When disabling, pair 1 is powered down only while the FPGA clock enables are cleared and is
  // powered up again afterwards, while pair 2 stays down. When enabling, only pair 2 is powered
  // up.
  if (!enabled) setOutputPairPower(true, false, true);
  setOutputPairPower(false, true, !enabled);
  {
    OperationStatus status;
    commitBits(board(kClockEnables), kAllClockEnables, enabled ? kAllClockEnables : 0, status);
  }
  if (!enabled) setOutputPairPower(true, false, false);
  OperationStatus status;
  // The mask writes 0x857A4000 into bits 8 to 31 and sets bit 0 when the outputs are disabled.
  // Bits 1 to 7 keep their values.
  commitBits(board(kDataClockControl), 0xFFFFFF01, 0x857A4000 | (enabled ? 0 : 1), status);
}

void ClockingPrimitive::disableOutputs() {
  {
    OperationStatus status;
    // The FPGA side is turned off before the clock chip's registers 0x106 and 0x116 get their bit
    // 3 set.
    commitBits(board(kDataClockControl), 0x01, 0x01, status);
    commitBits(board(kClockEnables), kAllClockEnables, 0, status);
  }
  selectClockChip();
  OperationStatus status;
  commitBits(chip(0x106), 0x08, 0x08, status);
  commitBits(chip(0x116), 0x08, 0x08, status);
}

void ClockingPrimitive::finalizeOutputs() {
  selectClockChip();
  OperationStatus status;
  for (uint32_t number : {0x106u, 0x10Eu, 0x116u})
    chipMap_->configureOutputGroupRegister(chip(number), status);
  // This overwrites the whole register 0x140 that configureSysref wrote earlier.
  commitValue(chip(0x140), 0x0F, status);
}

void ClockingPrimitive::stepDigitalDelay(uint16_t count) {
  // A zero count neither selects the clock chip nor writes anything.
  if (count == 0) return;
  selectClockChip();
  OperationStatus status;
  tRegister& step = chip(0x142);
  // A forced commit sends every step, although each one writes the same value. For example, a
  // count of 3 sends three writes of 1 into the low nibble of 0x142. The loop stops at the first
  // failure.
  for (uint16_t i = 0; i < count && !status.failed(); ++i) commitBits(step, 0x0F, 0x01, status, kForce);
}

void ClockingPrimitive::synchronizeOutputDividers() {
  selectClockChip();
  OperationStatus status;
  tRegister& sync = chip(0x143);
  // Register 0x143 gets 0x91, 0x92, 0x11, 0x31 and then 0x11 again. Forcing each commit makes the
  // repeated value go out too.
  commitValue(sync, 0x91, status, kForce);
  commitValue(chip(0x144), 0xFF, status);
  commitBits(chip(0x139), 0x07, 0x03, status);
  for (uint64_t value : {0x92u, 0x11u, 0x31u, 0x11u}) commitValue(sync, value, status, kForce);
}

// ---- full configuration ----

void ClockingPrimitive::configureClocks(const hsaiGroupB::ClockSettings& settings) {
  const ModeParameters* mode = modeOf(settings);
  // Settings with no mode throw before the clock chip is selected or written.
  if (mode == nullptr) {
    raiseWithComment(hsaiConfigErrors::kErrorConfiguration, "hsaiConfigErrors::kErrorConfiguration", 449,
                     "Invalid clocking configuration");
  }
  const ModeParameters& m = *mode;
  selectClockChip();
  // Reset must come first because it installs the new map that every following helper writes
  // through. If the reset commit fails, the old map stays and the steps below still write through
  // it.
  resetChip();
  configureOutputPairs(m.pair0Divider, m.pair2Divider, m.outputSource, m.pair3Format);
  configureDistributionSource(m.distributionSource);
  configureSysref(m.sysrefDivider, m.pll1Feedback, m.vcoPowerDown, m.pll1PowerDown);
  configureSyncAndDelays();
  configureInputs(m.input0Enabled, m.input1Routing, m.input1Selected);
  configurePll1(m.pll1N);
  const uint8_t code = dividerCode(settings.dividerKind);
  configurePll2(code, m.pll2PrescalerPowerDown, m.pll2PowerDown);
}

void ClockingPrimitive::resetChip() {
  OperationStatus status;
  auto fresh = std::make_unique<ChipMap>(&target_);
  tRegister& reset = *fresh->findRegister(0x000);
  reset.setBits(0x80, 0x80);
  reset.commit(kIfDirty, status);
  if (status.failed()) return;  // the old map stays
  chipMap_ = std::move(fresh);
  // Once the new map is in place, bit 4 of 0x000 and bit 6 of 0x149 are cleared.
  commitBits(chip(0x000), 0x10, 0x00, status);
  commitBits(chip(0x149), 0x40, 0x00, status);
}

void ClockingPrimitive::configureOutputPairs(uint8_t pair0Divider, uint8_t pair2Divider, uint8_t outputSource,
                                             uint8_t pair3Format) {
  // Per pair, in write order: divider, two digital delays, output source, SYSREF output,
  // power-down controls, output formats.
  struct Pair {
    uint8_t divider, delay, source, sysref, powerDown, format;
  };
  const Pair pairs[7] = {
      {pair0Divider, 0x23, outputSource, 0x27, 0x70, 0x15},
      {0x0A, 0x55, outputSource, 0x24, 0xF0, 0x10},
      {pair2Divider, 0x89, 0x00, 0x20, 0x70, 0x11},
      {0x02, 0x55, outputSource, 0x24, 0xF7, pair3Format},
      {0x0A, 0x55, outputSource, 0x24, 0xF9, 0x00},
      {0x0A, 0x55, outputSource, 0x24, 0xF9, 0x00},
      {0x0A, 0x55, outputSource, 0x24, 0xFB, 0x00},
  };
  OperationStatus status;
  for (uint32_t n = 0; n < 7; ++n) {
    const Pair& p = pairs[n];
    // Pair n occupies registers 0x100 + 8n to +7; for example, pair 3 uses 0x118 to 0x11F. Offset
    // 5 is not written, and the delay value goes to both offsets 1 and 2.
    const uint32_t base = 0x100 + 8 * n;
    // Only pair 0's divider commit is forced; the other pairs' dividers are sent only when the
    // shadow changed.
    commitBits(chip(base), 0x7F, p.divider, status, n == 0 ? kForce : kIfDirty);
    commitValue(chip(base + 1), p.delay, status);
    commitValue(chip(base + 2), p.delay, status);
    commitValue(chip(base + 3), p.source, status);
    commitBits(chip(base + 4), 0x7F, p.sysref, status);
    commitValue(chip(base + 6), p.powerDown, status);
    commitValue(chip(base + 7), p.format, status);
  }
}

void ClockingPrimitive::configureDistributionSource(uint8_t source) {
  OperationStatus status;
  // The source goes into bits 5 and up within the 0x7F mask; the external sample clock's source 2
  // gives 0x40.
  commitBits(chip(0x138), 0x7F, static_cast<uint64_t>(source) << 5, status);
}

void ClockingPrimitive::configureSysref(uint16_t sysrefDivider, bool pll1Feedback, bool vcoPowerDown,
                                        bool pll1PowerDown) {
  OperationStatus status;
  commitBits(chip(0x139), 0x07, 0x02, status);
  // The divider is split across two registers: 512 writes 0x02 to 0x13A's low five bits and 0x00
  // to 0x13B, and 256 writes 0x01 and 0x00.
  commitBits(chip(0x13A), 0x1F, sysrefDivider >> 8, status);
  commitValue(chip(0x13B), sysrefDivider & 0xFF, status);
  commitValue(chip(0x13D), 0x08, status);
  commitBits(chip(0x13C), 0x1F, 0x00, status);
  commitBits(chip(0x13E), 0x03, 0x03, status);
  commitBits(chip(0x13F), 0x1F, 0x01 | (pll1Feedback ? 0x08 : 0x00), status);
  commitValue(chip(0x140), (pll1PowerDown ? 0x80 : 0x00) | (vcoPowerDown ? 0x20 : 0x00), status);
}

void ClockingPrimitive::configureSyncAndDelays() {
  // This selects the clock chip again, so the helper also works when called on its own.
  selectClockChip();
  OperationStatus status;
  commitValue(chip(0x141), 0x05, status);
  commitBits(chip(0x142), 0x0F, 0x00, status);
  commitValue(chip(0x143), 0x11, status, kForce);
  commitValue(chip(0x144), 0x00, status);
  commitValue(chip(0x145), 0x7F, status, kForce);
}

void ClockingPrimitive::configureInputs(bool input0Enabled, uint8_t input1Routing, bool input1Selected) {
  OperationStatus status;
  commitBits(chip(0x146), 0x3F, input0Enabled ? 0x08 : 0x00, status);
  // For the clock-in reference (routing 2, input 1 selected), this gives 0x02 | 0x08 | 0x10 =
  // 0x1A.
  commitValue(chip(0x147), 0x02 | (input1Routing & 0x3u) << 2 | (input1Selected ? 0x10 : 0x00), status);
  commitBits(chip(0x148), 0x3F, 0x03, status);
  commitBits(chip(0x149), 0x7F, 0x03, status);
  commitValue(chip(0x14B), 0x04, status);
  commitBits(chip(0x150), 0x5F, 0x02, status);
  commitBits(chip(0x151), 0x3F, 0x00, status);
  commitValue(chip(0x152), 0x01, status);
  commitBits(chip(0x153), 0x3F, 0x00, status);
  commitValue(chip(0x154), 0x01, status);
  commitBits(chip(0x155), 0x3F, 0x00, status);
  commitValue(chip(0x156), 0x01, status);
}

void ClockingPrimitive::configurePll1(uint16_t n) {
  OperationStatus status;
  // N = 100 writes 0x00 to 0x159's low six bits and 0x64 to 0x15A; N = 10 writes 0x00 and 0x0A.
  commitBits(chip(0x159), 0x3F, n >> 8, status);
  commitValue(chip(0x15A), n & 0xFF, status);
  commitValue(chip(0x15B), 0xC4, status);
  commitValue(chip(0x15F), 0x0B, status);
}

uint8_t ClockingPrimitive::dividerCode(uint32_t dividerKind) {
  // The divider kind indexes this table directly, so kind 2 gives code 10 and any kind of 7 or
  // more throws.
  static constexpr uint8_t kCodes[] = {0, 5, 10, 20, 23, 27, 30};
  if (dividerKind >= std::size(kCodes)) {
    raiseWithComment(hsaiConfigErrors::kErrorConfiguration, "hsaiConfigErrors::kErrorConfiguration", 527,
                     "Invalid divider");
  }
  return kCodes[dividerKind];
}

void ClockingPrimitive::configurePll2(uint8_t code, bool pll2PrescalerPowerDown, bool pll2PowerDown) {
  OperationStatus status;
  commitBits(chip(0x160), 0x0F, 0x00, status);
  commitValue(chip(0x161), 0x01, status);
  commitValue(chip(0x162), 0x44, status);
  commitBits(chip(0x163), 0x03, 0x00, status);
  commitValue(chip(0x164), 0x00, status);
  commitValue(chip(0x165), 0x0A, status);
  // The divider code goes into the low five bits of 0x174, written at this point in the PLL2
  // sequence.
  commitBits(chip(0x174), 0x1F, code, status);
  commitBits(chip(0x166), 0x03, 0x00, status);
  commitValue(chip(0x167), 0x00, status);
  commitValue(chip(0x168), 0x0A, status);
  commitBits(chip(0x169), 0x7F, 0x59, status, kForce);
  commitValue(chip(0x16E), 0x13, status);
  commitValue(chip(0x171), 0xAA, status);
  commitValue(chip(0x172), 0x02, status);
  commitBits(chip(0x173), 0x60, (pll2PrescalerPowerDown ? 0x40 : 0x00) | (pll2PowerDown ? 0x20 : 0x00),
             status);
}

// ---- FPGA clock lock and JESD link ----

bool ClockingPrimitive::resetLink() {
  OperationStatus status;
  tRegister& control = board(kLinkControl);
  // This sets the reset request and clears reset bits 2 to 4 and the done bit, then waits for done
  // with a bound of 500. It returns true when done never appears.
  commitBits(control, kLinkResetRequest | kLinkResets | kLinkResetDone, kLinkResetRequest, status);
  return !pollRegister(control, kLinkResetDone, kLinkResetDone, 500, status);
}

void ClockingPrimitive::restartDataClockPll() {
  OperationStatus status;
  tRegister& control = board(kLinkControl);
  // Reset bits 2 to 4 are asserted and all FPGA clock enables cleared, then reset 2 alone is
  // released before waiting for the data-clock PLL.
  commitBits(control, kLinkResets | kLinkResetRequest | kLinkResetDone, kLinkResets, status);
  commitBits(board(kClockEnables), kAllClockEnables, 0, status);
  commitBits(control, kLinkReset2, 0, status);
  if (!pollRegister(board(kDataClkPllStatus), kDataClkPllLocked, kDataClkPllLocked, 500, status)) {
    // A bus failure during the poll is thrown first; otherwise the error reports the PLL as
    // unlocked.
    status.throwIfFailed();
    raiseWithComment(hsaiConfigErrors::kErrorFpgaPllUnlocked, "hsaiConfigErrors::kErrorFpgaPllUnlocked", 571,
                     "DataClkPllStatus.DataClkPllLocked");
  }
  // After lock, the data-clock PLL strobe is written into the low five bits and all clock enables
  // are turned on again.
  commitBits(board(kClockStrobes), 0x1F, kDataClkPllLockedStrobe, status);
  commitBits(board(kClockEnables), kAllClockEnables, kAllClockEnables, status);
}

bool ClockingPrimitive::startLink() {
  {
    OperationStatus status;
    // Clears the low two bits of the link options inside its own status scope, before the
    // transceivers are brought up.
    commitBits(board(kLinkOptions), 0x03, 0, status);
  }
  return bringUpTransceivers(true);
}

bool ClockingPrimitive::bringUpTransceivers(bool linkRequest) {
  OperationStatus status;
  tRegister& gtx = board(kGtxStatus);
  // If the transceiver-reset busy bits do not clear within a bound of 10, this reports failure
  // without throwing. A missing QPLL lock below throws instead.
  if (!pollRegister(gtx, kTransceiverResetBusy, 0, 10, status)) return true;
  if (!pollRegister(gtx, kQpllLock, kQpllLock, 250, status)) {
    status.throwIfFailed();
    raiseWithComment(hsaiConfigErrors::kErrorFpgaPllUnlocked, "hsaiConfigErrors::kErrorFpgaPllUnlocked", 1163,
                     "GtxStatus.QpllLock");
  }
  commitBits(board(kClockStrobes), 0x1F, kQpllLockedStrobe, status);
  tRegister& control = board(kLinkControl);
  // Clears resets 2 and 3, the reset request and done, keeps reset 4 set, and sets the link
  // request only when asked.
  commitBits(control, kLinkResets | kLinkResetRequest | kLinkResetDone | kLinkRequest,
             kLinkReset4 | (linkRequest ? kLinkRequest : 0), status);
  const bool up = pollRegister(gtx, kLinkUp, kLinkUp, 2500, status);
  // The link request bit is cleared whether or not the link came up.
  commitBits(control, kLinkRequest, 0, status);
  return !up;
}

bool ClockingPrimitive::checkLinkSynchronized(bool quick) {
  tRegister& control = board(kLinkControl);
  // The full check replays restartDataClockPll's reset pattern, without touching the clock enables
  // or the PLL poll, and then brings the transceivers up without a link request.
  if (!quick) {
    {
      OperationStatus status;
      commitBits(control, kLinkResets | kLinkRequest | kLinkResetRequest | kLinkResetDone, kLinkResets,
                 status);
      commitBits(control, kLinkReset2, 0, status);
    }
    if (bringUpTransceivers(false)) return true;
  }
  OperationStatus status;
  // All reset bits are cleared before waiting for the synchronized bit. Twenty milliseconds after
  // it appears, bit 31 is reread, and a set sync error counts as failure.
  commitBits(control, kLinkResets | kLinkResetRequest | kLinkResetDone, 0, status);
  tRegister& gtx = board(kGtxStatus);
  if (!pollRegister(gtx, kLinkSynchronized, kLinkSynchronized, 450, status)) return true;
  qvapal_sleepMs(20);
  gtx.refresh(status);
  return (gtx.value() & kSyncError) != 0;
}

bool ClockingPrimitive::synchronizeJesdLink() {
  qvapal_sleepMs(1);
  // A failed link reset or link start moves on to the next attempt, but restartDataClockPll throws
  // at once when its PLL does not lock. Twenty failed rounds end in the sync-error throw below.
  for (int attempt = 0; attempt < kLinkAttempts; ++attempt) {
    if (resetLink()) continue;
    restartDataClockPll();
    if (startLink()) continue;
    if (!checkLinkSynchronized(true)) return false;
  }
  raiseJesdSyncError(118);
}

bool ClockingPrimitive::resynchronizeJesdLink() {
  // A resynchronization runs one full check with no retry and throws if it fails.
  if (!checkLinkSynchronized(false)) return false;
  raiseJesdSyncError(126);
}

}  // namespace qvmoonriseconfig
