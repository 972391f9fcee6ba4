// The scope expert's constant vertices: the allowed values of the enumerated attributes, in the
// order the choice builders search and report them, and fixed numbers and terminal names.
#pragma once

#include <cstdint>
#include <string>

#include "midt/ValueNodes.h"

namespace qvsdo {

class ConstantNodeGroup {
 public:
  ConstantNodeGroup();
  ConstantNodeGroup(const ConstantNodeGroup&) = delete;
  ConstantNodeGroup& operator=(const ConstantNodeGroup&) = delete;
  ~ConstantNodeGroup();

  midt::ConstNode<midt::types::VerticalCouplingVector> allowedCouplings;
  midt::ConstNode<midt::types::FetchRelativeToVector> allowedFetchRelativeTo;
  midt::ConstNode<midt::types::FetchDataTypeVector> allowedFetchDataTypes;
  midt::ConstNode<midt::types::TriggerTypeVector> allowedTriggerTypes;
  midt::ConstNode<midt::types::TriggerModifierVector> allowedTriggerModifiers;
  midt::ConstNode<midt::types::AcquisitionTypeVector> allowedAcquisitionTypes;
  midt::ConstNode<midt::types::CalSignalVector> allowedCalSignals;
  midt::ConstNode<TriggerSlope> defaultTriggerSlope;
  midt::ConstNode<int32_t> maximumAllowableDecimation;
  midt::ConstNode<double> autoTriggerLongWaitTime;   // seconds
  midt::ConstNode<double> autoTriggerShortWaitTime;  // seconds
  midt::ConstNode<uint32_t> numberOfPipelinedStages;
  midt::ConstNode<std::string> syncPulseTerminal;
  midt::ConstNode<std::string> startTriggerEventInTopography;
  midt::ConstNode<std::string> referenceTriggerEventInTopography;
  midt::ConstNode<double> pipelineDelay;  // seconds
};

}  // namespace qvsdo
