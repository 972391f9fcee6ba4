// Talks to the FPGA's acquisition block: keeps the desired and the written settings, writes them
// in six register groups, issues commands and fetch requests, and reads the block's traits.
#pragma once

#include "qvmrecacq/CommandControlInterface.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
struct WriteInstruction;
}  // namespace qvifw

namespace qvmrecacq {

class CommandControl : public CommandControlInterface {
 public:
  // Neither is owned. The caller throws a negative status afterwards.
  CommandControl(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus,
                 nQVAPALS100::tStatus& status);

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
  void reset(nQVAPALS100::tStatus& status) override;
  void abort(nQVAPALS100::tStatus& status) override;
  void requestStatus(nQVAPALS100::tStatus& status) override;
  void writeFetchRequest(const FetchRequestRecord& request, nQVAPALS100::tStatus& status) override;
  void readOverflowFlag(bool* overflow, nQVAPALS100::tStatus& status) override;
  void readStatusBit2(bool* bit2, nQVAPALS100::tStatus& status) override;

  // The desired settings as the next group writes will send them.
  const EngineSettings& desiredSettings() const { return desired_; }

 private:
  enum Group {
    kRecordGroup,
    kSampleGroup,
    kImmediateTriggerGroup,
    kArbitrationGroup,
    kReadGrantGroup,
    kWriteGrantGroup,
    kGroupCount
  };

  void checkBlockIdentity(nQVAPALS100::tStatus& status);
  void initialise(nQVAPALS100::tStatus& status);
  void readAllTraits(nQVAPALS100::tStatus& status);
  void validateTraits(int mode, nQVAPALS100::tStatus& status) const;
  bool computeDefaultSettings(EngineSettings& settings) const;
  bool groupUnchanged(Group group) const;
  void adoptGroup(Group group);
  // Sends one group's batch unless it is written and unchanged (and not forced).
  void writeGroup(Group group, const qvifw::WriteInstruction* instructions, uint64_t count, bool force,
                  nQVAPALS100::tStatus& status);
  void command(uint64_t word, nQVAPALS100::tStatus& status);
  bool readStatusBit(unsigned bit, bool* out, nQVAPALS100::tStatus& status);

  qvifw::ContextInterface* context_;
  qvifw::InstructionTarget* bus_;
  HardwareTraits traits_{};
  EngineSettings desired_{};
  EngineSettings written_{};
  bool marks_[kGroupCount] = {};
  bool waitForCompletion_ = true;
};

}  // namespace qvmrecacq
