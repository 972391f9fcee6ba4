/*
 * Drives a simulated device through the library's C session functions: open, set both channels
 * plus the timing, trigger and fetch format, commit, read back the coerced values, initiate, fetch
 * one record per channel and close. Calls wraps each function with a fresh owned status and
 * records its name, code and any JSON description in the report. It skips later calls after the
 * first negative code, while runAlways lets the close still run. figuresOf then reduces each
 * fetched channel to its extremes and mean.
 */
#include "SessionApiScenario.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "api/TarvixSDI.h"
#include "errors/Status.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace qvdemo {

namespace {

// Channels are set and fetched in this order, so report.channels[0] belongs to channel "0".
constexpr const char* kChannels[] = {"0", "1"};

// Records every call; after the first error only the close still runs, so the session is never left open.
class Calls {
 public:
  explicit Calls(SessionApiReport& report) : report_(report) {}

  bool run(const char* name, const std::function<int32_t(TarvixSDI_Status*)>& call) {
    if (failed_) return false;
    qverr::OwnedStatus status;
    // Each call gets a new OwnedStatus, and any JSON the call left is copied into the result while
    // that status is still alive.
    CallResult result{name, call(&status.status), ""};
    if (status.status.json != nullptr) result.json = status.status.json;
    // Only a negative code stops later calls; a positive code is recorded and the chain goes on.
    failed_ = result.code < 0;
    report_.calls.push_back(std::move(result));
    return !failed_;
  }
  // Runs the call even after a failure by clearing the flag for it and then restoring it. For
  // example, a failed commit followed by a good close still leaves failed() true.
  void runAlways(const char* name, const std::function<int32_t(TarvixSDI_Status*)>& call) {
    const bool failed = failed_;
    failed_ = false;
    run(name, call);
    failed_ = failed || failed_;
  }
  bool failed() const { return failed_; }

 private:
  SessionApiReport& report_;
  bool failed_ = false;
};

ChannelFigures figuresOf(const std::vector<double>& samples, const qvsdo::WaveformInfo& info) {
  ChannelFigures figures;
  figures.samplesWritten = info.samplesWritten;
  figures.sampleInterval = info.sampleInterval;
  // Statistics cover only the samples the fetch reported writing, clamped to the buffer:
  // samplesWritten 1500 with a 2000-sample buffer uses the first 1500, and a negative count
  // becomes 0.
  const size_t count = std::min(samples.size(), static_cast<size_t>(std::max(info.samplesWritten, 0)));
  // With nothing written, minimum, maximum and mean stay 0, while samplesWritten and
  // sampleInterval are still reported.
  if (count == 0) return figures;
  const auto [low, high] = std::minmax_element(samples.begin(), samples.begin() + count);
  figures.minimum = *low;
  figures.maximum = *high;
  figures.mean = std::accumulate(samples.begin(), samples.begin() + count, 0.0) / static_cast<double>(count);
  return figures;
}

}  // namespace

// Warnings have positive codes and are passed over; null means no call failed.
const CallResult* firstError(const std::vector<CallResult>& calls) {
  for (const CallResult& call : calls) {
    if (call.code < 0) return &call;
  }
  return nullptr;
}

SessionApiReport runSessionApi() {
  SessionApiReport report;
  Calls calls(report);
  TarvixSDI_Handle handle = 0;
  if (!calls.run("TarvixSDI_OpenSimulatedSession", [&](TarvixSDI_Status* s) {
        return TarvixSDI_OpenSimulatedSession("SimulatedDemo", 0, &handle, s);
      })) {
    return report;
  }

  for (const char* channel : kChannels) {
    calls.run("TarvixSDI_SetAttributeBoolean (enabled)", [&](TarvixSDI_Status* s) {
      return TarvixSDI_SetAttributeBoolean(handle, channel, TARVIXSDI_ATTR_CHANNEL_ENABLED, 1, s);
    });
    calls.run("TarvixSDI_SetAttributeBoolean (fetched)", [&](TarvixSDI_Status* s) {
      return TarvixSDI_SetAttributeBoolean(handle, channel, TARVIXSDI_ATTR_FETCH_CHANNEL, 1, s);
    });
    calls.run("TarvixSDI_SetAttributeDouble (range)", [&](TarvixSDI_Status* s) {
      return TarvixSDI_SetAttributeDouble(handle, channel, TARVIXSDI_ATTR_VERTICAL_RANGE, kSessionRange, s);
    });
    calls.run("TarvixSDI_SetAttributeDouble (offset)", [&](TarvixSDI_Status* s) {
      return TarvixSDI_SetAttributeDouble(handle, channel, TARVIXSDI_ATTR_VERTICAL_OFFSET, kSessionOffset, s);
    });
  }
  calls.run("TarvixSDI_SetAttributeInt64 (record length)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeInt64(handle, "", TARVIXSDI_ATTR_HORZ_MIN_NUM_PTS, kSessionRecordLength, s);
  });
  calls.run("TarvixSDI_SetAttributeDouble (sample rate)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeDouble(handle, "", TARVIXSDI_ATTR_MIN_SAMPLE_RATE, kSessionSampleRate, s);
  });
  calls.run("TarvixSDI_SetAttributeInt32 (edge trigger)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeInt32(handle, "", TARVIXSDI_ATTR_TRIGGER_TYPE, TARVIXSDI_VAL_EDGE_TRIGGER,
                                       s);
  });
  calls.run("TarvixSDI_SetAttributeString (trigger source)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeString(handle, "", TARVIXSDI_ATTR_TRIGGER_SOURCE, "0", s);
  });
  calls.run("TarvixSDI_SetAttributeDouble (trigger level)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeDouble(handle, "", TARVIXSDI_ATTR_TRIGGER_LEVEL, kSessionTriggerLevel, s);
  });
  // One record of every sample, as scaled doubles.
  calls.run("TarvixSDI_SetAttributeInt64 (records)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeInt64(handle, "", TARVIXSDI_ATTR_HORZ_NUM_RECORDS, 1, s);
  });
  calls.run("TarvixSDI_SetAttributeInt64 (fetch samples)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeInt64(handle, "", TARVIXSDI_ATTR_FETCH_NUM_SAMPLES, kSessionRecordLength, s);
  });
  calls.run("TarvixSDI_SetAttributeInt32 (scaled doubles)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_SetAttributeInt32(handle, "", TARVIXSDI_ATTR_FETCH_DATA_TYPE, TARVIXSDI_VAL_FETCH_DOUBLE,
                                       s);
  });
  // The read-backs come after the commit so that they return the values the device coerced, which
  // the report's fields describe.
  calls.run("TarvixSDI_Commit", [&](TarvixSDI_Status* s) { return TarvixSDI_Commit(handle, s); });

  calls.run("TarvixSDI_GetAttributeDouble (range)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeDouble(handle, "0", TARVIXSDI_ATTR_VERTICAL_RANGE, &report.range, s);
  });
  calls.run("TarvixSDI_GetAttributeDouble (offset)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeDouble(handle, "0", TARVIXSDI_ATTR_VERTICAL_OFFSET, &report.offset, s);
  });
  calls.run("TarvixSDI_GetAttributeDouble (trigger level)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeDouble(handle, "", TARVIXSDI_ATTR_TRIGGER_LEVEL, &report.triggerLevel, s);
  });
  calls.run("TarvixSDI_GetAttributeDouble (actual sample rate)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeDouble(handle, "", TARVIXSDI_ATTR_HORZ_SAMPLE_RATE, &report.sampleRate, s);
  });
  calls.run("TarvixSDI_GetAttributeInt64 (actual record length)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeInt64(handle, "", TARVIXSDI_ATTR_HORZ_RECORD_LENGTH, &report.recordLength,
                                       s);
  });
  calls.run("TarvixSDI_GetAttributeDouble (noise level)", [&](TarvixSDI_Status* s) {
    return TarvixSDI_GetAttributeDouble(handle, "", TARVIXSDI_ATTR_SIMULATED_NOISE, &report.noiseLevel, s);
  });

  calls.run("TarvixSDI_Initiate", [&](TarvixSDI_Status* s) { return TarvixSDI_Initiate(handle, s); });
  if (!calls.failed()) {
    // Buffers are sized from the record length read back, clamped to zero, not from the length
    // asked for; if the device reported 2048, each buffer would hold 2048 doubles.
    const size_t length = static_cast<size_t>(std::max<int64_t>(report.recordLength, 0));
    std::vector<std::vector<double>> samples(std::size(kChannels), std::vector<double>(length));
    std::vector<qvsdo::WaveformInfo> infos(std::size(kChannels));
    // buffers and infoPointers are parallel arrays with one entry per channel, pointing into
    // samples and infos, which must not be resized once these pointers are taken.
    std::vector<void*> buffers;
    std::vector<qvsdo::WaveformInfo*> infoPointers;
    for (size_t k = 0; k < samples.size(); ++k) {
      buffers.push_back(samples[k].data());
      infoPointers.push_back(&infos[k]);
    }
    if (calls.run("TarvixSDI_Fetch", [&](TarvixSDI_Status* s) {
          return TarvixSDI_Fetch(handle, 5.0, buffers.data(), infoPointers.data(), s);
        })) {
      for (size_t k = 0; k < samples.size(); ++k) report.channels.push_back(figuresOf(samples[k], infos[k]));
    }
  }
  // The close runs whatever happened after the open, and its own result is still recorded.
  calls.runAlways("TarvixSDI_CloseSession",
                  [&](TarvixSDI_Status* s) { return TarvixSDI_CloseSession(handle, s); });
  return report;
}

}  // namespace qvdemo
