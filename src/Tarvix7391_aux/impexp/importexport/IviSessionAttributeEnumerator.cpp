#include "impexp/importexport/IviSessionAttributeEnumerator.h"

#include <algorithm>
#include <iterator>

#include "impexp/importexport/IviAttributeInterface.h"
#include "zqivi/IviWrapperInterface.h"

namespace impexp {

namespace {

// Not readable (0x02) or not readable by the user (0x08); not writable (0x04) or not writable by
// the user (0x10).
constexpr ViInt32 kNotReadable = 0x0A;
constexpr ViInt32 kNotWritable = 0x14;

// Simulation, range checking, coercion recording, instrument-status query, caching, driver setup and
// interchange checking.
constexpr ViAttr kEngineAttributes[] = {
    qvivi::kAttrSimulate, qvivi::kAttrRangeCheck,  qvivi::kAttrRecordCoercions, qvivi::kAttrQueryInstrStatus,
    qvivi::kAttrCache,    qvivi::kAttrDriverSetup, qvivi::kAttrInterchangeCheck};

}  // namespace

bool IviSessionAttributeEnumerator::qualifies(zqivi::IviWrapperInterface& wrapper, ViAttr id) {
  const ViBoolean available = wrapper.attributeIsAvailable(nullptr, id);
  ViInt32 flags = 0;
  wrapper.getAttributeFlags(id, &flags, 0);
  if (available != 1 || (flags & kNotReadable) != 0 || (flags & kNotWritable) != 0 ||
      std::find(std::begin(kEngineAttributes), std::end(kEngineAttributes), id) !=
          std::end(kEngineAttributes))
    return false;
  // No desired value can be read for an address, and its document entry would carry no value.
  ViInt32 type = kTypeUnknown;
  wrapper.getAttributeType(id, &type, 0);
  return type != kTypeViAddr && visitValueType(type, [](auto*) {});
}

IviSessionAttributeEnumerator IviSessionAttributeEnumerator::begin(zqivi::IviWrapperInterface& wrapper) {
  // Stepping from before the first entry also serves an empty table.
  IviSessionAttributeEnumerator enumerator(wrapper, 0, kEndId);
  enumerator.advance();
  return enumerator;
}

void IviSessionAttributeEnumerator::advance() {
  ViInt32 count = 0;
  wrapper_->getNumAttributes(&count, 0);
  for (;;) {
    if (index_ >= count) {
      index_ = kEndIndex;
      id_ = kEndId;
      return;
    }
    ++index_;
    ViAttr id = 0;
    wrapper_->getNthAttribute(index_, &id, 0);
    id_ = static_cast<int32_t>(id);
    if (qualifies(*wrapper_, id)) return;
  }
}

}  // namespace impexp
