// A context tree seen through a recorder: every child lookup made below the wrapped context, in
// order, with the parent it was asked of.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "qvifw/ContextInterface.h"

namespace qvtest {

class RecordingContext : public qvifw::ContextInterface {
 public:
  struct Lookup {
    uint16_t parent;
    uint16_t subsystemId;
    uint8_t instance;
    bool operator==(const Lookup&) const = default;
  };

  explicit RecordingContext(qvifw::ContextInterface& inner);

  std::vector<Lookup> lookups() const { return shared_->lookups; }

  qvifw::ReadInstruction makeReadInstruction(uint64_t offset) const override;
  qvifw::WriteInstruction makeWriteInstruction(uint64_t offset, uint64_t value) const override;
  qvifw::SubsystemIdentity getIdentity() const override;
  void getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const override;
  void checkCompatibility(uint16_t version, uint16_t oldestCompatibleVersion, uint8_t strict, uint8_t* tooOld,
                          uint8_t* tooNew, nQVAPALS100::tStatus& status) const override;
  // Found children come back wrapped, so lookups below them are recorded too.
  qvifw::ContextInterface* findChild(uint16_t subsystemId, uint8_t instance,
                                     nQVAPALS100::tStatus& status) const override;
  void findChildren(uint16_t subsystemId, qvifw::ContextList& children,
                    nQVAPALS100::tStatus& status) const override;
  void getChildren(qvifw::ContextList& children, nQVAPALS100::tStatus& status) const override;

 private:
  struct Shared {
    std::vector<Lookup> lookups;
    std::map<const qvifw::ContextInterface*, std::unique_ptr<RecordingContext>> wrappers;
  };
  RecordingContext(qvifw::ContextInterface& inner, Shared* shared);

  qvifw::ContextInterface& inner_;
  std::unique_ptr<Shared> owned_;  // the root's; the wrapped children point to it
  Shared* shared_;
};

std::ostream& operator<<(std::ostream& out, const RecordingContext::Lookup& lookup);

}  // namespace qvtest
