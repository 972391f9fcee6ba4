/*
 * Owns every primitive of the board and runs the operations that need several of them at once. The
 * constructor finds the low-level, public and board-group contexts below the board context and
 * hands the shared CPLD and settling-timer primitives to the chip primitives that use them. The
 * initialized and clock-configured markers are each kept twice, as bit 0 of a board-group register
 * and as a bit of the public register kBoardState, and they read as set only when both copies are.
 * Per-channel calls check the channel before they index the two-element arrays.
 */
#include "qvmoonriseconfig/ConfigPrimitives.h"

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvHsaiUtilities/hsai/BasicType2EnumConversion.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/Enum2BasicTypeConversion.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

// Source name passed with every error this file raises.
constexpr const char* kFile = "qvmoonriseconfig/ConfigPrimitives";

// Board-group registers.
constexpr uint32_t kClockConfiguredCopy1 = 1;
constexpr uint32_t kInitializedCopy1 = 6;
constexpr uint32_t kStoredClockConfiguration = 7;
// Public register of the markers' second copies and the external-clock flag.
constexpr uint32_t kBoardState = 0xA004;
// Bits of kBoardState; each marker write is masked to its own bit.
constexpr uint64_t kInitializedBit = 1u << 0;
constexpr uint64_t kClockConfiguredBit = 1u << 4;
constexpr uint64_t kExternalClockBit = 1u << 8;

constexpr uint8_t kPhaseDacDirectAddress = 1;
constexpr int32_t kImpedance50Ohm = 1;
constexpr int32_t kPxiReference = 2;

// Any channel above 1 raises an invalid-channel error, which keeps the indexing into the
// two-element primitive arrays in bounds.
void checkChannel(uint32_t channel, int32_t line) {
  if (channel > 1) {
    qverr_raise(hsaiDevCapsErrors::kErrorInvalidChannel, "hsaiDevCapsErrors::kErrorInvalidChannel", kFile,
                line);
  }
}

// Wraps the status-taking commitBits with a local status, so callers need not carry one.
void commitBits(moonriseRegMaps::RegisterMapEngine::tRegister& r, uint64_t mask, uint64_t bits) {
  OperationStatus status;
  qvmoonriseconfig::commitBits(r, mask, bits, status);
}

// Refreshes before reading, so the returned value comes from the hardware and not from the map's
// cache; a failed read throws.
uint64_t freshValue(moonriseRegMaps::RegisterMapEngine::tRegister& r) {
  OperationStatus status;
  r.refresh(status);
  status.throwIfFailed();
  return r.value();
}

}  // namespace

// Initializers run in declaration order, so publicRegisters_ exists before clocking_ and status_
// receive it, and groupBRegisters_ exists before phaseDac_.
ConfigPrimitives::ConfigPrimitives(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& boardContext)
    : lowLevelContext_(findChildContext(boardContext, 500, 0)),
      cpld_(bus, *lowLevelContext_),
      adc_(bus, *lowLevelContext_, cpld_),
      frontEnds_{{VeskPrimitive(bus, *lowLevelContext_, 0, cpld_, settling_),
                  VeskPrimitive(bus, *lowLevelContext_, 1, cpld_, settling_)}},
      offsetDacs_{{OffsetDACPrimitive(bus, *lowLevelContext_, 0, cpld_, settling_),
                   OffsetDACPrimitive(bus, *lowLevelContext_, 1, cpld_, settling_)}},
      calDac_(bus, *lowLevelContext_, cpld_, settling_),
      publicContext_(findChildContext(*lowLevelContext_, 502, 0)),
      publicTarget_{&bus, publicContext_, 1, 1},
      publicRegisters_(&publicTarget_),
      clocking_(bus, *lowLevelContext_, cpld_, publicRegisters_),
      levelTranslators_{{LevelTranslatorPrimitive(bus, *lowLevelContext_, 0, cpld_),
                         LevelTranslatorPrimitive(bus, *lowLevelContext_, 1, cpld_)}},
      groupBContext_(findChildContext(boardContext, 511, 0)),
      groupBTarget_{&bus, groupBContext_, 1, 1},
      groupBRegisters_(&groupBTarget_),
      settling_(bus, *groupBContext_),
      phaseDac_(bus, *lowLevelContext_, cpld_, settling_, groupBRegisters_),
      equalization_(bus, *groupBContext_),
      digitalCorrection_(bus, *groupBContext_),
      interleavingCorrection_(bus, *groupBContext_, settling_),
      status_(cpld_, publicRegisters_) {}

ConfigPrimitives::~ConfigPrimitives() = default;

// ---- what a session leaves for the next ----

void ConfigPrimitives::readStoredClockConfiguration(int32_t& referenceClockSource, int32_t& sampleClockType) {
  // freshValue is called twice here, so each byte comes from its own bus read.
  tRegister& stored = groupBRegister(kStoredClockConfiguration);
  // Bits 0-7 hold the reference-source byte and bits 8-15 the clock-type byte; a stored value of
  // 0x0102 gives reference byte 0x02 and clock-type byte 0x01.
  referenceClockSource = hsaiCommon::referenceClockSourceFromByte(freshValue(stored) & 0xFF);
  sampleClockType = hsaiCommon::clockTypeFromByte((freshValue(stored) >> 8) & 0xFF);
}

void ConfigPrimitives::storeClockConfiguration(int32_t referenceClockSource, int32_t sampleClockType) {
  // The clock-type byte is widened to 64 bits before the shift, and the mask 0xFFFF covers both
  // bytes; reference byte 0x02 and type byte 0x01 commit as 0x0102.
  const uint64_t bits = hsaiCommon::referenceClockSourceToByte(referenceClockSource) |
                        uint64_t{hsaiCommon::clockTypeToByte(sampleClockType)} << 8;
  commitBits(groupBRegister(kStoredClockConfiguration), 0xFFFF, bits);
}

bool ConfigPrimitives::isClockConfigured() {
  // If either copy has been lost, the clock counts as not configured.
  const bool copy1 = (freshValue(groupBRegister(kClockConfiguredCopy1)) & 1) != 0;
  const bool copy2 = (freshValue(publicRegister(kBoardState)) & kClockConfiguredBit) != 0;
  return copy1 && copy2;
}

void ConfigPrimitives::markClockConfigured(bool configured) {
  // Both copies are written, so a later isClockConfigured sees the new state.
  commitBits(groupBRegister(kClockConfiguredCopy1), 1, configured ? 1 : 0);
  commitBits(publicRegister(kBoardState), kClockConfiguredBit, configured ? kClockConfiguredBit : 0);
}

bool ConfigPrimitives::isInitialized() {
  const bool copy1 = (freshValue(groupBRegister(kInitializedCopy1)) & 1) != 0;
  const bool copy2 = (freshValue(publicRegister(kBoardState)) & kInitializedBit) != 0;
  return copy1 && copy2;
}

void ConfigPrimitives::setInitialized() {
  // Nothing in this class clears these copies again.
  commitBits(groupBRegister(kInitializedCopy1), 1, 1);
  commitBits(publicRegister(kBoardState), kInitializedBit, kInitializedBit);
}

// ---- single-primitive operations with a channel check ----

void ConfigPrimitives::writePhaseDacDirect(uint16_t code, uint32_t settlingCount) {
  // The phase DAC is selected on the CPLD before the command and deselected afterwards, so it is
  // not left selected for later transfers.
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiPhaseDac);
  phaseDac_.writeCommand(code, kPhaseDacDirectAddress, PhaseDACPrimitive::kWriteAndUpdate, 0, 0);
  settling_.setSettlingTime(settlingCount);
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
}

void ConfigPrimitives::setOffsetDacCode(uint32_t channel, uint16_t code) {
  checkChannel(channel, 152);
  offsetDacs_[channel].writeCode(code);
}

void ConfigPrimitives::setFrontEndAcDacCode(uint32_t channel, uint16_t code) {
  checkChannel(channel, 168);
  frontEnds_[channel].writeAcDacCode(code);
}

void ConfigPrimitives::configureFrontEnd(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) {
  checkChannel(settings.channel, 189);
  // The settling-timer primitive records the channel settings after the hardware has been
  // configured.
  frontEnds_[settings.channel].configure(settings, alternatePath);
  settling_.configureChannel(settings);
}

void ConfigPrimitives::configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings) {
  checkChannel(settings.channel, 206);
  levelTranslators_[settings.channel].configure(settings);
  settling_.configureChannel(settings);
}

void ConfigPrimitives::configureChannelPrimitives(bool enabled, const hsaiGroupB::ChannelSettings& settings) {
  checkChannel(settings.channel, 227);
  const uint32_t channel = settings.channel;
  // Order: front end on its normal path, offset DAC code, level translator, digital-correction
  // enable, and then the settling record.
  frontEnds_[channel].configure(settings, false);
  offsetDacs_[channel].writeCode(settings.offsetDacCode);
  levelTranslators_[channel].configure(settings);
  digitalCorrection_.setChannelEnabled(static_cast<uint8_t>(channel), enabled);
  settling_.configureChannel(settings);
}

// ---- clock ----

void ConfigPrimitives::applyClock(const hsaiGroupB::ClockSettings& settings) {
  // Sample-clock type 0 counts as internal; only then is the onboard PLL lock waited for.
  const bool internal = settings.sampleClockType == 0;
  // Outputs stay off while the source, chip and dividers change, and they are switched on again
  // only at the end.
  clocking_.setOutputsEnabled(false);
  clocking_.routeClockSource(settings.sampleClockType, settings.referenceClockSource,
                             settings.externalSampleClockSource);
  clocking_.configureClocks(settings);
  clocking_.synchronizeOutputDividers();
  // A clock derived from the PXI reference keeps whatever export the CPLD has.
  if (!(internal && settings.referenceClockSource == kPxiReference)) cpld_.configureClockExport(false);
  if (internal) {
    if (!status_.waitForOnboardPllLock()) {
      qverr_raise(hsaiConfigErrors::kErrorOnboardPllUnlocked, "hsaiConfigErrors::kErrorOnboardPllUnlocked",
                  kFile, 244);
    }
    // The lock is acknowledged only after a successful wait.
    status_.acknowledgePllLock();
  }
  // The external-clock bit is set only for sample-clock type 1; every other type clears it.
  commitBits(publicRegister(kBoardState), kExternalClockBit,
             settings.sampleClockType == 1 ? kExternalClockBit : 0);
  clocking_.setOutputsEnabled(true);
}

// ---- status, overloads and power ----

uint16_t ConfigPrimitives::readStatusWord() {
  // The impedance kinds come from the settling record and the enabled-channel mask comes from the
  // FPGA; the status primitive combines both.
  const std::vector<int32_t> kinds = settling_.getImpedanceKinds();
  const uint8_t enabled = digitalCorrection_.readEnabledChannels();
  return status_.readStatusWord(kinds, enabled);
}

uint8_t ConfigPrimitives::readOverloads() {
  const std::vector<int32_t> kinds = settling_.getImpedanceKinds();
  const uint8_t enabled = digitalCorrection_.readEnabledChannels();
  return status_.readOverloads(kinds, enabled);
}

void ConfigPrimitives::recoverOverloads() {
  const std::vector<int32_t> kinds = settling_.getImpedanceKinds();
  // readOverloads fetches the impedance kinds once more; the mask it returns has one bit per
  // channel.
  const uint8_t mask = readOverloads();
  // The bound is both the number of known kinds and the 8 bits of the mask; for mask 0x02 and
  // kinds {1, 0}, channel 0 is skipped and channel 1, which is not 50 ohm, pulses frontEnds_[1].
  for (uint32_t channel = 0; channel < kinds.size() && channel < 8; ++channel) {
    if ((mask >> channel & 1) == 0) continue;
    // A 50 ohm input is protected on the CPLD, a high-impedance one in its front end.
    if (kinds[channel] == kImpedance50Ohm) {
      cpld_.pulseOverloadReset(channel);
    } else if (channel < frontEnds_.size()) {
      frontEnds_[channel].pulseOverloadReset();
    }
  }
  // All overloads are acknowledged once, after every reset has been pulsed.
  status_.acknowledgeOverloads();
}

void ConfigPrimitives::initializeFrontEnds(uint32_t dcPowerTimeoutMs) {
  // Every front end is reset and any overload is cleared before DC power is checked.
  for (VeskPrimitive& frontEnd : frontEnds_) frontEnd.pulseOverloadReset();
  status_.acknowledgeOverloads();
  // Waits up to dcPowerTimeoutMs and raises a DC-power error if the power is not good by then; the
  // acknowledge only follows success.
  if (!status_.waitForDcPowerGood(dcPowerTimeoutMs)) {
    qverr_raise(hsaiConfigErrors::kErrorDcPower, "hsaiConfigErrors::kErrorDcPower", kFile, 404);
  }
  status_.acknowledgeDcPower();
}

}  // namespace qvmoonriseconfig
