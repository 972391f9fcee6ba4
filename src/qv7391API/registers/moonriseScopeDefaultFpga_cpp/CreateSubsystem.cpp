/*
 * Finds a child block of a parent context by subsystem id and instance and checks its
 * compatibility. Only when both succeed does it allocate the subsystem class on the bus with that
 * child context, and the caller owns the result. The template is defined only here, so only the
 * explicit instantiations below can be linked from other files.
 */
#include "moonriseScopeDefaultFpga_cpp/CreateSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"
#include "qvifw/ContextInterface.h"

namespace moonriseScopeDefaultFpga {

template <class T>
T* createSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* parent, uint16_t subsystemId,
                   uint8_t instance) {
  // A null parent yields null and touches no status.
  if (parent == nullptr) return nullptr;
  // A missing block is no error here: the getter reports it if anyone asks for it.
  nQVAPALS100::tStatus lookup;
  // The lookup has its own status, so a lookup failure is dropped rather than reported.
  qvifw::ContextInterface* child = parent->findChild(subsystemId, instance, lookup);
  if (lookup.isError() || child == nullptr) return nullptr;

  // We were written for version 0 and accept any: only a block that refuses us is unusable.
  nQVAPALS100::tStatus status;
  uint8_t tooOld = 0;
  uint8_t tooNew = 0;
  child->checkCompatibility(0, 0, 0, &tooOld, &tooNew, status);
  // An error is thrown unless the stack is already unwinding; in that case the next line returns
  // null.
  qverr_throwIfApalErrorUnlessUnwinding(status);
  if (status.isError() || tooOld != 0 || tooNew != 0) return nullptr;
  // Allocated with new; every subsystem class here has a virtual destructor.
  return new T(bus, child);
}

// Adding a subsystem class requires a matching line here.
template DatapathControlSubsystem* createSubsystem<DatapathControlSubsystem>(qvifw::InstructionTarget*,
                                                                             qvifw::ContextInterface*,
                                                                             uint16_t, uint8_t);
template DecimationSubsystem* createSubsystem<DecimationSubsystem>(qvifw::InstructionTarget*,
                                                                   qvifw::ContextInterface*, uint16_t,
                                                                   uint8_t);
template FetchChannelSelectSubsystem* createSubsystem<FetchChannelSelectSubsystem>(qvifw::InstructionTarget*,
                                                                                   qvifw::ContextInterface*,
                                                                                   uint16_t, uint8_t);
template FiltersSubsystem* createSubsystem<FiltersSubsystem>(qvifw::InstructionTarget*,
                                                             qvifw::ContextInterface*, uint16_t, uint8_t);
template TriggerSubsystem* createSubsystem<TriggerSubsystem>(qvifw::InstructionTarget*,
                                                             qvifw::ContextInterface*, uint16_t, uint8_t);
template ProbeCompensationSubsystem* createSubsystem<ProbeCompensationSubsystem>(qvifw::InstructionTarget*,
                                                                                 qvifw::ContextInterface*,
                                                                                 uint16_t, uint8_t);

}  // namespace moonriseScopeDefaultFpga
