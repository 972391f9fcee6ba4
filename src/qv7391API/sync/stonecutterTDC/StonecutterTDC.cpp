/*
 * Drives a measurement block through the field operations of SyncBlockPrimitive. reset disables
 * the block, strobes a reset, waits for completion, writes the configuration and re-enables it.
 * start strobes the start field and stop disables the block. fetchMeasurement waits until the busy
 * field reads 0, checks the valid field, and turns the coarse count and fine code into seconds
 * using calibration data.
 */
#include "stonecutterTDC/StonecutterTDC.h"

#include "qvMoonriseCalData/iHsaiCalData.h"
#include "qvsyncidl/SyncErrors.h"

namespace qvstonecuttertdc {

namespace {

constexpr const char* kFile = "stonecutterTDC/StonecutterTDC";
constexpr qvsyncidl::BlockIdentity kIdentity{
    703, kFile, 30, "Stonecutter TDC Measurement Primitive context and UID mismatch"};

enum : uint32_t {
  kMeasurementValid = 0x40000000,
  kCoarseCount = 0x60000000,
  kFineCode = 0x61000000,
  kEnable = 1,
  kControlByte = 2,
  kControlFlag = 3,
  kAuxiliaryStrobe = 4,
  kStart = 5,
  kBusy = 0x40000006,
  kConfigWord = 7,
  kReset = 8,
  kResetDone = 9,
};

// Milliseconds allowed for the reset-done field to reach 1.
constexpr int32_t kResetTimeoutMs = 1000;
constexpr uint64_t kConfiguration = 2000;
// Added to every raw coarse count, so a raw 5 is reported as 15.
constexpr uint32_t kCoarseCountBias = 10;
constexpr double kCoarsePeriodS = 1e-8;

}  // namespace

StonecutterTDC::StonecutterTDC(const hsaiCommon::iHsaiCalData& calData, double clockRateHz,
                               qvifw::ContextInterface& context, qvifw::InstructionTarget& bus)
    : SyncBlockPrimitive(context, bus, kIdentity), calData_(calData), clockRateHz_(clockRateHz) {}

StonecutterTDC::~StonecutterTDC() = default;

void StonecutterTDC::reset() {
  commitField(kEnable, 0);
  strobe(kReset);
  // On timeout the block stays disabled, since enable is committed only after the configuration.
  if (!waitForBit(kResetDone, 1, kResetTimeoutMs)) {
    QVSYNCIDL_RAISE(kErrorSynchronizationError, kFile, 64, "Measurement primitive reset timeout");
  }
  commitField(kConfigWord, kConfiguration);
  commitField(kEnable, 1);
}

void StonecutterTDC::start() { strobe(kStart); }

void StonecutterTDC::stop() { commitField(kEnable, 0); }

void StonecutterTDC::fetchRawMeasurement(int32_t timeoutMs, uint32_t* coarseCount, uint16_t* fineCode) {
  qvsyncidl::checkTimeout(timeoutMs, kFile, 105);
  if (!waitForBit(kBusy, 0, timeoutMs)) {
    QVSYNCIDL_RAISE(kErrorSynchronizationMeasurementTimedOut, kFile, 130,
                    "Synchronization measurement Fetch timed out");
  }
  // On either raise the output pointers are left unwritten.
  if (read(kMeasurementValid) == 0) {
    QVSYNCIDL_RAISE(kErrorSynchronizationMeasurementInvalid, kFile, 140,
                    "The fetched synchronization measurement is invalid");
  }
  // Each field is a read of its own, as the block expects.
  const uint32_t coarse = static_cast<uint32_t>(read(kCoarseCount)) + kCoarseCountBias;
  // The cast keeps only the low 16 bits of the field.
  const uint16_t fine = static_cast<uint16_t>(read(kFineCode));
  // Null outputs are allowed; the fields are still read.
  if (coarseCount != nullptr) *coarseCount = coarse;
  if (fineCode != nullptr) *fineCode = fine;
}

double StonecutterTDC::fetchMeasurement(int32_t timeoutMs) {
  uint32_t coarse = 0;
  uint16_t fine = 0;
  fetchRawMeasurement(timeoutMs, &coarse, &fine);
  // A raw coarse 5 gives 15 × 1e-8 = 1.5e-7 s. The calibration value for the fine code at the
  // clock period 1 / clockRateHz (1e-8 s at 100 MHz) is then subtracted from it.
  return static_cast<double>(coarse) * kCoarsePeriodS -
         calData_.getTdcPolynomialValue(fine, 1.0 / clockRateHz_);
}

void StonecutterTDC::setControlFlag(bool value) { commitField(kControlFlag, value ? 1 : 0); }

void StonecutterTDC::setControlByte(uint8_t value) { commitField(kControlByte, value); }

void StonecutterTDC::pulseAuxiliaryStrobe() { strobe(kAuxiliaryStrobe); }

}  // namespace qvstonecuttertdc
