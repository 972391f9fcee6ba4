// Measurement bodies of the generic implementation: which channel, record and samples a library
// sees, when data is fetched again, and how library statuses become IVI errors.
#include <Tarvix7391.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "plugin/ConfigurationSteps.h"
#include "plugin/FetchAttributes.h"
#include "plugin/FetchDestination.h"
#include "plugin/FetchOutputs.h"
#include "plugin/MeasurementObjects.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/RepCapParser.h"

namespace tarvixcommon {

namespace {

// Compared by value: ActualMeasWfmSize steps past a channel that returns kErrorMeasurement or
// kErrorMaxTimeOrNotAcquired.
constexpr ViStatus kErrorMeasurement = static_cast<ViStatus>(0xBFFA2002);
constexpr ViStatus kErrorMaxTimeOrNotAcquired = static_cast<ViStatus>(0xBFFA2001);
constexpr ViStatus kErrorInvalidMeasurement = static_cast<ViStatus>(0xBFFA4014);
constexpr ViStatus kErrorRelativeToRefused = static_cast<ViStatus>(0xBFFA4017);

// Refused as a fetch's relative-to value in FetchAndMeasureChannel, together with
// kFetchRelativeToReadPointer.
constexpr ViInt32 kRelativeToNow = 481;
// The scalar range is 0 through 4000 and the array range 4000 through 4999, so 4000 passes both
// checks.
constexpr int32_t kLastScalarFunction = 4000;
constexpr int32_t kFirstArrayFunction = 4000;
constexpr int32_t kLastArrayFunction = 4999;
// Used when SampleRate gives zero, a negative value or NaN; it sets only the no-data record's
// spacing, which is 1e-6 s at this rate.
constexpr ViReal64 kDefaultSampleRate = 1000000.0;
// Both the buffer length and the size passed to Ivi_GetAttributeViString, so the engine never
// writes past `other`.
constexpr ViInt32 kOtherChannelBufferSize = 256;

// Library statuses and the elaboration that explains each; any other status has 3037.
struct LibraryMessage {
  uint32_t status;
  int32_t message;
};
// Searched by status, not by position, so entries need no order and the status values need not be
// contiguous.
constexpr LibraryMessage kLibraryMessages[] = {
    {0, 3000},  {1, 3001},  {2, 3002},  {3, 3003},  {4, 3004},  {5, 3005},  {6, 3008},  {7, 3006},
    {8, 3007},  {9, 3009},  {10, 3010}, {11, 3011}, {12, 3012}, {15, 3013}, {16, 3014}, {49, 3015},
    {20, 3016}, {21, 3017}, {26, 3018}, {30, 3019}, {31, 3020}, {32, 3021}, {33, 3022}, {34, 3023},
    {35, 3024}, {36, 3025}, {37, 3026}, {39, 3027}, {40, 3028}, {41, 3029}, {42, 3030}, {43, 3031},
    {44, 3032}, {45, 3033}, {46, 3034}, {47, 3035}, {48, 3036},
};

}  // namespace

// Linear search that returns the first match: status 7 gives 3006, and a status not listed, such
// as 13, gives 3037.
int32_t measurementStatusMessage(uint32_t status) {
  for (const LibraryMessage& entry : kLibraryMessages) {
    if (entry.status == status) return entry.message;
  }
  return 3037;
}

// The elaboration lookup's own status is not used; the message is copied into a std::string to get
// a terminated C string for the engine.
ViStatus reportMeasurementStatus(ViSession vi, uint32_t status) {
  qvhtl::String text;
  qvmxlScopeElaborations::getElaboration(vi, measurementStatusMessage(status), text);
  const std::string message(text.view());
  // With 0 as the second argument, an error already recorded stays; the return value is
  // kErrorMeasurement either way.
  Ivi_SetErrorInfo(vi, 0, kErrorMeasurement, 0, message.c_str());
  return kErrorMeasurement;
}

namespace {

// Lets callers record a status and return it in a single `return recorded(...)`.
ViStatus recorded(ViSession vi, ViStatus status) {
  recordStatus(vi, status);
  return status;
}

bool isChannelOperation(ViInt32 function) {
  // Relies on the channel operations being the contiguous ids from TARVIX_VAL_MULTIPLY_CHANNELS
  // through TARVIX_VAL_DIVIDE_CHANNELS.
  return function >= TARVIX_VAL_MULTIPLY_CHANNELS && function <= TARVIX_VAL_DIVIDE_CHANNELS;
}

bool isTwoChannelFunction(ViInt32 function) {
  // These functions measure against the companion channel, so FetchAndMeasureChannel loads and
  // fetches that channel too.
  return function == TARVIX_VAL_TIME_DELAY || function == TARVIX_VAL_PHASE_DELAY ||
         isChannelOperation(function);
}

bool isArrayFunction(ViInt32 function) {
  return function >= kFirstArrayFunction && function <= kLastArrayFunction;
}

// The decimal 0-based index, e.g. 2 gives "2"; LoadMeasurementSettings likewise writes "0" and "1"
// as channel names.
std::string channelName(int32_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%d", index);
  return name;
}

// The 0-based index of a channel name, or -1 with the engine's error.
ViStatus channelIndex(ViSession vi, ViConstString name, int32_t channels, int32_t* index) {
  ViInt32 oneBased = 0;
  // The engine's index is 1-based; 1 is subtracted below to index the measurement vectors.
  const ViStatus status = Ivi_GetChannelIndex(vi, name, &oneBased);
  if (status < 0) return status;
  // A name the engine knows but which falls outside the measurement objects' channel count is
  // recorded as an internal error, not returned as an index.
  if (oneBased < 1 || oneBased > channels) return recorded(vi, kErrorInternal);
  *index = oneBased - 1;
  return status;
}

// The index of the channel named in a channel's TARVIX_ATTR_MEAS_OTHER_CHANNEL.
ViStatus otherChannelIndex(ViSession vi, ViConstString name, int32_t channels, int32_t* index) {
  // The channel's other-channel setting is read as text, coerced to the engine's channel name,
  // then resolved; each step runs only if the chain accepted the one before.
  ViChar other[kOtherChannelBufferSize] = {};
  StatusChain chain;
  ViConstString coerced = nullptr;
  if (chain.add(Ivi_GetAttributeViString(vi, name, TARVIX_ATTR_MEAS_OTHER_CHANNEL, 0, kOtherChannelBufferSize,
                                         other)) &&
      chain.add(Ivi_CoerceChannelName(vi, other, &coerced))) {
    chain.add(channelIndex(vi, coerced, channels, index));
  }
  return chain.result();
}

// The list's channels as 0-based indices in list order.
ViStatus parseChannels(ViSession vi, ViConstString channelList, int32_t channels,
                       std::vector<int32_t>& indices) {
  // The parser's status, a warning included, stays first in the chain, so a clean lookup of every
  // channel still returns it.
  tScopeChannelParser parser(vi);
  const ViStatus parsed = parser.parse(channelList);
  if (parsed < 0) return parsed;
  StatusChain chain;
  chain.add(parsed);
  for (const char* name : parser.grammar()) {
    int32_t index = 0;
    // Returns at the first unknown name, leaving `indices` with the channels resolved so far.
    if (!chain.add(channelIndex(vi, name, channels, &index))) return chain.result();
    // Duplicates are kept, so a list naming a channel twice measures it twice, taking two result
    // slots.
    indices.push_back(index);
  }
  return chain.result();
}

// Keeps the fetch record number (or number of records) and writes it back on every exit. Like every
// write a measurement makes of these on its way, the driver's: the user's marks stay as they were.
class SavedFetchAttribute {
 public:
  // Reads the attribute now; status() reports that read.
  SavedFetchAttribute(ViSession vi, ViAttr id) : SavedFetchAttribute(vi, id, nullptr) {}
  // Takes a value the caller has just read instead of reading it, unless null.
  SavedFetchAttribute(ViSession vi, ViAttr id, const int64_t* known)
      : vi_(vi), id_(id), value_(known != nullptr ? *known : 0), status_(known != nullptr ? 0 : read()) {}
  SavedFetchAttribute(const SavedFetchAttribute&) = delete;
  SavedFetchAttribute& operator=(const SavedFetchAttribute&) = delete;
  // Runs on every return path, including refusals after construction; its own status is discarded,
  // and after a failed read it writes 0 unless fallBackTo set another value.
  ~SavedFetchAttribute() { Ivi_SetAttributeViInt64(vi_, nullptr, id_, kOptionDriver, value_); }
  ViStatus status() const { return status_; }
  ViInt64 value() const { return value_; }
  // What is written back when the read failed.
  void fallBackTo(ViInt64 value) { value_ = value; }

 private:
  // Called from the member initializer of `status_`, so `vi_`, `id_` and `value_` must stay
  // declared before `status_`, or read() would use them uninitialized and then be overwritten.
  ViStatus read() { return Ivi_GetAttributeViInt64(vi_, nullptr, id_, 0, &value_); }

  ViSession vi_;
  ViAttr id_;
  ViInt64 value_ = 0;
  ViStatus status_;
};

// Makes a measurement's fetch position the one its channels' steps see, until it ends.
class PositionScope {
 public:
  // Saves the pointer already installed, so nested scopes restore in reverse order and the outer
  // position comes back when the inner measurement ends.
  PositionScope(tFetchPosition*& slot, tFetchPosition& position) : slot_(slot), previous_(slot) {
    slot_ = &position;
  }
  PositionScope(const PositionScope&) = delete;
  PositionScope& operator=(const PositionScope&) = delete;
  ~PositionScope() { slot_ = previous_; }

 private:
  tFetchPosition*& slot_;
  tFetchPosition* previous_;
};

}  // namespace

cTarvixBasicImpl::cTarvixBasicImpl() = default;

cTarvixBasicImpl::~cTarvixBasicImpl() = default;

// The higher count makes every record named before it differ from any named after, and the dirty
// flags force each library's next measurement to fetch; without objects there is nothing to
// invalidate.
void cTarvixBasicImpl::invalidateMeasurements() {
  if (!measurements_) return;
  ++measurements_->acquisition;
  for (auto& library : measurements_->libraries) library->markDirty();
}

ViStatus cTarvixBasicImpl::CheckMeasurementAcquisitionType(ViSession vi) {
  ViInt32 type = 0;
  const ViStatus status = Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_ACQUISITION_TYPE, 0, &type);
  // Only this acquisition type is refused (elaboration 3198); a read failure or warning is
  // returned as it came.
  if (status >= 0 && type == kAcquisitionTypeDDC) return recordWithElaboration(vi, kErrorNotSupported, 3198);
  return status;
}

ViStatus cTarvixBasicImpl::AllocateMeasurementObjects() {
  // make_unique and push_back may throw; objects made before the throw are kept, and the status is
  // left for the caller to record.
  try {
    if (!measurements_) measurements_ = std::make_unique<tMeasurementObjects>();
    tMeasurementObjects& m = *measurements_;
    // A negative channel count is taken as 0, which leaves every vector empty.
    const int32_t n = channelCount_ > 0 ? channelCount_ : 0;
    m.channels = n;
    if (m.arrays.empty()) {
      // Arrays and libraries are created only while empty; later calls keep those that exist. With
      // 4 channels there are 8 of each, and library i is bound to array i.
      for (int32_t i = 0; i < 2 * n; ++i) m.arrays.push_back(std::make_unique<qvmeas::measArray>());
    }
    if (m.libraries.empty()) {
      for (int32_t i = 0; i < 2 * n; ++i)
        m.libraries.push_back(std::make_unique<qvmeas::measLib>(m.arrays[i].get()));
    }
    // Zeroed: the libraries' dirty flags force the first fetch, the snapshot holds no garbage.
    if (m.snapshots.empty()) m.snapshots.assign(static_cast<size_t>(n), tFetchSnapshot{});
  } catch (const std::bad_alloc&) {
    return kErrorOutOfMemory;
  }
  return 0;
}

namespace {

// The index of the channel whose primary library a channel's loaded settings name as the other.
int32_t companionIndex(tMeasurementObjects& m, int32_t channel) {
  // Compares addresses: settings.otherChannel points at a primary library, set by
  // LoadMeasurementSettings.
  for (int32_t i = 0; i < m.channels; ++i) {
    if (&m.primary(i) == m.primary(channel).settings.otherChannel) return i;
  }
  // No match, e.g. before any load, returns the channel itself, which FetchAndMeasureChannel
  // treats as having no companion.
  return channel;
}

// The secondary library mirrors the primary's settings; the statistics mode is the library's own.
void mirrorSettings(const qvmeas::measSettings& from, qvmeas::measSettings& to) {
  // The mode is saved before the whole-struct copy and restored after it, since the copy
  // overwrites it.
  const int32_t mode = to.statisticsMode;
  to = from;
  to.statisticsMode = mode;
}

}  // namespace

// Every setting is read on every load: the engine's own reset of an attribute writes its default
// without a callback the driver could note, so only the engine knows the value it holds.
ViStatus cTarvixBasicImpl::LoadMeasurementSettings(ViSession vi, ViConstString channelName) {
  // AllocateMeasurementObjects must have run first; otherwise an internal error is recorded.
  if (!measurements_ || measurements_->libraries.empty()) return recorded(vi, kErrorInternal);
  tMeasurementObjects& m = *measurements_;
  StatusChain chain;
  int32_t index = 0;
  if (!chain.add(channelIndex(vi, channelName, m.channels, &index))) return chain.result();
  // Each read appends to the chain and returns false at a rejected status; fields read before that
  // keep their new values, and later ones keep their previous values.
  auto real = [&](ViAttr id, double& field) {
    return chain.add(Ivi_GetAttributeViReal64(vi, channelName, id, 0, &field));
  };
  auto integer = [&](ViAttr id, int32_t& field) {
    return chain.add(Ivi_GetAttributeViInt32(vi, channelName, id, 0, &field));
  };
  int32_t other = 0;
  auto load = [&](qvmeas::measLib& library) {
    qvmeas::measSettings& s = library.settings;
    if (!real(TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, s.lowRef) ||
        !real(TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL, s.midRef) ||
        !real(TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL, s.highRef) ||
        !integer(TARVIX_ATTR_MEAS_PERCENTAGE_METHOD, s.percentageMethod) ||
        !integer(TARVIX_ATTR_MEAS_REF_LEVEL_UNITS, s.refLevelUnits)) {
      return false;
    }
    // Read from the same channel; `other` then holds the companion's 0-based index.
    if (!chain.add(otherChannelIndex(vi, channelName, m.channels, &other))) return false;
    // Of two channels, one cannot be its own other channel: the other one is meant.
    if (m.channels == 2 && other == index) {
      // E.g. channel 1 naming itself gets 0, and "0" is written to channel "1"'s attribute with
      // the driver option, so the engine holds the corrected value too.
      other = 1 - index;
      if (!chain.add(writeNamed(vi, TARVIX_ATTR_MEAS_OTHER_CHANNEL, kNamedByAttribute, 0, [&] {
            return Ivi_SetAttributeViString(vi, index == 0 ? "0" : "1", TARVIX_ATTR_MEAS_OTHER_CHANNEL,
                                            kOptionDriver, other == 1 ? "1" : "0");
          }))) {
        return false;
      }
    }
    // With one channel, `other` can equal `index`; companionIndex then finds the channel itself,
    // so no companion is used.
    s.otherChannel = &m.primary(other);
    double percent = 0.0;
    double range = 0.0;
    if (!real(TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT, percent) || !real(TARVIX_ATTR_VERTICAL_RANGE, range))
      return false;
    // The percentage is converted to volts using the channel's vertical range: 2 % of a 10 V range
    // gives 0.2.
    s.hysteresis = percent * 0.01 * range;
    // The remaining reads short-circuit at the first rejected status.
    return integer(TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE, s.lastAcqHistogramSize) &&
           integer(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE, s.voltageHistogramSize) &&
           real(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_LOW_VOLTS, s.voltageHistogramLow) &&
           real(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_HIGH_VOLTS, s.voltageHistogramHigh) &&
           integer(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE, s.timeHistogramSize) &&
           real(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_VOLTS, s.timeHistogramLowVolts) &&
           real(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_VOLTS, s.timeHistogramHighVolts) &&
           real(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_LOW_TIME, s.timeHistogramLowTime) &&
           real(TARVIX_ATTR_MEAS_TIME_HISTOGRAM_HIGH_TIME, s.timeHistogramHighTime) &&
           integer(TARVIX_ATTR_MEAS_POLYNOMIAL_INTERPOLATION_ORDER, s.polyInterpolationOrder) &&
           real(TARVIX_ATTR_MEAS_INTERPOLATION_SAMPLING_FACTOR, s.interpolationSamplingFactor) &&
           real(TARVIX_ATTR_MEAS_FILTER_CUTOFF_FREQ, s.filterCutoffFreq) &&
           real(TARVIX_ATTR_MEAS_FILTER_CENTER_FREQ, s.filterCenterFreq) &&
           real(TARVIX_ATTR_MEAS_FILTER_WIDTH, s.filterWidth) &&
           real(TARVIX_ATTR_MEAS_FILTER_RIPPLE, s.filterRipple) &&
           real(TARVIX_ATTR_MEAS_FILTER_TRANSIENT_WAVEFORM_PERCENT, s.filterTransientPercent) &&
           integer(TARVIX_ATTR_MEAS_FILTER_TYPE, s.filterType) &&
           integer(TARVIX_ATTR_MEAS_FILTER_ORDER, s.filterOrder) &&
           integer(TARVIX_ATTR_MEAS_FILTER_TAPS, s.filterTaps) &&
           integer(TARVIX_ATTR_MEAS_FIR_FILTER_WINDOW, s.firWindow) &&
           real(TARVIX_ATTR_MEAS_ARRAY_OFFSET, s.arrayOffset) &&
           real(TARVIX_ATTR_MEAS_ARRAY_GAIN, s.arrayGain);
  };
  // Only the primary reads from the engine; on failure the secondary keeps its previous settings.
  if (!load(m.primary(index))) return chain.result();
  // The secondary is loaded from the same channel's attributes: it takes what the primary read.
  if (m.channels != 1) mirrorSettings(m.primary(index).settings, m.secondary(index).settings);
  return chain.result();
}

ViStatus cTarvixBasicImpl::refreshMeasuredChannel(ViSession vi, ViInt32 channelIndex, ViReal64 timeout,
                                                  const tFetchSnapshot& key) {
  tMeasurementObjects& m = *measurements_;
  qvmeas::measLib& library = m.primary(channelIndex);
  tFetchSnapshot& snapshot = m.snapshots[static_cast<size_t>(channelIndex)];
  tFetchSnapshot wanted = key;
  // The companion's refresh receives the calling channel's key, so the channel field is replaced
  // here to describe the record actually fetched.
  wanted.channel = channelIndex;
  // A chain rewrites the record in place: settings that make the library compute again need the
  // record as fetched, or the chain would run on its own output.
  if (library.engine.chainLength() != 0 && !library.settings.equals(*library.engine.settings))
    library.markDirty();
  // No fetch when the library is clean and the previous fetch had the same channel, record number,
  // relative-to value, offset and sample count.
  if (!library.isDirty() && snapshot == wanted) return 0;
  qvmeas::measArray& input = m.array(channelIndex);
  // FetchAndMeasureChannel has bounded the count by ViInt32's maximum and replaced a negative
  // count, so it fits in 32 bits.
  const auto samples = static_cast<uint32_t>(key.samples);
  // On a failed reserve the snapshot and dirty flags are untouched.
  if (input.reserve(samples) != 0) return recorded(vi, kErrorOutOfMemory);
  // The snapshot is written and both libraries are dirtied before the fetch, so they stay dirty
  // even if the fetch fails.
  snapshot = wanted;
  library.markDirty();
  m.secondary(channelIndex).markDirty();
  tWaveformInfo record{};
  const std::string name = channelName(channelIndex);
  const ViStatus fetched = FetchToDestination(vi, name.c_str(), timeout, static_cast<ViInt32>(key.samples),
                                              kFetchScaled, input.data, &record, nullptr);
  // Nothing fetched is no data: the next measurement fetches again.
  if (fetched < 0) {
    // Channel -1 never equals a wanted snapshot, whose channel is a valid index, so the next call
    // fetches again.
    snapshot = tFetchSnapshot{-1};
  } else {
    // The acquisition count and the fetch position together name the record, so the library can
    // tell a record fetched again from a new one.
    library.nameRecord({m.acquisition, {key.recordNumber, key.offset, key.relativeTo, key.samples}});
  }
  const int32_t actual = record.actualSamples;
  // Clamped to [0, samples]: an actual count of 1200 for 1000 reserved gives 1000, and -1 gives 0.
  // This runs even after a failed fetch.
  input.count =
      actual < 0 ? 0 : (static_cast<uint32_t>(actual) > samples ? samples : static_cast<uint32_t>(actual));
  input.initialX = record.relativeInitialX;
  input.xIncrement = record.xIncrement;
  return fetched;
}

ViStatus cTarvixBasicImpl::FetchAndMeasureChannel(ViSession vi, ViInt32 channelIndex, ViReal64 timeout,
                                                  ViInt32 function, ViBoolean fetch) {
  // The measurement running has just read the number of records and written the record number.
  tFetchPosition* position = fetchPosition_;
  // Within a measurement, the count just read is taken from the position instead of being read
  // again; writeOneFetchRecord changes it below, and the destructor writes it back.
  SavedFetchAttribute records(vi, TARVIX_ATTR_FETCH_NUM_RECORDS,
                              position != nullptr ? &position->records : nullptr);
  StatusChain chain;
  if (!chain.add(records.status())) {
    // After a failed read, 1 is written back instead of 0.
    records.fallBackTo(1);
    return chain.result();
  }
  tFetchSnapshot key;
  key.channel = channelIndex;
  if (position != nullptr) key.recordNumber = position->recordNumber;
  // Outside a measurement the record number is read from the engine; inside one, measureRecords
  // has already written it to the position.
  if ((position == nullptr && !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_RECORD_NUMBER,
                                                                 0, &key.recordNumber))) ||
      !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_OFFSET, 0, &key.offset)) ||
      !chain.add(Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_FETCH_RELATIVE_TO, 0, &key.relativeTo))) {
    return chain.result();
  }
  // These two positions move with every fetch, so the same key could name different data; both are
  // refused.
  if (key.relativeTo == kFetchRelativeToReadPointer || key.relativeTo == kRelativeToNow) {
    return recorded(vi, kErrorRelativeToRefused);
  }
  if (!chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_MEAS_NUM_SAMPLES, 0, &key.samples)) ||
      !chain.add(writeOneFetchRecord(vi, kOptionDriver))) {
    return chain.result();
  }
  // A negative count means the whole record: with -1 and a record length of 5000, 5000 samples are
  // fetched.
  if (key.samples < 0) {
    ViInt32 length = 0;
    if (!chain.add(ActualRecordLength(vi, &length))) return chain.result();
    key.samples = length;
  }
  // The fetch takes a 32-bit count.
  if (key.samples > std::numeric_limits<ViInt32>::max()) return recorded(vi, kErrorInvalidValue);
  ViReal64 rate = 0.0;
  if (!chain.add(SampleRate(vi, &rate))) return chain.result();
  // A rate of 1 MS/s gives a no-data spacing of 1e-6 s.
  if (!(rate > 0.0)) rate = kDefaultSampleRate;
  const ViStatus allocated = AllocateMeasurementObjects();
  // Allocation failures and warnings are recorded here, since AllocateMeasurementObjects does not
  // record them.
  if (allocated != 0) recordStatus(vi, allocated);
  if (!chain.add(allocated)) return chain.result();
  tMeasurementObjects& m = *measurements_;
  if (channelIndex < 0 || channelIndex >= m.channels) return recorded(vi, kErrorInternal);
  // A channel's settings are loaded once per measurement, for its first record.
  auto load = [&](int32_t index) {
    // Channel 3 gives bit 0x8; channels 64 and above get no bit, so their settings are loaded for
    // every record.
    const uint64_t bit = index < 64 ? uint64_t{1} << index : 0;
    // Outside a measurement there is no position, so settings are loaded on every call.
    if (position != nullptr && (position->settingsLoaded & bit) != 0) return ViStatus{0};
    const ViStatus loaded = LoadMeasurementSettings(vi, channelName(index).c_str());
    // A load that warned is made again, so that each record gives its warning.
    if (loaded == 0 && position != nullptr) position->settingsLoaded |= bit;
    return loaded;
  };
  if (!chain.add(load(channelIndex))) return chain.result();
  if (fetch == 0) {
    // Without data the libraries and their records stay as they are: the measurement asks copies
    // of them on a record of NaN samples of the fetch's length.
    if (position != nullptr) {
      // Only the length and spacing are stored; FetchArrayMeasurement's size query measures a NaN
      // record of this shape.
      position->noDataSamples = key.samples;
      position->noDataXIncrement = 1.0 / rate;
    }
  } else if (!chain.add(refreshMeasuredChannel(vi, channelIndex, timeout, key))) {
    return chain.result();
  }
  // Found after load, because loading sets the otherChannel pointer this search compares against.
  const int32_t other = companionIndex(m, channelIndex);
  qvmeas::measLib& library = m.primary(channelIndex);
  qvmeas::measLib& otherLibrary = m.primary(other);
  // The companion's data and settings matter when this channel's chain or the function uses them.
  const bool needed =
      library.usesOtherChannel != 0 || otherLibrary.usesOtherChannel != 0 || isTwoChannelFunction(function);
  // A channel that is its own companion, or a function that needs no companion, stops here with
  // this channel refreshed.
  if (other == channelIndex || !needed) return chain.result();
  // Its settings are loaded whether or not its data is current: a result that rests on both
  // channels is measured with what the session holds for both now.
  if (!chain.add(load(other)) || fetch == 0 || !chain.add(refreshMeasuredChannel(vi, other, timeout, key))) {
    return chain.result();
  }
  // This channel's chain has rewritten its record with the companion as it was: a companion that
  // has changed since needs the record as fetched.
  if (library.usesOtherChannel != 0 && !library.isDirty() && library.companionChanged()) {
    library.markDirty();
    // The channel is dirty now, so this refresh always fetches, with the same key as before.
    chain.add(refreshMeasuredChannel(vi, channelIndex, timeout, key));
  }
  return chain.result();
}

namespace {

// The common steps of the scalar measurements: the channels of the list measured record by record.
// `measure` asks channel `index`'s primary library for entry k; a library status stops the loops.
template <class Measure>
ViStatus measureRecords(cTarvixBasicImpl& self, ViSession vi, const std::vector<int32_t>& channels,
                        ViInt64 firstRecord, ViInt64 records, ViInt32 waveforms, ViReal64 timeout,
                        ViInt32 function, tFetchPosition& position, StatusChain& chain, Measure&& measure) {
  // `k` numbers results across records and channels together: a two-channel list over 3 records
  // fills slots 0 through 5 as r0c0, r0c1, r1c0 and so on, stopping once `waveforms` slots are
  // used.
  uint32_t libraryStatus = 0;
  ViInt32 k = 0;
  for (ViInt64 r = 0; r < records && libraryStatus == 0 && k < waveforms; ++r) {
    // Written with the driver option, so the user's record number is untouched;
    // SavedFetchAttribute in the caller restores it afterwards.
    if (!chain.add(writeFetchRecordNumber(vi, firstRecord + r, kOptionDriver, 0))) {
      return chain.result();
    }
    // FetchAndMeasureChannel takes the record number from here instead of reading the attribute.
    position.recordNumber = firstRecord + r;
    for (int32_t index : channels) {
      if (libraryStatus != 0 || k >= waveforms) break;
      if (!chain.add(self.FetchAndMeasureChannel(vi, index, timeout, function, 1))) return chain.result();
      // A nonzero library status ends both loops after this result; it is reported once, below.
      libraryStatus = measure(index, k);
      ++k;
    }
  }
  if (libraryStatus != 0) chain.add(reportMeasurementStatus(vi, libraryStatus));
  return chain.result();
}

}  // namespace

namespace {

// Shared by FetchMeasurement and FetchMeasurementStats: the list, the waveform count and the
// number of records.
struct MeasurementRun {
  std::vector<int32_t> channels;
  ViInt32 waveforms = 0;
  ViInt64 records = 0;
  // The number of records to fetch as read, before a negative one became the acquired count.
  tFetchPosition position;
};

// Parses the list, checks the acquisition type, then reads the record count and waveform count,
// stopping at the first rejected status.
ViStatus prepareRun(cTarvixBasicImpl& self, ViSession vi, ViConstString channelList, int32_t channelCount,
                    MeasurementRun& run, StatusChain& chain) {
  try {
    if (!chain.add(parseChannels(vi, channelList, channelCount, run.channels)) ||
        !chain.add(self.CheckMeasurementAcquisitionType(vi)) ||
        !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, &run.records)) ||
        !chain.add(self.ActualNumWfms(vi, channelList, &run.waveforms))) {
      return chain.result();
    }
    // The number of records is copied before a negative one is replaced, so FetchAndMeasureChannel
    // sees it as it was read and writes that back.
    run.position.records = run.records;
  } catch (const std::bad_alloc&) {
    chain.add(recorded(vi, kErrorOutOfMemory));
    return chain.result();
  }
  if (run.records < 0)
    chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, &run.records));
  return chain.result();
}

}  // namespace

ViStatus cTarvixBasicImpl::FetchMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                            ViInt32 function, ViReal64* results) {
  // Created first, so every refusal below still writes the record number back.
  SavedFetchAttribute recordNumber(vi, TARVIX_ATTR_FETCH_RECORD_NUMBER);
  StatusChain chain;
  if (!chain.add(recordNumber.status())) return chain.result();
  // Only scalar ids 0 through 4000 are accepted, with elaboration 3219.
  if (function < 0 || function > kLastScalarFunction) {
    return recordWithElaboration(vi, kErrorInvalidMeasurement, 3219);
  }
  // The delay functions need a second channel as their companion.
  if ((function == TARVIX_VAL_TIME_DELAY || function == TARVIX_VAL_PHASE_DELAY) && channelCount_ < 2)
    return recorded(vi, kErrorInvalidMeasurement);
  MeasurementRun run;
  // Returns chain.result() rather than the prepareRun value, so earlier warnings in the chain are
  // kept.
  if (prepareRun(*this, vi, channelList, channelCount_, run, chain) < 0) return chain.result();
  // A null results array is refused only when there is something to write.
  if (results == nullptr && run.waveforms > 0)
    return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, 5);
  // Makes run.position visible to FetchAndMeasureChannel until this call returns.
  const PositionScope scope(fetchPosition_, run.position);
  return measureRecords(*this, vi, run.channels, recordNumber.value(), run.records, run.waveforms, timeout,
                        function, run.position, chain, [&](int32_t index, ViInt32 k) {
                          // Slot k receives the scalar for the k-th channel of the list over
                          // successive records.
                          return measurements_->primary(index).fetchScalar(function, &results[k]);
                        });
}

ViStatus cTarvixBasicImpl::FetchMeasurementStats(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                 ViInt32 function, ViReal64* results, ViReal64* mean,
                                                 ViReal64* stdDev, ViReal64* min, ViReal64* max,
                                                 ViInt32* numInStats) {
  if (function < 0 || function > kLastScalarFunction) {
    return recordWithElaboration(vi, kErrorInvalidMeasurement, 3219);
  }
  StatusChain chain;
  MeasurementRun run;
  if (prepareRun(*this, vi, channelList, channelCount_, run, chain) < 0) return chain.result();
  // Written back on every exit, as FetchMeasurement does.
  SavedFetchAttribute recordNumber(vi, TARVIX_ATTR_FETCH_RECORD_NUMBER);
  if (!chain.add(recordNumber.status())) return chain.result();
  // All six arrays are checked, but only when at least one waveform will be written.
  if (run.waveforms > 0 && (results == nullptr || mean == nullptr || stdDev == nullptr || min == nullptr ||
                            max == nullptr || numInStats == nullptr)) {
    return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain);
  }
  const PositionScope scope(fetchPosition_, run.position);
  return measureRecords(*this, vi, run.channels, recordNumber.value(), run.records, run.waveforms, timeout,
                        function, run.position, chain, [&](int32_t index, ViInt32 k) {
                          uint32_t count = 0;
                          const uint32_t status = measurements_->primary(index).fetchScalarStats(
                              function, &results[k], &mean[k], &stdDev[k], &min[k], &max[k], &count);
                          // Written even when the library reports a status, so numInStats[k]
                          // always matches what the library gave.
                          numInStats[k] = static_cast<ViInt32>(count);
                          return status;
                        });
}

ViStatus cTarvixBasicImpl::FetchArrayMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                 ViInt32 arrayFunction, ViInt32 size, ViReal64* measWfm,
                                                 tWaveformInfo* info) {
  // Array ids 4000 through 4999 only; channel operations also need two channels.
  if (!isArrayFunction(arrayFunction)) return recordWithElaboration(vi, kErrorInvalidMeasurement, 3219);
  if (isChannelOperation(arrayFunction) && channelCount_ < 2) {
    return recorded(vi, kErrorInvalidMeasurement);
  }
  if (size < 0) return recordWithElaboration(vi, kErrorNullPointer, 3175, 5);
  // A null array with size 0 and timeout 0 is a size query: no fetch, just the library's size on
  // the NaN record. ActualMeasWfmSize calls it this way.
  const bool fetch = !(measWfm == nullptr && size == 0 && timeout == 0.0);
  StatusChain chain;
  ViInt64 records = 0;
  ViInt32 waveforms = 0;
  std::vector<int32_t> channels;
  if (!chain.add(CheckMeasurementAcquisitionType(vi)) ||
      !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, &records))) {
    return chain.result();
  }
  tFetchPosition position;
  position.records = records;
  // Saved after the record count is read, so every later exit restores the record number.
  SavedFetchAttribute recordNumber(vi, TARVIX_ATTR_FETCH_RECORD_NUMBER);
  try {
    if (!chain.add(recordNumber.status()) || !chain.add(ActualNumWfms(vi, channelList, &waveforms)) ||
        !chain.add(parseChannels(vi, channelList, channelCount_, channels))) {
      return chain.result();
    }
  } catch (const std::bad_alloc&) {
    return recorded(vi, kErrorOutOfMemory);
  }
  if (records < 0) {
    ViInt64 horizontal = 0;
    if (!chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, &horizontal)))
      return chain.result();
    // Unlike the scalar forms, a negative count means the records from the starting one to the
    // end: 10 acquired, starting at 3, gives 7.
    records = horizontal - recordNumber.value();
  }
  if (info == nullptr && waveforms > 0)
    return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, 7);
  // A null array is accepted only when size is 0.
  if (measWfm == nullptr && size > 0)
    return recordWithElaboration(vi, kErrorNullPointer, kMessageNullData, 6);
  uint32_t libraryStatus = 0;
  ViInt32 k = 0;
  ViReal64* out = measWfm;
  const PositionScope scope(fetchPosition_, position);
  // Loops are bounded by records and the library status; running past `waveforms` info slots is
  // reported as an internal error at 934.
  for (ViInt64 r = 0; r < records && libraryStatus == 0; ++r) {
    if (!chain.add(writeFetchRecordNumber(vi, recordNumber.value() + r, kOptionDriver, 0))) {
      return chain.result();
    }
    position.recordNumber = recordNumber.value() + r;
    for (int32_t index : channels) {
      if (libraryStatus != 0) break;
      if (k >= waveforms) return recorded(vi, kErrorInternal);
      if (!chain.add(FetchAndMeasureChannel(vi, index, timeout, arrayFunction, fetch ? 1 : 0)))
        return chain.result();
      uint32_t count = 0;
      double x0 = 0.0;
      double dx = 0.0;
      qvmeas::measLib& library = measurements_->primary(index);
      // A size-only request on a fetched record measures it as a request with an array does: the
      // library keeps the record its chain has run on, or the next measurement would fetch it
      // again and add it twice to a step's running result.
      double none = 0.0;
      // With a null array and size 0 but a real fetch, `none` is the target, so the library always
      // has somewhere to write while measuring the fetched record.
      libraryStatus =
          fetch ? library.fetchArray(arrayFunction, static_cast<uint32_t>(size), out != nullptr ? out : &none,
                                     &count, &x0, &dx)
                : library.querySizeOnNaN(arrayFunction, static_cast<uint32_t>(position.noDataSamples),
                                         position.noDataXIncrement, &count);
      // Reset first, so gain, offset and any field the library does not supply read as zero.
      info[k] = tWaveformInfo{};
      info[k].actualSamples = static_cast<int32_t>(count);
      info[k].relativeInitialX = x0;
      info[k].xIncrement = dx;
      ++k;
      // Waveform k's samples start at k × size: with size 100, the third waveform starts at
      // element 200.
      if (out != nullptr) out += size;
    }
  }
  if (libraryStatus != 0) chain.add(reportMeasurementStatus(vi, libraryStatus));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ActualMeasWfmSize(ViSession vi, ViInt32 arrayFunction, ViInt32* size) {
  if (size == nullptr) return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, 3);
  // Saved and set to one record, so the size is that of a single record; restored on return.
  SavedFetchAttribute records(vi, TARVIX_ATTR_FETCH_NUM_RECORDS);
  if (records.status() < 0) return records.status();
  ViStatus status = writeOneFetchRecord(vi, kOptionDriver);
  if (status < 0) return status;
  // Each channel is tried in turn; a channel that failed to measure or had nothing acquired is
  // skipped, and the first other status, success included, stops the search.
  for (int32_t i = 0; i < channelCount_; ++i) {
    tWaveformInfo record{};
    const std::string name = channelName(i);
    status = FetchArrayMeasurement(vi, name.c_str(), 0.0, arrayFunction, 0, nullptr, &record);
    *size = record.actualSamples;
    // `size` keeps the value from the last channel tried.
    if (status != kErrorMeasurement && status != kErrorMaxTimeOrNotAcquired) break;
    status = 0;
  }
  return status;
}

namespace {

// The measurement objects, made when missing (their failure or warning recorded), and the list's
// channels.
ViStatus measurementChannels(cTarvixBasicImpl& self, ViSession vi, ViConstString channelList,
                             int32_t channelCount, std::vector<int32_t>& channels) {
  StatusChain chain;
  // Created only when missing; a nonzero status, warnings included, is recorded, since the chain
  // accepts warnings.
  const ViStatus allocated = self.AllocateMeasurementObjects();
  if (allocated != 0) recordStatus(vi, allocated);
  if (!chain.add(allocated)) return chain.result();
  try {
    chain.add(parseChannels(vi, channelList, channelCount, channels));
  } catch (const std::bad_alloc&) {
    chain.add(recorded(vi, kErrorOutOfMemory));
  }
  return chain.result();
}

}  // namespace

ViStatus cTarvixBasicImpl::AddWaveformProcessing(ViSession vi, ViConstString channelList,
                                                 ViInt32 arrayFunction) {
  if (!isArrayFunction(arrayFunction) || (isChannelOperation(arrayFunction) && channelCount_ < 2)) {
    return recorded(vi, kErrorInvalidMeasurement);
  }
  StatusChain chain;
  std::vector<int32_t> channels;
  if (!chain.add(measurementChannels(*this, vi, channelList, channelCount_, channels))) return chain.result();
  uint32_t last = 0;
  for (int32_t index : channels) {
    const std::string name = channelName(index);
    // The current settings are loaded before any step is added, so the chain starts with what the
    // engine holds.
    if (!chain.add(LoadMeasurementSettings(vi, name.c_str()))) return chain.result();
    measurements_->primary(index).markDirty();
    measurements_->secondary(index).markDirty();
    // The primary's status is not checked; `last` keeps the secondary's status for the final
    // channel in the list.
    measurements_->primary(index).addProcessing(arrayFunction);
    last = measurements_->secondary(index).addProcessing(arrayFunction);
  }
  if (last != 0) chain.add(reportMeasurementStatus(vi, last));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ClearWaveformProcessing(ViSession vi, ViConstString channelList) {
  StatusChain chain;
  std::vector<int32_t> channels;
  if (!chain.add(measurementChannels(*this, vi, channelList, channelCount_, channels))) return chain.result();
  for (int32_t index : channels) {
    for (qvmeas::measLib* library : {&measurements_->primary(index), &measurements_->secondary(index)}) {
      // Only a chain has rewritten the record: without one the record is still as fetched.
      const bool chained = library->engine.chainLength() != 0;
      // Clearing the chain also clears its dependence on the companion.
      library->usesOtherChannel = 0;
      library->engine.clearProcessing();
      if (chained) library->markDirty();
    }
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::ClearWaveformMeasurementStats(ViSession vi, ViConstString channelList,
                                                         ViInt32 clearableMeasurement) {
  StatusChain chain;
  std::vector<int32_t> channels;
  if (!chain.add(measurementChannels(*this, vi, channelList, channelCount_, channels))) return chain.result();
  uint32_t status = 0;
  // The libraries keep their records, as their chains made them: a clear counts nothing of them
  // again, and needs nothing fetched again.
  for (int32_t index : channels) {
    // The primary's status is not checked; the loop stops at the first nonzero secondary status,
    // leaving later channels uncleared.
    measurements_->primary(index).engine.clearStats(clearableMeasurement);
    status = measurements_->secondary(index).engine.clearStats(clearableMeasurement);
    if (status != 0) break;
  }
  if (status != 0) chain.add(reportMeasurementStatus(vi, status));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ReadMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                           ViInt32 function, ViReal64* results) {
  StatusChain chain;
  // Each step runs only if the chain accepted the one before: the read configuration, then an
  // acquisition, then the fetch with the caller's timeout.
  chain.add(YQGenericReadCluster(vi, channelList)) && chain.add(InitiateAcquisition(vi)) &&
      chain.add(FetchMeasurement(vi, channelList, timeout, function, results));
  return chain.result();
}

namespace {

// The record number is the third parameter of each operation that takes one.
constexpr ViInt32 kRecordNumberPosition = 3;

// One record of the fetch: the caller's record number and a count of one record.
ViStatus selectRecord(ViSession vi, ViInt32 recordNumber) {
  // Written without the driver option, so they count as the caller's settings; a refused record
  // number is reported as parameter 3.
  StatusChain chain;
  chain.add(writeFetchRecordNumber(vi, recordNumber, 0, kRecordNumberPosition)) &&
      chain.add(writeOneFetchRecord(vi, 0));
  return chain.result();
}

}  // namespace

ViStatus cTarvixBasicImpl::FetchMultiWaveformMeasurement(ViSession vi, ViConstString channel,
                                                         ViInt32 recordNumber, ViInt32 function,
                                                         ViReal64* result) {
  StatusChain chain;
  // A timeout of 0 measures only data already acquired.
  chain.add(selectRecord(vi, recordNumber)) &&
      chain.add(FetchMeasurement(vi, channel, 0.0, function, result));
  return chain.result();
}

ViStatus cTarvixBasicImpl::FetchWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                                    ViReal64* result) {
  // The first record is this operation's choice: a refused record number is named by its attribute
  // alone.
  const CallerNames names{fixedByCaller(kNamedByAttribute)};
  return FetchMultiWaveformMeasurement(vi, channel, 0, function, result);
}

ViStatus cTarvixBasicImpl::ReadWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                                   ViInt32 maxTimeMilliseconds, ViReal64* result) {
  // -1 is the caller's "no limit"; milliseconds keep their fraction of a second.
  const ViReal64 timeout = maxTimeMilliseconds == -1 ? -1.0 : maxTimeMilliseconds / 1000.0;
  StatusChain chain;
  chain.add(YQGenericReadCluster(vi, channel)) && chain.add(InitiateAcquisition(vi)) &&
      chain.add(FetchMeasurement(vi, channel, timeout, function, result));
  return chain.result();
}

ViStatus cTarvixBasicImpl::FetchWaveformMeasurementStats(ViSession vi, ViConstString channel,
                                                         ViInt32 recordNumber, ViInt32 function,
                                                         ViReal64* result, ViReal64* mean, ViReal64* stdDev,
                                                         ViReal64* min, ViReal64* max, ViInt32* numInStats) {
  StatusChain chain;
  if (!chain.add(selectRecord(vi, recordNumber))) return chain.result();
  const ViStatus status =
      FetchMeasurementStats(vi, channel, 0.0, function, result, mean, stdDev, min, max, numInStats);
  // Any nonzero status, a warning included, is recorded before being added to the chain.
  if (status != 0) recordStatus(vi, status);
  chain.add(status);
  return chain.result();
}

ViStatus cTarvixBasicImpl::FetchWaveformMeasurementArray(ViSession vi, ViConstString channel,
                                                         ViInt32 recordNumber, ViInt32 arrayFunction,
                                                         ViInt32 size, ViReal64* measWfm,
                                                         ViInt32* actualPoints, ViReal64* initialX,
                                                         ViReal64* xIncrement) {
  StatusChain chain;
  if (!chain.add(selectRecord(vi, recordNumber))) return chain.result();
  ViInt32 count = 0;
  tWaveformScratch scratch;
  // The count status goes to scratch.reserve, which sizes the three scratch arrays for the outputs
  // the caller does not get here.
  const ViStatus counted = ActualNumWfms(vi, channel, &count);
  if (!chain.add(scratch.reserve(vi, counted, count))) return chain.result();
  chain.add(YQGenericMultiFetchArrayMeasurement(vi, channel, 0.0, arrayFunction, size, actualPoints,
                                                scratch[0], initialX, xIncrement, scratch[1], scratch[2],
                                                measWfm));
  return chain.result();
}

namespace {

// The single-waveform forms refuse a list of more than one waveform.
ViStatus requireOneWaveform(cTarvixBase& self, ViSession vi, ViConstString channel) {
  ViInt32 count = 0;
  const ViStatus counted = self.ActualNumWfms(vi, channel, &count);
  if (counted < 0) return counted;
  // More than one waveform is refused; one or none passes, with the count's own status.
  if (count > 1) return recorded(vi, kErrorMultipleWaveforms);
  return counted;
}

ViStatus nullOutput(ViSession vi, ViInt32 position, int32_t message) {
  return recordWithElaboration(vi, kErrorNullPointer, message, position);
}

// The single-result forms: a result to write to and one waveform, then `measure`.
template <class Measure>
ViStatus singleMeasurement(cTarvixBase& self, ViSession vi, ViConstString channel, const ViReal64* result,
                           Measure&& measure) {
  // Checked before the waveform count, as parameter 5 with elaboration 3204.
  if (result == nullptr) return nullOutput(vi, 5, 3204);
  StatusChain chain;
  chain.add(requireOneWaveform(self, vi, channel)) && chain.add(measure());
  return chain.result();
}

}  // namespace

ViStatus cTarvixBasicImpl::YQSingleReadMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                                   ViInt32 function, ViReal64* result) {
  return singleMeasurement(*this, vi, channel, result,
                           [&] { return ReadMeasurement(vi, channel, timeout, function, result); });
}

ViStatus cTarvixBasicImpl::YQSingleFetchMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                                    ViInt32 function, ViReal64* result) {
  return singleMeasurement(*this, vi, channel, result,
                           [&] { return FetchMeasurement(vi, channel, timeout, function, result); });
}

ViStatus cTarvixBasicImpl::YQSingleFetchMeasurementStats(ViSession vi, ViConstString channel,
                                                         ViReal64 timeout, ViInt32 function, ViReal64* result,
                                                         ViReal64* mean, ViReal64* stdDev, ViReal64* min,
                                                         ViReal64* max, ViInt32* numInStats) {
  const void* outputs[] = {result, mean, stdDev, min, max, numInStats};
  for (int32_t i = 0; i < 6; ++i) {
    // Outputs are checked in order: result is parameter 5 with 3204, mean is 6 with 3203, and
    // numInStats is 10 with 3199.
    if (outputs[i] == nullptr) return nullOutput(vi, 5 + i, 3204 - i);
  }
  StatusChain chain;
  chain.add(requireOneWaveform(*this, vi, channel)) &&
      chain.add(
          FetchMeasurementStats(vi, channel, timeout, function, result, mean, stdDev, min, max, numInStats));
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericFetchArrayMeasurement(
    ViSession vi, ViConstString channel, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size,
    ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement,
    ViReal64* gain, ViReal64* offset, ViReal64* measWfm) {
  // Checks the six outputs from parameter 6, then the array as parameter 12; actualSamples is
  // zeroed before the waveform check, so any later failure leaves 0 there.
  const tWaveformOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, gain, offset};
  if (const ViStatus status = outputs.check(vi, 6); status < 0) return status;
  if (measWfm == nullptr) return nullOutput(vi, 12, kMessageNullData);
  *actualSamples = 0;
  StatusChain chain;
  if (!chain.add(requireOneWaveform(*this, vi, channel))) return chain.result();
  tWaveformInfo record{};
  if (chain.add(FetchArrayMeasurement(vi, channel, timeout, arrayFunction, size, measWfm, &record))) {
    // Outputs are written only when the chain accepted the measurement.
    outputs.write(0, record);
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericMultiFetchArrayMeasurement(
    ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size,
    ViInt32* actualSamples, ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement,
    ViReal64* gain, ViReal64* offset, ViReal64* measWfm) {
  // Zeroed before any check, so it is null-tested here; the outputs themselves are checked only
  // after the records are sized.
  if (actualSamples != nullptr) actualSamples[0] = 0;
  StatusChain chain;
  std::vector<tWaveformInfo> records;
  // Sizes `records` with one entry per waveform of the list, so FetchArrayMeasurement can write
  // info[k] for each.
  if (!chain.add(recordsForWaveforms(*this, vi, channelList, records))) return chain.result();
  const tWaveformOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, gain, offset};
  if (const ViStatus status = outputs.check(vi, 6); status < 0) return status;
  if (measWfm == nullptr) return nullOutput(vi, 12, kMessageNullData);
  // A negative size is refused as parameter 5 with 3175, after the output checks.
  if (size < 0) return nullOutput(vi, 5, 3175);
  if (chain.add(
          FetchArrayMeasurement(vi, channelList, timeout, arrayFunction, size, measWfm, records.data()))) {
    // Each waveform's information goes to index i of every output array.
    for (size_t i = 0; i < records.size(); ++i) outputs.write(i, records[i]);
  }
  return chain.result();
}

}  // namespace tarvixcommon
