/*
 * Drives the filter block's per-channel settings through a banked scheme: each access first writes
 * the channel into the channel-select register, then writes or reads the bandwidth, high-pass or
 * trigger-path register, which then refers to that channel. All six public accessors funnel into
 * setSelection and getSelection, and these share select with strobeFilterUpdate. Any failed commit
 * or refresh throws, so a failed select stops the access before the selection register is touched.
 */
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace moonriseScopeDefaultFpga {

namespace {

// Register indices in the map; registers 0..2 and the strobe at 4 act on whichever channel
// register 3 last selected.
enum : uint32_t { kBandwidth = 0, kHighPass = 1, kTriggerPath = 2, kChannelSelect = 3, kUpdate = 4 };

}  // namespace

// target_ is declared before map_, so it is built first and map_ is handed the address of a
// constructed target.
FiltersSubsystem::FiltersSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

FiltersSubsystem::~FiltersSubsystem() = default;

void FiltersSubsystem::select(uint8_t channel, nQVAPALS100::tStatus& status) {
  Map::tRegister& reg = map_.registerAt(kChannelSelect);
  // Only the low byte carries the channel; channel 5 puts 0x05 in bits 7..0.
  reg.setBits(0xFF, channel);
  reg.commit(0, status);
  // Without the channel selected, the selection registers would address another channel.
  qverr_throwIfApalError(status);
}

void FiltersSubsystem::setSelection(uint32_t index, uint8_t channel, uint8_t code) {
  nQVAPALS100::tStatus status;
  select(channel, status);
  Map::tRegister& reg = map_.registerAt(index);
  reg.setBits(0xFF, code);
  // Forced: the shadow holds the code of whichever channel was selected last.
  reg.commit(1, status);
  qverr_throwIfApalError(status);
}

uint8_t FiltersSubsystem::getSelection(uint32_t index, uint8_t channel) {
  nQVAPALS100::tStatus status;
  select(channel, status);
  Map::tRegister& reg = map_.registerAt(index);
  reg.refresh(status);
  qverr_throwIfApalError(status);
  // Only the low eight bits of the refreshed value form the code; the cast drops the rest.
  return static_cast<uint8_t>(reg.value());
}

void FiltersSubsystem::setBandwidthFilter(uint8_t channel, uint8_t code) {
  setSelection(kBandwidth, channel, code);
}

uint8_t FiltersSubsystem::getBandwidthFilter(uint8_t channel) { return getSelection(kBandwidth, channel); }

void FiltersSubsystem::setHighPassFilter(uint8_t channel, uint8_t code) {
  setSelection(kHighPass, channel, code);
}

uint8_t FiltersSubsystem::getHighPassFilter(uint8_t channel) { return getSelection(kHighPass, channel); }

void FiltersSubsystem::setTriggerFilter(uint8_t channel, uint8_t code) {
  setSelection(kTriggerPath, channel, code);
}

uint8_t FiltersSubsystem::getTriggerFilter(uint8_t channel) { return getSelection(kTriggerPath, channel); }

void FiltersSubsystem::strobeFilterUpdate(uint8_t channel) {
  nQVAPALS100::tStatus status;
  select(channel, status);
  Map::tRegister& reg = map_.registerAt(kUpdate);
  reg.setBits(1, 1);
  reg.commit(0, status);  // the map clears the strobe bit after a good write
  qverr_throwIfApalError(status);
}

}  // namespace moonriseScopeDefaultFpga
