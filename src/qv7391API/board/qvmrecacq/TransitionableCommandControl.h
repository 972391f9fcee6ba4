// Turns the engine's transitions into command-control calls and passes every command-control
// operation through unchanged.
#pragma once

#include "qvmrecacq/CommandControlInterface.h"
#include "qvmrecacq/StateInterfaces.h"

namespace qvmrecacq {

// Usable both as a command-control, so calls can pass through it, and as a transitionable, so a
// StateManager can list it.
class TransitionableCommandControl : public CommandControlInterface, public TransitionableInterface {
 public:
  // Not owned.
  explicit TransitionableCommandControl(CommandControlInterface* control) : control_(control) {}

  void getTraits(HardwareTraits& traits, nQVAPALS100::tStatus& status, bool refresh) override;
  void readMemoryTraits(nQVAPALS100::tStatus& status) override;
  void readSampleTraits(nQVAPALS100::tStatus& status) override;
  void setAcquisitionSettings(const AcquisitionSettings& settings, nQVAPALS100::tStatus& status) override;
  void setRecordSettings(const RecordSettings& settings, nQVAPALS100::tStatus& status) override;
  void setSampleSettings(const SampleSettings& settings, nQVAPALS100::tStatus& status) override;
  void setImmediateTriggerSettings(const ImmediateTriggerSettings& settings,
                                   nQVAPALS100::tStatus& status) override;
  void setArbitrationSettings(const ArbitrationSettings& settings, nQVAPALS100::tStatus& status) override;
  void setReadGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) override;
  void setWriteGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) override;
  void invalidateSampleSettings(nQVAPALS100::tStatus& status) override;
  void writeAll(nQVAPALS100::tStatus& status, bool force) override;
  void writeRecordSettings(nQVAPALS100::tStatus& status, bool force) override;
  void writeSampleSettings(nQVAPALS100::tStatus& status, bool force) override;
  void writeImmediateTriggerSettings(nQVAPALS100::tStatus& status, bool force) override;
  void writeArbitrationSettings(nQVAPALS100::tStatus& status, bool force) override;
  void writeReadGrantTime(nQVAPALS100::tStatus& status, bool force) override;
  void writeWriteGrantTime(nQVAPALS100::tStatus& status, bool force) override;
  void start(nQVAPALS100::tStatus& status) override;
  // reset and abort exist twice: these status forms pass through, while the no-argument forms
  // below throw on error.
  void reset(nQVAPALS100::tStatus& status) override;
  void abort(nQVAPALS100::tStatus& status) override;
  void requestStatus(nQVAPALS100::tStatus& status) override;
  void writeFetchRequest(const FetchRequestRecord& request, nQVAPALS100::tStatus& status) override;
  void readOverflowFlag(bool* overflow, nQVAPALS100::tStatus& status) override;
  void readStatusBit2(bool* bit2, nQVAPALS100::tStatus& status) override;

  // Transitions: each makes one command-control call and throws on an error status.
  void configureAll(bool force) override;
  void configureRecords(bool force) override;
  void configureSamples(bool force) override;
  void configureImmediateTriggers(bool force) override;
  void configureArbitration(bool force) override;
  void configureReadGrantTime(bool force) override;
  void configureWriteGrantTime(bool force) override;
  // prepare makes no command-control call.
  void prepare() override {}
  void initiate() override;
  void reset() override;
  void abort() override;

 private:
  // Must be non-null and outlive this object; all methods but prepare dereference it without a
  // check.
  CommandControlInterface* control_;
};

}  // namespace qvmrecacq
