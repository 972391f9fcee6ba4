/*
 * Tests the platform layer: time-unit conversion, the tick clock and wall clock with and without
 * fake hooks, Timer deadlines, memory wrappers that report into a tStatus, bounded copying and
 * formatting, the critical section, and debug-trace formatting. FakeClock and FakeWallClock
 * replace the clocks for their scope. The trace tests install a capturing sink or read standard
 * error.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "FakeWallClock.h"
#include "TempFiles.h"
#include "errors/ApalStatus.h"
#include "platform/CriticalSection.h"
#include "platform/Memory.h"
#include "platform/Time.h"
#include "platform/Trace.h"

namespace {

TEST(Time, UnitConversions) {
  struct Case {
    uint64_t count;
    int32_t from, to;
    uint64_t expected;
  } cases[] = {{1, qvapal_kHours, qvapal_kSeconds, 3600},
               {1, qvapal_kHours, qvapal_kPicoseconds, 3'600'000'000'000'000ull},
               {59'999, qvapal_kMilliseconds, qvapal_kMinutes, 0},
               {2'999, qvapal_kMilliseconds, qvapal_kMinutes, 0},
               {120'000, qvapal_kMilliseconds, qvapal_kMinutes, 2},
               {5, qvapal_kMicroseconds, qvapal_kNanoseconds, 5000},
               {7, qvapal_kSeconds, qvapal_kSeconds, 7}};
  // Conversion truncates: 59,999 ms is 0 minutes and 120,000 ms is 2. One hour in picoseconds,
  // 3.6e15, still fits in 64 bits.
  for (const Case& c : cases) EXPECT_EQ(qvapal_convertTimeUnits(c.count, c.from, c.to), c.expected);
}

TEST(Time, ClockAdvancesInWholeTicks) {
  qvtest::FakeClock clock(5'500'000);
  // The fake clock stands at 5.5 ms, but the reading is cut down to a whole tick, 5,000,000 ns.
  EXPECT_EQ(qvapal_getCurrentTime(qvapal_kNanoseconds), 5'000'000u);
  EXPECT_EQ(qvapal_getCurrentTime(qvapal_kMilliseconds), 5u);
  EXPECT_GT(qvapal_tickPeriodNs(), 0u);
}

TEST(Time, WallClockIsTheSystemsOrTheHooks) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The real-time clock in nanoseconds; the wall clock must stay within one second of it both
  // before the fake hook exists and after it goes out of scope.
  const int64_t system = static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  EXPECT_LT(std::llabs(static_cast<int64_t>(qvapal_getWallClockNs()) - system), 1'000'000'000);
  {
    qvtest::FakeWallClock clock(1'234'567'890'123'456'789ull);
    EXPECT_EQ(qvapal_getWallClockNs(), 1'234'567'890'123'456'789ull);
    // The tick clock is not the wall clock's hook.
    EXPECT_NE(qvapal_getCurrentTime(qvapal_kNanoseconds), 1'234'567'890'123'000'000ull);
  }
  EXPECT_LT(std::llabs(static_cast<int64_t>(qvapal_getWallClockNs()) - system), 1'000'000'000);
}

TEST(Timer, DeadlinesWithTheTestClock) {
  qvtest::FakeClock clock;
  qvapal::Timer timer;
  timer.setTimeout(0);
  EXPECT_EQ(timer.timeout(), qvapal_tickPeriodNs());  // a time-out of 0 still lasts one tick
  timer.setTimeout(1000);
  timer.start();
  EXPECT_FALSE(timer.expired());
  clock.advanceMs(1000);
  // A timer has not expired at exactly its time-out of 1000 ms; it expires only at 1001 ms.
  EXPECT_FALSE(timer.expired());
  clock.advanceMs(1);
  EXPECT_TRUE(timer.expired());

  qvapal::Timer sleeper;
  sleeper.setTimeout(5000);
  sleeper.start();
  const uint64_t before = clock.nowNs();
  // On the fake clock, sleeping moves time forward by at least the 5 s time-out and by no more
  // than 3 ms beyond it.
  sleeper.sleepUntilExpired();
  EXPECT_GE(clock.nowNs() - before, 5'000'000'000ull);
  EXPECT_LE(clock.nowNs() - before, 5'003'000'000ull);

  qvapal::Timer huge;
  huge.setTimeout(UINT64_MAX);  // saturates instead of wrapping to a short deadline
  EXPECT_EQ(huge.timeout(), UINT64_MAX);

  qvapal::Timer idle;  // the scope-end forms never wait unless armed
  idle.setTimeout(10'000);
  // start alone does not arm the timer, so both if-armed forms below return without moving the
  // clock.
  idle.start();
  const uint64_t t = clock.nowNs();
  idle.sleepUntilExpiredIfArmed();
  idle.spinUntilExpiredIfArmed();
  EXPECT_EQ(clock.nowNs(), t);
}

TEST(Timer, RealClockSpinEnds) {
  qvapal::Timer timer;
  timer.setTimeout(1);
  timer.start();
  // On the real clock, the spin returns only once the 1 ms time-out has passed.
  timer.spinUntilExpired();
  EXPECT_TRUE(timer.expired());
}

TEST(Memory, WrappersReportIntoThePlatformStatus) {
  nQVAPALS100::tStatus held;
  // A status that already holds an error makes both allocators return nullptr and keep its code.
  held.setCode(-52005, "qv7391API", "x", 1);
  EXPECT_EQ(qvapal_malloc(16, held), nullptr);
  EXPECT_EQ(qvapal_newArray(16, held), nullptr);
  EXPECT_EQ(held.code, -52005);

  nQVAPALS100::tStatus warning;
  // A positive warning code does not stop the attempt; the failed half-address-space request
  // replaces it with -52000 and the memory wrapper's file and line.
  warning.setCode(0x3FFA9000, "qv7391API", "w", 1);
  EXPECT_EQ(qvapal_malloc(SIZE_MAX / 2, warning), nullptr);
  EXPECT_EQ(warning.code, -52000);
  EXPECT_STREQ(warning.file, "qvapal/quarks/memory");
  EXPECT_EQ(warning.line, 416);

  nQVAPALS100::tStatus ok;
  void* array = qvapal_newArray(32, ok);
  ASSERT_NE(array, nullptr);
  qvapal_deleteArray(array);
  void* memory = qvapal_malloc(8, ok);
  ASSERT_NE(memory, nullptr);
  qvapal_free(memory);

  nQVAPALS100::tStatus grow;
  // A growth failure reports -52000 with the allocator's own file and line.
  qvhtl_reportGrowthFailure(grow);
  EXPECT_EQ(grow.code, -52000);
  EXPECT_STREQ(grow.file, "qvhtl/apal/Allocator");
  EXPECT_EQ(grow.line, 32);
}

TEST(Memory, CopyBoundedAndFormat) {
  char field[5];
  // The copy fills the rest of the field with zeros, and a longer source fills all five bytes with
  // no terminator.
  qvapal_copyBounded(field, "abc", 5);
  EXPECT_EQ(std::string(field, 5), std::string("abc\0\0", 5));
  qvapal_copyBounded(field, "abcdef", 5);
  EXPECT_EQ(std::string(field, 5), "abcde");

  char buffer[8];
  // Formatting returns the length written, or -1 when the text is cut; the buffer then holds seven
  // characters and a terminator.
  EXPECT_EQ(qvapal_formatString(buffer, sizeof buffer, "%d", 1234), 4);
  EXPECT_EQ(qvapal_formatString(buffer, sizeof buffer, "%s", "0123456789"), -1);
  EXPECT_STREQ(buffer, "0123456");
}

TEST(CriticalSection, InitialisesOnlyWithoutAnError) {
  nQVAPALS100::tStatus ok;
  qvapal::CriticalSection section(ok);
  EXPECT_TRUE(section.isInitialized());
  section.enter();
  section.enter();  // recursive, like the system object
  section.leave();
  section.leave();

  // A status that already holds an error skips initialisation, so the section reports itself
  // uninitialised.
  nQVAPALS100::tStatus failed;
  failed.code = -1;
  qvapal::CriticalSection skipped(failed);
  EXPECT_FALSE(skipped.isInitialized());
}

// Sends trace lines to a vector for the object's lifetime; the destructor removes the sink so
// later tests use the default one.
struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    qvapal_setTraceSink(
        [](void* c, const char* line) { static_cast<TraceCapture*>(c)->lines.push_back(line); }, this);
  }
  ~TraceCapture() { qvapal_setTraceSink(nullptr, nullptr); }
};

TEST(Trace, LevelsAndLineFormat) {
  TraceCapture capture;
  // Level 8191 is below the level that prints and 8192 is at it. The file is right-aligned in 32
  // columns and the line number is zero-padded to four digits.
  qverr_debugTrace(8191, {"atat/Session", 7, "\n"}, "hidden");
  EXPECT_TRUE(capture.lines.empty());
  qverr_debugTrace(8192, {"atat/Session", 7, "\n"}, "shown %d", 1);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0], "[qv7391API|                    atat/Session|0007] shown 1\n");

  const std::string path40 = "0123456789012345678901234567890123456789";
  qverr_debugTrace(16384, {path40.c_str(), 12345, "\n"}, "m");
  EXPECT_EQ(capture.lines[1], "[qv7391API|" + path40.substr(8) + "|2345] m\n");

  const std::string longMessage(2000, 'x');
  // A long message is cut so that the whole line is 511 characters and still ends with the
  // newline.
  qverr_debugTrace(16384, {"f", 1, "\n"}, "%s", longMessage.c_str());
  EXPECT_EQ(capture.lines[2].size(), 511u);
  EXPECT_EQ(capture.lines[2].back(), '\n');
}

TEST(Trace, DefaultSinkIsStandardErrorOnlyWhenEnabled) {
  const struct {
    const char* env;
    std::string written;
  } cases[] = {{nullptr, ""}, {"1", "[qv7391API|                          a/file|0042] on\n"}};
  for (const auto& c : cases) {
    // A null value means the variable is unset, and then nothing goes to standard error; "1"
    // enables output in the same line format.
    qvtest::ScopedEnv env("QV_DEBUG_TRACE", c.env);
    testing::internal::CaptureStderr();
    qverr_debugTrace(16384, {"a/file", 42, "\n"}, "on");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
  }
}

}  // namespace
