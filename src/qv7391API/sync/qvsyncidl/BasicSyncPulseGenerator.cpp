/*
 * Wraps the sync-pulse generator block. Construction checks that the context belongs to this
 * block. Each generatePulse commits the self-clearing pulse bit set to 1.
 */
#include "qvsyncidl/BasicSyncPulseGenerator.h"

namespace qvsyncidl {

namespace {

constexpr BlockIdentity kIdentity{702, "qvsyncidl/BasicSyncPulseGenerator", 25,
                                  "Basic Sync Pulse Generator context and UID mismatch"};
constexpr uint32_t kPulse = 0;

}  // namespace

BasicSyncPulseGenerator::BasicSyncPulseGenerator(qvifw::ContextInterface& context,
                                                 qvifw::InstructionTarget& bus)
    : SyncBlockPrimitive(context, bus, kIdentity) {}

BasicSyncPulseGenerator::~BasicSyncPulseGenerator() = default;

void BasicSyncPulseGenerator::generatePulse() { strobe(kPulse); }

}  // namespace qvsyncidl
