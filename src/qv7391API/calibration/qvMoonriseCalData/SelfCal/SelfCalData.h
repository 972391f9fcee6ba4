// The self calibration part.
#pragma once

#include <cstdint>
#include <vector>

#include "qvMoonriseCalData/SelfCal/SelfTables.h"
#include "qvMoonriseCalData/types/CommonRecords.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

struct SelfCalHeader {
  virtual ~SelfCalHeader() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  RevisionInfo revisionInfo{103, 3, 3};
  AdjustmentInfo adjustment;
  ReservedField reserved;
};

struct SelfCalData {
  static constexpr uint32_t kRevision = 3;

  virtual ~SelfCalData() = default;
  // Refuses map revisions this software cannot read before anything after the header.
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  SelfCalHeader header;
  GainAndOffset<tDeviceConfigurationKey> gainAndOffset;
  AdcCalData<tDeviceConfigurationKey> adcCalibration;
  std::vector<double> tdcCoefficients;  // constant term first
  bool tdcCoefficientsValid = false;
  std::vector<double> phaseCoefficients;  // constant term first
  bool phaseCoefficientsValid = false;
  ReservedField reserved;
};

}  // namespace qvMoonriseCalData
