// Threads on one IVI session through the plug-in's exports and the auxiliary library's, with the
// plug-in's close midway, also two at once while the engine refuses every lock: the export frames
// and the auxiliary library's session lock keep every call whole, no call reaches a session object
// or an auxiliary object that a close deleted, and nothing is left behind.
#include <Tarvix7391.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "plugin/WaveformInfo.h"

namespace {

constexpr ViInt32 kProduct = 0x7391;
constexpr ViInt32 kRecordLength = 500;
constexpr ViAttr kVerticalRange = 1250001;
constexpr ViStatus kInvalidSession = static_cast<ViStatus>(0xBFFA1190);
constexpr ViStatus kNotInitiated = static_cast<ViStatus>(0xBFFA402A);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kLockRefused = static_cast<ViStatus>(0xBFFA0007);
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

// One export that races the close, as a thread of the class driver calls it.
struct Racer {
  const char* name;
  std::function<ViStatus(classdriver::ClassDriver&)> call;
  // Its answer while the session is open.
  ViStatus open;
  // Called once (an initialisation), else again and again until the close has returned.
  bool once;
  // It touches no session state: it answers the same after the close.
  bool sessionless;
};

const Racer kFetchNL = {"TarvixSub_FetchNL",
                        [](classdriver::ClassDriver& d) {
                          return d.call("TarvixSub_FetchNL", d.session(), "0", ViReal64{1.0}, kRecordLength,
                                        static_cast<ViReal64*>(nullptr),
                                        static_cast<tarvixcommon::tWaveformInfo*>(nullptr));
                        },
                        kNotSupported, false, false};
const Racer kMinMax = {
    "TarvixSub_FetchMultiMinMaxWaveform",
    [](classdriver::ClassDriver& d) { return d.call("TarvixSub_FetchMultiMinMaxWaveform", d.session()); },
    kNotSupported, false, true};
const Racer kInit = {"TarvixSub_IviInit", [](classdriver::ClassDriver& d) { return d.init("PXI1Slot2", 0); },
                     0, true, false};
const Racer kInitWithExtensions = {"TarvixSub_IviInitWithExtensions",
                                   [](classdriver::ClassDriver& d) {
                                     return d.call("TarvixSub_IviInitWithExtensions", "PXI1Slot2",
                                                   ViBoolean{0}, ViBoolean{0}, d.session(), "/x.yqbitx");
                                   },
                                   0, true, false};

const Racer kAuxExport = {"Tarvix7391_aux_ExportAttributeConfigurationBuffer",
                          [](classdriver::ClassDriver& d) {
                            thread_local std::vector<char> document(1 << 20);
                            return d.call("Tarvix7391_aux_ExportAttributeConfigurationBuffer", d.session(),
                                          static_cast<int32_t>(document.size()), document.data());
                          },
                          0, false, false};
const Racer kAuxSave = {
    "Tarvix7391_aux_SaveAttributes",
    [](classdriver::ClassDriver& d) { return d.call("Tarvix7391_aux_SaveAttributes", d.session()); }, 0,
    false, false};

// One round: the racers on a fresh session that MakeMeAScope bound, then `closes` closes at once on
// threads of their own once `beforeClose` returned.
class CloseRace {
 public:
  CloseRace(classdriver::ClassDriver& driver, const std::vector<Racer>& racers)
      : driver_(driver),
        racers_(racers),
        initializing_(static_cast<int>(
            std::count_if(racers.begin(), racers.end(), [](const Racer& r) { return r.once; }))) {}
  CloseRace(const CloseRace&) = delete;
  CloseRace& operator=(const CloseRace&) = delete;
  ~CloseRace() {
    if (refusing_) qvivi_test::setEveryResult(qvivi_test::Call::LockSession, 0);
  }

  // From now on until the round ends the engine refuses every lock.
  void refuseLocks() {
    refusing_ = true;
    qvivi_test::setEveryResult(qvivi_test::Call::LockSession, kLockRefused);
  }

  std::string run(std::chrono::microseconds delay) {
    return run([delay] { std::this_thread::sleep_for(delay); }, 1);
  }

  std::string run(const std::function<void()>& beforeClose, int closes) {
    std::vector<std::thread> threads;
    for (const Racer& racer : racers_) threads.emplace_back([this, &racer] { race(racer); });
    while (started_ < static_cast<int>(racers_.size())) std::this_thread::yield();
    beforeClose();
    closing_ = true;
    std::vector<ViStatus> answers(closes, -1);
    std::atomic<bool> go{false};
    std::vector<std::thread> closers;
    for (int i = 0; i < closes; ++i) {
      closers.emplace_back([this, &answers, &go, i] {
        while (!go) std::this_thread::yield();
        answers[i] = driver_.call("TarvixSub_IviClose", driver_.session());
      });
    }
    go = true;
    for (std::thread& t : closers) t.join();
    closed_ = true;
    for (std::thread& t : threads) t.join();
    for (ViStatus closed : answers) {
      if (closed != 0) failures_ += "TarvixSub_IviClose answered " + std::to_string(closed) + "\n";
    }
    return failures_;
  }

 private:
  void race(const Racer& racer) {
    int afterClose = 0;
    for (bool first = true; racer.once ? first : afterClose < kCallsAfterClose; first = false) {
      const bool closedBefore = closed_;
      const bool initializedBefore = initializing_ == 0;
      if (first) started_.fetch_add(1);
      const ViStatus code = racer.call(driver_);
      if (racer.once) initializing_.fetch_sub(1);
      if (closedBefore) ++afterClose;
      // Once the close has begun a call may find the session gone; once it returned every call does.
      // While an initialisation runs the calls of other threads find no session either. A refused
      // lock fails any locked call.
      const bool expected = racer.sessionless         ? code == racer.open
                            : code == kInvalidSession ? closing_ || !initializedBefore
                            : code == kLockRefused    ? refusing_.load()
                                                      : !closedBefore && code == racer.open;
      if (!expected) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_ += std::string(racer.name) + " answered " + std::to_string(code) +
                     (closedBefore ? " after the close\n" : "\n");
      }
    }
  }

  classdriver::ClassDriver& driver_;
  const std::vector<Racer>& racers_;
  // The initialisations among the racers that have not returned.
  std::atomic<int> initializing_;
  std::atomic<int> started_{0};
  std::atomic<bool> refusing_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> closed_{false};
  std::mutex mutex_;
  std::string failures_;
};

TEST(PluginSoak, UnlockedExportsRaceTheClose) {
  // The init races put the close inside an initialisation, whose length is measured here: the
  // second one, which no longer loads what the first one did.
  std::chrono::microseconds initLength{0};
  for (int measured = 0; measured < 2; ++measured) {
    classdriver::ClassDriver driver;
    ASSERT_EQ(driver.open("Simulate=1", 0), 0);
    ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
    initLength =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(driver.close(), 0);
  }
  // Round r of n closes after r / n of the longest delay: the first one at once.
  const struct {
    const char* name;
    std::vector<Racer> racers;
    int rounds;
    std::chrono::microseconds longestDelay;
  } cases[] = {
      {"unlocked fetches", {kFetchNL, kFetchNL, kFetchNL, kMinMax}, 8, std::chrono::microseconds{1000}},
      {"init", {kInit, kFetchNL}, 3, initLength},
      {"init with extensions", {kInitWithExtensions, kFetchNL}, 3, initLength},
  };
  for (const auto& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      classdriver::ClassDriver driver;
      ASSERT_EQ(driver.open("Simulate=1", 0), 0);
      ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
      CloseRace race(driver, c.racers);
      EXPECT_EQ(race.run(c.longestDelay * round / c.rounds), "");
      EXPECT_EQ(driver.close(), 0);
    }
  }
}

// Two closes of one session at once while the engine refuses every lock, so only the counted calls
// and the closes' own turns keep them apart: beside unlocked fetches, and beside the auxiliary
// library's exports with the locks refused while one of them is inside its lock. Each close answers
// 0, one of them closes, and the auxiliary object goes once, after the last export that found it.
TEST(PluginSoak, TwoClosesRaceWhileTheEngineRefusesEveryLock) {
  const struct {
    const char* name;
    std::vector<Racer> racers;
    // The locks are refused once an auxiliary export holds one, else at once.
    bool refuseInsideAnExport;
  } cases[] = {
      {"unlocked fetches", {kFetchNL, kFetchNL}, false},
      {"auxiliary exports", {kAuxExport, kAuxExport, kAuxSave, kFetchNL}, true},
  };
  constexpr int kRounds = 6;
  for (const auto& c : cases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      classdriver::ClassDriver driver;
      ASSERT_EQ(driver.open("Simulate=1", 0), 0);
      ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
      ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
      const ViSession vi = driver.session();
      // Settings of the user's, which the exports read back through the plug-in.
      ASSERT_EQ(driver.call("TarvixSub_ConfigureVertical", vi, "0,1", ViReal64{1.0}, ViReal64{0.0},
                            ViInt32{1}, ViReal64{1.0}, ViBoolean{1}),
                0);
      {
        CloseRace race(driver, c.racers);
        EXPECT_EQ(race.run(
                      [&] {
                        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                        while (c.refuseInsideAnExport && qvivi_test::lockCount(vi) == 0 &&
                               std::chrono::steady_clock::now() < end) {
                          std::this_thread::yield();
                        }
                        race.refuseLocks();
                      },
                      2),
                  "");
      }
      // Closed for the auxiliary library too.
      EXPECT_EQ(driver.call("Tarvix7391_aux_SaveAttributes", vi), kInvalidSession);
      EXPECT_EQ(driver.close(), 0);
    }
  }
}

// A plug-in export that reads or changes what the initialisation makes, as a class driver's thread
// calls it beside the initialisation.
struct InitRacer {
  const char* name;
  std::function<ViStatus(classdriver::ClassDriver&)> call;
  // What it may answer when it came in before the initialisation began: the session has none of the
  // driver's attributes yet. 0 when only 0 and 0xBFFA1190 may come.
  ViStatus beforeTheAttributes;
};

// A document of one configure operation's settings, from a session of its own.
std::string documentOfASession() {
  classdriver::ClassDriver driver;
  EXPECT_EQ(driver.open("Simulate=1", 0), 0);
  EXPECT_EQ(driver.makeMeAScope(kProduct), 0);
  EXPECT_EQ(driver.init("PXI1Slot2", 0), 0);
  EXPECT_EQ(driver.call("TarvixSub_ConfigureVertical", driver.session(), "0,1", ViReal64{2.0}, ViReal64{0.0},
                        ViInt32{1}, ViReal64{1.0}, ViBoolean{1}),
            0);
  std::vector<char> document(1 << 20);
  EXPECT_EQ(driver.call("TarvixSub_ExportAttributeConfigurationBuffer", driver.session(),
                        static_cast<ViInt32>(document.size()), document.data()),
            0);
  EXPECT_EQ(driver.close(), 0);
  return document.data();
}

// The initialisation races calls on its own session: every call that reads or changes what it
// makes, the plug-in's and the auxiliary library's, finds no object (0xBFFA1190) until the
// initialisation has returned, or ran before it began; after it every one answers as on any
// session; and of two initialisations at once one initialises and the other is refused before it
// touches anything, saying why, so neither frees what the other made.
TEST(PluginSoak, CallsRaceTheInitialisation) {
  constexpr ViStatus kAlreadyInitialised = static_cast<ViStatus>(0xBFFA402E);
  constexpr ViStatus kUnknownAttribute = static_cast<ViStatus>(0xBFFA000C);
  constexpr ViAttr kStartTime = 1250109;
  constexpr ViAttr kLowReference = 1250608;
  constexpr int kRounds = 6;
  constexpr int kCallsAfterInit = 3;
  const std::string document = documentOfASession();
  auto plain = [](const Racer& r) { return InitRacer{r.name, r.call, 0}; };
  const InitRacer racers[] = {
      {"TarvixSub_SaveAttributes",
       [](classdriver::ClassDriver& d) { return d.call("TarvixSub_SaveAttributes", d.session()); }, 0},
      plain(kAuxSave),
      plain(kAuxExport),
      {"TarvixSub_ExportAttributeConfigurationBuffer",
       [](classdriver::ClassDriver& d) {
         thread_local std::vector<char> buffer(1 << 20);
         return d.call("TarvixSub_ExportAttributeConfigurationBuffer", d.session(),
                       static_cast<ViInt32>(buffer.size()), buffer.data());
       },
       0},
      {"TarvixSub_ImportAttributeConfigurationBuffer",
       [&document](classdriver::ClassDriver& d) {
         return d.call("TarvixSub_ImportAttributeConfigurationBuffer", d.session(),
                       static_cast<ViInt32>(document.size() + 1), document.c_str());
       },
       0},
      {"TarvixSub_SaveAttributes then TarvixSub_RestoreAttributes",
       [](classdriver::ClassDriver& d) {
         const ViStatus saved = d.call("TarvixSub_SaveAttributes", d.session());
         return saved != 0 ? saved : d.call("TarvixSub_RestoreAttributes", d.session());
       },
       0},
      {"TarvixSub_ResetAllAttributes",
       [](classdriver::ClassDriver& d) { return d.call("TarvixSub_ResetAllAttributes", d.session()); }, 0},
      {"TarvixSub_ResetAttribute",
       [](classdriver::ClassDriver& d) {
         return d.call("TarvixSub_ResetAttribute", d.session(), "0", kVerticalRange);
       },
       kUnknownAttribute},
      {"TarvixSub_SetAttributeViReal64",
       [](classdriver::ClassDriver& d) {
         return d.call("TarvixSub_SetAttributeViReal64", d.session(), "0", kVerticalRange, ViReal64{2.0});
       },
       kUnknownAttribute},
      {"TarvixSub_GetAttributeWithOptionsViReal64",
       [kStartTime](classdriver::ClassDriver& d) {
         ViReal64 start = 0.0;
         return d.call("TarvixSub_GetAttributeWithOptionsViReal64", d.session(), "", kStartTime, ViInt32{1},
                       &start);
       },
       kUnknownAttribute},
      {"TarvixSub_AttributeWasSetByUser",
       [kLowReference](classdriver::ClassDriver& d) {
         ViBoolean set = 0;
         return d.call("TarvixSub_AttributeWasSetByUser", d.session(), "", kLowReference, &set);
       },
       kUnknownAttribute},
      {"TarvixSub_ConfigureRefLevels",
       [](classdriver::ClassDriver& d) {
         return d.call("TarvixSub_ConfigureRefLevels", d.session(), ViReal64{20.0}, ViReal64{50.0},
                       ViReal64{80.0});
       },
       kUnknownAttribute},
  };
  for (const InitRacer& racer : racers) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(racer.name) + ", round " + std::to_string(round));
      classdriver::ClassDriver driver;
      ASSERT_EQ(driver.open("Simulate=1", 0), 0);
      ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
      // Both threads wait for the start, so neither has to wake first.
      std::atomic<int> ready{0};
      std::atomic<bool> initialised{false};
      auto start = [&] {
        ready.fetch_add(1);
        while (ready < 2) std::this_thread::yield();
      };
      std::string failures;
      std::thread other([&] {
        start();
        for (int after = 0; after < kCallsAfterInit;) {
          // Only a call that began after the initialisation returned must find the object.
          const bool begunAfter = initialised;
          const ViStatus answer = racer.call(driver);
          if (begunAfter) ++after;
          const bool expected =
              answer == 0 ||
              (!begunAfter && (answer == kInvalidSession || answer == racer.beforeTheAttributes));
          if (!expected) failures += std::string(racer.name) + " answered " + std::to_string(answer) + "\n";
        }
      });
      start();
      const ViStatus initAnswer = kInit.call(driver);
      initialised = true;
      other.join();
      EXPECT_EQ(failures, "");
      EXPECT_EQ(initAnswer, 0) << driver.errorInfo().elaboration;
      EXPECT_EQ(driver.close(), 0);
    }
  }

  // Two initialisations at once.
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("TarvixSub_IviInitWithExtensions, round " + std::to_string(round));
    classdriver::ClassDriver driver;
    ASSERT_EQ(driver.open("Simulate=1", 0), 0);
    ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
    std::atomic<int> ready{0};
    auto start = [&] {
      ready.fetch_add(1);
      while (ready < 2) std::this_thread::yield();
    };
    ViStatus racerAnswer = 0;
    std::thread other([&] {
      start();
      racerAnswer = kInitWithExtensions.call(driver);
    });
    start();
    const ViStatus initAnswer = kInit.call(driver);
    other.join();
    // One of the two initialises, whichever came first; the other is refused.
    EXPECT_EQ(std::min(initAnswer, racerAnswer), kAlreadyInitialised) << initAnswer << " " << racerAnswer;
    EXPECT_EQ(std::max(initAnswer, racerAnswer), 0) << initAnswer << " " << racerAnswer;
    // The refused one opened nothing: it left its own refusal, that another initialisation ran or,
    // when it came after it, that the session is initialised (unless the initialisation it raced
    // cleared the session's error information after it), not the device's.
    const std::string refusal = driver.errorInfo().elaboration;
    EXPECT_EQ(kInitWithExtensions.call(driver), kAlreadyInitialised);
    const std::string secondOne = driver.errorInfo().elaboration;
    EXPECT_TRUE(refusal.empty() || refusal == secondOne ||
                refusal.find("Another initialization") != std::string::npos)
        << refusal;
    EXPECT_EQ(driver.close(), 0);
  }
}

// A session bound and initialised through the class driver, with the user's settings of a
// vertical, horizontal and trigger configuration and a histogram size.
void initialiseAndConfigure(classdriver::ClassDriver& driver) {
  const ViSession vi = driver.session();
  ASSERT_EQ(driver.call("TarvixSub_ConfigureVertical", vi, "0,1", ViReal64{2.0}, ViReal64{0.0}, ViInt32{1},
                        ViReal64{1.0}, ViBoolean{1}),
            0);
  ASSERT_EQ(driver.call("TarvixSub_ConfigureHorizontalTiming", vi, ViReal64{1.0e8}, ViInt32{kRecordLength},
                        ViReal64{50.0}, ViInt32{1}, ViBoolean{1}),
            0);
  ASSERT_EQ(driver.call("TarvixSub_ConfigureTriggerEdge", vi, "0", ViReal64{0.0}, ViInt32{1}, ViInt32{1},
                        ViReal64{0.0}, ViReal64{0.0}),
            0)
      << driver.errorInfo().elaboration;
  ASSERT_EQ(driver.call("TarvixSub_SetAttributeViInt32", vi, "0", ViAttr{1150021}, ViInt32{64}), 0);
}

// The attribute entries of the session's document; -1 when the export fails.
int documentEntries(classdriver::ClassDriver& driver) {
  std::vector<char> document(1 << 20);
  if (driver.call("TarvixSub_ExportAttributeConfigurationBuffer", driver.session(),
                  static_cast<ViInt32>(document.size()), document.data()) != 0)
    return -1;
  int entries = 0;
  for (const char* at = document.data(); (at = std::strstr(at, "\"id\"")) != nullptr; ++at) ++entries;
  return entries;
}

// What a user of the session's configuration import and export may count on: the document holds
// the user's settings, and a restore brings back what a save kept.
void expectWholeConfigurationIO(classdriver::ClassDriver& driver) {
  const ViSession vi = driver.session();
  EXPECT_GE(documentEntries(driver), 20);
  ViReal64 saved = 0.0;
  ASSERT_EQ(driver.call("TarvixSub_GetAttributeViReal64", vi, "0", kVerticalRange, &saved), 0);
  ASSERT_EQ(driver.call("TarvixSub_SaveAttributes", vi), 0);
  ASSERT_EQ(driver.call("TarvixSub_SetAttributeViReal64", vi, "0", kVerticalRange, ViReal64{5.0}), 0);
  ASSERT_EQ(driver.call("TarvixSub_RestoreAttributes", vi), 0) << driver.errorInfo().elaboration;
  ViReal64 range = 0.0;
  ASSERT_EQ(driver.call("TarvixSub_GetAttributeViReal64", vi, "0", kVerticalRange, &range), 0);
  EXPECT_EQ(range, saved);
  EXPECT_NE(range, 5.0);
}

// A second initialisation of an initialised session is refused at once and keeps nobody out: an
// initialisation retried every 2 ms beside healthy calls of another thread leaves them whole, and
// one beside a locked call that another thread holds inside the plug-in does not wait for it.
TEST(PluginSoak, ARefusedSecondInitialisationKeepsNobodyOut) {
  constexpr ViStatus kRefused = static_cast<ViStatus>(0xBFFA402E);
  constexpr ViInt32 kMaximum = 6;
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
  const ViSession vi = driver.session();
  initialiseAndConfigure(driver);
  ASSERT_EQ(driver.call("TarvixSub_InitiateAcquisition", vi), 0);

  std::atomic<bool> retrying{true};
  std::string refusals;
  std::thread initialiser([&] {
    for (int i = 0; i < 150; ++i) {
      const ViStatus answer = driver.init("PXI1Slot2", 0);
      if (answer != kRefused) refusals += "TarvixSub_IviInit answered " + std::to_string(answer) + "\n";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    retrying = false;
  });
  std::string failures;
  int failed = 0;
  int calls = 0;
  while (retrying) {
    ViReal64 range = 0.0;
    ViReal64 maximum = 0.0;
    const std::pair<const char*, ViStatus> answers[] = {
        {"TarvixSub_GetAttributeViReal64",
         driver.call("TarvixSub_GetAttributeViReal64", vi, "0", kVerticalRange, &range)},
        {"TarvixSub_SaveAttributes", driver.call("TarvixSub_SaveAttributes", vi)},
        {"TarvixSub_FetchWaveformMeasurement",
         driver.call("TarvixSub_FetchWaveformMeasurement", vi, "0", kMaximum, &maximum)},
    };
    for (const auto& [what, answer] : answers) {
      if (answer != 0 && ++failed <= 5)
        failures += std::string(what) + " answered " + std::to_string(answer) + "\n";
    }
    ++calls;
  }
  initialiser.join();
  EXPECT_EQ(refusals, "");
  EXPECT_EQ(failures, "") << failed << " refused of " << 3 * calls;
  driver.errorInfo();

  // A locked call of another thread held inside the plug-in, here in its engine read.
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  qvivi_test::setAfterNextCall(qvivi_test::Call::Ivi_GetAttributeViReal64, [&] {
    held = true;
    while (!release) std::this_thread::yield();
  });
  ViStatus longCall = 1;
  std::thread holder([&] {
    ViReal64 range = 0.0;
    longCall = driver.call("TarvixSub_GetAttributeViReal64", vi, "0", kVerticalRange, &range);
  });
  while (!held) std::this_thread::yield();
  const ViStatus refused = driver.init("PXI1Slot2", 0);
  const bool stillHeld = !release;
  const classdriver::ErrorInfo info = driver.errorInfo();
  release = true;
  holder.join();
  EXPECT_EQ(refused, kRefused);
  EXPECT_TRUE(stillHeld);
  EXPECT_NE(info.elaboration.find("already initialized"), std::string::npos) << info.elaboration;
  EXPECT_EQ(longCall, 0);
  EXPECT_EQ(driver.close(), 0);
}

// The user's own Tarvix7391_aux_Initialize, before the plug-in's initialisation or beside it on
// another thread, is refused (0xBFFA1190) until the session is the plug-in's whole, and then finds
// the plug-in's object in place (0xBFFA0021): the initialisation succeeds whole and the session's
// documents hold its attributes, so no export, save or restore answers 0 without them. On a session
// initialised without an object the user's attaches one.
TEST(PluginSoak, TheUsersAuxiliaryInitialiseNeverAttachesToAHalfMadeSession) {
  constexpr ViStatus kTaken = static_cast<ViStatus>(0xBFFA0021);
  constexpr int kRounds = 8;
  const struct {
    const char* name;
    bool onAnotherThread;
  } cases[] = {{"before the plug-in's", false}, {"beside the plug-in's", true}};
  for (const auto& c : cases) {
    for (int round = 0; round < (c.onAnotherThread ? kRounds : 1); ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      classdriver::ClassDriver driver;
      ASSERT_EQ(driver.open("Simulate=1", 0), 0);
      ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
      const ViSession vi = driver.session();
      std::string answers;
      std::atomic<bool> initialised{false};
      auto userInitialise = [&](bool after) {
        const ViStatus answer = driver.call("Tarvix7391_aux_Initialize", vi);
        // One that began before the initialisation returned may end after it.
        if (answer != kTaken && (after || answer != kInvalidSession))
          answers += "Tarvix7391_aux_Initialize answered " + std::to_string(answer) + "\n";
      };
      std::thread user;
      if (c.onAnotherThread) {
        user = std::thread([&] {
          while (!initialised) userInitialise(false);
          userInitialise(true);
        });
      } else {
        userInitialise(false);
      }
      const ViStatus init = driver.init("PXI1Slot2", 0);
      initialised = true;
      if (user.joinable()) user.join();
      EXPECT_EQ(answers, "");
      ASSERT_EQ(init, 0) << driver.errorInfo().elaboration;
      initialiseAndConfigure(driver);
      expectWholeConfigurationIO(driver);
      EXPECT_EQ(driver.close(), 0);
    }
  }

  // An initialisation that attaches no object leaves the user's to attach one.
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  ASSERT_EQ(kInitWithExtensions.call(driver), 0) << driver.errorInfo().elaboration;
  EXPECT_EQ(driver.call("Tarvix7391_aux_SaveAttributes", driver.session()), kInvalidSession);
  EXPECT_EQ(driver.call("Tarvix7391_aux_Initialize", driver.session()), 0);
  EXPECT_EQ(driver.call("Tarvix7391_aux_Initialize", driver.session()), kTaken);
  initialiseAndConfigure(driver);
  expectWholeConfigurationIO(driver);
  EXPECT_EQ(driver.close(), 0);
}

// Another thread holds the session lock through the initialisation: the initialisation, whose
// calls no other thread's call joins, does not wait for it, and once it returned the holder's own
// calls answer.
TEST(PluginSoak, TheInitialisationWaitsForNoOtherThreadsLock) {
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  const ViSession vi = driver.session();
  std::atomic<bool> locked{false};
  std::atomic<bool> initReturned{false};
  bool heldThroughInit = false;
  ViStatus holdersCall = 1;
  std::thread holder([&] {
    if (Ivi_LockSession(vi, nullptr) != 0) return;
    locked = true;
    // Bounded, so that an initialisation that waits for the lock fails the test instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!initReturned && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    heldThroughInit = initReturned;
    ViReal64 range = 0.0;
    holdersCall = driver.call("TarvixSub_GetAttributeViReal64", vi, "0", kVerticalRange, &range);
    Ivi_UnlockSession(vi, nullptr);
  });
  while (!locked) std::this_thread::yield();
  const ViStatus init = driver.init("PXI1Slot2", 0);
  initReturned = true;
  holder.join();
  EXPECT_EQ(init, 0) << driver.errorInfo().elaboration;
  EXPECT_TRUE(heldThroughInit);
  EXPECT_EQ(holdersCall, 0);
  initialiseAndConfigure(driver);
  expectWholeConfigurationIO(driver);
  EXPECT_EQ(driver.close(), 0);
}

// The auxiliary library's exports that another thread calls once the initialisation has attached
// the auxiliary object, before it returned, are refused as every other call of another thread is.
TEST(PluginSoak, AuxiliaryExportsBeforeTheInitialisationReturnedFindNoSession) {
  constexpr ViAttr kAuxObject = 1100141;
  const std::string document = documentOfASession();
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  const ViSession vi = driver.session();
  // Armed again on every engine address write until the auxiliary object is attached.
  bool attached = false;
  std::string answers;
  std::function<void()> onAddressWrite = [&] {
    ViAddr object = nullptr;
    if (Ivi_AttributeIsAvailable(vi, nullptr, kAuxObject) != 1 ||
        Ivi_GetAttributeViAddr(vi, nullptr, kAuxObject, 0, &object) < 0 || object == nullptr) {
      qvivi_test::setAfterNextCall(qvivi_test::Call::Ivi_SetAttributeViAddr, onAddressWrite);
      return;
    }
    attached = true;
    std::thread other([&] {
      std::vector<char> buffer(1 << 20);
      const std::pair<const char*, ViStatus> calls[] = {
          {"Tarvix7391_aux_ExportAttributeConfigurationBuffer",
           driver.call("Tarvix7391_aux_ExportAttributeConfigurationBuffer", vi,
                       static_cast<int32_t>(buffer.size()), buffer.data())},
          {"Tarvix7391_aux_SaveAttributes", driver.call("Tarvix7391_aux_SaveAttributes", vi)},
          {"Tarvix7391_aux_RestoreAttributes", driver.call("Tarvix7391_aux_RestoreAttributes", vi)},
          {"Tarvix7391_aux_ImportAttributeConfigurationBuffer",
           driver.call("Tarvix7391_aux_ImportAttributeConfigurationBuffer", vi,
                       static_cast<int32_t>(document.size() + 1), document.c_str())},
      };
      for (const auto& [what, answer] : calls) {
        if (answer != kInvalidSession)
          answers += std::string(what) + " answered " + std::to_string(answer) + "\n";
      }
    });
    other.join();
  };
  qvivi_test::setAfterNextCall(qvivi_test::Call::Ivi_SetAttributeViAddr, onAddressWrite);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
  EXPECT_TRUE(attached);
  EXPECT_EQ(answers, "");
  initialiseAndConfigure(driver);
  expectWholeConfigurationIO(driver);
  EXPECT_EQ(driver.close(), 0);
}

// The user's own Tarvix7391_aux_Initialize on a session initialised without an auxiliary object,
// overtaken by the plug-in's close on another thread, attaches nothing and says the session has
// none; nothing is left to leak: the close comes inside its read of the session's language, or a
// few milliseconds after it began.
TEST(PluginSoak, TheUsersAuxiliaryInitialiseOvertakenByACloseAttachesNothing) {
  constexpr ViAttr kAuxObject = 1100141;
  constexpr int kRounds = 12;
  for (int round = 0; round <= kRounds; ++round) {
    const bool insideTheLanguageRead = round == kRounds;
    SCOPED_TRACE(insideTheLanguageRead ? std::string("inside the language read")
                                       : "close after " + std::to_string(round % 4) + " ms");
    classdriver::ClassDriver driver;
    ASSERT_EQ(driver.open("Simulate=1", 0), 0);
    ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
    ASSERT_EQ(kInitWithExtensions.call(driver), 0) << driver.errorInfo().elaboration;
    const ViSession vi = driver.session();
    ViStatus closed = 1;
    ViStatus initialised = 1;
    if (insideTheLanguageRead) {
      const std::string languageRead = "," + std::to_string(TARVIX_ATTR_LANGUAGE_INDEX) + ",";
      std::function<void()> onRead = [&] {
        const std::vector<qvivi_test::CallRecord> log = qvivi_test::calls();
        if (log.empty() || log.back().arguments.find(languageRead) == std::string::npos) {
          qvivi_test::setAfterNextCall(qvivi_test::Call::Ivi_GetAttributeViInt32, onRead);
          return;
        }
        std::thread closer([&] { closed = driver.call("TarvixSub_IviClose", vi); });
        closer.join();
      };
      qvivi_test::setAfterNextCall(qvivi_test::Call::Ivi_GetAttributeViInt32, onRead);
      initialised = driver.call("Tarvix7391_aux_Initialize", vi);
      EXPECT_EQ(initialised, kInvalidSession);
    } else {
      std::thread user([&] { initialised = driver.call("Tarvix7391_aux_Initialize", vi); });
      std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
      closed = driver.call("TarvixSub_IviClose", vi);
      user.join();
      // One that returned before the close began attached its object, which the close took.
      EXPECT_TRUE(initialised == 0 || initialised == kInvalidSession) << initialised;
    }
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(driver.call("Tarvix7391_aux_SaveAttributes", vi), kInvalidSession);
    EXPECT_EQ(Ivi_AttributeIsAvailable(vi, nullptr, kAuxObject), 0);
    EXPECT_EQ(driver.close(), 0);
  }
}

// The engine's own sets and gets of the driver's attributes, as a class driver's threads make them,
// beside an initialisation: each reaches the plug-in's callbacks as soon as the engine knows the
// attribute. Every answer is the engine's "unknown attribute" before the attribute is registered,
// 0xBFFA1190 while the initialisation makes the session, or success, and memory stays whole.
TEST(PluginSoak, EngineCallsRaceTheInitialisation) {
  constexpr ViStatus kUnknownAttribute = static_cast<ViStatus>(0xBFFA000C);
  constexpr int kRounds = 6;
  constexpr int kThreads = 3;
  struct EngineCall {
    const char* name;
    std::function<ViStatus(ViSession)> call;
  };
  const EngineCall calls[] = {
      {"set MEAS_LOW_REF",
       [](ViSession vi) { return Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, 20.0); }},
      {"set ACQUISITION_START_TIME",
       [](ViSession vi) {
         return Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, -1e-7);
       }},
      {"get ACQUISITION_START_TIME",
       [](ViSession vi) {
         ViReal64 v = 0;
         return Ivi_GetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, &v);
       }},
      {"check ACQUISITION_START_TIME",
       [](ViSession vi) {
         return Ivi_CheckAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, -1e-7);
       }},
      {"get MEAS_LOW_REF",
       [](ViSession vi) {
         ViReal64 v = 0;
         return Ivi_GetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, &v);
       }},
      {"set VERTICAL_RANGE",
       [](ViSession vi) { return Ivi_SetAttributeViReal64(vi, "0", TARVIX_ATTR_VERTICAL_RANGE, 0, 2.0); }},
      {"get VERTICAL_RANGE",
       [](ViSession vi) {
         ViReal64 v = 0;
         return Ivi_GetAttributeViReal64(vi, "0", TARVIX_ATTR_VERTICAL_RANGE, 0, &v);
       }},
      {"set MEAS_CHAN_LOW_REF_LEVEL",
       [](ViSession vi) {
         return Ivi_SetAttributeViReal64(vi, "1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 0, 15.0);
       }},
      {"set HORZ_MIN_NUM_PTS",
       [](ViSession vi) { return Ivi_SetAttributeViInt64(vi, "", TARVIX_ATTR_HORZ_MIN_NUM_PTS, 0, 2000); }},
      {"set TRIGGER_SOURCE",
       [](ViSession vi) { return Ivi_SetAttributeViString(vi, "", TARVIX_ATTR_TRIGGER_SOURCE, 0, "1"); }},
  };
  for (const bool withExtensions : {false, true}) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(withExtensions ? "with extensions" : "plain") + ", round " +
                   std::to_string(round));
      classdriver::ClassDriver driver;
      ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
      ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
      const ViSession vi = driver.session();
      std::atomic<bool> initialised{false};
      std::mutex mutex;
      std::string failures;
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
          for (size_t i = t; !initialised; ++i) {
            const EngineCall& c = calls[(i + round) % std::size(calls)];
            const ViStatus answer = c.call(vi);
            if (answer != 0 && answer != kUnknownAttribute && answer != kInvalidSession) {
              std::lock_guard<std::mutex> hold(mutex);
              failures += std::string(c.name) + " answered " + std::to_string(answer) + "\n";
            }
          }
        });
      }
      const ViStatus init = withExtensions ? kInitWithExtensions.call(driver) : kInit.call(driver);
      initialised = true;
      for (std::thread& t : threads) t.join();
      EXPECT_EQ(failures, "");
      EXPECT_EQ(init, 0) << driver.errorInfo().elaboration;
      EXPECT_EQ(driver.close(), 0);
    }
  }
}

// A simulated session the plug-in initialised, as the class driver opens it.
void openInitialised(classdriver::ClassDriver& driver) {
  ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  ASSERT_EQ(kInit.call(driver), 0) << driver.errorInfo().elaboration;
}

// The engine's own calls of every kind of plug-in attribute from several threads, each as a user's
// thread makes them: the engine calls the plug-in's callbacks on that thread without a lock.
struct EngineCallOf {
  const char* name;
  std::function<ViStatus(ViSession, int thread, int i)> call;
};
const EngineCallOf kEngineCallsOfEveryKind[] = {
    {"set MEAS_LOW_REF",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, 20.0 + t);
     }},
    {"set MEAS_MID_REF",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_MID_REF, 0, 50.0 + t);
     }},
    {"get MEAS_LOW_REF",
     [](ViSession vi, int, int) {
       ViReal64 v = 0;
       return Ivi_GetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, &v);
     }},
    {"set ACQUISITION_START_TIME",
     [](ViSession vi, int t, int i) {
       return Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0,
                                       (i % 2 ? -1e-7 : 1e-6) * (t + 1));
     }},
    {"get ACQUISITION_START_TIME",
     [](ViSession vi, int, int) {
       ViReal64 v = 0;
       return Ivi_GetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, &v);
     }},
    {"check ACQUISITION_START_TIME",
     [](ViSession vi, int t, int) {
       return Ivi_CheckAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, -1e-7 * (t + 1));
     }},
    {"set VERTICAL_RANGE",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViReal64(vi, t % 2 ? "1" : "0", TARVIX_ATTR_VERTICAL_RANGE, 0,
                                       t % 2 ? 2.0 : 1.0);
     }},
    {"get VERTICAL_RANGE",
     [](ViSession vi, int t, int) {
       ViReal64 v = 0;
       return Ivi_GetAttributeViReal64(vi, t % 2 ? "1" : "0", TARVIX_ATTR_VERTICAL_RANGE, 0, &v);
     }},
    {"set MEAS_CHAN_LOW_REF_LEVEL",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViReal64(vi, "1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 0, 15.0 + t);
     }},
    {"set HORZ_MIN_NUM_PTS",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViInt64(vi, "", TARVIX_ATTR_HORZ_MIN_NUM_PTS, 0, 1000 + 500 * t);
     }},
    {"get HORZ_MIN_NUM_PTS",
     [](ViSession vi, int, int) {
       ViInt64 v = 0;
       return Ivi_GetAttributeViInt64(vi, "", TARVIX_ATTR_HORZ_MIN_NUM_PTS, 0, &v);
     }},
    {"set TRIGGER_SOURCE",
     [](ViSession vi, int t, int) {
       return Ivi_SetAttributeViString(vi, "", TARVIX_ATTR_TRIGGER_SOURCE, 0, t % 2 ? "1" : "0");
     }},
    {"get TRIGGER_SOURCE",
     [](ViSession vi, int, int) {
       ViChar text[256];
       const ViStatus status =
           Ivi_GetAttributeViString(vi, "", TARVIX_ATTR_TRIGGER_SOURCE, 0, sizeof text, text);
       return status > 0 ? 0 : status;
     }},
};

TEST(PluginSoak, EngineCallsOfSeveralThreadsOnAnInitialisedSession) {
  constexpr int kRounds = 4;
  constexpr int kThreads = 4;
  constexpr int kCalls = 250;  // per thread and round
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    classdriver::ClassDriver driver;
    ASSERT_NO_FATAL_FAILURE(openInitialised(driver));
    const ViSession vi = driver.session();
    std::mutex mutex;
    std::string failures;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kCalls; ++i) {
          // The first rounds hammer the session-wide level alone, as two users' sets of it would.
          const EngineCallOf& c = round < 2
                                      ? kEngineCallsOfEveryKind[0]
                                      : kEngineCallsOfEveryKind[(i + t) % std::size(kEngineCallsOfEveryKind)];
          const ViStatus answer = c.call(vi, t, i);
          if (answer != 0) {
            std::lock_guard<std::mutex> hold(mutex);
            failures += std::string(c.name) + " answered " + std::to_string(answer) + "\n";
          }
        }
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, "");
    if (round < 2) {
      // One of the sets won, whole: the level reads as the channels' levels it set.
      ViReal64 level = 0.0;
      ViReal64 channel = 0.0;
      EXPECT_EQ(Ivi_GetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, &level), 0);
      EXPECT_EQ(Ivi_GetAttributeViReal64(vi, "0", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 0, &channel), 0);
      EXPECT_EQ(level, channel);
    }
    // What the threads left is a configuration like any other: saved and given back whole.
    EXPECT_EQ(driver.call("TarvixSub_SaveAttributes", vi), 0) << driver.errorInfo().elaboration;
    EXPECT_EQ(driver.call("TarvixSub_RestoreAttributes", vi), 0) << driver.errorInfo().elaboration;
    EXPECT_EQ(driver.call("TarvixSub_IviClose", vi), 0);
    EXPECT_EQ(driver.close(), 0);
  }
}

// Every callback of the plug-in that the engine holds runs as an export does: it waits while another
// thread holds the session lock.
TEST(PluginSoak, EveryCallbackOfThePluginWaitsForAnotherThreadsSessionLock) {
  classdriver::ClassDriver driver;
  ASSERT_NO_FATAL_FAILURE(openInitialised(driver));
  const ViSession vi = driver.session();

  struct Callback {
    ViAttr id;
    ViInt32 type;
    ViInt32 kind;
    ViAddr address;
    std::string channel;
  };
  std::vector<Callback> callbacks;
  Dl_info plugin{};
  ASSERT_NE(dladdr(driver.symbol("TarvixSub_IviInit"), &plugin), 0);
  ViInt32 count = 0;
  ASSERT_EQ(Ivi_GetNumAttributes(vi, &count), 0);
  for (ViInt32 n = 1; n <= count; ++n) {
    ViAttr id = 0;
    ViInt32 type = 0;
    ASSERT_EQ(Ivi_GetNthAttribute(vi, n, &id), 0);
    ASSERT_EQ(Ivi_GetAttributeType(vi, id, &type), 0);
    ViConstString repCap = nullptr;
    Ivi_GetAttributeRepCapName(vi, id, &repCap);
    std::string channel;
    if (repCap != nullptr && repCap[0] != '\0') {
      ViConstString first = nullptr;
      if (Ivi_GetNthRepCapName(vi, repCap, 1, &first) < 0 || first == nullptr) continue;
      channel = first;
    }
    for (ViInt32 kind = qvivi::kCallbackRead; kind <= qvivi::kCallbackRangeTable; ++kind) {
      ViAddr address = nullptr;
      Dl_info where{};
      if (Ivi_GetAttrCallback(vi, id, type, kind, &address) < 0 || address == nullptr) continue;
      if (dladdr(address, &where) == 0 || where.dli_fbase != plugin.dli_fbase) continue;
      callbacks.push_back({id, type, kind, address, channel});
    }
  }
  ASSERT_GT(callbacks.size(), 100u);

  // Calls one callback with the value the attribute holds, or into an out value.
  auto invoke = [vi](const Callback& c) {
    const ViConstString ch = c.channel.c_str();
    union {
      ViInt32 i32;
      ViInt64 i64;
      ViReal64 r64;
      ViBoolean b;
      ViSession s;
      ViAddr a;
    } value{};
    ViChar text[512] = "";
    switch (c.type) {
      case qvivi::kTypeViInt32:
        Ivi_GetAttributeViInt32(vi, ch, c.id, 0, &value.i32);
        break;
      case qvivi::kTypeViInt64:
        Ivi_GetAttributeViInt64(vi, ch, c.id, 0, &value.i64);
        break;
      case qvivi::kTypeViReal64:
        Ivi_GetAttributeViReal64(vi, ch, c.id, 0, &value.r64);
        break;
      case qvivi::kTypeViBoolean:
        Ivi_GetAttributeViBoolean(vi, ch, c.id, 0, &value.b);
        break;
      case qvivi::kTypeViString:
        Ivi_GetAttributeViString(vi, ch, c.id, 0, sizeof text, text);
        break;
      default:
        break;
    }
    if (c.kind == qvivi::kCallbackRangeTable) {
      IviRangeTablePtr table = nullptr;
      return reinterpret_cast<RangeTable_CallbackPtr>(c.address)(vi, ch, c.id, &table);
    }
#define QV_CALL_TYPED(T, member, code)                                                                 \
  if (c.type == code) {                                                                                \
    switch (c.kind) {                                                                                  \
      case qvivi::kCallbackRead:                                                                       \
        return reinterpret_cast<ReadAttr##T##_CallbackPtr>(c.address)(vi, 0, ch, c.id, &value.member); \
      case qvivi::kCallbackWrite:                                                                      \
        return reinterpret_cast<WriteAttr##T##_CallbackPtr>(c.address)(vi, 0, ch, c.id, value.member); \
      case qvivi::kCallbackCheck:                                                                      \
        return reinterpret_cast<CheckAttr##T##_CallbackPtr>(c.address)(vi, ch, c.id, value.member);    \
      case qvivi::kCallbackCoerce: {                                                                   \
        auto coerced = value.member;                                                                   \
        return reinterpret_cast<CoerceAttr##T##_CallbackPtr>(c.address)(vi, ch, c.id, value.member,    \
                                                                        &coerced);                     \
      }                                                                                                \
      default: {                                                                                       \
        ViInt32 result = 0;                                                                            \
        return reinterpret_cast<CompareAttr##T##_CallbackPtr>(c.address)(vi, ch, c.id, value.member,   \
                                                                         value.member, &result);       \
      }                                                                                                \
    }                                                                                                  \
  }
    QV_CALL_TYPED(ViInt32, i32, qvivi::kTypeViInt32)
    QV_CALL_TYPED(ViInt64, i64, qvivi::kTypeViInt64)
    QV_CALL_TYPED(ViReal64, r64, qvivi::kTypeViReal64)
    QV_CALL_TYPED(ViBoolean, b, qvivi::kTypeViBoolean)
    QV_CALL_TYPED(ViSession, s, qvivi::kTypeViSession)
    QV_CALL_TYPED(ViAddr, a, qvivi::kTypeViAddr)
#undef QV_CALL_TYPED
    switch (c.kind) {
      case qvivi::kCallbackRead:
        return reinterpret_cast<ReadAttrViString_CallbackPtr>(c.address)(vi, 0, ch, c.id, text);
      case qvivi::kCallbackWrite:
        return reinterpret_cast<WriteAttrViString_CallbackPtr>(c.address)(vi, 0, ch, c.id, text);
      case qvivi::kCallbackCheck:
        return reinterpret_cast<CheckAttrViString_CallbackPtr>(c.address)(vi, ch, c.id, text);
      default:
        return ViStatus{0};
    }
  };

  constexpr size_t kBatch = 24;
  std::string unguarded;
  for (size_t first = 0; first < callbacks.size(); first += kBatch) {
    const size_t last = std::min(callbacks.size(), first + kBatch);
    std::atomic<size_t> started{0};
    std::vector<std::atomic<bool>> done(last - first);
    ASSERT_EQ(Ivi_LockSession(vi, nullptr), 0);
    std::vector<std::thread> threads;
    for (size_t i = first; i < last; ++i) {
      threads.emplace_back([&, i] {
        started.fetch_add(1);
        invoke(callbacks[i]);
        done[i - first] = true;
      });
    }
    while (started < last - first) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (size_t i = first; i < last; ++i) {
      if (done[i - first] && unguarded.size() < 400) {
        unguarded += "attribute " + std::to_string(callbacks[i].id) + ", callback kind " +
                     std::to_string(callbacks[i].kind) + "\n";
      }
    }
    Ivi_UnlockSession(vi, nullptr);
    for (std::thread& t : threads) t.join();
  }
  EXPECT_EQ(unguarded, "");
  EXPECT_EQ(driver.call("TarvixSub_IviClose", vi), 0);
  EXPECT_EQ(driver.close(), 0);
}

// Nothing waits for itself: a callback inside a locked export of its own thread, a user's engine
// call under the user's own session lock, and a close beside a callback that waits for the lock.
TEST(PluginSoak, ACloseBesideACallbackThatWaitsForTheLockEndsBoth) {
  classdriver::ClassDriver driver;
  ASSERT_NO_FATAL_FAILURE(openInitialised(driver));
  const ViSession vi = driver.session();
  ASSERT_EQ(Ivi_LockSession(vi, nullptr), 0);
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, 25.0), 0);
  EXPECT_EQ(driver.call("TarvixSub_ConfigureRefLevels", vi, ViReal64{10.0}, ViReal64{50.0}, ViReal64{90.0}),
            0);

  std::atomic<ViStatus> set{1};
  std::atomic<ViStatus> closed{1};
  std::thread setter([&] { set = Ivi_SetAttributeViReal64(vi, "", TARVIX_ATTR_MEAS_LOW_REF, 0, 30.0); });
  std::thread closer([&] { closed = driver.call("TarvixSub_IviClose", vi); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(set, 1) << "the set did not wait for the lock";
  EXPECT_EQ(closed, 1) << "the close did not wait for the lock";
  Ivi_UnlockSession(vi, nullptr);
  setter.join();
  closer.join();
  EXPECT_EQ(closed, 0);
  // Run before the close, or kept out by it or run after it on a session the plug-in no longer has.
  EXPECT_TRUE(set == 0 || set == kInvalidSession) << set;
  EXPECT_EQ(driver.close(), 0);
}

// The user's own close and initialise of the auxiliary object, again and again beside two threads
// that export and save the configuration: each close takes the object the initialise before it
// attached, and each initialise attaches a new one, however the other threads' calls overlap them;
// those answer 0, or 0xBFFA1190 while the session has no object, and nothing is left behind.
TEST(PluginSoak, TheUsersAuxiliaryCloseBesideRunningExportsTakesTheObject) {
  constexpr auto kSoak = std::chrono::seconds(3);
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  ASSERT_EQ(driver.makeMeAScope(kProduct), 0);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
  initialiseAndConfigure(driver);
  const ViSession vi = driver.session();
  std::atomic<bool> done{false};
  std::mutex mutex;
  // Each distinct answer once, with how often it came.
  std::vector<std::pair<std::string, int>> failures;
  auto fail = [&](const std::string& what) {
    std::lock_guard<std::mutex> hold(mutex);
    const auto seen =
        std::find_if(failures.begin(), failures.end(), [&](const auto& f) { return f.first == what; });
    if (seen != failures.end())
      ++seen->second;
    else
      failures.emplace_back(what, 1);
  };
  std::atomic<int> worked{0};
  std::vector<std::thread> workers;
  for (const Racer* racer : {&kAuxExport, &kAuxSave}) {
    workers.emplace_back([&, racer] {
      while (!done) {
        const ViStatus answer = racer->call(driver);
        if (answer == 0) ++worked;
        if (answer != 0 && answer != kInvalidSession)
          fail(std::string(racer->name) + " answered " + std::to_string(answer));
      }
    });
  }
  int rounds = 0;
  for (const auto end = std::chrono::steady_clock::now() + kSoak; std::chrono::steady_clock::now() < end;
       ++rounds) {
    const ViStatus closed = driver.call("Tarvix7391_aux_Close", vi);
    if (closed != 0) fail("Tarvix7391_aux_Close answered " + std::to_string(closed));
    const ViStatus initialised = driver.call("Tarvix7391_aux_Initialize", vi);
    if (initialised != 0) fail("Tarvix7391_aux_Initialize answered " + std::to_string(initialised));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  done = true;
  for (std::thread& t : workers) t.join();
  std::string report;
  for (const auto& [what, times] : failures) report += what + ", " + std::to_string(times) + " times\n";
  EXPECT_EQ(report, "") << "in " << rounds << " rounds";
  EXPECT_GT(worked, 0);
  expectWholeConfigurationIO(driver);
  EXPECT_EQ(driver.close(), 0);
}

}  // namespace
