// A stand-in engine session per test, and readers of the engine's call log; for the auxiliary library's
// tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QvIviTestControl.h"
#include "ivibinding/IviEngine.h"

namespace zqivitest {

using qvivi_test::Call;

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qvivi_test::resetAll();
    ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_), 0);
    markLog();
  }
  void TearDown() override { Ivi_Dispose(vi_); }

  // Later reads of the log see only the calls made from here on.
  void markLog() { mark_ = qvivi_test::calls().size(); }
  std::vector<qvivi_test::CallRecord> callsSinceMark() const {
    std::vector<qvivi_test::CallRecord> all = qvivi_test::calls();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())), all.end()};
  }
  std::vector<qvivi_test::CallRecord> callsOf(Call call) const {
    std::vector<qvivi_test::CallRecord> found;
    for (const qvivi_test::CallRecord& record : callsSinceMark())
      if (record.call == call) found.push_back(record);
    return found;
  }
  // The session's whole elaboration.
  std::string elaboration(ViSession vi) const {
    std::vector<char> text(8192);
    Ivi_GetAttributeViString(vi, nullptr, 1050103, 0, static_cast<ViInt32>(text.size()), text.data());
    return text.data();
  }

  ViSession vi_ = 0;
  size_t mark_ = 0;
};

}  // namespace zqivitest
