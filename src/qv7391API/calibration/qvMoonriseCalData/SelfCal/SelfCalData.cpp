/*
 * Loads the self-calibration part from a calibration archive. The header comes first, and its
 * revision is checked against kRevision before any table is read. Only the portable binary reader
 * is instantiated.
 */
#include "qvMoonriseCalData/SelfCal/SelfCalData.h"

#include <boost/serialization/vector.hpp>

#include "errors/Exception.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

namespace {

constexpr int32_t kErrorSoftwareTooNewForSelfCalibrationData = static_cast<int32_t>(0xBFFA9028);
constexpr int32_t kErrorSelfCalibrationDataTooNewForSoftware = static_cast<int32_t>(0xBFFA902A);

}  // namespace

template <class Archive>
void SelfCalHeader::serialize(Archive& ar, unsigned) {
  ar& revisionInfo& adjustment& reserved;
}

template <class Archive>
void SelfCalData::serialize(Archive& ar, unsigned) {
  ar& header;
  const RevisionInfo& revision = header.revisionInfo;
  // Stored data older than kRevision (3) is refused; for example, a stored revision of 2 raises
  // here, before any table is read.
  if (revision.revision < kRevision) {
    qverr_raise(kErrorSoftwareTooNewForSelfCalibrationData,
                "qvmxl::kErrorSoftwareTooNewForSelfCalibrationData", "qvMoonriseCalData/SelfCal/SelfCalData",
                64);
  }
  // Stored data whose oldest compatible revision is above 3 needs newer software, so it raises
  // here.
  if (revision.oldestCompatibleRevision > kRevision) {
    qverr_raise(kErrorSelfCalibrationDataTooNewForSoftware,
                "qvmxl::kErrorSelfCalibrationDataTooNewForSoftware", "qvMoonriseCalData/SelfCal/SelfCalData",
                69);
  }
  // The archive is read sequentially, so this order is the stored order; swapping two members
  // would misread every field after them.
  ar& gainAndOffset& adcCalibration& tdcCoefficients& tdcCoefficientsValid& phaseCoefficients&
      phaseCoefficientsValid& reserved;
}

using Reader = calbs::portable_binary_iarchive;
template void SelfCalHeader::serialize(Reader&, unsigned);
template void SelfCalData::serialize(Reader&, unsigned);

}  // namespace qvMoonriseCalData
