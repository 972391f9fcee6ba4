/*
 * Binds a fetch's output to host waveform objects and writes the timing back afterwards.
 * tWDTNBuffer<N>::prepare stores the sizes, sizes the per-waveform arrays and records, then calls
 * the derived attach to bind sample pointers. The single-object buffer uses N = 1, and the
 * collection buffer uses N = 2 with one element per waveform. The fetch fills the records prepare
 * hands out, then finish runs with the fetch status to resize objects, set timing and fill info
 * clusters. Host status errors stop a step, while the first warning is kept.
 */
#include "plugin/WaveformObjectBuffers.h"

#include <algorithm>
#include <new>

#include "ivibinding/DriverAttributes.h"
#include "plugin/ExportFrame.h"
#include "plugin/HostArray.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBase.h"
#include "yqrthooks/YqrtHooks.h"

namespace tarvixcommon {

namespace {
// Header length of the host info array handle, passed to both grow and elements.
constexpr size_t kClusterHeader = 8;
}  // namespace

template <int N>
ViStatus tWDTNBuffer<N>::prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                                 tSamplePointers& pointers, tWaveformInfo** info) {
  size_t stride = 0;
  ViStatus status = storeSizes(channels, samples, waveforms, multiplier, stride, true);
  if (status < 0) return status;
  // With N = 1, two or more waveforms are rejected after the sizes are stored.
  if (N == 1 && waveforms >= 2) {
    recordStatus(vi_, kErrorMultipleWaveforms);
    return kErrorMultipleWaveforms;
  }
  // The single object is bound even when no waveform is fetched.
  const size_t count = N == 1 ? 1 : static_cast<size_t>(waveforms);
  try {
    pointers.resize(count);
    objects_.resize(count);
    descriptors_.resize(count);
    records_.resize(count);
  } catch (const std::bad_alloc&) {
    recordStatus(vi_, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  // Each object gets samples times multiplier elements, so 1000 samples with multiplier 2 gives
  // 2000.
  status = attach(samples * static_cast<uint64_t>(multiplier), waveforms, pointers);
  if (status < 0) return status;
  // Set only after attach succeeds; finish uses it to decide on setTiming and on the single
  // object's cleanup path.
  prepared_ = true;
  if (info != nullptr) *info = records_.data();
  return status;
}

template <int N>
bool tWDTNBuffer<N>::hostStatus(int32_t status, ViStatus& kept) {
  // Zero passes. A nonzero status is recorded; an error is stored in kept and returns false, while
  // a warning is kept only if none is held yet and returns true.
  if (status == 0) return true;
  recordStatus(vi_, status);
  if (status < 0) {
    kept = status;
    return false;
  }
  if (kept == 0) kept = status;
  return true;
}

template <int N>
void tWDTNBuffer<N>::fillTiming(int32_t, int32_t status, iHostWaveform* object,
                                tWaveformDescriptor& descriptor, const tWaveformInfo& record,
                                tHostInfoCluster* cluster, bool released) {
  ViStatus ignored = 0;
  if (object != nullptr) {
    // A failed fetch empties the object; a short fetch shrinks it to multiplier times actual
    // samples, clamped at 0, so 600 of 1000 samples with multiplier 2 gives 1200.
    if (status < 0) {
      hostStatus(object->resize(0), ignored);
    } else if (samples_ != 0 &&
               static_cast<int64_t>(record.actualSamples) != static_cast<int64_t>(samples_)) {
      hostStatus(object->resize(static_cast<uint64_t>(
                     std::max<int64_t>(int64_t{multiplier_} * record.actualSamples, 0))),
                 ignored);
    }
  }
  if (status >= 0) {
    // The start timestamp is read once per buffer, on the first successful waveform; later
    // waveforms reuse hostStart_ and deviceStart_.
    if (!startRead_) {
      startRead_ = true;
      uint32_t words[4] = {};
      SessionLock lock(vi_);
      SessionCall call(vi_);
      ViAddr address = nullptr;
      call.readAnchor(TARVIX_ATTR_CPP_CLASS_PTR, address);
      // Without the class pointer, invalid session is recorded and the words stay zero.
      if (address == nullptr) {
        recordStatus(vi_, kErrorInvalidSession);
      } else {
        static_cast<cTarvixBase*>(address)->GetStartTimestampInformation(vi_, &words[0], &words[1], &words[2],
                                                                         &words[3], &deviceStart_);
      }
      // words[3]:words[2] form the signed high part and words[1]:words[0] the low part, so words
      // {1,0,5,0} give makeTimestamp(5, 1).
      hostStart_ = makeTimestamp(static_cast<int64_t>((uint64_t{words[3]} << 32) | words[2]),
                                 (uint64_t{words[1]} << 32) | words[0]);
    }
    // Relative mode takes the record's relative initial x; absolute mode offsets the host start by
    // the device time since deviceStart_; other modes leave t0 as it is.
    if (timeMode_ == kTimeRelative) {
      descriptor.setT0(timestampFromSeconds(record.relativeInitialX));
    } else if (timeMode_ == kTimeAbsolute) {
      descriptor.setT0(hostStart_ + timestampFromSeconds(record.absoluteInitialX - deviceStart_));
    }
    descriptor.xIncrement = record.xIncrement;
  }
  if (object != nullptr) {
    // Timing is set only on prepared buffers; only collection elements are released.
    if (prepared_) hostStatus(object->setTiming(&descriptor), ignored);
    if (released) hostStatus(object->release(), ignored);
  }
  // The info cluster is written even when the fetch failed.
  if (cluster != nullptr) *cluster = toHostCluster(record);
}

ViStatus tWDTBuffer::attach(uint64_t samples, int32_t, tSamplePointers& pointers) {
  // The slot is bound before the data-type check, so finish can still resize the object when
  // attach fails.
  objects_[0] = object_;
  descriptors_[0].cleared = 0;
  // Only the scaled sample formats can be bound to a host waveform object.
  if (dataType_ != kFetchScaled && dataType_ != kFetchComplexScaled) {
    recordStatus(vi_, kErrorDataTypeNotAllowed);
    return kErrorDataTypeNotAllowed;
  }
  if (object_ == nullptr) {
    recordStatus(vi_, kErrorNullPointer);
    return kErrorNullPointer;
  }
  // Storage is cleared before describe fills it.
  descriptors_[0].storage = nullptr;
  ViStatus kept = 0;
  if (!hostStatus(object_->resize(samples), kept)) return kept;
  if (!hostStatus(object_->describe(kDescribeStorage, &descriptors_[0]), kept)) return kept;
  pointers[0] = descriptors_[0].storage;
  return kept;
}

void tWDTBuffer::finish(int32_t status) {
  // A failure before prepare completed only empties the object and reports zero actual samples,
  // without timing.
  if (!prepared_ && status < 0) {
    ViStatus ignored = 0;
    if (object_ != nullptr) hostStatus(object_->resize(0), ignored);
    if (info_ != nullptr) info_->actualSamples = 0;
    return;
  }
  tWaveformDescriptor unbound{};
  const tWaveformInfo none{};
  // Empty arrays are replaced by a zeroed descriptor and record.
  fillTiming(0, status, object_, descriptors_.empty() ? unbound : descriptors_[0],
             records_.empty() ? none : records_[0], info_, false);
}

tWDCBuffer::tWDCBuffer(ViSession vi, int32_t dataType, int32_t timeMode, iHostWaveformCollection* collection,
                       void*** info)
    : tWDTNBuffer<2>(vi, dataType, timeMode),
      collection_(collection),
      info_(info),
      selector_(dataType == kFetchScaled          ? kCollectionScaled
                : dataType == kFetchComplexScaled ? kCollectionComplexScaled
                                                  : 0) {}

ViStatus tWDCBuffer::attach(uint64_t samples, int32_t waveforms, tSamplePointers& pointers) {
  if (selector_ == 0) {
    recordStatus(vi_, kErrorDataTypeNotAllowed);
    return kErrorDataTypeNotAllowed;
  }
  if (collection_ == nullptr) {
    recordStatus(vi_, kErrorNullPointer);
    return kErrorNullPointer;
  }
  ViStatus kept = 0;
  // The collection is resized first; each element is then fetched, resized and described in turn.
  if (!hostStatus(collection_->resize(selector_, waveforms, samples), kept)) return kept;
  for (int32_t i = 0; i < waveforms; ++i) {
    const auto at = static_cast<size_t>(i);
    if (!hostStatus(collection_->getElement(i, &objects_[at]), kept)) return kept;
    iHostWaveform* object = objects_[at];
    if (object == nullptr) {
      recordStatus(vi_, kErrorNullPointer);
      return kErrorNullPointer;
    }
    if (!hostStatus(object->resize(samples), kept)) return kept;
    if (!hostStatus(object->describe(kDescribeStorage, &descriptors_[at]), kept)) return kept;
    pointers[at] = descriptors_[at].storage;
  }
  return kept;
}

void tWDCBuffer::clearCollection() {
  ViStatus ignored = 0;
  // Empties the collection and sets the info array's dimension to 0.
  if (collection_ != nullptr) hostStatus(collection_->resize(selector_, 0, 0), ignored);
  if (info_ != nullptr) hostarray::setDimensions(*info_, {0});
}

void tWDCBuffer::finish(int32_t status) {
  if (status < 0) return clearCollection();
  void** info = info_ != nullptr ? *info_ : nullptr;
  // Allocates the handle when the caller passed an empty one.
  if (info_ != nullptr && info == nullptr) info = *info_ = DSNewHandle(kClusterHeader);
  const size_t count = records_.size();
  // A failed growth clears the collection instead of filling clusters.
  if (!hostarray::grow(info, 1, kClusterHeader, count, sizeof(tHostInfoCluster))) return clearCollection();
  hostarray::setDimensions(info, {static_cast<int32_t>(count)});
  auto* clusters = reinterpret_cast<tHostInfoCluster*>(hostarray::elements(info, kClusterHeader));
  for (size_t i = 0; i < count; ++i) {
    fillTiming(static_cast<int32_t>(i), status, objects_[i], descriptors_[i], records_[i], &clusters[i],
               true);
  }
}

// Explicit instantiations for the two N values the buffers use.
template class tWDTNBuffer<1>;
template class tWDTNBuffer<2>;

}  // namespace tarvixcommon
