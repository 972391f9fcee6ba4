// The six blocks of the default FPGA personality below the board's subsystem, each present only
// when the FPGA has it in a version we can drive.
#pragma once

namespace qvifw {
class InstructionTarget;
class ContextInterface;
}  // namespace qvifw

namespace moonriseScopeDefaultFpga {

class DatapathControlSubsystem;
class DecimationSubsystem;
class FetchChannelSelectSubsystem;
class FiltersSubsystem;
class TriggerSubsystem;
class ProbeCompensationSubsystem;

class MoonriseScopeDefaultFpgaResources {
 public:
  // The bus and the board context's map must outlive the resources.
  MoonriseScopeDefaultFpgaResources(qvifw::InstructionTarget* bus, qvifw::ContextInterface* boardContext);
  virtual ~MoonriseScopeDefaultFpgaResources();
  MoonriseScopeDefaultFpgaResources(const MoonriseScopeDefaultFpgaResources&) = delete;
  MoonriseScopeDefaultFpgaResources& operator=(const MoonriseScopeDefaultFpgaResources&) = delete;

  // Each throws kResourceNotFound when the FPGA lacks the block.
  DatapathControlSubsystem& getDatapathControlSubsystem();
  DecimationSubsystem& getDecimationSubsystem();
  FetchChannelSelectSubsystem& getFetchChannelSelectSubsystem();
  FiltersSubsystem& getFiltersSubsystem();
  TriggerSubsystem& getTriggerSubsystem();
  ProbeCompensationSubsystem& getProbeCompensationSubsystem();

 private:
  void release() noexcept;

  // Creation order; released in reverse.
  DatapathControlSubsystem* datapathControl_ = nullptr;
  DecimationSubsystem* decimation_ = nullptr;
  FetchChannelSelectSubsystem* fetchChannelSelect_ = nullptr;
  FiltersSubsystem* filters_ = nullptr;
  TriggerSubsystem* trigger_ = nullptr;
  ProbeCompensationSubsystem* probeCompensation_ = nullptr;
};

}  // namespace moonriseScopeDefaultFpga
