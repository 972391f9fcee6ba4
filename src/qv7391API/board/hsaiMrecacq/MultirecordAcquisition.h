// Binds the multi-record acquisition engine to the board: finds the acquisition block and its two
// FIFOs in the loaded FPGA image, builds the engine over them and serves the board's acquisition
// and fetch requests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "errors/Exception.h"
#include "qvmrecacq/AcquisitionParameters.h"
#include "qvmrecacq/StatusRecords.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvisl {
template <class T>
class FifoFpgaHw;
}

namespace qvmrecacq {
class CommandControl;
class DataConsumerStrategyInterface;
class HWControl;
class HWTraitProviderInterface;
class SettingsCalculator;
}  // namespace qvmrecacq

namespace hsaiMrecacq {

// A fetch that failed after its request went to the block: the fetch FIFO holds part of a request,
// so the caller resets the acquisition. Same code and description as the failure it carries.
class FetchTransferError : public qverr::Exception {
 public:
  explicit FetchTransferError(const qverr::Exception& cause)
      : qverr::ExceptionBase(cause), qverr::Exception(cause) {}
};

struct MemoryLimits {
  uint64_t recordSlotCount = 0;
  uint64_t recordAreaWords = 0;
  uint64_t numberOfRecords = 0;
  uint64_t maxRecords = 0;
  uint64_t maxSamplesPerRecord = 0;
  uint64_t alignedSamples = 0;
  uint64_t alignedPretriggerSamples = 0;
};

class MultirecordAcquisition {
 public:
  // Nothing given is owned. Without an acquisition block under `board` the binding stays
  // unconfigured and every operation fails.
  MultirecordAcquisition(uint32_t session, qvifw::InstructionTarget* bus, qvifw::ContextInterface* board);
  // Virtual, with the abort and the progress: a board's tests stand in for a block that never
  // reports an abort done.
  virtual ~MultirecordAcquisition();
  MultirecordAcquisition(const MultirecordAcquisition&) = delete;
  MultirecordAcquisition& operator=(const MultirecordAcquisition&) = delete;

  bool isConfigured() const;

  void initiate();
  void reset();
  virtual void abort();
  void configure(uint64_t records, uint64_t samplesPerRecord, uint64_t pretriggerSamples, uint64_t padding,
                 bool recordsMustFit, uint64_t* maxRecords, uint64_t* maxSamplesPerRecord);
  uint64_t getOnboardMemorySize();
  MemoryLimits computeMemoryLimits(uint64_t records, uint64_t samplesPerRecord, uint64_t pretriggerSamples,
                                   uint64_t padding, int32_t enabledChannels);
  virtual qvmrecacq::AcquisitionProgress getProgress();
  uint64_t getTimestampsPerRecord();
  void getRecordTimestamps(uint64_t record, std::vector<uint64_t>& words, uint64_t* count);
  uint64_t getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset);
  void configureFetchFifo(uint64_t elements);
  void adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                               int32_t timeoutMs);
  void fetch(uint64_t record, uint32_t relativeTo, uint64_t samples, int32_t timeoutMs, int64_t offset,
             qvmrecacq::DataConsumerStrategyInterface* consumer, uint64_t* firstSample, uint64_t* timestamps,
             uint64_t capacity, uint64_t timestampsWanted, uint64_t* timestampsCopied);

  const qvmrecacq::AcquisitionParameters& settings() const { return settings_; }
  const qvmrecacq::DerivedParameters& derived() const { return derived_; }
  // The engine facade, for the board's own status queries; null when unconfigured.
  qvmrecacq::HWControl* engine() { return hwControl_.get(); }

 private:
  void requireConfigured(int32_t line) const;
  void waitForData(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset, int32_t timeoutMs,
                   uint64_t& first, uint64_t& ready);

  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> statusFifo_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint8_t>> fetchFifo_;
  std::unique_ptr<qvmrecacq::CommandControl> commandControl_;
  std::unique_ptr<qvmrecacq::HWControl> hwControl_;
  qvmrecacq::HWTraitProviderInterface* traitProvider_ = nullptr;
  qvmrecacq::AcquisitionParameters settings_;
  qvmrecacq::DerivedParameters derived_{};
  std::unique_ptr<qvmrecacq::SettingsCalculator> calculator_;
};

}  // namespace hsaiMrecacq
