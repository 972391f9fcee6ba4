// The ten operations every generated register map offers, in their slot order.
#pragma once

#include <cstdint>

namespace arm {

// Each operation reports through the caller's tStatus object instead of a return value, and fields
// are named by numeric ids.
template <class tStatus>
class DynamicAccessInterfaceBase {
 public:
  virtual void getField(uint32_t fieldId, uint64_t* value, tStatus& status) const = 0;
  virtual void setField(uint32_t fieldId, uint64_t value, tStatus& status) = 0;
  virtual void refreshField(uint32_t fieldId, uint64_t* value, tStatus& status) = 0;
  // Callers in these maps pass force 0, as the one-shot and coefficient writes do.
  virtual void setFieldAndCommit(uint32_t fieldId, uint64_t value, uint8_t force, tStatus& status) = 0;
  virtual void commitRegister(uint32_t fieldId, uint8_t force, tStatus& status) = 0;
  virtual void refreshRegister(uint32_t fieldId, tStatus& status) = 0;
  virtual void commitAll(uint8_t force, tStatus& status) = 0;
  virtual const char* getVersion() const = 0;
  virtual const char* getOldestCompatibleVersion() const = 0;
  // Virtual, so a map deleted through this base is destroyed completely.
  virtual ~DynamicAccessInterfaceBase() = default;
};

}  // namespace arm
