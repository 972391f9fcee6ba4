// One FPGA subsystem's address space: builds absolute instructions from register offsets.
#pragma once

#include <cstdint>

#include "qvifw/Instructions.h"

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvifw {

class ContextList;

struct SubsystemIdentity {
  uint16_t subsystemId;
  uint8_t instance;
  uint16_t version;
  uint16_t oldestCompatibleVersion;
};

class ContextInterface {
 public:
  virtual ~ContextInterface() = default;
  virtual ReadInstruction makeReadInstruction(uint64_t offset) const = 0;
  virtual WriteInstruction makeWriteInstruction(uint64_t offset, uint64_t value) const = 0;
  virtual SubsystemIdentity getIdentity() const = 0;
  virtual void getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const = 0;
  // The caller's pair is what it was written for; the context's pair is the FPGA's.
  virtual void checkCompatibility(uint16_t version, uint16_t oldestCompatibleVersion, uint8_t strict,
                                  uint8_t* tooOld, uint8_t* tooNew, nQVAPALS100::tStatus& status) const = 0;
  virtual ContextInterface* findChild(uint16_t subsystemId, uint8_t instance,
                                      nQVAPALS100::tStatus& status) const = 0;
  virtual void findChildren(uint16_t subsystemId, ContextList& children,
                            nQVAPALS100::tStatus& status) const = 0;
  virtual void getChildren(ContextList& children, nQVAPALS100::tStatus& status) const = 0;
};

}  // namespace qvifw
