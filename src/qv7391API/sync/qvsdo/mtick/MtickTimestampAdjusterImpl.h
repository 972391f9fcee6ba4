// Record time stamps for the synchronization library, from the session. `Session` offers
// getMtickRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator, double timeout).
#pragma once

#include "ajelch/MtickSessionInterfaces.h"
#include "errors/Status.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace qvsdo {

template <class Session>
class MtickTimestampAdjusterImpl : public ajelch::MtickTimestampAdjuster {
 public:
  // The session owns the adjuster.
  explicit MtickTimestampAdjusterImpl(Session& session) : session_(session) {}

  // The library asks again while the answer is false, so a failure answers true.
  bool getRecordTimestamp(uint32_t record, uint64_t* numerator, uint64_t* denominator,
                          qverr::Status* status) override {
    if (status == nullptr || status->code < 0) return true;
    bool available = true;
    runMtickOperation(*status, [&] {
      requireMtickPointer(numerator, "qvsdo/mtick/MtickTimestampAdjusterImpl", 30);
      requireMtickPointer(denominator, "qvsdo/mtick/MtickTimestampAdjusterImpl", 31);
      // Asked without waiting: the library polls.
      available = session_.getMtickRecordTimestamp(record, *numerator, *denominator, 0.0);
    });
    return available || status->code < 0;
  }

 private:
  Session& session_;
};

}  // namespace qvsdo
