/*
 * Implements the board's two sample-clock timebase adjustments on top of the commit interface,
 * calibration data and device capabilities it is given. A fine adjustment checks the clock
 * configuration and turns the requested seconds into a phase DAC code. It then stores the running
 * total in the board and, when that total changed, restarts interleaving correction and
 * resynchronizes the JESD link. A coarse adjustment steps the clock chip's digital delay and
 * resynchronizes the link. Both report the change actually made through the optional outputs by
 * way of report.
 */
#include "qvHsaiGroupBSync/GroupBAdjustmentPrimitive.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvMoonriseCalData/iHsaiCalData.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"

namespace qvHsaiGroupBSync {

namespace {

constexpr const char* kFile = "qvHsaiGroupBSync/GroupBAdjustmentPrimitive";
constexpr uint32_t kSettlingWaitMs = 1000;

// Copies one value into whichever outputs are non-null and clears the flag, so callers may pass
// null for any result they do not want.
template <class T>
void report(T value, T* first, T* second, bool* flag) {
  if (first != nullptr) *first = value;
  if (second != nullptr) *second = value;
  if (flag != nullptr) *flag = false;
}

}  // namespace

GroupBAdjustmentPrimitive::GroupBAdjustmentPrimitive(qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
                                                     const hsaiCommon::iHsaiCalData& calData,
                                                     const hsaiGroupB::GroupBDevCaps& devCaps)
    : commit_(commit), calData_(calData), devCaps_(devCaps) {}

GroupBAdjustmentPrimitive::~GroupBAdjustmentPrimitive() = default;

void GroupBAdjustmentPrimitive::adjustFine(double seconds, bool absolute, double* firstResult,
                                           double* secondResult, bool* flag) {
  int32_t referenceClockSource = 0;
  int32_t sampleClockType = 0;
  bool configured = false;
  // The clock configuration is read and checked before the DAC code is computed or written.
  commit_.readClockConfiguration(referenceClockSource, sampleClockType, configured);
  hsaiGroupB::checkPhaseDacClockConfiguration(referenceClockSource, sampleClockType, configured);

  // Relative requests build on the stored total. With 5 ps stored, base is 5 ps and the new total
  // is 5 ps plus what the DAC achieved. Absolute requests start from zero.
  const double base = absolute ? 0.0 : commit_.readStoredAdjustment();
  double achieved = 0.0;
  // The calibration data picks the code and reports through achieved how much shift that code
  // really gives, which can differ from the request.
  const uint32_t code =
      calData_.getPhaseDacCode(base, seconds, devCaps_.getPhaseAdjustmentPeriod(), &achieved);
  commit_.setPhaseDacCode(static_cast<uint16_t>(code),
                          static_cast<uint32_t>(devCaps_.getPhaseDacSettlingTime()), true);
  const double total = base + achieved;
  const double previous = commit_.readStoredAdjustment();
  commit_.writeStoredAdjustment(total);
  // A NaN on either side counts as a change.
  if (total != previous) {
    commit_.restartInterleavingCorrection(kSettlingWaitMs);
    commit_.resynchronizeJesdLink();
  }
  // Callers get achieved, the change made by this call, not the stored total.
  report(achieved, firstResult, secondResult, flag);
}

void GroupBAdjustmentPrimitive::adjustCoarse(int32_t steps, bool absolute, int32_t* firstResult,
                                             int32_t* secondResult, bool* flag) {
  // Zero returns before the absolute check, so even an absolute request of 0 succeeds and touches
  // no hardware.
  if (steps == 0) {
    report(0, firstResult, secondResult, flag);
    return;
  }
  if (absolute) {
    qverr_raise(
        qvapalerr_featureUnsupported, "nQVAPALS100_tStatus_kFeatureUnsupported", kFile, 95,
        [](qverr_JsonCursor& cursor) {
          cursor.addElaborationText("Absolute coarse sample clock timebase adjustments not supported.");
        });
  }
  // The clock chip counts in 16 bits: -1 step on this model is 65534 chip steps.
  const uint16_t chipSteps = static_cast<uint16_t>(static_cast<uint16_t>(devCaps_.coarseStepMultiplier) *
                                                   static_cast<uint16_t>(steps));
  commit_.stepDigitalDelay(chipSteps);
  commit_.resynchronizeJesdLink();
  report(steps, firstResult, secondResult, flag);
}

}  // namespace qvHsaiGroupBSync
