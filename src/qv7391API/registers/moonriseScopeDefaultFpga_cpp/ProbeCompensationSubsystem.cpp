/*
 * Sets fields of the probe-compensation block's two registers: the counts register, whose low and
 * high 16-bit halves both receive the same default count, and the control register, with enable at
 * bit 0 and reset at bit 1. Every setter goes through update, which sets the masked bits in the
 * map and commits that one register.
 */
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace moonriseScopeDefaultFpga {

namespace {

enum : uint32_t { kCounts = 0, kControl = 1 };
// Fits each 16-bit count field, since 20000 < 65536.
constexpr uint64_t kDefaultCount = 20000;

}  // namespace

ProbeCompensationSubsystem::ProbeCompensationSubsystem(qvifw::InstructionTarget* bus,
                                                       qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

ProbeCompensationSubsystem::~ProbeCompensationSubsystem() = default;

void ProbeCompensationSubsystem::update(uint32_t index, uint64_t mask, uint64_t bits) {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(index);
  reg.setBits(mask, bits);
  reg.commit(0, status);
  // Switching off runs from the control's destructor too, possibly while unwinding.
  qverr_throwIfApalErrorUnlessUnwinding(status);
}

void ProbeCompensationSubsystem::setDefaultLowCount() { update(kCounts, 0x0000FFFF, kDefaultCount); }

// 20000 << 16 = 1310720000, which places the count in bits 31..16, entirely inside the mask
// 0xFFFF0000.
void ProbeCompensationSubsystem::setDefaultHighCount() { update(kCounts, 0xFFFF0000, kDefaultCount << 16); }

void ProbeCompensationSubsystem::setEnable(bool on) { update(kControl, 0x1, on ? 0x1 : 0); }

void ProbeCompensationSubsystem::setReset(bool on) { update(kControl, 0x2, on ? 0x2 : 0); }

}  // namespace moonriseScopeDefaultFpga
