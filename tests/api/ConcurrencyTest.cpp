// A close waits for the calls running on its session; an open holds every handle lookup.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ApiRig.h"

namespace apitest {
namespace {

using namespace std::chrono_literals;
using qvtest::StatusHolder;

TEST(Concurrency, ACloseWaitsForARunningCallWhichCompletes) {
  Opened opened;
  openControlled(opened, "CloseWaits");
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  opened.session->onAbort = [&] {
    entered.set_value();
    released.wait();
  };

  // The abort runs on its own thread and blocks inside onAbort until release is set. Waiting on
  // entered makes sure the call is inside the session before the close starts.
  std::future<int32_t> call = std::async(std::launch::async, [&] { return TarvixSDI_Abort(opened.handle, nullptr); });
  entered.get_future().wait();
  std::atomic<bool> closed{false};
  std::future<int32_t> close = std::async(std::launch::async, [&] {
    const int32_t code = TarvixSDI_CloseSession(opened.handle, nullptr);
    closed = true;
    return code;
  });
  // Later calls find the handle gone while the close still waits.
  int32_t later = 0;
  // Polls until the close has removed the handle; any nonzero result ends the loop, and it must be
  // kInvalidHandle.
  do {
    StatusHolder status;
    later = TarvixSDI_SendSoftwareTriggerEdge(opened.handle, 0, &status.status);
  } while (later == 0);
  EXPECT_EQ(later, kInvalidHandle);
  // After 50 ms the close still has not returned, because the abort it waits for is still blocked.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(closed);

  release.set_value();
  EXPECT_EQ(call.get(), 0);
  EXPECT_EQ(close.get(), 0);
  // The close has already happened, so zero keeps Opened from closing a second time.
  opened.handle = 0;
}

TEST(Concurrency, HandleLookupsWaitWhileAnOpenBuildsItsSession) {
  Opened other;
  openSimulated(other, "LookupOther");
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  Opened blocking;
  // The open blocks inside its factory step, after setting entered, until release is set.
  std::future<int32_t> open = std::async(std::launch::async, [&] {
    return openWith("LookupBlocking", blocking.handle, nullptr, [&]() -> qvsdo::ScopeSession* {
      entered.set_value();
      released.wait();
      return new ControlledSession("LookupBlocking");
    });
  });
  entered.get_future().wait();

  std::atomic<bool> read{false};
  std::future<int32_t> lookup = std::async(std::launch::async, [&] {
    int32_t averages = 0;
    const int32_t code = TarvixSDI_GetAttributeInt32(other.handle, "", kRisAverages, &averages, nullptr);
    read = true;
    return code;
  });
  // The lookup of a different, already open handle is still held after 50 ms while the open is
  // pending.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(read);
  release.set_value();
  EXPECT_EQ(open.get(), 0);
  EXPECT_EQ(lookup.get(), 0);
  // The new session is left open; Opened closes it at the end.
  EXPECT_NE(blocking.handle, 0u);
}

}  // namespace
}  // namespace apitest
