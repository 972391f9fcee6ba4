// The time-to-digital converter block (703): measures a synchronization event as a coarse count
// of 10 ns periods and a fine code, turned into seconds with the calibration's TDC polynomial.
#pragma once

#include <cstdint>

#include "StonecutterTDCRegMap/StonecutterTDCRegMap.h"
#include "qvsyncidl/MeasurementPrimitiveInterface.h"
#include "qvsyncidl/SyncBlockPrimitive.h"

namespace hsaiCommon {
class iHsaiCalData;
}

namespace qvstonecuttertdc {

class StonecutterTDC
    : public qvsyncidl::MeasurementPrimitiveInterface,
      private qvsyncidl::SyncBlockPrimitive<StonecutterTDCRegMap::tStonecutterTDCRegMapWithOffset<0>> {
 public:
  // `clockRateHz`: the reciprocal of the TDC clock period, which scales the fine code.
  StonecutterTDC(const hsaiCommon::iHsaiCalData& calData, double clockRateHz,
                 qvifw::ContextInterface& context, qvifw::InstructionTarget& bus);
  ~StonecutterTDC() override;

  void reset() override;
  void start() override;
  double fetchMeasurement(int32_t timeoutMs) override;
  void stop() override;

  // Waits for the measurement and takes it apart; does not re-arm.
  virtual void fetchRawMeasurement(int32_t timeoutMs, uint32_t* coarseCount, uint16_t* fineCode);
  virtual void setControlFlag(bool value);
  virtual void setControlByte(uint8_t value);
  virtual void pulseAuxiliaryStrobe();

 private:
  const hsaiCommon::iHsaiCalData& calData_;
  double clockRateHz_;
};

}  // namespace qvstonecuttertdc
