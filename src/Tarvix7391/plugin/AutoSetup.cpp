// Auto-setup of the generic implementation: a vertical range per channel from min/max
// measurements, then a trigger channel and a timing from the FFT frequency of that channel. Every
// step goes through the session's own operations, so a device changes the search by overriding them.
#include <Tarvix7391.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "platform/Time.h"
#include "plugin/AutoSetupChannelInfo.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/FetchAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"

namespace tarvixcommon {

namespace {

// Positive, so a warning rather than an error: the fallback records it and returns it only after
// all of its own writes succeeded.
constexpr ViStatus kWarningNoSignalFound = static_cast<ViStatus>(0x3FFA4004);
// Seconds each FetchMeasurement may wait. kAcquisitionWaitMs bounds each vertical search pass, and
// kSettlingMs is slept once after the first vertical configuration, before any acquisition.
constexpr ViReal64 kMeasurementTimeout = 2.0;
constexpr ViInt32 kAcquisitionWaitMs = 2000;
constexpr uint64_t kSettlingMs = 150;
// A disabled channel whose impedance differs from this value has its impedance reset before the
// search enables it.
constexpr ViReal64 kHighImpedance = 1000000.0;

// One acquisition of a vertical search cycle. A channel's minimum and maximum are the extremes
// over every pass of that cycle.
struct SearchPass {
  ViReal64 rate;
  ViInt32 points;
};
constexpr SearchPass kSearchPasses[] = {{10000.0, 150}, {11000.0, 165}, {11000000.0, 165000}};

// A range too large for the span is multiplied by 0.05, so 10 V becomes 0.5 V next cycle. A span
// that fits gets 10% headroom, so a span of 2 V gives a range of 2.2 V.
constexpr ViReal64 kRangeReduction = 0.05;
constexpr ViReal64 kRangeMargin = 1.1;
// A channel with a signal qualifies as trigger source when its peak-to-peak reaches this share of
// its final range, for example 0.22 V on a 2.2 V range.
constexpr ViReal64 kTriggerQualification = 0.1;
// The horizontal search starts at the highest rate with 16384 points, and each failed step divides
// the rate by 100.
constexpr ViInt32 kFirstSearchPoints = 16384;
constexpr ViReal64 kRateStep = 0.01;
// An FFT amplitude of 20% of the trigger channel's swing accepts a step. If even the best
// amplitude seen is under 5% of the swing, the fallback runs.
constexpr ViReal64 kAcceptedAmplitude = 0.2;
constexpr ViReal64 kUsableAmplitude = 0.05;
// The FFT frequency must also reach 1.5 bins (rate/points): at 1e6 S/s and 16384 points, that is
// about 91.6 Hz.
constexpr ViReal64 kFrequencyAcceptance = 1.5;
// The final rate is the frequency times 250, and the record spans four periods, so an unclamped
// rate gives 250 × 4 = 1000 points before table coercion.
constexpr ViReal64 kSamplesPerPeriod = 1000.0 * 0.25;
constexpr ViReal64 kPeriodsPerRecord = 4.0;
constexpr ViReal64 kReferencePosition = 50.0;
constexpr ViInt32 kFallbackPoints = 1000;
constexpr ViInt32 kOneRecord = 1;
constexpr ViInt32 kEdgeTrigger = 1;
constexpr ViInt32 kDcCoupling = 1;
constexpr ViInt32 kPositiveSlope = 1;

// The settings auto-setup writes itself; it takes no parameters, so a refusal is named by the
// setting's line (or attribute) alone, as the operations it calls name theirs while it runs.
constexpr int32_t kMessageInputImpedance = 3158;
constexpr int32_t kMessageMaxInputFrequency = 3159;

// A computed count or time as int32: out-of-range values are limited, NaN takes `nanValue`.
ViInt32 limitedInt32(double value, ViInt32 nanValue) {
  // NaN is tested first because both comparisons below are false for it, and converting it to an
  // integer would be undefined.
  if (std::isnan(value)) return nanValue;
  // The int32 limits convert exactly to double, so anything at or beyond them is clamped and the
  // truncating cast below always stays in range.
  if (value >= static_cast<double>(std::numeric_limits<ViInt32>::max()))
    return std::numeric_limits<ViInt32>::max();
  if (value <= static_cast<double>(std::numeric_limits<ViInt32>::min()))
    return std::numeric_limits<ViInt32>::min();
  return static_cast<ViInt32>(value);
}

// Milliseconds an acquisition of `points` at `rate` may take; RIS rates get longer.
ViInt32 waitLimitMs(ViReal64 rate, ViInt32 points, ViReal64 realTimeLimit) {
  // Example: 1000 points at 1e6 S/s in real time allow 1000 + 5000·1000/1e6 = 1005 ms. A rate of 0
  // gives an infinite or NaN time, which becomes the int32 maximum.
  const double perPoint = rate > realTimeLimit ? 400000.0 : 5000.0;
  const double base = rate > realTimeLimit ? 5000.0 : 1000.0;
  return limitedInt32(base + perPoint * static_cast<double>(points) / rate,
                      std::numeric_limits<ViInt32>::max());
}

// Reads a table's first and last value, which callers use as smallest and largest. An empty table
// answers kErrorInternal instead of reading index -1.
ViStatus firstAndLastReal(IviRangeTablePtr table, ViReal64* first, ViReal64* last) {
  ViInt32 entries = 0;
  ViStatus status = Ivi_GetRangeTableNumEntries(table, &entries);
  if (status < 0) return status;
  if (entries <= 0) return kErrorInternal;
  status = Ivi_GetViReal64EntryFromIndex(0, table, nullptr, nullptr, first, nullptr, nullptr);
  if (status < 0) return status;
  return Ivi_GetViReal64EntryFromIndex(entries - 1, table, nullptr, nullptr, last, nullptr, nullptr);
}

// The engine's entry queries of one value type.
template <class T>
struct EntryQueries;
// Lets entryFor call the matching FromValue/FromIndex pair for ViReal64 and ViInt32 tables.
template <>
struct EntryQueries<ViReal64> {
  static constexpr auto fromValue = Ivi_GetViReal64EntryFromValue;
  static constexpr auto fromIndex = Ivi_GetViReal64EntryFromIndex;
};
template <>
struct EntryQueries<ViInt32> {
  static constexpr auto fromValue = Ivi_GetViInt32EntryFromValue;
  static constexpr auto fromIndex = Ivi_GetViInt32EntryFromIndex;
};

// The table's entry for `value`; a value outside the table takes the nearer end (the search
// measures spans and ranges that may lie beyond it, as a clipped or attenuated signal does).
template <class T>
ViStatus entryFor(IviRangeTablePtr table, T value, T* coerced, ViInt32* index) {
  using Q = EntryQueries<T>;
  // Any failed value lookup falls through to the nearest-end logic. coerced and index may be null.
  if (Q::fromValue(value, table, nullptr, nullptr, coerced, index, nullptr, nullptr) >= 0) return 0;
  ViInt32 entries = 0;
  ViStatus status = Ivi_GetRangeTableNumEntries(table, &entries);
  if (status < 0) return status;
  if (entries <= 0) return kErrorInternal;
  T lowest = 0;
  status = Q::fromIndex(0, table, &lowest, nullptr, nullptr, nullptr, nullptr);
  if (status < 0) return status;
  // Only the first entry is compared: a value below it takes entry 0, and anything else takes the
  // last entry. So 50 V in a table ending at 10 V coerces to 10 V.
  const ViInt32 nearest = value < lowest ? 0 : entries - 1;
  if (index != nullptr) *index = nearest;
  return Q::fromIndex(nearest, table, nullptr, nullptr, coerced, nullptr, nullptr);
}

// The name of channel `index` (0-based).
ViStatus channelName(ViSession vi, ViInt32 index, ViConstString* name) {
  // Engine channel strings are counted from 1, so index 0 asks for the first channel.
  return Ivi_GetNthChannelString(vi, index + 1, name);
}

}  // namespace

// Probe attenuations are read before anything changes, because the vertical search scales ranges
// with them. The vertical step must precede the horizontal one, which consumes its trigger
// channel, level and peak-to-peak.
ViStatus cTarvixBasicImpl::AutoSetup(ViSession vi) {
  const CallerNames names{kLinesAlone};
  // A negative channel count allocates empty arrays. The () zero-fills peakToPeak and the
  // attenuations.
  const size_t count = channelCount_ > 0 ? static_cast<size_t>(channelCount_) : 0;
  std::unique_ptr<ViReal64[]> peakToPeak(new (std::nothrow) ViReal64[count]());
  std::unique_ptr<ViReal64[]> probeAttenuations(new (std::nothrow) ViReal64[count]());
  if (!peakToPeak || !probeAttenuations) return recordWithElaboration(vi, kErrorOutOfMemory, 3053);

  // The lock's status enters the chain first, so nothing runs when locking failed. Abort then
  // stops any acquisition in flight before settings change.
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status()) || !chain.add(Abort(vi))) return chain.result();
  for (ViInt32 i = 0; i < channelCount_; ++i) {
    ViConstString name = nullptr;
    if (!chain.add(channelName(vi, i, &name)) ||
        !chain.add(GetAttributeViReal64(vi, name, TARVIX_ATTR_PROBE_ATTENUATION, &probeAttenuations[i]))) {
      return chain.result();
    }
  }
  ViInt32 triggerChannel = -1;
  ViReal64 triggerLevel = 0.0;
  if (!chain.add(PrepareAutoSetup(vi)) ||
      !chain.add(
          AutoSetupVertical(vi, &triggerChannel, &triggerLevel, peakToPeak.get(), probeAttenuations.get())) ||
      !chain.add(AutoSetupHorizontal(vi, triggerChannel, triggerLevel, peakToPeak.get()))) {
    return chain.result();
  }
  // Measurement statistics are cleared after the new setup, from the last channel down. The first
  // failure ends the loop and the chain's result is returned.
  for (ViInt32 i = channelCount_ - 1; i >= 0; --i) {
    ViConstString name = nullptr;
    if (!chain.add(channelName(vi, i, &name)) ||
        !chain.add(ClearWaveformMeasurementStats(vi, name, TARVIX_VAL_ALL_MEASUREMENTS))) {
      break;
    }
  }
  return chain.result();
}

// Steps run in order until one fails. The records attribute is invalidated before the write, so a
// cached value of 1 does not keep the write of 1 from reaching the device.
ViStatus cTarvixBasicImpl::PrepareAutoSetup(ViSession vi) {
  StatusChain chain;
  constexpr ViConstString kNoSource = "VAL_NO_SOURCE";
  chain.add(ConfigureAcquisition(vi, 0)) && chain.add(ExportSignal(vi, 1, kNoSource)) &&
      chain.add(ConfigureClock(vi, kNoSource, kNoSource, kNoSource, 0)) &&
      chain.add(ConfigureTriggerImmediate(vi)) &&
      chain.add(Ivi_InvalidateAttribute(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS)) &&
      chain.add(writeNamed(vi, TARVIX_ATTR_HORZ_NUM_RECORDS, kMessageNumberOfRecords, 0, [&] {
        return Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, 1);
      }));
  return chain.result();
}

// records must hold channelCount_ entries. Only an impedance exactly equal to
// GetHighInputImpedance() takes the high-impedance tables. Any other impedance needs the second
// table pair and fails without it.
ViStatus cTarvixBasicImpl::GetAutoSetupChannelInfo(ViSession vi, tAutoSetupChannelInfo* records) {
  if (records == nullptr) return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, 2);
  StatusChain chain;
  const ViReal64 highImpedance = GetHighInputImpedance();
  for (ViInt32 i = 0; i < channelCount_; ++i) {
    tAutoSetupChannelInfo& record = records[i];
    ViConstString name = nullptr;
    if (!chain.add(channelName(vi, i, &name)) ||
        !chain.add(
            Ivi_GetAttributeViReal64(vi, name, TARVIX_ATTR_INPUT_IMPEDANCE, 0, &record.inputImpedance)) ||
        !chain.add(Ivi_GetAttributeViInt32(vi, name, TARVIX_ATTR_VERTICAL_COUPLING, 0, &record.coupling)) ||
        !chain.add(Ivi_GetAttributeViBoolean(vi, name, TARVIX_ATTR_CHANNEL_ENABLED, 0, &record.enabled))) {
      return chain.result();
    }
    if (record.inputImpedance == highImpedance) {
      record.rangeTable = highImpedanceRanges_;
      record.thresholdTable = highImpedanceThresholds_;
    } else {
      if (otherImpedanceRanges_ == nullptr || otherImpedanceThresholds_ == nullptr) {
        return recordWithElaboration(vi, kErrorInternal, 3054);
      }
      record.rangeTable = otherImpedanceRanges_;
      record.thresholdTable = otherImpedanceThresholds_;
    }
  }
  return chain.result();
}

// Each channel starts at its largest range. Each cycle measures min and max over the three passes
// and shrinks a too-coarse range 20-fold until the span fits or the smallest range is passed.
// Afterwards the ranges are coerced to the tables and a trigger channel is chosen.
ViStatus cTarvixBasicImpl::AutoSetupVertical(ViSession vi, ViInt32* triggerChannel, ViReal64* triggerLevel,
                                             ViReal64* peakToPeak, ViReal64* probeAttenuations) {
  if (triggerChannel == nullptr || triggerLevel == nullptr ||
      (channelCount_ > 0 && (peakToPeak == nullptr || probeAttenuations == nullptr))) {
    return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain);
  }
  // count sizes the allocation and n bounds the loops; both are 0 for a negative channel count.
  const size_t count = channelCount_ > 0 ? static_cast<size_t>(channelCount_) : 0;
  std::unique_ptr<tAutoSetupChannelInfo[]> records(new (std::nothrow) tAutoSetupChannelInfo[count]);
  if (!records) return recordWithElaboration(vi, kErrorOutOfMemory, 3054);
  const ViInt32 n = channelCount_ > 0 ? channelCount_ : 0;

  StatusChain chain;
  ViBoolean ris = 0;
  if (!chain.add(GetAutoSetupChannelInfo(vi, records.get())) ||
      !chain.add(Ivi_GetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE, 0, &ris))) {
    return chain.result();
  }
  for (ViInt32 i = 0; i < n; ++i) {
    tAutoSetupChannelInfo& r = records[i];
    ViConstString name = nullptr;
    ViReal64 first = 0.0;
    ViReal64 last = 0.0;
    if (!chain.add(channelName(vi, i, &name)) || !chain.add(firstAndLastReal(r.rangeTable, &first, &last))) {
      return chain.result();
    }
    r.probeAttenuation = probeAttenuations[i];
    // Table values are at the input and ranges at the probe tip, so both ends are multiplied by
    // the attenuation. A table from 0.01 to 10 with a 10x probe gives 0.1 to 100 V.
    r.largestRange = r.currentRange = last * r.probeAttenuation;
    r.smallestRange = first * r.probeAttenuation;
    // A disabled channel is enabled for the search. If its impedance differs from kHighImpedance,
    // it is reset first and then uses the high-impedance tables.
    if (r.enabled == 0) {
      if (r.inputImpedance != kHighImpedance) {
        if (!chain.add(writeNamed(vi, TARVIX_ATTR_INPUT_IMPEDANCE, kMessageInputImpedance, 0,
                                  [&] { return ResetAttribute(vi, name, TARVIX_ATTR_INPUT_IMPEDANCE); }))) {
          return chain.result();
        }
        r.inputImpedance = GetHighInputImpedance();
        r.rangeTable = highImpedanceRanges_;
        r.thresholdTable = highImpedanceThresholds_;
      }
      r.enabled = 1;
    }
    if (!chain.add(
            ConfigureVertical(vi, name, r.currentRange, 0.0, r.coupling, r.probeAttenuation, r.enabled)) ||
        !chain.add(writeNamed(vi, TARVIX_ATTR_MAX_INPUT_FREQUENCY, kMessageMaxInputFrequency, 0,
                              [&] {
                                return SetAttributeViReal64(vi, name, TARVIX_ATTR_MAX_INPUT_FREQUENCY,
                                                            ris != 0 ? -1.0 : 0.0);
                              })) ||
        !chain.add(ClearWaveformProcessing(vi, name))) {
      return chain.result();
    }
    // Every channel starts undone; only the decision loop below marks one done.
    r.done = 0;
  }
  qvapal_sleepMs(kSettlingMs);

  const auto allDone = [&] {
    for (ViInt32 i = 0; i < n; ++i)
      if (records[i].done == 0) return false;
    return true;
  };
  // The last cycle's decisions end the search; no further acquisition runs for channels all done.
  while (!allDone()) {
    for (ViInt32 i = 0; i < n; ++i) {
      tAutoSetupChannelInfo& r = records[i];
      ViConstString name = nullptr;
      if (r.done != 0) continue;
      if (!chain.add(channelName(vi, i, &name)) ||
          !chain.add(
              ConfigureVertical(vi, name, r.currentRange, 0.0, r.coupling, r.probeAttenuation, r.enabled))) {
        return chain.result();
      }
    }
    bool firstPass = true;
    // Each pass sets the timing and acquires once for all channels; channels already done are not
    // measured.
    for (const SearchPass& pass : kSearchPasses) {
      if (!chain.add(ConfigureHorizontalRate(vi, pass.rate, pass.points, 0.0)) ||
          !chain.add(InitiateAcquisition(vi)) ||
          !chain.add(WaitForAcquisitionToFinish(vi, kAcquisitionWaitMs))) {
        return chain.result();
      }
      for (ViInt32 i = 0; i < n; ++i) {
        tAutoSetupChannelInfo& r = records[i];
        if (r.done != 0) continue;
        ViConstString name = nullptr;
        ViReal64 minimum = 0.0;
        ViReal64 maximum = 0.0;
        if (!chain.add(channelName(vi, i, &name)) ||
            !chain.add(FetchMeasurement(vi, name, kMeasurementTimeout, TARVIX_VAL_VOLTAGE_MIN, &minimum)) ||
            !chain.add(FetchMeasurement(vi, name, kMeasurementTimeout, TARVIX_VAL_VOLTAGE_MAX, &maximum))) {
          return chain.result();
        }
        // firstPass overwrites extremes left from an earlier cycle, so each cycle judges only its
        // own three passes.
        if (firstPass || minimum < r.minimumVoltage) r.minimumVoltage = minimum;
        if (firstPass || maximum > r.maximumVoltage) r.maximumVoltage = maximum;
      }
      firstPass = false;
    }
    for (ViInt32 i = 0; i < n; ++i) {
      tAutoSetupChannelInfo& r = records[i];
      if (r.done != 0) continue;
      // The span is symmetric about 0 V: a minimum of -0.3 V and a maximum of 1.2 V give 2 × 1.2 =
      // 2.4 V.
      const ViReal64 span = 2.0 * std::fmax(std::fabs(r.maximumVoltage), std::fabs(r.minimumVoltage));
      ViInt32 index = 0;
      ViReal64 fraction = 0.0;
      // The threshold fraction sits at the same index in the threshold table as the span's entry
      // in the range table.
      if (!chain.add(entryFor<ViReal64>(r.rangeTable, span, nullptr, &index)) ||
          !chain.add(Ivi_GetViReal64EntryFromIndex(index, r.thresholdTable, nullptr, nullptr, &fraction,
                                                   nullptr, nullptr))) {
        return chain.result();
      }
      // Example: range 10 V, fraction 0.1, span 0.4 V gives 0.4 < 1, so the next range is 0.5 V.
      // If that would drop below the smallest range, the channel stops at its largest range with
      // no signal.
      if (span < r.currentRange * fraction) {
        const ViReal64 next = r.currentRange * kRangeReduction;
        // A smallest range of 0 or below would let the range shrink for ever.
        if (next < r.smallestRange || !(next > 0.0)) {
          r.currentRange = r.largestRange;
          r.triggerLevel = 0.0;
          r.signalFound = 0;
          r.done = 1;
        } else {
          r.currentRange = next;
        }
      } else {
        // The span fits, so the range gets headroom and the trigger level is the midpoint of the
        // extremes.
        r.currentRange = span * kRangeMargin;
        r.triggerLevel = (r.minimumVoltage + r.maximumVoltage) / 2.0;
        r.signalFound = 1;
        r.done = 1;
      }
    }
  }

  // Channels without a signal take the range of the lowest-index channel that found one; if none
  // found one, all keep their own.
  for (ViInt32 i = 0; i < n; ++i) {
    if (records[i].signalFound == 0) continue;
    for (ViInt32 j = 0; j < n; ++j)
      if (records[j].signalFound == 0) records[j].currentRange = records[i].currentRange;
    break;
  }
  // Each range is divided back to input volts, coerced to a table entry and reapplied. For
  // example, 2.2 V with a 10x probe looks up 0.22 V. The peak-to-peak values come from the last
  // cycle that measured each channel.
  for (ViInt32 i = 0; i < n; ++i) {
    tAutoSetupChannelInfo& r = records[i];
    peakToPeak[i] = r.maximumVoltage - r.minimumVoltage;
    ViReal64 coerced = 0.0;
    ViConstString name = nullptr;
    if (!chain.add(
            entryFor<ViReal64>(r.rangeTable, r.currentRange / r.probeAttenuation, &coerced, nullptr))) {
      return chain.result();
    }
    r.currentRange = coerced * r.probeAttenuation;
    if (!chain.add(channelName(vi, i, &name)) ||
        !chain.add(
            ConfigureVertical(vi, name, r.currentRange, 0.0, r.coupling, r.probeAttenuation, r.enabled))) {
      return chain.result();
    }
  }
  *triggerChannel = -1;
  // The loop runs from last to first and overwrites, so the lowest-index qualifying channel
  // becomes the trigger source.
  for (ViInt32 i = n - 1; i >= 0; --i) {
    tAutoSetupChannelInfo& r = records[i];
    if (r.signalFound != 0 && r.maximumVoltage - r.minimumVoltage >= kTriggerQualification * r.currentRange) {
      r.triggerLevel = (r.minimumVoltage + r.maximumVoltage) / 2.0;
      *triggerChannel = i;
    }
  }
  // With no qualifying channel, triggerChannel stays -1 and triggerLevel is not written.
  if (*triggerChannel >= 0) *triggerLevel = records[*triggerChannel].triggerLevel;
  return chain.result();
}

// Without RIS the rate ceiling is the real-time limit; with RIS, averages and method are set
// first. Rates fall 100-fold from the ceiling until an FFT result is accepted. The final rate and
// points come from that frequency, and the trigger goes on the channel. The fallback gives fixed
// timing, immediate trigger, every channel enabled and a warning.
ViStatus cTarvixBasicImpl::AutoSetupHorizontal(ViSession vi, ViInt32 triggerChannel, ViReal64 triggerLevel,
                                               const ViReal64* peakToPeak) {
  StatusChain chain;
  ViBoolean ris = 0;
  ViReal64 realTimeLimit = 0.0;
  ViReal64 lowestRate = 0.0;
  ViReal64 highestRate = 0.0;
  ViInt32 lengths = 0;
  ViInt32 shortest = 0;
  ViInt32 longest = 0;
  if (!chain.add(Ivi_GetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_RIS_IN_AUTO_SETUP_ENABLE, 0, &ris)) ||
      !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE, 0,
                                          &realTimeLimit)) ||
      !chain.add(firstAndLastReal(sampleRates_, &lowestRate, &highestRate)) ||
      !chain.add(Ivi_GetRangeTableNumEntries(recordLengths_, &lengths)) ||
      !chain.add(
          Ivi_GetViInt32EntryFromIndex(0, recordLengths_, nullptr, nullptr, &shortest, nullptr, nullptr)) ||
      !chain.add(Ivi_GetViInt32EntryFromIndex(lengths - 1, recordLengths_, nullptr, nullptr, &longest,
                                              nullptr, nullptr))) {
    return chain.result();
  }
  const ViBoolean enforceRealTime = ris != 0 ? 0 : 1;
  if (ris == 0) {
    highestRate = realTimeLimit;
  } else if (!chain.add(writeNamed(
                 vi, TARVIX_ATTR_RIS_NUM_AVERAGES, kNamedByAttribute, 0,
                 [&] { return Ivi_SetAttributeViInt32(vi, nullptr, TARVIX_ATTR_RIS_NUM_AVERAGES, 0, 4); })) ||
             !chain.add(writeNamed(vi, TARVIX_ATTR_RIS_METHOD, kNamedByAttribute, 0, [&] {
               return Ivi_SetAttributeViInt32(vi, nullptr, TARVIX_ATTR_RIS_METHOD, 0, 1);
             }))) {
    return chain.result();
  }

  // Runs an acquisition of `points` and waits for them; the wait's error and first warning are recorded.
  const auto acquire = [&](ViReal64 rate, ViInt32 points, ViBoolean* done) {
    if (!chain.add(InitiateAcquisition(vi))) return false;
    const ViStatus waited = waitForAcquiredPoints(vi, waitLimitMs(rate, points, realTimeLimit), points, done);
    // A warning is recorded only while the chain still holds 0, so an earlier warning is not
    // replaced.
    if (waited < 0 || (waited > 0 && chain.result() == 0)) recordStatus(vi, waited);
    return chain.add(waited);
  };
  const auto fallback = [&]() -> ViStatus {
    if (!chain.add(ConfigureHorizontalTiming(vi, realTimeLimit, kFallbackPoints, kReferencePosition,
                                             kOneRecord, 1)) ||
        !chain.add(ConfigureTriggerImmediate(vi))) {
      return chain.result();
    }
    for (ViInt32 i = channelCount_ - 1; i >= 0; --i) {
      ViConstString name = nullptr;
      if (!chain.add(channelName(vi, i, &name)) ||
          !chain.add(writeNamed(vi, TARVIX_ATTR_CHANNEL_ENABLED, kMessageChannelEnabled, 0, [&] {
            return Ivi_SetAttributeViBoolean(vi, name, TARVIX_ATTR_CHANNEL_ENABLED, 0, 1);
          }))) {
        return chain.result();
      }
    }
    // A failure while enabling channels is returned instead of the no-signal warning.
    if (chain.result() != 0) return chain.result();
    recordStatus(vi, kWarningNoSignalFound);
    return kWarningNoSignalFound;
  };

  // A trigger channel of -1 from the vertical search, or an index out of range, skips the
  // frequency search entirely.
  if (triggerChannel < 0 || triggerChannel >= channelCount_ || peakToPeak == nullptr) return fallback();
  ViConstString channel = nullptr;
  if (!chain.add(channelName(vi, triggerChannel, &channel))) return chain.result();
  const ViReal64 swing = peakToPeak[triggerChannel];

  ViInt32 points = kFirstSearchPoints;
  ViReal64 rate = highestRate;
  ViReal64 bestAmplitude = 0.0;
  ViReal64 bestFrequency = 0.0;
  bool accepted = false;
  ViReal64 frequency = 0.0;
  // A lowest rate of 0 or below must not keep the search going for ever.
  while (rate >= lowestRate && rate > 0.0) {
    if (!chain.add(
            ConfigureHorizontalTiming(vi, rate, points, kReferencePosition, kOneRecord, enforceRealTime)) ||
        (rate > realTimeLimit && !chain.add(AutoSetupTrigger(vi, channel, triggerLevel)))) {
      return chain.result();
    }
    ViBoolean done = 0;
    if (!acquire(rate, points, &done)) return chain.result();
    ViReal64 amplitude = 0.0;
    frequency = 0.0;
    // An acquisition that did not finish is completed and leaves the frequency at 0, which can
    // never pass the bin test since the rate and points are positive.
    if (done == 0) {
      if (!chain.add(CompleteAcquisition(vi))) return chain.result();
    } else if (!chain.add(FetchMeasurement(vi, channel, kMeasurementTimeout, TARVIX_VAL_FFT_FREQUENCY,
                                           &frequency)) ||
               !chain.add(FetchMeasurement(vi, channel, kMeasurementTimeout, TARVIX_VAL_FFT_AMPLITUDE,
                                           &amplitude))) {
      return chain.result();
    }
    if (amplitude >= kAcceptedAmplitude * swing &&
        frequency >= kFrequencyAcceptance * rate / static_cast<ViReal64>(points)) {
      accepted = true;
      break;
    }
    // A new best is kept only when it more than doubles the old one; the first positive amplitude
    // always replaces the starting 0.
    if (amplitude > 2.0 * bestAmplitude) {
      bestAmplitude = amplitude;
      bestFrequency = frequency;
    }
    // For example, 1e9 → 1e7 → 1e5 S/s, until the rate drops below the lowest one.
    rate *= kRateStep;
  }
  if (!accepted) {
    if (kUsableAmplitude * swing > bestAmplitude) return fallback();
    frequency = bestFrequency;
  }

  // Example: 2 kHz gives 500 kS/s, which is clamped and coerced. Then 500000 × 4 / 2000 = 1000
  // points, before coercion to the length table.
  rate = frequency * kSamplesPerPeriod;
  // NaN counts as below: the comparisons are written so that it takes the limit.
  if (!(frequency >= 1.0)) frequency = 1.0;
  if (!(rate >= lowestRate)) rate = lowestRate;
  if (rate > highestRate) rate = highestRate;
  if (!chain.add(entryFor<ViReal64>(sampleRates_, rate, &rate, nullptr))) return chain.result();
  // A NaN or infinite quotient becomes the shortest or largest length and is then clamped to the
  // table ends.
  points = limitedInt32(rate * kPeriodsPerRecord / frequency, shortest);
  if (points < shortest) points = shortest;
  if (points > longest) points = longest;
  if (!chain.add(entryFor<ViInt32>(recordLengths_, points, &points, nullptr)) ||
      !chain.add(
          ConfigureHorizontalTiming(vi, rate, points, kReferencePosition, kOneRecord, enforceRealTime)) ||
      !chain.add(AutoSetupTrigger(vi, channel, triggerLevel))) {
    return chain.result();
  }
  ViBoolean done = 0;
  if (!acquire(rate, points, &done)) return chain.result();
  // If the final acquisition finished, the trigger is configured again. Otherwise the acquisition
  // is completed and the trigger made immediate, and a RIS rate then falls back.
  if (done != 0) {
    chain.add(AutoSetupTrigger(vi, channel, triggerLevel));
    return chain.result();
  }
  if (!chain.add(CompleteAcquisition(vi)) || !chain.add(ConfigureTriggerImmediate(vi))) return chain.result();
  if (rate <= realTimeLimit) return chain.result();
  return fallback();
}

ViStatus cTarvixBasicImpl::AutoSetupTrigger(ViSession vi, ViConstString channel, ViReal64 level) {
  StatusChain chain;
  chain.add(ConfigureTriggerSource(vi, channel, kEdgeTrigger, 0.0, 0.0)) &&
      chain.add(ConfigureEdgeTrigger(vi, level, kDcCoupling, kPositiveSlope));
  return chain.result();
}

}  // namespace tarvixcommon
