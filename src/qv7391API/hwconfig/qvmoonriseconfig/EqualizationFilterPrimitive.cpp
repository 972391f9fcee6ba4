/*
 * Loads equalization coefficients for the channels in a mask. It selects the channels, raises the
 * load enable, sends the words through the map and drops the enable again. It then sets both
 * channel bits and pauses. Each public call routes its register traffic through one
 * OperationStatus, so after a failed access the later ones are skipped and the failure is thrown
 * when the call returns.
 */
#include "qvmoonriseconfig/EqualizationFilterPrimitive.h"

#include "platform/Time.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/EqualizationFilterPrimitive";

enum Register : uint32_t { kChannelSelect = 3, kLoadEnable = 4 };
enum : uint8_t { kIfDirty = 0 };
// Both channel bits end set after a load, whichever channel was loaded.
constexpr uint8_t kBothChannels = 3;

}  // namespace

// Looks up subsystem 513, instance 0, and checks its version, so a missing or too-new block throws
// before the object exists.
EqualizationFilterPrimitive::EqualizationFilterPrimitive(qvifw::InstructionTarget& bus,
                                                         const qvifw::ContextInterface& groupBContext)
    : context_(findPrimitiveContext(groupBContext, 513, 0, kFile, 40)),
      target_{&bus, context_, 1, 1},
      map_(&target_) {}

void EqualizationFilterPrimitive::selectChannels(uint8_t mask, nQVAPALS100::tStatus& status) {
  tRegister& select = reg(kChannelSelect);
  // Only the low byte is taken, and with kIfDirty a mask equal to the current shadow is not sent
  // again.
  select.setBits(0xFF, mask);
  select.commit(kIfDirty, status);
}

void EqualizationFilterPrimitive::loadCoefficients(const Words& words, uint8_t count, uint8_t channelMask) {
  OperationStatus status;
  // With mask 0 nothing is loaded and there is no pause.
  if (channelMask == 0) {
    selectChannels(0, status);
    return;
  }
  tRegister& loadEnable = reg(kLoadEnable);
  selectChannels(channelMask, status);
  loadEnable.setBits(1, 1);
  loadEnable.commit(kIfDirty, status);
  // The words go out while the load enable bit is 1.
  map_.writeCoefficientWords(words, status);
  loadEnable.setBits(1, 0);
  loadEnable.commit(kIfDirty, status);
  selectChannels(kBothChannels, status);
  // The filter takes its new taps during this pause, also after a failed load.
  qvapal_sleepMs(1);
}

void EqualizationFilterPrimitive::clearChannelSelect() {
  OperationStatus status;
  selectChannels(0, status);
}

}  // namespace qvmoonriseconfig
