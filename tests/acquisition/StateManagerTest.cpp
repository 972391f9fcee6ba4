// The acquisition state machine with recording listeners.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BlockFixture.h"
#include "qvmrecacq/StateManager.h"

namespace {

using qvmrecacq::StateManager;

// Notes every call it gets in one log shared by all listeners.
class Listener : public qvmrecacq::TransitionableInterface,
                 public qvmrecacq::SettingReceiverInterface,
                 public qvmrecacq::HWTraitReceiverInterface {
 public:
  // Keeps a reference to a log shared with the other listener, so their calls interleave in a
  // single order.
  Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  void configureAll(bool f) override { note("configureAll", f); }
  void configureRecords(bool f) override { note("configureRecords", f); }
  void configureSamples(bool f) override { note("configureSamples", f); }
  void configureImmediateTriggers(bool f) override { note("configureImmediateTriggers", f); }
  void configureArbitration(bool f) override { note("configureArbitration", f); }
  void configureReadGrantTime(bool f) override { note("configureReadGrantTime", f); }
  void configureWriteGrantTime(bool f) override { note("configureWriteGrantTime", f); }
  void prepare() override { note("prepare"); }
  void initiate() override { note("initiate"); }
  void reset() override { note("reset"); }
  void abort() override { note("abort"); }
  void setAcquisitionSettings(const qvmrecacq::AcquisitionSettings&) override { note("acquisitionSettings"); }
  void setEngineSettings(const qvmrecacq::EngineSettings& s) override {
    settings = s;
    note("settings");
  }
  void setTraits(const qvmrecacq::HardwareTraits& t) override {
    traits = t;
    note("traits");
  }

  bool throwOnTransition = false;
  qvmrecacq::EngineSettings settings;
  qvmrecacq::HardwareTraits traits;

 private:
  // Entries read as name.call, with "!" appended when the force flag is set. The entry is logged
  // before any throw, so a failing call still shows in the log.
  void note(const std::string& what, bool force = false) {
    log_.push_back(name_ + "." + what + (force ? "!" : ""));
    // Settings and trait hand-outs never throw, so only the transition calls fail.
    if (throwOnTransition && what != "settings" && what != "traits") throw std::runtime_error("listener");
  }

  std::string name_;
  std::vector<std::string>& log_;
};

// Hands out whatever the test has stored, and remembers the refresh flag of the last getTraits
// call.
class Source : public qvmrecacq::SettingProviderInterface, public qvmrecacq::HWTraitProviderInterface {
 public:
  void getAcquisitionSettings(qvmrecacq::AcquisitionSettings& s) override { s = settings; }
  void getEngineSettings(qvmrecacq::EngineSettings& s) override { s = settings; }
  void getTraits(qvmrecacq::HardwareTraits& t, bool refresh) override {
    t = traits;
    refreshed = refresh;
  }
  qvmrecacq::EngineSettings settings;
  qvmrecacq::HardwareTraits traits;
  bool refreshed = true;
};

class StateManagerTest : public testing::Test {
 protected:
  // Declared before the listeners, which keep references to it, and states_ comes after everything
  // it points to.
  std::vector<std::string> log_;
  Listener a_{"a", log_};
  Listener b_{"b", log_};
  Source source_;
  // The trait receivers are listed as b, then a, so traits arrive in that order in the log.
  StateManager states_{{&a_, &b_}, &source_, {&a_, &b_}, &source_, {&b_, &a_}};

  // Walks from unconfigured up to the given state (0 to 3), then clears the log so each test sees
  // only its own calls.
  void reach(uint32_t state) {
    if (state >= 1) states_.configureAll(false);
    if (state >= 2) states_.prepare();
    if (state >= 3) states_.initiate();
    ASSERT_EQ(states_.acquisitionState(), state);
    log_.clear();
  }
};

// Records alone leave the state at 0; adding samples reaches 1. Each configure call first re-sends
// settings and traits, then calls the transitionables.
TEST_F(StateManagerTest, RecordsAndSamplesTogetherConfigure) {
  states_.configureRecords(false);
  EXPECT_EQ(states_.acquisitionState(), 0u);
  states_.configureSamples(true);
  EXPECT_EQ(states_.acquisitionState(), 1u);
  // Settings to the setting receivers, traits to the trait receivers, then the transitionables.
  EXPECT_EQ(log_,
            (std::vector<std::string>{"a.settings", "b.settings", "b.traits", "a.traits",
                                      "a.configureRecords", "b.configureRecords", "a.settings", "b.settings",
                                      "b.traits", "a.traits", "a.configureSamples!", "b.configureSamples!"}));
  // Settings are fetched with refresh false.
  EXPECT_FALSE(source_.refreshed);
}

TEST_F(StateManagerTest, AssertStateByKind) {
  struct Case {
    uint32_t state;
    uint32_t kind;
    int32_t code;
    int32_t line;
    const char* constant;
    const char* message;
  };
  // Kind 0 passes at both state 0 and state 3. Kinds 1 to 3 each fail one state below what they
  // need, and kind 4 is refused as an illegal value.
  const Case cases[] = {
      {0, 0, 0, 0, "", ""},
      {3, 0, 0, 0, "", ""},
      {1, 1, 0, 0, "", ""},
      {0, 1, static_cast<int32_t>(0xBFFA8101), 167, "qvmrecacq_errors::kErrorAcquisitionUnconfigured",
       "acquisition must be configured"},
      {2, 2, 0, 0, "", ""},
      {1, 2, static_cast<int32_t>(0xBFFA810B), 174, "qvmrecacq_errors::kErrorInitiateNotCalled",
       "acquisition is not prepared for initiate"},
      {3, 3, 0, 0, "", ""},
      {2, 3, static_cast<int32_t>(0xBFFA810B), 180, "qvmrecacq_errors::kErrorInitiateNotCalled",
       "acquisition is not initiated"},
      {3, 4, -52005, 185, "nQVAPALS100_tStatus_kInvalidParameter", "illegal acquisitionState value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " kind " << c.kind);
    // reset first, so each case starts from state 0.
    states_.reset();
    reach(c.state);
    const auto e = qvtest::raised([&] { states_.assertState(c.kind); });
    EXPECT_EQ(e.code, c.code);
    if (!e.thrown) continue;
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.constant, c.constant);
    EXPECT_EQ(e.file, "qvmrecacq/StateManager");
    EXPECT_EQ(e.component, "qv7391API");
    EXPECT_EQ(qvtest::debugMessage(e), c.message);
  }
}

// A refused transition must not reach any listener.
TEST_F(StateManagerTest, PrepareAndInitiateNeedTheirStates) {
  const auto unconfigured = qvtest::raised([&] { states_.prepare(); });
  EXPECT_EQ(unconfigured.code, static_cast<int32_t>(0xBFFA8101));
  EXPECT_TRUE(log_.empty());

  reach(1);
  const auto notPrepared = qvtest::raised([&] { states_.initiate(); });
  EXPECT_EQ(notPrepared.line, 174);
  EXPECT_TRUE(log_.empty());

  states_.prepare();
  states_.initiate();
  // A second initiate is allowed and reaches the listeners again, leaving the state at 3.
  states_.initiate();
  EXPECT_EQ(states_.acquisitionState(), 3u);
  EXPECT_EQ(log_, (std::vector<std::string>{"a.prepare", "b.prepare", "a.initiate", "b.initiate",
                                            "a.initiate", "b.initiate"}));
}

TEST_F(StateManagerTest, AbortKeepsTheStateAndResetClearsIt) {
  reach(3);
  // abort calls the listeners but leaves the state unchanged; reset clears the state and both
  // configured flags.
  states_.abort();
  EXPECT_EQ(states_.acquisitionState(), 3u);
  states_.reset();
  EXPECT_EQ(states_.acquisitionState(), 0u);
  EXPECT_FALSE(states_.recordsConfigured());
  EXPECT_FALSE(states_.samplesConfigured());
  EXPECT_EQ(log_, (std::vector<std::string>{"a.abort", "b.abort", "a.reset", "b.reset"}));
  // After reset, records alone are again not enough to configure.
  states_.configureRecords(false);
  EXPECT_EQ(states_.acquisitionState(), 0u);
}

// Both settings and traits are fetched again on each configure.
TEST_F(StateManagerTest, ConfiguringWhileInitiatedHandsOutNewValues) {
  reach(3);
  source_.settings.numberOfRecords = 42;
  source_.traits.memoryUnitsPerTime = 7;
  // Configuring immediate triggers keeps the initiated state, but configuring records drops it to
  // 1.
  states_.configureImmediateTriggers(false);
  EXPECT_EQ(states_.acquisitionState(), 3u);
  states_.configureRecords(false);
  EXPECT_EQ(states_.acquisitionState(), 1u);
  for (const Listener* l : {&a_, &b_}) {
    EXPECT_EQ(l->settings.numberOfRecords, 42u);
    EXPECT_EQ(l->traits.memoryUnitsPerTime, 7u);
  }
}

// When a throws on its first transition call, b is never called and the state stays where it was.
// This holds even for reset.
TEST_F(StateManagerTest, ThrowingListenerEndsTheTransition) {
  struct Case {
    uint32_t from;
    void (StateManager::*transition)();
  };
  for (const Case c : {Case{1, &StateManager::prepare}, Case{3, &StateManager::reset}}) {
    states_.reset();
    reach(c.from);
    a_.throwOnTransition = true;
    EXPECT_THROW((states_.*c.transition)(), std::runtime_error);
    a_.throwOnTransition = false;
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(states_.acquisitionState(), c.from);
    EXPECT_TRUE(states_.recordsConfigured());
  }
  states_.reset();
  // A failed configureSamples leaves samples unconfigured and the state at 0. The failing call is
  // the last log entry, without "!".
  states_.configureRecords(false);
  log_.clear();
  a_.throwOnTransition = true;
  EXPECT_THROW(states_.configureSamples(false), std::runtime_error);
  a_.throwOnTransition = false;
  EXPECT_EQ(log_.back(), "a.configureSamples");
  EXPECT_FALSE(states_.samplesConfigured());
  EXPECT_EQ(states_.acquisitionState(), 0u);
}

}  // namespace
