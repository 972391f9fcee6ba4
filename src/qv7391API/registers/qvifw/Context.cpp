/*
 * Implements one node of the subsystem tree. Each node stores a subsystem's identity, its target
 * and base address, and an owned array of child pointers. Instructions are made by adding a
 * register offset to the base. Lookups scan only the direct children in order. Every method that
 * takes a status returns untouched when the status already holds an error, so a chain of calls can
 * share one status.
 */
#include "qvifw/Context.h"

#include "errors/ApalStatus.h"
#include "qvifw/ContextList.h"
#include "qvifw/QvifwErrors.h"

namespace qvifw {

namespace {
constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvifw/Context";
}  // namespace

Context::Context(uint8_t target, uint64_t base, uint16_t subsystemId, uint8_t instance, uint16_t version,
                 uint16_t oldestCompatibleVersion)
    : target_(target),
      base_(base),
      subsystemId_(subsystemId),
      instance_(instance),
      version_(version),
      oldestCompatibleVersion_(oldestCompatibleVersion) {}

// delete[] frees only the pointer array; the child contexts themselves are not deleted here.
Context::~Context() { delete[] children_; }

void Context::adoptChildren(Context** children, uint64_t count) {
  delete[] children_;
  children_ = children;
  // A null array resets the count to 0, whatever count was passed.
  childCount_ = children != nullptr ? count : 0;
}

// For example, base 0x1000 and offset 0x8 address 0x1008 on target_.
ReadInstruction Context::makeReadInstruction(uint64_t offset) const { return {target_, base_ + offset}; }

WriteInstruction Context::makeWriteInstruction(uint64_t offset, uint64_t value) const {
  return {target_, base_ + offset, value};
}

SubsystemIdentity Context::getIdentity() const {
  return {subsystemId_, instance_, version_, oldestCompatibleVersion_};
}

void Context::getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  if (target != nullptr) *target = target_;
  if (base != nullptr) *base = base_;
}

void Context::checkCompatibility(uint16_t version, uint16_t oldestCompatibleVersion, uint8_t strict,
                                 uint8_t* tooOld, uint8_t* tooNew, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  // Non-strict mode reports only through the flags, so both pointers are required.
  if (strict == 0 && (tooOld == nullptr || tooNew == nullptr)) {
    status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 90);
    return;
  }
  // old means the FPGA's version is below the oldest the caller accepts. isNew means the caller's
  // version is below the oldest the FPGA accepts, so the FPGA is too new.
  const bool old = version_ < oldestCompatibleVersion;
  const bool isNew = version < oldestCompatibleVersion_;
  int32_t code = 0;
  // A pair that contradicts itself is checked first: an inconsistent caller pair is an invalid
  // parameter, and an inconsistent FPGA pair is a software fault. For example, FPGA 5/3 and caller
  // 2/2 give isNew, which is too-new in strict mode.
  if (version < oldestCompatibleVersion) {
    code = qvapalerr_invalidParameter;
  } else if (version_ < oldestCompatibleVersion_) {
    code = qvapalerr_softwareFault;
  } else if (strict != 0 && isNew) {
    code = qvifw_errors::kErrorAddressSpaceTooNew;
  } else if (strict != 0 && old) {
    code = qvifw_errors::kErrorAddressSpaceTooOld;
  }
  // setCode runs even with code 0, and the flags are filled in whatever code was set.
  status.setCode(code, kComponent, kFile, 90);
  if (tooOld != nullptr) *tooOld = old ? 1 : 0;
  if (tooNew != nullptr) *tooNew = isNew ? 1 : 0;
}

ContextInterface* Context::findChild(uint16_t subsystemId, uint8_t instance,
                                     nQVAPALS100::tStatus& status) const {
  if (status.isError()) return nullptr;
  for (uint64_t i = 0; i < childCount_; ++i) {
    // The first child matching both id and instance is returned; later duplicates are never
    // reached.
    if (children_[i]->subsystemId_ == subsystemId && children_[i]->instance_ == instance) return children_[i];
  }
  status.setCode(qvifw_errors::kErrorSubsystemNotFound, kComponent, kFile, 109);
  return nullptr;
}

void Context::findChildren(uint16_t subsystemId, ContextList& children, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  // The list is cleared even when nothing matches; a failed append ends the scan and keeps the
  // matches added before it.
  children.clear();
  for (uint64_t i = 0; i < childCount_ && status.isNotError(); ++i) {
    if (children_[i]->subsystemId_ == subsystemId) children.append(children_[i], status);
  }
}

void Context::getChildren(ContextList& children, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  children.clear();
  for (uint64_t i = 0; i < childCount_ && status.isNotError(); ++i) children.append(children_[i], status);
}

}  // namespace qvifw
