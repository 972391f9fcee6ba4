/*
 * Gives every constant vertex its value and its name in one member initializer list, value first
 * and name second, with an empty constructor body. The allowed-value lists keep the order written
 * here. The single values cover the default slope, the decimation limit, the auto-trigger waits in
 * seconds, the pipeline figures and three terminal names given as plain strings.
 */
#include "qvsdo/ConstantNodeGroup.h"

namespace qvsdo {

// Ground coupling, the video trigger and the flexible-resolution and DDC acquisitions are left
// out on purpose: the choice builders refuse them.
ConstantNodeGroup::ConstantNodeGroup()
    : allowedCouplings({kVerticalCouplingAc, kVerticalCouplingDc}, "Allowed Couplings"),
      allowedFetchRelativeTo({kFetchRelativeToStart, kFetchRelativeToPretrigger, kFetchRelativeToReadPointer,
                              kFetchRelativeToNow, kFetchRelativeToTrigger},
                             "Allowed FetchRelativeTo"),
      allowedFetchDataTypes(
          {kFetchDataTypeInt8, kFetchDataTypeInt16, kFetchDataTypeInt32, kFetchDataTypeDouble},
          "Allowed FetchDataType"),
      allowedTriggerTypes({kTriggerTypeImmediate, kTriggerTypeEdge, kTriggerTypeDigital,
                           kTriggerTypeHysteresis, kTriggerTypeSoftware, kTriggerTypeWindow},
                          "Allowed TriggerType"),
      allowedTriggerModifiers({kTriggerModifierNone, kTriggerModifierAutoTrigger},
                              "Allowed TriggerModifiers"),
      allowedAcquisitionTypes({kAcquisitionTypeNormal}, "Allowed AcquisitionTypes"),
      allowedCalSignals({kCalSignalDefault, kCalSignalAlternate}, "Allowed CalSignals"),
      defaultTriggerSlope(kTriggerSlopePositive, "Default Trigger Slope"),
      maximumAllowableDecimation(65535, "Maximum Allowable Decimation"),
      autoTriggerLongWaitTime(1.0, "Auto Trigger Long Wait Time (seconds)"),
      autoTriggerShortWaitTime(0.15, "Auto Trigger Short Wait Time (seconds)"),
      numberOfPipelinedStages(0, "Number of Piplelined Stages"),
      syncPulseTerminal("ExportedSyncPulse", "Sync Pulse Pulse Terminal"),
      startTriggerEventInTopography("ExportedStartTrigger", "Start Trigger Event In Topography"),
      referenceTriggerEventInTopography("ExportedReferenceTrigger", "Reference Trigger Event In Topography"),
      pipelineDelay(0.0, "Pipeline delay") {}

// Defaulted out of line. Members are destroyed in reverse declaration order, so pipelineDelay goes
// first and allowedCouplings last.
ConstantNodeGroup::~ConstantNodeGroup() = default;

}  // namespace qvsdo
