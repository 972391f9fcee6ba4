/*
 * Writes the low 16 bits of the factor into the first register of the decimation map and keeps its
 * upper bits. It commits only when that changed the shadow and throws on error; factor 0x12345
 * lands as 0x2345.
 */
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace moonriseScopeDefaultFpga {

DecimationSubsystem::DecimationSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

DecimationSubsystem::~DecimationSubsystem() = default;

void DecimationSubsystem::setDecimationFactor(uint32_t factor) {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(0);
  reg.setBits(0xFFFF, factor);
  reg.commit(0, status);
  qverr_throwIfApalError(status);
}

}  // namespace moonriseScopeDefaultFpga
