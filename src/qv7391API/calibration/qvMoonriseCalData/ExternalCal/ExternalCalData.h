// The external calibration part and its sections.
#pragma once

#include <cstdint>
#include <string>

#include "qvMoonriseCalData/ExternalCal/ExternalTables.h"
#include "qvMoonriseCalData/types/CommonRecords.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

// Read before anything else, because its revisionInfo decides whether ExternalCalData::serialize
// goes on.
struct ExternalCalHeader {
  virtual ~ExternalCalHeader() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  // These are defaults only; reading the archive overwrites them.
  RevisionInfo revisionInfo{102, 5, 5};
  VerificationInfo verification;
  AdjustmentInfo adjustment;
  ReservedField reserved;
};

struct ExternalDcCompAttnCal {
  virtual ~ExternalDcCompAttnCal() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  VerificationInfo verification;
  AdjustmentInfo adjustment;
  // Keyed by tDeviceConfigurationKey; MoonriseCalData reads offsetDacCalibration with a key built
  // by forOffsetDac.
  VeskAcDacCode<tDeviceConfigurationKey> acDacCodes;
  CalDacCalData<tDeviceConfigurationKey> calDacCalibration;
  OffsetDacCalData<tDeviceConfigurationKey> offsetDacCalibration;
  ReservedField reserved;
};

struct ExternalTimebaseCal {
  virtual ~ExternalTimebaseCal() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  VerificationInfo verification;
  AdjustmentInfo adjustment;
  // getTimebaseCalibration returns timebaseValue only while timebaseValueValid is true, and raises
  // kErrorTimebaseCalibrationInvalid otherwise.
  uint16_t timebaseValue = 0;
  bool timebaseValueValid = false;
  uint16_t secondTimebaseValue = 0;
  bool secondTimebaseValueValid = false;
  ReservedField reserved;
};

struct ExternalEqualizationCal {
  virtual ~ExternalEqualizationCal() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  VerificationInfo verification;
  AdjustmentInfo adjustment;
  AnalogResponse<tDeviceConfigurationKey> analogResponses;
  // getEqualizationFilter looks entries up with a key from forEqualizationFilter and copies out
  // their coefficients and filterValue.
  EqualizationFilter<tDeviceConfigurationKey> equalizationFilters;
  ReservedField reserved;
};

struct ExternalCalData {
  // serialize compares this with both revision fields of the header.
  static constexpr uint32_t kRevision = 5;

  virtual ~ExternalCalData() = default;
  // Refuses map revisions this software cannot read before anything after the header.
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  // Member order is not the read order, because serialize names the order explicitly.
  ExternalCalHeader header;
  ExternalDcCompAttnCal dcCompensationAttenuation;
  ExternalTimebaseCal timebase;
  ExternalEqualizationCal equalization;
  // Read between the equalization section and the reserved field.
  std::string text;
  ReservedField reserved;
};

}  // namespace qvMoonriseCalData
