// Configuration, status, acquisition, fetch and synchronization operations of the real board.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "hardware/Conversion.h"
#include "hardware/MoonriseBoardDriver.h"
#include "hardware/MoonriseHardware.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"
#include "platform/Time.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"
#include "qvmrecacq/StatusRecords.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsyncidl/SyncResourcesInterface.h"

namespace qv7391API {

namespace {

constexpr const char* kFile = "hardware/MoonriseHardware";
constexpr uint32_t kSettlingWaitMs = 5000;
constexpr uint64_t kFiftyOhmRecoveryMs = 500;
constexpr uint64_t kAbortWaitMs = 1000;
constexpr int32_t kImpedance50Ohm = 1;

using moonriseScopeDefaultFpga::TriggerTimestamps;

// Timestamps are 61-bit counts, so the signed difference is exact.
double difference(uint64_t a, uint64_t b) { return static_cast<double>(static_cast<int64_t>(a - b)); }

// A record still waiting for its trigger reports its full count of zero-filled words; only a word
// that carries an id can hold a timestamp, so the zero words are left out of the decoding.
TriggerTimestamps decodeReceived(std::vector<uint64_t>& words, uint64_t count) {
  // The reported count is clamped to the buffer size; for example, a count of 12 with 8 words
  // decodes at most 8.
  const auto read = words.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(count, words.size()));
  // `std::remove` packs the nonzero words to the front in their original order and returns the new
  // end. The buffer is rewritten in place, so callers must refill it before reusing it.
  const auto end = std::remove(words.begin(), read, uint64_t{0});
  return moonriseScopeDefaultFpga::decodeTriggerTimestamps(
      std::span<const uint64_t>(words.data(), static_cast<size_t>(end - words.begin())));
}

// Only a record with all four timestamps counts as complete; `waitForTimestamps` keeps polling
// until this holds or its deadline passes.
bool complete(const TriggerTimestamps& t) {
  return t.hasStartTrigger && t.hasReferenceTrigger && t.hasSubSampleReference && t.hasSynchronizedReference;
}

}  // namespace

// ---- configuration ----

void MoonriseHardware::updateFilter(Filter filter, uint32_t channel, uint8_t selection, uint32_t settling) {
  // The new selection is always written. The strobe and settling time follow only when it differs
  // from the previous value, so repeating the same selection costs nothing in settling.
  auto& filters = personality().getFiltersSubsystem();
  auto& settlingTimer = commit();
  const auto ch = static_cast<uint8_t>(channel);
  uint8_t previous = 0;
  switch (filter) {
    case Filter::Bandwidth:
      previous = filters.getBandwidthFilter(ch);
      filters.setBandwidthFilter(ch, selection);
      break;
    case Filter::HighPass:
      previous = filters.getHighPassFilter(ch);
      filters.setHighPassFilter(ch, selection);
      break;
    case Filter::Trigger:
      previous = filters.getTriggerFilter(ch);
      filters.setTriggerFilter(ch, selection);
      break;
  }
  if (previous == selection) return;
  filters.strobeFilterUpdate(ch);
  settlingTimer.setSettlingTime(settling);
}

// Valid channels are 0 to count−1. With 4 channels, channel 4 is rejected. `line` only labels the
// raised error.
void MoonriseHardware::requireChannel(uint32_t channel, int32_t line) const {
  if (channel >= static_cast<uint32_t>(devCaps_->getNumberOfChannels())) {
    qverr_raise(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, line);
  }
}

// The order is: check the channel, then choose the bandwidth filter capped by the full bandwidth
// for this impedance, and update it. Settings are computed from the chosen analog bandwidth, and
// the digital correction is derived from those settings. Settings are committed before the
// correction gain and offset are written.
void MoonriseHardware::commitChannelVertical(uint32_t channel, double impedance, double range, double offset,
                                             double bandwidth, qvsdo::VerticalCoupling coupling,
                                             bool digitalCorrectionEnabled, double digitalRangeAdjust) {
  requireChannel(channel, 301);
  auto& check = verify();
  auto& hardware = commit();
  const int32_t impedanceCode = conversion::impedanceCode(impedance);
  const conversion::BandwidthChoice choice =
      conversion::bandwidthFilter(bandwidth, devCaps_->getFullBandwidth(impedanceCode));
  updateFilter(Filter::Bandwidth, channel, choice.filter.selection, choice.filter.settling);
  const int32_t couplingCode = conversion::couplingCode(coupling);
  const hsaiGroupB::ChannelSettings settings = check.computeChannelSettings(
      channel, couplingCode, impedanceCode, choice.analogBandwidth, range, offset);
  const hsaiCommon::DigitalCorrectionSettings correction =
      check.computeDigitalCorrectionSettings(settings, offset, digitalRangeAdjust, digitalCorrectionEnabled);
  hardware.commitChannelSettings(true, settings);
  hardware.setDigitalCorrection(channel, correction.gain, correction.offset);
}

// Read-only counterpart of the vertical commit. It computes the same settings and returns the
// scaling gain as `halfSpan` and offset as `dataOffset`, writing nothing to the board. The
// requested bandwidth is passed on without the filter choice.
void MoonriseHardware::computeChannelScaling(uint32_t channel, double impedance, double range, double offset,
                                             double bandwidth, qvsdo::VerticalCoupling coupling,
                                             bool digitalCorrectionEnabled, double digitalRangeAdjust,
                                             double& halfSpan, double& dataOffset) {
  auto& check = verify();
  const hsaiGroupB::ChannelSettings settings =
      check.computeChannelSettings(channel, conversion::couplingCode(coupling),
                                   conversion::impedanceCode(impedance), bandwidth, range, offset);
  const hsaiCommon::ScalingCoefficients coefficients =
      check.computeScalingCoefficients(settings, offset, digitalRangeAdjust, digitalCorrectionEnabled);
  halfSpan = coefficients.gain;
  dataOffset = coefficients.offset;
}

// The trigger filter is updated before the analog trigger so a changed filter starts its settling
// time first. Slope 0 maps to flag 1 and every other slope to 0. Only the auto-trigger modifier
// sets the auto flag.
void MoonriseHardware::commitReferenceTrigger(uint32_t sourceChannel, qvsdo::TriggerType type, double level,
                                              double secondLevel, bool highResolution, int32_t slope,
                                              int32_t autoTriggerMode, int32_t longWait, int32_t shortWait,
                                              qvsdo::TriggerCoupling coupling) {
  requireChannel(sourceChannel, 302);
  auto& trigger = personality().getTriggerSubsystem();
  const conversion::FilterChoice filter = conversion::triggerFilter(coupling);
  updateFilter(Filter::Trigger, sourceChannel, filter.selection, filter.settling);
  trigger.configureAnalogTrigger(static_cast<uint8_t>(sourceChannel), conversion::referenceTriggerKind(type),
                                 conversion::levelWord(level), conversion::levelWord(secondLevel),
                                 slope == 0 ? 1 : 0, highResolution ? 1 : 0,
                                 autoTriggerMode == qvsdo::kTriggerModifierAutoTrigger ? 1 : 0,
                                 static_cast<uint32_t>(longWait), static_cast<uint32_t>(shortWait));
}

// Index 0 selects trigger A and 1 selects B; any other index selects C. A negative slope sets the
// inverted flag.
void MoonriseHardware::configureSecondaryTrigger(int index, qvsdo::TriggerType type,
                                                 qvsdo::TriggerSlope slope) {
  auto& trigger = personality().getTriggerSubsystem();
  const uint8_t source = conversion::secondaryTriggerSource(type);
  const bool inverted = slope == qvsdo::kTriggerSlopeNegative;
  switch (index) {
    case 0:
      trigger.configureSecondaryTriggerA(source, inverted);
      break;
    case 1:
      trigger.configureSecondaryTriggerB(source, inverted);
      break;
    default:
      trigger.configureSecondaryTriggerC(source, inverted);
      break;
  }
}

// Start, advance and arm-reference triggers map to secondary triggers A, B and C.
void MoonriseHardware::commitStartTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  configureSecondaryTrigger(0, type, slope);
}

void MoonriseHardware::commitAdvanceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  configureSecondaryTrigger(1, type, slope);
}

void MoonriseHardware::commitArmReferenceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  configureSecondaryTrigger(2, type, slope);
}

void MoonriseHardware::commitTriggerHoldoffs(uint64_t startToReference, uint64_t referenceToReference) {
  personality().getTriggerSubsystem().writeTimingPair(startToReference, referenceToReference);
}

void MoonriseHardware::commitTriggerDelay(uint64_t delay) {
  personality().getTriggerSubsystem().writeCountWithZeroFlag(delay);
}

// The sample clock counts as external for both ClkIn and PXIe DStar A. The second flag is set only
// for DStar A. Settings are computed by the verify object and applied by the commit object.
void MoonriseHardware::commitReferenceAndSampleClocks(qvsdo::ClockingTerminal referenceClockSource,
                                                      double referenceClockRate,
                                                      qvsdo::ClockingTerminal sampleClockSource,
                                                      double sampleClockRate) {
  auto& hardware = commit();
  const bool external = sampleClockSource == qvsdo::kClockingTerminalClkIn ||
                        sampleClockSource == qvsdo::kClockingTerminalPxieDstarA;
  const hsaiGroupB::ClockSettings settings = verify().computeClockSettings(
      external ? 1 : 0, conversion::referenceClockSource(referenceClockSource), referenceClockRate,
      sampleClockSource == qvsdo::kClockingTerminalPxieDstarA ? 1 : 0, sampleClockRate);
  hardware.applyClockSettings(settings);
}

// No source writes (0, 0), and ClkOut or Aux0ClkOut write (2, 1). Any other terminal leaves the
// current export as it is.
void MoonriseHardware::commitReferenceClockExport(qvsdo::ClockingTerminal terminal) {
  switch (terminal) {
    case qvsdo::kClockingTerminalNoSource:
      commit().applyClockExport(0, 0);
      break;
    case qvsdo::kClockingTerminalClkOut:
    case qvsdo::kClockingTerminalAux0ClkOut:
      commit().applyClockExport(2, 1);
      break;
    default:
      break;
  }
}

void MoonriseHardware::commitDecimationFactor(uint16_t factor) {
  personality().getDecimationSubsystem().setDecimationFactor(factor);
}

// Accepted and ignored; nothing is written for the cal signal or the resolution.
void MoonriseHardware::commitCalSignal(qvsdo::CalSignal) {}

void MoonriseHardware::commitResolution(uint32_t, double) {}

void MoonriseHardware::setHighPassFilter(uint32_t channel, double frequency) {
  requireChannel(channel, 303);
  // The frequency is mapped to a filter selection and settling time by
  // `conversion::highPassFilter`; the hardware filter changes only if that selection differs.
  const conversion::FilterChoice filter = conversion::highPassFilter(frequency);
  updateFilter(Filter::HighPass, channel, filter.selection, filter.settling);
}

void MoonriseHardware::setInterleavingCorrectionEnabled(uint32_t channel, bool enable) {
  // No channel check is made here, unlike `setHighPassFilter`.
  commit().setInterleavingCorrectionEnabled(channel, enable, true);
}

void MoonriseHardware::enableProbeCompensation(uint32_t enable) {
  // Only bit 0 counts: 2 disables, 3 enables.
  personality().getProbeCompensationSubsystem().setEnable((enable & 1u) != 0);
}

void MoonriseHardware::sendSoftwareTrigger(uint32_t which) {
  // Values above 3 return without any pulse or error; 0 to 3 each pulse their own software
  // trigger.
  if (which > 3) return;
  auto& trigger = personality().getTriggerSubsystem();
  switch (which) {
    case 0:
      trigger.pulseSoftwareTrigger0();
      break;
    case 1:
      trigger.pulseSoftwareTrigger1();
      break;
    case 2:
      trigger.pulseSoftwareTrigger2();
      break;
    default:
      trigger.pulseSoftwareTrigger3();
      break;
  }
}

// ---- status ----

double MoonriseHardware::readTemperature() const { return commit().readTemperature(0); }

uint32_t MoonriseHardware::getNumberOfChannels() {
  return static_cast<uint32_t>(devCaps_->getNumberOfChannels());
}

uint64_t MoonriseHardware::readDatapathCounter() {
  return personality().getDatapathControlSubsystem().readCounter64();
}

// Fixed answers for the real board.
bool MoonriseHardware::queryOptionalCapability() { return false; }

bool MoonriseHardware::isSimulated() { return false; }

uint8_t MoonriseHardware::getOverloadedChannels() { return commit().readOverloads(); }

// Locked means bit 3 of the status word is clear; `getDeviceStatus` reports the same bit as
// `pllUnlocked`.
bool MoonriseHardware::isPllLocked() const { return (commit().getDeviceStatusWord() & (1u << 3)) == 0; }

bool MoonriseHardware::isAutoTriggered() { return personality().getTriggerSubsystem().readTriggeredFlag(); }

// Clock fault comes from the driver's clocking status, not from the status word. Bits 4 and 5 both
// feed `statusFaultA`. For example, word 0x0008 sets only `pllUnlocked`.
void MoonriseHardware::getDeviceStatus(qvsdo::DeviceStatusFlags& flags) {
  const uint16_t word = commit().getDeviceStatusWord();
  const auto bit = [word](int n) { return ((word >> n) & 1u) != 0; };
  flags.clockFault = MoonriseBoardDriver::readClockingStatus(devicePath_) != 0;
  flags.statusFaultB = bit(8);
  flags.statusFaultA = bit(5) || bit(4);
  flags.pllUnlocked = bit(3);
  flags.dcPowerFault = bit(2);
  flags.overloadedChannels = getOverloadedChannels();
}

// ---- acquisition ----

void MoonriseHardware::initiateAcquisition() {
  auto& hardware = commit();
  auto& datapath = personality().getDatapathControlSubsystem();
  auto& binding = acquisition();
  // Interleaving correction is restarted before each acquisition, with a settling wait of
  // `kSettlingWaitMs`.
  hardware.restartInterleavingCorrection(kSettlingWaitMs);
  const uint8_t overloaded = hardware.readOverloads();
  // When any channel is overloaded, the code recovers and waits the device's recovery delay. It
  // waits a further 500 ms if an overloaded channel uses the 50 Ω impedance kind. For example,
  // mask 0b0100 with `impedances[2]==1` adds the extra wait.
  if (overloaded != 0) {
    hardware.recoverOverloads();
    qvapal_sleepMs(static_cast<uint64_t>(devCaps_->getOverloadRecoveryDelay()));
    const std::vector<int32_t> impedances = hardware.getImpedanceKinds();
    bool fiftyOhm = false;
    // The overload mask is 8 bits, so at most 8 channels are checked, and no more than the
    // impedance list holds.
    for (size_t channel = 0; channel < impedances.size() && channel < 8; ++channel) {
      if (((overloaded >> channel) & 1u) != 0 && impedances[channel] == kImpedance50Ohm) fiftyOhm = true;
    }
    if (fiftyOhm) qvapal_sleepMs(kFiftyOhmRecoveryMs);
  }
  // The datapath strobe comes after overload recovery and before the acquisition is initiated.
  datapath.pulseStrobe();
  binding.initiate();
  binding.getProgress();
}

// Polls progress with yields until the acquisition reports done or 1000 ms pass. A timeout returns
// silently with no error.
void MoonriseHardware::abortAcquisition() {
  auto& binding = acquisition();
  binding.abort();
  qvapal::Timer deadline;
  deadline.setTimeout(kAbortWaitMs);
  deadline.start();
  while (binding.getProgress().done == 0 && !deadline.expired()) qvapal_yield();
}

bool MoonriseHardware::isAcquisitionDone() { return acquisition().getProgress().done != 0; }

uint64_t MoonriseHardware::getRecordsDone() { return acquisition().getProgress().recordsCompleted; }

uint64_t MoonriseHardware::getOnboardMemorySize() { return acquisition().getOnboardMemorySize(); }

void MoonriseHardware::commitFetchFifoDepth(uint32_t bytes) { acquisition().configureFetchFifo(bytes); }

void MoonriseHardware::resetAcquisition() { acquisition().reset(); }

// Enabled channels are written before the record configuration. The limits that `configure`
// reports back are discarded.
void MoonriseHardware::commitRecords(uint64_t numberOfRecords, uint64_t recordLength,
                                     uint64_t pretriggerSamples, bool recordsFitInMemory,
                                     uint32_t enabledChannelMask, uint64_t recordPadding) {
  auto& datapath = personality().getDatapathControlSubsystem();
  auto& binding = acquisition();
  datapath.setEnabledChannels(enabledChannelMask);
  uint64_t maxRecords = 0;
  uint64_t maxSamplesPerRecord = 0;
  binding.configure(numberOfRecords, recordLength, pretriggerSamples, recordPadding, recordsFitInMemory,
                    &maxRecords, &maxSamplesPerRecord);
}

// Reports nothing while the acquisition is neither done nor has a record in progress, and for
// records past `recordsCompleted`. With 3 completed, record 3 is still queried but record 4
// returns 0 with `available` false.
uint64_t MoonriseHardware::getAvailableSamples(uint64_t record, qvsdo::FetchRelativeTo relativeTo,
                                               int64_t offset, bool& available) {
  auto& binding = acquisition();
  const qvmrecacq::AcquisitionProgress progress = binding.getProgress();
  available = false;
  if ((progress.done == 0 && progress.recordInProgress == 0) || record > progress.recordsCompleted) return 0;
  available = true;
  return binding.getSamplesAvailable(record, conversion::availableSamplesReadMode(relativeTo), offset);
}

// The binding takes samples per record before pretrigger samples, the reverse of this method's
// parameters. The record length and pretrigger outputs are the aligned values, not the requested
// ones.
void MoonriseHardware::computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples,
                                           uint64_t samplesPerRecord, int32_t enabledChannels,
                                           uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                                           uint64_t& maxRecords, uint64_t& recordLength,
                                           uint64_t& pretriggerSamplesOut) {
  const hsaiMrecacq::MemoryLimits limits = acquisition().computeMemoryLimits(
      numberOfRecords, samplesPerRecord, pretriggerSamples, recordPadding, enabledChannels);
  maxSamplesPerRecord = limits.maxSamplesPerRecord;
  maxRecords = limits.maxRecords;
  recordLength = limits.alignedSamples;
  pretriggerSamplesOut = limits.alignedPretriggerSamples;
}

// A negative timeout waits until the timestamps are complete. A zero or positive timeout reads at
// least once and then returns whatever was decoded, so callers must check the flags themselves.
TriggerTimestamps MoonriseHardware::waitForTimestamps(uint64_t record, int32_t timeoutMs) {
  auto& binding = acquisition();
  std::vector<uint64_t> words(binding.getTimestampsPerRecord(), 0);
  qvapal::Timer deadline;
  if (timeoutMs >= 0) {
    deadline.setTimeout(static_cast<uint64_t>(timeoutMs));
    deadline.start();
  }
  for (;;) {
    // The buffer is zero-filled on every pass because `decodeReceived` rewrites it in place.
    std::fill(words.begin(), words.end(), 0);
    binding.getProgress();
    uint64_t count = 0;
    binding.getRecordTimestamps(record, words, &count);
    const TriggerTimestamps timestamps = decodeReceived(words, count);
    if (complete(timestamps) || (timeoutMs >= 0 && deadline.expired())) return timestamps;
    qvapal_yield();
  }
}

// Sets up channel selection and the consumer's destination, optionally shifts the start to align
// with the trigger, and fetches. It then records the converted sample count and sets absolute and
// relative waveform times from the timestamps delivered with the data.
void MoonriseHardware::fetch(qvsdo::FetchItem& item, int32_t timeoutMs) {
  auto& binding = acquisition();
  auto& datapath = personality().getDatapathControlSubsystem();
  auto& channelSelect = personality().getFetchChannelSelectSubsystem();
  qvsdo::DataConsumerInterface* consumer = item.consumer();
  // A consumer and at least one sample buffer are required.
  if (consumer == nullptr || item.sampleBuffers().empty()) {
    qverr_raise(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, 450);
  }

  std::vector<uint64_t> words(binding.getTimestampsPerRecord(), 0);
  const uint32_t enabled = datapath.readEnabledChannels();
  channelSelect.selectChannels(getNumberOfChannels(), enabled, item.channelMask());
  consumer->setDestination(item.sampleBuffers().data(), item.sampleBuffers().size(), item.sampleCount());

  const qvsdo::FetchParameters& parameters = item.parameters();
  const qvsdo::FetchRelativeTo relativeTo = parameters.relativeTo;
  const double period = 1.0 / parameters.decimatedSampleRate;
  const double sampleClockRate = devCaps_->getSampleRate();
  int64_t alignment = 0;
  // Alignment applies only with a nonzero residual delay and a fetch relative to the pretrigger or
  // the trigger. It waits for this record's timestamps and needs the start, reference and
  // sub-sample values, otherwise it raises.
  if (parameters.residualDelay != 0.0 &&
      (relativeTo == qvsdo::kFetchRelativeToPretrigger || relativeTo == qvsdo::kFetchRelativeToTrigger)) {
    const TriggerTimestamps t = waitForTimestamps(item.record(), timeoutMs);
    if (!t.hasStartTrigger || !t.hasReferenceTrigger || !t.hasSubSampleReference) {
      qverr_raise(static_cast<int32_t>(0xBFFA2003), "((((-2147483647L-1) + 0x3FFA0000L) + 0x2000)+0x0003L)",
                  kFile, 472);
    }
    // Trace with a sample clock of 1e9 and a decimated rate of 5e8, so the period is 2e-9. With
    // reference − start = 1001 ticks and sub-sample 0, the fraction is fmod(1.001e-6, 2e-9) =
    // 1e-9. A residual delay of 4e-9 gives late = 3e-9 and steps = 2.0, so the fetch starts 2
    // samples later.
    const double fraction = std::fmod(
        (difference(t.referenceTrigger, t.startTrigger) + t.subSampleReference) / sampleClockRate, period);
    const double late = parameters.residualDelay - (period - fraction);
    const double steps = late / period + 0.5;
    // Only a finite, representable count of samples moves the start.
    if (std::isfinite(late) && late > 0.0 && std::isfinite(steps) && steps < 9.2e18) {
      alignment = static_cast<int64_t>(steps);
    }
  }

  int64_t offset = 0;
  // Adding the alignment to the first sample index must not overflow int64; if it does, the fetch
  // is refused with an invalid-parameter error.
  if (__builtin_add_overflow(alignment, item.firstSampleIndex(), &offset)) {
    qverr_raise(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, 478,
                [](qverr_JsonCursor& cursor) {
                  cursor.addComment("the trigger alignment moves the first sample beyond the offsets a fetch can "
                                    "read");
                });
  }
  uint64_t first = 0;
  uint64_t wordsRead = 0;
  // Sample data goes to the consumer and timestamp words go into `words`. The call reports the
  // index of the first sample fetched and how many timestamp words were read.
  binding.fetch(item.record(), conversion::fetchReadMode(relativeTo), item.sampleCount(), timeoutMs, offset,
                consumer, &first, words.data(), words.size(), words.size(), &wordsRead);
  uint64_t channels = 0;
  uint64_t converted = 0;
  // Only the converted sample count is recorded; the channel count is read and dropped.
  consumer->getConsumedCounts(channels, converted);
  item.recordSamplesFetched(first, converted);

  // Timestamps are decoded from the fetch's own words, and a fetch whose words carry no start
  // trigger is refused.
  const TriggerTimestamps t = decodeReceived(words, wordsRead);
  if (!t.hasStartTrigger) {
    qverr_raise(static_cast<int32_t>(0xBFFA4016), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x016L)",
                kFile, 498);
  }
  const double rate = sampleClockRate;  // the timestamp clock runs at the sample clock's rate
  // Absolute time is the first sample's offset plus the start trigger in seconds. For example,
  // first = 100 at a period of 2e-9 gives 2e-7; a start of 5e8 ticks at 1e9 gives 0.5 s, for an
  // absolute time of 0.5000002 s.
  const double firstTime = static_cast<double>(first) * period;
  const double absolute = firstTime + static_cast<double>(t.startTrigger) / rate;
  double relative = absolute;
  // The relative time uses the synchronized reference when the item has an mtick timestamp.
  // Otherwise it uses the reference trigger and its sub-sample part. With neither, relative equals
  // absolute. Both computed branches subtract the residual delay and add the first sample's
  // offset.
  if (item.hasMtickTimestamp() && t.hasSynchronizedReference) {
    relative = difference(t.startTrigger, t.synchronizedReference) / rate - item.mtickTimestamp();
    relative = relative - parameters.residualDelay + firstTime;
  } else if (t.hasReferenceTrigger) {
    relative = (difference(t.startTrigger, t.referenceTrigger) - t.subSampleReference) / rate;
    relative = relative - parameters.residualDelay + firstTime;
  }
  item.setWaveformTiming(absolute, relative);
}

// ---- synchronization ----

double MoonriseHardware::fetchSynchronizationMeasurement(int32_t timeoutMs) {
  auto& measurement = synchronization().getMeasurementPrimitive();
  // The measurement is started again right after it is read, so each call reads the measurement
  // started by the call before it.
  const double seconds = measurement.fetchMeasurement(timeoutMs);
  measurement.start();
  return seconds;
}

void MoonriseHardware::configureMtickGenerator(uint32_t highTime, uint32_t lowTime) {
  auto& generator = synchronization().getMtickGenerator();
  // Disabling and strobing before `configure` means the new high and low times are written while
  // the generator is stopped; it runs again only after `setEnable(true)`.
  generator.setEnable(false);
  generator.pulseStrobe();
  generator.configure(highTime, lowTime);
  generator.setEnable(true);
}

void MoonriseHardware::adjustMtickCoarse(int32_t clocks, int32_t timeoutMs) {
  synchronization().getMtickGenerator().coarseAdjust(clocks, timeoutMs);
}

void MoonriseHardware::startSynchronizationMeasurement() {
  auto& hardware = commit();
  auto& measurement = synchronization().getMeasurementPrimitive();
  // Interleaving correction is restarted the same way as in `initiateAcquisition` before the
  // measurement is reset and started.
  hardware.restartInterleavingCorrection(kSettlingWaitMs);
  measurement.reset();
  measurement.start();
}

void MoonriseHardware::stopSynchronizationMeasurement() {
  synchronization().getMeasurementPrimitive().stop();
}

void MoonriseHardware::sendSyncPulse() { synchronization().getSyncPulseGenerator().generatePulse(); }

void MoonriseHardware::commitMtickTriggers(bool startTriggerIsMtick, bool isStartTriggerMaster,
                                           bool referenceTriggerIsMtick, bool isReferenceTriggerMaster) {
  auto& sync = synchronization();
  auto& trigger = personality().getTriggerSubsystem();
  // Sync 0 serves the start trigger and sync 1 the reference trigger. Both get polarities (1, 0);
  // the master flags go to the trigger subsystem's sync bit and value.
  auto& startSync = sync.getTriggerSync0();
  auto& referenceSync = sync.getTriggerSync1();
  startSync.setEnable(startTriggerIsMtick);
  startSync.setPolarities(1, 0);
  referenceSync.setEnable(referenceTriggerIsMtick);
  referenceSync.setPolarities(1, 0);
  trigger.setSyncTriggerBit(isStartTriggerMaster);
  trigger.setSyncTriggerValue(isReferenceTriggerMaster);
}

void MoonriseHardware::adjustSampleClockOffset(double seconds, bool absolute) {
  double applied = 0.0;
  double remaining = 0.0;
  bool flag = false;
  // The applied and remaining amounts and the flag are discarded. The coarse variant below always
  // passes `false` for absolute.
  synchronization().getAdjustmentPrimitive().adjustFine(seconds, absolute, &applied, &remaining, &flag);
}

void MoonriseHardware::adjustSampleClockCoarse(int32_t clocks) {
  int32_t applied = 0;
  int32_t remaining = 0;
  bool flag = false;
  synchronization().getAdjustmentPrimitive().adjustCoarse(clocks, false, &applied, &remaining, &flag);
}

double MoonriseHardware::getSampleClockOffset() const {
  auto& hardware = commit();
  int32_t referenceClockSource = 0;
  int32_t sampleClockType = 0;
  bool configured = false;
  hardware.readClockConfiguration(referenceClockSource, sampleClockType, configured);
  // A stored adjustment is returned only when the clock is configured with reference source 1 to
  // 3; every other case reads as 0.0.
  if (configured && referenceClockSource >= 1 && referenceClockSource <= 3)
    return hardware.readStoredAdjustment();
  return 0.0;
}

void MoonriseHardware::adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                                               int32_t timeoutMs) {
  acquisition().adjustReferenceTriggers(firstRecord, adjustments, timeoutMs);
}

double MoonriseHardware::getRecordTriggerTime(uint64_t record, int32_t timeoutMs, bool& valid) {
  auto& trigger = personality().getTriggerSubsystem();
  const TriggerTimestamps t = waitForTimestamps(record, timeoutMs);
  // Valid requires the reference, sub-sample and synchronized timestamps; the start trigger is not
  // needed here.
  valid = t.hasReferenceTrigger && t.hasSubSampleReference && t.hasSynchronizedReference;
  if (!valid) return 0.0;
  const double sampleClockRate = devCaps_->getSampleRate();
  const double delay = static_cast<double>(trigger.readTimestamp56());
  // The delay is read in data-clock ticks and scaled to sample-clock ticks before the difference
  // is turned into seconds. For example, a delay of 10 with a sample rate of 1e9 and a data clock
  // of 2.5e8 is 40 ticks.
  return (difference(t.synchronizedReference, t.referenceTrigger) - t.subSampleReference -
          delay * sampleClockRate / devCaps_->getDataClockRate()) /
         sampleClockRate;
}

}  // namespace qv7391API
