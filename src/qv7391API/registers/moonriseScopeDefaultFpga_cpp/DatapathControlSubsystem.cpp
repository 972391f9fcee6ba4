/*
 * Drives the datapath control block through its generated map, one register record at a time.
 * Enabling channels packs a slot count and the channel mask into the channels register. The strobe
 * register's bit is set and committed. The counter register is refreshed and read whole. Each
 * method uses a fresh status and throws any error.
 */
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace moonriseScopeDefaultFpga {

namespace {

constexpr uint8_t kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Indexes into the map's register table for registerAt, not addresses.
enum : uint32_t { kChannels = 0, kStrobe = 1, kCounter = 3 };

}  // namespace

uint8_t channelSlotCount(uint32_t channelMask) {
  uint32_t count = 0;
  // Counts the mask four bits at a time through the table.
  for (uint32_t rest = channelMask; rest != 0; rest >>= 4) count += kNibbleBits[rest & 0xF];
  // Round up to a power of two in 8 bits; 0 wraps through 0xFF back to 0.
  uint8_t n = static_cast<uint8_t>(count - 1);
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  return static_cast<uint8_t>(n + 1);
}

// target_ is built before map_ because it is declared first, and the map keeps its address;
// copying is deleted so that address stays valid.
DatapathControlSubsystem::DatapathControlSubsystem(qvifw::InstructionTarget* bus,
                                                   qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

DatapathControlSubsystem::~DatapathControlSubsystem() = default;

void DatapathControlSubsystem::setEnabledChannels(uint32_t channelMask) {
  if (channelMask > 0xFFFF) {
    qverr_raise(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault",
                "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem", 41);
  }
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kChannels);
  // The slot count goes in bits 7..0 and the mask in bits 23..8, and bits above 23 are kept. Mask
  // 0x5 gives two channels, slot count 2, and 0x000502.
  reg.setBits(0x00FFFFFF, uint64_t{channelSlotCount(channelMask)} | uint64_t{channelMask} << 8);
  // With force 0 the block is written only when the value changed.
  reg.commit(0, status);
  qverr_throwIfApalError(status);
}

uint16_t DatapathControlSubsystem::readEnabledChannels() {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kChannels);
  reg.refresh(status);
  qverr_throwIfApalError(status);
  // Refresh replaces the shadow, so the mask comes back from what the block holds.
  return static_cast<uint16_t>(reg.value() >> 8);
}

void DatapathControlSubsystem::pulseStrobe() {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kStrobe);
  reg.setBits(1, 1);
  reg.commit(0, status);  // the map clears the strobe bit after a good write
  qverr_throwIfApalError(status);
}

uint64_t DatapathControlSubsystem::readCounter64() {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kCounter);
  reg.refresh(status);
  qverr_throwIfApalError(status);
  return reg.value();
}

}  // namespace moonriseScopeDefaultFpga
