#include "qvsdo/session/SimulatedDevice.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "dsi/builders/InvalidValue.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/session/ChannelList.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/session/SimulatedDevice";
// 0.85 of the 32-bit full scale on channel 0; later channels get a fraction of it.
constexpr double kAmplitude = 1825361099.95;
constexpr double kSquareLevel = 0.96;
constexpr double kPeriodsPerRecord = 10.0;
constexpr double kRandomMax = 32767.0;
constexpr uint32_t kSimulatedNoiseAttribute = 1100124;

struct Wave {
  bool square = false;
  double noiseLevel = 0.0;
  double angularStep = 0.0;    // radians per sample
  double angularOrigin = 0.0;  // radians at sample index 0 of the fetch's kind
  double amplitude = 0.0;
  uint32_t mask = 0xFFFFFFFFu;
};

// SplitMix64's step: the outputs of successive states look independent of each other.
uint64_t splitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A draw in the generator's range, 0 to kRandomMax.
double drawFrom(uint64_t& state) { return static_cast<double>(splitMix(state) >> 49); }

int32_t quantise(double v, uint32_t mask) {
  int32_t code = 0;
  if (v >= 2147483647.0) {
    code = std::numeric_limits<int32_t>::max();
  } else if (v <= -2147483648.0) {
    code = std::numeric_limits<int32_t>::min();
  } else if (!std::isnan(v)) {  // a zero sample rate or record length gives NaN: write 0, not garbage
    code = static_cast<int32_t>(v);
  }
  return static_cast<int32_t>(static_cast<uint32_t>(code) & mask);
}

// The window the codes span: the committed range centred on the committed offset. The double fetch
// and the scaling the board reports both use it, so binary data scaled with the reported gain and
// offset gives the volts of a scaled fetch.
constexpr double kCodesPerSpan = 4294967296.0;

double channelAmplitude(uint32_t channel) { return kAmplitude / (channel + 1.0); }

// Uniform in -level x amplitude .. +level x amplitude, so the noise leaves the mean where it was:
// base + scale x draw, the draw 0 .. kRandomMax.
struct Noise {
  double scale;
  double base;
};

Noise noiseOf(double level, double amplitude) {
  return {level * 2.0 * amplitude / kRandomMax, -level * amplitude};
}

// The sample before quantisation: the wave's value plus the noise of one draw.
double addNoise(double wave, const Noise& noise, double drawn) {
  return wave + (noise.base + noise.scale * drawn);
}

// A sample moves one way with the wave's value and one way with the draw, so the samples made of the
// extremes of both bound all the others: when those are finite, so is every sample the level gives.
bool samplesStayFinite(double level, uint64_t channelCount) {
  for (uint32_t channel = 0; channel < channelCount; ++channel) {
    const double amplitude = channelAmplitude(channel);
    const Noise noise = noiseOf(level, amplitude);
    for (const double wave : {-amplitude, amplitude}) {
      for (const double drawn : {0.0, kRandomMax}) {
        if (!std::isfinite(addNoise(wave, noise, drawn))) return false;
      }
    }
  }
  return true;
}

// Sample `first + counter` is placed by its index alone, so a record fetched in parts gives the very
// samples of the record fetched whole.
template <class T, class Draw, class Store>
void synthesise(const Wave& wave, int64_t first, uint64_t count, T* out, Draw&& draw, Store&& store) {
  const Noise noise = noiseOf(wave.noiseLevel, wave.amplitude);
  const double squareHigh = kSquareLevel * wave.amplitude;
  for (uint64_t counter = 0; counter < count; ++counter) {
    const double index = static_cast<double>(first) + static_cast<double>(counter);
    double v = std::sin(wave.angularOrigin + index * wave.angularStep) * wave.amplitude;
    if (wave.square) v = v > 0.0 ? squareHigh : -squareHigh;
    // Noise level 0 draws nothing, so a noise-free waveform costs no random numbers.
    if (noise.scale != 0.0) v = addNoise(v, noise, draw());
    out[counter] = store(quantise(v, wave.mask));
  }
}

// The wave's angle after `delay` seconds, within one turn. Its turns are counted at the rate the
// samples are made at, the product's rounding error added back, so the fraction of a turn left stays
// exact to the last bits even for delays of millions of turns.
double delayAngle(double delay, double sampleRate, double recordLength) {
  const double turnsPerSecond = kPeriodsPerRecord * sampleRate / recordLength;
  const double turns = delay * turnsPerSecond;
  const double fraction = (turns - std::nearbyint(turns)) + std::fma(delay, turnsPerSecond, -turns);
  return 2.0 * std::numbers::pi * fraction;
}

[[noreturn]] void raiseBadItem(int32_t line, const char* text) {
  qverr_raise(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, line,
              [text](qverr_JsonCursor& cursor) { cursor.addComment(text); });
}

}  // namespace

SimulatedDevice::SimulatedDevice(uint32_t channelCount) : random_(kDefaultSeed) {
  state_.channelCount = channelCount;
  state_.channels.resize(channelCount);
  drawAcquisitionSeed();
}

void SimulatedDevice::seedGenerator(uint32_t seed) {
  random_.seed(seed);
  drawAcquisitionSeed();
}

int32_t SimulatedDevice::drawRandom() { return static_cast<int32_t>(random_() % 32768u); }

void SimulatedDevice::drawAcquisitionSeed() {
  const uint64_t high = random_();
  state_.acquisitionSeed = (high << 32) ^ random_();
}

// An acquired record stays what it is until the next acquisition, in whatever order and parts its
// samples are fetched: its draws come from a stream of their own, two values per record number.
SimulatedDevice::RecordTiming SimulatedDevice::recordTiming(uint64_t record) const {
  uint64_t stream = state_.acquisitionSeed + record * 2 * 0x9E3779B97F4A7C15ull;
  RecordTiming timing;
  timing.phase = drawFrom(stream) / kRandomMax;
  if (state_.freeRunning)
    timing.offset = drawFrom(stream) / kRandomMax * static_cast<double>(state_.recordLength);
  return timing;
}

double SimulatedDevice::fetchSynchronizationMeasurement(int32_t) { return 0.0; }
void SimulatedDevice::configureMtickGenerator(uint32_t, uint32_t) {}
void SimulatedDevice::adjustMtickCoarse(int32_t, int32_t) {}
void SimulatedDevice::startSynchronizationMeasurement() {}
void SimulatedDevice::stopSynchronizationMeasurement() {}
void SimulatedDevice::sendSyncPulse() {}
void SimulatedDevice::commitMtickTriggers(bool, bool, bool, bool) {}
void SimulatedDevice::adjustSampleClockOffset(double, bool) {}
void SimulatedDevice::adjustSampleClockCoarse(int32_t) {}
double SimulatedDevice::getSampleClockOffset() const { return 0.0; }
void SimulatedDevice::adjustReferenceTriggers(uint64_t, const std::vector<int64_t>&, int32_t) {}

double SimulatedDevice::getRecordTriggerTime(uint64_t, int32_t, bool& valid) {
  valid = false;
  return 0.0;
}

void SimulatedDevice::commitChannelVertical(uint32_t channel, double, double range, double offset, double,
                                            VerticalCoupling, bool, double) {
  if (channel >= state_.channels.size()) throw std::out_of_range("invalid vector<T> subscript");
  state_.channels[channel].range = range;
  state_.channels[channel].offset = offset;
}

void SimulatedDevice::commitReferenceTrigger(uint32_t, TriggerType type, double, double, bool, int32_t,
                                             int32_t, int32_t, int32_t, TriggerCoupling) {
  state_.freeRunning = type == kTriggerTypeImmediate;
}

void SimulatedDevice::commitTriggerHoldoffs(uint64_t, uint64_t) {}
void SimulatedDevice::commitTriggerDelay(uint64_t) {}
void SimulatedDevice::commitReferenceAndSampleClocks(ClockingTerminal, double, ClockingTerminal, double) {}
void SimulatedDevice::commitReferenceClockExport(ClockingTerminal) {}
void SimulatedDevice::commitDecimationFactor(uint16_t) {}
void SimulatedDevice::commitCalSignal(CalSignal) {}
void SimulatedDevice::commitStartTrigger(TriggerType, TriggerSlope) {}
void SimulatedDevice::commitAdvanceTrigger(TriggerType, TriggerSlope) {}
void SimulatedDevice::commitArmReferenceTrigger(TriggerType, TriggerSlope) {}

void SimulatedDevice::commitResolution(uint32_t resolution, double value) {
  // A level whose samples are not all finite numbers (NaN, infinite, or so large that the noise
  // overflows) would turn every sample into the same code while the fetch succeeds. The range and
  // offset only scale the quantised codes afterwards, so a later range cannot make one overflow.
  if (!samplesStayFinite(value, state_.channelCount)) {
    dsi::raiseInvalidValue(kFile, 122, [value](qverr_JsonCursor& cursor) {
      cursor.addAttributeUsage(kSimulatedNoiseAttribute, "");
      cursor.addFloatUsage("kUsageTypeInvalidValue", value);
    });
  }
  state_.resolutionBits = resolution;
  state_.noiseLevel = value;
}

void SimulatedDevice::initiateAcquisition() { drawAcquisitionSeed(); }
void SimulatedDevice::abortAcquisition() {}
double SimulatedDevice::readTemperature() const { return 25.0; }
uint64_t SimulatedDevice::readDatapathCounter() { return 0; }
bool SimulatedDevice::queryOptionalCapability() { return false; }
uint8_t SimulatedDevice::getOverloadedChannels() { return 0; }
bool SimulatedDevice::isPllLocked() const { return true; }
void SimulatedDevice::getDeviceStatus(DeviceStatusFlags& flags) { flags = DeviceStatusFlags{}; }
void SimulatedDevice::sendSoftwareTrigger(uint32_t) {}

// The generator writes its codes on the committed window whatever the correction setting, so the
// reported scaling is that window too.
void SimulatedDevice::computeChannelScaling(uint32_t, double, double range, double offset, double,
                                            VerticalCoupling, bool, double, double& halfSpan,
                                            double& dataOffset) {
  halfSpan = range * 0.5;
  dataOffset = offset;
}

bool SimulatedDevice::isAcquisitionDone() { return true; }
void SimulatedDevice::commitFetchFifoDepth(uint32_t) {}

void SimulatedDevice::fetch(FetchItem& item, int32_t) {
  const FetchParameters& parameters = item.parameters();
  const std::vector<uint32_t> channels = channelMaskToList(item.channelMask());
  state_.sampleRate = parameters.decimatedSampleRate;
  const std::span<void* const> buffers = item.sampleBuffers();
  if (buffers.empty()) raiseBadItem(161, "fetch item without a channel buffer");
  if (buffers.size() < channels.size()) raiseBadItem(162, "fetch item with fewer buffers than channels");

  const FetchRelativeTo kind =
      parameters.relativeTo == kFetchRelativeToReadPointer ? kFetchRelativeToStart : parameters.relativeTo;
  const int64_t first = channels.empty() ? 0 : item.firstSampleIndex();
  double fromTrigger = 0.0;
  for (size_t k = 0; k < channels.size(); ++k) {
    if (buffers[k] == nullptr) raiseBadItem(168, "fetch item with a null channel buffer");
    fromTrigger = generateChannel(channels[k], item.record(), item.sampleCount(), first, kind,
                                  parameters.triggerDelay, parameters.dataType, buffers[k]);
  }

  // The position the board would report, so that read-pointer fetches continue where they ended.
  int64_t base = 0;
  if (parameters.relativeTo == kFetchRelativeToTrigger) base = static_cast<int64_t>(state_.pretriggerSamples);
  if (parameters.relativeTo == kFetchRelativeToNow) base = static_cast<int64_t>(state_.recordLength);
  int64_t position = 0;
  if (__builtin_add_overflow(first, base, &position) || position < 0) position = 0;
  item.recordSamplesFetched(static_cast<uint64_t>(position), item.sampleCount());
  item.setWaveformTiming(0.0, fromTrigger);
}

double SimulatedDevice::generateChannel(uint32_t channel, uint64_t record, uint64_t count, int64_t first,
                                        FetchRelativeTo kind, double delay, FetchDataType width,
                                        void* buffer) {
  if (channel >= state_.channels.size()) throw std::out_of_range("invalid vector<T> subscript");
  const double dt = 1.0 / state_.sampleRate;
  const double frequency = kPeriodsPerRecord / (static_cast<double>(state_.recordLength) * dt);
  const RecordTiming timing = recordTiming(record);
  // Sample index 0 of the fetch's kind, in seconds from the trigger. The delay moves the point the
  // pretrigger samples count back from, and with it the whole record.
  double local = timing.phase * dt;
  if (kind == kFetchRelativeToPretrigger || kind == kFetchRelativeToNow || kind == kFetchRelativeToStart) {
    local -= static_cast<double>(state_.pretriggerSamples) * dt;
  }
  const double fromTrigger = delay + local + static_cast<double>(first) * dt;

  Wave wave;
  wave.square = (channel & 1u) != 0;
  wave.noiseLevel = state_.noiseLevel;
  wave.amplitude = channelAmplitude(channel);
  const double radiansPerSecond = 2.0 * std::numbers::pi * frequency;
  wave.angularStep = dt * radiansPerSecond;
  // The delay and the free-running offset only turn the wave: taken modulo one turn, they leave the
  // angles of the samples as fine as those of a record at the trigger, however long they are.
  wave.angularOrigin = delayAngle(delay, state_.sampleRate, static_cast<double>(state_.recordLength)) +
                       local * radiansPerSecond -
                       std::remainder(timing.offset * radiansPerSecond, 2.0 * std::numbers::pi);
  if (state_.resolutionBits > 0 && state_.resolutionBits < 32)
    wave.mask = ~0u << (32 - state_.resolutionBits);

  auto draw = [this] { return static_cast<double>(drawRandom()); };
  switch (width) {
    case kFetchDataTypeInt8:
      synthesise(wave, first, count, static_cast<int8_t*>(buffer), draw,
                 [](int32_t code) { return static_cast<int8_t>(code >> 24); });
      break;
    case kFetchDataTypeInt16:
      synthesise(wave, first, count, static_cast<int16_t*>(buffer), draw,
                 [](int32_t code) { return static_cast<int16_t>(code >> 16); });
      break;
    case kFetchDataTypeInt32:
      synthesise(wave, first, count, static_cast<int32_t*>(buffer), draw, [](int32_t code) { return code; });
      break;
    case kFetchDataTypeDouble: {
      const double gain = state_.channels[channel].range / kCodesPerSpan;
      const double offset = state_.channels[channel].offset;
      synthesise(wave, first, count, static_cast<double*>(buffer), draw,
                 [gain, offset](int32_t code) { return code * gain + offset; });
      break;
    }
    default:
      break;  // another width writes nothing
  }
  return fromTrigger;
}

void SimulatedDevice::commitRecords(uint64_t numberOfRecords, uint64_t recordLength,
                                    uint64_t pretriggerSamples, bool, uint32_t, uint64_t) {
  numberOfRecords_ = numberOfRecords;
  state_.recordLength = recordLength;
  state_.pretriggerSamples = pretriggerSamples;
}

uint64_t SimulatedDevice::getRecordsDone() { return numberOfRecords_; }

uint64_t SimulatedDevice::getAvailableSamples(uint64_t, FetchRelativeTo, int64_t, bool& available) {
  available = true;
  return state_.recordLength;
}

bool SimulatedDevice::isAutoTriggered() { return false; }
bool SimulatedDevice::isSampleClockLocked() { return true; }

void SimulatedDevice::computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples,
                                          uint64_t samplesPerRecord, int32_t enabledChannels,
                                          uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                                          uint64_t& maxRecords, uint64_t& recordLength,
                                          uint64_t& pretriggerSamplesOut) {
  const uint64_t channels = enabledChannels != 0
                                ? static_cast<uint64_t>(static_cast<int64_t>(enabledChannels))
                                : getNumberOfChannels();
  // A zero divisor yields 0 for that output instead of failing.
  const uint64_t perChannel = channels == 0 ? 0 : (getOnboardMemorySize() / 2 - 160) / channels;
  const uint64_t recordSize = samplesPerRecord + recordPadding;
  maxSamplesPerRecord = numberOfRecords == 0 ? 0 : perChannel / numberOfRecords;
  maxRecords = recordSize == 0 ? 0 : perChannel / recordSize;
  recordLength = samplesPerRecord;
  pretriggerSamplesOut = pretriggerSamples;
}

void SimulatedDevice::resetDevice() {}
void SimulatedDevice::resetAcquisition() {}
bool SimulatedDevice::isSimulated() { return true; }
void SimulatedDevice::enableProbeCompensation(uint32_t) {}

}  // namespace qvsdo
