#include "qvmrecacq/FetchFifo.h"

#include <algorithm>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvisl/Fifo.h"
#include "qvmrecacq/EngineErrors.h"

namespace qvmrecacq {

namespace {
constexpr const char* kFile = "qvmrecacq/FetchFifo";
}  // namespace

FetchFifo::~FetchFifo() {
  if (outstanding_ == 0) return;
  nQVAPALS100::tStatus status;
  fifo_->releaseElements(static_cast<size_t>(outstanding_), status);
}

void FetchFifo::configure(uint64_t elements) {
  nQVAPALS100::tStatus status;
  size_t actual = 0;
  fifo_->configure(static_cast<size_t>(elements), &actual, status);
  qverr_throwIfApalError(status);
  fifo_->start(status);
  qverr_throwIfApalError(status);
  depth_ = actual;
}

void FetchFifo::discard(uint64_t count, uint32_t timeoutMs, size_t* remaining) {
  if (discard_.size() < count) discard_.resize(static_cast<size_t>(count));
  nQVAPALS100::tStatus status;
  fifo_->read(discard_.data(), static_cast<size_t>(count), timeoutMs, remaining, status);
  qverr_throwIfApalError(status);
}

uint64_t FetchFifo::acquire(CurrentFetch& fetch, uint32_t timeoutMs, uint8_t** data, uint64_t* elements,
                            FetchChunk* chunk, uint32_t* sampleWidthBytes) {
  if (fetch.skipBytes > 0) {
    size_t remaining = 0;
    discard(fetch.skipBytes, timeoutMs, &remaining);
    fetch.skipBytes = 0;
  }
  const uint64_t wanted = std::min(fetch.bytesRemaining, depth_);
  size_t acquired = 0;
  if (wanted > 0) {
    nQVAPALS100::tStatus status;
    size_t remaining = 0;
    fifo_->acquireReadElements(data, static_cast<size_t>(wanted), timeoutMs, &acquired, &remaining, status);
    qverr_throwIfApalError(status);
    outstanding_ += acquired;
  }
  fetch.bytesRemaining -= acquired;
  if (chunk != nullptr) {
    chunk->samplesPerTime = traits_.samplesPerTime;
    chunk->samples = fetch.chunkSamples;
    chunk->firstSample = fetch.offset + fetch.fetched;
    uint64_t copied = fetch.timestamps.size();
    if (chunk->timestampsWanted > 0 && chunk->timestamps != nullptr) {
      copied =
          std::min<uint64_t>({chunk->timestampsWanted, chunk->timestampCapacity, fetch.timestamps.size()});
      std::copy_n(fetch.timestamps.begin(), copied, chunk->timestamps);
    }
    if (chunk->timestampsCopied != nullptr) *chunk->timestampsCopied = copied;
  }
  if (sampleWidthBytes != nullptr) *sampleWidthBytes = traits_.sampleWidthBytes;
  if (elements != nullptr) *elements = acquired;
  return acquired;
}

void FetchFifo::release(uint64_t elements) {
  nQVAPALS100::tStatus status;
  fifo_->releaseElements(static_cast<size_t>(elements), status);
  qverr_throwIfApalError(status);
  outstanding_ -= std::min(outstanding_, elements);
}

void FetchFifo::drain() {
  if (outstanding_ > 0) release(outstanding_);
  size_t waiting = 0;
  discard(0, 0, &waiting);
  size_t remaining = 0;
  if (waiting > 0) discard(waiting, 0, &remaining);
  if (remaining > 0) {
    raiseEngineError(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault", kFile, 48,
                     "fetch fifo should now be empty");
  }
}

}  // namespace qvmrecacq
