// Turns a caller's fetch into the engine's steps: wait until the samples exist, ask the block to
// stream them, and hand the streamed bytes out in place until the request is complete.
#pragma once

#include <cstdint>
#include <deque>

#include "qvmrecacq/EngineRecords.h"
#include "qvmrecacq/FetchFifo.h"
#include "qvmrecacq/FetchRecords.h"
#include "qvmrecacq/StateInterfaces.h"
#include "qvmrecacq/StatusRecords.h"
#include "qvmrecacq/WaitStrategy.h"

namespace qvmrecacq {

class AcquisitionStatusProcessorInterface;
class CommandControlInterface;

// The fetch side of the engine as HWControl reaches it. HWControl forwards each of these calls to
// its FetchManager member, after a state check for most of them.
class FetchManagerInterface {
 public:
  virtual void configureFetchFifo(uint64_t elements) = 0;
  virtual void setWaitStrategy(int32_t kind) = 0;
  virtual void requestRecordData(uint64_t record, uint64_t offset, uint64_t samples,
                                 const RequestOptions& options) = 0;
  // Hands out data in place: *data points at bytes held in the fetch FIFO and *elements counts
  // them. The caller gives them back with releaseData(elements), as readRequestIntoConsumer does
  // after every chunk. *chunkDone reports when the current request has been read to its end.
  virtual void readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs,
                                 uint8_t** data, uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                                 uint32_t* sampleWidthBytes) = 0;
  virtual void releaseData(uint64_t elements) = 0;
  virtual uint64_t getOutstandingRequestCount() = 0;
  // scratch is caller-provided RecordInfo storage; HWControl passes a local one that lives only
  // for the call.
  virtual void waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                              int32_t timeoutMs, RecordInfo* scratch, uint64_t* firstSample,
                              uint64_t* samplesReady) = 0;
  virtual uint64_t getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset) = 0;
  virtual void checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                               int64_t offset) = 0;
  // dataType takes the FetchSampleDataType values for the conversions below.
  virtual void elementsForSamples(uint32_t dataType, uint64_t sampleTimes, uint64_t* elements) = 0;
  virtual void convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes,
                                  uint64_t* sampleCount, uint64_t* elementCount) = 0;
  virtual void elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) = 0;
  virtual ~FetchManagerInterface() = default;
};

// Besides its fetch calls, it receives transitions, settings and traits. HWControl passes it to
// its StateManager in the listener lists for these roles.
class FetchManager : public FetchManagerInterface,
                     public TransitionableInterface,
                     public SettingReceiverInterface,
                     public HWTraitReceiverInterface {
 public:
  // Nothing is owned but the fetch FIFO's wrapper made over `fetchFifo`.
  FetchManager(CommandControlInterface* control, AcquisitionStatusProcessorInterface* processor,
               qvisl::Fifo<uint8_t>* fetchFifo, RecordRing* ring, TimestampStore* timestamps,
               PendingRequestQueue* pending);

  void configureFetchFifo(uint64_t elements) override { fifo_.configure(elements); }
  void setWaitStrategy(int32_t kind) override { wait_.setKind(kind); }
  void requestRecordData(uint64_t record, uint64_t offset, uint64_t samples,
                         const RequestOptions& options) override;
  void readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs, uint8_t** data,
                         uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                         uint32_t* sampleWidthBytes) override;
  void releaseData(uint64_t elements) override { fifo_.release(elements); }
  uint64_t getOutstandingRequestCount() override;
  void waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                      int32_t timeoutMs, RecordInfo* scratch, uint64_t* firstSample,
                      uint64_t* samplesReady) override;
  uint64_t getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset) override;
  void checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                       int64_t offset) override;
  void elementsForSamples(uint32_t dataType, uint64_t sampleTimes, uint64_t* elements) override;
  void convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes, uint64_t* sampleCount,
                          uint64_t* elementCount) override;
  void elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) override;

  // The configure steps write nothing to the block on the fetch side, so each is empty. prepare
  // and reset act, both by clearing the current fetch, the FIFO and the requests.
  void configureAll(bool) override {}
  void configureRecords(bool) override {}
  void configureSamples(bool) override {}
  void configureImmediateTriggers(bool) override {}
  void configureArbitration(bool) override {}
  void configureReadGrantTime(bool) override {}
  void configureWriteGrantTime(bool) override {}
  void prepare() override { clear(); }
  // initiate and abort leave any fetch in progress and its queued requests as they are.
  void initiate() override {}
  void reset() override { clear(); }
  void abort() override {}

  void setAcquisitionSettings(const AcquisitionSettings& settings) override;
  // Stored as given, with no call to the block.
  void setEngineSettings(const EngineSettings& settings) override { settings_ = settings; }
  void setTraits(const HardwareTraits& traits) override;

  const FetchFifo& fetchFifo() const { return fifo_; }

 private:
  // Outcome of locating samples in a record: nothing there yet, samples present, or samples
  // already overwritten. Window::state holds one of these.
  enum SampleState { kNoData = 0, kSamplesReady = 1, kSamplesOverwritten = 2 };
  struct Window {
    int state = kNoData;
    uint64_t first = 0;
    uint64_t count = 0;
  };

  // Sample times per transfer word and the width factor; refuses traits without whole sample times.
  void transferShape(uint64_t& timesPerWord, uint64_t& widthFactor) const;
  uint64_t fillBytes(uint64_t samples) const;
  uint64_t bytesPerTime() const;
  Window resolveWindow(const RecordInfo& info, uint32_t relativeTo, uint64_t samples, int64_t offset,
                       bool untilLast, bool allowBeyond) const;
  int resolveStart(const RecordInfo& info, uint32_t relativeTo, int64_t offset, bool allowBeyond,
                   uint64_t& first) const;
  uint64_t convert(uint32_t dataType, uint64_t count, uint64_t bytesPerUnit, int32_t line) const;
  // Empties the current fetch, the fetch FIFO and the outstanding requests: after a drain no
  // answer to an older request can come.
  void clear();

  // Both point at members of HWControl that are declared before fetch_ there, so they are built
  // before this object and destroyed after it.
  CommandControlInterface* control_;
  AcquisitionStatusProcessorInterface* processor_;
  // configureFetchFifo, releaseData and clear act on it, and readRequestedData hands out bytes
  // from it.
  FetchFifo fifo_;
  // ring_, timestamps_ and pending_ are HWControl's containers, shared with the status processor.
  // HWControl resizes them in prepare and clears them in reset.
  RecordRing* ring_;
  TimestampStore* timestamps_;
  std::deque<FetchRequest> requests_;
  PendingRequestQueue* pending_;
  // This object's own copies, filled by setTraits and setEngineSettings.
  HardwareTraits traits_{};
  EngineSettings settings_{};
  // Holds the progress of the fetch being read between successive readRequestedData calls.
  CurrentFetch current_;
  // Set by setWaitStrategy; HWControl gives the processor the same kind in the same call.
  WaitStrategy wait_;
};

}  // namespace qvmrecacq
