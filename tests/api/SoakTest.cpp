// Four threads, each with a simulated session of its own, through the exports in a bounded loop:
// afterwards no session is left and no error went missing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ApiRig.h"

namespace apitest {
namespace {

using qvtest::StatusHolder;

constexpr int kThreads = 4;
constexpr int kRounds = 3;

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
    const auto check = [&](const char* what, int32_t code) {
      ++outcome.calls;
      if (code != 0 || status.code() != 0) outcome.failures.push_back(std::string(what) + ": " + status.json());
    };
    check("open", TarvixSDI_OpenSimulatedSession(name.c_str(), 0, &handle, &status.status));
    check("range", TarvixSDI_SetAttributeDouble(handle, "0", kVerticalRange, 1.0 + round, &status.status));
    check("records", TarvixSDI_SetAttributeInt64(handle, "", kNumberOfRecords, 1 + round, &status.status));
    check("commit", TarvixSDI_Commit(handle, &status.status));
    check("initiate", TarvixSDI_Initiate(handle, &status.status));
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

TEST(Soak, FourThreadsOpenRunAndCloseTheirOwnSessions) {
  TarvixSDI_clearLastError(0);
  std::vector<Outcome> outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(soak, i, std::ref(outcomes[i]));
  for (std::thread& t : threads) t.join();
  for (const Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.calls, kRounds * 8);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front();
  }
  EXPECT_EQ(qv7391API::sessionManager().sessionCount(), 0u);
  EXPECT_EQ(lastError(0), "{}");
}

}  // namespace
}  // namespace apitest
