// The factory calibration part.
#pragma once

#include <cstdint>

#include "qvMoonriseCalData/FactoryCal/FactoryTables.h"
#include "qvMoonriseCalData/types/CommonRecords.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

struct FactoryCalHeader {
  virtual ~FactoryCalHeader() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  // Replaced when the header is read.
  RevisionInfo revisionInfo{101, 3, 3};
  ModuleInfo moduleInfo;
  uint32_t headerWords[4] = {};
  ReservedField reserved;
};

struct FactoryCalData {
  // serialize compares this with both revision fields of the header; it differs from the external
  // part's 5.
  static constexpr uint32_t kRevision = 3;

  virtual ~FactoryCalData() = default;
  // Refuses map revisions this software cannot read before anything after the header.
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  FactoryCalHeader header;
  // Read right after the revision check, so only from a compatible layout.
  VeskBwCalData<tDeviceConfigurationKey> bandwidthCodes;
  InterleavingOffsetCorrection interleavingOffsetCorrection;
  // While this is false, getInterleavingOffsetCorrection raises kErrorIocDataInvalid instead of
  // returning the correction.
  bool interleavingOffsetCorrectionValid = false;
  TemperatureGainConstant<tDeviceConfigurationKey> temperatureGainConstants;
  ReservedField reserved;
};

}  // namespace qvMoonriseCalData
