/*
 * Keeps a copy of fetched waveform samples per channel and hands them back in another sample width
 * on later reads. store copies each channel's samples and waveform info into a record keyed by
 * channel, with one width per cache. read finds each requested channel, converts through
 * convertSamples and fills the info, adjusting gain and offset to the new width. Width codes 1–3
 * are 8, 16 and 32-bit integers and 4 is doubles. An out-of-memory store leaves status_ set until
 * clear.
 */
#include "plugin/CachedChannelData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "plugin/FetchDestination.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

namespace {

// Turns a fetch data type into a width code from 1 to 4. Any other type gives 0, which store and
// read treat as unsupported.
int32_t widthOfDataType(int32_t dataType) {
  switch (dataType) {
    case kFetchBinary8:
      return 1;
    case kFetchBinary16:
      return 2;
    case kFetchBinary32:
      return 3;
    case kFetchScaled:
      return 4;
    default:
      return 0;
  }
}

// Bytes per sample indexed by width code, with 0 unused: code 3 takes 4 bytes and code 4 takes 8.
constexpr size_t kElementSize[] = {0, 1, 2, 4, 8};

// Integer samples between widths: shifted up into a wider form (the gain shrinks by the same
// factor), or their high bits kept in a narrower one (the gain grows).
template <class From, class To>
void rescale(int32_t count, const From* source, To* destination, double* gainOut) {
  // From int8 to int16 the shift is 8, so sample 3 becomes 768 and the gain is multiplied by 2^-8.
  // From int32 to int8 the shift is -24, which keeps the top 8 bits and multiplies the gain by
  // 2^24. offsetOut is left as the caller set it.
  constexpr int shift = 8 * (static_cast<int>(sizeof(To)) - static_cast<int>(sizeof(From)));
  for (int32_t i = 0; i < count; ++i) {
    const int64_t sample = source[i];
    destination[i] = static_cast<To>(shift >= 0 ? sample * (int64_t{1} << shift) : sample >> -shift);
  }
  *gainOut *= std::ldexp(1.0, -shift);
}

template <class From>
void scale(int32_t count, const From* source, double* destination, double gain, double offset) {
  for (int32_t i = 0; i < count; ++i) destination[i] = static_cast<double>(source[i]) * gain + offset;
}

template <class From>
void fromInteger(int32_t count, const From* source, int32_t requested, void* destination, double offset,
                 double gain, double* gainOut, double* offsetOut) {
  switch (requested) {
    case 1:
      return rescale(count, source, static_cast<int8_t*>(destination), gainOut);
    case 2:
      return rescale(count, source, static_cast<int16_t*>(destination), gainOut);
    case 3:
      return rescale(count, source, static_cast<int32_t*>(destination), gainOut);
    default:
      scale(count, source, static_cast<double*>(destination), gain, offset);
      *gainOut = 1.0;
      *offsetOut = 0.0;
  }
}

}  // namespace

template <class T>
void requantizeSamples(int32_t count, const double* values, T* destination, double* gainOut,
                       double* offsetOut) {
  // Both extremes start at 0, so the range always includes zero. Values 1 to 3 in int8 give high
  // 3, low 0, step 3/254 and middle 1.5, so 3 maps to 127. All-zero input takes step 1.
  constexpr double kSteps = 2.0 * static_cast<double>(std::numeric_limits<T>::max());
  double high = 0.0;
  double low = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    if (values[i] > high) high = values[i];
    if (values[i] < low) low = values[i];
  }
  double step = (high - low) / kSteps;
  if (step == 0.0) step = 1.0;
  const double middle = (high + low) * 0.5;
  constexpr double kHighest = std::numeric_limits<T>::max();
  constexpr double kLowest = std::numeric_limits<T>::min();
  for (int32_t i = 0; i < count; ++i) {
    // NaN and what rounding carries past the type's range must not reach the conversion.
    const double quotient = std::trunc((values[i] - middle) / step);
    destination[i] = std::isnan(quotient) ? T{0} : static_cast<T>(std::clamp(quotient, kLowest, kHighest));
  }
  *gainOut = step;
  *offsetOut = middle;
}

template void requantizeSamples<int8_t>(int32_t, const double*, int8_t*, double*, double*);
template void requantizeSamples<int16_t>(int32_t, const double*, int16_t*, double*, double*);
template void requantizeSamples<int32_t>(int32_t, const double*, int32_t*, double*, double*);

ViStatus tCachedChannelData::convertSamples(double offset, double gain, int32_t storedWidth, int32_t count,
                                            const void* source, int32_t requestedWidth, int32_t* countOut,
                                            void* destination, double* gainOut, double* offsetOut) {
  *countOut = 0;
  // A negative count is treated as 0, and a zero count needs no buffers.
  count = std::max(count, 0);
  if (count != 0 && (source == nullptr || destination == nullptr)) return kErrorNullPointer;
  if (storedWidth < 1 || storedWidth > 4 || requestedWidth < 1 || requestedWidth > 4)
    return kErrorDataTypeNotAllowed;
  *countOut = count;
  // An equal width is a byte copy that leaves gainOut and offsetOut as the caller passed them.
  if (storedWidth == requestedWidth) {
    if (count != 0) std::memcpy(destination, source, static_cast<size_t>(count) * kElementSize[storedWidth]);
    return 0;
  }
  switch (storedWidth) {
    case 1:
      fromInteger(count, static_cast<const int8_t*>(source), requestedWidth, destination, offset, gain,
                  gainOut, offsetOut);
      break;
    case 2:
      fromInteger(count, static_cast<const int16_t*>(source), requestedWidth, destination, offset, gain,
                  gainOut, offsetOut);
      break;
    case 3:
      fromInteger(count, static_cast<const int32_t*>(source), requestedWidth, destination, offset, gain,
                  gainOut, offsetOut);
      break;
    // Width 4 is doubles. Request 4 was handled by the equal-width copy, so only the integer
    // targets remain.
    default: {
      const auto* values = static_cast<const double*>(source);
      if (requestedWidth == 1)
        requantizeSamples(count, values, static_cast<int8_t*>(destination), gainOut, offsetOut);
      if (requestedWidth == 2)
        requantizeSamples(count, values, static_cast<int16_t*>(destination), gainOut, offsetOut);
      if (requestedWidth == 3)
        requantizeSamples(count, values, static_cast<int32_t*>(destination), gainOut, offsetOut);
    }
  }
  return 0;
}

tCachedChannelData::~tCachedChannelData() { clear(); }

void tCachedChannelData::clear() {
  records_.clear();
  width_ = 0;
  status_ = 0;
}

void tCachedChannelData::store(int32_t count, const uint32_t* channels, int32_t dataType,
                               void* const* samples, const tWaveformInfo* info) {
  // A width differing from the one already cached is ignored until clear resets width_.
  if (!enabled_ || samples == nullptr || info == nullptr || channels == nullptr) return;
  const int32_t width = widthOfDataType(dataType);
  if (width == 0 || (width_ != 0 && width_ != width)) return;
  width_ = width;
  for (int32_t i = 0; i < count; ++i) {
    // The old record is erased first, so a channel stored again, or repeated in one call, keeps
    // only its latest samples.
    records_.erase(channels[i]);
    const tWaveformInfo& from = info[i];
    // A negative count, or samples without an address, keeps nothing of the samples.
    const int32_t kept = samples[i] != nullptr ? std::clamp(from.actualSamples, 0, kMaxSamples) : 0;
    try {
      Record record;
      record.channel = channels[i];
      record.absoluteInitialX = from.absoluteInitialX;
      record.relativeInitialX = from.relativeInitialX;
      record.xIncrement = from.xIncrement;
      record.count = kept;
      record.offset = from.offset;
      record.gain = from.gain;
      record.reserved1 = from.reserved1;
      record.reserved2 = from.reserved2;
      const size_t bytes = static_cast<size_t>(kept) * kElementSize[width];
      // At least one byte is allocated, so a record with zero samples still has a non-null buffer
      // to convert from.
      record.samples.reset(new unsigned char[std::max<size_t>(bytes, 1)]);
      if (bytes != 0) std::memcpy(record.samples.get(), samples[i], bytes);
      records_.emplace(channels[i], std::move(record));
    } catch (const std::bad_alloc&) {
      status_ = kErrorOutOfMemory;
      return;
    }
  }
}

ViStatus tCachedChannelData::read(int32_t count, const uint32_t* channels, int32_t numSamples,
                                  int32_t dataType, void* destination, tWaveformInfo* info) {
  // Only a failed store stays: each read answers for its own conversions.
  if (status_ < 0 || !enabled_) return status_;
  const int32_t requested = widthOfDataType(dataType);
  if (requested == 0) return status_;
  if (count > 0 && (channels == nullptr || info == nullptr)) return kErrorNullPointer;
  // Each channel's output starts at i × slot: 1000 int16 samples need 2000 bytes per channel.
  const size_t slot = static_cast<size_t>(std::max(numSamples, 0)) * kElementSize[requested];
  ViStatus result = status_;
  for (int32_t i = 0; i < count; ++i) {
    const auto found = records_.find(channels[i]);
    // A channel absent from the cache leaves its info entry untouched.
    if (found == records_.end()) continue;
    const Record& record = found->second;
    tWaveformInfo& out = info[i];
    out.offset = record.offset;
    out.gain = record.gain;
    // Gain and offset are preset to the stored values, which same-width copies keep. The count
    // stays 0 unless the conversion succeeds.
    out.actualSamples = 0;
    void* target = destination != nullptr ? static_cast<unsigned char*>(destination) + i * slot : nullptr;
    int32_t converted = 0;
    // result is overwritten for each channel found, so the status of the last found channel is
    // returned.
    result =
        convertSamples(record.offset, record.gain, width_, std::min(std::max(numSamples, 0), record.count),
                       record.samples.get(), requested, &converted, target, &out.gain, &out.offset);
    if (result < 0) continue;
    out.absoluteInitialX = record.absoluteInitialX;
    out.relativeInitialX = record.relativeInitialX;
    out.xIncrement = record.xIncrement;
    out.reserved1 = record.reserved1;
    out.reserved2 = record.reserved2;
    out.actualSamples = converted;
  }
  return result;
}

}  // namespace tarvixcommon
