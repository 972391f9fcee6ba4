// What the synchronization block primitives share: the identity check at construction, one
// fresh status per register access, thrown at once, and the poll of a status bit (-1: no limit).
#pragma once

#include <cstdint>

#include "qvifw/RegisterTarget.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvsyncidl {

struct BlockIdentity {
  uint16_t subsystemId;
  const char* file;
  int32_t mismatchLine;
  const char* mismatchMessage;
};

// Refuses a context of another block (-52003 with the mismatch message) or one that fails the
// strict version check for version 0.
void checkBlockIdentity(const qvifw::ContextInterface& context, const BlockIdentity& identity);

// Refuses a timeout below -1 before anything is touched.
void checkTimeout(int32_t timeoutMs, const char* file, int32_t line);

template <class Map>
class SyncBlockPrimitive {
 public:
  SyncBlockPrimitive(const SyncBlockPrimitive&) = delete;
  SyncBlockPrimitive& operator=(const SyncBlockPrimitive&) = delete;

 protected:
  SyncBlockPrimitive(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus,
                     const BlockIdentity& identity)
      : target_{&bus, &context, 1, 1}, map_(&target_) {
    checkBlockIdentity(context, identity);
  }
  ~SyncBlockPrimitive() = default;

  // The field in the shadow only.
  void set(uint32_t fieldId, uint64_t value) {
    qvmoonriseconfig::OperationStatus status;
    map_.setField(fieldId, value, status);
  }
  // The field, then its register when it is dirty.
  void commitField(uint32_t fieldId, uint64_t value) {
    qvmoonriseconfig::OperationStatus status;
    map_.setFieldAndCommit(fieldId, value, 0, status);
  }
  // The field, then its register whether or not it changed.
  void writeField(uint32_t fieldId, uint64_t value) {
    qvmoonriseconfig::OperationStatus status;
    map_.setFieldAndCommit(fieldId, value, 1, status);
  }
  void commitRegister(uint32_t registerId, bool force) {
    qvmoonriseconfig::OperationStatus status;
    map_.commitRegister(registerId, force ? 1 : 0, status);
  }
  // Self-clearing command bit: the map clears it in the shadow once written.
  void strobe(uint32_t fieldId) { commitField(fieldId, 1); }
  // One read of the field's register.
  uint64_t read(uint32_t fieldId) {
    uint64_t value = 0;
    qvmoonriseconfig::OperationStatus status;
    map_.refreshField(fieldId, &value, status);
    status.throwIfFailed();
    return value;
  }
  bool waitForBit(uint32_t fieldId, uint64_t awaited, int32_t timeoutMs) {
    return qvmoonriseconfig::pollUntil(timeoutMs, [&] { return read(fieldId) == awaited; });
  }

  Map& map() { return map_; }

 private:
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace qvsyncidl
