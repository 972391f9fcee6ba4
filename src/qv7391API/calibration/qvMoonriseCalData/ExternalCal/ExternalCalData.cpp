/*
 * Reads the external calibration archive: first the header, then a revision check against
 * kRevision, then the DC compensation, timebase and equalization sections, the text and the
 * reserved field. Each serialize streams its members with operator& in a fixed order, and that
 * order is the byte layout, so reordering a chain misreads existing data. Only the
 * portable_binary_iarchive reader is instantiated.
 */
#include "qvMoonriseCalData/ExternalCal/ExternalCalData.h"

#include "errors/Exception.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

namespace {

constexpr int32_t kErrorSoftwareTooNewForExtCalibrationData = static_cast<int32_t>(0xBFFA9029);
constexpr int32_t kErrorExtCalibrationDataTooNewForSoftware = static_cast<int32_t>(0xBFFA902B);

}  // namespace

template <class Archive>
void ExternalCalHeader::serialize(Archive& ar, unsigned) {
  ar& revisionInfo& verification& adjustment& reserved;
}

template <class Archive>
void ExternalDcCompAttnCal::serialize(Archive& ar, unsigned) {
  ar& verification& adjustment& acDacCodes& calDacCalibration& offsetDacCalibration& reserved;
}

template <class Archive>
void ExternalTimebaseCal::serialize(Archive& ar, unsigned) {
  ar& verification& adjustment& timebaseValue& timebaseValueValid& secondTimebaseValue&
      secondTimebaseValueValid& reserved;
}

template <class Archive>
void ExternalEqualizationCal::serialize(Archive& ar, unsigned) {
  ar& verification& adjustment& analogResponses& equalizationFilters& reserved;
}

template <class Archive>
void ExternalCalData::serialize(Archive& ar, unsigned) {
  ar& header;
  const RevisionInfo& revision = header.revisionInfo;
  // Data older than revision 5 is refused here. For example, revision 4 raises, while revision 6
  // whose oldest compatible revision is 5 passes both checks.
  if (revision.revision < kRevision) {
    qverr_raise(kErrorSoftwareTooNewForExtCalibrationData, "qvmxl::kErrorSoftwareTooNewForExtCalibrationData",
                "qvMoonriseCalData/ExternalCal/ExternalCalData", 71);
  }
  if (revision.oldestCompatibleRevision > kRevision) {
    qverr_raise(kErrorExtCalibrationDataTooNewForSoftware, "qvmxl::kErrorExtCalibrationDataTooNewForSoftware",
                "qvMoonriseCalData/ExternalCal/ExternalCalData", 76);
  }
  ar& dcCompensationAttenuation& timebase& equalization& text& reserved;
}

using Reader = calbs::portable_binary_iarchive;
// These are explicit instantiations, since the templates are defined only in this file.
template void ExternalCalHeader::serialize(Reader&, unsigned);
template void ExternalDcCompAttnCal::serialize(Reader&, unsigned);
template void ExternalTimebaseCal::serialize(Reader&, unsigned);
template void ExternalEqualizationCal::serialize(Reader&, unsigned);
template void ExternalCalData::serialize(Reader&, unsigned);

}  // namespace qvMoonriseCalData
