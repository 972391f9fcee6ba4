/*
 * Fetch destinations that let an operation write samples straight into host memory handles, then
 * turn its per-waveform records into host information clusters and dimension words. prepare sizes
 * the handles and hands back one sample pointer per waveform and the record array to fill. finish,
 * given the operation's status, copies the records out and sets each array's dimensions to what
 * was filled, bounded by the block sizes. The multi-waveform buffers write each waveform at a
 * full-length stride, then compact rows to the reported row length. The cluster-array buffer keeps
 * one sample handle per waveform and disposes those past the last valid record.
 */
#include "plugin/HostFetchBuffers.h"

#include <Tarvix7391.h>

#include <algorithm>
#include <cstring>

#include "plugin/HostArray.h"
#include "plugin/PluginStatus.h"
#include "yqrthooks/YqrtHooks.h"

namespace tarvixcommon {

namespace {

// The multi-waveform rule of a valid record: it returned samples, or, when no samples were
// asked for, it carries an x increment (NaN included).
bool isValid(const tWaveformInfo& record, uint64_t samples) {
  // E.g. a record of 0 samples with an x increment of 1e-9 is valid only when the fetch asked for
  // 0 samples.
  return record.actualSamples != 0 || (samples == 0 && record.xIncrement != 0.0);
}

constexpr size_t kClusterHeader = 8;
constexpr size_t kSampleArrayHeader = 8;

}  // namespace

template <int N, class T>
ViStatus tYQNDBuffer<N, T>::prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                                    tSamplePointers& pointers, tWaveformInfo** info) {
  size_t stride = 0;
  ViStatus status = this->storeSizes(channels, samples, waveforms, multiplier, stride, false);
  if (status < 0) return status;
  // A one-dimensional destination holds only one waveform; storeSizes runs first, so its errors
  // are returned before this one.
  if (N == 1 && waveforms > 1) {
    recordStatus(this->vi_, kErrorMultipleWaveforms);
    return kErrorMultipleWaveforms;
  }
  const size_t element = sampleSizeOfDataType(this->dataType_);
  const size_t count = static_cast<size_t>(waveforms);
  const size_t perWaveform = element != 0 ? stride / element : 0;
  // The block is grown to hold every waveform at the full stride; its dimensions read 0 until
  // finish sets them.
  if (!hostarray::grow(data_, N, header(), count * perWaveform, element)) return kErrorOutOfMemory;
  status = this->resizePointers(pointers, count, true);
  if (status < 0) return status;
  unsigned char* start = hostarray::elements(data_, header());
  // Waveform i starts i strides into the elements, e.g. stride 800 puts waveform 2 at byte 1600
  // after the header. The start is read after the grow, from the handle's current block.
  for (size_t i = 0; i < count; ++i) pointers[i] = start + i * stride;
  status = this->resizeRecords(count);
  if (status < 0) return status;
  if (info != nullptr) *info = this->records_.data();
  return 0;
}

template <class T>
void tYQ1DBuffer<T>::finish(int32_t status) {
  // A failed fetch or an empty record list reports a zeroed cluster, so the host sees 0 samples.
  written_ = status >= 0 && !this->records_.empty() ? toHostCluster(this->records_[0]) : tHostInfoCluster{};
  if (this->info_ != nullptr) *static_cast<tHostInfoCluster*>(this->info_) = written_;
  const size_t element = sampleSizeOfDataType(this->dataType_);
  const size_t limit = hostarray::capacity(this->data_, this->header(), element);
  // The length is the multiplier times the one record's samples, capped at the block: multiplier
  // 2, 1000 samples and room for 1500 elements give 1500.
  hostarray::setDimensions(
      this->data_, {hostarray::boundedDimension(int64_t{this->multiplier_} * written_.actualSamples, limit)});
}

void tClusterBuffer::finish(int32_t status) {
  tYQ1DBuffer<double>::finish(status);
  // t0 is taken from the relative initial x, not the absolute one.
  if (timing_ != nullptr) *timing_ = {written_.relativeInitialX, written_.xIncrement};
}

template <int N, class T>
void tYQMultiBuffer<N, T>::finish(int32_t status) {
  auto** info = static_cast<void**>(this->info_);
  const auto clear = [&] {
    if constexpr (N == 2) {
      hostarray::setDimensions(this->data_, {0, 0});
      hostarray::setDimensions(info, {0});
    } else {
      hostarray::setDimensions(this->data_, {0, 0, 0});
      hostarray::setDimensions(info, {0, 0});
    }
  };
  // Out of memory clears every dimension, so the host sees empty arrays.
  if (status == kErrorOutOfMemory) return clear();
  const size_t count = this->records_.size();
  // If the info array cannot hold one cluster per record, both arrays are cleared rather than
  // describe clusters never written.
  if (!hostarray::grow(info, N - 1, kClusterHeader, count, sizeof(tHostInfoCluster))) return clear();
  auto* clusters = reinterpret_cast<tHostInfoCluster*>(hostarray::elements(info, kClusterHeader));
  int64_t lastValid = -1;
  int32_t longest = 0;
  for (size_t i = 0; i < count; ++i) {
    const tWaveformInfo& record = this->records_[i];
    clusters[i] = toHostCluster(record);
    // lastValid is an index, so invalid records before it still count as rows while those after it
    // are dropped.
    if (isValid(record, this->samples_)) lastValid = static_cast<int64_t>(i);
    longest = std::max(longest, record.actualSamples);
  }
  // A row never claims more samples than its slot holds.
  const uint64_t rowLength =
      std::min<uint64_t>(static_cast<uint64_t>(longest) * static_cast<uint64_t>(this->multiplier_),
                         this->samples_ * static_cast<uint64_t>(this->multiplier_));
  const size_t element = sampleSizeOfDataType(this->dataType_);
  const int32_t length = hostarray::boundedDimension(static_cast<int64_t>(rowLength), SIZE_MAX);
  // The number of full-length slots the sample block holds; with a zero slot length each record
  // counts as one.
  const size_t slots = this->samples_ * this->multiplier_ != 0
                           ? hostarray::capacity(this->data_, this->header(), element) /
                                 static_cast<size_t>(this->samples_ * this->multiplier_)
                           : count;
  const size_t rowLimit = std::min(count, slots);
  if constexpr (N == 2) {
    // E.g. lastValid 4 gives 5 rows unless the block or the record list holds fewer.
    const int32_t rows = hostarray::boundedDimension(lastValid + 1, rowLimit);
    hostarray::setDimensions(this->data_, {rows, length});
    hostarray::setDimensions(info, {rows});
  } else {
    ViInt32 components = 0;
    Ivi_GetAttributeViInt32(this->vi_, nullptr, TARVIX_ATTR_ACTUAL_NUM_COMPONENTS, 0, &components);
    // A count of components or channels that reads 0 or less counts as one.
    const int64_t perRecord =
        int64_t{std::max(this->channels_, int32_t{1})} * std::max(components, ViInt32{1});
    const int32_t channels = hostarray::boundedDimension(perRecord, INT32_MAX);
    // The row count is divided per record and rounded to nearest: 5 rows over 2 per record gives
    // 2.5 + 0.5, truncated to 3.
    const auto rounded = static_cast<int64_t>(
        static_cast<double>(static_cast<float>(lastValid + 1) / static_cast<float>(channels)) + 0.5);
    // Capped so records times channels never exceeds the rows both the block and the record list
    // hold.
    const int32_t records = hostarray::boundedDimension(rounded, rowLimit / static_cast<size_t>(channels));
    hostarray::setDimensions(this->data_, {records, channels, length});
    hostarray::setDimensions(info, {records, channels});
  }
  // Runs last because it reads the dimensions just written for the row count and row length.
  compactRows<N, T>(this->samples_, this->dataType_, this->multiplier_, info, this->data_);
}

template <int N, class T>
void compactRows(uint64_t samples, int32_t dataType, int32_t multiplier, void** info, void** data) {
  const int32_t* infoDims = hostarray::dimensions(info, N - 1);
  const int32_t* dataDims = hostarray::dimensions(data, N);
  if (infoDims == nullptr || dataDims == nullptr) return;
  size_t rows = 1;
  for (int i = 0; i < N - 1; ++i) rows *= static_cast<size_t>(std::max(infoDims[i], 0));
  const size_t element = sampleSizeOfDataType(dataType);
  const uint64_t full = samples * static_cast<uint64_t>(std::max(multiplier, 0));
  const auto last = static_cast<uint64_t>(std::max(dataDims[N - 1], 0));
  // Nothing moves when rows already have the full length, there is at most one row, or the data
  // type has no size.
  if (last == full || rows < 2 || element == 0) return;
  const size_t length = last * element;
  const size_t stride = full * element;
  constexpr size_t header = tYQNDBuffer<N, T>::header();
  // Only rows that lie in the block move, and never grow past their slot.
  if (length > stride) return;
  // Rows are capped at the full slots the block holds.
  rows = std::min(rows, stride != 0 ? hostarray::capacity(data, header, element) * element / stride : 0);
  unsigned char* start = hostarray::elements(data, header);
  // Row 0 stays; row r moves from r·stride to r·length. Ascending order is needed: r·length +
  // length never passes (r + 1)·stride, so later rows are read before they are overwritten. E.g.
  // stride 800, length 480: row 1 moves from 800 to 480, row 2 from 1600 to 960.
  for (size_t r = 1; r < rows; ++r) std::memmove(start + r * length, start + r * stride, length);
}

tClusterArrayBuffer::tClusterArrayBuffer(ViSession vi, int32_t dataType, void** clusters, void** info)
    : iFetchDestination(vi, dataType), clusters_(clusters), info_(info) {
  const int32_t* dims = hostarray::dimensions(clusters_, 1);
  if (dims != nullptr) {
    // held_ is the cluster count the host array describes, capped at what its block holds; it
    // bounds every later cluster access.
    held_ = hostarray::boundedDimension(
        dims[0], hostarray::capacity(clusters_, kClusterHeader, sizeof(tHostWaveformCluster)));
  }
}

tHostWaveformCluster* tClusterArrayBuffer::cluster(int32_t index) const {
  return reinterpret_cast<tHostWaveformCluster*>(hostarray::elements(clusters_, kClusterHeader)) + index;
}

void tClusterArrayBuffer::disposeSampleArrays(int32_t from) {
  // Null handles are skipped, and each handed slot is nulled so a later pass cannot dispose it
  // twice.
  for (int32_t i = std::max(from, 0); i < held_; ++i) {
    tHostWaveformCluster* held = cluster(i);
    if (held->samples != nullptr) DSDisposeHandle(held->samples);
    held->samples = nullptr;
  }
}

ViStatus tClusterArrayBuffer::prepare(int32_t channels, uint64_t samples, int32_t waveforms,
                                      int32_t multiplier, tSamplePointers& pointers, tWaveformInfo** info) {
  size_t stride = 0;
  ViStatus status = storeSizes(channels, samples, waveforms, multiplier, stride, false);
  if (status < 0) return status;
  // Too few clusters: every sample array is released and the cluster array is rebuilt for exactly
  // this fetch's waveform count.
  if (held_ < waveforms) {
    disposeSampleArrays(0);
    held_ = 0;
    hostarray::setDimensions(clusters_, {0});
    if (!hostarray::grow(clusters_, 1, kClusterHeader, static_cast<size_t>(waveforms),
                         sizeof(tHostWaveformCluster))) {
      return kErrorOutOfMemory;
    }
    for (int32_t i = 0; i < waveforms; ++i) {
      // Each new handle has room for one 8-byte element after its dimension word. held_ rises only
      // once a handle exists, so on failure it counts just the created handles.
      void** created = DSNewHandle(kSampleArrayHeader + 8);
      cluster(i)->samples = created;
      if (created == nullptr) {
        recordStatus(vi_, kErrorOutOfMemory);
        return kErrorOutOfMemory;
      }
      hostarray::setDimensions(created, {0});
      held_ = i + 1;
    }
  }
  status = resizePointers(pointers, static_cast<size_t>(waveforms), true);
  if (status < 0) return status;
  const size_t element = sampleSizeOfDataType(dataType_);
  const size_t perWaveform = element != 0 ? stride / element : 0;
  for (int32_t i = 0; i < waveforms; ++i) {
    tHostWaveformCluster* target = cluster(i);
    // A null sample handle gets a new block before it is grown.
    if (target->samples == nullptr) target->samples = DSNewHandle(kSampleArrayHeader);
    if (!hostarray::grow(target->samples, 1, kSampleArrayHeader, perWaveform, element)) {
      recordStatus(vi_, kErrorOutOfMemory);
      return kErrorOutOfMemory;
    }
    // Each waveform writes straight into its own host sample array, read after that array's grow.
    pointers[static_cast<size_t>(i)] = hostarray::elements(target->samples, kSampleArrayHeader);
  }
  status = resizeRecords(static_cast<size_t>(waveforms));
  if (status < 0) return status;
  if (info != nullptr) *info = records_.data();
  return 0;
}

void tClusterArrayBuffer::finish(int32_t) {
  // Only records that have a cluster are reported.
  const size_t count = std::min(records_.size(), static_cast<size_t>(std::max(held_, 0)));
  if (!hostarray::grow(info_, 1, kClusterHeader, count, sizeof(tHostInfoCluster))) {
    // Without an info array the sample arrays are released and the cluster array reads empty.
    disposeSampleArrays(0);
    hostarray::setDimensions(clusters_, {0});
    return;
  }
  auto* infos = reinterpret_cast<tHostInfoCluster*>(hostarray::elements(info_, kClusterHeader));
  const size_t element = sampleSizeOfDataType(dataType_);
  int32_t lastValid = -1;
  for (size_t i = 0; i < count; ++i) {
    const tWaveformInfo& record = records_[i];
    infos[i] = toHostCluster(record);
    tHostWaveformCluster* target = cluster(static_cast<int32_t>(i));
    target->timing = {record.relativeInitialX, record.xIncrement};
    // Each sample array's length is the multiplier times its record's samples, capped at what its
    // block holds.
    hostarray::setDimensions(
        target->samples,
        {hostarray::boundedDimension(int64_t{multiplier_} * record.actualSamples,
                                     hostarray::capacity(target->samples, kSampleArrayHeader, element))});
    if (isValid(record, samples_)) lastValid = static_cast<int32_t>(i);
  }
  // Clusters after the last valid record lose their sample arrays, and both arrays are cut to
  // lastValid + 1 entries; with no valid record both read 0.
  disposeSampleArrays(lastValid + 1);
  held_ = lastValid + 1;
  hostarray::setDimensions(clusters_, {held_});
  hostarray::setDimensions(info_, {held_});
}

// The templates are defined in this file, so only these rank and element-type combinations are
// available to other files.
template class tYQNDBuffer<1, signed char>;
template class tYQNDBuffer<1, double>;
template class tYQNDBuffer<2, signed char>;
template class tYQNDBuffer<2, double>;
template class tYQNDBuffer<3, signed char>;
template class tYQNDBuffer<3, double>;
template class tYQ1DBuffer<signed char>;
template class tYQ1DBuffer<double>;
template class tYQMultiBuffer<2, signed char>;
template class tYQMultiBuffer<2, double>;
template class tYQMultiBuffer<3, signed char>;
template class tYQMultiBuffer<3, double>;
template void compactRows<2, signed char>(uint64_t, int32_t, int32_t, void**, void**);
template void compactRows<2, double>(uint64_t, int32_t, int32_t, void**, void**);
template void compactRows<3, signed char>(uint64_t, int32_t, int32_t, void**, void**);
template void compactRows<3, double>(uint64_t, int32_t, int32_t, void**, void**);

}  // namespace tarvixcommon
