/*
 * Programs the converter over SPI through a register map whose addresses put a page kind above a
 * 12-bit register number. The accessor turns that page kind into the page selection. initialize
 * toggles the CPLD control line, resets the chip on a new map, and programs the shared and
 * per-channel registers. completeInitialization, writeCoreOffsets and sequenceRegister68 then
 * write through the map that initialize installed. Every operation first selects the converter on
 * the CPLD and never deselects it.
 */
#include "qvmoonriseconfig/ADCPrimitive.h"

#include "platform/Time.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/ADCPrimitive";
constexpr uint64_t kRegister68DelayMs = 5;
enum : uint8_t { kForce = 1 };

using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;

// A converter register by page kind and register number.
tRegister& reg(moonriseRegMaps::RegisterMapEngine& map, uint32_t pageKind, uint32_t number) {
  // Page kind 5, register 0x0D, for example, gives address 0x500D.
  return *map.findRegister(pageKind << 12 | number);
}

// Channel 0's pages are 3 to 7, channel 1's the same registers five kinds on.
constexpr uint32_t kChannel1PageStep = 5;

}  // namespace

ADCPrimitive::ADCPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                           CPLDPrimitive& cpld)
    : accessor_(bus, lowLevelContext), map_(std::make_unique<Map>(&accessor_)), cpld_(cpld) {
  checkPrimitiveCompatibility(lowLevelContext, kFile, 52);
}

ADCPrimitive::~ADCPrimitive() = default;

void ADCPrimitive::initialize() {
  cpld_.setAdcControlLine(true);
  cpld_.setAdcControlLine(false);
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiConverter);

  OperationStatus status;
  // A new map starts from its own shadow values, not from those left by earlier programming. The
  // old map stays in use until the reset and the read-backs below succeed.
  auto fresh = std::make_unique<Map>(&accessor_);
  Map& m = *fresh;
  tRegister& reset = reg(m, 0, 0x00);
  reset.setValue(0x81);
  reset.commit(kForce, status);

  commitValue(reg(m, 1, 0x4F), 0x01, status);
  commitBits(reg(m, 1, 0x53), 0x40, 0, status);
  // Pages 3 and 8 are the same register kind for channel 0 and for channel 1, since 8 is 3 plus
  // kChannel1PageStep.
  for (uint32_t page : {3u, 8u}) commitValue(reg(m, page, 0xF7), 0x01, status);
  for (uint32_t page : {3u, 8u}) {
    commitValue(reg(m, page, 0x52), 0x20, status);
    commitValue(reg(m, page, 0x6A), 0x0A, status);
  }
  for (uint32_t page : {3u, 8u}) {
    tRegister& pulse = reg(m, page, 0x00);
    // The forced commits send both the rising and the falling write of bit 1, whatever the shadow
    // already holds.
    pulse.setBits(1, 1);
    pulse.commit(kForce, status);
    pulse.setBits(1, 0);
    pulse.commit(kForce, status);
  }
  for (uint32_t page : {3u, 8u}) {
    // These reads put any bus failure into status, and that status decides whether the new map
    // replaces the old one.
    reg(m, page, 0x52).refresh(status);
    reg(m, page, 0x6A).refresh(status);
  }
  if (status.failed()) return;  // the fresh map goes, the previous one stays
  map_ = std::move(fresh);

  // The map is already installed at this point, so a failure from here on leaves it in place.
  commitValue(reg(*map_, 1, 0x59), 0x20, status);
  const struct {
    uint32_t page;
    uint32_t number;
    uint64_t mask;
    uint64_t bits;
  } perChannel[] = {
      {6, 0x01, 0xFF, 0x01},  // bits 2..0 := 001, the rest cleared
      {6, 0x00, 0x9F, 0x80},  // bits 4..0 := 0, bit 7 := 1
      {6, 0x05, 0x80, 0x80}, {6, 0x06, 0x1F, 0x0F}, {7, 0x12, 0xFF, 0x02}, {7, 0x16, 0x03, 0x00},
  };
  for (const auto& r : perChannel) {
    // Each entry is committed once on channel 0's page and once five page kinds on. For example,
    // {6, 0x01} also goes to page 11, register 0x01.
    for (uint32_t step : {0u, kChannel1PageStep})
      commitBits(reg(*map_, r.page + step, r.number), r.mask, r.bits, status);
  }
}

void ADCPrimitive::completeInitialization() {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiConverter);
  OperationStatus status;
  commitBits(reg(*map_, 1, 0x54), 0x80, 0x80, status);
}

void ADCPrimitive::writeCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets, uint32_t channel) {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiConverter);
  // The channel is checked only after the converter is selected, so an out-of-range channel leaves
  // it selected and writes nothing.
  if (channel > 1) return;
  const uint32_t step = channel * kChannel1PageStep;
  OperationStatus status;
  // step is 0 or 5, so for channel 1 this writes register 0x69 on page 9.
  commitValue(reg(*map_, 4 + step, 0x69), 1, status);
  // Each core's offset low byte first, at registers 4 × core and one above.
  for (uint32_t core = 0; core < 4; ++core) {
    // For example, an offset of 0x1234 for core 2 writes 0x34 to register 8 and 0x12 to register
    // 9.
    const auto value = static_cast<uint16_t>(offsets.coreOffsets[core]);
    commitValue(reg(*map_, 5 + step, 4 * core), value & 0xFF, status);
    commitValue(reg(*map_, 5 + step, 4 * core + 1), value >> 8, status);
  }
}

void ADCPrimitive::sequenceRegister68() {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiConverter);
  OperationStatus status;
  // Register 0x68 of both channels, on pages 4 and 9, gets 0x02. After the wait the same register
  // gets 0x82, which adds bit 7.
  for (uint32_t page : {4u, 9u}) commitValue(reg(*map_, page, 0x68), 0x02, status);
  qvapal_sleepMs(kRegister68DelayMs);
  for (uint32_t page : {4u, 9u}) commitValue(reg(*map_, page, 0x68), 0x82, status);
}

}  // namespace qvmoonriseconfig
