// The address space of one subsystem of the FPGA's descriptor table, linked into its tree.
#pragma once

#include <cstdint>

#include "qvifw/ContextInterface.h"

namespace qvifw {

// Owns its child array but not the children. Copying is deleted because two copies would delete
// the same array.
class Context : public ContextInterface {
 public:
  // A default context has target 0, base 0, identity fields 0 and no children.
  Context() = default;
  Context(uint8_t target, uint64_t base, uint16_t subsystemId, uint8_t instance, uint16_t version,
          uint16_t oldestCompatibleVersion);
  ~Context() override;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  ReadInstruction makeReadInstruction(uint64_t offset) const override;
  WriteInstruction makeWriteInstruction(uint64_t offset, uint64_t value) const override;
  SubsystemIdentity getIdentity() const override;
  void getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const override;
  void checkCompatibility(uint16_t version, uint16_t oldestCompatibleVersion, uint8_t strict, uint8_t* tooOld,
                          uint8_t* tooNew, nQVAPALS100::tStatus& status) const override;
  ContextInterface* findChild(uint16_t subsystemId, uint8_t instance,
                              nQVAPALS100::tStatus& status) const override;
  void findChildren(uint16_t subsystemId, ContextList& children, nQVAPALS100::tStatus& status) const override;
  void getChildren(ContextList& children, nQVAPALS100::tStatus& status) const override;

  // Takes ownership of the array (not of the contexts it points to).
  void adoptChildren(Context** children, uint64_t count);
  uint64_t childCount() const { return childCount_; }

 private:
  // Grants SubsystemMap direct access to the private fields.
  friend class SubsystemMap;

  uint8_t target_ = 0;
  uint64_t base_ = 0;
  uint16_t subsystemId_ = 0;
  uint8_t instance_ = 0;
  uint16_t version_ = 0;
  uint16_t oldestCompatibleVersion_ = 0;
  // Owned array of childCount_ pointers, null when there are none; the contexts it points to are
  // not owned by this node.
  Context** children_ = nullptr;
  uint64_t childCount_ = 0;
};

}  // namespace qvifw
