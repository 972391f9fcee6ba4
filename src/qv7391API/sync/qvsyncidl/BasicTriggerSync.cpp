/*
 * Drives one trigger synchronizer block. Enable is written outright. Both polarities are set in
 * the shadow and then committed together in one forced register write.
 */
#include "qvsyncidl/BasicTriggerSync.h"

#include "errors/ApalStatus.h"
#include "qvsyncidl/SyncErrors.h"

namespace qvsyncidl {

namespace {

constexpr const char* kFile = "qvsyncidl/BasicTriggerSync";
constexpr BlockIdentity kIdentity{704, kFile, 25, "Basic Trigger Sync context and UID mismatch"};

enum : uint32_t {
  kEnable = 0,
  kFirstPolarity = 0x20000000,
  kSecondPolarity = 0x10000000,
  kControl = 0x80000000,
};

// The block's bit is set for polarity 0.
uint64_t polarityBit(int32_t polarity) {
  // Anything but 0 or 1 raises an invalid-parameter error. An invalid second polarity raises after
  // the first has already changed the shadow.
  if (polarity != 0 && polarity != 1) {
    raiseSyncError(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 64,
                   "Invalid trigger synchronization polarity");
  }
  // The bit is inverted: polarity 0 gives 1 and polarity 1 gives 0.
  return polarity == 0 ? 1 : 0;
}

}  // namespace

BasicTriggerSync::BasicTriggerSync(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus)
    : SyncBlockPrimitive(context, bus, kIdentity) {}

BasicTriggerSync::~BasicTriggerSync() = default;

void BasicTriggerSync::setEnable(bool enable) { writeField(kEnable, enable ? 1 : 0); }

void BasicTriggerSync::setPolarities(int32_t first, int32_t second) {
  set(kFirstPolarity, polarityBit(first));
  set(kSecondPolarity, polarityBit(second));
  // A forced commit writes the register even when neither polarity changed.
  commitRegister(kControl, true);
}

}  // namespace qvsyncidl
