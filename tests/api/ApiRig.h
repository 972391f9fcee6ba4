// Sessions opened through the exports: simulated ones, and a session whose readiness, warnings and
// abort a test controls, opened through the factory step of the open sequence.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "StatusHolder.h"
#include "api/TarvixSDI.h"
#include "errors/Exception.h"
#include "qvsdo/api/Dispatch.h"
#include "session/SessionRig.h"

namespace apitest {

constexpr int32_t kInvalidHandle = static_cast<int32_t>(0xBFFA1190);
constexpr int32_t kInvalidParameter = static_cast<int32_t>(0xBFFA000F);
constexpr int32_t kResourceOpen = static_cast<int32_t>(0xBFFA402E);
constexpr int32_t kWrongType = static_cast<int32_t>(0xBFFA0014);
constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr int32_t kSoftwareFault = static_cast<int32_t>(0xBFFA4001);
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0xBFFF003C);
constexpr int32_t kWarning = 0x3FFA0005;
constexpr int32_t kOtherWarning = 0x3FFA0007;

// Attributes of the device session.
constexpr int32_t kVerticalRange = 1250001;     // double, per channel
constexpr int32_t kChannelEnabled = 1250005;    // bool, per channel
constexpr int32_t kVerticalCoupling = 1250003;  // enumeration, per channel
constexpr int32_t kAcquisitionType = 1250101;   // enumeration
constexpr int32_t kRisAverages = 1150070;       // int32
constexpr int32_t kNumberOfRecords = 1150001;   // int64
constexpr int32_t kTimebaseSource = 1150087;    // string
constexpr int32_t kRangeTable = 1150446;        // uint64, an address

class ControlledSession : public sessiontest::ExpertSession {
 public:
  explicit ControlledSession(std::string name)
      : ExpertSession(std::make_shared<qv7391API::MoonriseSimulated>(0),
                      std::make_shared<qvtest::RecordingRoutingSession>()),
        name_(std::move(name)) {}

  std::string getResourceName() const override { return name_; }
  bool isHardwareReady() override { return hardwareReady; }
  void commit() override {
    ScopeSession::commit();
    if (commitWarning != 0) {
      qvtest::StatusHolder warning;
      qverr_storeError(warning.status, commitWarning, "warning", "tests/api", 1);
      mergeIntoCallStatus(warning.status);
    }
  }
  void abort() override {
    if (onAbort) {
      onAbort();
    } else {
      ScopeSession::abort();
    }
  }

  std::atomic<bool> hardwareReady{true};
  int32_t commitWarning = 0;
  std::function<void()> onAbort;

 private:
  std::string name_;
};

// The factory step of the open, with a session built by `make` (holding one reference).
template <class Make>
int32_t openWith(const std::string& name, uint64_t& handle, qverr::Status* status, Make&& make) {
  return qv7391API::openSession(name.c_str(), true, &handle, status, [&]() -> qvsdo::ScopeSession* {
    qvsdo::ScopeSession* session = make();
    session->addReference();
    return session;
  });
}

// Closes what it opened when the test ends, with a status so that no store changes.
struct Opened {
  uint64_t handle = 0;
  ControlledSession* session = nullptr;  // only for controlled sessions, valid until the close

  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (handle == 0) return;
    qvtest::StatusHolder status;
    TarvixSDI_CloseSession(handle, &status.status);
  }
};

inline void openSimulated(Opened& opened, const std::string& name) {
  qvtest::StatusHolder status;
  ASSERT_EQ(TarvixSDI_OpenSimulatedSession(name.c_str(), 0, &opened.handle, &status.status), 0) << status.json();
}

inline void openControlled(Opened& opened, const std::string& name) {
  qvtest::StatusHolder status;
  ASSERT_EQ(openWith(name, opened.handle, &status.status,
                     [&] { return opened.session = new ControlledSession(name); }),
            0)
      << status.json();
}

inline std::string lastError(uint64_t handle) {
  const uint64_t size = TarvixSDI_getLastErrorJSON(handle, nullptr, 0);
  std::string text(size, '\0');
  if (size != 0) TarvixSDI_getLastErrorJSON(handle, text.data(), size);
  if (!text.empty()) text.pop_back();
  return text;
}

inline int32_t state(const Opened& opened) { return opened.session->getState(); }

}  // namespace apitest
