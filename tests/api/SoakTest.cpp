// Four threads through the exports in bounded loops: each with a simulated session of its own (set,
// commit, initiate, fetch, close), and all on one shared session that one close ends midway.
// Afterwards no session is left and no error went missing.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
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
constexpr int32_t kNotInitiated = static_cast<int32_t>(0xBFFA402A);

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

// One session shared by four threads until a close ends it: before the close every call answers 0 or,
// for a fetch that finds the session set since the last initiate, "not initiated"; once the close
// has begun a call may also find the handle gone, and once it returned every call does.
class SharedSoak {
 public:
  static constexpr int kCallsBeforeClose = 400;
  static constexpr int kCallsAfterClose = 25;  // per thread

  explicit SharedSoak(uint64_t handle) : handle_(handle) {}

  void run(int thread) {
    std::vector<double> channel0(kSamples), channel1(kSamples);
    void* buffers[] = {channel0.data(), channel1.data()};
    TarvixSDI_WaveformInfo infos[2];
    TarvixSDI_WaveformInfo* infoPointers[] = {&infos[0], &infos[1]};
    int afterClose = 0;
    for (int round = 0; afterClose < kCallsAfterClose; ++round) {
      const bool closedBefore = closed_;
      StatusHolder status;
      const char* what = "";
      int32_t code = 0;
      switch ((thread + round) % 4) {
        case 0:
        case 1:
          what = "fetch";
          code = TarvixSDI_Fetch(handle_, 5.0, buffers, infoPointers, &status.status);
          break;
        case 2:
          what = "set";
          code = TarvixSDI_SetAttributeDouble(handle_, round % 2 == 0 ? "0" : "1", kVerticalRange,
                                              round % 3 == 0 ? 2.0 : 1.0, &status.status);
          break;
        default:
          what = "commit and initiate";
          code = TarvixSDI_Commit(handle_, &status.status);
          if (code == 0) code = TarvixSDI_Initiate(handle_, &status.status);
          break;
      }
      const bool closing = closing_;
      calls_.fetch_add(1);
      if (closedBefore) ++afterClose;
      const bool expected =
          code == kInvalidHandle ? closing : !closedBefore && (code == 0 || code == kNotInitiated);
      if (!expected || status.code() != code) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_ += std::string(what) + " answered " + std::to_string(code) +
                     (closedBefore ? " after the close: " : ": ") + status.json() + "\n";
      }
    }
  }

  // Closes the session once the threads made enough calls on it.
  int32_t closeMidway() {
    while (calls_ < kCallsBeforeClose) std::this_thread::yield();
    closing_ = true;
    StatusHolder status;
    const int32_t code = TarvixSDI_CloseSession(handle_, &status.status);
    closed_ = true;
    return code;
  }

  std::string failures() const { return failures_; }

 private:
  uint64_t handle_;
  std::atomic<int> calls_{0};
  std::atomic<bool> closing_{false};
  std::atomic<bool> closed_{false};
  std::mutex mutex_;
  std::string failures_;
};

TEST(Soak, FourThreadsShareOneSessionThatACloseEndsMidway) {
  TarvixSDI_clearLastError(0);
  StatusHolder status;
  uint64_t handle = 0;
  ASSERT_EQ(TarvixSDI_OpenSimulatedSession("SoakShared", 0, &handle, &status.status), 0) << status.json();
  for (const char* channel : {"0", "1"}) {
    ASSERT_EQ(TarvixSDI_SetAttributeBoolean(handle, channel, kFetchChannel, 1, &status.status), 0);
  }
  ASSERT_EQ(TarvixSDI_SetAttributeInt64(handle, "", kFetchSamples, kSamples, &status.status), 0);
  ASSERT_EQ(TarvixSDI_SetAttributeInt32(handle, "", kFetchDataType, 8, &status.status), 0);
  ASSERT_EQ(TarvixSDI_Commit(handle, &status.status), 0) << status.json();
  ASSERT_EQ(TarvixSDI_Initiate(handle, &status.status), 0) << status.json();

  SharedSoak soak(handle);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&soak, i] { soak.run(i); });
  const int32_t closed = soak.closeMidway();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(soak.failures(), "");
  EXPECT_EQ(qv7391API::sessionManager().sessionCount(), 0u);
  EXPECT_EQ(lastError(0), "{}");
}

}  // namespace
}  // namespace apitest
