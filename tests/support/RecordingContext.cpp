/*
 * Wraps a context so that every findChild made through it, or through any child it hands back, is
 * appended to one shared list of lookups. The root owns the shared record (the list plus a cache
 * of child wrappers), and each child wrapper points at that same record. All other calls go
 * straight to the wrapped context unchanged.
 */
#include "RecordingContext.h"

#include <ostream>

namespace qvtest {

// owned_ is declared before shared_, so owned_.get() already holds the new record when shared_ is
// initialised from it.
RecordingContext::RecordingContext(qvifw::ContextInterface& inner)
    : inner_(inner), owned_(std::make_unique<Shared>()), shared_(owned_.get()) {}

// Child wrappers leave owned_ empty; they live in the root's wrappers map and are destroyed along
// with the root.
RecordingContext::RecordingContext(qvifw::ContextInterface& inner, Shared* shared)
    : inner_(inner), shared_(shared) {}

qvifw::ReadInstruction RecordingContext::makeReadInstruction(uint64_t offset) const {
  return inner_.makeReadInstruction(offset);
}

qvifw::WriteInstruction RecordingContext::makeWriteInstruction(uint64_t offset, uint64_t value) const {
  return inner_.makeWriteInstruction(offset, value);
}

qvifw::SubsystemIdentity RecordingContext::getIdentity() const { return inner_.getIdentity(); }

void RecordingContext::getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const {
  inner_.getTargetAndBase(target, base, status);
}

void RecordingContext::checkCompatibility(uint16_t version, uint16_t oldestCompatibleVersion, uint8_t strict,
                                          uint8_t* tooOld, uint8_t* tooNew,
                                          nQVAPALS100::tStatus& status) const {
  inner_.checkCompatibility(version, oldestCompatibleVersion, strict, tooOld, tooNew, status);
}

qvifw::ContextInterface* RecordingContext::findChild(uint16_t subsystemId, uint8_t instance,
                                                     nQVAPALS100::tStatus& status) const {
  // The lookup is recorded before delegating, so lookups that find nothing still appear. The
  // parent is the wrapped context's own subsystem id.
  shared_->lookups.push_back({inner_.getIdentity().subsystemId, subsystemId, instance});
  qvifw::ContextInterface* child = inner_.findChild(subsystemId, instance, status);
  if (child == nullptr) return nullptr;
  // operator[] inserts an empty slot the first time a child is seen. Because the map is keyed by
  // the inner pointer, repeated lookups of the same child return the same wrapper, whichever
  // parent they come through.
  auto& wrapper = shared_->wrappers[child];
  if (!wrapper) wrapper.reset(new RecordingContext(*child, shared_));
  return wrapper.get();
}

void RecordingContext::findChildren(uint16_t subsystemId, qvifw::ContextList& children,
                                    nQVAPALS100::tStatus& status) const {
  // Children listed here come back unwrapped, so lookups made through them are not recorded.
  inner_.findChildren(subsystemId, children, status);
}

void RecordingContext::getChildren(qvifw::ContextList& children, nQVAPALS100::tStatus& status) const {
  inner_.getChildren(children, status);
}

std::ostream& operator<<(std::ostream& out, const RecordingContext::Lookup& lookup) {
  // The int conversion prints the uint8_t instance as a number, not as a character; for example
  // "5/2 under 1".
  return out << lookup.subsystemId << "/" << int{lookup.instance} << " under " << lookup.parent;
}

}  // namespace qvtest
