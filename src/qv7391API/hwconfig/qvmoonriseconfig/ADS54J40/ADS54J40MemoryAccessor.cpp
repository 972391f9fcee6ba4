/*
 * Gives the register map access to the converter's paged registers. Before an access whose page
 * kind differs from the one used last, it replays a fixed selection sequence of SPI-engine mode
 * writes and converter page-register writes. It then performs the access on the main target.
 * Writes and reads each have a table of sequences indexed by page kind 0 to 12, and a kind with an
 * empty read sequence refuses reads. The selected kind is remembered only after an access that
 * leaves status without an error.
 */
#include "qvmoonriseconfig/ADS54J40/ADS54J40MemoryAccessor.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

// One instruction of a page selection: an access mode of the FPGA's SPI engine, or a byte
// written to a page register of the converter. A selection ends at the first kEnd.
struct Step {
  enum Kind : uint8_t { kEnd, kMode, kRegister };
  Kind kind;
  uint8_t reg;
  uint8_t value;
};

constexpr const char* kFile = "qvmoonriseconfig/ADS54J40/ADS54J40MemoryAccessor";
constexpr uint32_t kPageKinds = 13;
// A selection holds at most nine steps. Shorter rows are padded with zero-initialised steps, whose
// kind is kEnd.
constexpr int kMaxSteps = 9;

// A mode step carries the mode in value and leaves reg at 0.
constexpr Step M(uint8_t mode) { return {Step::kMode, 0, mode}; }
constexpr Step R(uint8_t reg, uint8_t value) { return {Step::kRegister, reg, value}; }

using Selection = Step[kMaxSteps];

// By page kind; kinds 3 to 7 reach channel 0, kinds 8 to 12 the same registers of channel 1.
const Selection kWriteSelections[kPageKinds] = {
    {M(0)},
    {M(0), R(0x11, 0x80)},
    {M(0), R(0x11, 0x0F), M(2)},
    {M(4), R(0x02, 0), R(0x01, 0), R(0x03, 0), R(0x04, 0x68), M(6)},
    {M(4), R(0x05, 1), R(0x04, 0x61), R(0x03, 0), R(0x02, 0), R(0x01, 0), M(6)},
    {M(4), R(0x05, 1), R(0x04, 0x61), R(0x03, 0), R(0x02, 0), R(0x02, 5), M(6)},
    {M(4), R(0x03, 0), R(0x04, 0x69), M(6)},
    {M(4), R(0x03, 0), R(0x04, 0x6A), M(6)},
    {M(4), R(0x02, 0), R(0x01, 0), R(0x03, 0), R(0x04, 0x68), M(7)},
    {M(4), R(0x05, 1), R(0x03, 0), R(0x04, 0x61), R(0x02, 0), R(0x01, 0), M(7)},
    {M(4), R(0x05, 1), R(0x03, 0), R(0x04, 0x61), R(0x02, 0), R(0x02, 5), M(7)},
    {M(4), R(0x03, 0), R(0x04, 0x69), M(7)},
    {M(4), R(0x03, 0), R(0x04, 0x6A), M(7)},
};

// Kinds 0, 5 and 10 have no read side.
const Selection kReadSelections[kPageKinds] = {
    {},
    {M(8), R(0x11, 0x80), M(9)},
    {M(8), R(0x11, 0x0F), M(9)},
    {M(12), R(0x03, 0), R(0x04, 0x68), R(0x05, 1), M(14)},
    {M(4), R(0x05, 1), R(0x03, 0), R(0x04, 0x68), R(0x02, 0), R(0x01, 0), M(14)},
    {},
    {M(12), R(0x03, 0), R(0x04, 0x69), M(14)},
    {M(12), R(0x03, 0), R(0x04, 0x6A), M(14)},
    {M(13), R(0x03, 0), R(0x04, 0x68), R(0x05, 1), M(15)},
    {M(4), R(0x05, 1), R(0x03, 0), R(0x04, 0x68), R(0x02, 0), R(0x01, 0), M(15)},
    {},
    {M(13), R(0x03, 0), R(0x04, 0x69), M(15)},
    {M(13), R(0x03, 0), R(0x04, 0x6A), M(15)},
};

// Mode writes check the status themselves, register writes are refused by the target.
void send(const Step* steps, const qvifw::RegisterTarget& target, const qvifw::RegisterTarget& mode,
          nQVAPALS100::tStatus& status) {
  // The loop stops at the first kEnd or after kMaxSteps, so a full nine-step row needs no
  // terminator. A failed step does not stop it, and the remaining steps are still sent.
  for (int i = 0; i < kMaxSteps && steps[i].kind != Step::kEnd; ++i) {
    if (steps[i].kind == Step::kMode) {
      // Every mode write goes to offset 0 of the mode target.
      mode.write(0, steps[i].value, status);
    } else {
      target.write(steps[i].reg, steps[i].value, status);
    }
  }
}

[[noreturn]] void refusePageKind(int32_t line) {
  qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, line,
              [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid page selector"); });
}

}  // namespace

ADS54J40MemoryAccessor::ADS54J40MemoryAccessor(qvifw::InstructionTarget& bus,
                                               const qvifw::ContextInterface& lowLevelContext)
    : target_{&bus, findChildContext(lowLevelContext, 504, 0), 1, 1},
      modeTarget_{&bus, findChildContext(lowLevelContext, 510, 0), 1, 1} {}

void ADS54J40MemoryAccessor::write(uint32_t pageKind, uint32_t reg, uint8_t value,
                                   nQVAPALS100::tStatus& status) {
  // The bound is checked first, so an out-of-range kind throws before any table lookup or bus
  // access.
  if (pageKind >= kPageKinds) refusePageKind(272);
  // Writing kind 6 twice in a row sends its selection only once. Because reads share selected_, a
  // read of kind 6 right after that write sends no read selection either.
  if (pageKind != selected_) send(kWriteSelections[pageKind], target_, modeTarget_, status);
  target_.write(reg, value, status);
  // After a failure selected_ keeps its previous kind, so the next access to this kind replays the
  // selection.
  if (status.isNotError()) selected_ = pageKind;
}

uint8_t ADS54J40MemoryAccessor::read(uint32_t pageKind, uint32_t reg, nQVAPALS100::tStatus& status) {
  // An empty row has kEnd as its first step, which is how kinds 0, 5 and 10 are refused here.
  if (pageKind >= kPageKinds || kReadSelections[pageKind][0].kind == Step::kEnd) refusePageKind(406);
  if (pageKind != selected_) send(kReadSelections[pageKind], target_, modeTarget_, status);
  const uint8_t value = target_.readU8(reg, status);
  // A failed read returns 0 and leaves selected_ unchanged.
  if (status.isError()) return 0;
  selected_ = pageKind;
  return value;
}

}  // namespace qvmoonriseconfig
