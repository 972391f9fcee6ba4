// The synchronization library's measurement steps, forwarded to the session. `Session` offers
// runMtickSyncStep4, runMtickSyncStep5, runMtickSyncStep6 and readMtickMeasurement(double&).
#pragma once

#include "ajelch/MtickSessionInterfaces.h"
#include "errors/Status.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace qvsdo {

// Each step forwards to one session call inside the shared frame; the uint32 arguments are
// ignored.
template <class Session>
class MtickDriverClientImpl : public ajelch::MtickDriverClient {
 public:
  // The session owns the client.
  explicit MtickDriverClientImpl(Session& session) : session_(session) {}

  void startMeasurement(uint32_t, qverr::Status* status) override {
    run(status, [this] { session_.runMtickSyncStep4(); });
  }
  void stopMeasurement(uint32_t, qverr::Status* status) override {
    run(status, [this] { session_.runMtickSyncStep5(); });
  }
  void sendSyncPulse(uint32_t, qverr::Status* status) override {
    run(status, [this] { session_.runMtickSyncStep6(); });
  }
  // Does nothing and leaves the status as it is.
  void reservedStep(uint32_t, qverr::Status*) override {}
  double readMeasurement(uint32_t, uint32_t, uint32_t, qverr::Status* status) override {
    double result = 0.0;
    // The reading lands in a local first, so result stays 0.0 unless readMtickMeasurement returns
    // normally. A skipped or failed read therefore gives 0.0.
    run(status, [&] {
      double seconds = 0.0;
      session_.readMtickMeasurement(seconds);
      result = seconds;
    });
    return result;
  }

 private:
  // Skips the work for a null or already negative status and otherwise runs it so that nothing
  // thrown escapes into the C library.
  template <class Body>
  static void run(qverr::Status* status, Body&& body) {
    if (status == nullptr || status->code < 0) return;
    runMtickOperation(*status, body);
  }

  Session& session_;
};

}  // namespace qvsdo
