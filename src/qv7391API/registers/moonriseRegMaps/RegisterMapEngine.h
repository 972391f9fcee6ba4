// The one model behind every generated register map: shadows with dirty flags, field access by
// identifier, and register traffic through a transport that the concrete map base supplies.
#pragma once

#include <cstdint>

#include "errors/ApalStatus.h"
#include "moonriseRegMaps/DynamicAccessInterfaceBase.h"
#include "moonriseRegMaps/RegisterMapDescription.h"

namespace moonriseRegMaps {

class RegisterMapEngine : public arm::DynamicAccessInterfaceBase<nQVAPALS100::tStatus> {
 public:
  using tStatus = nQVAPALS100::tStatus;

  // One register record; owners that program a chip register by register use these directly.
  class tRegister {
   public:
    uint64_t value() const { return shadow_; }
    bool isDirty() const { return dirty_ != 0; }
    uint32_t address() const { return description_->address; }
    const RegisterDescription& description() const { return *description_; }

    // Both mark the register dirty only when the shadow changes.
    void setValue(uint64_t value);
    void setBits(uint64_t mask, uint64_t bits);
    void markDirty() { dirty_ = 1; }

    void commit(uint8_t force, tStatus& status);
    void refresh(tStatus& status);
    // Immediate registers: sends or fetches the value without any shadow.
    void write(uint64_t value, tStatus& status);
    uint64_t read(tStatus& status);

   private:
    friend class RegisterMapEngine;
    RegisterMapEngine* owner_;
    const RegisterDescription* description_;
    uint64_t shadow_;
    uint8_t dirty_;
  };

  RegisterMapEngine(const RegisterMapEngine&) = delete;
  RegisterMapEngine& operator=(const RegisterMapEngine&) = delete;

  void getField(uint32_t fieldId, uint64_t* value, tStatus& status) const override;
  void setField(uint32_t fieldId, uint64_t value, tStatus& status) override;
  void refreshField(uint32_t fieldId, uint64_t* value, tStatus& status) override;
  void setFieldAndCommit(uint32_t fieldId, uint64_t value, uint8_t force, tStatus& status) override;
  void commitRegister(uint32_t fieldId, uint8_t force, tStatus& status) override;
  void refreshRegister(uint32_t fieldId, tStatus& status) override;
  void commitAll(uint8_t force, tStatus& status) override;
  const char* getVersion() const override { return description_.version; }
  const char* getOldestCompatibleVersion() const override { return description_.oldestCompatibleVersion; }

  const MapDescription& description() const { return description_; }
  uint32_t registerCount() const { return description_.registerCount; }
  tRegister& registerAt(uint32_t index) { return registers_[index]; }
  const tRegister& registerAt(uint32_t index) const { return registers_[index]; }
  // By the address of the map's identifiers; null when the map has no such register.
  tRegister* findRegister(uint32_t address);

 protected:
  RegisterMapEngine(const MapDescription& description, tRegister* registers)
      : description_(description), registers_(registers) {}
  // Called from the concrete map's constructor once its register storage exists.
  void bindRegisters();

  virtual void sendRegister(const tRegister& reg, uint64_t value, tStatus& status) = 0;
  virtual uint64_t receiveRegister(const tRegister& reg, tStatus& status) = 0;

 private:
  enum class Operation : uint8_t { commit, refresh };

  const FieldDescription* findField(uint32_t fieldId, uint8_t operation) const;
  tRegister* resolveRegister(uint32_t fieldId, Operation operation);
  void refuse(tStatus& status, int32_t line) const;

  const MapDescription& description_;
  tRegister* registers_;
};

}  // namespace moonriseRegMaps
