/*
 * Fakes the paged accessor. Write and read first reject page kinds by raising a software-fault
 * error. Both then share one access step that logs the access, records page switches, and can set
 * a failure code on the failAt-th access.
 */
#include "FakePagedAccessor.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"

namespace qvtest {

namespace {
[[noreturn]] void refusePage() {
  qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault",
              "qvmoonriseconfig/ADS54J40MemoryAccessor", 0,
              [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid page selector"); });
}
}  // namespace

void FakePagedAccessor::access(bool isWrite, uint32_t pageKind, uint32_t reg, uint8_t value,
                               nQVAPALS100::tStatus& status) {
  // A switch is logged only when the kind differs from the last successful selection: accesses to
  // kinds 3, 3, 4 log 3 then 4.
  if (!hasSelection_ || selected_ != pageKind) pageSelections.push_back(pageKind);
  accesses.push_back({isWrite, pageKind, reg, value});
  if (failAt != 0 && accesses.size() == failAt) status.setCode(failCode, "qv7391API", "fake", 1);
  // A failed access leaves the earlier selection in place.
  if (!status.isError()) {
    hasSelection_ = true;
    selected_ = pageKind;
  }
}

void FakePagedAccessor::write(uint32_t pageKind, uint32_t reg, uint8_t value, nQVAPALS100::tStatus& status) {
  if (pageKind > 12) refusePage();
  access(true, pageKind, reg, value, status);
}

uint8_t FakePagedAccessor::read(uint32_t pageKind, uint32_t reg, nQVAPALS100::tStatus& status) {
  // Reads refuse kinds 0, 5, 10 and anything above 12, while writes refuse only kinds above 12.
  if (pageKind > 12 || pageKind == 0 || pageKind == 5 || pageKind == 10) refusePage();
  access(false, pageKind, reg, 0, status);
  if (status.isError()) return 0;
  // Packs the kind above a 12-bit register field: kind 2 with register 0x15 gives key 0x2015.
  auto found = readValues.find(pageKind << 12 | reg);
  return found == readValues.end() ? 0 : found->second;
}

}  // namespace qvtest
