/*
 * Commits channel, clock and analog settings to the board through primitives_, and turns doubles
 * into fixed-point register words with toWord. Power, temperature and clocking status come from
 * the device utility library, addressed by devicePath_. The constructor runs the first-time setup
 * only when the board reports it is not yet initialized. A clock apply marks the clock
 * unconfigured, programs the phase DAC, applies the clock and then runs finishClock. When an
 * internal sample clock fails with an outside reference, the onboard reference is committed
 * instead and the error is still thrown.
 */
#include "qvMoonriseHLConfig/MoonriseHLCommitHardware.h"

#include <algorithm>
#include <utility>

#include "FixedPoint/FXP.h"
#include "errors/Exception.h"
#include "platform/Time.h"
#include "qv7391u.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"

namespace qvMoonriseHLConfig {

namespace {

constexpr const char* kFile = "qvMoonriseHLConfig/MoonriseHLCommitHardware";

// Fixed-point type words: signedness, word length, integer length.
constexpr uint32_t kUnitRange18 = 70145;                            // signed, 18 bits, 1 integer bit
constexpr uint32_t kGain16 = 135169;                                // signed, 16 bits, 2 integer bits
constexpr uint32_t kSmallRange18 = static_cast<uint32_t>(-650751);  // signed, 18 bits, -10 integer bits

// Both commit paths check this count because loadEqualization indexes coefficients without
// checking their size.
constexpr size_t kEqualizationTaps = 16;
// Returned for power kind 3 without any read.
constexpr double kUnmeasuredPower = 38.25;

// The register word of a value: quantized, then cut to the word length.
uint32_t toWord(double value, uint32_t typeWord) {
  FXP::Stored stored;
  double quantized = 0.0;
  FXP::quantizeDouble(value, typeWord, stored, quantized);
  const int32_t length = FXP::decodeType(typeWord).wordLength;
  // Keeps the low wordLength bits of the two's complement integer; for an 18-bit word, a stored -1
  // becomes 0x3FFFF.
  const uint64_t mask = length >= 32 ? 0xFFFFFFFFu : (uint64_t{1} << length) - 1;
  return static_cast<uint32_t>(static_cast<uint64_t>(stored.integer) & mask);
}

// The primitives take 8-bit channels; a wider one must not wrap onto a valid channel.
uint8_t narrowChannel(uint32_t channel) { return static_cast<uint8_t>(std::min<uint32_t>(channel, 0xFF)); }

// Negative library results raise with that same code and the caller's line value; zero or positive
// results pass.
void checkLibraryResult(int32_t result, int32_t line) {
  if (result < 0) {
    qverr_raise(result, "error____code_____", kFile, line,
                [](qverr_JsonCursor& cursor) { cursor.addElaborationText(""); });
  }
}

}  // namespace

MoonriseHLCommitHardware::MoonriseHLCommitHardware(qvifw::InstructionTarget& bus,
                                                   const qvifw::ContextInterface& boardContext,
                                                   std::string devicePath, uint32_t dcPowerTimeoutMs)
    : primitives_(bus, boardContext), devicePath_(std::move(devicePath)) {
  // Read once, before any change, so both later checks see the board's original state.
  const bool initialized = primitives_.isInitialized();
  if (!initialized) {
    primitives_.phaseDac().initialize();
    primitives_.setInitialized();
  }
  // Front ends are initialized on every construction, including when the board was already
  // initialized.
  primitives_.initializeFrontEnds(dcPowerTimeoutMs);
  if (!initialized) primitives_.settling().setSettlingTime(kFirstSettlingCount);
}

MoonriseHLCommitHardware::~MoonriseHLCommitHardware() = default;

// ---- channel ----

void MoonriseHLCommitHardware::commitChannelSettings(bool enabled,
                                                     const hsaiGroupB::ChannelSettings& settings) {
  // Checked before any write, so a wrong count leaves the hardware untouched.
  if (settings.equalizationFilter.coefficients.size() != kEqualizationTaps) {
    qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, 168,
                [](qverr_JsonCursor& cursor) {
                  cursor.addElaborationText("The equalization filter takes 16 coefficients");
                });
  }
  // A copy, so parking a disabled channel never changes the caller's settings.
  hsaiGroupB::ChannelSettings s = settings;
  // Parking replaces coupling, impedance, bandwidth, range, offset flag and offset DAC code; core
  // offsets, equalization and interleaving values still come from the caller.
  if (!enabled) {
    // A disabled channel is parked; its calibration codes stay.
    s.coupling = 1;
    s.impedance = 2;
    s.bandwidthType = 1;
    s.verticalRange = 3;
    s.offsetBeyondRangeLimit = 0;
    s.offsetDacCode = 0x8000;
  }
  // Analog path and settling come first, then channel primitives, ADC offsets, equalization and
  // interleaving correction.
  primitives_.cpld().configureAnalogPath(s, false);
  primitives_.settling().configureChannel(s);
  primitives_.configureChannelPrimitives(enabled, s);
  primitives_.adc().writeCoreOffsets(s.coreOffsets, s.channel);
  loadEqualization(s.channel, s.equalizationFilter.coefficients);
  setInterleavingOffsetCorrection(s.channel, s.interleavingOffsetCorrection);
}

void MoonriseHLCommitHardware::loadEqualizationFilter(uint32_t channel,
                                                      const std::vector<double>& coefficients) {
  if (coefficients.size() != kEqualizationTaps) {
    qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, 521,
                [](qverr_JsonCursor& cursor) {
                  cursor.addElaborationText("The equalization filter takes 16 coefficients");
                });
  }
  loadEqualization(channel, coefficients);
}

void MoonriseHLCommitHardware::loadEqualization(uint32_t channel, const std::vector<double>& coefficients) {
  qvmoonriseconfig::EqualizationFilterPrimitive::Words words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = toWord(coefficients[i], kUnitRange18);
  // One bit per channel: channel 1 gives 0x02, and channel 8 or above gives an empty mask.
  const uint8_t mask = channel < 8 ? static_cast<uint8_t>(1u << channel) : 0;
  primitives_.equalization().loadCoefficients(words, static_cast<uint8_t>(coefficients.size()), mask);
}

void MoonriseHLCommitHardware::setDigitalCorrection(uint32_t channel, double gain, double offset) {
  // Gain goes out as a 16-bit word and offset as an 18-bit word.
  primitives_.digitalCorrection().setGainOffset(
      narrowChannel(channel), static_cast<uint16_t>(toWord(gain, kGain16)), toWord(offset, kUnitRange18));
}

void MoonriseHLCommitHardware::setInterleavingOffsetCorrection(
    uint32_t channel, const hsaiGroupB::InterleavingOffsetCorrectionConfiguration& c) {
  // Values 0 and 1 use the small-range type and values 2 to 4 the unit-range type; setCorrection
  // takes them in the order w2, w3, w4, w0, w1.
  const uint32_t w0 = toWord(c.values[0], kSmallRange18);
  const uint32_t w1 = toWord(c.values[1], kSmallRange18);
  const uint32_t w2 = toWord(c.values[2], kUnitRange18);
  const uint32_t w3 = toWord(c.values[3], kUnitRange18);
  const uint32_t w4 = toWord(c.values[4], kUnitRange18);
  primitives_.interleavingCorrection().setCorrection(narrowChannel(channel), w2, w3, w4, w0, w1, c.header);
}

void MoonriseHLCommitHardware::setInterleavingCorrectionEnabled(uint32_t channel, bool enabled,
                                                                bool remember) {
  primitives_.interleavingCorrection().setEnabled(narrowChannel(channel), enabled, remember);
}

void MoonriseHLCommitHardware::restartInterleavingCorrection(uint32_t wait) {
  primitives_.settling().waitForSettling(wait);
  // Each channel is disabled first; it then gets its remembered state when valid, and otherwise is
  // enabled without remembering.
  for (uint32_t channel : {0u, 1u}) {
    setInterleavingCorrectionEnabled(channel, false, false);
    bool enabled = false;
    bool valid = false;
    getRememberedInterleavingCorrectionEnabled(channel, enabled, valid);
    if (valid) {
      setInterleavingCorrectionEnabled(channel, enabled, true);
    } else {
      setInterleavingCorrectionEnabled(channel, true, false);
    }
  }
}

void MoonriseHLCommitHardware::getRememberedInterleavingCorrectionEnabled(uint32_t channel, bool& enabled,
                                                                          bool& valid) {
  uint8_t e = 0;
  uint8_t v = 0;
  primitives_.interleavingCorrection().getRememberedEnabled(narrowChannel(channel), e, v);
  // Any nonzero byte counts as true.
  enabled = e != 0;
  valid = v != 0;
}

// ---- clock ----

void MoonriseHLCommitHardware::applyClockSettings(const hsaiGroupB::ClockSettings& settings) {
  // Only the low 16 bits of the code are used.
  uint16_t code = static_cast<uint16_t>(settings.phaseDacCode);
  // By default, the phase DAC is programmed only for an internal sample clock.
  bool program = settings.sampleClockType == 0;
  bool remember = false;
  const int32_t reference = settings.referenceClockSource;
  // For references 1 to 3, a valid stored code replaces the settings' code and forces programming.
  // Without one, a code that is written is also remembered.
  if (reference >= 1 && reference <= 3) {
    uint16_t stored = 0;
    bool valid = false;
    primitives_.phaseDac().readStoredCode(stored, valid);
    if (valid) {
      code = stored;
      program = true;
    } else {
      remember = true;
    }
  }
  // Marked unconfigured before any write, so a failure part way leaves the clock unconfigured.
  primitives_.markClockConfigured(false);
  if (program) {
    // Reference 0 writes the DAC directly with no remembering; the other references go through the
    // phase DAC's remembered path.
    if (reference == 0) {
      primitives_.writePhaseDacDirect(code, settings.settlingTime);
    } else {
      primitives_.phaseDac().writeCode(code, settings.settlingTime, remember);
    }
  }
  try {
    primitives_.applyClock(settings);
  } catch (const qverr::Exception& first) {
    // Fallback is tried only for an internal sample clock with a nonzero reference; every other
    // failure propagates at once.
    if (settings.sampleClockType != 0 || reference == 0) throw;
    // The outside reference failed: run on the onboard timebase, and still tell the caller.
    hsaiGroupB::ClockSettings onboard = settings;
    onboard.sampleClockType = 0;
    onboard.referenceClockSource = 0;
    onboard.referenceClockRate = 0.0;
    primitives_.applyClock(onboard);
    finishClock(onboard);
    // The caller gets the first error after the onboard clock is committed; an error from the
    // fallback apply propagates instead.
    throw first;
  }
  finishClock(settings);
}

void MoonriseHLCommitHardware::finishClock(const hsaiGroupB::ClockSettings& settings) {
  // ADC init, link sync, ADC completion and output finalization run in that order, and only then
  // is the configuration stored and marked configured.
  primitives_.adc().initialize();
  primitives_.clocking().synchronizeJesdLink();
  primitives_.adc().completeInitialization();
  primitives_.clocking().finalizeOutputs();
  primitives_.storeClockConfiguration(settings.referenceClockSource, settings.sampleClockType);
  primitives_.markClockConfigured(true);
}

void MoonriseHLCommitHardware::disableClockOutputs() { primitives_.clocking().disableOutputs(); }

bool MoonriseHLCommitHardware::readClockConfiguration(int32_t& referenceClockSource, int32_t& sampleClockType,
                                                      bool& configured) {
  primitives_.readStoredClockConfiguration(referenceClockSource, sampleClockType);
  configured = primitives_.isClockConfigured();
  // The configured flag is both written out and returned.
  return configured;
}

bool MoonriseHLCommitHardware::resynchronizeJesdLink() {
  return primitives_.clocking().resynchronizeJesdLink();
}

void MoonriseHLCommitHardware::stepDigitalDelay(uint16_t count) {
  primitives_.clocking().stepDigitalDelay(count);
}

void MoonriseHLCommitHardware::applyClockExport(int32_t exportedClock, int32_t exportedClockTerminal) {
  // Zero for either the clock or the terminal turns export off without further checks.
  if (exportedClock == 0 || exportedClockTerminal == 0) {
    primitives_.cpld().configureClockExport(false);
    return;
  }
  // Only the PLL reference clock goes out, on Clock Out or AUX 0/Clock Out.
  if (exportedClock != 2 || (exportedClockTerminal != 1 && exportedClockTerminal != 2)) {
    // Any other clock, or any terminal other than 1 or 2, raises before the CPLD is touched.
    qverr_raise(hsaiDevCapsErrors::kErrorInvalidExportedClock,
                "hsaiDevCapsErrors::kErrorInvalidExportedClock", kFile, 454, [](qverr_JsonCursor& cursor) {
                  cursor.addElaborationText("Invalid Export Clock configuration");
                });
  }
  primitives_.cpld().configureClockExport(true);
}

// ---- phase DAC and stored adjustment ----

double MoonriseHLCommitHardware::readStoredAdjustment() {
  return primitives_.phaseDac().readStoredAdjustment();
}

void MoonriseHLCommitHardware::writeStoredAdjustment(double adjustment) {
  primitives_.phaseDac().writeStoredAdjustment(adjustment);
}

void MoonriseHLCommitHardware::setPhaseDacCode(uint16_t code, uint32_t settlingTime, bool remember) {
  primitives_.phaseDac().writeCode(code, settlingTime, remember);
}

void MoonriseHLCommitHardware::writePhaseDacCode(uint16_t code, uint32_t settlingTime) {
  primitives_.writePhaseDacDirect(code, settlingTime);
}

// ---- settling, DACs and analog path ----

void MoonriseHLCommitHardware::setSettlingParameters(const qvmoonriseconfig::SettlingParameters& parameters,
                                                     uint32_t calDacSettlingTime) {
  primitives_.settling().setSettlingParameters(parameters);
  primitives_.calDac().setSettlingDuration(calDacSettlingTime);
}

void MoonriseHLCommitHardware::setSettlingTime(uint32_t count) {
  primitives_.settling().setSettlingTime(count);
}

void MoonriseHLCommitHardware::setFrontEndAcDacCode(uint32_t channel, uint16_t code) {
  primitives_.setFrontEndAcDacCode(channel, code);
}

void MoonriseHLCommitHardware::setOffsetDacCode(uint32_t channel, uint16_t code) {
  primitives_.setOffsetDacCode(channel, code);
}

void MoonriseHLCommitHardware::setCalDacCode(uint16_t code) { primitives_.calDac().writeCode(code); }

void MoonriseHLCommitHardware::setAdcCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets,
                                                 uint32_t channel) {
  primitives_.adc().writeCoreOffsets(offsets, channel);
}

void MoonriseHLCommitHardware::setChannelEnabled(uint32_t channel, bool enabled) {
  primitives_.digitalCorrection().setChannelEnabled(narrowChannel(channel), enabled);
}

void MoonriseHLCommitHardware::configureFrontEnd(const hsaiGroupB::ChannelSettings& settings,
                                                 bool alternatePath) {
  primitives_.configureFrontEnd(settings, alternatePath);
}

void MoonriseHLCommitHardware::configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings) {
  primitives_.configureLevelTranslator(settings);
}

void MoonriseHLCommitHardware::commitAnalogPath(const hsaiGroupB::ChannelSettings& settings,
                                                bool alternatePath) {
  primitives_.cpld().configureAnalogPath(settings, alternatePath);
  primitives_.settling().configureChannel(settings);
}

void MoonriseHLCommitHardware::sequenceAdcRegister68() { primitives_.adc().sequenceRegister68(); }

void MoonriseHLCommitHardware::setDefaultAnalogState() {
  for (uint32_t channel : {0u, 1u}) primitives_.frontEnd(channel).clearHighImpedanceSelect();
  for (uint32_t channel : {0u, 1u}) primitives_.levelTranslator(channel).writeDefault();
  primitives_.cpld().setDefaultAnalogPaths();
}

void MoonriseHLCommitHardware::clearEqualizationSelect() { primitives_.equalization().clearChannelSelect(); }

std::vector<int32_t> MoonriseHLCommitHardware::getImpedanceKinds() { return primitives_.getImpedanceKinds(); }

std::vector<int32_t> MoonriseHLCommitHardware::getVerticalRanges() { return primitives_.getVerticalRanges(); }

std::vector<int32_t> MoonriseHLCommitHardware::getCouplings() { return primitives_.getCouplings(); }

void MoonriseHLCommitHardware::readCpldRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day,
                                                    uint8_t& hour) {
  primitives_.cpld().readRevisionDate(year, month, day, hour);
}

// ---- status ----

bool MoonriseHLCommitHardware::areMemoryBanksReady() { return primitives_.status().areMemoryBanksReady(); }

bool MoonriseHLCommitHardware::waitForMemoryBanks(uint32_t timeoutMs) {
  const uint64_t start = qvapal_getCurrentTime(qvapal_kMilliseconds);
  // The ready check comes before the timeout check, so a timeout of 0 still checks once.
  for (;;) {
    if (areMemoryBanksReady()) return true;
    if (qvapal_getCurrentTime(qvapal_kMilliseconds) - start >= timeoutMs) return false;
    qvapal_yield();
  }
}

uint16_t MoonriseHLCommitHardware::getDeviceStatusWord() {
  int32_t reference = 0;
  int32_t type = 0;
  bool configured = false;
  readClockConfiguration(reference, type, configured);
  // Keeps status bits 0 to 8.
  uint16_t word = primitives_.readStatusWord() & 0x1FF;
  // A configured external sample clock does not come from the onboard PLL.
  if (configured && type == 1) word &= static_cast<uint16_t>(~(1u << 3));
  return word;
}

uint8_t MoonriseHLCommitHardware::readOverloads() { return primitives_.readOverloads(); }

void MoonriseHLCommitHardware::recoverOverloads() { primitives_.recoverOverloads(); }

std::array<bool, 14> MoonriseHLCommitHardware::readBoardStatusFlags() {
  // flags[i] is bit kBits[i] of the board status; for example, flags[3] is bit 4 and flags[13] is
  // bit 31.
  static constexpr uint32_t kBits[14] = {0, 1, 2, 4, 5, 6, 7, 16, 24, 25, 26, 27, 28, 31};
  const uint32_t status = primitives_.status().readBoardStatus();
  std::array<bool, 14> flags{};
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = (status >> kBits[i] & 1) != 0;
  return flags;
}

// ---- the device utility library ----

double MoonriseHLCommitHardware::readPowerAt(uint32_t index, int32_t line) {
  double value = 0.0;
  // Library failures raise with the line value passed by the caller, so each read site reports its
  // own value.
  checkLibraryResult(qv7391u_readPower(devicePath_.c_str(), index, &value), line);
  return value;
}

double MoonriseHLCommitHardware::readTemperatureAt(uint32_t index, int32_t line) {
  double value = 0.0;
  checkLibraryResult(qv7391u_readTemperature(devicePath_.c_str(), index, &value), line);
  return value;
}

double MoonriseHLCommitHardware::readPower(int32_t kind) {
  switch (kind) {
    case 1: {
      // Kind 1 is reading 2 minus readings 0 and 1; for example, 10, 3 and 4 give 3. Readings are
      // taken in the order 2, 0, 1.
      const double p2 = readPowerAt(2, 608);
      const double p0 = readPowerAt(0, 609);
      const double p1 = readPowerAt(1, 610);
      return p2 - (p1 + p0);
    }
    case 2:
      return readPowerAt(2, 613);
    case 3:
      return kUnmeasuredPower;
    case 4:
      return readPowerAt(2, 618);
    // Any other kind, including 0 and negatives, is the sum of readings 0 and 1.
    default: {
      const double p0 = readPowerAt(0, 622);
      return p0 + readPowerAt(1, 623);
    }
  }
}

double MoonriseHLCommitHardware::readTemperature(int32_t kind) {
  switch (kind) {
    case 1: {
      const double t1 = readTemperatureAt(1, 636);
      // Kind 1 is reading 4 minus reading 1, and reading 1 is taken first.
      return readTemperatureAt(4, 637) - t1;
    }
    case 2:
      return readTemperatureAt(1, 640);
    case 3:
      return readTemperatureAt(4, 643);
    // Any kind not listed reads sensor 0.
    default:
      return readTemperatureAt(0, 647);
  }
}

bool MoonriseHLCommitHardware::checkClockingStatus() {
  uint32_t status = 0;
  checkLibraryResult(qv7391u_readClockingStatus(devicePath_.c_str(), &status), 655);
  // Any nonzero status raises a clock fault, so the only value ever returned is false.
  if (status != 0) {
    qverr_raise(hsaiConfigErrors::kErrorClockFault, "hsaiConfigErrors::kErrorClockFault", kFile, 658,
                [](qverr_JsonCursor& cursor) { cursor.addElaborationText(""); });
  }
  return false;
}

}  // namespace qvMoonriseHLConfig
