// The acquisition engine as the board's binding drives it: owns the engine's parts and the
// containers they share, keeps its own copy of the settings and traits, and checks the state
// before every operation that reads acquired data.
#pragma once

#include <cstdint>

#include "qvmrecacq/AcquisitionStatusProcessor.h"
#include "qvmrecacq/FetchManager.h"
#include "qvmrecacq/StateManager.h"
#include "qvmrecacq/TransitionableCommandControl.h"

namespace qvmrecacq {

class DataConsumerStrategyInterface;

// The engine's operations as the board's binding calls them. HWControl implements them, forwarding
// most data calls to its status processor or fetch manager.
class HWControlInterface {
 public:
  // The settings setters send their part to the block and keep a copy. The trait setters take a
  // readFromHardware flag to reread traits from the block instead of using the given values.
  virtual void setAcquisitionSettings(const AcquisitionSettings& settings) = 0;
  virtual void setEngineSettings(const EngineSettings& settings) = 0;
  virtual void setRecordSettings(const RecordSettings& settings) = 0;
  virtual void setSampleSettings(const SampleSettings& settings) = 0;
  virtual void setImmediateTriggerSettings(const ImmediateTriggerSettings& settings) = 0;
  virtual void setArbitrationSettings(const ArbitrationSettings& settings) = 0;
  virtual void setReadGrantTime(uint32_t clocks) = 0;
  virtual void setWriteGrantTime(uint32_t clocks) = 0;
  virtual void setMemoryTraits(const MemoryTraits& traits, bool readFromHardware) = 0;
  virtual void setSampleTraits(const SampleTraits& traits, bool readFromHardware) = 0;
  // force is passed unchanged to the state machine.
  virtual void configureAll(bool force) = 0;
  virtual void configureRecords(bool force) = 0;
  virtual void configureSamples(bool force) = 0;
  virtual void configureImmediateTriggers(bool force) = 0;
  virtual void configureArbitration(bool force) = 0;
  virtual void configureReadGrantTime(bool force) = 0;
  virtual void configureWriteGrantTime(bool force) = 0;
  // prepare, initiate, reset and abort are the transitions. prepare is refused when no record slot
  // is configured.
  virtual void prepare() = 0;
  virtual void initiate() = 0;
  virtual void reset() = 0;
  virtual void abort() = 0;
  virtual void requestStatus() = 0;
  virtual void getProgress(bool checkOverflow, AcquisitionProgress* progress) = 0;
  virtual void setStatusFifoDepth(uint64_t records) = 0;
  virtual void getRecordInfo(uint64_t record, RecordInfo* info) = 0;
  virtual void getTimestampsPerRecord(uint64_t* count) = 0;
  virtual void getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity, uint64_t* count) = 0;
  virtual void configureFetchFifo(uint64_t elements) = 0;
  virtual void adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments, uint64_t count,
                                       int32_t timeoutMs) = 0;
  virtual void getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count, int32_t timeoutMs,
                                              int32_t* buffer, uint64_t capacity, uint64_t* copied) = 0;
  virtual void requestRecordData(uint64_t record, uint64_t firstSample, uint64_t samples,
                                 const RequestOptions& options) = 0;
  virtual void readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs,
                                 uint8_t** data, uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                                 uint32_t* sampleWidthBytes) = 0;
  virtual void releaseData(uint64_t elements) = 0;
  virtual void getOutstandingRequestCount(uint64_t* count) = 0;
  virtual void waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                              int32_t timeoutMs, uint64_t* firstSample, uint64_t* samplesReady) = 0;
  virtual void getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset,
                                   uint64_t* samples) = 0;
  virtual void checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                               int64_t offset) = 0;
  virtual void elementsForSamples(uint32_t dataType, uint64_t samples, uint64_t* elements) = 0;
  virtual void convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes,
                                  uint64_t* sampleCount, uint64_t* elementCount) = 0;
  virtual void elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) = 0;
  virtual void getOverflowFlag(uint8_t* overflow) = 0;
  virtual void setWaitStrategy(int32_t kind) = 0;
  virtual ~HWControlInterface() = default;
  // Not the same count as getOutstandingRequestCount: that one comes from the fetch manager, while
  // this one is the size of the shared pending-request queue.
  virtual void getPendingFpgaRequestCount(uint64_t* count) = 0;
};

// Besides HWControlInterface, it serves its state machine as a settings and traits provider;
// states_ is given this object twice in its constructor.
class HWControl : public HWControlInterface,
                  public SettingProviderInterface,
                  public SettingReceiverInterface,
                  public HWTraitProviderInterface {
 public:
  // Nothing given is owned. The FIFOs are the acquisition block's status and fetch FIFOs.
  HWControl(CommandControlInterface* control, qvisl::Fifo<uint64_t>* statusFifo,
            qvisl::Fifo<uint8_t>* fetchFifo);
  // Not copyable, because processor_, fetch_ and states_ hold addresses of sibling members, so a
  // copy would point into the original.
  HWControl(const HWControl&) = delete;
  HWControl& operator=(const HWControl&) = delete;

  void setAcquisitionSettings(const AcquisitionSettings& settings) override;
  void setEngineSettings(const EngineSettings& settings) override;
  void setRecordSettings(const RecordSettings& settings) override;
  void setSampleSettings(const SampleSettings& settings) override;
  void setImmediateTriggerSettings(const ImmediateTriggerSettings& settings) override;
  void setArbitrationSettings(const ArbitrationSettings& settings) override;
  void setReadGrantTime(uint32_t clocks) override;
  void setWriteGrantTime(uint32_t clocks) override;
  void setMemoryTraits(const MemoryTraits& traits, bool readFromHardware) override;
  void setSampleTraits(const SampleTraits& traits, bool readFromHardware) override;
  // The configure steps go to the state machine, which passes force on; nothing is stored here.
  void configureAll(bool force) override { states_.configureAll(force); }
  void configureRecords(bool force) override { states_.configureRecords(force); }
  void configureSamples(bool force) override { states_.configureSamples(force); }
  void configureImmediateTriggers(bool force) override { states_.configureImmediateTriggers(force); }
  void configureArbitration(bool force) override { states_.configureArbitration(force); }
  void configureReadGrantTime(bool force) override { states_.configureReadGrantTime(force); }
  void configureWriteGrantTime(bool force) override { states_.configureWriteGrantTime(force); }
  // prepare and reset also size and clear the shared containers, so they are defined out of line;
  // initiate and abort only forward.
  void prepare() override;
  void initiate() override { states_.initiate(); }
  void reset() override;
  void abort() override { states_.abort(); }
  void requestStatus() override;
  void getProgress(bool checkOverflow, AcquisitionProgress* progress) override;
  void setStatusFifoDepth(uint64_t records) override { processor_.setStatusFifoDepth(records); }
  void getRecordInfo(uint64_t record, RecordInfo* info) override {
    // Forwards with the second argument fixed to true and no state check.
    processor_.getRecordInfo(record, true, info);
  }
  void getTimestampsPerRecord(uint64_t* count) override;
  void getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity, uint64_t* count) override;
  // Passed to the fetch manager without a state check.
  void configureFetchFifo(uint64_t elements) override { fetch_.configureFetchFifo(elements); }
  void adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments, uint64_t count,
                               int32_t timeoutMs) override;
  void getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count, int32_t timeoutMs,
                                      int32_t* buffer, uint64_t capacity, uint64_t* copied) override;
  void requestRecordData(uint64_t record, uint64_t firstSample, uint64_t samples,
                         const RequestOptions& options) override;
  void readRequestedData(uint64_t largestSampleCount, bool checkOverflow, int32_t timeoutMs, uint8_t** data,
                         uint64_t* elements, FetchChunk* chunk, bool* chunkDone,
                         uint32_t* sampleWidthBytes) override;
  void releaseData(uint64_t elements) override;
  void getOutstandingRequestCount(uint64_t* count) override;
  void waitForSamples(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset,
                      int32_t timeoutMs, uint64_t* firstSample, uint64_t* samplesReady) override;
  void getSamplesAvailable(uint64_t record, uint32_t relativeTo, int64_t offset, uint64_t* samples) override;
  void checkFetchRange(uint64_t record, uint64_t records, uint32_t relativeTo, uint64_t samples,
                       int64_t offset) override;
  void elementsForSamples(uint32_t dataType, uint64_t samples, uint64_t* elements) override;
  void convertFetchCounts(uint32_t dataType, uint64_t samples, uint64_t sampleTimes, uint64_t* sampleCount,
                          uint64_t* elementCount) override;
  void elementsForRequest(uint32_t dataType, int64_t samples, uint64_t* elements) override;
  void getOverflowFlag(uint8_t* overflow) override;
  void setWaitStrategy(int32_t kind) override;
  void getPendingFpgaRequestCount(uint64_t* count) override;

  // Both getters return the stored copy, not a fresh read from the block, and it holds only values
  // the block accepted.
  void getAcquisitionSettings(AcquisitionSettings& settings) override { settings = settings_; }
  void getEngineSettings(EngineSettings& settings) override { settings = settings_; }
  // Unlike the settings getters, this one reads the block and passes refresh on.
  void getTraits(HardwareTraits& traits, bool refresh) override;

  // Streams the current request chunk by chunk into `consumer`, releasing each chunk after it.
  void readRequestIntoConsumer(int32_t timeoutMs, DataConsumerStrategyInterface* consumer, FetchChunk* chunk);

  // The state machine's current state, read without any check.
  uint32_t acquisitionState() const { return states_.acquisitionState(); }

 private:
  // Resizes ring_ and timestamps_ to the record slot count; only prepare calls it.
  void sizeRecordStorage();

  // Declared first so that it exists before the processor, fetch manager and state machine that
  // receive its address, and before the constructor body reads traits through it.
  TransitionableCommandControl wrapper_;
  // The traits as last read or set, broadcast to the state machine's listeners after each change.
  HardwareTraits traits_{};
  // One combined record of all settings parts; each setter overwrites only its own part.
  EngineSettings settings_{};
  // The block's FIFOs, which are also passed to processor_ (status) and fetch_ (fetch).
  qvisl::Fifo<uint64_t>* statusFifo_;
  qvisl::Fifo<uint8_t>* fetchFifo_;
  // Shared with processor_ and fetch_. It is emptied by prepare after the drains and by reset.
  PendingRequestQueue pending_;
  // Shared with processor_ only, and emptied at the same points as pending_.
  RequestResultQueue results_;
  // Shared by processor_ and fetch_; after prepare it has one slot per configured record slot.
  RecordRing ring_;
  // After prepare it holds one timestamp list per slot, each timestampsPerRecord entries long.
  TimestampStore timestamps_;
  // Declared after all the containers it is given, so they are built before it.
  AcquisitionStatusProcessor processor_;
  // Before the state machine, which is handed its address as a listener.
  FetchManager fetch_;
  // The last member, so it is built after, and destroyed before, every part it is given.
  StateManager states_;
};

}  // namespace qvmrecacq
