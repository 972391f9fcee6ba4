/*
 * Helpers shared by the primitives: context lookup with a version check, OperationStatus, which
 * throws at the end of its scope, register polling, and commit helpers. Lookups throw at once.
 * Register accesses record into a status that reports later, except commitWordOrThrow, which
 * throws immediately.
 */
#include "qvmoonriseconfig/PrimitiveSupport.h"

#include "errors/Exception.h"
#include "platform/Time.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/QvifwErrors.h"

namespace qvmoonriseconfig {

qvifw::ContextInterface* findChildContext(const qvifw::ContextInterface& parent, uint16_t subsystemId,
                                          uint8_t instance) {
  nQVAPALS100::tStatus status;
  qvifw::ContextInterface* context = parent.findChild(subsystemId, instance, status);
  // The lookup's error is thrown before the context is returned.
  qverr_throwIfApalError(status);
  return context;
}

void checkPrimitiveCompatibility(const qvifw::ContextInterface& context, const char* file,
                                 int32_t tooNewLine) {
  // Written for block version 0: any block still accepting version 0 will do.
  nQVAPALS100::tStatus status;
  uint8_t tooOld = 0;
  uint8_t tooNew = 0;
  // tooOld is requested but never inspected. Only tooNew refuses the block.
  context.checkCompatibility(0, 0, 0, &tooOld, &tooNew, status);
  qverr_throwIfApalError(status);
  if (tooNew != 0) {
    qverr_raise(qvifw_errors::kErrorAddressSpaceTooNew, "qvifw_errors:: kErrorAddressSpaceTooNew", file,
                tooNewLine,
                [](qverr_JsonCursor& cursor) { cursor.addElaborationText("Target Version is too new"); });
  }
}

qvifw::ContextInterface* findPrimitiveContext(const qvifw::ContextInterface& parent, uint16_t subsystemId,
                                              uint8_t instance, const char* file, int32_t tooNewLine) {
  qvifw::ContextInterface* context = findChildContext(parent, subsystemId, instance);
  checkPrimitiveCompatibility(*context, file, tooNewLine);
  return context;
}

// The destructor must be noexcept(false) to throw at all. While another exception unwinds it stays
// silent, because a second throw would terminate the program.
OperationStatus::~OperationStatus() noexcept(false) { qverr_throwIfApalErrorUnlessUnwinding(status_); }

void OperationStatus::throwIfFailed() const { qverr_throwIfApalError(status_); }

bool pollRegister(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t mask, uint64_t expected,
                  uint32_t timeoutMs, nQVAPALS100::tStatus& status) {
  return pollUntil(timeoutMs, [&] {
    // Every poll reuses the same status, so once a read fails the later reads are skipped too.
    reg.refresh(status);
    return (reg.value() & mask) == expected;
  });
}

void commitBits(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t mask, uint64_t bits,
                nQVAPALS100::tStatus& status, uint8_t force) {
  reg.setBits(mask, bits);
  reg.commit(force, status);
}

void commitValue(moonriseRegMaps::RegisterMapEngine::tRegister& reg, uint64_t value,
                 nQVAPALS100::tStatus& status, uint8_t force) {
  // Mask 0xFF: a value of 0x1234 sets only 0x34.
  commitBits(reg, 0xFF, value, status, force);
}

void commitWordOrThrow(moonriseRegMaps::RegisterMapEngine::tRegister& word) {
  OperationStatus status;
  // Force 0: an unchanged word is not sent.
  word.commit(0, status);
  status.throwIfFailed();
}

}  // namespace qvmoonriseconfig
