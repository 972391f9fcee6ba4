// Four threads, each with a simulated session of its own, through the exports in a bounded loop (set,
// commit, initiate, fetch, close):
// afterwards no session is left and no error went missing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ApiRig.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace apitest {
namespace {

using qvtest::StatusHolder;

constexpr int kThreads = 4;
constexpr int kRounds = 3;
constexpr int32_t kFetchSamples = 1150500;
constexpr int32_t kFetchChannel = 1150501;
constexpr int32_t kFetchDataType = 1150502;
constexpr int64_t kSamples = 256;

// The calls' failures, by thread: every one is counted, none is dropped.
struct Outcome {
  int calls = 0;
  std::vector<std::string> failures;
};

void soak(int thread, Outcome& outcome) {
  const std::string name = "Soak" + std::to_string(thread);
  for (int round = 0; round < kRounds; ++round) {
    StatusHolder status;
    uint64_t handle = 0;
    const int64_t records = 1 + round;
    const auto check = [&](const char* what, int32_t code) {
      ++outcome.calls;
      if (code != 0 || status.code() != 0) outcome.failures.push_back(std::string(what) + ": " + status.json());
    };
    check("open", TarvixSDI_OpenSimulatedSession(name.c_str(), 0, &handle, &status.status));
    for (const char* channel : {"0", "1"}) {
      check("range", TarvixSDI_SetAttributeDouble(handle, channel, kVerticalRange, 1.0 + round, &status.status));
      check("fetched", TarvixSDI_SetAttributeBoolean(handle, channel, kFetchChannel, 1, &status.status));
    }
    check("records", TarvixSDI_SetAttributeInt64(handle, "", kNumberOfRecords, records, &status.status));
    check("samples", TarvixSDI_SetAttributeInt64(handle, "", kFetchSamples, kSamples, &status.status));
    check("type", TarvixSDI_SetAttributeInt32(handle, "", kFetchDataType, 8, &status.status));
    check("commit", TarvixSDI_Commit(handle, &status.status));
    check("initiate", TarvixSDI_Initiate(handle, &status.status));
    // Every record of both channels, record-major.
    std::vector<std::vector<double>> data(static_cast<size_t>(records) * 2, std::vector<double>(kSamples));
    std::vector<TarvixSDI_WaveformInfo> infos(data.size());
    std::vector<void*> buffers;
    std::vector<TarvixSDI_WaveformInfo*> infoPointers;
    for (size_t i = 0; i < data.size(); ++i) {
      buffers.push_back(data[i].data());
      infoPointers.push_back(&infos[i]);
    }
    check("fetch", TarvixSDI_Fetch(handle, 5.0, buffers.data(), infoPointers.data(), &status.status));
    for (size_t i = 0; i < infos.size(); ++i) {
      if (infos[i].samplesWritten != kSamples) {
        outcome.failures.push_back("waveform " + std::to_string(i) + " of " + name + " has " +
                                   std::to_string(infos[i].samplesWritten) + " samples");
      }
    }
    check("abort", TarvixSDI_Abort(handle, &status.status));
    // A failure without a status lands in this session's store and nowhere else.
    ++outcome.calls;
    if (TarvixSDI_SendSoftwareTriggerEdge(handle, 9, nullptr) != kInvalidValue ||
        lastError(handle).find("0x3FFA0000L) + 0x10)") == std::string::npos) {
      outcome.failures.push_back("the stored error of " + name);
    }
    check("close", TarvixSDI_CloseSession(handle, &status.status));
  }
}

TEST(Soak, FourThreadsOpenFetchAndCloseTheirOwnSessions) {
  TarvixSDI_clearLastError(0);
  std::vector<Outcome> outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(soak, i, std::ref(outcomes[i]));
  for (std::thread& t : threads) t.join();
  for (const Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.calls, kRounds * 14);
    std::string failures;
    for (const std::string& failure : outcome.failures) failures += failure + "\n";
    EXPECT_EQ(failures, "");
  }
  EXPECT_EQ(qv7391API::sessionManager().sessionCount(), 0u);
  EXPECT_EQ(lastError(0), "{}");
}

}  // namespace
}  // namespace apitest
