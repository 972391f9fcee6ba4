// Four threads on one IVI session through the plug-in's exports and the auxiliary library's, with
// the plug-in's close midway: the export frames and the auxiliary library's session lock keep every
// call whole, and nothing is left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClassDriver.h"
#include "plugin/WaveformInfo.h"

namespace {

constexpr ViInt32 kProduct = 0x7391;
constexpr ViInt32 kRecordLength = 500;
constexpr ViAttr kVerticalRange = 1250001;
constexpr ViStatus kInvalidSession = static_cast<ViStatus>(0xBFFA1190);
constexpr ViStatus kNotInitiated = static_cast<ViStatus>(0xBFFA402A);
constexpr int kThreads = 4;
constexpr int kCallsBeforeClose = 120;
constexpr int kCallsAfterClose = 10;  // per thread

class PluginSoak {
 public:
  explicit PluginSoak(classdriver::ClassDriver& driver) : driver_(driver), vi_(driver.session()) {}

  // Before the close every call answers 0 or, for a fetch that finds the session set since the last
  // initiate, "not initiated"; once the close has begun a call may find the session gone, and once
  // it returned every call does.
  void run(int thread) {
    std::vector<ViReal64> data(2 * kRecordLength);
    tarvixcommon::tWaveformInfo infos[2] = {};
    std::vector<char> document(1 << 20);
    int afterClose = 0;
    for (int round = 0; afterClose < kCallsAfterClose; ++round) {
      const bool closedBefore = closed_;
      const char* what = "";
      ViStatus code = 0;
      switch ((thread + round) % 4) {
        case 0:
          what = "TarvixSub_Fetch";
          code = driver_.call("TarvixSub_Fetch", vi_, "0,1", ViReal64{5.0}, kRecordLength, data.data(),
                              &infos[0]);
          break;
        case 1:
          what = "TarvixSub_SetAttributeViReal64";
          code = driver_.call("TarvixSub_SetAttributeViReal64", vi_, "0", kVerticalRange,
                              ViReal64{round % 3 == 0 ? 2.0 : 1.0});
          break;
        case 2:
          what = "TarvixSub_InitiateAcquisition";
          code = driver_.call("TarvixSub_InitiateAcquisition", vi_);
          break;
        default:
          what = "Tarvix7391_aux_ExportAttributeConfigurationBuffer";
          code = driver_.call("Tarvix7391_aux_ExportAttributeConfigurationBuffer", vi_,
                              static_cast<int32_t>(document.size()), document.data());
          break;
      }
      const bool closing = closing_;
      calls_.fetch_add(1);
      if (closedBefore) ++afterClose;
      const bool expected =
          code == kInvalidSession ? closing : !closedBefore && (code == 0 || code == kNotInitiated);
      if (!expected) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_ += std::string(what) + " answered " + std::to_string(code) +
                     (closedBefore ? " after the close\n" : "\n");
      }
    }
  }

  ViStatus closeMidway() {
    while (calls_ < kCallsBeforeClose) std::this_thread::yield();
    closing_ = true;
    const ViStatus code = driver_.call("TarvixSub_IviClose", vi_);
    closed_ = true;
    return code;
  }

  std::string failures() const { return failures_; }

 private:
  classdriver::ClassDriver& driver_;
  ViSession vi_;
  std::atomic<int> calls_{0};
  std::atomic<bool> closing_{false};
  std::atomic<bool> closed_{false};
  std::mutex mutex_;
  std::string failures_;
};

TEST(PluginSoak, FourThreadsShareOneSessionThatTheCloseEndsMidway) {
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
  const ViSession vi = driver.session();
  ASSERT_EQ(driver.call("TarvixSub_ConfigureVertical", vi, "0,1", ViReal64{1.0}, ViReal64{0.0}, ViInt32{1},
                        ViReal64{1.0}, ViBoolean{1}),
            0);
  ASSERT_EQ(driver.call("TarvixSub_ConfigureHorizontalTiming", vi, ViReal64{1.0e8}, kRecordLength,
                        ViReal64{50.0}, ViInt32{1}, ViBoolean{1}),
            0)
      << driver.errorInfo().elaboration;
  ASSERT_EQ(driver.call("TarvixSub_InitiateAcquisition", vi), 0) << driver.errorInfo().elaboration;

  PluginSoak soak(driver);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&soak, i] { soak.run(i); });
  const ViStatus closed = soak.closeMidway();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(soak.failures(), "");
  // The engine session outlives the plug-in's close; disposing of it leaves nothing behind.
  EXPECT_EQ(driver.close(), 0);
}

}  // namespace
