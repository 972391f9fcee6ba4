/*
 * Tests the client lock controller, which loads lock and unlock functions from a dynamic library
 * once per process and offers callbacks that pass session locking on to them. Loading runs through
 * the shared iviLockLoader, whose load hook and spin lock the tests replace. Around each test the
 * fixture resets that loader, the fake engine's call log and the library load overrides. The cases
 * cover a single load under concurrent construction, a retry after an absent library, load
 * failures in the platform status, callbacks that skip the engine, merging of engine codes into
 * the status, and reporting after an unload.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "FakeClock.h"
#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "errors/ApalStatus.h"
#include "platform/DynLib.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/mtick/clientLockController.h"
#include "qvsdo/mtick/clientLockControllerTesting.h"

namespace {

using qvivi_test::Call;
using qvtest::StatusHolder;

// In the precedence cases below, an existing warning is kept over the engine's warning, and an
// error replaces a warning.
constexpr int32_t kWarning = 0x3FFA0001;
constexpr int32_t kOtherWarning = 0x3FFA0002;
constexpr int32_t kError = static_cast<int32_t>(0xBFFA0001);

class LockControllerTest : public ::testing::Test {
 protected:
  LockControllerTest() {
    qvsdo::resetIviLockLoaderForTesting();
    qvivi_test::resetAll();
  }
  ~LockControllerTest() override {
    qvdynlib_clearLoadOverrides();
    qvsdo::resetIviLockLoaderForTesting();
  }
};

// Atomic because both builder threads may reach the load hook.
std::atomic<int> gLoads{0};
void countingLoad(nQVAPALS100::tStatus& status) {
  ++gLoads;
  qvsdo::loadIviLockFunctions(status);
}

TEST_F(LockControllerTest, TwoControllersBuiltAtOnceLoadOnce) {
  gLoads = 0;
  // The counting hook still calls the real loader, so loading succeeds and only the number of
  // loads is observed.
  qvsdo::iviLockLoader().load = &countingLoad;
  std::latch start(2);
  bool loaded[2] = {};
  auto build = [&](int i) {
    // The latch releases both threads together so that their constructions overlap.
    start.arrive_and_wait();
    loaded[i] = qvsdo::clientLockController().loaded();
  };
  std::thread a(build, 0), b(build, 1);
  a.join();
  b.join();
  EXPECT_TRUE(loaded[0]);
  EXPECT_TRUE(loaded[1]);
  EXPECT_EQ(gLoads.load(), 1);
  EXPECT_TRUE(qvsdo::clientLockController().loaded());
  // A third controller, built after both threads, finds the functions loaded and does not load
  // again.
  EXPECT_EQ(gLoads.load(), 1);
}

TEST_F(LockControllerTest, AbsentEngineGivesNoCallbacksAndALaterControllerRetries) {
  // A null replacement makes ivi.dll fail to load, so this controller has no callbacks; once the
  // override is cleared, a new controller loads.
  qvdynlib_setLoadOverride("ivi.dll", nullptr);
  const qvsdo::clientLockController absent;
  EXPECT_FALSE(absent.loaded());
  EXPECT_EQ(absent.functions().lock, nullptr);
  EXPECT_EQ(absent.functions().unlock, nullptr);

  qvdynlib_clearLoadOverrides();
  const qvsdo::clientLockController present;
  EXPECT_TRUE(present.loaded());
  EXPECT_EQ(present.functions().lock, &qvsdo::lockSessionCallback);
  EXPECT_EQ(present.functions().unlock, &qvsdo::unlockSessionCallback);
}

TEST_F(LockControllerTest, LoadFailureReachesThePlatformStatus) {
  const struct {
    const char* replacement;
    int32_t line;
  } cases[] = {{nullptr, 94}, {"qvajel", 177}};  // no library; a library without the functions
  for (const auto& c : cases) {
    qvdynlib_setLoadOverride("ivi.dll", c.replacement);
    nQVAPALS100::tStatus status;
    qvsdo::loadIviLockFunctions(status);
    EXPECT_EQ(status.code, -52005);
    EXPECT_STREQ(status.file, "qvdynlib/dynload");
    EXPECT_STREQ(status.component, "qv7391API");
    // The reported line differs between a missing library and a library that lacks the functions,
    // which tells the two failures apart.
    EXPECT_EQ(status.line, c.line);
  }
  qvdynlib_clearLoadOverrides();
  // Nothing of the failed attempts stays behind: the callbacks still find nothing.
  StatusHolder s;
  bool locked = false;
  // After the failed loads, the lock callback finds no functions and reports
  // kErrorDllFailedToLoad.
  qvsdo::lockSessionCallback(7, &locked, s.get());
  EXPECT_EQ(s.code(), qvmxl::kErrorDllFailedToLoad);
}

// While spinLock is set, the builder keeps sleeping on the fake clock. 5000 sleeps without giving
// up show there is no time limit, and clearing the flag lets construction finish.
TEST_F(LockControllerTest, SpinLockWaitsWithoutALimit) {
  qvtest::FakeClock clock;
  qvsdo::iviLockLoader().spinLock = 1;
  bool loaded = false;
  std::thread builder([&] { loaded = qvsdo::clientLockController().loaded(); });
  while (clock.sleeps() < 5000) std::this_thread::yield();
  qvsdo::iviLockLoader().spinLock = 0;
  builder.join();
  EXPECT_TRUE(loaded);
}

// Session 0 writes false to the flag and an already failed status writes true; neither reaches the
// engine or changes the status.
TEST_F(LockControllerTest, CallbacksSkipTheEngineForNoSessionOrAFailedStatus) {
  ASSERT_TRUE(qvsdo::clientLockController().loaded());
  {
    StatusHolder s;
    bool locked = true;
    qvsdo::lockSessionCallback(0, &locked, s.get());
    EXPECT_FALSE(locked);
    qvsdo::unlockSessionCallback(0, s.get());
    EXPECT_EQ(s.code(), 0);
  }
  {
    StatusHolder s(kError);
    bool locked = false;
    qvsdo::lockSessionCallback(7, &locked, s.get());
    EXPECT_TRUE(locked);
    qvsdo::unlockSessionCallback(7, s.get());
    EXPECT_EQ(s.code(), kError);
  }
  EXPECT_TRUE(qvivi_test::calls().empty());
}

TEST_F(LockControllerTest, EngineResultsMergeByPrecedence) {
  ASSERT_TRUE(qvsdo::clientLockController().loaded());
  const struct {
    int32_t before;
    int32_t engine;
    int32_t after;
  } cases[] = {
      {0, 0, 0},
      {0, kWarning, kWarning},
      {kOtherWarning, kWarning, kOtherWarning},
      {kWarning, kError, kError},
      {0, kError, kError},
  };
  for (const auto& c : cases) {
    // Both callbacks merge an engine result the same way. Each pass resets the engine, so the log
    // holds exactly one call.
    for (const Call call : {Call::LockSession, Call::UnlockSession}) {
      qvivi_test::resetAll();
      qvivi_test::setNextResult(call, c.engine);
      StatusHolder s(c.before);
      bool locked = false;
      if (call == Call::LockSession) {
        qvsdo::lockSessionCallback(0x1234, &locked, s.get());
        EXPECT_TRUE(locked);
      } else {
        qvsdo::unlockSessionCallback(0x1234, s.get());
      }
      EXPECT_EQ(s.code(), c.after) << c.before << " " << c.engine;
      const auto log = qvivi_test::calls();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].call, call);
      EXPECT_EQ(log[0].session, 0x1234u);
      // In every case the engine gets a null callerHasLock, whatever flag pointer the callback
      // received.
      EXPECT_EQ(log[0].callerHasLock, nullptr);
    }
  }
  // The library may pass no flag to write to.
  StatusHolder s;
  // A null flag is accepted, and the engine still locks the session once.
  qvsdo::lockSessionCallback(0x1234, nullptr, s.get());
  EXPECT_EQ(qvivi_test::lockCount(0x1234), 1);
}

TEST_F(LockControllerTest, CallbacksAfterTheUnloadReportTheMissingLibrary) {
  ASSERT_TRUE(qvsdo::clientLockController().loaded());
  // After the unload, both callbacks replace the status, warning and JSON alike, with
  // kErrorDllFailedToLoad naming ivi.dll, and leave the flag as it was.
  qvsdo::unloadIviLockFunctions();
  // The loop value picks the callback and is also the source line its error reports.
  for (const int32_t line : {37, 57}) {
    for (const bool initially : {false, true}) {
      StatusHolder s(kWarning);
      qverr_setJson(s.get(), R"({"warning":1})");
      bool locked = initially;
      if (line == 37) {
        qvsdo::lockSessionCallback(7, &locked, s.get());
      } else {
        qvsdo::unlockSessionCallback(7, s.get());
      }
      EXPECT_EQ(locked, initially);
      EXPECT_EQ(s.code(), qvmxl::kErrorDllFailedToLoad);
      EXPECT_EQ(s.json(),
                R"({"error_constant":"qvmxl::kErrorDllFailedToLoad","file":"qvsdo/mtick/)"
                R"(clientLockController","line":)" +
                    std::to_string(line) +
                    R"(,"component":"qv7391API","translator":"mxlator_qv7391API",)"
                    R"("translator_info":{"is_debug":"0","version":1,"ordered_data":[{"type":"usage",)"
                    R"("usage":"kUsageTypeLibraryName","value":"ivi.dll","value_type":"string"}]}})");
    }
  }
  EXPECT_TRUE(qvivi_test::calls().empty());
}

}  // namespace
