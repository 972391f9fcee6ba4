// Stands in for the scope session's synchronization operations: logs each call and answers from
// preset values, or throws what a test puts in `failure`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

class FakeMtickSession {
 public:
  void runMtickSyncStep4() { enter("step4"); }
  void runMtickSyncStep5() { enter("step5"); }
  void runMtickSyncStep6() { enter("step6"); }
  void readMtickMeasurement(double& seconds) {
    enter("read");
    seconds = measurement;
  }
  bool getMtickRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator, double timeout) {
    enter("timestamp");
    lastRecord = record;
    lastTimeout = timeout;
    if (!stampAvailable) return false;
    numerator = stampNumerator;
    denominator = stampDenominator;
    return true;
  }

  std::vector<std::string> calls;
  std::function<void()> failure;
  double measurement = 0.0;
  bool stampAvailable = false;
  uint64_t stampNumerator = 0;
  uint64_t stampDenominator = 1;
  uint32_t lastRecord = 0;
  double lastTimeout = -1.0;

 private:
  void enter(const char* name) {
    calls.emplace_back(name);
    if (failure) failure();
  }
};

}  // namespace qvtest
