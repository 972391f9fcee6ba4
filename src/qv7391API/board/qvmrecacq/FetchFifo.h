// The fetch FIFO: hands out the streamed bytes in place, discards the fill after each request,
// and empties the FIFO when an acquisition is prepared or reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvmrecacq/EngineRecords.h"
#include "qvmrecacq/FetchRecords.h"

namespace qvisl {
template <class T>
class Fifo;
}

namespace qvmrecacq {

class TraitsReceiverInterface {
 public:
  virtual void setTraits(const HardwareTraits& traits) = 0;
  virtual ~TraitsReceiverInterface() = default;
};

class FetchFifoInterface {
 public:
  virtual void drain() = 0;
  virtual void configure(uint64_t elements) = 0;
  virtual uint64_t acquire(CurrentFetch& fetch, uint32_t timeoutMs, uint8_t** data, uint64_t* elements,
                           FetchChunk* chunk, uint32_t* sampleWidthBytes) = 0;
  virtual void release(uint64_t elements) = 0;
  virtual ~FetchFifoInterface() = default;
};

class FetchFifo : public FetchFifoInterface, public TraitsReceiverInterface {
 public:
  // Not owned.
  explicit FetchFifo(qvisl::Fifo<uint8_t>* fifo) : fifo_(fifo) {}
  ~FetchFifo() override;
  FetchFifo(const FetchFifo&) = delete;
  FetchFifo& operator=(const FetchFifo&) = delete;

  void drain() override;
  void configure(uint64_t elements) override;
  uint64_t acquire(CurrentFetch& fetch, uint32_t timeoutMs, uint8_t** data, uint64_t* elements,
                   FetchChunk* chunk, uint32_t* sampleWidthBytes) override;
  void release(uint64_t elements) override;
  void setTraits(const HardwareTraits& traits) override { traits_ = traits; }

  uint64_t depth() const { return depth_; }
  uint64_t outstanding() const { return outstanding_; }

 private:
  void discard(uint64_t count, uint32_t timeoutMs, size_t* remaining);

  qvisl::Fifo<uint8_t>* fifo_;
  uint64_t depth_ = 0;
  HardwareTraits traits_{};
  uint64_t outstanding_ = 0;
  std::vector<uint8_t> discard_;
};

}  // namespace qvmrecacq
