/*
 * Checks Session::waitUntilRefCountIsOne, which polls until at most one reference is held and
 * returns the count it then sees. With a FakeClock in place, sleeps and time are simulated and
 * counted; the second test uses a real thread and the steady clock instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "FakeClock.h"
#include "atat/Session.h"
#include "platform/Trace.h"

namespace {

class TestSession : public atat::Session {
 public:
  std::string getResourceName() const override { return "PXI1Slot2"; }
};

TEST(Session, ReturnsAtOnceWithAtMostOneReference) {
  qvtest::FakeClock clock;
  TestSession session;
  // With zero or one reference the wait returns that count at once without sleeping.
  EXPECT_EQ(session.waitUntilRefCountIsOne(), 0u);
  session.addReference();
  EXPECT_EQ(session.waitUntilRefCountIsOne(), 1u);
  EXPECT_EQ(clock.sleeps(), 0u);
}

TEST(Session, ReturnsSoonAfterAnotherUserLetsGo) {
  TestSession session;
  session.addReference();
  session.addReference();
  const auto start = std::chrono::steady_clock::now();
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session.releaseReference();
  });
  EXPECT_EQ(session.waitUntilRefCountIsOne(), 1u);
  const auto waited = std::chrono::steady_clock::now() - start;
  user.join();
  // At least the 20 ms the other thread waited, with a wide upper bound for slow machines.
  EXPECT_GE(waited, std::chrono::milliseconds(20));
  EXPECT_LT(waited, std::chrono::seconds(2));
}

// Polled every 5 ms: a reference dropped 20 ms in is seen after four or five sleeps, not later.
TEST(Session, PollsEveryFiveMilliseconds) {
  qvtest::FakeClock clock;
  TestSession session;
  session.addReference();
  session.addReference();
  const uint64_t start = clock.nowNs();
  // Releases at 20 ms of fake time, which four 5 ms sleeps reach.
  clock.at(start + 20'000'000ull, [&] { session.releaseReference(); });
  EXPECT_EQ(session.waitUntilRefCountIsOne(), 1u);
  EXPECT_GE(clock.sleeps(), 4u);
  EXPECT_LE(clock.sleeps(), 5u);
  EXPECT_LE(clock.nowNs() - start, 25'000'000ull);
}

// The wait never gives up; it traces about every 5 s. Here the trace itself lets go of the reference.
TEST(Session, TracesWhileItSeemsStuck) {
  qvtest::FakeClock clock;
  struct Context {
    TestSession session;
    std::string line;
    uint64_t sleepsAtTrace = 0;
    qvtest::FakeClock* clock;
  } context{{}, {}, 0, &clock};
  context.session.addReference();
  context.session.addReference();
  qvapal_setTraceSink(
      [](void* c, const char* line) {
        auto* ctx = static_cast<Context*>(c);
        ctx->line = line;
        ctx->sleepsAtTrace = ctx->clock->sleeps();
        ctx->session.releaseReference();
      },
      &context);
  EXPECT_EQ(context.session.waitUntilRefCountIsOne(), 1u);
  // Unhooks the sink before the local context it points to goes away.
  qvapal_setTraceSink(nullptr, nullptr);
  // The trace comes after 1001 sleeps of 5 ms, just over 5 s, and the release made by the sink
  // then ends the wait.
  EXPECT_EQ(context.sleepsAtTrace, 1001u);
  EXPECT_NE(
      context.line.find("atat/session/Session|0053] Session::waitUntilRefCountIsOne - Seemingly stuck.\n"),
      std::string::npos)
      << context.line;
}

}  // namespace
