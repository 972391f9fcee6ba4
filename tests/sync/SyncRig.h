// The synchronization subsystem's blocks over the board rig, and a calibration double that
// answers what the synchronization primitives ask.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardRig.h"
#include "RaisedError.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "qvMoonriseCalData/iHsaiCalData.h"

namespace sync_test {

using qvtest::BoardRig;
using Event = BoardRig::Event;
using Events = std::vector<Event>;
using Writes = std::vector<std::pair<uint64_t, uint64_t>>;

constexpr uint64_t kMs = 1'000'000;

// Root 1 holding the synchronization subsystem 700 with its blocks 701 to 704 (704 twice).
inline qvtest::Block syncBlocks() {
  qvtest::Block sync{700, 0, 1, 0, {{701}, {702}, {703}, {704, 0}, {704, 1}}};
  return {1, 0, 1, 0, {sync}};
}

struct SyncRig : BoardRig {
  SyncRig() : BoardRig(syncBlocks()) {}
  explicit SyncRig(const qvtest::Block& root) : BoardRig(root) {}
  qvifw::Context& block(uint16_t id, uint8_t instance = 0) { return *tree.find(id, instance); }
};

// Records what the primitives ask and answers with set values.
struct FakeCalData : hsaiCommon::iHsaiCalData {
  double tdcValue = 0;
  mutable std::vector<std::pair<uint32_t, double>> tdcQueries;
  double getTdcPolynomialValue(uint32_t code, double scale) const override {
    tdcQueries.emplace_back(code, scale);
    return tdcValue;
  }
  struct PhaseQuery {
    double current, requested, period;
  };
  uint32_t phaseCode = 0x12345;
  int32_t phaseFailure = 0;  // a calibration error code to raise instead
  mutable std::vector<PhaseQuery> phaseQueries;
  // Wraps current + requested into [-period / 2, period / 2), as the phase calibration does.
  uint32_t getPhaseDacCode(double current, double requested, double period, double* applied) const override {
    phaseQueries.push_back({current, requested, period});
    if (phaseFailure != 0) qverr_raise(phaseFailure, "FakeCalData", "tests/FakeCalData", 1);
    const double sum = current + requested;
    if (applied != nullptr) *applied = sum - period * std::floor(sum / period + 0.5) - current;
    return phaseCode;
  }

  uint16_t getTimebaseCalibrationValue() const override { return 0; }
};

// The "qvsyncidl_debug" member of a raised error, "" when absent.
inline std::string debugText(const qvtest::RaisedError& e) {
  const char* member = qverr_jsonFindMember(e.json.c_str(), "qvsyncidl_debug");
  return member != nullptr ? std::string(qverr_jsonGetString(member)) : std::string();
}

struct Expected {
  int32_t code;
  const char* constant;
  const char* file;
  int32_t line;
  const char* message;  // under "qvsyncidl_debug"
};

inline void expectRaised(const qvtest::RaisedError& e, const Expected& x) {
  EXPECT_EQ(e.code, x.code);
  EXPECT_EQ(e.constant, x.constant);
  EXPECT_EQ(e.file, x.file);
  EXPECT_EQ(e.line, x.line);
  EXPECT_EQ(debugText(e), x.message);
}

}  // namespace sync_test
