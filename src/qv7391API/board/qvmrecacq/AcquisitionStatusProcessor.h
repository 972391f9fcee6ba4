// Decodes the acquisition block's status FIFO into record bookkeeping, answers questions about
// records, and matches the block's answers to fetch requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvmrecacq/EngineRecords.h"
#include "qvmrecacq/StateInterfaces.h"
#include "qvmrecacq/StatusRecords.h"
#include "qvmrecacq/WaitStrategy.h"

namespace qvisl {
// Only pointers to the FIFO are held, so a forward declaration of the template is enough here.
template <class T>
class Fifo;
}

namespace qvmrecacq {

class CommandControlInterface;

// Callers reach the status processor through this interface alone, so another implementation can
// replace it behind the same calls.
class AcquisitionStatusProcessorInterface {
 public:
  virtual void getProgress(bool checkOverflow, AcquisitionProgress* progress) = 0;
  virtual void setStatusFifoDepth(uint64_t records) = 0;
  virtual void getRecordInfo(uint64_t record, bool refresh, RecordInfo* info) = 0;
  virtual void getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity, uint64_t* count) = 0;
  virtual void checkRequestStatus(bool waitForAnswer, bool checkOverflow) = 0;
  virtual bool readOverflowFlag() = 0;
  virtual bool isRunning() = 0;
  virtual void adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments, uint64_t count,
                                       int32_t timeoutMs) = 0;
  virtual void getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count, int32_t timeoutMs,
                                              int32_t* buffer, uint64_t capacity, uint64_t* copied) = 0;
  virtual void setWaitStrategy(int32_t kind) = 0;
  virtual ~AcquisitionStatusProcessorInterface() = default;
};

// Besides answering status questions, the processor joins the engine's state transitions and
// receives settings and hardware traits through the other three interfaces.
class AcquisitionStatusProcessor : public AcquisitionStatusProcessorInterface,
                                   public TransitionableInterface,
                                   public SettingReceiverInterface,
                                   public HWTraitReceiverInterface {
 public:
  // Nothing is owned.
  AcquisitionStatusProcessor(CommandControlInterface* control, qvisl::Fifo<uint64_t>* statusFifo,
                             PendingRequestQueue* pending, RequestResultQueue* results, RecordRing* ring,
                             TimestampStore* timestamps);

  void getProgress(bool checkOverflow, AcquisitionProgress* progress) override;
  void setStatusFifoDepth(uint64_t records) override;
  void getRecordInfo(uint64_t record, bool refresh, RecordInfo* info) override;
  void getRecordTimestamps(uint64_t record, uint64_t* buffer, uint64_t capacity, uint64_t* count) override;
  void checkRequestStatus(bool waitForAnswer, bool checkOverflow) override;
  bool readOverflowFlag() override;
  bool isRunning() override { return running_; }
  void adjustReferenceTriggers(uint64_t firstRecord, const int64_t* adjustments, uint64_t count,
                               int32_t timeoutMs) override;
  void getReferenceTriggerCorrections(uint64_t firstRecord, uint32_t count, int32_t timeoutMs,
                                      int32_t* buffer, uint64_t capacity, uint64_t* copied) override;
  // The kind is forwarded to wait_ without any check here.
  void setWaitStrategy(int32_t kind) override { wait_.setKind(kind); }

  // The configure hooks do nothing: this processor writes no settings to the block, and it only
  // reads the copies handed to it through setEngineSettings and setTraits.
  void configureAll(bool) override {}
  void configureRecords(bool) override {}
  void configureSamples(bool) override {}
  void configureImmediateTriggers(bool) override {}
  void configureArbitration(bool) override {}
  void configureReadGrantTime(bool) override {}
  void configureWriteGrantTime(bool) override {}
  // Both prepare and reset go through clearAndDrain, so a new run and a reset leave the same
  // bookkeeping behind. The running flag is left as it was.
  void prepare() override { clearAndDrain(); }
  // initiate and abort only flip running_, which isRunning reports. Neither sends anything to the
  // block.
  void initiate() override { running_ = true; }
  void reset() override { clearAndDrain(); }
  void abort() override { running_ = false; }

  void setAcquisitionSettings(const AcquisitionSettings& settings) override;
  // Both setters copy the whole structure, so a later change to the caller's value has no effect
  // until the setter runs again.
  void setEngineSettings(const EngineSettings& settings) override { settings_ = settings; }
  void setTraits(const HardwareTraits& traits) override { traits_ = traits; }

  // Reads what the FIFO holds without waiting; true when a write-position marker was among it.
  bool decodeStatus();
  // Asks the block for its status and waits up to 1000 ms for the answer.
  void collectStatus();

  // These are plain reads of the counters, with no FIFO access.
  uint64_t recordsCompleted() const { return recordsCompleted_; }
  uint64_t oldestRecord() const { return oldestRecord_; }
  uint64_t statusFifoDepth() const { return statusFifoDepth_; }

 private:
  void apply(uint64_t type, uint64_t payload);
  // The ring slot of a record; refuses a ring that cannot hold it.
  uint64_t slotOf(uint64_t record) const;
  uint64_t firstValid(const RecordSlot& slot, uint64_t samples) const;
  uint64_t positionOf(uint64_t address, const RecordSlot& slot) const;
  int32_t stateOf(uint64_t record) const;
  void waitForTrigger(uint64_t record, int32_t timeoutMs);
  void clearAndDrain();
  // Reads `count` elements into the reused buffer.
  void readInto(size_t count, size_t* remaining);

  // The command interface is only declared in this header, so calls through it are made from the
  // implementation.
  CommandControlInterface* control_;
  HardwareTraits traits_{};
  EngineSettings settings_{};
  qvisl::Fifo<uint64_t>* fifo_;
  // The depth stays zero until setStatusFifoDepth is called.
  uint64_t statusFifoDepth_ = 0;
  PendingRequestQueue* pending_;
  RequestResultQueue* results_;
  RecordRing* ring_;
  TimestampStore* timestamps_;
  std::vector<uint64_t> buffer_;
  // Set only by initiate and cleared only by abort.
  bool running_ = false;
  bool recordInProgress_ = false;
  // Kept apart from running_, so a stopped run can still have its overflow state asked about.
  bool overflow_ = false;
  uint64_t oldestRecord_ = 0;
  uint64_t recordsCompleted_ = 0;
  // Holds the kind chosen through setWaitStrategy. Its default is whatever WaitStrategy
  // constructs.
  WaitStrategy wait_;
};

}  // namespace qvmrecacq
