// The simulated device's share of a fetch, for the rows that fetch from a simulated session: the
// simulated board makes every sample anew on each fetch (a sine or square with noise, sample by
// sample), which costs far more than the driver's own path. Two ways to see the driver's share:
// a session whose board makes a record once and hands out copies of it afterwards, as a real board
// hands out the acquired record on every fetch; and the generation alone, to subtract.
#pragma once

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "api/TarvixSDI.h"
#include "hardware/MoonriseSimulated.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvsdo/api/Dispatch.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/fetch/FetchItem.h"
#include "rocout/session/RoCoSessionNull.h"

namespace qvbench {

// The simulated board, but a record it has made once is copied out on every later fetch of the
// same samples, with the position and timing the first fetch gave.
class MadeWaveformBoard : public qv7391API::MoonriseSimulated {
 public:
  MadeWaveformBoard() : MoonriseSimulated(0) {}

  void fetch(qvsdo::FetchItem& item, int32_t timeoutMs) override {
    const qvsdo::FetchParameters& parameters = item.parameters();
    const Request request{item.record(),      item.firstSampleIndex(), item.sampleCount(),
                          item.channelMask(), parameters.dataType,     parameters.relativeTo};
    const auto channels = static_cast<size_t>(std::popcount(item.channelMask()));
    const size_t bytes = item.sampleCount() * static_cast<size_t>(parameters.dataType);
    if (!(request == made_) || samples_.size() != channels) {
      MoonriseSimulated::fetch(item, timeoutMs);
      samples_.assign(channels, {});
      for (size_t k = 0; k < channels; ++k) {
        const auto* from = static_cast<const uint8_t*>(item.sampleBuffers()[k]);
        samples_[k].assign(from, from + bytes);
      }
      const auto& infos = item.waveformInfos();
      fromTrigger_ = !infos.empty() && infos[0] != nullptr ? infos[0]->startTimeFromTrigger : 0.0;
      made_ = request;
      return;
    }
    for (size_t k = 0; k < channels; ++k) std::memcpy(item.sampleBuffers()[k], samples_[k].data(), bytes);
    // Where the simulated board leaves the read pointer.
    int64_t base = 0;
    if (parameters.relativeTo == qvsdo::kFetchRelativeToTrigger)
      base = static_cast<int64_t>(state().pretriggerSamples);
    if (parameters.relativeTo == qvsdo::kFetchRelativeToNow)
      base = static_cast<int64_t>(state().recordLength);
    const int64_t position = request.first + base;
    item.recordSamplesFetched(position < 0 ? 0 : static_cast<uint64_t>(position), item.sampleCount());
    item.setWaveformTiming(0.0, fromTrigger_);
  }

 private:
  struct Request {
    uint64_t record = ~uint64_t{0};
    int64_t first = 0;
    uint64_t count = 0;
    uint32_t mask = 0;
    int32_t dataType = 0;
    int32_t relativeTo = 0;
    bool operator==(const Request&) const = default;
  };
  Request made_;
  std::vector<std::vector<uint8_t>> samples_;
  double fromTrigger_ = 0.0;
};

// TarvixSDI_OpenSimulatedSession's open sequence over a MadeWaveformBoard: every later call on the
// handle is the exported one.
inline int32_t openMadeWaveformSession(const char* resourceName, int32_t, TarvixSDI_Handle* handle,
                                       TarvixSDI_Status* status) {
  return qv7391API::openSession(
      resourceName, resourceName != nullptr, handle, status, [&]() -> qvsdo::ScopeSession* {
        auto capabilities = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
        capabilities->initialize();
        auto session = std::make_unique<qv7391API::MoonriseSession>(
            std::make_shared<MadeWaveformBoard>(), std::make_shared<rocout::RoCoSessionNull>(), capabilities,
            resourceName, resourceName, 0);
        session->addReference();
        return session.release();
      });
}

// What a session committed that sets the generator's work per sample.
struct WaveformSettings {
  double noise = 0.0;
  int32_t resolutionBits = 0;
  int32_t triggerType = 0;  // immediate: free running, each record at a random offset
};

// The session's settings through `getDouble` and `getInt32` (TarvixSDI_GetAttribute* of the
// library that holds the session); false when one is not read.
template <class GetDouble, class GetInt32>
bool readWaveformSettings(GetDouble getDouble, GetInt32 getInt32, TarvixSDI_Handle handle,
                          WaveformSettings& out) {
  return getDouble(handle, "", 1100124, &out.noise, nullptr) == 0 &&
         getInt32(handle, "", 1150102, &out.resolutionBits, nullptr) == 0 &&
         getInt32(handle, "", 1250012, &out.triggerType, nullptr) == 0;
}

// The simulated board generating one record of `samples` doubles on each channel of `channelMask`,
// with the settings a session committed: the device's share of such a fetch.
inline void generationOfTheRecord(benchmark::State& state, uint64_t samples, uint32_t channelMask,
                                  const WaveformSettings& settings) {
  qv7391API::MoonriseSimulated board(0);
  board.commitRecords(1, samples, 0, true, channelMask, 0);
  board.commitResolution(static_cast<uint32_t>(settings.resolutionBits), settings.noise);
  board.commitReferenceTrigger(0, static_cast<qvsdo::TriggerType>(settings.triggerType), 0.0, 0.0, false, 0,
                               0, 0, 0, qvsdo::TriggerCoupling{});
  board.initiateAcquisition();
  const auto channels = static_cast<size_t>(std::popcount(channelMask));
  for (uint32_t c = 0; c < 32; ++c) {
    if ((channelMask >> c & 1u) != 0)
      board.commitChannelVertical(c, 50.0, 1.0, 0.0, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0);
  }
  qvsdo::FetchParameters parameters;
  parameters.numberOfSamples = samples;
  parameters.dataType = qvsdo::kFetchDataTypeDouble;
  parameters.relativeTo = qvsdo::kFetchRelativeToStart;
  parameters.decimatedSampleRate = 1e9;
  std::vector<qvsdo::ChannelReadPointer> readPointers(32);
  std::vector<double> destination(channels * samples, 1.0);
  std::vector<void*> buffers;
  for (size_t k = 0; k < channels; ++k) buffers.push_back(destination.data() + k * samples);
  std::vector<qvsdo::WaveformInfo> infos(channels);
  std::vector<qvsdo::WaveformInfo*> infoPointers;
  for (qvsdo::WaveformInfo& info : infos) infoPointers.push_back(&info);
  for (auto _ : state) {
    qvsdo::FetchItem item(0, parameters, &readPointers, channelMask, buffers, infoPointers, nullptr, nullptr);
    board.fetch(item, -1);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * channels * samples * sizeof(double)));
}

}  // namespace qvbench
