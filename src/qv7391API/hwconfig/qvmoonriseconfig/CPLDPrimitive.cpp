/*
 * Drives the DC CPLD's registers through a shadowing register map. Most setters change bits in one
 * register's shadow and commit them, with kForce where every call must reach the board and
 * kIfDirty where an unchanged value may be skipped. The other primitives call selectSpiDevice to
 * route the SPI bus to their chip. configureClockExport reads back the clock-source code that
 * writeClockSource stored and derives the export setting from it.
 */
#include "qvmoonriseconfig/CPLDPrimitive.h"

#include "errors/Exception.h"
#include "platform/Time.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/CPLDPrimitive";

enum Register : uint32_t {
  kChannel0Path = 0,
  kChannel1Path = 1,
  kOverloadReset0 = 2,
  kOverloadReset1 = 3,
  kClockSource = 6,
  kClockExport = 7,
  kAdcControl = 8,
  kDeviceSelect = 11,
  kRevisionDate = 12,  // to 15
};

enum : int32_t { k50Ohm = 1, k1MOhm = 2 };
enum : uint8_t { kForce = 1, kIfDirty = 0 };
constexpr uint64_t kOverloadPulseMs = 150;
// Clock-source codes as the clocking primitive writes them.
constexpr uint8_t kInternalNoReference = 1;
constexpr uint8_t kInternalPxiReference = 2;

}  // namespace

CPLDPrimitive::CPLDPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext)
    : context_(findPrimitiveContext(lowLevelContext, 502, 0, kFile, 42)),
      target_{&bus, context_, 1, 1},
      map_(&target_) {}

void CPLDPrimitive::selectSpiDevice(uint8_t device) {
  OperationStatus status;
  tRegister& select = reg(kDeviceSelect);
  // Only the low four bits hold the select, which is enough for device codes 0 to 10.
  select.setBits(0x0F, device);
  select.commit(kForce, status);
}

uint8_t CPLDPrimitive::computeAnalogPathCode(int32_t impedance, int32_t attenuationPath, bool alternatePath) {
  if (impedance == k1MOhm) {
    if (attenuationPath < 0 || attenuationPath > 2) {
      qverr_raise(hsaiDevCapsErrors::kErrorInvalidValue, "hsaiDevCapsErrors::kErrorInvalidValue", kFile, 123,
                  [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid Analog Path"); });
    }
    // For 1 MΩ, attenuation paths 0 to 2 give codes 0 to 2, and the alternate path adds 3. For
    // example, path 1 on the alternate path gives 4. 50 Ω gives 6 or 7, so every code fits the
    // three bits that setAnalogPath keeps.
    return static_cast<uint8_t>(attenuationPath + (alternatePath ? 3 : 0));
  }
  if (impedance == k50Ohm) return alternatePath ? 7 : 6;
  // Any impedance other than the two known codes throws, so the function never returns without a
  // value.
  qverr_raise(hsaiDevCapsErrors::kErrorInvalidImpedance, "hsaiDevCapsErrors::kErrorInvalidImpedance", kFile,
              141);
}

void CPLDPrimitive::setAnalogPath(uint32_t channel, bool dc50Ohm, uint8_t pathCode, bool is50Ohm,
                                  bool beyondLimit, bool beyondLimitOnPath0) {
  if (channel > 1) return;
  OperationStatus status;
  tRegister& path = reg(channel == 0 ? kChannel0Path : kChannel1Path);
  // Bits 0 to 2 hold the path code, bit 3 dc50Ohm, bit 4 is50Ohm, bit 5 beyondLimit and bit 6
  // beyondLimitOnPath0. The 0x7F mask leaves bit 7 as it is. For example, path code 5 with dc50Ohm
  // and is50Ohm gives 5 | 8 | 16 = 0x1D, the value setDefaultAnalogPaths writes.
  const uint64_t bits = (pathCode & 0x7u) | (uint64_t{dc50Ohm} << 3) | (uint64_t{is50Ohm} << 4) |
                        (uint64_t{beyondLimit} << 5) | (uint64_t{beyondLimitOnPath0} << 6);
  path.setBits(0x7F, bits);
  path.commit(kForce, status);
}

void CPLDPrimitive::configureAnalogPath(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) {
  const int32_t path = hsaiGroupB::verticalRangeToAttenuationPath(settings.verticalRange);
  const uint8_t code = computeAnalogPathCode(settings.impedance, path, alternatePath);
  const bool beyond = settings.offsetBeyondRangeLimit == 1;
  // dc50Ohm is false for coupling 2 or for 1 MΩ. beyondLimitOnPath0 is set only for 1 MΩ on
  // attenuation path 0 when the offset is beyond the range limit.
  setAnalogPath(settings.channel, !(settings.coupling == 2 || settings.impedance == k1MOhm), code,
                settings.impedance == k50Ohm, beyond, settings.impedance == k1MOhm && beyond && path == 0);
}

void CPLDPrimitive::writeClockSource(uint8_t code) {
  OperationStatus status;
  tRegister& source = reg(kClockSource);
  // The mask clears bits 4 and 5 of the field as well, and only the code's low four bits are kept.
  source.setBits(0x3F, code & 0x0Fu);
  source.commit(kIfDirty, status);
}

void CPLDPrimitive::setAdcControlLine(bool value) {
  OperationStatus status;
  tRegister& line = reg(kAdcControl);
  // Writes the line state to bit 0 and clears bits 4 and 5.
  line.setBits(0x31, value ? 1 : 0);
  line.commit(kForce, status);
}

void CPLDPrimitive::pulseOverloadReset(uint32_t channel) {
  if (channel > 1) return;
  OperationStatus status;
  tRegister& pulse = reg(channel == 0 ? kOverloadReset0 : kOverloadReset1);
  pulse.setBits(1, 1);
  pulse.commit(kIfDirty, status);
  // The wait happens even after a failed rising write. The falling write is then skipped, so bit 0
  // stays set in the shadow.
  qvapal_sleepMs(kOverloadPulseMs);
  if (status.failed()) return;
  pulse.setBits(1, 0);
  pulse.commit(kIfDirty, status);
}

void CPLDPrimitive::setDefaultAnalogPaths() {
  OperationStatus status;
  for (uint32_t address : {kChannel0Path, kChannel1Path}) {
    tRegister& path = reg(address);
    path.setBits(0x7F, 0x1D);  // path code 5, DC 50 ohm and 50 ohm bits set, no offset extension
    path.commit(kForce, status);
  }
}

void CPLDPrimitive::configureClockExport(bool exportRequested) {
  OperationStatus status;
  tRegister& source = reg(kClockSource);
  source.refresh(status);
  // The code comes from the hardware read-back, not from the last value written. Without export,
  // code 1 sets the export register to 1 and any other code sets it to 0.
  const uint64_t code = source.value() & 0x0Fu;
  tRegister& clockExport = reg(kClockExport);
  if (exportRequested) {
    // Only the sample clock derived from the PXI reference can be exported. A failed read-back is
    // the first failure, so it is what the caller gets, not a verdict on the stale shadow.
    if (code != kInternalPxiReference) {
      status.throwIfFailed();
      qverr_raise(hsaiConfigErrors::kErrorConfiguration, "hsaiConfigErrors::kErrorConfiguration", kFile, 239);
    }
    clockExport.setValue(2);
  } else {
    clockExport.setValue(code == kInternalNoReference ? 1 : 0);
  }
  clockExport.commit(kIfDirty, status);
}

void CPLDPrimitive::readRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day, uint8_t& hour) {
  OperationStatus status;
  uint8_t* bytes[] = {&year, &month, &day, &hour};
  // Registers 12 to 15 are read in the order year, month, day, hour. Each byte is taken from the
  // shadow whether or not its refresh failed.
  for (uint32_t i = 0; i < 4; ++i) {
    tRegister& date = reg(kRevisionDate + i);
    date.refresh(status);
    *bytes[i] = static_cast<uint8_t>(date.value());
  }
}

}  // namespace qvmoonriseconfig
