// What every board primitive shares: finding its block's context, and one bus status per
// operation that is thrown when the operation ends.
#pragma once

#include <cstdint>

#include "errors/ApalStatus.h"
#include "moonriseRegMaps/RegisterMapEngine.h"
#include "platform/Time.h"

namespace qvifw {
class ContextInterface;
}

namespace qvmoonriseconfig {

// The block's context below `parent`; a missing block throws the lookup's error.
qvifw::ContextInterface* findChildContext(const qvifw::ContextInterface& parent, uint16_t subsystemId,
                                          uint8_t instance);
// Refuses a block whose oldest compatible version is above ours with kErrorAddressSpaceTooNew at
// `tooNewLine` of `file`; an inconsistent block throws the check's own error.
void checkPrimitiveCompatibility(const qvifw::ContextInterface& context, const char* file,
                                 int32_t tooNewLine);
// Both of the above.
qvifw::ContextInterface* findPrimitiveContext(const qvifw::ContextInterface& parent, uint16_t subsystemId,
                                              uint8_t instance, const char* file, int32_t tooNewLine);

// Collects one operation's register traffic: once an access fails the later ones are skipped,
// and the failure is thrown at the end of the scope unless another exception is on its way.
class OperationStatus {
 public:
  OperationStatus() = default;
  OperationStatus(const OperationStatus&) = delete;
  OperationStatus& operator=(const OperationStatus&) = delete;
  ~OperationStatus() noexcept(false);

  operator nQVAPALS100::tStatus&() { return status_; }
  bool failed() const { return status_.isError(); }
  // Throws now, for the accesses whose failure must stop the operation at once.
  void throwIfFailed() const;

 private:
  nQVAPALS100::tStatus status_;
};

// Polls until `reached()` holds, yielding between polls. Each pass first decides whether the
// deadline has passed and then polls, so a poll that shows the state wins even in the pass after
// the deadline; a negative timeout never gives up.
template <class Poll>
bool pollUntil(int64_t timeoutMs, Poll&& reached) {
  qvapal::Timer deadline;
  if (timeoutMs >= 0) {
    deadline.setTimeout(static_cast<uint64_t>(timeoutMs));
    deadline.start();
  }
  for (;;) {
    const bool last = timeoutMs >= 0 && deadline.expired();
    if (reached()) return true;
    if (last) return false;
    qvapal_yield();
  }
}

// Reads `reg` until (value & mask) == expected, yielding between reads, for as long as the time
// before a read is within `timeoutMs`; reads at least once. After a failed read the shadow stays
// as it was and the wait runs on to its deadline; `status` carries the failure.
bool pollRegister(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t mask, uint64_t expected,
                  uint32_t timeoutMs, nQVAPALS100::tStatus& status);

// Sets `bits` under `mask` and commits the register: sent when it changed, or always with `force`.
void commitBits(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t mask, uint64_t bits,
                nQVAPALS100::tStatus& status, uint8_t force = 0);
// The same for a register's low byte.
void commitValue(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t value,
                 nQVAPALS100::tStatus& status, uint8_t force = 0);

// Commits an SPI chip's word (sent when it changed) and throws a failure at once, so that the
// device stays selected and nothing after the write happens.
void commitWordOrThrow(moonriseRegMaps::RegisterMapEngine::tRegister& word);

}  // namespace qvmoonriseconfig
